#pragma once
// The table's screen: its dialogs, system message boxes, chat lines and
// person list, as Qt widgets. Made by the table window, which hands in the
// chat panel and the person list it shows (either may be missing: then
// those lines and persons go nowhere) and how to close the main window and
// play a named sound.

#include "billiards/table/ITableUi.h"
#include "billiards/tablewnd/CTimedDialog.h"
#include "billiards/tablewnd/DialogLook.h"

#include <functional>
#include <memory>

class QWidget;

namespace billiards::tablewnd {

class CChatPanel;
class CNoticeBox;
class CPersonListView;
class CTableTrace;

class CTableUi final : public ITableUi {
public:
    struct Parts {
        QWidget* window = nullptr;          // dialogs are centred on it
        CChatPanel* chat = nullptr;         // may be null
        CPersonListView* persons = nullptr; // may be null
        std::function<void()> closeMainWindow;
        std::function<void(const std::string&)> playSound;
        CTableTrace* trace = nullptr; // may be null
    };

    static constexpr int kExitAnswerLimitMs = 4000;

    explicit CTableUi(Parts parts);
    ~CTableUi() override;

    // The skin's pictures and colours for the dialogs (none until set: the
    // dialogs are then blank but work).
    void SetDialogLook(const CDialogLook& look) { m_Look = look; }
    const CDialogLook& DialogLook() const { return m_Look; }

    // The dialogs open now, for tests and the window's own checks.
    CTimedDialog* ConnectingDialog() const { return m_pConnecting.get(); }
    CTimedDialog* ExitAnswerDialog() const { return m_pExitAnswer.get(); }
    CNoticeBox* NoticeBox() const { return m_pNotice.get(); }

    // ---- IConnectionReporter -------------------------------------------
    void ShowTimedDialog(const std::string& text, int ms) override;
    void ShowModalMessage(const std::string& text) override;
    void ShowEndMessage(const std::string& text) override;
    void CloseTable() override;

    // ---- ITableUi -------------------------------------------------------
    void OpenConnectingDialog(const std::string& text, int ms) override;
    void CloseConnectingDialog() override;
    ExitChoice ShowExitDialog(bool requestEnabled) override;
    bool AskConsent(const std::string& text, int ms) override;
    void OpenExitAnswerDialog(const std::string& text, int ms,
                              std::function<void(bool agreed)> answer) override;
    void CloseExitAnswerDialog() override;
    void AddSystemLine(const std::string& text) override;
    void AddNotice(const std::string& text) override;
    void AddMagicNotice(const avatar::CNoticeRecord& notice) override;
    void AddPerson(const TablePerson& person) override;
    void RemovePerson(uint32_t personId) override;
    void RefreshPersons() override;
    void PlayNamedSound(const std::string& name) override;
    void Repaint() override;

private:
    // A timed dialog over the window in the look's pictures and the default
    // colours.
    CTimedDialog* NewTimedDialog() const;
    // A dialog shown without the keyboard is read out as it comes: a
    // screen reader is not told of a window that does not take the focus.
    void Announce(const QString& text) const;

    Parts m_Parts;
    CDialogLook m_Look;
    CTimedDialog::Ptr m_pConnecting;
    CTimedDialog::Ptr m_pExitAnswer;
    std::unique_ptr<CNoticeBox> m_pNotice;
};

} // namespace billiards::tablewnd
