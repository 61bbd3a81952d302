/*
 * Implements the test host around the desk control and the sink that records its events. Each sink
 * callback turns its event into a FiredEvent with a name and integer arguments; the two end events
 * also copy the ball records and the judge record. Every event is stamped with the calling thread,
 * appended, and then handed to onEvent. CDeskHost makes the control through the registry from the
 * plugin directory, puts the recording renderer, recording sounds and virtual shot clock into the
 * site, then advises the sink and, if asked, initialises the table. The input helpers send their
 * events synchronously, and DeskFixture seats two players before a test deals racks.
 */
#include "CDeskHost.h"

#include "desk/model/Balls.h"
#include "desk/model/CViewGeometry.h"
#include "desk/model/StandardRack.h"

#include "platform/text/Gbk.h"
#include <QCoreApplication>
#include <QEventLoop>
#include <QKeyEvent>
#include <QMouseEvent>

#include <gtest/gtest.h>

namespace desk::test {

// ---- sink --------------------------------------------------------------------

std::vector<std::string> CRecordingSink::Names() const {
    // One name per event in arrival order, duplicates included.
    std::vector<std::string> out;
    for (const FiredEvent& e : events)
        out.push_back(e.name);
    return out;
}

int CRecordingSink::Count(const std::string& name) const {
    int n = 0;
    for (const FiredEvent& e : events)
        n += e.name == name;
    return n;
}

// Scans from the back, so it returns the newest match; the pointer refers into events and is
// invalidated by a later Add or clear.
const FiredEvent* CRecordingSink::Last(const std::string& name) const {
    for (auto it = events.rbegin(); it != events.rend(); ++it)
        if (it->name == name)
            return &*it;
    return nullptr;
}

// Builds the event and goes through the other overload, so thread stamping and the hook live in
// one place.
void CRecordingSink::Add(std::string name, std::vector<int64_t> args) {
    FiredEvent e;
    e.name = std::move(name);
    e.args = std::move(args);
    Add(std::move(e));
}

void CRecordingSink::Add(FiredEvent e) {
    // The thread id lets tests check which thread delivered the event.
    e.thread = std::this_thread::get_id();
    events.push_back(std::move(e));
    if (onEvent)
        onEvent(events.back());
}

void CRecordingSink::AgreeStart() {
    Add("AgreeStart");
}
void CRecordingSink::TurnOnStart(int32_t arc) {
    Add("Turn_OnStart", {arc});
}
void CRecordingSink::TurnOnPlay(int32_t arc) {
    Add("Turn_OnPlay", {arc});
}
void CRecordingSink::BeginOnStart(int32_t arc, int32_t speed, int32_t x, int32_t y, int32_t z) {
    Add("Begin_OnStart", {arc, speed, x, y, z});
}
void CRecordingSink::BeginOnPlay(int32_t arc, int32_t speed, int32_t x, int32_t y, int32_t z) {
    Add("Begin_OnPlay", {arc, speed, x, y, z});
}

namespace {
// args holds num and the span's length, but only as many records as the event can hold are copied:
// a span longer than records still reports its full length in args[1], while a shorter one leaves
// the remaining records value-initialised.
FiredEvent endEvent(const char* name, int num, SphereRecordSpan info, const JudgeRecord& judge) {
    FiredEvent e;
    e.name = name;
    e.args = {num, static_cast<int64_t>(info.size())};
    for (std::size_t i = 0; i < info.size() && i < e.records.size(); ++i)
        e.records[i] = info[i];
    e.judge = judge;
    return e;
}
} // namespace

void CRecordingSink::EndOnStart(int num, SphereRecordSpan info, const JudgeRecord& jginfo) {
    Add(endEvent("End_OnStart", num, info, jginfo));
}
void CRecordingSink::EndOnPlay(int num, SphereRecordSpan info, const JudgeRecord& jginfo) {
    Add(endEvent("End_OnPlay", num, info, jginfo));
}
void CRecordingSink::Guo() {
    Add("Guo");
}
void CRecordingSink::GuoMoving() {
    Add("Guo_Moving");
}
void CRecordingSink::Moving(int32_t x, int32_t y, int32_t z) {
    Add("Moving", {x, y, z});
}
void CRecordingSink::Moved(int32_t x, int32_t y, int32_t z) {
    Add("Moved", {x, y, z});
}
void CRecordingSink::EnableAdv(int16_t isenable) {
    Add("EnableAdv", {isenable});
}
void CRecordingSink::EndCrash() {
    Add("EndCrash");
}
void CRecordingSink::SendDetect() {
    Add("SendDetect");
}
void CRecordingSink::StartCrash() {
    Add("StartCrash");
}
void CRecordingSink::EndOnStartNoSendJg() {
    Add("End_OnStart_NoSendJg");
}
void CRecordingSink::EndOnPlayNoSendJg() {
    Add("End_OnPlay_NoSendJg");
}

// ---- host --------------------------------------------------------------------

CDeskHost::CDeskHost(int width, int height, bool init)
    : registry(QStringList{QStringLiteral(BEXLO_PLUGIN_DIR)}),
      frames(std::make_shared<control::CRecordingDeskRenderer::CRecord>()),
      sounds(std::make_shared<sound::CRecordingSoundEffects>()) {
    // The control is made without a parent; widget owns it from here on.
    auto created = registry.CreateControl(kDeskClassId, nullptr);
    widget.reset(created.control);
    desk = deskOf(widget.get());
    site = qobject_cast<control::IDeskSite*>(widget.get());
    // On failure desk and site stay null and the seams are never set; DeskFixture::SetUp checks
    // desk.
    if (desk == nullptr || site == nullptr) {
        ADD_FAILURE() << "no desk control: " << platform::describe(created.error);
        return;
    }
    // The seams and sink are set before InitTable, so whatever it draws or plays reaches the
    // recorders.
    site->SetRendererFactory(control::CRecordingDeskRenderer::Factory(frames));
    site->SetSoundEffects(sounds);
    site->SetShotClock(std::make_shared<CVirtualShotClock>());
    desk->Advise(&sink);
    if (init) {
        desk->SetResourceDir("/nowhere/res");
        // Width and height are narrowed to int16_t here.
        desk->InitTable(nullptr, 0, static_cast<int16_t>(width), static_cast<int16_t>(height), 0);
    }
}

// Members die in reverse declaration order, which would destroy sink, frames and sounds before
// widget; resetting widget first ends the control while everything it was given, and the registry,
// still exists.
CDeskHost::~CDeskHost() {
    widget.reset();
}

namespace {
void sendMouse(QWidget* w, QEvent::Type type, int x, int y, Qt::MouseButton button,
               Qt::MouseButtons buttons) {
    const QPointF local(x, y);
    // sendEvent delivers at once, so the desk has handled the event when Move, Press or Release
    // returns.
    QMouseEvent event(type, local, w->mapToGlobal(local), button, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &event);
}
} // namespace

void CDeskHost::Move(int x, int y) {
    sendMouse(widget.get(), QEvent::MouseMove, x, y, Qt::NoButton, Qt::NoButton);
}

void CDeskHost::Press(int x, int y) {
    sendMouse(widget.get(), QEvent::MouseButtonPress, x, y, Qt::LeftButton, Qt::LeftButton);
}

void CDeskHost::Release(int x, int y) {
    // The released button is named while no buttons remain held.
    sendMouse(widget.get(), QEvent::MouseButtonRelease, x, y, Qt::LeftButton, Qt::NoButton);
}

void CDeskHost::Key(int key, Qt::KeyboardModifiers modifiers, int times) {
    // Each repetition is a full press and release; times of 0 sends nothing.
    for (int n = 0; n < times; ++n) {
        QKeyEvent press(QEvent::KeyPress, key, modifiers);
        QCoreApplication::sendEvent(widget.get(), &press);
        QKeyEvent release(QEvent::KeyRelease, key, modifiers);
        QCoreApplication::sendEvent(widget.get(), &release);
    }
}

void CDeskHost::WaitForShot() {
    // Blocks waiting for more events until the site reports no shot running; returns at once if
    // none runs.
    while (site->IsShotRunning())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

QPoint CDeskHost::PixelAt(double x, double y) const {
    // Uses the current scene's size, so it follows the desk after a resize; the cast truncates, so
    // 12.7 becomes 12.
    const control::DeskScene s = Scene();
    const ScreenPoint p = CViewGeometry(s.width, s.height).WorldToScreen(x, y);
    return {static_cast<int>(p.x), static_cast<int>(p.y)};
}

SphereRecords tableWith(double cx, double cy, std::initializer_list<BallAt> on, int16_t cueStatus) {
    // Tray slots come from a default-sized geometry, unlike PixelAt.
    const CViewGeometry view;
    SphereRecords records{};
    for (int i = 0; i < kObjectBallCount; ++i) {
        const WorldPoint tray = view.TraySlot(i);
        records[static_cast<std::size_t>(i)] =
            makeSphereRecord(i, tray.x, tray.y, kPocketedEarlier, startOrientation());
    }
    // Applied after the trays and before the cue ball, so a given ball replaces its tray record,
    // and the cue ball's record is always written last.
    for (const BallAt& b : on)
        records[static_cast<std::size_t>(b.index)] =
            makeSphereRecord(b.index, b.x, b.y, kOnTable, startOrientation());
    records[kCueBall] = makeSphereRecord(kCueBall, cx, cy, cueStatus, startOrientation());
    return records;
}

// ---- fixture -----------------------------------------------------------------

void DeskFixture::SetUp() {
    // Failing here ends the test before the players are set.
    ASSERT_NE(host.desk, nullptr);
    PersonInfo ann{"Ann", 3, 0};
    PersonInfo bob{"Bob", 5, 0};
    desk.SetPersonInfo(0, &ann);
    desk.SetPersonInfo(1, &bob);
}

void DeskFixture::Rack(int16_t loc, int16_t status, const SphereRecords& records) {
    // The status is set first, then the hand is dealt with 16 records.
    desk.SetStatus(status);
    desk.StartOneHand(loc, 16, records);
}

void DeskFixture::Rack(int16_t loc, int16_t status) {
    Rack(loc, status, standardRack(7));
}

void DeskFixture::Placing(std::initializer_list<BallAt> on) {
    // Deals loc 0 an aiming rack, then ends the crash in BallInHand with the same layout and the
    // cue ball at (10, 10), and clears the sink so a test sees only what follows.
    Rack(0, DeskStatus::Aiming, tableWith(10, 10, on));
    desk.EndCrashWithStatus(0, 1, 16, tableWith(10, 10, on), 1, DeskStatus::BallInHand);
    host.sink.clear();
}

std::string gbk(const char* utf8) {
    return platform::gbk::fromUtf8(utf8);
}

} // namespace desk::test
