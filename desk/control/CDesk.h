#pragma once
// The desk control: the pool table as a widget inside the host's window.
//
// The host drives it through IDesk and hears from it through _IDeskEvents
// (desk/control/IDesk.h). It keeps the table (the simulation core's engine),
// the two player entries, what is shown (cue stick, aim line, arrow, banner,
// score list, pocket lights) and the local player's input state, and hands
// a DeskScene to its renderer whenever something visible changed.
//
// The widget side and the jobs that run the desk are CDeskWidget's; the
// IDesk methods here keep the host's settings and hand the course of play
// to the job it belongs to.

#include "desk/control/CDeskWidget.h"
#include "desk/control/IDesk.h"

namespace desk::control {

class CDesk final : public CDeskWidget, public IDesk {
    Q_OBJECT
    Q_INTERFACES(desk::IDesk)

public:
    explicit CDesk(Services services, QWidget* parent = nullptr);

    // ---- IDesk -----------------------------------------------------------
    void PutBackColor(uint32_t colour) override;
    uint32_t GetBackColor() const override;
    void InitTable(QWidget* mainWindow, int16_t type, int16_t table_width, int16_t table_height,
                   int32_t bkcolor) override;
    void CrashLoop() override;
    void SetResourceDir(const char* str) override;
    void SetParamBallBall(int32_t peng, int32_t damp) override;
    void SetParamBallDown(int32_t peng, int32_t damp) override;
    void SetParamBallDesk(int32_t peng, int32_t damp) override;
    void SetParamGravity(int32_t gravity, int32_t density) override;
    void StartDeal(int16_t loc) override;
    void StartGame() override;
    void StartOneHand(int16_t loc, int16_t num, SphereRecordSpan info) override;
    void SetStatus(int16_t status) override;
    void TurnCue(int16_t loc, int32_t arc) override;
    void StartCrash(int16_t loc, int32_t arc, int32_t speed, int32_t x, int32_t y,
                    int32_t z) override;
    void EndCrash(int16_t loc, int16_t gan_num, int16_t num, SphereRecordSpan info,
                  int16_t iserror) override;
    void SetMyColor(int16_t color) override;
    void BallMoving(int16_t loc, int32_t x, int32_t y, int32_t z) override;
    void BallMoved(int16_t loc, int32_t x, int32_t y, int32_t z) override;
    void GuoInPlay(int16_t loc_guo, int16_t loc_next, int16_t num) override;
    void GuoInMoving(int16_t loc_guo, int16_t loc_next, int16_t num) override;
    void SetScoreItem(int16_t winloc, int count, std::span<const CScoreListItem> items) override;
    void StartChoice(int16_t loc) override;
    void SetChance(int16_t loc, int16_t num) override;
    void ExitChoice() override;
    void SetPersonInfo(int16_t loc, const PersonInfo* info) override;
    void SetScore(int16_t my_loc, int32_t my_score, int16_t other_loc,
                  int32_t other_score) override;
    void LButtonUp() override;
    void SetWatchStyle(int16_t iswatch) override;
    void SetDeskStyle(int16_t style) override;
    void SetSound(int16_t issound) override;
    void EndCrashWithStatus(int16_t loc, int16_t gan_num, int16_t num, SphereRecordSpan info,
                            int16_t iserror, int16_t status) override;
    void StartOneHandInRecover(int16_t loc, int16_t num, SphereRecordSpan info) override;
    void SetSubtype(int16_t subtype) override;
    void GetTableSize(int16_t* width, int16_t* height) const override;
    void SetBkImageInBitmap(int16_t width, int16_t height, const QImage& bitmap) override;
    void SetPace(int16_t times) override;
    void Advise(_IDeskEvents* sink) override;
    void Unadvise(_IDeskEvents* sink) override;
};

} // namespace desk::control
