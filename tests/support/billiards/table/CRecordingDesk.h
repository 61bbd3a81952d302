/*
 * Declares a desk that records calls and a desk provider that owns one such desk and hands it out.
 * Tests set the public fields before the code under test runs and read the public calls vectors
 * afterwards. Advise keeps the last event sink, so a test can send desk events through sink. The
 * getters answer with fixed or field values and record nothing: back colour 0, the table size from
 * the fields, and a fixed resource folder.
 */
#pragma once
// A desk that writes down every call as one line ("SetStatus 3",
// "StartCrash 1 100 200 0 0 0", …) and a desk provider that hands it out.
// Ball arrays are written as "16 balls" with the first ball's x.

#include "billiards/table/IDeskProvider.h"

#include <string>
#include <vector>

namespace test_support {

class CRecordingDesk : public desk::IDesk {
public:
    // `record` false writes nothing: for benchmarks.
    explicit CRecordingDesk(bool record = true) : m_bRecord(record) {}

    // One line per recorded call, in call order; stays empty when the desk was made with record
    // false.
    std::vector<std::string> calls;
    // What GetTableSize answers; a test may change them before the code under test asks.
    int16_t tableWidth = 624, tableHeight = 468;
    // The sink last given to Advise; null at first and after Unadvise of that same sink.
    desk::_IDeskEvents* sink = nullptr;
    // A copy of the last SetScoreItem list, kept only while recording.
    std::vector<desk::CScoreListItem> scoreItems;

    void PutBackColor(uint32_t colour) override;
    // Always 0, whatever PutBackColor was given.
    uint32_t GetBackColor() const override { return 0; }
    void InitTable(QWidget*, int16_t type, int16_t w, int16_t h, int32_t bkcolor) override;
    void CrashLoop() override;
    void SetResourceDir(const char* str) override;
    void SetParamBallBall(int32_t, int32_t) override;
    void SetParamBallDown(int32_t, int32_t) override;
    void SetParamBallDesk(int32_t, int32_t) override;
    void SetParamGravity(int32_t, int32_t) override;
    void StartDeal(int16_t loc) override;
    void StartGame() override;
    void StartOneHand(int16_t loc, int16_t num, desk::SphereRecordSpan info) override;
    void SetStatus(int16_t status) override;
    void TurnCue(int16_t loc, int32_t arc) override;
    void StartCrash(int16_t loc, int32_t arc, int32_t speed, int32_t x, int32_t y,
                    int32_t z) override;
    void EndCrash(int16_t loc, int16_t gan_num, int16_t num, desk::SphereRecordSpan info,
                  int16_t iserror) override;
    void SetMyColor(int16_t color) override;
    void BallMoving(int16_t loc, int32_t x, int32_t y, int32_t z) override;
    void BallMoved(int16_t loc, int32_t x, int32_t y, int32_t z) override;
    void GuoInPlay(int16_t loc_guo, int16_t loc_next, int16_t num) override;
    void GuoInMoving(int16_t loc_guo, int16_t loc_next, int16_t num) override;
    void SetScoreItem(int16_t winloc, int count,
                      std::span<const desk::CScoreListItem> items) override;
    void StartChoice(int16_t loc) override;
    void SetChance(int16_t loc, int16_t num) override;
    void ExitChoice() override;
    void SetPersonInfo(int16_t loc, const desk::PersonInfo* info) override;
    void SetScore(int16_t my_loc, int32_t my_score, int16_t other_loc,
                  int32_t other_score) override;
    void LButtonUp() override;
    void SetWatchStyle(int16_t iswatch) override;
    void SetDeskStyle(int16_t style) override;
    void SetSound(int16_t issound) override;
    void EndCrashWithStatus(int16_t loc, int16_t gan_num, int16_t num, desk::SphereRecordSpan info,
                            int16_t iserror, int16_t status) override;
    void StartOneHandInRecover(int16_t loc, int16_t num, desk::SphereRecordSpan info) override;
    void SetSubtype(int16_t subtype) override;
    void GetTableSize(int16_t* width, int16_t* height) const override;
    void SetBkImageInBitmap(int16_t width, int16_t height, const QImage& bitmap) override;
    void SetPace(int16_t times) override;
    // A new sink replaces any earlier one without telling it.
    void Advise(desk::_IDeskEvents* s) override { sink = s; }
    // Unadvise with a different sink leaves the current one in place.
    void Unadvise(desk::_IDeskEvents* s) override {
        if (sink == s)
            sink = nullptr;
    }

private:
    void Log(std::string call);
    // Fixed at construction; Log checks it for every call, and SetScoreItem checks it before
    // copying the items.
    bool m_bRecord;
};

class CRecordingDeskProvider : public billiards::IDeskProvider {
public:
    // record reaches only the desk; the provider's own calls are recorded whatever it is.
    explicit CRecordingDeskProvider(bool record = true) : desk(record) {}

    // The one desk CreateDesk returns each time; pointers to it must not outlive the provider.
    CRecordingDesk desk;
    bool typeLibrary = true; // the type library is registered
    // False makes CreateDesk return null, so a test can see how the code under test handles no
    // desk.
    bool deskAvailable = true;
    // What PlaceSetupButton answers.
    bool buttonHasImage = true;
    std::vector<std::string> calls; // "CreateDesk", "MoveHost 0 0 800 600", …

    bool HasTypeLibrary(const QUuid& libId, int major, int minor) override;
    desk::IDesk* CreateDesk(const QUuid& classId, const char* windowName) override;
    void MoveHost(int x, int y, int width, int height) override;
    void MoveDesk(int left, int top, int right, int bottom) override;
    bool PlaceSetupButton(int hostWidth) override;
    void ShowSetupButton() override { calls.push_back("ShowSetupButton"); }
    // Not recorded; always the same folder.
    std::string ResourceDir() const override { return "/opt/billiards"; }
};

} // namespace test_support
