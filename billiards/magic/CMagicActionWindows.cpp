/*
 * Keeps the two per-seat movie windows, the selection dialog and the timers that hide the windows
 * and drive the optional autopilot send. SetTable binds or unbinds the table and creates the
 * dialog on the first one; PlayAt creates or reuses a seat's window, places it and starts the
 * movie, then rearms that seat's hide timer. OnTimer hides a window once its timer fires, or tries
 * the autopilot send on every tick until a play arrives.
 */
#include "billiards/magic/CMagicActionWindows.h"

#include "billiards/magic/CActionSelectDlg.h"
#include "billiards/magic/CFlashWnd.h"
#include "platform/text/Gbk.h"

#include <QByteArray>
#include <QFile>
#include <QWidget>
#include <algorithm>

namespace billiards::magic {

namespace {

bool autoSendWanted() {
    // Both variables must be exactly 1 after trimming; either alone leaves the autopilot off.
    return qgetenv("BILLIARDS_AUTOPILOT").trimmed() == "1" &&
           qgetenv("BILLIARDS_AUTOPILOT_MAGIC").trimmed() == "1";
}

} // namespace

CMagicActionWindows::CMagicActionWindows(QWidget* tableArea, QString imageDir)
    : m_pArea(tableArea), m_sImageDir(std::move(imageDir)), m_timers(*this) {}

CMagicActionWindows::~CMagicActionWindows() {
    // The QPointers are null if the table's window already deleted these, and deleting null does
    // nothing.
    delete m_pSelect.data();
    for (const QPointer<CFlashWnd>& window : m_Windows)
        delete window.data();
}

CFlashWnd* CMagicActionWindows::Window(int loc) const {
    // Bounds the loc before it indexes the two-slot array.
    return loc == 0 || loc == 1 ? m_Windows[std::size_t(loc)].data() : nullptr;
}

QPoint CMagicActionWindows::Anchor(int loc) const {
    // Seat 0, any unknown loc, and a missing table area all anchor at the area's top-left.
    if (loc != 1 || !m_pArea)
        return {0, 0};
    return {m_pArea->width() - kOtherCornerInset, 0};
}

void CMagicActionWindows::SetTable(IMagicActionTable* table) {
    m_pTable = table;
    if (table && autoSendWanted())
        m_timers.SetTimer(kAutoSendTimer, kAutoSendMs);
    else
        m_timers.KillTimer(kAutoSendTimer);
    if (!m_pSelect && table)
        m_pSelect = new CActionSelectDlg(m_sImageDir, m_pArea); // owned by the table's window
    if (m_pSelect) {
        m_pSelect->SetTable(table);
        if (!table)
            HideActionWindow();
    }
}

CActionSelectDlg* CMagicActionWindows::SelectDialog() const {
    return m_pSelect.data();
}

void CMagicActionWindows::OpenActionWindow() {
    if (m_pSelect)
        m_pSelect->Open(m_pArea);
}

void CMagicActionWindows::HideActionWindow() {
    if (m_pSelect)
        m_pSelect->hide();
}

void CMagicActionWindows::PlayAt(int loc, const avatar::CActionItem& action,
                                 const std::string& text) {
    if (loc != 0 && loc != 1)
        return;
    // A play means an action came back, which ends the autopilot's retries.
    m_timers.KillTimer(kAutoSendTimer);
    // Killing and rearming the seat's hide timer below makes the window last seven seconds after
    // its latest play rather than its first.
    m_timers.KillTimer(kHideTimerBase + loc);
    QPointer<CFlashWnd>& window = m_Windows[std::size_t(loc)];
    if (!window)
        window = new CFlashWnd(m_pArea); // owned by the table's window
    // The window is top-level, so the area-relative anchor is mapped to screen coordinates.
    const QPoint corner = m_pArea ? m_pArea->mapToGlobal(Anchor(loc)) : Anchor(loc);
    // Sizes are held to 1..1200: a width of 0 becomes 1, and 5000 becomes 1200.
    window->setGeometry(corner.x(), corner.y(), std::clamp(action.m_nShowWidth, 1, kMaxShowSize),
                        std::clamp(action.m_nShowHeight, 1, kMaxShowSize));
    window->show();
    window->raise();
    window->Play(QFile::decodeName(QByteArray::fromStdString(action.m_sMoviePath)),
                 platform::gbk::toUnicode(text));
    m_timers.SetTimer(kHideTimerBase + loc, kShowMs);
}

void CMagicActionWindows::OnTimer(int id) {
    if (id == kAutoSendTimer) {
        if (m_pTable && !m_pTable->ActionList().empty())
            m_pTable->SendMagicAction(-1, 0, *m_pTable->ActionList().front(), "autopilot");
        return;
    }
    const int loc = id - kHideTimerBase;
    if (loc != 0 && loc != 1)
        return;
    // Hide timers are one-shot: the timer is killed before the window is hidden and its drawing
    // stopped.
    m_timers.KillTimer(id);
    if (CFlashWnd* window = Window(loc)) {
        window->hide();
        window->StopPlaying();
    }
}

} // namespace billiards::magic
