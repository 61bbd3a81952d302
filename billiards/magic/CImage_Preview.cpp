/*
 * Shows one page of action previews over a background and turns mouse, keyboard and tooltip input
 * into ActionClicked with the action's index in the full list. The page geometry comes from
 * CActionGrid, built fresh from the widget size and action count on each call. Previews are loaded
 * lazily as pages are shown and cached by action index until SetActions replaces the list. The
 * ICells overrides expose the shown page's filled cells to CButtonStrip for focus, naming and
 * pressing.
 */
#include "billiards/magic/CImage_Preview.h"

#include "billiards/magic/DialogPictures.h"
#include "platform/text/Gbk.h"

#include <QFile>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>
#include <algorithm>

namespace billiards::magic {

using namespace dialogs;

CImage_Preview::CImage_Preview(const QString& imageDir, QWidget* parent)
    : CButtonStrip(parent), m_sImageDir(imageDir),
      m_Background(picture(imageDir, "select_bk.png")) {
    // Strong focus lets the strip take keyboard input, so the arrows, paging and Enter work
    // without a click first.
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(u("魔法动作"));
    resize(kSize);
}

int CImage_Preview::CellCount() const {
    const CActionGrid grid = Grid();
    // Only the page's filled cells count: if the page's first cell maps to index 12 of 20 actions
    // and a page holds 12 cells, 8 remain; a first index past the end gives 0, never a negative
    // count.
    return std::clamp(int(m_Actions.size()) - grid.ActionAt(m_nPage, 0), 0, grid.PageSize());
}

QString CImage_Preview::CellName(int cell) const {
    return cell >= 0 && cell < CellCount() ? ActionName(Grid().ActionAt(m_nPage, cell)) : QString();
}

QRect CImage_Preview::CellRect(int cell) const {
    const CActionGrid grid = Grid();
    if (cell < 0 || cell >= CellCount() || grid.Columns() <= 0)
        return {};
    const int side = CActionGrid::kCell;
    // Cells run row by row: with 3 columns, cell 4 sits in column 1 of row 1.
    return QRect(cell % grid.Columns() * side, cell / grid.Columns() * side, side, side);
}

void CImage_Preview::PressCell(int cell) {
    if (cell >= 0 && cell < CellCount())
        emit ActionClicked(Grid().ActionAt(m_nPage, cell));
}

void CImage_Preview::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_PageUp || event->key() == Qt::Key_PageDown) {
        // Focus goes back to the first cell only when the page changed; the key is consumed either
        // way, so the base strip never sees paging keys.
        if (event->key() == Qt::Key_PageUp ? PreviousPage() : NextPage())
            SetFocused(0);
        return;
    }
    CButtonStrip::keyPressEvent(event);
}

QString CImage_Preview::ActionName(int index) const {
    if (index < 0 || index >= int(m_Actions.size()))
        return {};
    return platform::gbk::toUnicode(m_Actions[std::size_t(index)]->m_sName);
}

void CImage_Preview::SetActions(std::vector<const avatar::CActionItem*> actions) {
    m_Actions = std::move(actions);
    // Cached previews belong to the old list's indices, so the cache is emptied and the view
    // returns to page 0.
    m_Previews.clear();
    m_nPage = 0;
    LoadPage();
    update();
}

void CImage_Preview::LoadPage() {
    const CActionGrid grid = Grid();
    for (int cell = 0; cell < grid.PageSize(); ++cell) {
        const int index = grid.ActionAt(m_nPage, cell);
        // Indices past the list and ones already cached are skipped; a file that fails to load
        // stays cached as a null image and is never retried.
        if (index >= int(m_Actions.size()) || m_Previews.count(index))
            continue;
        m_Previews[index] = QImage(QFile::decodeName(
            QByteArray::fromStdString(m_Actions[std::size_t(index)]->m_sPreviewPath)));
    }
}

bool CImage_Preview::PreviousPage() {
    if (m_nPage == 0 || Grid().PageCount() < 2)
        return false;
    --m_nPage;
    LoadPage();
    update();
    return true;
}

bool CImage_Preview::NextPage() {
    // With no pages, PageCount() - 1 is -1, so page 0 already meets the bound and nothing turns.
    if (m_nPage >= Grid().PageCount() - 1)
        return false;
    ++m_nPage;
    LoadPage();
    update();
    return true;
}

QString CImage_Preview::ToolTipAt(QPoint point) const {
    const CActionGrid grid = Grid();
    const std::optional<int> cell = grid.CellAt(point);
    if (!cell)
        return {};
    return ActionName(grid.ActionAt(m_nPage, *cell));
}

void CImage_Preview::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // The background is stretched to the widget's whole rectangle, whatever the picture's size.
    if (!m_Background.isNull())
        painter.drawImage(rect(), m_Background);
    const CActionGrid grid = Grid();
    const int cell = CActionGrid::kCell;
    for (int i = 0; i < grid.PageSize(); ++i) {
        const auto found = m_Previews.find(grid.ActionAt(m_nPage, i));
        if (found == m_Previews.end() || found->second.isNull())
            continue;
        const QRect box(i % grid.Columns() * cell, i / grid.Columns() * cell, cell, cell);
        // The preview is inset by one pixel on each side so the grid lines drawn next never cover
        // it.
        painter.drawImage(box.adjusted(1, 1, -1, -1), found->second);
    }
    painter.setPen(QPen(QColor(3, 3, 3), 1));
    // Lines are drawn only between columns and between rows, not around the outer edge.
    for (int k = 1; k < grid.Columns(); ++k)
        painter.drawLine(k * cell, 0, k * cell, grid.Rows() * cell);
    for (int k = 1; k < grid.Rows(); ++k)
        painter.drawLine(0, k * cell, grid.Columns() * cell, k * cell);
    PaintFocus(painter, Qt::white);
}

void CImage_Preview::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    const CActionGrid grid = Grid();
    // The index emitted is whatever the hit cell maps to on this page, without CellCount's bound.
    if (const std::optional<int> cell = grid.CellAt(event->position().toPoint()))
        emit ActionClicked(grid.ActionAt(m_nPage, *cell));
}

bool CImage_Preview::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        // Tooltips are answered here so each cell gets its own action name; an empty name hides
        // any tooltip already shown.
        auto* help = static_cast<QHelpEvent*>(event);
        const QString tip = ToolTipAt(help->pos());
        if (tip.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), tip, this);
        return true;
    }
    return CButtonStrip::event(event);
}

} // namespace billiards::magic
