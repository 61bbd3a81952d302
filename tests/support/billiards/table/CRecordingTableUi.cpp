/*
 * Records each call the table makes on its user interface instead of showing anything. Texts are
 * converted to UTF-8 and appended to `shown` with a kind prefix, and calls without text bump
 * counters or fill lists. The modal dialogs return the scripted `exitChoice` and `consent`. The
 * exit-answer dialog keeps its callback until the test plays an answer through AnswerExit or the
 * table closes it.
 */
#include "tests/support/billiards/table/CRecordingTableUi.h"

#include "billiards/avatar/MagicNotice.h"
#include "platform/text/Gbk.h"

namespace test_support {

namespace {
// Every text goes through platform::gbk::toUtf8, so the records hold UTF-8 that tests can compare
// with UTF-8 literals.
std::string utf8(const std::string& gbk) {
    return platform::gbk::toUtf8(gbk);
}
} // namespace

// The duration follows an '@': ShowTimedDialog(text, 4000) records "timed:<text>@4000".
void CRecordingTableUi::ShowTimedDialog(const std::string& text, int ms) {
    shown.push_back("timed:" + utf8(text) + "@" + std::to_string(ms));
}
void CRecordingTableUi::ShowModalMessage(const std::string& text) {
    shown.push_back("modal:" + utf8(text));
}
void CRecordingTableUi::ShowEndMessage(const std::string& text) {
    shown.push_back("end:" + utf8(text));
}
// connectingOpen stays true until CloseConnectingDialog, which records nothing in `shown`.
void CRecordingTableUi::OpenConnectingDialog(const std::string& text, int ms) {
    connectingOpen = true;
    shown.push_back("connecting:" + utf8(text) + "@" + std::to_string(ms));
}
void CRecordingTableUi::CloseConnectingDialog() {
    connectingOpen = false;
}
// Keeps which variant was asked for and returns the scripted exitChoice, which is Cancel unless
// the test sets it.
billiards::ExitChoice CRecordingTableUi::ShowExitDialog(bool requestEnabled) {
    lastRequestEnabled = requestEnabled;
    shown.push_back(std::string("exit-dialog:") + (requestEnabled ? "request" : "force-only"));
    return exitChoice;
}
bool CRecordingTableUi::AskConsent(const std::string& text, int ms) {
    shown.push_back("consent:" + utf8(text) + "@" + std::to_string(ms));
    return consent;
}
// The callback is only held here, not called; the test answers later through AnswerExit.
void CRecordingTableUi::OpenExitAnswerDialog(const std::string& text, int ms,
                                             std::function<void(bool)> answer) {
    shown.push_back("exit-answer:" + utf8(text) + "@" + std::to_string(ms));
    exitAnswer = std::move(answer);
}
// Closing drops the callback without calling it, so a later AnswerExit does nothing.
void CRecordingTableUi::CloseExitAnswerDialog() {
    exitAnswer = nullptr;
}
void CRecordingTableUi::AddSystemLine(const std::string& text) {
    shown.push_back("line:" + utf8(text));
}
void CRecordingTableUi::AddNotice(const std::string& text) {
    shown.push_back("notice:" + utf8(text));
}
// The notice is recorded twice: as a "notice:" line like AddNotice, and with its span and the
// item's preview path, which is empty when the record has no item.
void CRecordingTableUi::AddMagicNotice(const billiards::avatar::CNoticeRecord& notice) {
    const std::string text = utf8(billiards::avatar::noticeText(notice));
    shown.push_back("notice:" + text);
    magicNotices.push_back({text, notice.m_nSpanStart, notice.m_nSpanEnd,
                            notice.m_pItem ? notice.m_pItem->m_sPreviewPath : std::string()});
}
// The callback is moved out and the member emptied before the call, so one answer runs at most
// once, and a callback that opens a new dialog stores into an empty member.
void CRecordingTableUi::AnswerExit(bool agreed) {
    auto answer = std::move(exitAnswer);
    exitAnswer = nullptr;
    if (answer)
        answer(agreed);
}
// Leaves the scripted answers, connectingOpen, lastRequestEnabled and any held exit-answer
// callback as they are.
void CRecordingTableUi::Clear() {
    shown.clear();
    magicNotices.clear();
    sounds.clear();
    personsAdded.clear();
    personsRemoved.clear();
    refreshes = repaints = closeTableCalls = 0;
}

} // namespace test_support
