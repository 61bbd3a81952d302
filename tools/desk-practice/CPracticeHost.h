#pragma once
// The host of a practice table: one player alone at a desk control, with
// nobody to judge the shots. It answers the desk's events the way a table
// server would answer the only player at the table: each shot's own result
// becomes the new position, a pocketed cue ball gives ball in hand, and a
// cleared table is racked again for a new break, with a word to say so.
// Given the desk's site, it turns the turn clock off: alone at the table
// there is nobody to wait for, so nothing times out; it has the desk show
// one player (no second row, no clock, no chances in the prompts); and it
// may show the desk's aiming guide, which a game against other people never
// does.
//
// It keeps the last position it gave the desk, so that the table can be
// made again at another size with the game where it was.
//
// Answers are given from the event loop, after the event has returned, as a
// server's answer would arrive; the records handed out with an event are
// copied first, since they are valid only during the call.

#include "desk/control/IDesk.h"
#include "desk/control/IDeskSite.h"
#include "desk/model/SphereRecords.h"

#include <QObject>
#include <cstdint>
#include <string>

namespace practice {

class CPracticeHost final : public QObject, public desk::_IDeskEvents {
public:
    struct Settings {
        std::string resourceDir;
        int width = 800;
        int height = 600;
        uint32_t seed = 1; // of the first rack; each new rack takes the next
        std::string name;  // GBK
        bool sound = true;
        bool guide = false; // the aiming guide from the start
    };

    CPracticeHost(desk::IDesk& desk, Settings settings, desk::control::IDeskSite* site = nullptr);
    ~CPracticeHost() override;

    // Sets the desk up and shows the start button.
    void Start();
    // A new rack with the player to break (also what a click on the start
    // button leads to).
    void Rack();

    // The aiming guide on or off (needs the desk's site), with a word in the
    // banner when `announce`.
    void SetGuide(bool shown, bool announce = true);
    bool Guide() const { return m_settings.guide; }

    // Makes the table again at width × height with the game where it was.
    // False, with nothing changed, while a shot runs or its result is on
    // its way: the caller tries again later.
    bool Resize(int width, int height);
    int Width() const { return m_settings.width; }
    int Height() const { return m_settings.height; }

    int Racks() const { return m_nRacks; }
    int Shots() const { return m_nShots; }
    int Pocketed() const { return m_nPocketed; }

    // ---- _IDeskEvents ---------------------------------------------------
    void AgreeStart() override;
    void EndOnStart(int num, desk::SphereRecordSpan info, const JudgeRecord& jginfo) override;
    void EndOnPlay(int num, desk::SphereRecordSpan info, const JudgeRecord& jginfo) override;
    void Moved(int32_t x, int32_t y, int32_t z) override;
    void Guo() override;
    void GuoMoving() override;

private:
    void OnShotResult(desk::SphereRecordSpan info);
    void ShowPlayer();

    desk::IDesk& m_desk;
    desk::control::IDeskSite* m_site;
    Settings m_settings;
    uint32_t m_nNextSeed;
    desk::BallStatuses m_before{};
    desk::SphereRecords m_table{}; // the position last given to the desk
    int m_nRacks = 0;
    int m_nShots = 0;
    int m_nPocketed = 0;
};

// The banner shown when a cleared table is racked again (GBK).
std::string rackedAgainPrompt();
// The banner shown when the aiming guide is turned on or off (GBK).
std::string guidePrompt(bool shown);

// Whether every object ball has left the table.
bool tableCleared(const desk::SphereRecords& records);

} // namespace practice
