#include "billiards/tablewnd/CChatPanel.h"

#include "platform/text/Gbk.h"

#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextCursor>

namespace billiards::tablewnd {

namespace {

// Colours as the hall's formats carry them: 0x00BBGGRR.
QColor fromColorRef(int32_t value) {
    const auto v = static_cast<uint32_t>(value);
    return QColor(int(v & 0xFFu), int((v >> 8) & 0xFFu), int((v >> 16) & 0xFFu));
}

const QColor kSystemColour(0, 0, 160);
const QColor kNoticeColour(160, 0, 0);

} // namespace

CChatPanel::CChatPanel(QWidget* parent) : QPlainTextEdit(parent) {
    setReadOnly(true);
    setMaximumBlockCount(kMaxLines);
    setUndoRedoEnabled(false);
}

void CChatPanel::AddSystemLine(std::string_view gbk) {
    Append(platform::gbk::toUnicode(gbk), kSystemColour);
}

void CChatPanel::AddNotice(std::string_view gbk) {
    Append(platform::gbk::toUnicode(gbk), kNoticeColour);
}

void CChatPanel::AddLine(const CHAT_TEXT_FORMAT& format, std::string_view gbk,
                         const std::optional<std::string>& link) {
    QString text = platform::gbk::toUnicode(gbk);
    if (link)
        text += QStringLiteral("  ") + platform::gbk::toUnicode(*link);
    Append(text, fromColorRef(format.m_nColor));
}

void CChatPanel::Append(const QString& text, QColor colour) {
    QTextCharFormat format;
    format.setForeground(colour);
    QTextCursor cursor(document());
    cursor.movePosition(QTextCursor::End);
    if (!document()->isEmpty())
        cursor.insertBlock();
    // insertText takes the text as it is: no markup, no entities.
    QString line = text;
    line.replace(QLatin1Char('\n'), QLatin1Char(' '));
    line.replace(QLatin1Char('\r'), QLatin1Char(' '));
    cursor.insertText(line, format);
    ensureCursorVisible();
}

} // namespace billiards::tablewnd
