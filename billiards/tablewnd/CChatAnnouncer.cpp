/*
 * Gives CChatAnnouncer an accessible face. A factory, installed once for the process, wraps each
 * announcer in a notification interface whose name is the announcer's last line. Announce stores a
 * line, then hides and shows the widget.
 */
#include "billiards/tablewnd/CChatAnnouncer.h"

#include <QAccessible>
#include <QAccessibleWidget>

namespace billiards::tablewnd {

namespace {

// The announcer as a notification whose name is the last line.
class CAnnouncerInterface final : public QAccessibleWidget {
public:
    explicit CAnnouncerInterface(CChatAnnouncer* announcer)
        : QAccessibleWidget(announcer, QAccessible::Notification) {}

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name)
            return static_cast<const CChatAnnouncer*>(object())->LastLine();
        return QAccessibleWidget::text(t);
    }
};

QAccessibleInterface* announcerFactory(const QString&, QObject* object) {
    auto* announcer = qobject_cast<CChatAnnouncer*>(object);
    return announcer ? new CAnnouncerInterface(announcer) : nullptr;
}

} // namespace

CChatAnnouncer::CChatAnnouncer(QWidget* parent) : QWidget(parent) {
    // The function-local static runs the installation only on the first construction, however many
    // announcers are made.
    static const bool installed = [] {
        QAccessible::installFactory(&announcerFactory);
        return true;
    }();
    (void)installed;
    setObjectName(QStringLiteral("ChatAnnouncer"));
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setGeometry(0, 0, 1, 1);
    hide();
}

void CChatAnnouncer::Announce(const QString& line) {
    // A blank or whitespace-only line is dropped, and the previous last line stays.
    if (line.trimmed().isEmpty())
        return;
    m_sLine = line;
    // Hidden and shown again: each line is a notification of its own.
    hide();
    show();
}

} // namespace billiards::tablewnd
