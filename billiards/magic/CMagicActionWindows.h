#pragma once
// The magic actions over a table: one window per seat (loc), made on its
// first play, placed at the loc's corner of the table area with the action's
// show size, shown for seven seconds after the last play (hide timers 250
// and 251 of the table area); and the dialogs that pick and send them.

#include "billiards/table/ITableExtras.h"
#include "platform/timers/CWindowTimers.h"

#include <QPoint>
#include <QPointer>
#include <QString>
#include <array>

class QWidget;

namespace billiards::magic {

class CActionSelectDlg;
class CFlashWnd;

class CMagicActionWindows final : public IMagicActions, private platform::ITimerOwner {
public:
    static constexpr int kHideTimerBase = 250; // + loc
    static constexpr int kShowMs = 7000;
    // The other seat's corner lies this far left of the area's right edge.
    static constexpr int kOtherCornerInset = 300;
    // A show size beyond this (a broken catalogue) is held to it.
    static constexpr int kMaxShowSize = 1200;
    // With BILLIARDS_AUTOPILOT=1 and BILLIARDS_AUTOPILOT_MAGIC=1 the table
    // sends the catalogue's first action to everybody once its game runs, as
    // a player's pick in the dialogs would: a try every few seconds, the
    // first well after the table came (past the start and the break
    // usually), until the action comes back from the server (the table
    // drops it before the game starts).
    static constexpr int kAutoSendTimer = 260;
    static constexpr int kAutoSendMs = 8000;

    // `tableArea` is the table's part of the window: the anchors are its
    // corners, and the windows stay above it. The dialogs' pictures are in
    // `imageDir`.
    CMagicActionWindows(QWidget* tableArea, QString imageDir);
    ~CMagicActionWindows() override;

    void SetTable(IMagicActionTable* table) override;
    void PlayAt(int loc, const avatar::CActionItem& action, const std::string& text) override;
    void OpenActionWindow() override;
    void HideActionWindow() override;

    // Null until a table came.
    CActionSelectDlg* SelectDialog() const;

    // The window of a loc; null before its first play.
    CFlashWnd* Window(int loc) const;
    // The left-top corner of a loc's window, in the table area's coordinates.
    QPoint Anchor(int loc) const;

private:
    void OnTimer(int id) override;

    QPointer<QWidget> m_pArea;
    QString m_sImageDir;
    QPointer<CActionSelectDlg> m_pSelect; // made with the table, hidden
    IMagicActionTable* m_pTable = nullptr;
    platform::CWindowTimers m_timers;
    // Children of the table's window, which may go first; deleted with
    // this object otherwise.
    std::array<QPointer<CFlashWnd>, 2> m_Windows;
};

} // namespace billiards::magic
