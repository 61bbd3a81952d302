#pragma once
// Tells a screen reader of each chat line as it arrives, wherever the
// keyboard is (typing the next line, aiming at the desk).
//
// Qt 6.4 has no announcement event. A text inserted into the chat's
// history is an AT-SPI text-changed event, which Orca reads only for the
// object with the focus; a name change likewise only for the focused
// object. What Orca reads from any object is a notification becoming
// visible: it speaks the notification's name. So the announcer is a
// one-pixel widget with the notification role whose name is the last line;
// each line hides and shows it again, which the bridge sends as
// "showing" turning on. It paints nothing.

#include <QString>
#include <QWidget>

namespace billiards::tablewnd {

class CChatAnnouncer final : public QWidget {
    Q_OBJECT
public:
    explicit CChatAnnouncer(QWidget* parent);

    // `line` is plain text (another person's words, never markup).
    void Announce(const QString& line);
    const QString& LastLine() const { return m_sLine; }

private:
    QString m_sLine;
};

} // namespace billiards::tablewnd
