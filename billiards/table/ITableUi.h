#pragma once
// Everything the table logic shows, and the answers that come back: the one
// narrow way from the table to the screen. The window side implements it
// with real dialogs; tests record it. Every text is GBK.
//
// It extends the connection's reporter, so the connection's dialogs (timed
// dialogs, the system message box, the end box, leaving the table) go the
// same way as the table's own:
//   ShowTimedDialog   a dialog that closes itself after `ms`
//   ShowModalMessage  the system message box ("GetSeatNoFromLoc: 无效loc:%d",
//                     "组件版本不符,请重新下载游戏", network faults)
//   ShowEndMessage    the table's single modeless message box, in the mode in
//                     which its OK closes the main window
//   CloseTable        close the main window (asynchronously)

#include "game/protocol/IConnectionReporter.h"
#include "lobby/TablePerson.h"

#include <cstdint>
#include <functional>
#include <string>

namespace billiards {

namespace avatar {
struct CNoticeRecord;
}

// What the player chose in the exit dialog.
enum class ExitChoice { Cancel, Force, Request };

class ITableUi : public protocol::IConnectionReporter {
public:
    // The connecting dialog: one at a time; it closes itself after `ms` at
    // the latest. Opening it again replaces the open one. Closing when none
    // is open does nothing.
    virtual void OpenConnectingDialog(const std::string& text, int ms) = 0;
    virtual void CloseConnectingDialog() = 0;

    // The exit dialog in its leaving mode: modal, offers leaving by force,
    // asking the others (enabled only when `requestEnabled`) and cancel.
    virtual ExitChoice ShowExitDialog(bool requestEnabled) = 0;
    // A modal timed question ("你想招惹众怒吗？"); true when the player agreed
    // before `ms` ran out.
    virtual bool AskConsent(const std::string& text, int ms) = 0;
    // The exit dialog in its asking mode: modeless, another player asks to
    // leave. `answer` is called once with true for agree, false for
    // disagree or when `ms` runs out. Opening a new one closes the previous
    // one without an answer; so does CloseExitAnswerDialog. The callback is
    // dropped, never called, once the dialog is closed that way.
    virtual void OpenExitAnswerDialog(const std::string& text, int ms,
                                      std::function<void(bool agreed)> answer) = 0;
    virtual void CloseExitAnswerDialog() = 0;

    // A line from the system in the chat panel, and a plain notice.
    virtual void AddSystemLine(const std::string& text) = 0;
    virtual void AddNotice(const std::string& text) = 0;
    // A magic action's announcement: the record's line with the characters
    // of its span marked, and the preview picture of its action (when the
    // record has one). The record and its item live only for the call.
    virtual void AddMagicNotice(const avatar::CNoticeRecord& notice) = 0;

    // The person-list display. Records are the table's; the display may
    // keep the pointer until RemovePerson for that id.
    virtual void AddPerson(const TablePerson& person) = 0;
    virtual void RemovePerson(uint32_t personId) = 0;
    virtual void RefreshPersons() = 0;

    // Plays a named WAVE sound of the resource pack ("IDW_ONLINE"). The table
    // calls it only while its sound setting is on.
    virtual void PlayNamedSound(const std::string& name) = 0;
    // Repaint the table window.
    virtual void Repaint() = 0;
};

} // namespace billiards
