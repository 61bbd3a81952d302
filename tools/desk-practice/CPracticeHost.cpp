/*
 * Plays the table server for a lone player. Desk events (start agreed, shot ended, cue ball
 * placed, turn passed) are answered by deferred lambdas on the Qt event loop. Those lambdas feed
 * the desk the next hand: a fresh rack, the shot's own result, or the same player's turn again.
 * m_table keeps the last position given, so Resize can rebuild the desk at another size and
 * restore it. m_before keeps each ball's status from before the shot, and every result is compared
 * with it to count newly pocketed object balls. The host registers with the desk in its
 * constructor and unregisters in its destructor.
 */
#include "tools/desk-practice/CPracticeHost.h"

#include "desk/model/StandardRack.h"
#include "platform/text/Gbk.h"

#include <QTimer>
#include <algorithm>

namespace practice {

using desk::DeskStatus::Aiming;
using desk::DeskStatus::BallInHand;
using desk::DeskStatus::BreakAiming;

namespace {

// The player's place in every desk call: it is the only one.
constexpr int16_t kLocSelf = 0;
constexpr int16_t kOneChance = 1;

// A longer span is cut to the array's size, and missing records stay value-initialised.
// OnShotResult lets through only spans that are not shorter than kSphereRecordCount.
desk::SphereRecords copyRecords(desk::SphereRecordSpan info) {
    desk::SphereRecords records{};
    std::copy_n(info.begin(), std::min(info.size(), records.size()), records.begin());
    return records;
}

} // namespace

std::string rackedAgainPrompt() {
    return platform::gbk::fromUtf8("台面已清空,重新摆球开球");
}

std::string guidePrompt(bool shown) {
    return platform::gbk::fromUtf8(shown ? "瞄准辅助线:开 (G 键切换)" : "瞄准辅助线:关 (G 键切换)");
}

// Only the first kObjectBallCount records are looked at, so the cue ball's status plays no part.
bool tableCleared(const desk::SphereRecords& records) {
    return std::all_of(records.begin(), records.begin() + desk::kObjectBallCount,
                       [](const SphereRecord& r) { return r.m_nStatus != desk::kOnTable; });
}

CPracticeHost::CPracticeHost(desk::IDesk& desk, Settings settings, desk::control::IDeskSite* site)
    : m_desk(desk), m_site(site), m_settings(std::move(settings)), m_nNextSeed(m_settings.seed) {
    m_desk.Advise(this);
}

CPracticeHost::~CPracticeHost() {
    m_desk.Unadvise(this);
}

void CPracticeHost::Start() {
    if (m_site) {
        m_site->SetTimedTurns(false);
        m_site->SetSolo(true);
        m_site->SetAimingGuide(m_settings.guide);
    }
    m_desk.SetResourceDir(m_settings.resourceDir.c_str());
    m_desk.SetSound(m_settings.sound ? 1 : 0);
    m_desk.InitTable(nullptr, 0, static_cast<int16_t>(m_settings.width),
                     static_cast<int16_t>(m_settings.height), 0);
    ShowPlayer();
    m_desk.StartGame();
}

void CPracticeHost::SetGuide(bool shown, bool announce) {
    if (!m_site)
        return;
    m_settings.guide = shown;
    if (announce)
        m_site->ShowPrompt(guidePrompt(shown));
    m_site->SetAimingGuide(shown);
}

// The same size returns true without rebuilding. A refusal changes nothing, not even the stored
// width and height.
bool CPracticeHost::Resize(int width, int height) {
    if (width == m_settings.width && height == m_settings.height)
        return true;
    // The desk is made anew: only between shots, with the position settled.
    const int16_t status = m_site ? m_site->CurrentScene().status : desk::DeskStatus::NoInput;
    const bool settled = status == desk::DeskStatus::BeforeGame || status == BreakAiming ||
                         status == Aiming || status == BallInHand;
    if (!m_site || m_site->IsShotRunning() || !settled)
        return false;
    m_settings.width = width;
    m_settings.height = height;
    m_desk.InitTable(nullptr, 0, static_cast<int16_t>(width), static_cast<int16_t>(height), 0);
    ShowPlayer();
    // Before any rack the game had not started, so the rebuilt desk shows the start button again.
    if (m_nRacks == 0) {
        m_desk.StartGame();
        return true;
    }
    // The status read before rebuilding is put back, and the kept position is given again. This
    // way aiming, break aiming or ball in hand carries on where it was.
    m_desk.SetStatus(status);
    m_desk.StartOneHandInRecover(kLocSelf, kSphereRecordCount, m_table);
    m_desk.StartChoice(kLocSelf);
    return true;
}

void CPracticeHost::ShowPlayer() {
    const desk::PersonInfo self{m_settings.name.c_str(), static_cast<int16_t>(m_nPocketed),
                                kOneChance};
    m_desk.SetPersonInfo(kLocSelf, &self);
}

void CPracticeHost::Rack() {
    // The post-increment moves the seed on: seed 1 racks with 1, and the next rack uses 2.
    const desk::SphereRecords rack = desk::standardRack(m_nNextSeed++);
    ++m_nRacks;
    m_table = rack;
    for (int i = 0; i < desk::kBallCount; ++i)
        m_before[static_cast<std::size_t>(i)] = rack[static_cast<std::size_t>(i)].m_nStatus;
    m_desk.SetStatus(BreakAiming);
    m_desk.StartOneHand(kLocSelf, kSphereRecordCount, rack);
    // The turn clock starts with the player's choice of shot.
    m_desk.StartChoice(kLocSelf);
}

void CPracticeHost::AgreeStart() {
    // The answer comes after the event has returned, as a server's would. StartDeal comes first,
    // then the rack.
    QTimer::singleShot(0, this, [this] {
        m_desk.StartDeal(kLocSelf);
        Rack();
    });
}

void CPracticeHost::EndOnStart(int, desk::SphereRecordSpan info, const JudgeRecord&) {
    OnShotResult(info);
}

void CPracticeHost::EndOnPlay(int, desk::SphereRecordSpan info, const JudgeRecord&) {
    OnShotResult(info);
}

void CPracticeHost::OnShotResult(desk::SphereRecordSpan info) {
    // A short result is ignored and the position is left as it was. The records are copied before
    // the deferral, because the span is valid only during the call.
    if (info.size() < static_cast<std::size_t>(kSphereRecordCount))
        return;
    const desk::SphereRecords records = copyRecords(info);
    QTimer::singleShot(0, this, [this, records] {
        ++m_nShots;
        m_table = records;
        // A ball counts only on the shot where it goes from on the table to off it. A ball already
        // off before is not counted again.
        for (int i = 0; i < desk::kObjectBallCount; ++i) {
            const auto k = static_cast<std::size_t>(i);
            if (m_before[k] == desk::kOnTable && records[k].m_nStatus != desk::kOnTable)
                ++m_nPocketed;
        }
        // Statuses are refreshed for every ball after counting, so they are the baseline for the
        // next shot.
        for (int i = 0; i < desk::kBallCount; ++i)
            m_before[static_cast<std::size_t>(i)] = records[static_cast<std::size_t>(i)].m_nStatus;
        ShowPlayer();
        // A cleared table is not continued. It is racked afresh for a new break, with the banner
        // shown after the rack.
        if (tableCleared(records)) {
            Rack();
            if (m_site)
                m_site->ShowPrompt(rackedAgainPrompt());
            return;
        }
        // A cue ball off the table gives ball in hand. Otherwise the player aims from where the
        // balls stopped.
        const bool cueBallDown = records[desk::kCueBall].m_nStatus != desk::kOnTable;
        m_desk.EndCrashWithStatus(kLocSelf, kOneChance, kSphereRecordCount, records, 0,
                                  cueBallDown ? BallInHand : Aiming);
    });
}

void CPracticeHost::Moved(int32_t x, int32_t y, int32_t z) {
    QTimer::singleShot(0, this, [this, x, y, z] {
        // The kept position gets the placed cue ball, so a Resize before the next shot restores it
        // where it was put.
        m_before[desk::kCueBall] = desk::kOnTable;
        SphereRecord& cue = m_table[desk::kCueBall];
        cue.m_nX = x;
        cue.m_nY = y;
        cue.m_nStatus = desk::kOnTable;
        m_desk.SetStatus(Aiming);
        m_desk.BallMoved(kLocSelf, x, y, z);
    });
}

void CPracticeHost::Guo() {
    // The turn passes from the player back to the same player, with one chance.
    QTimer::singleShot(0, this, [this] { m_desk.GuoInPlay(kLocSelf, kLocSelf, kOneChance); });
}

void CPracticeHost::GuoMoving() {
    QTimer::singleShot(0, this, [this] { m_desk.GuoInMoving(kLocSelf, kLocSelf, kOneChance); });
}

} // namespace practice
