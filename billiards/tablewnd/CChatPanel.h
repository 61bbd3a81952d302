#pragma once
// The chat lines of the table as plain text: system lines, notices,
// advertising lines and instant messages. Everything shown here may come
// from other people, so it is inserted as text and never read as markup;
// a line's colour comes from its chat text format.

#include "billiards/app/ChatTextFormat.h"

#include <QPlainTextEdit>
#include <optional>
#include <string>
#include <string_view>

namespace billiards::tablewnd {

class CChatPanel final : public QPlainTextEdit {
public:
    static constexpr int kMaxLines = 500;

    explicit CChatPanel(QWidget* parent = nullptr);

    // A line of the system (GBK), in the system colour.
    void AddSystemLine(std::string_view gbk);
    // A notice (GBK), in the notice colour.
    void AddNotice(std::string_view gbk);
    // A line (GBK) in the colour of `format`; a link is shown after it as
    // text.
    void AddLine(const CHAT_TEXT_FORMAT& format, std::string_view gbk,
                 const std::optional<std::string>& link = std::nullopt);

    // Every line shown, one per line.
    QString Lines() const { return toPlainText(); }

private:
    void Append(const QString& text, QColor colour);
};

} // namespace billiards::tablewnd
