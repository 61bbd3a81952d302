/*
 * Shows a table's persons as rows of a QTreeWidget, with a column for each configured field. The
 * persons and columns are held in m_persons and m_columns and are turned into rows only by Redraw.
 * The colour and look setters store a value and call ApplyColours, which ends in Redraw, while
 * AddPerson, AddColumn and ClearColumns only store, so Refresh must follow them. Clicks,
 * current-row changes and context menus are reported to the advised sinks with a copy of the
 * person the row's id points to.
 */
#include "components/personlist/CKvPersonList.h"

#include "components/ComponentLook.h"
#include "components/personlist/CTitleHeader.h"
#include "components/personlist/ColumnFit.h"
#include "components/personlist/TightCells.h"

#include "platform/text/Gbk.h"

#include <QEvent>
#include <QHeaderView>
#include <QPainter>
#include <QTextDocument>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace components::personlist {

namespace {

const QColor kFrameColour = colourOf(kFrameGreen);
// Each row keeps its person's id in column 0 under this role; PersonOf and Redraw find people by
// it.
constexpr int kIdRole = Qt::UserRole + 1;
constexpr int kNumericColumnFirst = 4; // game score, wins, losses, draws

bool isNameColumn(int index) {
    return index == 0 || index == 1; // user name, nickname
}

template <std::size_t N> QString textOf(const char (&field)[N]) {
    return platform::gbk::toUnicode(platform::gbk::fieldText(field));
}

// Sorts the number columns by value, the others by text.
class CRow final : public QTreeWidgetItem {
public:
    using QTreeWidgetItem::QTreeWidgetItem;
    // Compares as integers when both cells parse, so "9" sorts before "10"; otherwise it falls
    // back to text, so "-" and "5" compare as strings. A row outside a tree sorts by column 0.
    bool operator<(const QTreeWidgetItem& other) const override {
        const int column = treeWidget() ? treeWidget()->sortColumn() : 0;
        bool a = false, b = false;
        const qlonglong x = text(column).toLongLong(&a);
        const qlonglong y = other.text(column).toLongLong(&b);
        if (a && b)
            return x < y;
        return text(column) < other.text(column);
    }
};

} // namespace

CKvPersonList::CKvPersonList(QWidget* parent)
    : QWidget(parent), m_pTree(new QTreeWidget(this)), m_pTitles(new CTitleHeader(m_pTree)),
      m_pRows(new CRowDelegate(m_pTree)), m_nFace(rgb(248, 246, 238)), m_nRow(rgb(248, 246, 238)),
      m_nText(rgb(30, 30, 30)), m_nSelectedBack(rgb(40, 92, 70)),
      m_nSelectedText(rgb(255, 255, 255)), m_nMark(0), m_nHeaderText(rgb(60, 40, 10)) {
    setObjectName(QString::fromLatin1(kKvPersonListWindowName));
    auto* layout = new QVBoxLayout(this);
    // A ring of the face between the frame line and the rows, as round the
    // chat: the window's palette colours it.
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(m_pTree);
    m_pTree->setObjectName(QStringLiteral("PersonRows"));
    m_pTree->setAccessibleName(QStringLiteral("人员列表"));
    m_pTree->setRootIsDecorated(false);
    m_pTree->setUniformRowHeights(true);
    m_pTree->setFrameShape(QFrame::NoFrame);
    m_pTree->setIconSize(QSize(16, 16));
    m_pTree->setContextMenuPolicy(Qt::CustomContextMenu);
    m_pTree->setSelectionMode(QAbstractItemView::SingleSelection);
    m_pTree->setHeader(m_pTitles); // the tree owns it
    auto* cells = new CTightCellStyle;
    cells->setParent(m_pTree); // the tree owns it too
    m_pTree->setStyle(cells);
    m_pTree->setItemDelegate(m_pRows);
    m_pTree->header()->setSectionsClickable(true);
    m_pTree->header()->setSortIndicatorShown(true);
    m_pTree->header()->setStretchLastSection(false);
    // A narrow column is as wide as its cells and its title need: the
    // style's least section would give the one-letter columns room the
    // names lack.
    m_pTree->header()->setMinimumSectionSize(1);
    m_pTree->header()->setSectionResizeMode(QHeaderView::Interactive);
    // Titles a size smaller than the rows: eight share a narrow panel.
    QFont titles = m_pTree->header()->font();
    // A font is set in either points or pixels, and the other measure reads −1, so only the
    // measure in use is shrunk.
    if (titles.pointSizeF() > 0)
        titles.setPointSizeF(titles.pointSizeF() - 1);
    else if (titles.pixelSize() > 0)
        titles.setPixelSize(titles.pixelSize() - 1);
    m_pTree->header()->setFont(titles);
    // Viewport resizes reach eventFilter, which refits the columns to the new width.
    m_pTree->viewport()->installEventFilter(this);
    QObject::connect(m_pTree->header(), &QHeaderView::sectionClicked, this, [this](int column) {
        // Clicking the sorted column again gives descending only while the indicator reads
        // ascending; a new column, or a second click on a descending one, sorts ascending.
        const bool same = m_nSortColumn == column;
        m_nSortColumn = column;
        const Qt::SortOrder order =
            same && m_pTree->header()->sortIndicatorOrder() == Qt::AscendingOrder
                ? Qt::DescendingOrder
                : Qt::AscendingOrder;
        m_pTree->sortItems(column, order);
    });
    QObject::connect(m_pTree, &QTreeWidget::itemClicked, this,
                     [this](QTreeWidgetItem* item) { Fire(kvlist_event::Click, item); });
    QObject::connect(m_pTree, &QTreeWidget::itemDoubleClicked, this,
                     [this](QTreeWidgetItem* item) { Fire(kvlist_event::DoubleClick, item); });
    QObject::connect(m_pTree, &QTreeWidget::currentItemChanged, this,
                     [this](QTreeWidgetItem* item) { Fire(kvlist_event::Current, item); });
    // Right-clicking a row makes it current first, which also fires a Current event, then fires
    // Menu; a click on empty space fires nothing.
    QObject::connect(m_pTree, &QWidget::customContextMenuRequested, this, [this](QPoint at) {
        if (QTreeWidgetItem* item = m_pTree->itemAt(at)) {
            m_pTree->setCurrentItem(item);
            Fire(kvlist_event::Menu, item);
        }
    });
    // ApplyColours ends in Redraw, so the header and its column count are set up from the start.
    ApplyColours();
}

CKvPersonList::~CKvPersonList() = default;

// Maps a field index to its cell text: sex 1 and 0 have labels and any other value is blank,
// membership 1 is labelled and any other value shows a dash, and unknown indices are empty.
QString CKvPersonList::CellText(const TablePerson& p, int index) {
    switch (index) {
    case 0:
        return textOf(p.username);
    case 1:
        return textOf(p.nickname);
    case 2:
        return p.sex == 1 ? QStringLiteral("男") : p.sex == 0 ? QStringLiteral("女") : QString();
    case 3:
        return p.ismember == 1 ? QStringLiteral("会员") : QStringLiteral("-");
    case 4:
        return QString::number(p.gamescore);
    case 5:
        return QString::number(p.winnum);
    case 6:
        return QString::number(p.losenum);
    case 7:
        return QString::number(p.equalnum);
    default:
        return {};
    }
}

// Prefers the nickname and falls back to the user name; seats are shown one-based, so seatno 0
// reads as seat 1, and a negative seat reads as a spectator.
QString CKvPersonList::RowName(const TablePerson& p, bool me) {
    QString name = textOf(p.nickname);
    if (name.isEmpty())
        name = textOf(p.username);
    name +=
        p.seatno >= 0 ? QStringLiteral("，%1号座位").arg(p.seatno + 1) : QStringLiteral("，旁观");
    if (me)
        name += QStringLiteral("，自己");
    return name;
}

void CKvPersonList::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), colourOf(m_nFace));
    painter.setPen(kFrameColour);
    // The rectangle is shrunk by one pixel so its right and bottom lines fall inside the widget.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

void CKvPersonList::ApplyColours() {
    QPalette p = m_pTree->palette();
    p.setColor(QPalette::Base, colourOf(m_nRow));
    // Alternate rows are the row colour made 4% darker.
    p.setColor(QPalette::AlternateBase, colourOf(m_nRow).darker(104));
    p.setColor(QPalette::Window, colourOf(m_nFace));
    p.setColor(QPalette::Text, colourOf(m_nText));
    p.setColor(QPalette::Highlight, colourOf(m_nSelectedBack));
    p.setColor(QPalette::HighlightedText, colourOf(m_nSelectedText));
    m_pTree->setPalette(p);
    m_pTree->setAlternatingRowColors(true);
    QPalette h = m_pTree->header()->palette();
    h.setColor(QPalette::ButtonText, colourOf(m_nHeaderText));
    h.setColor(QPalette::WindowText, colourOf(m_nHeaderText));
    // A header bitmap, when set, tiles the title buttons; otherwise they are the frame green.
    if (!m_HeaderBitmap.isNull())
        h.setBrush(QPalette::Button, QBrush(m_HeaderBitmap));
    else
        h.setColor(QPalette::Button, kFrameColour); // the skin's dark green
    h.setColor(QPalette::Window, kFrameColour);
    m_pTree->header()->setPalette(h);
    m_pTree->header()->setAutoFillBackground(true);
    Redraw();
    update();
}

// A linear search by id; null for a null item or a person no longer listed. The pointer lasts only
// until m_persons changes.
const TablePerson* CKvPersonList::PersonOf(QTreeWidgetItem* item) const {
    if (!item)
        return nullptr;
    const uint32_t id = item->data(0, kIdRole).toUInt();
    for (const TablePerson& p : m_persons)
        if (p.id == id)
            return &p;
    return nullptr;
}

void CKvPersonList::Fire(int dispId, QTreeWidgetItem* item) {
    const TablePerson* person = PersonOf(item);
    if (!person)
        return;
    // The sinks get a copy: one of them may change the list meanwhile.
    const TablePerson copy = *person;
    // Iterates a copy of the sink list and checks each sink is still advised, so a sink removed by
    // an earlier handler is skipped.
    const auto sinks = m_sinks;
    for (_IKvPersonListEvents* sink : sinks)
        if (std::find(m_sinks.begin(), m_sinks.end(), sink) != m_sinks.end())
            sink->PersonEvent(dispId, copy);
}

void CKvPersonList::Redraw() {
    // The current row is remembered by id, because clear() deletes every item.
    const uint32_t current =
        m_pTree->currentItem() ? m_pTree->currentItem()->data(0, kIdRole).toUInt() : 0;
    // Signals are blocked so clearing and rebuilding fire no Current events, and sorting is off so
    // rows stay in insertion order until the single sort below.
    const QSignalBlocker quiet(m_pTree);
    m_pTree->setSortingEnabled(false);
    m_pTree->clear();
    QStringList titles;
    for (const ColumnItem& c : m_columns)
        titles << textOf(c.text);
    // The tree keeps at least one column even when no columns are configured.
    m_pTree->setColumnCount(std::max(1, int(m_columns.size())));
    m_pTree->setHeaderLabels(titles);
    QTreeWidgetItem* keep = nullptr;
    for (const TablePerson& p : m_persons) {
        auto* row = new CRow(m_pTree);
        row->setData(0, kIdRole, p.id);
        for (std::size_t c = 0; c < m_columns.size(); ++c) {
            const int index = m_columns[c].index;
            row->setText(int(c), CellText(p, index));
            // A narrow panel cuts names: the whole one is on the pointer,
            // as plain text whatever it holds.
            if (isNameColumn(index))
                row->setToolTip(int(c), Qt::convertFromPlainText(row->text(int(c))));
            if (index >= kNumericColumnFirst)
                row->setTextAlignment(int(c), Qt::AlignRight | Qt::AlignVCenter);
            else if (!isNameColumn(index)) // sex, member: apart from their neighbours
                row->setTextAlignment(int(c), Qt::AlignHCenter | Qt::AlignVCenter);
            if (index == 0 && !m_heads.empty()) {
                // A head picture id outside the list falls back to the first image: headpicid 7
                // with five images shows image 0.
                const std::size_t head =
                    p.headpicid >= 0 && std::size_t(p.headpicid) < m_heads.size()
                        ? std::size_t(p.headpicid)
                        : 0;
                row->setIcon(int(c), QIcon(QPixmap::fromImage(m_heads[head])));
            }
            // Status is one-based: status 1 shows the first status image, and 0 or anything past
            // the list shows none.
            if (index == 1 && p.status >= 1 && std::size_t(p.status) <= m_statuses.size())
                row->setIcon(int(c),
                             QIcon(QPixmap::fromImage(m_statuses[std::size_t(p.status - 1)])));
        }
        const bool me = m_bHasMe && p.id == m_nMeId;
        // A screen reader reads a row by its first cell: the person, and
        // where they are at the table.
        row->setData(0, Qt::AccessibleTextRole, RowName(p, me));
        // The reviewed seat's row is bold; only the player's own row also takes the mark colour.
        const bool reviewed = m_nReview != 0 && p.seatno == m_nReviewSeat;
        if (me || reviewed) {
            for (int c = 0; c < row->columnCount(); ++c) {
                QFont f = row->font(c);
                f.setBold(true);
                row->setFont(c, f);
                if (me)
                    row->setForeground(c, colourOf(m_nMark));
            }
            // The player's own tooltip replaces the name tooltip set for column 0 above.
            if (me && row->columnCount() > 0)
                row->setToolTip(0,
                                Qt::convertFromPlainText(row->text(0) + QStringLiteral("（我）")));
        }
        if (p.id == current)
            keep = row;
    }
    // The sort is reapplied only for a column that exists, in the order the header's indicator
    // currently shows.
    if (m_nSortColumn >= 0 && m_nSortColumn < m_pTree->columnCount())
        m_pTree->sortItems(m_nSortColumn, m_pTree->header()->sortIndicatorOrder());
    if (keep)
        m_pTree->setCurrentItem(keep);
    FitColumns();
}

bool CKvPersonList::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_pTree->viewport() && event->type() == QEvent::Resize)
        FitColumns();
    return QWidget::eventFilter(watched, event);
}

void CKvPersonList::FitColumns() {
    // sizeHintForColumn is public on the base view.
    const QAbstractItemView* view = m_pTree;
    // Builds one ColumnNeed per column, lets fitColumns share out the viewport width, applies the
    // widths and the title line count, then updates the title tooltips.
    QTreeWidgetItem* titleItem = m_pTree->headerItem();
    std::vector<ColumnNeed> needs;
    for (int c = 0; c < m_pTree->columnCount(); ++c) {
        // Columns past m_columns, such as the single placeholder column, get index −1 and so are
        // treated as fixed columns.
        const int index = std::size_t(c) < m_columns.size() ? m_columns[std::size_t(c)].index : -1;
        // With no rows, the cells need no width and only the title counts.
        const int cells = m_pTree->topLevelItemCount() > 0 ? view->sizeHintForColumn(c) : 0;
        const QString title = titleItem->text(c);
        ColumnNeed n;
        n.flexible = isNameColumn(index);
        // Names are what the list is read for: whole, with their title.
        // The other columns keep their cells whole; their titles come
        // after the names and may be cut (whole on the pointer).
        n.least = n.flexible ? std::max(cells, m_pTitles->TitleWidth(title))
                             : std::max(cells, m_pTitles->minimumSectionSize());
        n.twoLines = m_pTitles->TitleWidth(title, 2);
        n.full = m_pTitles->TitleWidth(title);
        needs.push_back(n);
    }
    const FittedColumns fit = fitColumns(needs, m_pTree->viewport()->width());
    for (std::size_t c = 0; c < fit.widths.size(); ++c)
        m_pTitles->resizeSection(int(c), fit.widths[c]);
    m_pTitles->SetLines(fit.oneLine ? 1 : 2);
    // A title still cut short is there in full on the pointer.
    for (std::size_t c = 0; c < fit.widths.size(); ++c) {
        const QString title = titleItem->text(int(c));
        const bool cut = fit.widths[c] < m_pTitles->TitleWidth(title, m_pTitles->Lines());
        // The tooltip changes only when its state is wrong: a cut title without a tooltip gets
        // one, and a whole title with one loses it.
        if (titleItem->toolTip(int(c)).isEmpty() == cut)
            titleItem->setToolTip(int(c), cut ? title : QString());
    }
}

void CKvPersonList::SetImageLists(const std::vector<QImage>& heads,
                                  const std::vector<QImage>& statuses) {
    m_heads = heads;
    m_statuses = statuses;
    Redraw();
}

// A person with a known id replaces the stored one; a new person is dropped once kMaxPersons are
// held. Nothing is redrawn.
void CKvPersonList::AddPerson(const TablePerson& person) {
    for (TablePerson& p : m_persons)
        if (p.id == person.id) {
            p = person;
            return;
        }
    if (m_persons.size() >= std::size_t(kMaxPersons))
        return;
    m_persons.push_back(person);
}

void CKvPersonList::SetFaceColour(uint32_t colour) {
    m_nFace = colour;
    ApplyColours();
}
void CKvPersonList::SetRowColour(uint32_t colour) {
    m_nRow = colour;
    ApplyColours();
}
void CKvPersonList::SetTextColour(uint32_t colour) {
    m_nText = colour;
    ApplyColours();
}
void CKvPersonList::SetSelectedBackColour(uint32_t colour) {
    m_nSelectedBack = colour;
    ApplyColours();
}
void CKvPersonList::SetSelectedTextColour(uint32_t colour) {
    m_nSelectedText = colour;
    ApplyColours();
}
void CKvPersonList::SetMarkColour(uint32_t colour) {
    m_nMark = colour;
    ApplyColours();
}
void CKvPersonList::SetHeaderTextColour(uint32_t colour) {
    m_nHeaderText = colour;
    ApplyColours();
}

void CKvPersonList::Refresh() {
    Redraw();
}

void CKvPersonList::SetSortColumn(int32_t column) {
    // An out-of-range column becomes −1, which Redraw leaves unsorted.
    m_nSortColumn = column >= 0 && column < kMaxColumns ? column : -1;
    Redraw();
}

void CKvPersonList::AddMenuCommand(const MenuCommand& command) {
    m_commands.push_back(command);
}

// The person is added or updated and remembered as the player's own row, drawn bold in the mark
// colour.
void CKvPersonList::SetMe(const TablePerson& person) {
    m_nMeId = person.id;
    m_bHasMe = true;
    AddPerson(person);
    Redraw();
}

void CKvPersonList::SetResourceLibrary(const QString& library, int32_t) {
    // Only the library name is kept; the second argument is ignored.
    m_sLibrary = library;
}

void CKvPersonList::SetRowHeight(int32_t pixels) {
    // Heights are clamped, so 10 becomes 16 and 100 becomes 64.
    m_pRows->SetRowHeight(std::clamp(int(pixels), 16, 64));
    Redraw();
}

void CKvPersonList::AddColumn(const ColumnItem& column) {
    // Columns past kMaxColumns are dropped; the rows change only at the next Redraw.
    if (m_columns.size() < std::size_t(kMaxColumns))
        m_columns.push_back(column);
}

void CKvPersonList::ClearColumns() {
    m_columns.clear();
}

void CKvPersonList::Clear() {
    m_persons.clear();
    Redraw();
}

void CKvPersonList::SetHeaderBitmap(const QImage* bitmap) {
    // A null bitmap clears the pattern, and the header returns to the frame green.
    m_HeaderBitmap = bitmap ? *bitmap : QImage();
    ApplyColours();
}

void CKvPersonList::SetReview(int32_t review, int32_t seat) {
    m_nReview = review;
    m_nReviewSeat = seat;
    Redraw();
}

void CKvPersonList::SetFillMode(int32_t mode) {
    m_nFillMode = mode;
}

int CKvPersonList::RowCount() const {
    return m_pTree->topLevelItemCount();
}

// Cells of the row at its displayed, sorted position, joined by tabs; empty for a row that does
// not exist.
QString CKvPersonList::RowText(int row) const {
    const QTreeWidgetItem* item = m_pTree->topLevelItem(row);
    if (!item)
        return {};
    QStringList cells;
    for (int c = 0; c < item->columnCount(); ++c)
        cells << item->text(c);
    return cells.join(QLatin1Char('\t'));
}

void CKvPersonList::Advise(_IKvPersonListEvents* sink) {
    // Null sinks and sinks already advised are ignored, so each sink is called once per event.
    if (sink && std::find(m_sinks.begin(), m_sinks.end(), sink) == m_sinks.end())
        m_sinks.push_back(sink);
}

void CKvPersonList::Unadvise(_IKvPersonListEvents* sink) {
    m_sinks.erase(std::remove(m_sinks.begin(), m_sinks.end(), sink), m_sinks.end());
}

} // namespace components::personlist
