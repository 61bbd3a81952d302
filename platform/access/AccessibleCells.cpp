/*
 * Exposes the parts of any widget implementing ICells to Qt accessibility. cellsFactory, installed
 * once by enableAccessibleCells, gives such a widget a CCellsInterface grouping that creates one
 * CCellInterface per part on first request, registers it, and deletes it when the grouping is
 * destroyed. Each part asks the widget's ICells for its name, role, rect and state on every call,
 * so only the interface objects are kept. The free helpers move keyboard focus among the parts,
 * skipping disabled or empty-rect ones, then announce the focused part and paint its frame.
 */
#include "platform/access/AccessibleCells.h"

#include <QAbstractButton>
#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QPainter>
#include <QPointer>
#include <QWidget>
#include <map>

namespace platform::access {

namespace {

// A null object gives null without a cast.
ICells* cellsOf(QObject* object) {
    return object ? qobject_cast<ICells*>(object) : nullptr;
}

// One part: it has no QObject of its own, so its parent answers for it.
class CCellInterface final : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    CCellInterface(QAccessibleInterface* parent, QWidget* widget, int cell)
        : m_pParent(parent), m_pWidget(widget), m_nCell(cell) {}

    // A part stays valid while its widget lives and still implements ICells, and only while its
    // index is below the current count. A widget whose count shrinks invalidates its higher parts.
    bool isValid() const override {
        const ICells* cells = Cells();
        return cells && m_nCell < cells->CellCount();
    }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return m_pParent->window(); }
    QAccessibleInterface* parent() const override { return m_pParent; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* focusChild() const override { return nullptr; }

    QString text(QAccessible::Text t) const override {
        const ICells* cells = Cells();
        if (!cells)
            return {};
        switch (t) {
        case QAccessible::Name:
            return cells->CellName(m_nCell);
        case QAccessible::Description:
            return cells->CellDescription(m_nCell);
        default:
            return {};
        }
    }
    void setText(QAccessible::Text, const QString&) override {}
    // CellRect is in widget coordinates, and only the top-left corner is mapped to the screen.
    // Example: a part at (10,5) in a widget at screen (100,200) reports (110,205) with its size
    // unchanged.
    QRect rect() const override {
        const ICells* cells = Cells();
        if (!cells || !m_pWidget)
            return {};
        const QRect place = cells->CellRect(m_nCell);
        return QRect(m_pWidget->mapToGlobal(place.topLeft()), place.size());
    }
    QAccessible::Role role() const override {
        const ICells* cells = Cells();
        return cells ? cells->CellRole(m_nCell) : QAccessible::NoRole;
    }
    QAccessible::State state() const override {
        QAccessible::State state;
        const ICells* cells = Cells();
        if (!cells || !m_pWidget)
            return state;
        state.disabled = !cells->CellEnabled(m_nCell);
        // An empty rect counts as invisible, which is the same test the focus helpers use to skip
        // a part.
        state.invisible = !m_pWidget->isVisible() || cells->CellRect(m_nCell).isEmpty();
        state.focusable = m_pWidget->focusPolicy() != Qt::NoFocus && !state.disabled;
        state.focused = m_pWidget->hasFocus() && cells->FocusedCell() == m_nCell;
        return state;
    }
    void* interface_cast(QAccessible::InterfaceType type) override {
        // Only push-button parts expose a press action; other roles get no action interface.
        if (type == QAccessible::ActionInterface && role() == QAccessible::PushButton)
            return static_cast<QAccessibleActionInterface*>(this);
        return nullptr;
    }

    QStringList actionNames() const override { return {pressAction()}; }
    // Any other action name, or a disabled part, is ignored.
    void doAction(const QString& name) override {
        ICells* cells = Cells();
        if (cells && name == pressAction() && cells->CellEnabled(m_nCell))
            cells->PressCell(m_nCell);
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    // The QPointer turns null once the widget is destroyed, so every query after that returns
    // empty values.
    ICells* Cells() const { return m_pWidget ? cellsOf(m_pWidget.data()) : nullptr; }

    QAccessibleInterface* m_pParent;
    QPointer<QWidget> m_pWidget;
    int m_nCell;
};

// The widget as a group of its parts.
class CCellsInterface final : public QAccessibleWidget {
public:
    explicit CCellsInterface(QWidget* widget) : QAccessibleWidget(widget, QAccessible::Grouping) {}
    // Each registered part is deleted through its id, which also removes it from Qt's registry.
    ~CCellsInterface() override {
        for (const auto& [cell, id] : m_Children)
            QAccessible::deleteAccessibleInterface(id);
    }

    int childCount() const override {
        const ICells* cells = cellsOf(object());
        return cells ? cells->CellCount() : 0;
    }
    // Parts are made on first request and registered once, and later calls return the same
    // interface through its stored id.
    QAccessibleInterface* child(int index) const override {
        if (index < 0 || index >= childCount())
            return nullptr;
        if (const auto found = m_Children.find(index); found != m_Children.end())
            return QAccessible::accessibleInterface(found->second);
        // const_cast is needed because child is const yet the part keeps its parent pointer.
        auto* cell = new CCellInterface(const_cast<CCellsInterface*>(this), widget(), index);
        m_Children[index] = QAccessible::registerAccessibleInterface(cell);
        return cell;
    }
    // Only parts created so far are found; any other interface gives -1.
    int indexOfChild(const QAccessibleInterface* child) const override {
        for (const auto& [cell, id] : m_Children)
            if (QAccessible::accessibleInterface(id) == child)
                return cell;
        return -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        const ICells* cells = cellsOf(object());
        if (!cells)
            return nullptr;
        // The screen point is mapped into the widget, and the first part whose rect contains it
        // wins.
        const QPoint point = widget()->mapFromGlobal(QPoint(x, y));
        for (int i = 0; i < cells->CellCount(); ++i)
            if (cells->CellRect(i).contains(point))
                return child(i);
        return nullptr;
    }
    QAccessibleInterface* focusChild() const override {
        const ICells* cells = cellsOf(object());
        if (!cells || !widget()->hasFocus())
            return nullptr;
        // A FocusedCell outside the range, such as -1, gives nullptr through child's range check.
        return child(cells->FocusedCell());
    }

private:
    mutable std::map<int, QAccessible::Id> m_Children;
};

// Returning nullptr for widgets without ICells leaves them to Qt's other factories.
QAccessibleInterface* cellsFactory(const QString&, QObject* object) {
    auto* widget = qobject_cast<QWidget*>(object);
    return widget && cellsOf(object) ? new CCellsInterface(widget) : nullptr;
}

} // namespace

void enableAccessibleCells() {
    // The static local is initialised only once, so repeated calls install the factory a single
    // time.
    static const bool installed = [] {
        QAccessible::installFactory(&cellsFactory);
        return true;
    }();
    (void)installed;
}

void notifyCellFocus(QObject* widget, int cell) {
    // Nothing is queried or sent when no accessibility client is active.
    if (!QAccessible::isActive())
        return;
    QAccessibleInterface* group = QAccessible::queryAccessibleInterface(widget);
    if (QAccessibleInterface* part = group ? group->child(cell) : nullptr) {
        QAccessibleEvent event(part, QAccessible::Focus);
        QAccessible::updateAccessibility(&event);
    }
}

// Returns -1 when no part is both enabled and non-empty, including when there are no parts.
// Example: with three parts and fromEnd set, the parts are tried in the order 2, 1, 0.
int firstEnabledCell(const ICells& cells, bool fromEnd) {
    const int count = cells.CellCount();
    for (int n = 0; n < count; ++n) {
        const int cell = fromEnd ? count - 1 - n : n;
        if (cells.CellEnabled(cell) && !cells.CellRect(cell).isEmpty())
            return cell;
    }
    return -1;
}

bool isStripKey(int key) {
    switch (key) {
    case Qt::Key_Left:
    case Qt::Key_Up:
    case Qt::Key_Right:
    case Qt::Key_Down:
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return true;
    default:
        return false;
    }
}

// Returns true for every strip key whether or not anything changed, and false hands other keys
// back to the caller. Example: with focused 1, part 2 disabled and part 3 enabled, Right sets
// focused to 3. With focused -1, Right starts at part 0.
bool stripKey(ICells& cells, int key, int& focused) {
    switch (key) {
    case Qt::Key_Left:
    case Qt::Key_Up:
    case Qt::Key_Right:
    case Qt::Key_Down: {
        const int step = key == Qt::Key_Left || key == Qt::Key_Up ? -1 : 1;
        // Disabled and hidden parts are stepped over; at either end the
        // focus stays where it is.
        for (int cell = focused + step; cell >= 0 && cell < cells.CellCount(); cell += step)
            if (cells.CellEnabled(cell) && !cells.CellRect(cell).isEmpty()) {
                focused = cell;
                break;
            }
        return true;
    }
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // A press needs an in-range, enabled part; unlike stepping, it does not test the rect.
        if (focused >= 0 && focused < cells.CellCount() && cells.CellEnabled(focused))
            cells.PressCell(focused);
        return true;
    default:
        return false;
    }
}

bool clickOnEnter(QAbstractButton& button, const QKeyEvent& event) {
    // Auto-repeat is refused, so holding Enter clicks only once.
    if ((event.key() != Qt::Key_Return && event.key() != Qt::Key_Enter) || event.isAutoRepeat())
        return false;
    button.click();
    return true;
}

void paintCellFocus(QPainter& painter, const QRect& cell, const QColor& colour) {
    // Save and restore keep the caller's pen and brush unchanged.
    painter.save();
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(colour, 1, Qt::DotLine));
    // Example: a 20×10 part at the origin gets a frame rectangle at (1,1) of size 17×7, drawn just
    // inside the part.
    painter.drawRect(cell.adjusted(1, 1, -2, -2));
    painter.restore();
}

} // namespace platform::access
