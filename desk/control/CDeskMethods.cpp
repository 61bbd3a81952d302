// The IDesk methods: set-up, racks, replays of the other desk's actions and
// the verdicts of the server.
#include "desk/control/CDesk.h"

#include "desk/control/Prompts.h"
#include "desk/model/Units.h"

#include <QImage>
#include <algorithm>
#include <cstring>

namespace desk::control {

namespace {

// Paths longer than this are not directories the desk could use anyway; the
// bound keeps a missing terminator from being read without end.
constexpr std::size_t kMaxPathBytes = 4096;

// Sixteen records, or nothing when the host handed fewer.
std::optional<SphereRecords> recordsFrom(SphereRecordSpan info) {
    // Gives nothing when the pointer is null or fewer than kSphereRecordCount records came; any
    // records past that count are ignored, since copy_n below takes exactly the first
    // kSphereRecordCount.
    if (info.data() == nullptr || info.size() < static_cast<std::size_t>(kSphereRecordCount))
        return std::nullopt;
    SphereRecords records{};
    std::copy_n(info.begin(), kSphereRecordCount, records.begin());
    return records;
}

// The host hands the rows in its own order (one per seat) and the local
// side by name: the row that carries loc 0's name, when only one does.
int ownRow(const SceneScoreList& list, std::string_view own) {
    // An empty own name would pick no row with confidence, so it means no own row at all.
    if (own.empty())
        return -1;
    int found = -1;
    for (int n = 0; n < list.rowCount; ++n) {
        const char* name = list.rows[static_cast<std::size_t>(n)].m_szNickname;
        // The nickname field may lack a terminator, so its length is bounded by the field's size
        // rather than read up to a zero.
        if (own != std::string_view(name, strnlen(name, sizeof(CScoreListItem::m_szNickname))))
            continue;
        // A second row with the same name makes the match ambiguous: rows "a", "b", "a" with own
        // name "a" find row 0, then return -1 at row 2.
        if (found >= 0)
            return -1;
        found = n;
    }
    return found;
}

} // namespace

// ---- set-up ----------------------------------------------------------------

void CDesk::put_BackColor(uint32_t colour) {
    m_nBackColor = colour;
}

uint32_t CDesk::get_BackColor() const {
    return m_nBackColor;
}

void CDesk::InitTable(QWidget*, int16_t, int16_t table_width, int16_t table_height,
                      int32_t bkcolor) {
    // Any shot in progress is cancelled before the engine it belongs to is replaced below.
    CancelShot();
    m_nWidth = table_width;
    m_nHeight = table_height;
    m_nDeskStyle = bkcolor;
    // A size that is no size falls back to the design window for the
    // geometry; GetTableSize still answers what was given.
    const CViewGeometry view(table_width, table_height);
    // The input regions and the centred spin mark follow the view geometry, which may be the
    // design window rather than the size given.
    m_regions = CInputRegions(view.width(), view.height());
    m_spinMark = m_regions.centredSpinMark();
    // Only a real size resizes the widget; a zero or negative one leaves its size as it was.
    if (table_width > 0 && table_height > 0)
        resize(table_width, table_height);

    m_engine = std::make_unique<CShotEngine>(view);
    // The parameters and group stored on the desk are copied into the new engine, so values set
    // before InitTable still take effect.
    m_engine->params() = m_params;
    m_engine->setMyGroup(m_nMyGroup);
    m_bCueBallShown = false;
    m_cue = {};

    m_renderer = m_rendererFactory ? m_rendererFactory() : nullptr;
    // A factory that is absent or yields nothing falls back to the null renderer, so m_renderer is
    // never empty after InitTable.
    if (!m_renderer)
        m_renderer = std::make_unique<CNullDeskRenderer>();
    m_renderer->Create(this, view.width(), view.height(), m_resourceDir);
    if (m_sounds)
        m_sounds->LoadAll(m_resourceDir, this);
}

void CDesk::SetResourceDir(const char* str) {
    if (str == nullptr)
        return;
    // A null string leaves the directory unchanged; otherwise at most kMaxPathBytes bytes are
    // read.
    m_resourceDir.Set(std::string_view(str, strnlen(str, kMaxPathBytes)));
}

void CDesk::SetParam_Ball_Ball(int32_t peng, int32_t damp) {
    // The desk keeps its own copy of the parameters and pushes the whole set to the engine when
    // one exists; without an engine they wait for InitTable.
    m_params.setBallBall(peng, damp);
    if (m_engine)
        m_engine->params() = m_params;
}

void CDesk::SetParam_Ball_Down(int32_t peng, int32_t damp) {
    m_params.setBallDown(peng, damp);
    if (m_engine)
        m_engine->params() = m_params;
}

void CDesk::SetParam_Ball_Desk(int32_t peng, int32_t damp) {
    m_params.setBallDesk(peng, damp);
    if (m_engine)
        m_engine->params() = m_params;
}

void CDesk::SetParam_Gravity(int32_t gravity, int32_t density) {
    m_params.setGravity(gravity, density);
    if (m_engine)
        m_engine->params() = m_params;
}

void CDesk::SetWatchStyle(int16_t iswatch) {
    // Only the value 1 means watching; any other value clears it.
    m_bWatching = iswatch == 1;
}

void CDesk::SetDeskStyle(int16_t style) {
    // An unchanged style skips the redraw.
    if (style == m_nDeskStyle)
        return;
    m_nDeskStyle = style;
    Render();
}

void CDesk::SetSound(int16_t issound) {
    if (m_sounds)
        m_sounds->SetEnabled(sound::soundSwitchOn(issound));
}

void CDesk::SetSubtype(int16_t subtype) {
    m_nSubtype = subtype;
}

void CDesk::GetTableSize(int16_t* width, int16_t* height) const {
    // Either pointer may be null to ask for one side only; the stored size is narrowed back to
    // int16_t.
    if (width != nullptr)
        *width = static_cast<int16_t>(m_nWidth);
    if (height != nullptr)
        *height = static_cast<int16_t>(m_nHeight);
}

void CDesk::SetBkImage_InBitmap(int16_t width, int16_t height, const QImage& bitmap) {
    // A null image or a non-positive size clears the background; otherwise only the top-left width
    // by height region is copied.
    if (bitmap.isNull() || width <= 0 || height <= 0)
        m_background = QImage();
    else
        m_background = bitmap.copy(0, 0, width, height);
}

void CDesk::SetPace(int16_t times) {
    // The pace snaps down to 1, 2 or 4: 3 gives 2, 7 gives 4, and 0 or a negative value gives 1.
    m_nPace = times >= 4 ? 4 : times >= 2 ? 2 : 1;
}

void CDesk::SetPersonInfo(int16_t loc, const PersonInfo* info) {
    m_players.setPersonInfo(loc, info);
}

// ---- game and rack ----------------------------------------------------------------

void CDesk::StartDeal(int16_t loc) {
    // A loc outside the seats is ignored.
    if (!CPlayers::isLoc(loc))
        return;
    m_players.setReady(loc, true);
    Render();
}

void CDesk::StartGame() {
    CancelShot();
    m_nStatus = DeskStatus::BeforeGame;
    if (m_engine)
        m_engine->removeAllFromPlay();
    m_bCueBallShown = false;
    m_cue.shown = false;
    // A new game starts with an open table, and a group held back for a running shot is dropped so
    // it cannot reach the new game.
    m_nMyGroup = kOpenTable;
    m_pendingGroup.reset();
    if (m_engine)
        m_engine->setMyGroup(kOpenTable);
    m_players.clearReady();
    Render();
}

void CDesk::SetStatus(int16_t status) {
    m_nStatus = status;
}

void CDesk::StartOneHand(int16_t loc, int16_t, SphereRecordSpan info) {
    PlaceRack(loc, info, false);
}

void CDesk::StartOneHandInRecover(int16_t loc, int16_t, SphereRecordSpan info) {
    PlaceRack(loc, info, true);
}

void CDesk::PlaceRack(int loc, SphereRecordSpan info, bool recover) {
    const auto records = recordsFrom(info);
    // The records are checked before CancelShot, so a short span leaves the desk and any running
    // shot untouched.
    if (!m_engine || !records)
        return;
    CancelShot();
    // Every ball takes the start orientation and the world is built anew,
    // so every body starts enabled.
    m_engine->placeRack(*records);
    // A recovered rack keeps the chances already held; a new one gives the breaker one.
    if (!recover)
        m_players.giveTurnChances(loc, 1);
    ShowAimAidsFor(loc);
    // The prompt depends on the status the host set beforehand.
    SetBanner(m_nStatus == DeskStatus::BallInHand ? prompts::placeCueBall(NameOf(loc))
                                                  : prompts::playShot(NameOf(loc)));
    // The cue ball is drawn unless its record says it went down this shot.
    m_bCueBallShown = (*records)[kCueBall].m_nStatus != kPocketedThisShot;
    m_bCueBallByHand = false;
    ResetSpin();
    ReplaceCue();
    Render();
    // The score list of the last game goes with the frame after this one.
    m_scoreList.shown = false;
}

void CDesk::StartChoice(int16_t loc) {
    // With the ball in hand there is nothing to aim yet, so cue, aids and cue ball are hidden
    // until it is placed.
    if (m_nStatus == DeskStatus::BallInHand) {
        m_cue.shown = false;
        HideAimAids();
        m_bCueBallShown = false;
    } else {
        ShowAimAidsFor(loc);
        ReplaceCue();
    }
    StartTurn(loc);
    Render();
}

void CDesk::SetChance(int16_t loc, int16_t num) {
    m_players.setChances(loc, num);
    Render();
}

void CDesk::ExitChoice() {
    StopTurn();
    Render();
}

void CDesk::SetScore(int16_t my_loc, int32_t my_score, int16_t other_loc, int32_t other_score) {
    m_players.setScore(my_loc, my_score);
    m_players.setScore(other_loc, other_score);
    Render();
}

void CDesk::SetMyColor(int16_t color) {
    // While a shot is still being stepped, the new group waits in m_pendingGroup instead of
    // reaching the engine.
    m_nMyGroup = normalGroup(color);
    // The shot being stepped keeps the group it was struck with.
    if (m_bShotRunning)
        m_pendingGroup = m_nMyGroup;
    else if (m_engine)
        m_engine->setMyGroup(m_nMyGroup);
    SetBanner(prompts::myGroup(color));
    Render();
}

void CDesk::SetScoreItem(int16_t winloc, int count, std::span<const CScoreListItem> items) {
    // The row count is the smallest of the count (negative taken as 0), the span's size (0 for a
    // null span) and the list's capacity: a count of 5 with 3 items gives 3 rows.
    const std::size_t rows =
        std::min<std::size_t>({static_cast<std::size_t>(std::max(count, 0)),
                               items.data() ? items.size() : 0, m_scoreList.rows.size()});
    // Resetting the list first also clears the last verdict, so it stays empty when the winner is
    // no seat or has no name.
    m_scoreList = {};
    for (std::size_t i = 0; i < rows; ++i) {
        CScoreListItem row = items[i];
        // Each copied nickname is forced to end in a terminator.
        row.m_szNickname[sizeof(row.m_szNickname) - 1] = '\0';
        m_scoreList.rows[i] = row;
    }
    m_scoreList.rowCount = static_cast<int>(rows);
    m_scoreList.shown = true;
    m_scoreList.ownRow = ownRow(m_scoreList, NameOf(0));
    // A watcher's loc 0 is the seat he watches, not himself.
    if (winloc == 0 && !m_bWatching)
        m_scoreList.verdict = prompts::youWon();
    else if (CPlayers::isLoc(winloc) && !NameOf(winloc).empty())
        m_scoreList.verdict = prompts::playerWon(NameOf(winloc));
    if (CPlayers::isLoc(winloc))
        m_players.setScore(winloc, m_players.entry(winloc).m_nScore + 1);
    PlaySound(sound::Effect::GameOver);
    if (m_engine) {
        CancelShot();
        m_engine->gatherAtCentre();
        m_bCueBallShown = true;
        m_bCueBallByHand = false;
    }
    Render();
}

// ---- the other desk's actions ----------------------------------------------------------

void CDesk::TurnCue(int16_t loc, int32_t arc) {
    if (!m_engine)
        return;
    // The arc is stored before ReplaceCue so the cue is drawn at the other desk's angle.
    m_nCueArc = arc;
    ReplaceCue();
    Render();
    ShowAimAidsFor(loc);
}

void CDesk::StartCrash(int16_t, int32_t arc, int32_t speed, int32_t, int32_t, int32_t z) {
    // When Fire reports false, the replay is dropped whole: the turn keeps running and nothing is
    // struck.
    if (!Fire([](_IDeskEvents& s) { s.StartCrash(); }))
        return;
    StopTurn();
    Render();
    if (!m_engine)
        return;
    m_nCueArc = arc;
    // Power and tip are stored so the desk's state matches the shot it now replays.
    m_power.power = speed;
    m_nTip = z;
    Strike(arc, speed, ShotOrigin::Replayed);
}

void CDesk::BallMoving(int16_t, int32_t x, int32_t y, int32_t) {
    if (!m_engine)
        return;
    CancelShot();
    // While the ball is being dragged, placeCueBall gets false; BallMoved passes true once it is
    // put down.
    m_engine->placeCueBall(fromInterface(x), fromInterface(y), false);
    m_bCueBallShown = true;
    m_bCueBallByHand = true;
    m_cue.shown = false;
    HideAimAids();
    Render();
}

void CDesk::BallMoved(int16_t loc, int32_t x, int32_t y, int32_t) {
    if (!m_engine)
        return;
    CancelShot();
    StopTurn();
    m_engine->placeCueBall(fromInterface(x), fromInterface(y), true);
    m_bCueBallShown = true;
    m_bCueBallByHand = true;
    ReplaceCue();
    if (loc == 0)
        ShowAimAidsFor(0);
    // A loc outside the seats reads no entry and prompts with 0 chances.
    const int chances = CPlayers::isLoc(loc) ? m_players.entry(loc).m_nChances : 0;
    SetBanner(PlayPrompt(loc, chances));
    StartTurn(loc);
    Render();
}

void CDesk::Guo_InPlay(int16_t loc_guo, int16_t loc_next, int16_t num) {
    // The charging flag stays until the next release, as the button is still down.
    m_timers.KillTimer(kChargeTimer);
    // The cue comes back to the ball: no pull-back is left over.
    m_power = PowerState{};
    m_players.giveTurnChances(loc_next, num);
    StartTurn(loc_next);
    SetBanner(prompts::gaveUp(NameOf(loc_guo), NameOf(loc_next), num));
    ShowAimAidsFor(loc_next);
    PlaySound(sound::Effect::GiveUp);
    Render();
}

void CDesk::Guo_InMoving(int16_t loc_guo, int16_t loc_next, int16_t num) {
    // Unlike a give-up during aiming, a time-out leaves the power and the aim aids as they were.
    m_players.giveTurnChances(loc_next, num);
    StartTurn(loc_next);
    SetBanner(prompts::timedOut(NameOf(loc_guo), NameOf(loc_next), num));
    PlaySound(sound::Effect::GiveUp);
    Render();
}

// ---- verdicts ----------------------------------------------------------------------------

void CDesk::EndCrash(int16_t loc, int16_t gan_num, int16_t, SphereRecordSpan info,
                     int16_t iserror) {
    ApplyShotResult(loc, gan_num, info, iserror);
}

void CDesk::EndCrashWithStatus(int16_t loc, int16_t gan_num, int16_t, SphereRecordSpan info,
                               int16_t iserror, int16_t status) {
    // The span is checked before m_nStatus is changed, so a rejected verdict leaves the status as
    // it was.
    if (!m_engine || !recordsFrom(info))
        return;
    m_nStatus = status;
    ApplyShotResult(loc, gan_num, info, iserror);
}

void CDesk::ApplyShotResult(int loc, int gan_num, SphereRecordSpan info, int iserror) {
    const auto records = recordsFrom(info);
    if (!m_engine || !records)
        return;
    CancelShot();
    // The engine takes the server's positions, replacing whatever the local stepping produced.
    m_engine->placeFromRecords(*records);
    if (m_nStatus == DeskStatus::NoInput) {
        // The shot that ends the rack hands the turn to nobody: no cue, no
        // clock and no prompt to play on.
        m_bCueBallShown = (*records)[kCueBall].m_nStatus != kPocketedThisShot;
        m_bCueBallByHand = false;
        m_cue.shown = false;
        HideAimAids();
        ResetSpin();
        StopTurn();
        // Nobody plays on, so the shooter is left with no chances and the banner and its timer are
        // cleared.
        m_players.giveTurnChances(loc, 0);
        m_power = PowerState{};
        m_banner.shown = false;
        m_timers.KillTimer(kBannerTimer);
        Render();
        return;
    }
    const bool cueBallDown = (*records)[kCueBall].m_nStatus == kPocketedThisShot;
    const bool placing = m_nStatus == DeskStatus::BallInHand;
    m_bCueBallShown = !cueBallDown;
    m_bCueBallByHand = false;
    // On the other seat's turn the aim aids are hidden; its cue is shown unless it must place the
    // ball first.
    if (loc != 0) {
        if (placing)
            m_cue.shown = false;
        else
            ReplaceCue();
        HideAimAids();
    } else if (!placing && !cueBallDown) {
        ReplaceCue();
        ShowAimAidsFor(0);
    } else {
        m_cue.shown = false;
        HideAimAids();
    }
    ResetSpin();
    StartTurn(loc);
    // Chances are given after StartTurn, so they are the turn's own count.
    m_players.giveTurnChances(loc, gan_num);
    // The cue comes back to the ball: no pull-back is left over.
    m_power = PowerState{};
    if (placing)
        SetBanner(prompts::placeCueBall(NameOf(loc)));
    else if (iserror != 0)
        SetBanner(prompts::foulThenPlay(NameOf(1 - loc), NameOf(loc), gan_num));
    else
        SetBanner(PlayPrompt(loc, gan_num));
    Render();
}

} // namespace desk::control
