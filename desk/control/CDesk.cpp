// The IDesk methods: the host's settings, and the course of play handed to
// the job of the control it belongs to.
#include "desk/control/CDesk.h"

#include "desk/model/Units.h"

#include <QImage>
#include <cstring>

namespace desk::control {

namespace {

// Paths longer than this are not directories the desk could use anyway; the
// bound keeps a missing terminator from being read without end.
constexpr std::size_t kMaxPathBytes = 4096;

} // namespace

CDesk::CDesk(Services services, QWidget* parent) : CDeskWidget(std::move(services), parent) {}

// ---- set-up ----------------------------------------------------------------

void CDesk::PutBackColor(uint32_t colour) {
    // Only stored; nothing is redrawn here.
    m_desk.m_nBackColor = colour;
}

uint32_t CDesk::GetBackColor() const {
    return m_desk.m_nBackColor;
}

void CDesk::InitTable(QWidget*, int16_t, int16_t table_width, int16_t table_height,
                      int32_t bkcolor) {
    // Any shot under way is cancelled before the engine it runs on is replaced further down.
    m_shot.CancelShot();
    m_desk.m_nWidth = table_width;
    m_desk.m_nHeight = table_height;
    // bkcolor becomes the desk style, so a later SetDeskStyle with the same value renders nothing.
    m_desk.m_nDeskStyle = bkcolor;
    // A size that is no size falls back to the design window for the
    // geometry; GetTableSize still answers what was given.
    const CViewGeometry view(table_width, table_height);
    // Input regions are rebuilt for the new view's size, and the spin mark is reset from them.
    m_desk.m_regions = CInputRegions(view.Width(), view.Height());
    m_desk.m_spinMark = m_desk.m_regions.CentredSpinMark();
    if (table_width > 0 && table_height > 0)
        resize(table_width, table_height);

    m_desk.m_engine = std::make_unique<CShotEngine>(view);
    // Parameters set through SetParam* before InitTable are kept in m_desk and carried into the
    // new engine here, as is m_nMyGroup.
    m_desk.m_engine->Params() = m_desk.m_params;
    m_desk.m_engine->SetMyGroup(m_desk.m_nMyGroup);
    m_desk.m_bCueBallShown = false;
    m_desk.m_cue = {};

    // An absent factory, or one that returns null, leaves the null renderer, so m_renderer is set
    // once InitTable returns.
    m_desk.m_renderer = m_desk.m_rendererFactory ? m_desk.m_rendererFactory() : nullptr;
    if (!m_desk.m_renderer)
        m_desk.m_renderer = std::make_unique<CNullDeskRenderer>();
    // The resource directory is read here, so one set afterwards does not reach this Create or
    // LoadAll.
    m_desk.m_renderer->Create(this, view.Width(), view.Height(), m_desk.m_resourceDir);
    if (m_desk.m_sounds)
        m_desk.m_sounds->LoadAll(m_desk.m_resourceDir, this);
}

void CDesk::SetResourceDir(const char* str) {
    if (str == nullptr)
        return;
    // A null pointer keeps the directory already set. strnlen stops at 4096 bytes, so a longer
    // string is cut there.
    m_desk.m_resourceDir.Set(std::string_view(str, strnlen(str, kMaxPathBytes)));
}

void CDesk::SetParamBallBall(int32_t peng, int32_t damp) {
    // The parameters live in m_desk whether or not an engine exists yet, and an existing engine
    // gets the whole set copied again.
    m_desk.m_params.SetBallBall(peng, damp);
    if (m_desk.m_engine)
        m_desk.m_engine->Params() = m_desk.m_params;
}

void CDesk::SetParamBallDown(int32_t peng, int32_t damp) {
    m_desk.m_params.SetBallDown(peng, damp);
    if (m_desk.m_engine)
        m_desk.m_engine->Params() = m_desk.m_params;
}

void CDesk::SetParamBallDesk(int32_t peng, int32_t damp) {
    m_desk.m_params.SetBallDesk(peng, damp);
    if (m_desk.m_engine)
        m_desk.m_engine->Params() = m_desk.m_params;
}

void CDesk::SetParamGravity(int32_t gravity, int32_t density) {
    m_desk.m_params.SetGravity(gravity, density);
    if (m_desk.m_engine)
        m_desk.m_engine->Params() = m_desk.m_params;
}

void CDesk::SetWatchStyle(int16_t iswatch) {
    // Only the value 1 means watching; any other value clears it.
    m_desk.m_bWatching = iswatch == 1;
}

void CDesk::SetDeskStyle(int16_t style) {
    // An unchanged style renders nothing.
    if (style == m_desk.m_nDeskStyle)
        return;
    m_desk.m_nDeskStyle = style;
    m_view.Render();
}

void CDesk::SetSound(int16_t issound) {
    // Without a sound service the switch is ignored.
    if (m_desk.m_sounds)
        m_desk.m_sounds->SetEnabled(sound::soundSwitchOn(issound));
}

void CDesk::SetSubtype(int16_t subtype) {
    m_desk.m_nSubtype = subtype;
}

void CDesk::GetTableSize(int16_t* width, int16_t* height) const {
    // Either pointer may be null. The stored size comes back as InitTable received it, even when
    // that was no size.
    if (width != nullptr)
        *width = static_cast<int16_t>(m_desk.m_nWidth);
    if (height != nullptr)
        *height = static_cast<int16_t>(m_desk.m_nHeight);
}

void CDesk::SetBkImageInBitmap(int16_t width, int16_t height, const QImage& bitmap) {
    // A null image or a non-positive size clears the background; otherwise the top-left width ×
    // height of the bitmap is kept.
    if (bitmap.isNull() || width <= 0 || height <= 0)
        m_desk.m_background = QImage();
    else
        m_desk.m_background = bitmap.copy(0, 0, width, height);
}

void CDesk::SetPace(int16_t times) {
    // Pace is snapped to 1, 2 or 4: 3 gives 2, 7 gives 4, and 0 or a negative value gives 1.
    m_desk.m_nPace = times >= 4 ? 4 : times >= 2 ? 2 : 1;
}

void CDesk::SetPersonInfo(int16_t loc, const PersonInfo* info) {
    m_desk.m_players.SetPersonInfo(loc, info);
}

// ---- game and rack ----------------------------------------------------------------

void CDesk::StartDeal(int16_t loc) {
    // A location that is not a player's is ignored.
    if (!CPlayers::IsLoc(loc))
        return;
    m_desk.m_players.SetReady(loc, true);
    m_view.Render();
}

void CDesk::StartGame() {
    m_play.StartGame();
}

void CDesk::SetStatus(int16_t status) {
    m_desk.m_nStatus = status;
}

void CDesk::StartOneHand(int16_t loc, int16_t, SphereRecordSpan info) {
    // The rack goes to play first and then to the narrator; the recovery variant passes true to
    // both.
    m_play.PlaceRack(loc, info, false);
    m_narrator.Rack(loc, info, false);
}

void CDesk::StartOneHandInRecover(int16_t loc, int16_t, SphereRecordSpan info) {
    m_play.PlaceRack(loc, info, true);
    m_narrator.Rack(loc, info, true);
}

void CDesk::StartChoice(int16_t loc) {
    m_play.StartChoice(loc);
}

void CDesk::SetChance(int16_t loc, int16_t num) {
    m_desk.m_players.SetChances(loc, num);
    m_view.Render();
}

void CDesk::ExitChoice() {
    m_turns.StopTurn();
    m_view.Render();
}

void CDesk::SetScore(int16_t my_loc, int32_t my_score, int16_t other_loc, int32_t other_score) {
    m_desk.m_players.SetScore(my_loc, my_score);
    m_desk.m_players.SetScore(other_loc, other_score);
    m_view.Render();
}

void CDesk::SetMyColor(int16_t color) {
    m_play.SetMyColor(color);
    m_narrator.Prompt();
}

void CDesk::SetScoreItem(int16_t winloc, int count, std::span<const CScoreListItem> items) {
    m_play.ShowScoreList(winloc, count, items);
    m_narrator.GameOver();
}

// ---- the other desk's actions ----------------------------------------------------------

void CDesk::TurnCue(int16_t loc, int32_t arc) {
    m_play.TurnCue(loc, arc);
}

void CDesk::StartCrash(int16_t, int32_t arc, int32_t speed, int32_t, int32_t, int32_t z) {
    // Only the angle, speed and z are replayed; the location, x and y are ignored.
    m_play.ReplayStrike(arc, speed, z);
}

void CDesk::BallMoving(int16_t, int32_t x, int32_t y, int32_t) {
    m_play.BallMoving(x, y);
}

void CDesk::BallMoved(int16_t loc, int32_t x, int32_t y, int32_t) {
    m_play.BallMoved(loc, x, y);
    m_narrator.Prompt();
}

void CDesk::GuoInPlay(int16_t loc_guo, int16_t loc_next, int16_t num) {
    m_play.GaveUp(loc_guo, loc_next, num);
    m_narrator.Prompt();
}

void CDesk::GuoInMoving(int16_t loc_guo, int16_t loc_next, int16_t num) {
    m_play.TimedOut(loc_guo, loc_next, num);
    m_narrator.Prompt();
}

void CDesk::LButtonUp() {
    m_input.Release();
}

// ---- shots and verdicts --------------------------------------------------------------------

void CDesk::CrashLoop() {
    m_shot.RunToEnd();
}

void CDesk::EndCrash(int16_t loc, int16_t gan_num, int16_t, SphereRecordSpan info,
                     int16_t iserror) {
    // The turn clock still names the shooter: the turn stopped at the strike.
    const int shooter = m_desk.m_turnClock.TurnLoc();
    // The shooter is read before the result is applied, and the narrator is told of that shooter
    // rather than of loc.
    m_play.ApplyShotResult(loc, gan_num, info, iserror);
    m_narrator.ShotJudged(shooter, info, iserror != 0);
}

void CDesk::EndCrashWithStatus(int16_t loc, int16_t gan_num, int16_t, SphereRecordSpan info,
                               int16_t iserror, int16_t status) {
    const int shooter = m_desk.m_turnClock.TurnLoc();
    // As EndCrash, with the status passed on to play.
    m_play.ApplyShotResultWithStatus(loc, gan_num, info, iserror, status);
    m_narrator.ShotJudged(shooter, info, iserror != 0);
}

// ---- events ------------------------------------------------------------------------------

void CDesk::Advise(_IDeskEvents* sink) {
    // Both Advise and Unadvise go straight to m_sinks.
    m_sinks.Advise(sink);
}

void CDesk::Unadvise(_IDeskEvents* sink) {
    m_sinks.Unadvise(sink);
}

} // namespace desk::control
