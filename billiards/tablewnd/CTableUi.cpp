/*
 * Carries out the game manager's display requests on the window parts passed in Parts. It puts up
 * timed, modal and end-of-table dialogs, writes chat lines and notices, updates the person list,
 * and plays sounds. Every part is optional and is checked before use. When a trace is present,
 * messages are logged to it. The connecting dialog, the exit-answer dialog and the end notice box
 * are owned here. Plain timed notices delete themselves when answered.
 */
#include "billiards/tablewnd/CTableUi.h"

#include "billiards/avatar/MagicNotice.h"
#include "billiards/tablewnd/CChatPanel.h"
#include "billiards/tablewnd/CExitDialog.h"
#include "billiards/tablewnd/CNoticeBox.h"
#include "billiards/tablewnd/CPersonListView.h"
#include "billiards/tablewnd/CTableTrace.h"
#include "billiards/tablewnd/CTimedDialog.h"
#include "components/chat/IParlet.h"
#include "platform/msgbox/MessageBox.h"
#include "platform/text/Gbk.h"

#include <QFile>
#include <QWidget>

namespace billiards::tablewnd {

CTableUi::CTableUi(Parts parts) : m_Parts(std::move(parts)) {}

CTableUi::~CTableUi() = default;

// Only the image folder is copied from the look. These dialogs get the default colours, unlike the
// consent dialog, which takes the whole look.
CTimedDialog* CTableUi::NewTimedDialog() const {
    auto* dialog = new CTimedDialog(m_Parts.window);
    CDialogLook look;
    look.m_sImageFolder = m_Look.m_sImageFolder;
    dialog->SetLook(look);
    return dialog;
}

void CTableUi::ShowTimedDialog(const std::string& text, int ms) {
    if (m_Parts.trace)
        m_Parts.trace->Line(QStringLiteral("timed ") + platform::gbk::toUnicode(text));
    // Each such notice lives on its own until its time is up.
    CTimedDialog* dialog = NewTimedDialog();
    dialog->SetTextGbk(text);
    dialog->SetMessageOnly(true);
    dialog->SetTimeLimit(ms);
    // The dialog is deleted once answered, including when its time runs out, so nothing here keeps
    // a pointer to it.
    dialog->OnAnswer([dialog](CTimedDialog::Answer) { dialog->deleteLater(); });
    dialog->ShowModeless(m_Parts.window);
    // The dialog's own text is echoed into the chat.
    Announce(dialog->Text());
}

void CTableUi::Announce(const QString& text) const {
    if (m_Parts.chat)
        m_Parts.chat->Announce(text);
}

void CTableUi::ShowModalMessage(const std::string& text) {
    if (m_Parts.trace)
        m_Parts.trace->Line(QStringLiteral("modal ") + platform::gbk::toUnicode(text));
    platform::MessageBoxGbk(m_Parts.window, text);
}

void CTableUi::ShowEndMessage(const std::string& text) {
    if (m_Parts.trace)
        m_Parts.trace->Line(QStringLiteral("end ") + platform::gbk::toUnicode(text));
    if (!m_pNotice) {
        // The box is made on first use and then reused. Its callback closes the main window.
        m_pNotice = std::make_unique<CNoticeBox>(m_Parts.window, [this] { CloseTable(); });
        m_pNotice->SetLook(m_Look);
    }
    m_pNotice->ShowGbk(text, true);
    Announce(m_pNotice->Text());
}

void CTableUi::CloseTable() {
    if (m_Parts.closeMainWindow)
        m_Parts.closeMainWindow();
}

void CTableUi::OpenConnectingDialog(const std::string& text, int ms) {
    // A new connecting dialog replaces, and so destroys, any one still open.
    m_pConnecting.reset(NewTimedDialog());
    m_pConnecting->SetTextGbk(text);
    m_pConnecting->SetMessageOnly(true);
    m_pConnecting->SetTimeLimit(ms);
    // Any answer, the timeout included, goes through CloseConnectingDialog, so the closing is
    // traced.
    m_pConnecting->OnAnswer([this](CTimedDialog::Answer) { CloseConnectingDialog(); });
    m_pConnecting->ShowModeless(m_Parts.window);
    if (m_Parts.trace)
        m_Parts.trace->Line(QStringLiteral("connecting open"));
}

void CTableUi::CloseConnectingDialog() {
    // The guard keeps a second close from writing a second trace line.
    if (!m_pConnecting)
        return;
    m_pConnecting.reset();
    if (m_Parts.trace)
        m_Parts.trace->Line(QStringLiteral("connecting closed"));
}

ExitChoice CTableUi::ShowExitDialog(bool requestEnabled) {
    CExitDialog dialog(m_Parts.window, requestEnabled, m_Look);
    dialog.exec();
    // A modal dialog: Cancel, and any choice not listed, becomes ExitChoice::Cancel.
    switch (dialog.Result()) {
    case CExitDialog::Choice::Force:
        return ExitChoice::Force;
    case CExitDialog::Choice::Ask:
        return ExitChoice::Request;
    case CExitDialog::Choice::Cancel:
        break;
    }
    return ExitChoice::Cancel;
}

bool CTableUi::AskConsent(const std::string& text, int ms) {
    // The confirmations of leaving are drawn in the skin's dialog colours.
    CTimedDialog dialog(m_Parts.window);
    dialog.SetLook(m_Look);
    dialog.SetTextGbk(text);
    dialog.SetTimeLimit(ms);
    // This blocks until answered. Only an explicit agreement returns true; running out of time
    // returns false.
    return dialog.Exec() == CTimedDialog::Answer::Agreed;
}

void CTableUi::OpenExitAnswerDialog(const std::string& text, int ms,
                                    std::function<void(bool agreed)> answer) {
    // Replacing an open exit-answer dialog destroys it without calling its answer.
    m_pExitAnswer.reset(NewTimedDialog());
    m_pExitAnswer->SetTextGbk(text);
    m_pExitAnswer->SetTimeLimit(ms);
    m_pExitAnswer->OnAnswer([this, answer = std::move(answer)](CTimedDialog::Answer a) {
        // The dialog goes first: the answer may open the next one.
        m_pExitAnswer.reset();
        if (answer)
            answer(a == CTimedDialog::Answer::Agreed);
    });
    m_pExitAnswer->ShowModeless(m_Parts.window);
    Announce(m_pExitAnswer->Text());
}

void CTableUi::CloseExitAnswerDialog() {
    // Closing from outside drops the dialog without calling its answer.
    m_pExitAnswer.reset();
}

void CTableUi::AddSystemLine(const std::string& text) {
    if (m_Parts.trace)
        m_Parts.trace->Line(QStringLiteral("system ") + platform::gbk::toUnicode(text));
    if (m_Parts.chat)
        m_Parts.chat->AddSystemLine(text);
}

void CTableUi::AddNotice(const std::string& text) {
    if (m_Parts.chat)
        m_Parts.chat->AddNotice(text);
}

void CTableUi::AddMagicNotice(const avatar::CNoticeRecord& notice) {
    if (!m_Parts.chat)
        return;
    // The preview path is decoded with the local file-name encoding. It is empty when the notice
    // carries no item.
    const QString preview =
        notice.m_pItem
            ? QFile::decodeName(QByteArray::fromStdString(notice.m_pItem->m_sPreviewPath))
            : QString();
    components::chat::NoticeRecord shown;
    shown.kind = notice.m_nKind;
    shown.reserved = notice.m_nReserved;
    // The notice text goes into the chat record's fixed GBK field.
    platform::gbk::copyToField(shown.text, avatar::noticeText(notice));
    shown.spanStart = notice.m_nSpanStart;
    shown.spanEnd = notice.m_nSpanEnd;
    m_Parts.chat->AddNotice(shown, preview);
}

void CTableUi::AddPerson(const TablePerson& person) {
    if (m_Parts.persons)
        m_Parts.persons->AddPerson(person);
}

void CTableUi::RemovePerson(uint32_t personId) {
    if (m_Parts.persons)
        m_Parts.persons->RemovePerson(personId);
}

void CTableUi::RefreshPersons() {
    if (m_Parts.persons)
        m_Parts.persons->Refresh();
}

void CTableUi::PlayNamedSound(const std::string& name) {
    if (m_Parts.playSound)
        m_Parts.playSound(name);
}

void CTableUi::Repaint() {
    // update only schedules a repaint through the event loop; it does not draw at once.
    if (m_Parts.window)
        m_Parts.window->update();
}

} // namespace billiards::tablewnd
