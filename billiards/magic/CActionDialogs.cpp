/*
 * The magic-action pickers: a select dialog with a paged grid of previews and a two-button page
 * bar, and a word dialog where the player picks a receiver and a message, then previews or sends
 * through IMagicActionTable. SetTable feeds the table's action list to the grid and the table to
 * the word dialog; a grid click opens the word dialog or changes its action; Preview and Send pass
 * the receiver ID stored in the combo box, -1 for everybody. Both dialogs are frameless tool
 * windows parented to the owner's top-level window, and the select dialog creates and deletes the
 * word dialog.
 */
#include "billiards/magic/CActionDialogs.h"

#include "game/protocol/TableCodes.h"
#include "platform/text/Gbk.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QToolTip>

namespace billiards::magic {
namespace {

// A missing file gives a null image; every paint path checks for that and draws a plain fallback.
QImage picture(const QString& dir, const char* name) {
    return QImage(QDir(dir).filePath(QLatin1String(name)));
}

Qt::WindowFlags popupFlags() {
    return Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint;
}

QString u(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// The page bar: two buttons cut from one picture, the hover picture's cell
// drawn for the button under the pointer.
class CPage_Buttons final : public QWidget {
public:
    static constexpr int kId = 33281;
    CPage_Buttons(const QString& imageDir, std::function<void(int)> pressed, QWidget* parent)
        : QWidget(parent), m_Normal(picture(imageDir, "page_button_gray.png")),
          m_Hover(picture(imageDir, "page_button_color.png")), m_Pressed(std::move(pressed)) {
        setMouseTracking(true);
        // Without the picture the bar is 72 × 20.
        resize(m_Normal.isNull() ? QSize(72, 20) : m_Normal.size());
    }

protected:
    int buttonAt(QPoint p) const {
        // The left half is button 0 and the right half button 1: at width 72, x = 35 gives 0 and x
        // = 36 gives 1; max guards a zero width and -1 means outside.
        return rect().contains(p) ? std::min(1, p.x() * 2 / std::max(1, width())) : -1;
    }
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        for (int i = 0; i < 2; ++i) {
            const QRect cell(i * width() / 2, 0, width() / 2, height());
            // Each sheet holds both buttons side by side, and the source is the half matching the
            // cell.
            const QImage& sheet = i == m_nHover && !m_Hover.isNull() ? m_Hover : m_Normal;
            if (sheet.isNull()) {
                painter.fillRect(cell.adjusted(1, 1, -1, -1), QColor(200, 200, 200));
                painter.drawText(cell, Qt::AlignCenter, i == 0 ? u("<") : u(">"));
                continue;
            }
            const QRect source(i * sheet.width() / 2, 0, sheet.width() / 2, sheet.height());
            painter.drawImage(cell, sheet, source);
        }
    }
    void mouseMoveEvent(QMouseEvent* event) override {
        const int hover = buttonAt(event->position().toPoint());
        // Repaints only when the hovered button changes.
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
        const int button = buttonAt(event->position().toPoint());
        // Only left presses inside the bar reach the callback.
        if (event->button() == Qt::LeftButton && button >= 0)
            m_Pressed(button);
    }
    bool event(QEvent* event) override {
        if (event->type() == QEvent::ToolTip) {
            auto* help = static_cast<QHelpEvent*>(event);
            const int button = buttonAt(help->pos());
            if (button >= 0)
                QToolTip::showText(help->globalPos(), button == 0 ? u("上一页") : u("下一页"),
                                   this);
            // The tooltip event is taken even when no tip is shown.
            return true;
        }
        return QWidget::event(event);
    }

private:
    QImage m_Normal;
    QImage m_Hover;
    std::function<void(int)> m_Pressed;
    int m_nHover = -1;
};

} // namespace

QString receiverName(const TablePerson& person) {
    QString name = platform::gbk::fieldToUnicode(person.nickname) + u'(' +
                   platform::gbk::fieldToUnicode(person.username) + u')';
    // A watcher's entry carries an extra suffix after "nick(user)".
    if (person.status == protocol::PersonState::Watcher)
        name += u("(旁观)");
    return name;
}

// ---- image button ------------------------------------------------------------------

CImageButton::CImageButton(const QString& text, QImage normal, QImage hover, QWidget* parent)
    : QAbstractButton(parent), m_Normal(std::move(normal)), m_Hover(std::move(hover)) {
    setText(text);
}

void CImageButton::enterEvent(QEnterEvent*) {
    m_bHover = true;
    update();
}

void CImageButton::leaveEvent(QEvent*) {
    m_bHover = false;
    update();
}

void CImageButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // The normal picture serves as the disabled one too.
    const QImage& shown = isEnabled() && m_bHover && !m_Hover.isNull() ? m_Hover : m_Normal;
    if (!shown.isNull()) {
        painter.drawImage(rect(), shown);
        return;
    }
    // With no picture, the button is drawn as palette colour with its text.
    painter.fillRect(rect(), palette().button());
    painter.setPen(Qt::black);
    painter.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine, text());
}

// ---- the grid ------------------------------------------------------------------------

CImage_Preview::CImage_Preview(const QString& imageDir, QWidget* parent)
    : QWidget(parent), m_sImageDir(imageDir), m_Background(picture(imageDir, "select_bk.png")) {
    resize(kSize);
}

void CImage_Preview::SetActions(std::vector<const avatar::CActionItem*> actions) {
    // A new list starts on page 0 with an empty preview cache.
    m_Actions = std::move(actions);
    m_Previews.clear();
    m_nPage = 0;
    loadPage();
    update();
}

// Loads only the current page's previews into the cache keyed by action index; entries already
// loaded are kept, so going back to a page reloads nothing, and indices past the list are skipped.
void CImage_Preview::loadPage() {
    const CActionGrid grid = Grid();
    for (int cell = 0; cell < grid.PageSize(); ++cell) {
        const int index = grid.ActionAt(m_nPage, cell);
        if (index >= int(m_Actions.size()) || m_Previews.count(index))
            continue;
        // decodeName turns the stored 8-bit path into a QString by the local filesystem encoding.
        m_Previews[index] = QImage(QFile::decodeName(
            QByteArray::fromStdString(m_Actions[std::size_t(index)]->m_sPreviewPath)));
    }
}

bool CImage_Preview::PreviousPage() {
    // False on the first page or when there is only one page; nothing is repainted then.
    if (m_nPage == 0 || Grid().PageCount() < 2)
        return false;
    --m_nPage;
    loadPage();
    update();
    return true;
}

bool CImage_Preview::NextPage() {
    // With no pages, PageCount() − 1 is −1, so page 0 already counts as the last.
    if (m_nPage >= Grid().PageCount() - 1)
        return false;
    ++m_nPage;
    loadPage();
    update();
    return true;
}

QString CImage_Preview::ToolTipAt(QPoint point) const {
    const CActionGrid grid = Grid();
    const std::optional<int> cell = grid.CellAt(point);
    if (!cell)
        return {};
    const int index = grid.ActionAt(m_nPage, *cell);
    // Empty cells on the last page give no tip.
    if (index >= int(m_Actions.size()))
        return {};
    return platform::gbk::toUnicode(m_Actions[std::size_t(index)]->m_sName);
}

void CImage_Preview::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (!m_Background.isNull())
        painter.drawImage(rect(), m_Background);
    const CActionGrid grid = Grid();
    const int cell = CActionGrid::kCell;
    for (int i = 0; i < grid.PageSize(); ++i) {
        const auto found = m_Previews.find(grid.ActionAt(m_nPage, i));
        // Cells without a loaded preview show only the background.
        if (found == m_Previews.end() || found->second.isNull())
            continue;
        // Cells run row by row; the 1-pixel inset keeps the grid lines drawn afterwards off the
        // picture.
        const QRect box(i % grid.Columns() * cell, i / grid.Columns() * cell, cell, cell);
        painter.drawImage(box.adjusted(1, 1, -1, -1), found->second);
    }
    painter.setPen(QPen(QColor(3, 3, 3), 1));
    // Only inner lines are drawn; the outer edge is left to the background.
    for (int k = 1; k < grid.Columns(); ++k)
        painter.drawLine(k * cell, 0, k * cell, grid.Rows() * cell);
    for (int k = 1; k < grid.Rows(); ++k)
        painter.drawLine(0, k * cell, grid.Columns() * cell, k * cell);
}

void CImage_Preview::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    const CActionGrid grid = Grid();
    if (const std::optional<int> cell = grid.CellAt(event->position().toPoint()))
        emit actionClicked(grid.ActionAt(m_nPage, *cell));
}

bool CImage_Preview::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const QString tip = ToolTipAt(help->pos());
        if (tip.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), tip, this);
        return true;
    }
    return QWidget::event(event);
}

// ---- the selection dialog ----------------------------------------------------------

CActionSelectDlg::CActionSelectDlg(const QString& imageDir, QWidget* owner)
    : QWidget(owner ? owner->window() : nullptr, popupFlags()),
      m_Background(picture(imageDir, "select_dlg.png")),
      m_pGrid(new CImage_Preview(imageDir, this)), m_pWord(new CActionWordDlg(imageDir, owner)) {
    setObjectName(QStringLiteral("CActionSelectDlg"));
    setFixedSize(kSize);
    m_pGrid->move(kGridAt);
    auto* bar = new CPage_Buttons(
        imageDir, [this](int b) { PageButton(b); }, this);
    bar->move(kPageBarAt);
    connect(m_pGrid, &CImage_Preview::actionClicked, this, &CActionSelectDlg::ActionClicked);
}

CActionSelectDlg::~CActionSelectDlg() {
    // The word dialog is not a Qt child of this one, so it is deleted here.
    delete m_pWord.data();
}

void CActionSelectDlg::SetTable(IMagicActionTable* table) {
    m_pTable = table;
    if (m_pWord)
        m_pWord->SetTable(table);
    std::vector<const avatar::CActionItem*> actions;
    // A null table empties the grid.
    if (table)
        for (const auto& item : table->ActionList())
            actions.push_back(item.get());
    m_pGrid->SetActions(std::move(actions));
}

void CActionSelectDlg::Open(QWidget* tableArea) {
    // Without a table area, at becomes (kSize.width(), kTop) in screen coordinates.
    const int w = tableArea ? tableArea->width() : kSize.width() + kRightInset;
    const QPoint at(w - kRightInset, kTop);
    move(tableArea ? tableArea->mapToGlobal(at) : at);
    show();
    raise();
}

void CActionSelectDlg::PageButton(int button) {
    // Button 0 goes back a page, any other button forward.
    if (button == 0)
        m_pGrid->PreviousPage();
    else
        m_pGrid->NextPage();
}

void CActionSelectDlg::ActionClicked(int index) {
    const auto& actions = m_pGrid->Actions();
    // Rejects grid cells past the end of the list and a word dialog that no longer exists.
    if (index < 0 || index >= int(actions.size()) || !m_pWord)
        return;
    const avatar::CActionItem& action = *actions[std::size_t(index)];
    // An open dialog only changes its action and keeps the chosen receiver and message; Open
    // rebuilds the receiver list.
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
    // A 40-pixel strip at the right edge, between y = 10 and y = 40, closes both dialogs.
    if (p.x() >= width() - 40 && p.x() <= width() && p.y() >= 10 && p.y() <= 40) {
        if (m_pWord)
            m_pWord->hide();
        hide();
        return;
    }
    // Any other left press records the pointer's offset from the frame's top-left; moves with the
    // left button held then drag the dialog by that offset.
    m_Drag = event->globalPosition().toPoint() - frameGeometry().topLeft();
}

void CActionSelectDlg::mouseMoveEvent(QMouseEvent* event) {
    if (m_Drag && (event->buttons() & Qt::LeftButton))
        move(event->globalPosition().toPoint() - *m_Drag);
}

// ---- the message dialog ------------------------------------------------------------

CActionWordDlg::CActionWordDlg(const QString& imageDir, QWidget* owner)
    : QWidget(owner ? owner->window() : nullptr, popupFlags()),
      m_Background(picture(imageDir, "actionword_dlg.png")), m_pReceivers(new QComboBox(this)),
      m_pMessage(new QPlainTextEdit(this)) {
    setObjectName(QStringLiteral("CActionWordDlg"));
    setFixedSize(kSize);
    m_pReceivers->setGeometry(21, 60, 212, 24);
    m_pMessage->setGeometry(19, 110, 215, 49);
    struct Button {
        const char* text;
        const char* normal;
        const char* hover;
        int x;
        void (CActionWordDlg::*action)();
    };
    // The leave button has no action and only hides the dialog.
    for (const Button& b :
         {Button{"预览", "preview.png", "preview_light.png", 14, &CActionWordDlg::Preview},
          Button{"发送", "send_b.png", "send_light.png", 89, &CActionWordDlg::Send},
          Button{"离开", "cancel_b.png", "cancel_light.png", 165, nullptr}}) {
        auto* button = new CImageButton(u(b.text), picture(imageDir, b.normal),
                                        picture(imageDir, b.hover), this);
        button->setGeometry(b.x, 166, 75, 28);
        if (b.action)
            connect(button, &QAbstractButton::clicked, this, b.action);
        else
            connect(button, &QAbstractButton::clicked, this, &QWidget::hide);
    }
}

void CActionWordDlg::Open(const avatar::CActionItem& action, const QWidget* above) {
    m_pAction = &action;
    m_pReceivers->clear();
    // The first entry stands for everybody and stores -1, which Send passes as the receiver.
    m_pReceivers->addItem(u("全部"), -1);
    if (m_pTable)
        for (const TablePerson* p : m_pTable->Persons())
            m_pReceivers->addItem(receiverName(*p), qint64(p->id));
    int pick = 0;
    if (const TablePerson* last = m_pTable ? m_pTable->LastPickedPerson() : nullptr) {
        const QString wanted = platform::gbk::fieldToUnicode(last->nickname) + u'(' +
                               platform::gbk::fieldToUnicode(last->username) + u')';
        // The wanted text has no watcher suffix, so a last-picked watcher is not found and
        // findText's -1 becomes entry 0.
        pick = std::max(0, m_pReceivers->findText(wanted));
    }
    m_pReceivers->setCurrentIndex(pick);
    if (above) {
        const QRect a = above->frameGeometry();
        // Places the dialog so its right edge sits 5 pixels inside the other window's right edge
        // and its bottom just above that window's top.
        move(a.right() - 5 - width() + 1, a.top() - height());
    }
    show();
    raise();
    update();
}

void CActionWordDlg::SetAction(const avatar::CActionItem& action) {
    m_pAction = &action;
    update();
}

std::string CActionWordDlg::messageText() const {
    // Trimmed in Unicode, then converted to GBK.
    return platform::gbk::fromUnicodeStd(m_pMessage->toPlainText().trimmed());
}

void CActionWordDlg::Preview() {
    // No call is made while no table, action or receiver is set.
    if (!m_pTable || !m_pAction || m_pReceivers->currentIndex() < 0)
        return;
    m_pTable->PreviewMagicAction(int32_t(m_pReceivers->currentData().toLongLong()), *m_pAction,
                                 messageText());
}

void CActionWordDlg::Send() {
    if (!m_pTable || !m_pAction || m_pReceivers->currentIndex() < 0)
        return;
    m_pTable->SendMagicAction(int32_t(m_pReceivers->currentData().toLongLong()), 0, *m_pAction,
                              messageText());
    // Send hides the dialog; Preview leaves it open.
    hide();
}

void CActionWordDlg::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (m_Background.isNull())
        painter.fillRect(rect(), QColor(230, 220, 190));
    else
        painter.drawImage(rect(), m_Background);
    painter.setPen(Qt::black);
    const QFontMetrics metrics(font());
    const auto at = [&](int x, int y, const QString& text) {
        // y is the top of the text; drawText takes a baseline, so the ascent is added.
        painter.drawText(x, y + metrics.ascent(), text);
    };
    if (m_pAction)
        at(25, 10,
           u("名称:") + platform::gbk::toUnicode(m_pAction->m_sName) + u(" 价格:") +
               platform::gbk::toUnicode(m_pAction->m_sPrice));
    at(25, 35, u("接收者:"));
    at(25, 85, u("在动画中要显示的留言(最多150个字符):"));
}

} // namespace billiards::magic
