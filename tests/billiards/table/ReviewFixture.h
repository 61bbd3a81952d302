#pragma once
// A table in review mode on a recording desk that also keeps the position it
// was brought to (balls, turn, status, group, scores), and a small recorded
// game that goes through every kind of step: two hands, a break, a foul
// with ball in hand and its placement, the groups decided, a time-out, a
// rebuilt table and the scores of the first hand.

#include "game/gamerecord/GameRecord.h"
#include "billiards/table/CBilliardImp.h"
#include "billiards/table/CReviewPlayer.h"
#include "billiards/table/IReviewListing.h"
#include "billiards/table/ReviewTexts.h"
#include "desk/model/Balls.h"
#include "desk/records/DeskStatus.h"
#include "platform/text/Gbk.h"
#include "tests/support/billiards/table/CRecordingDesk.h"
#include "tests/support/billiards/table/CRecordingTableUi.h"

#include <array>
#include <gtest/gtest.h>
#include <memory>
#include <tuple>

namespace review_testing {

using namespace billiards;
namespace gr = gamerecord;
namespace DS = desk::DeskStatus;

// Where a review stands: the hand and the step in it.
using Cursor = std::pair<std::size_t, std::size_t>;

// What the desk shows, as far as a review can change it.
struct DeskPosition {
    std::array<std::array<int32_t, 3>, 16> balls{}; // x, y, status
    int16_t status = -2;
    int16_t turnLoc = -1;
    int16_t chances = 0;
    int16_t group = -1;
    std::array<int32_t, 2> scores{};
    bool scoreList = false;
    bool running = false; // a shot is being shown

    bool operator==(const DeskPosition&) const = default;
};

class CPositionDesk final : public test_support::CRecordingDesk {
public:
    DeskPosition position;

    void StartGame() override {
        CRecordingDesk::StartGame();
        position.group = -1;
        position.running = false;
        position.status = DS::BeforeGame;
    }
    void SetStatus(int16_t status) override {
        CRecordingDesk::SetStatus(status);
        position.status = status;
    }
    void StartOneHand(int16_t loc, int16_t num, desk::SphereRecordSpan info) override {
        CRecordingDesk::StartOneHand(loc, num, info);
        Place(info);
        Turn(loc, 1);
    }
    void StartOneHandInRecover(int16_t loc, int16_t num, desk::SphereRecordSpan info) override {
        CRecordingDesk::StartOneHandInRecover(loc, num, info);
        Place(info);
        position.turnLoc = loc;
    }
    void StartCrash(int16_t loc, int32_t arc, int32_t speed, int32_t x, int32_t y,
                    int32_t z) override {
        CRecordingDesk::StartCrash(loc, arc, speed, x, y, z);
        position.running = true;
    }
    void EndCrashWithStatus(int16_t loc, int16_t gan, int16_t num, desk::SphereRecordSpan info,
                            int16_t iserror, int16_t status) override {
        CRecordingDesk::EndCrashWithStatus(loc, gan, num, info, iserror, status);
        position.status = status;
        // A verdict leaves a game's score list up; a new rack takes it away.
        const bool scoreList = position.scoreList;
        Place(info);
        position.scoreList = scoreList;
        Turn(loc, gan);
    }
    void BallMoved(int16_t loc, int32_t x, int32_t y, int32_t z) override {
        CRecordingDesk::BallMoved(loc, x, y, z);
        position.balls[0] = {x, y, 0};
    }
    void GuoInPlay(int16_t g, int16_t next, int16_t num) override {
        CRecordingDesk::GuoInPlay(g, next, num);
        Turn(next, num);
    }
    void GuoInMoving(int16_t g, int16_t next, int16_t num) override {
        CRecordingDesk::GuoInMoving(g, next, num);
        Turn(next, num);
    }
    void SetChance(int16_t loc, int16_t num) override {
        CRecordingDesk::SetChance(loc, num);
        Turn(loc, num);
    }
    void StartChoice(int16_t loc) override {
        CRecordingDesk::StartChoice(loc);
        position.turnLoc = loc;
    }
    void SetMyColor(int16_t color) override {
        CRecordingDesk::SetMyColor(color);
        position.group = color;
    }
    void SetScore(int16_t my, int32_t mine, int16_t other, int32_t theirs) override {
        CRecordingDesk::SetScore(my, mine, other, theirs);
        position.scores = {mine, theirs};
    }
    void SetScoreItem(int16_t winloc, int count,
                      std::span<const desk::CScoreListItem> items) override {
        CRecordingDesk::SetScoreItem(winloc, count, items);
        if (winloc == 0 || winloc == 1)
            ++position.scores[std::size_t(winloc)];
        position.scoreList = true;
        // As the real desk does for the next game: every ball to the centre.
        position.running = false;
        for (auto& ball : position.balls)
            ball = {0, 0, 0};
    }

private:
    void Place(desk::SphereRecordSpan info) {
        position.running = false;
        position.scoreList = false;
        for (std::size_t i = 0; i < 16 && i < info.size(); ++i)
            position.balls[i] = {info[i].m_nX, info[i].m_nY, info[i].m_nStatus};
    }
    void Turn(int16_t loc, int16_t chances) {
        position.turnLoc = loc;
        position.chances = chances;
    }
};

class CPositionDeskProvider final : public test_support::CRecordingDeskProvider {
public:
    CPositionDesk positionDesk;
    desk::IDesk* CreateDesk(const QUuid& classId, const char* windowName) override {
        CRecordingDeskProvider::CreateDesk(classId, windowName);
        return &positionDesk;
    }
};

struct CListing final : IReviewListing {
    std::string title; // UTF-8
    std::vector<std::string> rows;
    int current = -2;
    int shown = 0;
    void ShowListing(const std::string& t, const std::vector<std::string>& r, int c) override {
        title = platform::gbk::toUtf8(t);
        rows.clear();
        for (const auto& row : r)
            rows.push_back(platform::gbk::toUtf8(row));
        current = c;
        ++shown;
    }
};

// Balls that tell the steps apart: every ball's x is 100 000 × tag + index.
inline desk::SphereRecords ballsTagged(int tag, std::initializer_list<int> pocketedNow = {}) {
    desk::SphereRecords balls{};
    for (int i = 0; i < 16; ++i) {
        balls[std::size_t(i)].index = int16_t(i);
        balls[std::size_t(i)].m_nX = 100000 * tag + i;
        balls[std::size_t(i)].m_nY = 5000 * i;
        balls[std::size_t(i)].m_nZ = 28575;
    }
    for (int i : pocketedNow)
        balls[std::size_t(i)].m_nStatus = 2;
    return balls;
}

inline gr::Shot shot(int16_t shooter, bool isBreak, int tag, uint16_t next, int16_t status,
                     int16_t foul = 0, std::initializer_list<int> pocketed = {}) {
    gr::Shot s;
    s.shooter = shooter;
    s.isBreak = isBreak;
    s.strike = {1000 * tag, 3000000, 0, 0, 0};
    s.beginStatus = isBreak ? DS::BreakInFlight : DS::InFlight;
    s.verdict.balls = ballsTagged(tag, pocketed);
    s.verdict.nextSeat = next;
    s.verdict.chances = 1;
    s.verdict.status = status;
    s.verdict.foul = foul;
    return s;
}

inline gr::GameRecord sampleGame() {
    gr::GameRecord r;
    r.tableId = 7;
    r.ownSeat = 0;
    r.recorder = "program";
    r.persons = {{11, 0, 4, "ann", platform::gbk::fromUtf8("安妮")},
                 {12, 1, 4, "bob", platform::gbk::fromUtf8("鲍勃")}};
    gr::Hand h0;
    h0.breaker = 0;
    h0.rack = ballsTagged(1);
    h0.events.push_back(shot(0, true, 2, 0, DS::Aiming, 0, {2})); // 1: break, the 3 in
    h0.events.push_back(
        shot(0, false, 3, 1, DS::BallInHand, 1, {desk::kCueBall})); // 2: cue ball in
    h0.events.push_back(gr::Placement{1, 2500000, 1200000, 28575}); // 3: placed
    gr::Shot decided = shot(1, false, 4, 1, DS::Aiming, 0, {9});    // 4: stripes to 1
    decided.verdict.solidsSeat = 0;
    decided.verdict.stripesSeat = 1;
    h0.events.push_back(decided);
    h0.events.push_back(gr::TimeOut{1, false, 0, 2});                        // 5: 1 runs out
    h0.events.push_back(gr::Rebuild{ballsTagged(5), 0});                     // 6: rebuilt
    gr::Shot last = shot(0, false, 6, 0, DS::Aiming, 0, {desk::kBlackBall}); // 7: black in
    last.verdict.solidsSeat = 0;
    last.verdict.stripesSeat = 1;
    h0.events.push_back(last);
    h0.winner = 0;
    h0.endReason = "won";
    gr::Scores scores;
    scores.winner = 0;
    scores.score[0] = 10;
    scores.score[1] = -10;
    scores.totalScore[0] = 110;
    scores.totalScore[1] = 90;
    scores.win[0] = 1;
    scores.lose[1] = 1;
    h0.scores = scores;
    r.hands.push_back(h0);

    gr::Hand h1;
    h1.breaker = 1;
    h1.rack = ballsTagged(7);
    h1.events.push_back(shot(1, true, 8, 0, DS::Aiming, 0, {}));
    h1.events.push_back(shot(0, false, 9, 0, DS::Aiming, 0, {1, 2}));
    r.hands.push_back(h1);
    return r;
}

// A table in review mode: no socket, the own person a watcher.
class ReviewFixture : public ::testing::Test {
public:
    CTableSettings settings;
    test_support::CRecordingTableUi ui;
    CPositionDeskProvider desks;
    std::unique_ptr<CBilliardImp> table;
    std::unique_ptr<CReviewPlayer> player;
    CListing listing;
    std::vector<int> pauses;

    CPositionDesk& Desk() { return desks.positionDesk; }
    const DeskPosition& Position() { return desks.positionDesk.position; }

    void OpenTable() {
        player.reset();
        settings.m_nSeatNum = 2;
        settings.m_bReviewMode = 1;
        settings.m_bPlayer = 0;
        table = std::make_unique<CBilliardImp>(settings, ui, desks);
        ASSERT_TRUE(table->Create());
    }

    void Open(gr::GameRecord record = sampleGame()) {
        OpenTable();
        player = std::make_unique<CReviewPlayer>(*table, std::move(record));
        player->SetListing(&listing);
        player->SetPauseTimer([this](int ms) { pauses.push_back(ms); });
        player->Start();
    }

    // The desk's report that it has shown the shot.
    void ShotShown() {
        ASSERT_NE(Desk().sink, nullptr);
        Desk().sink->EndCrash();
    }

    // Forward one step the way a player watching every shot does.
    void Step() {
        player->Next();
        if (player->Animating())
            ShotShown();
    }

    std::pair<std::size_t, std::size_t> Where() const { return {player->Hand(), player->Step()}; }
};

} // namespace review_testing
