/*
 * Builds the screen reader's lines from DeskFacts and ShotFacts. The status line joins the turn,
 * the group, the clock, the aim and the ball counts. Foul reasons are taken from the verdict's
 * statuses and from this desk's judge record. The shot result names the pocketed balls and adds
 * the reasons in the order FoulReasons found them.
 */
#include "desk/control/DeskNarration.h"

#include "desk/records/DeskStatus.h"

#include <cmath>
#include <cstdio>
#include <numbers>

namespace desk::control::narration {

namespace {

// Who a seat is to the listener: a watcher's loc 0 is the seat he watches,
// not himself.
std::string who(int loc, const std::array<std::string, 2>& names, bool watching) {
    // Loc 0 is "you" only for a player. A watcher's loc 0 goes on to that seat's name, and an
    // empty name falls back to a generic label.
    if (loc == 0 && !watching)
        return "你";
    if (loc != 0 && loc != 1)
        return "对方";
    const std::string& name = names[static_cast<std::size_t>(loc)];
    if (!name.empty())
        return name;
    return loc == 1 ? "对方" : "球手";
}

std::string turnText(const DeskFacts& f) {
    if (f.status == DeskStatus::BeforeGame)
        return "等待开局";
    if (f.bShotRunning || f.status == DeskStatus::InFlight || f.status == DeskStatus::BreakInFlight)
        return "球在滚动";
    // Checked after the rolling case, so a running shot reads as rolling even when no seat holds
    // the turn.
    if (f.turnLoc != 0 && f.turnLoc != 1)
        return "等待判定";
    const char* verb = f.status == DeskStatus::BallInHand    ? "摆放白球"
                       : f.status == DeskStatus::BreakAiming ? "开球"
                                                             : "击球";
    return "轮到" + who(f.turnLoc, f.names, f.bWatching) + verb;
}

int onTableOf(int group, const BallStatuses& balls) {
    int n = 0;
    for (int i = 0; i < kObjectBallCount; ++i)
        if (groupOf(i) == group && balls[static_cast<std::size_t>(i)] == kOnTable)
            ++n;
    return n;
}

bool pocketedThisShot(const BallStatuses& after, int ball) {
    return after[static_cast<std::size_t>(ball)] == kPocketedThisShot;
}

bool anyObjectBallPocketed(const BallStatuses& after) {
    for (int i = 0; i < kObjectBallCount; ++i)
        if (pocketedThisShot(after, i))
            return true;
    return false;
}

} // namespace

std::string StatusText(const DeskFacts& f) {
    std::string text = turnText(f);
    // A watcher hears the watched seat's name with the group, a player hears "you". An open table
    // reads as not yet grouped, except before the game.
    if (isGroup(f.myGroup))
        text += "，" + (f.bWatching ? who(0, f.names, true) : std::string("你")) + "打" +
                groupName(f.myGroup);
    else if (f.status != DeskStatus::BeforeGame)
        text += "，尚未分组";
    if (f.secondsLeft)
        text += "，剩余 " + std::to_string(std::max(*f.secondsLeft, 0)) + " 秒";
    if (f.power)
        text += "，力度 " + std::to_string(*f.power);
    if (f.angleDegrees) {
        char angle[32];
        std::snprintf(angle, sizeof angle, "，角度 %.1f°", *f.angleDegrees);
        text += angle;
    }
    if (f.balls)
        text += std::string("；") + groupName(kSolids) + "剩 " +
                std::to_string(onTableOf(kSolids, *f.balls)) + " 个，" + groupName(kStripes) +
                "剩 " + std::to_string(onTableOf(kStripes, *f.balls)) + " 个";
    return text;
}

double AimDegrees(int32_t cueArc) {
    // The interface carries the world angle negated, in millionths of a radian.
    double degrees = -static_cast<double>(cueArc) / 1e6 * 180.0 / std::numbers::pi;
    // fmod keeps the sign, so negative angles are moved up: cueArc 1570796 gives −90.0 and then
    // 270.0, while −1570796 gives 90.0.
    degrees = std::fmod(degrees, 360.0);
    if (degrees < 0)
        degrees += 360.0;
    // 359.96 would read as 360.0.
    return degrees >= 359.95 ? 0.0 : degrees;
}

bool JudgeMatches(const JudgeRecord& judge, const BallStatuses& after) {
    // Every ball must agree both ways. A ball pocketed in the verdict but not in the record, or
    // the reverse, rejects the record.
    if ((judge.m_bWhiteGone != 0) != pocketedThisShot(after, kCueBall))
        return false;
    for (int i = 0; i < kObjectBallCount; ++i)
        if ((judge.m_bGone[i] != 0) != pocketedThisShot(after, i))
            return false;
    return true;
}

std::vector<FoulReason> FoulReasons(const ShotFacts& shot) {
    std::vector<FoulReason> reasons;
    const bool potted = anyObjectBallPocketed(shot.after);
    if (pocketedThisShot(shot.after, kCueBall))
        reasons.push_back(FoulReason::CueBallPocketed);
    // Without a record only the statuses speak: a pocketed cue ball, or a ball of the opponent's
    // group.
    const JudgeRecord* judge = shot.judge ? &*shot.judge : nullptr;
    if (judge && judge->m_bIsTouch_Nothing != 0)
        reasons.push_back(FoulReason::TouchedNothing);
    // The first touch is judged only off the break and only when something was touched. An index
    // outside the object balls is ignored.
    if (judge && !shot.bBreak && judge->m_bIsTouch_Nothing == 0) {
        const int first = judge->m_nFirst_Touch;
        if (first >= 0 && first < kObjectBallCount &&
            !isLegalTarget(first, shot.shooterGroup, shot.before))
            reasons.push_back(FoulReason::WrongFirstBall);
    }
    // One OpponentBall reason, however many of their balls fell; an open table has no opponent's
    // group.
    if (isGroup(shot.shooterGroup)) {
        const int theirs = otherGroup(shot.shooterGroup);
        for (int i = 0; i < kObjectBallCount; ++i)
            if (groupOf(i) == theirs && pocketedThisShot(shot.after, i)) {
                reasons.push_back(FoulReason::OpponentBall);
                break;
            }
    }
    // Cushion rules apply only when no object ball fell. A break with fewer than four balls at the
    // cushion is weak; any other shot fouls when the record shows no cushion touched.
    if (judge && !potted && judge->m_bIsTouch_Nothing == 0) {
        if (shot.bBreak && judge->m_nNum_TouchDesk < 4)
            reasons.push_back(FoulReason::WeakBreak);
        else if (!shot.bBreak && judge->m_bIsTouch_No_Desk != 0)
            reasons.push_back(FoulReason::NoCushion);
    }
    return reasons;
}

std::string FoulReasonText(FoulReason reason) {
    switch (reason) {
    case FoulReason::CueBallPocketed:
        return "白球落袋";
    case FoulReason::TouchedNothing:
        return "白球没有碰到任何球";
    case FoulReason::WrongFirstBall:
        return "白球先碰到的不是目标球";
    case FoulReason::OpponentBall:
        return "打进了对方的球";
    case FoulReason::NoCushion:
        return "碰球后没有球碰到台边";
    case FoulReason::WeakBreak:
        return "开球没有进球，碰到台边的球少于四个";
    }
    return {};
}

std::string RackText(int breakerLoc, const std::array<std::string, 2>& names, bool watching) {
    return "新的一局，" + who(breakerLoc, names, watching) + "开球";
}

std::string ShotResultText(int shooterLoc, const std::array<std::string, 2>& names, bool watching,
                           const BallStatuses& after, bool foul,
                           const std::vector<FoulReason>& reasons) {
    std::string balls;
    // Balls are listed in index order, named by ballNumber and joined with 、, as in "1、9".
    for (int i = 0; i < kObjectBallCount; ++i) {
        if (!pocketedThisShot(after, i))
            continue;
        if (!balls.empty())
            balls += "、";
        balls += std::to_string(ballNumber(i));
    }
    std::string text = who(shooterLoc, names, watching);
    text += balls.empty() ? "没有进球" : "打进 " + balls + " 号球";
    if (!foul)
        return text;
    text += "，犯规";
    // The first reason follows a colon and the rest follow a list mark. A foul with no reasons
    // ends at 犯规.
    for (std::size_t i = 0; i < reasons.size(); ++i)
        text += (i == 0 ? "：" : "、") + FoulReasonText(reasons[i]);
    return text;
}

} // namespace desk::control::narration
