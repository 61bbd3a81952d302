/*
 * Wraps the review board control as the table's show board and review listing. Create makes the
 * control and looks up its board interface. ShowListing stores the title, step rows and cursor,
 * and Fill writes the rows in sight into the board. Resize fills again because the number of rows
 * in sight follows the control's height. A row click maps back to a step through the same
 * first-shown offset.
 */
#include "billiards/tablewnd/CHandTableShowBoardImp.h"

#include "components/reviewboard/IGameShowBoard.h"
#include "platform/components/CComponentRegistry.h"
#include "platform/text/Gbk.h"

#include <algorithm>

namespace billiards::tablewnd {

namespace rb = components::reviewboard;

namespace {
// The board's own spacing: rows start 6 pixels down, 2 apart.
constexpr int kBoardTop = 6;
constexpr int kBoardGap = 2;
} // namespace

std::unique_ptr<CHandTableShowBoardImp>
CHandTableShowBoardImp::Create(platform::CComponentRegistry& registry, QWidget* window) {
    const auto created = registry.CreateControl(rb::kGameShowBoardClassId, window);
    if (!created)
        return nullptr;
    rb::IGameShowBoard* board = rb::showBoardOf(created.control);
    // A control without the board interface is deleted here, since no wrapper will own it.
    if (!board) {
        delete created.control;
        return nullptr;
    }
    created.control->setObjectName(QString::fromLatin1(rb::kGameShowBoardWindowName));
    created.control->setGeometry(0, 0, 0, 0);
    created.control->show();
    return std::unique_ptr<CHandTableShowBoardImp>(
        new CHandTableShowBoardImp(created.control, board));
}

CHandTableShowBoardImp::CHandTableShowBoardImp(QWidget* control, rb::IGameShowBoard* board)
    : m_pControl(control), m_pBoard(board) {
    m_pBoard->SetRowHeight(kRowHeight);
    // A board without the signal simply offers no picking.
    QObject::connect(control, rb::kRowClickedSignal, this, SLOT(RowClicked(int)));
}

CHandTableShowBoardImp::~CHandTableShowBoardImp() {
    delete m_pControl;
}

void CHandTableShowBoardImp::Activate() {
    // Visibility asked for before activation is only stored; it takes effect here.
    m_bActive = true;
    SetShown(m_bShown);
}

void CHandTableShowBoardImp::SetShown(bool shown) {
    m_bShown = shown;
    if (m_pControl && m_bActive)
        m_pControl->setVisible(shown);
}

void CHandTableShowBoardImp::Resize(int x, int y, int width, int height) {
    if (!m_pControl)
        return;
    m_pControl->setGeometry(x, y, width, height);
    if (!m_sTitle.empty())
        Fill();
}

rb::IGameShowBoard* CHandTableShowBoardImp::Board() const {
    return m_pControl ? m_pBoard : nullptr;
}

int CHandTableShowBoardImp::RowsInSight() const {
    const int height = m_pControl ? m_pControl->height() : 0;
    // Row 0 holds the title; at least one step is always listed.
    return std::max(1, (height - kBoardTop) / (kRowHeight + kBoardGap) - kFirstStepRow);
}

void CHandTableShowBoardImp::ShowListing(const std::string& title,
                                         const std::vector<std::string>& rows, int current) {
    // A new title means a new hand, so scrolling starts again at the top; the same title keeps the
    // current scroll.
    const bool newHand = title != m_sTitle;
    m_sTitle = title;
    m_rows = rows;
    m_nCurrent = current;
    if (newHand)
        m_nFirst = 0;
    Fill();
}

void CHandTableShowBoardImp::Fill() {
    rb::IGameShowBoard* board = Board();
    if (!board)
        return;
    const int sight = RowsInSight();
    const int count = int(m_rows.size());
    // The cursor's row stays in sight, with a row of what comes next when
    // there is one; at the rack (no row) the list starts from its top.
    if (m_nCurrent < m_nFirst)
        m_nFirst = std::max(m_nCurrent, 0);
    // With 10 rows, 4 in sight, cursor 5 and first 0: 6 >= 4, so first becomes min(7, 10) - 4 = 3,
    // which shows rows 3 to 6 and puts step 6 below the cursor.
    if (m_nCurrent + 1 >= m_nFirst + sight)
        m_nFirst = std::min(m_nCurrent + 2, count) - sight;
    // The clamp keeps the window inside the list, so a list shorter than the sight starts at 0.
    m_nFirst = std::clamp(m_nFirst, 0, std::max(0, count - sight));

    const std::string marker = platform::gbk::fromUtf8("→ ");
    // At the rack the title's row is the current one.
    board->SetString(0, rb::kTitleItem, m_nCurrent < 0 ? marker + m_sTitle : m_sTitle);
    const int shown = std::min(sight, count - m_nFirst);
    for (int i = 0; i < shown; ++i) {
        const int index = m_nFirst + i;
        const std::string mark = index == m_nCurrent ? marker : std::string("   ");
        board->SetString(kFirstStepRow + i, 0, mark + m_rows[std::size_t(index)]);
    }
    // Rows written last time but not this time are emptied, so a shorter list leaves no old steps
    // behind.
    for (int i = shown; i < m_nFilledRows; ++i)
        board->DeleteAllCardsFromRow(kFirstStepRow + i, kFirstStepRow + i);
    m_nFilledRows = shown;
    board->Redraw();
}

void CHandTableShowBoardImp::RowClicked(int row) {
    if (!m_picked)
        return;
    if (row == 0) {
        m_picked(0);
        return;
    }
    // A row maps back through the current scroll; the step passed on is 1-based because 0 stands
    // for the title.
    const int index = m_nFirst + row - kFirstStepRow;
    if (row >= kFirstStepRow && index < int(m_rows.size()) && row - kFirstStepRow < m_nFilledRows)
        m_picked(index + 1);
}

} // namespace billiards::tablewnd
