#pragma once
// The desk on the accessibility bus. Its name, description and value are
// the desk's state as one sentence; two children carry the commentary: a
// notification whose name is the newest line, and a list of the lines kept,
// a child per line.
//
// This Qt has no announcement event. A screen reader speaks a notification
// as it is shown, the way it speaks a desktop notification, wherever the
// focus is (the player keeps it on the desk to aim): each new line becomes
// the notification's name (object:property-change:accessible-name over
// AT-SPI) and the notification is shown again (object:state-changed:
// showing). The list is there to read back what was missed.

#include "desk/control/CDeskNarrator.h"

#include <QAccessibleWidget>
#include <map>

namespace desk::control {

class CDeskWidget;

// Gives every desk widget its accessible interface from now on (once per
// process; later calls do nothing).
void installDeskAccessibility();
// Tells screen readers about the narrator's newest line on `desk`; nothing
// while none listens.
void announceOnDesk(CDeskWidget& desk);

class CDeskAccessible final : public QAccessibleWidget {
public:
    explicit CDeskAccessible(CDeskWidget* desk);
    ~CDeskAccessible() override;

    QString text(QAccessible::Text t) const override;
    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;

    // The narrator announced a line: the notification takes it, the list
    // gains it and loses the lines the narrator no longer keeps.
    void Announced();

    // For the children.
    QString NewestLine() const;
    int LineCount() const;
    QAccessibleInterface* LineAt(int index) const;
    int IndexOfLine(const QAccessibleInterface* line) const;

private:
    const CDeskNarrator& Narrator() const;
    QAccessibleInterface* InterfaceOf(const CDeskNarrator::Line& line) const;
    // The interfaces of lines the narrator no longer keeps go (a reader
    // hears that they left the list).
    void DropLinesGone() const;

    QAccessible::Id m_nNotification = 0;
    QAccessible::Id m_nList = 0;
    // One interface per line shown, made when first asked for, by serial.
    mutable std::map<uint64_t, QAccessible::Id> m_lines;
};

} // namespace desk::control
