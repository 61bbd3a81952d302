/*
 * Builds the selection dialog. The dialog is a pop-up, parented to the owner's top-level window,
 * that holds the preview grid, a two-button page bar and a message dialog in a window of its own.
 * SetTable fills the grid from the table's action list and hands the table on to the message
 * dialog. Open then places and shows the dialog. A clicked grid cell arrives at ActionClicked,
 * which opens the message dialog or, if it is already shown, gives it the new action. The close
 * zone and Escape both run Close, which hides both windows.
 */
#include "billiards/magic/CActionSelectDlg.h"

#include "billiards/magic/CImage_Preview.h"
#include "billiards/magic/DialogPictures.h"

#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>
#include <functional>

namespace billiards::magic {

using namespace dialogs;

namespace {

// The page bar: two buttons cut from one picture, the hover picture's cell
// drawn for the button under the pointer.
class CPage_Buttons final : public platform::access::CButtonStrip {
public:
    static constexpr int kId = 33281;
    // Without the gray picture the bar falls back to 72×20 and draws plain cells.
    CPage_Buttons(const QString& imageDir, std::function<void(int)> pressed, QWidget* parent)
        : CButtonStrip(parent), m_Normal(picture(imageDir, "page_button_gray.png")),
          m_Hover(picture(imageDir, "page_button_color.png")), m_Pressed(std::move(pressed)) {
        setMouseTracking(true);
        setAccessibleName(u("翻页"));
        resize(m_Normal.isNull() ? QSize(72, 20) : m_Normal.size());
    }

    int CellCount() const override { return 2; }
    QString CellName(int cell) const override { return cell == 0 ? u("上一页") : u("下一页"); }
    // The left and right halves of the bar. They match how ButtonAt splits a point.
    QRect CellRect(int cell) const override {
        return QRect(cell * width() / 2, 0, width() / 2, height());
    }
    void PressCell(int cell) override { m_Pressed(cell); }

protected:
    // The cell under p, or -1 outside the bar. At width 72, x=35 gives 70/72=0 and x=36 gives
    // 72/72=1.
    int ButtonAt(QPoint p) const {
        return rect().contains(p) ? std::min(1, p.x() * 2 / std::max(1, width())) : -1;
    }
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        for (int i = 0; i < 2; ++i) {
            const QRect cell(i * width() / 2, 0, width() / 2, height());
            // The hover picture is used only for the cell under the pointer. Each picture holds
            // both cells side by side.
            const QImage& sheet = i == m_nHover && !m_Hover.isNull() ? m_Hover : m_Normal;
            if (sheet.isNull()) {
                painter.fillRect(cell.adjusted(1, 1, -1, -1), QColor(200, 200, 200));
                painter.drawText(cell, Qt::AlignCenter, i == 0 ? u("<") : u(">"));
                continue;
            }
            // Cell i takes the i-th half of the picture, stretched into the cell.
            const QRect source(i * sheet.width() / 2, 0, sheet.width() / 2, sheet.height());
            painter.drawImage(cell, sheet, source);
        }
        PaintFocus(painter, Qt::white);
    }
    void mouseMoveEvent(QMouseEvent* event) override {
        const int hover = ButtonAt(event->position().toPoint());
        if (hover != m_nHover) {
            m_nHover = hover;
            update();
        }
    }
    void leaveEvent(QEvent*) override {
        m_nHover = -1;
        update();
    }
    void mousePressEvent(QMouseEvent* event) override {
        const int button = ButtonAt(event->position().toPoint());
        if (event->button() == Qt::LeftButton && button >= 0)
            m_Pressed(button);
    }
    // Every tooltip event is consumed, even off the buttons, so no default tooltip shows there.
    bool event(QEvent* event) override {
        if (event->type() == QEvent::ToolTip) {
            auto* help = static_cast<QHelpEvent*>(event);
            const int button = ButtonAt(help->pos());
            if (button >= 0)
                QToolTip::showText(help->globalPos(), CellName(button), this);
            return true;
        }
        return CButtonStrip::event(event);
    }

private:
    QImage m_Normal;
    QImage m_Hover;
    std::function<void(int)> m_Pressed;
    int m_nHover = -1;
};

} // namespace

// The message dialog is given the same owner, so it also becomes a pop-up of the owner's window
// and not a child of this dialog.
CActionSelectDlg::CActionSelectDlg(const QString& imageDir, QWidget* owner)
    : QWidget(owner ? owner->window() : nullptr, popupFlags()),
      m_Background(picture(imageDir, "select_dlg.png")),
      m_pGrid(new CImage_Preview(imageDir, this)), m_pWord(new CActionWordDlg(imageDir, owner)) {
    setObjectName(QStringLiteral("CActionSelectDlg"));
    setAccessibleName(u("选择魔法动作"));
    setFixedSize(kSize);
    m_pGrid->move(kGridAt);
    // The bar reports button 0 or 1 back to PageButton.
    auto* bar = new CPage_Buttons(
        imageDir, [this](int b) { PageButton(b); }, this);
    bar->move(kPageBarAt);
    connect(m_pGrid, &CImage_Preview::ActionClicked, this, &CActionSelectDlg::ActionClicked);
}

// The message dialog is not a child of this dialog, so Qt does not destroy it along with it. The
// QPointer is null if the message dialog is already gone, and deleting null does nothing.
CActionSelectDlg::~CActionSelectDlg() {
    delete m_pWord.data();
}

// A null table empties the grid. The grid holds raw pointers into the table's action list, so that
// list must outlive the grid's use of them.
void CActionSelectDlg::SetTable(IMagicActionTable* table) {
    m_pTable = table;
    if (m_pWord)
        m_pWord->SetTable(table);
    std::vector<const avatar::CActionItem*> actions;
    if (table)
        for (const auto& item : table->ActionList())
            actions.push_back(item.get());
    m_pGrid->SetActions(std::move(actions));
}

// With a 1000-wide table area the dialog goes to (725,240) in that area, mapped to the screen.
// Without one, w is 270+275 and the point (270,240) is used as a screen position.
void CActionSelectDlg::Open(QWidget* tableArea) {
    const int w = tableArea ? tableArea->width() : kSize.width() + kRightInset;
    const QPoint at(w - kRightInset, kTop);
    move(tableArea ? tableArea->mapToGlobal(at) : at);
    show();
    raise();
    // The keyboard starts on the first action.
    activateWindow();
    // Activating first lets the grid's focus take effect in this pop-up window.
    m_pGrid->setFocus(Qt::PopupFocusReason);
}

// The message dialog is hidden too, so it never stays up without the selection dialog.
void CActionSelectDlg::Close() {
    if (m_pWord)
        m_pWord->hide();
    hide();
}

void CActionSelectDlg::keyPressEvent(QKeyEvent* event) {
    // Escape leaves as the close zone does; Enter on an action is the
    // grid's own.
    if (event->key() == Qt::Key_Escape) {
        Close();
        return;
    }
    QWidget::keyPressEvent(event);
}

// Any value other than 0 pages forward. The grid keeps its page within range itself.
void CActionSelectDlg::PageButton(int button) {
    if (button == 0)
        m_pGrid->PreviousPage();
    else
        m_pGrid->NextPage();
}

// A cell past the last action, which can occur on the last page, is ignored. Reusing a visible
// message dialog keeps its chosen receiver and message.
void CActionSelectDlg::ActionClicked(int index) {
    const auto& actions = m_pGrid->Actions();
    if (index < 0 || index >= int(actions.size()) || !m_pWord)
        return;
    const avatar::CActionItem& action = *actions[std::size_t(index)];
    if (m_pWord->isVisible())
        m_pWord->SetAction(action);
    else
        m_pWord->Open(action, this);
}

void CActionSelectDlg::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (m_Background.isNull())
        painter.fillRect(rect(), QColor(60, 90, 120));
    else
        painter.drawImage(rect(), m_Background);
}

void CActionSelectDlg::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint p = event->position().toPoint();
    // The close zone is the strip 40 pixels wide at the right edge, between y 10 and 40.
    if (p.x() >= width() - 40 && p.x() <= width() && p.y() >= 10 && p.y() <= 40) {
        Close();
        return;
    }
    // Any other left press starts a drag. The pointer's offset from the frame's top left is stored
    // so the dialog moves without jumping.
    m_Drag = event->globalPosition().toPoint() - frameGeometry().topLeft();
}

// Moves only while the left button is held and a press has set the offset.
void CActionSelectDlg::mouseMoveEvent(QMouseEvent* event) {
    if (m_Drag && (event->buttons() & Qt::LeftButton))
        move(event->globalPosition().toPoint() - *m_Drag);
}

} // namespace billiards::magic
