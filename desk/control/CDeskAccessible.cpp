/*
 * Builds the accessibility tree for the desk widget. A factory hands Qt a CDeskAccessible for each
 * CDeskWidget; it reports the narrator's status text and appends two children after the widget's
 * own, a notification node and a list node. The list's children are line nodes, made on first
 * request and kept in m_lines by narrator serial as registered QAccessible ids. They are deleted
 * once their serial falls below the narrator's oldest kept line, or when the desk interface goes.
 * announceOnDesk leads to Announced, which makes the newest line's node, then renames and reshows
 * the notification.
 */
#include "desk/control/CDeskAccessible.h"

#include "desk/control/CDeskWidget.h"

#include <mutex>

namespace desk::control {

namespace {

// A child of the desk's interface with no object of its own: the
// notification, the list and its lines. The desk's interface makes and
// deletes them; they live no longer than it does.
class CCommentaryNode final : public QAccessibleInterface {
public:
    // Notification and List are the desk's two fixed children; Line is one per narrator line, and
    // only Line uses m_sLine.
    enum class Kind { Notification, List, Line };

    // Nodes are registered with QAccessible and deleted by id from the desk interface, so nothing
    // here owns them.
    CCommentaryNode(const CDeskAccessible& desk, Kind kind, QAccessibleInterface* parent,
                    QString line)
        : m_desk(desk), m_kind(kind), m_parent(parent), m_sLine(std::move(line)) {}

    bool isValid() const override { return true; }
    // No QObject stands behind a node, so Qt reaches it only through the id it was registered
    // under.
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return m_desk.window(); }
    // Nodes have no geometry of their own, so hit testing never lands on one.
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override { return m_parent; }

    QAccessibleInterface* child(int index) const override {
        // Only the list has children, and it asks the desk each time, so they follow whatever
        // lines the narrator keeps at the moment of asking; the other kinds are leaves.
        return m_kind == Kind::List ? m_desk.LineAt(index) : nullptr;
    }
    int childCount() const override { return m_kind == Kind::List ? m_desk.LineCount() : 0; }
    int indexOfChild(const QAccessibleInterface* child) const override {
        return m_kind == Kind::List ? m_desk.IndexOfLine(child) : -1;
    }

    // Only the Name has text. The notification reads the newest line at each query, so a
    // NameChanged event is enough to update it; a line node returns the copy taken when it was
    // made.
    QString text(QAccessible::Text t) const override {
        if (t != QAccessible::Name)
            return {};
        switch (m_kind) {
        case Kind::Notification:
            return m_desk.NewestLine();
        case Kind::List:
            return QStringLiteral("最近的播报");
        case Kind::Line:
            return m_sLine;
        }
        return {};
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override { return m_desk.rect(); }

    QAccessible::Role role() const override {
        switch (m_kind) {
        case Kind::Notification:
            return QAccessible::Notification;
        case Kind::List:
            return QAccessible::List;
        case Kind::Line:
            return QAccessible::ListItem;
        }
        return QAccessible::NoRole;
    }
    QAccessible::State state() const override {
        QAccessible::State s;
        s.readOnly = true;
        return s;
    }

private:
    // m_parent is the desk interface for the two fixed nodes and the list node for line nodes.
    const CDeskAccessible& m_desk;
    Kind m_kind;
    QAccessibleInterface* m_parent;
    QString m_sLine;
};

// Qt passes each object it needs an interface for; null for anything that is not a CDeskWidget
// lets Qt fall back to its other factories.
QAccessibleInterface* deskFactory(const QString&, QObject* object) {
    if (auto* desk = qobject_cast<CDeskWidget*>(object))
        return new CDeskAccessible(desk);
    return nullptr;
}

void send(QAccessibleInterface* iface, QAccessible::Event type) {
    QAccessibleEvent event(iface, type);
    QAccessible::updateAccessibility(&event);
}

} // namespace

void installDeskAccessibility() {
    // call_once keeps repeated or concurrent calls from installing the factory more than once.
    static std::once_flag installed;
    std::call_once(installed, [] { QAccessible::installFactory(deskFactory); });
}

void announceOnDesk(CDeskWidget& desk) {
    // Without a reader there is nobody to tell, and no interface to make.
    if (!QAccessible::isActive())
        return;
    // Querying builds the interface through the factory if none exists yet; the dynamic_cast gives
    // null if another factory supplied it, and then nothing is announced.
    if (auto* iface = dynamic_cast<CDeskAccessible*>(QAccessible::queryAccessibleInterface(&desk)))
        iface->Announced();
}

// Both fixed nodes are registered at once and only their ids are kept; each node only stores the
// reference to *this here.
CDeskAccessible::CDeskAccessible(CDeskWidget* desk) : QAccessibleWidget(desk, QAccessible::Canvas) {
    m_nNotification = QAccessible::registerAccessibleInterface(
        new CCommentaryNode(*this, CCommentaryNode::Kind::Notification, this, {}));
    m_nList = QAccessible::registerAccessibleInterface(
        new CCommentaryNode(*this, CCommentaryNode::Kind::List, this, {}));
}

CDeskAccessible::~CDeskAccessible() {
    // Line nodes go first, then the list that is their parent, then the notification.
    for (const auto& [serial, id] : m_lines)
        QAccessible::deleteAccessibleInterface(id);
    QAccessible::deleteAccessibleInterface(m_nList);
    QAccessible::deleteAccessibleInterface(m_nNotification);
}

const CDeskNarrator& CDeskAccessible::Narrator() const {
    // The cast holds because deskFactory creates this class only for a CDeskWidget.
    return static_cast<const CDeskWidget*>(widget())->Narrator();
}

QString CDeskAccessible::text(QAccessible::Text t) const {
    const QString status = QString::fromStdString(Narrator().StatusText());
    switch (t) {
    case QAccessible::Name: {
        // A name the window gave the desk comes first.
        const QString given = widget()->accessibleName();
        // Example: a given name N and status S read as N, a full-width colon, then S; with no
        // given name, just S.
        return given.isEmpty() ? status : given + QStringLiteral("：") + status;
    }
    case QAccessible::Description:
    case QAccessible::Value:
        return status;
    default:
        return QAccessibleWidget::text(t);
    }
}

int CDeskAccessible::childCount() const {
    // Widget children keep indices 0 to n-1, the notification is n and the list n+1; with four
    // widget children, notification 4 and list 5. child and indexOfChild keep this same order.
    return QAccessibleWidget::childCount() + 2;
}

QAccessibleInterface* CDeskAccessible::child(int index) const {
    const int widgets = QAccessibleWidget::childCount();
    if (index == widgets)
        return QAccessible::accessibleInterface(m_nNotification);
    if (index == widgets + 1)
        return QAccessible::accessibleInterface(m_nList);
    return QAccessibleWidget::child(index);
}

int CDeskAccessible::indexOfChild(const QAccessibleInterface* child) const {
    const int widgets = QAccessibleWidget::childCount();
    if (child == QAccessible::accessibleInterface(m_nNotification))
        return widgets;
    if (child == QAccessible::accessibleInterface(m_nList))
        return widgets + 1;
    return QAccessibleWidget::indexOfChild(child);
}

QString CDeskAccessible::NewestLine() const {
    const auto& lines = Narrator().Lines();
    // Empty when the narrator keeps no lines, so the notification's name is then empty.
    return lines.empty() ? QString() : QString::fromStdString(lines.back().text);
}

int CDeskAccessible::LineCount() const {
    return static_cast<int>(Narrator().Lines().size());
}

QAccessibleInterface* CDeskAccessible::LineAt(int index) const {
    const auto& lines = Narrator().Lines();
    // Out-of-range indices give null; a valid one makes the line's node if it has none yet.
    if (index < 0 || index >= static_cast<int>(lines.size()))
        return nullptr;
    return InterfaceOf(lines[static_cast<std::size_t>(index)]);
}

int CDeskAccessible::IndexOfLine(const QAccessibleInterface* line) const {
    const auto& lines = Narrator().Lines();
    // Linear scan over the kept lines; lines whose node was never made are skipped, and -1 means
    // the interface is none of the current lines.
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const auto found = m_lines.find(lines[i].serial);
        if (found != m_lines.end() && QAccessible::accessibleInterface(found->second) == line)
            return static_cast<int>(i);
    }
    return -1;
}

void CDeskAccessible::DropLinesGone() const {
    const auto& lines = Narrator().Lines();
    // The map is ordered by serial, so entries below the front line's serial sit at its start and
    // the loop stops at the first one kept. Example: front serial 12 and map 10, 11, 12, 13 drop
    // 10 and 11. With no lines kept the bound is 0 and nothing is dropped.
    const uint64_t oldest = lines.empty() ? 0 : lines.front().serial;
    for (auto it = m_lines.begin(); it != m_lines.end() && it->first < oldest;) {
        // The event goes out while the interface still exists, before its deletion.
        if (QAccessibleInterface* gone = QAccessible::accessibleInterface(it->second))
            send(gone, QAccessible::ObjectDestroyed);
        QAccessible::deleteAccessibleInterface(it->second);
        it = m_lines.erase(it);
    }
}

QAccessibleInterface* CDeskAccessible::InterfaceOf(const CDeskNarrator::Line& line) const {
    DropLinesGone();
    if (const auto found = m_lines.find(line.serial); found != m_lines.end())
        return QAccessible::accessibleInterface(found->second);
    // The text is copied now, so the node's name does not follow later changes; registering hands
    // the node to QAccessible until its id is deleted.
    auto* iface = new CCommentaryNode(*this, CCommentaryNode::Kind::Line,
                                      QAccessible::accessibleInterface(m_nList),
                                      QString::fromStdString(line.text));
    m_lines.emplace(line.serial, QAccessible::registerAccessibleInterface(iface));
    return iface;
}

void CDeskAccessible::Announced() {
    const auto& lines = Narrator().Lines();
    // Nothing is announced while the narrator keeps no lines.
    if (lines.empty())
        return;
    // Making the newest line's interface drops those the narrator let go.
    send(InterfaceOf(lines.back()), QAccessible::ObjectCreated);
    // Renamed first, then shown again, so a reader that speaks on showing already has the new
    // name.
    QAccessibleInterface* notification = QAccessible::accessibleInterface(m_nNotification);
    send(notification, QAccessible::NameChanged);
    send(notification, QAccessible::ObjectShow);
}

} // namespace desk::control
