/*
 * The recording desk turns each call into one line, the call's name followed by its numbers
 * separated by spaces, and hands it to Log. Log keeps the line only when the desk records. Ball
 * arrays are cut down by balls to their count and the first ball's x. The provider appends to its
 * own calls whatever the desk's flag, and answers from the fields a test set: whether the type
 * library is there, whether a desk is handed out, and whether the setup button has an image.
 */
#include "tests/support/billiards/table/CRecordingDesk.h"

#include "platform/text/Gbk.h"

namespace test_support {

namespace {
// Every integer argument is converted to long before printing, so int16_t, int32_t and uint32_t
// all print as plain decimals.
std::string n(long v) {
    return std::to_string(v);
}
// num 16 with a first ball at x 312 gives "16 balls x0=312"; an empty span gives "16 balls". The
// count is num as passed, not the span's size.
std::string balls(int16_t num, desk::SphereRecordSpan info) {
    std::string s = n(num) + " balls";
    if (!info.empty()) {
        const int32_t x = info[0].m_nX;
        s += " x0=" + n(x);
    }
    return s;
}
} // namespace

// The line is built even when nothing is recorded; only the push is skipped.
void CRecordingDesk::Log(std::string call) {
    if (m_bRecord)
        calls.push_back(std::move(call));
}

void CRecordingDesk::PutBackColor(uint32_t colour) {
    Log("put_BackColor " + n(long(colour)));
}
// The widget is not recorded; only the numbers identify the call.
void CRecordingDesk::InitTable(QWidget*, int16_t type, int16_t w, int16_t h, int32_t bkcolor) {
    Log("InitTable " + n(type) + " " + n(w) + " " + n(h) + " " + n(bkcolor));
}
void CRecordingDesk::CrashLoop() {
    Log("CrashLoop");
}
void CRecordingDesk::SetResourceDir(const char* str) {
    // A null directory is written as "(null)", so the line is always built from a valid string.
    Log(std::string("SetResourceDir ") + (str ? str : "(null)"));
}
// The four SetParam calls record only their names, not their values, so tests can check order but
// not the numbers passed.
void CRecordingDesk::SetParamBallBall(int32_t, int32_t) {
    Log("SetParam_Ball_Ball");
}
void CRecordingDesk::SetParamBallDown(int32_t, int32_t) {
    Log("SetParam_Ball_Down");
}
void CRecordingDesk::SetParamBallDesk(int32_t, int32_t) {
    Log("SetParam_Ball_Desk");
}
void CRecordingDesk::SetParamGravity(int32_t, int32_t) {
    Log("SetParam_Gravity");
}
void CRecordingDesk::StartDeal(int16_t loc) {
    Log("StartDeal " + n(loc));
}
void CRecordingDesk::StartGame() {
    Log("StartGame");
}
void CRecordingDesk::StartOneHand(int16_t loc, int16_t num, desk::SphereRecordSpan info) {
    Log("StartOneHand " + n(loc) + " " + balls(num, info));
}
void CRecordingDesk::SetStatus(int16_t status) {
    Log("SetStatus " + n(status));
}
void CRecordingDesk::TurnCue(int16_t loc, int32_t arc) {
    Log("TurnCue " + n(loc) + " " + n(arc));
}
void CRecordingDesk::StartCrash(int16_t loc, int32_t arc, int32_t speed, int32_t x, int32_t y,
                                int32_t z) {
    Log("StartCrash " + n(loc) + " " + n(arc) + " " + n(speed) + " " + n(x) + " " + n(y) + " " +
        n(z));
}
void CRecordingDesk::EndCrash(int16_t loc, int16_t gan_num, int16_t num,
                              desk::SphereRecordSpan info, int16_t iserror) {
    Log("EndCrash " + n(loc) + " " + n(gan_num) + " " + balls(num, info) + " " + n(iserror));
}
void CRecordingDesk::SetMyColor(int16_t color) {
    Log("SetMyColor " + n(color));
}
void CRecordingDesk::BallMoving(int16_t loc, int32_t x, int32_t y, int32_t z) {
    Log("BallMoving " + n(loc) + " " + n(x) + " " + n(y) + " " + n(z));
}
void CRecordingDesk::BallMoved(int16_t loc, int32_t x, int32_t y, int32_t z) {
    Log("BallMoved " + n(loc) + " " + n(x) + " " + n(y) + " " + n(z));
}
void CRecordingDesk::GuoInPlay(int16_t loc_guo, int16_t loc_next, int16_t num) {
    Log("Guo_InPlay " + n(loc_guo) + " " + n(loc_next) + " " + n(num));
}
void CRecordingDesk::GuoInMoving(int16_t loc_guo, int16_t loc_next, int16_t num) {
    Log("Guo_InMoving " + n(loc_guo) + " " + n(loc_next) + " " + n(num));
}
// The items are copied whole while recording, and the line prints count as passed, which need not
// equal items.size().
void CRecordingDesk::SetScoreItem(int16_t winloc, int count,
                                  std::span<const desk::CScoreListItem> items) {
    if (m_bRecord)
        scoreItems.assign(items.begin(), items.end());
    Log("SetScoreItem " + n(winloc) + " " + n(count));
}
void CRecordingDesk::StartChoice(int16_t loc) {
    Log("StartChoice " + n(loc));
}
void CRecordingDesk::SetChance(int16_t loc, int16_t num) {
    Log("SetChance " + n(loc) + " " + n(num));
}
void CRecordingDesk::ExitChoice() {
    Log("ExitChoice");
}
// A null info prints "(null) -9 -9"; a non-null info with a null name prints "(null)" with its
// numbers. The name is converted from GBK to UTF-8.
void CRecordingDesk::SetPersonInfo(int16_t loc, const desk::PersonInfo* info) {
    Log("SetPersonInfo " + n(loc) + " " +
        (info && info->name ? platform::gbk::toUtf8(info->name) : "(null)") + " " +
        n(info ? info->score : -9) + " " + n(info ? info->chances : -9));
}
void CRecordingDesk::SetScore(int16_t my_loc, int32_t my_score, int16_t other_loc,
                              int32_t other_score) {
    Log("SetScore " + n(my_loc) + " " + n(my_score) + " " + n(other_loc) + " " + n(other_score));
}
void CRecordingDesk::LButtonUp() {
    Log("LButtonUp");
}
void CRecordingDesk::SetWatchStyle(int16_t iswatch) {
    Log("SetWatchStyle " + n(iswatch));
}
void CRecordingDesk::SetDeskStyle(int16_t style) {
    Log("SetDeskStyle " + n(style));
}
void CRecordingDesk::SetSound(int16_t issound) {
    Log("SetSound " + n(issound));
}
void CRecordingDesk::EndCrashWithStatus(int16_t loc, int16_t gan_num, int16_t num,
                                        desk::SphereRecordSpan info, int16_t iserror,
                                        int16_t status) {
    Log("EndCrashWithStatus " + n(loc) + " " + n(gan_num) + " " + balls(num, info) + " " +
        n(iserror) + " " + n(status));
}
void CRecordingDesk::StartOneHandInRecover(int16_t loc, int16_t num, desk::SphereRecordSpan info) {
    Log("StartOneHandInRecover " + n(loc) + " " + balls(num, info));
}
void CRecordingDesk::SetSubtype(int16_t subtype) {
    Log("SetSubtype " + n(subtype));
}
// Not recorded; answers with the fields, 624 by 468 unless a test changed them, and skips each
// null pointer.
void CRecordingDesk::GetTableSize(int16_t* width, int16_t* height) const {
    if (width)
        *width = tableWidth;
    if (height)
        *height = tableHeight;
}
// Only the size is recorded; the image itself is ignored.
void CRecordingDesk::SetBkImageInBitmap(int16_t width, int16_t height, const QImage&) {
    Log("SetBkImage_InBitmap " + n(width) + " " + n(height));
}

void CRecordingDesk::SetPace(int16_t times) {
    Log("SetPace " + n(times));
}

// The library id prints in QUuid's braced form, then "major.minor"; the answer is the typeLibrary
// field.
bool CRecordingDeskProvider::HasTypeLibrary(const QUuid& libId, int major, int minor) {
    calls.push_back("HasTypeLibrary " + libId.toString().toStdString() + " " + n(major) + "." +
                    n(minor));
    return typeLibrary;
}
// windowName is appended as a C string, so it must not be null. The returned pointer is the
// provider's own desk, valid as long as the provider lives; it is null when deskAvailable is
// false.
desk::IDesk* CRecordingDeskProvider::CreateDesk(const QUuid& classId, const char* windowName) {
    calls.push_back("CreateDesk " + classId.toString().toStdString() + " " + windowName);
    return deskAvailable ? &desk : nullptr;
}
void CRecordingDeskProvider::MoveHost(int x, int y, int width, int height) {
    calls.push_back("MoveHost " + n(x) + " " + n(y) + " " + n(width) + " " + n(height));
}
void CRecordingDeskProvider::MoveDesk(int left, int top, int right, int bottom) {
    calls.push_back("MoveDesk " + n(left) + " " + n(top) + " " + n(right) + " " + n(bottom));
}
// The answer is buttonHasImage, whatever the width.
bool CRecordingDeskProvider::PlaceSetupButton(int hostWidth) {
    calls.push_back("PlaceSetupButton " + n(hostWidth));
    return buttonHasImage;
}

} // namespace test_support
