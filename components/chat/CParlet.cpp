/*
 * Chat column widget: a read-only line view, then a phrase picker with a save button, then an
 * input line with a send button. Incoming lines, links and notices are decoded from GBK, flattened
 * to one line and appended as formatted plain text at the end of the view, which then scrolls to
 * the end. Outgoing text, picked phrases and save requests are passed to every advised
 * _IParletEvents sink through Fire. Colour, font and pattern setters store their values, then
 * reapply the palette or repaint; paintEvent draws the face and the frames.
 */
#include "components/chat/CParlet.h"

#include "components/ComponentLook.h"

#include "platform/text/Gbk.h"

#include <QComboBox>
#include <QDesktopServices>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>

namespace components::chat {

namespace {

// The generated skin's column: cream inside a dark green frame.
constexpr uint32_t kDefaultFace = kColumnCream;
// Colours are kept as 0x00BBGGRR values and turned into QColor by colourOf when used.
constexpr uint32_t kDefaultTextBack = rgb(250, 248, 240);
constexpr uint32_t kDefaultInputBack = rgb(255, 255, 255);
constexpr uint32_t kDefaultSystem = rgb(0, 0, 160);
constexpr uint32_t kDefaultNotice = rgb(160, 0, 0);
constexpr uint32_t kDefaultLink = rgb(0, 90, 200);
constexpr uint32_t kDefaultName = rgb(0, 100, 40);
// Used for the outer frame when no frame pattern is set and, lightened, for the view's frame.
const QColor kFrameColour = colourOf(kFrameGreen);

// Lines are shown one per block: breaks inside a received text would let
// one sender forge lines that look like another's.
QString oneLine(QString text) {
    // Every line break character, including the Unicode line and paragraph separators, becomes a
    // space; for example, "a\nb" becomes "a b".
    for (QChar& c : text)
        if (c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QChar::LineSeparator ||
            c == QChar::ParagraphSeparator)
            c = QLatin1Char(' ');
    return text;
}

QString textOf(std::string_view gbk) {
    // Flattening runs after decoding, so breaks are caught in their Unicode form.
    return oneLine(platform::gbk::toUnicode(platform::gbk::fieldText(gbk.data(), gbk.size())));
}

} // namespace

CParlet::CParlet(QWidget* parent)
    : QWidget(parent), m_pView(new QTextBrowser(this)), m_pPhrases(new QComboBox(this)),
      m_pInput(new QLineEdit(this)), m_pSend(new QPushButton(QStringLiteral("发送"), this)),
      m_pSave(new QPushButton(QStringLiteral("保存"), this)), m_nFace(kDefaultFace),
      m_nTextBack(kDefaultTextBack), m_nInputBack(kDefaultInputBack),
      m_nSystemColour(kDefaultSystem), m_nNoticeColour(kDefaultNotice), m_nLinkColour(kDefaultLink),
      m_nNameColour(kDefaultName), m_sTextFace(QStringLiteral("宋体")) {
    setObjectName(QString::fromLatin1(kParletWindowName));
    setAttribute(Qt::WA_StyledBackground, false);
    m_pView->setObjectName(QStringLiteral("ChatLines"));
    m_pView->setAccessibleName(QStringLiteral("聊天记录"));
    m_pView->setAccessibleDescription(QStringLiteral("只读"));
    m_pView->setReadOnly(true);
    m_pView->setUndoRedoEnabled(false);
    // Links are followed here, and only http and https ones.
    m_pView->setOpenLinks(false);
    m_pView->setOpenExternalLinks(false);
    // Once the count passes kMaxLines, the oldest blocks are dropped. Each added line starts a new
    // block, so this bounds the history.
    m_pView->document()->setMaximumBlockCount(kMaxLines);
    m_pView->setFrameShape(QFrame::NoFrame);
    // With automatic link opening off, the view goes nowhere on its own. This handler opens the
    // URL only when IsSafeLink accepts it.
    QObject::connect(m_pView, &QTextBrowser::anchorClicked, this, [](const QUrl& url) {
        if (IsSafeLink(url.toString()))
            QDesktopServices::openUrl(url);
    });
    m_pPhrases->setObjectName(QStringLiteral("ChatPhrases"));
    m_pPhrases->setToolTip(QStringLiteral("快捷短语"));
    m_pPhrases->setAccessibleName(QStringLiteral("快捷短语"));
    // Index 0 is a title entry, not a phrase. PickPhrase ignores it, and SetPhraseKeys adds it
    // back after clearing.
    m_pPhrases->addItem(QStringLiteral("短语"));
    QObject::connect(m_pPhrases, &QComboBox::activated, this, [this](int i) { PickPhrase(i); });
    m_pInput->setObjectName(QStringLiteral("ChatInput"));
    m_pInput->setAccessibleName(QStringLiteral("聊天输入"));
    m_pInput->setAccessibleDescription(QStringLiteral("回车发送"));
    // Lets eventFilter trim the input after each key release.
    m_pInput->installEventFilter(this);
    QObject::connect(m_pInput, &QLineEdit::returnPressed, this, [this] { Send(); });
    m_pSend->setObjectName(QStringLiteral("ChatSend"));
    m_pSend->setAccessibleName(QStringLiteral("发送"));
    QObject::connect(m_pSend, &QPushButton::clicked, this, [this] { Send(); });
    m_pSave->setObjectName(QStringLiteral("ChatSave"));
    m_pSave->setAccessibleName(QStringLiteral("保存"));
    m_pSave->setAccessibleDescription(QStringLiteral("保存聊天记录"));
    // Saving is left to the sinks; the widget itself writes nothing.
    QObject::connect(m_pSave, &QPushButton::clicked, this,
                     [this] { Fire([](auto& s) { s.Save(); }); });

    auto* bottom = new QHBoxLayout;
    bottom->setContentsMargins(0, 0, 0, 0);
    bottom->setSpacing(2);
    bottom->addWidget(m_pInput, 1);
    bottom->addWidget(m_pSend);
    auto* tools = new QHBoxLayout;
    tools->setContentsMargins(0, 0, 0, 0);
    tools->setSpacing(2);
    tools->addWidget(m_pPhrases, 1);
    tools->addWidget(m_pSave);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(3, 3, 3, 3);
    column->setSpacing(3);
    column->addWidget(m_pView, 1);
    column->addLayout(tools);
    column->addLayout(bottom);
    for (QPushButton* b : {m_pSend, m_pSave})
        b->setFixedWidth(40);
    // Applies the default view and input colours and the view's default font set above.
    ApplyPalette();
}

CParlet::~CParlet() = default;

bool CParlet::IsSafeLink(const QString& link) {
    // StrictMode makes malformed URLs invalid instead of repairing them. The check needs a valid
    // URL, a non-empty host and an http or https scheme in any letter case, so "javascript:x" and
    // "http:foo" are refused.
    const QUrl url(link, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty() &&
           (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

template <class F> void CParlet::Fire(F&& f) {
    // A sink may unadvise itself while it is told.
    const auto sinks = m_sinks;
    for (_IParletEvents* sink : sinks)
        if (std::find(m_sinks.begin(), m_sinks.end(), sink) != m_sinks.end())
            f(*sink);
}

void CParlet::Advise(_IParletEvents* sink) {
    // Null and duplicate sinks are ignored, so each sink is told of an event once.
    if (sink && std::find(m_sinks.begin(), m_sinks.end(), sink) == m_sinks.end())
        m_sinks.push_back(sink);
}

void CParlet::Unadvise(_IParletEvents* sink) {
    // Removing a sink that was never advised changes nothing.
    m_sinks.erase(std::remove(m_sinks.begin(), m_sinks.end(), sink), m_sinks.end());
}

void CParlet::ApplyPalette() {
    QPalette view = m_pView->palette();
    view.setColor(QPalette::Base, colourOf(m_nTextBack));
    // A back pattern, once set, replaces the plain text-back colour as the view's base brush.
    if (!m_BackPattern.isNull())
        view.setBrush(QPalette::Base, QBrush(m_BackPattern));
    view.setColor(QPalette::Text, Qt::black);
    view.setColor(QPalette::Link, colourOf(m_nLinkColour));
    m_pView->setPalette(view);
    QPalette input = m_pInput->palette();
    input.setColor(QPalette::Base, colourOf(m_nInputBack));
    m_pInput->setPalette(input);
    QFont font(m_sTextFace);
    // Sizes are clamped to 6..36 points; for example, 72 becomes 36.
    font.setPointSize(std::clamp(m_nTextSize, 6, 36));
    m_pView->document()->setDefaultFont(font);
    update();
}

void CParlet::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), colourOf(m_nFace));
    // The rectangle is shrunk by one pixel on the right and bottom so the outline stays inside the
    // widget.
    const QRect frame = rect().adjusted(0, 0, -1, -1);
    if (!m_FramePattern.isNull()) {
        // A frame pattern is drawn with a two-pixel pen.
        painter.setPen(QPen(QBrush(m_FramePattern), 2));
    } else {
        painter.setPen(kFrameColour);
    }
    painter.drawRect(frame);
    // The lines' own frame, one pixel inside the column's.
    painter.setPen(kFrameColour.lighter(160));
    painter.drawRect(m_pView->geometry().adjusted(-1, -1, 0, 0));
}

bool CParlet::eventFilter(QObject* watched, QEvent* event) {
    // Keeps the input within what one line carries, counted in GBK bytes.
    if (watched == m_pInput && event->type() == QEvent::KeyRelease) {
        // The limit counts GBK bytes, not characters, so each Chinese character counts as two.
        const std::string gbk = platform::gbk::fromUnicodeStd(m_pInput->text());
        if (gbk.size() > std::size_t(kMaxInput)) {
            QString cut = m_pInput->text();
            // Characters are chopped from the end one at a time, re-encoding after each, until the
            // text fits; text past the limit loses its tail.
            while (!cut.isEmpty() &&
                   platform::gbk::fromUnicodeStd(cut).size() > std::size_t(kMaxInput))
                cut.chop(1);
            m_pInput->setText(cut);
        }
    }
    return QWidget::eventFilter(watched, event);
}

QTextCharFormat CParlet::FormatOf(const CHAT_TEXT_FORMAT& format) const {
    QTextCharFormat out;
    // The sender's colour is a 0x00BBGGRR value.
    out.setForeground(colourOf(uint32_t(format.m_nColor)));
    const QString face =
        platform::gbk::toUnicode(platform::gbk::fieldText(format.m_sFontFace)).trimmed();
    // An empty or blank face falls back to the column's text face.
    out.setFontFamilies({face.isEmpty() ? m_sTextFace : face});
    // A size of zero or less falls back to m_nTextSize, and the result is then clamped to 6..36.
    const int size = format.m_nFontSize > 0 ? format.m_nFontSize : m_nTextSize;
    out.setFontPointSize(std::clamp(size, 6, 36));
    // The three style flags are bold, italic and underline, in that order; any non-zero value
    // turns one on.
    out.setFontWeight(format.m_nStyle[0] != 0 ? QFont::Bold : QFont::Normal);
    out.setFontItalic(format.m_nStyle[1] != 0);
    out.setFontUnderline(format.m_nStyle[2] != 0);
    return out;
}

void CParlet::Insert(const QString& text, const QTextCharFormat& format, bool newBlock) {
    QTextCursor cursor(m_pView->document());
    cursor.movePosition(QTextCursor::End);
    // No block is inserted into an empty document, so the first line is not preceded by an empty
    // one.
    if (newBlock && !m_pView->document()->isEmpty())
        cursor.insertBlock();
    // insertText takes the text as it is: no markup, no entities.
    cursor.insertText(text, format);
}

void CParlet::AddLine(const CHAT_TEXT_FORMAT& format, int32_t, std::string_view text) {
    Insert(textOf(text), FormatOf(format), true);
    ScrollToEnd();
}

void CParlet::AddAdvLine(const CHAT_TEXT_FORMAT& format, std::optional<std::string_view> link,
                         std::string_view text) {
    Insert(textOf(text), FormatOf(format), true);
    // The link follows the text in the same block, after two spaces.
    if (link) {
        const QString target = textOf(*link).trimmed();
        QTextCharFormat linkFormat = FormatOf(format);
        // A target that fails IsSafeLink is still shown, but in the line's own format with no
        // anchor, so clicking it does nothing.
        if (IsSafeLink(target)) {
            linkFormat.setAnchor(true);
            linkFormat.setAnchorHref(target);
            linkFormat.setForeground(colourOf(m_nLinkColour));
            linkFormat.setFontUnderline(true);
        }
        // An empty or all-blank target adds nothing.
        if (!target.isEmpty())
            Insert(QStringLiteral("  ") + target, linkFormat, false);
    }
    ScrollToEnd();
}

void CParlet::ShowNotice(const NoticeRecord* notice, const QImage* preview) {
    if (!notice)
        return;
    const QString text = textOf(platform::gbk::fieldText(notice->text));
    QTextCharFormat plain;
    plain.setForeground(colourOf(m_nNoticeColour));
    QTextCharFormat action = plain;
    action.setFontWeight(QFont::Bold);
    action.setForeground(colourOf(m_nNameColour));
    action.setFontUnderline(true);
    // The span is the sender's word: clamp it to the text.
    const int start = std::clamp(int(notice->spanStart), 0, int(text.size()));
    const int end = std::clamp(int(notice->spanEnd), start, int(text.size()));
    const bool span = notice->spanStart >= 0 && end > start;
    Insert(span ? text.left(start) : text, plain, true);
    if (span) {
        Insert(text.mid(start, end - start), action, false);
        Insert(text.mid(end), plain, false);
    }
    if (preview && !preview->isNull()) {
        // The running counter gives each preview its own resource name, so an earlier notice's
        // image is never replaced.
        const QString name = QStringLiteral("notice-%1").arg(++m_nNotices);
        // Scaled to fit 32×32 with its aspect kept; for example, 64×32 becomes 32×16.
        const QImage small = preview->scaled(32, 32, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        m_pView->document()->addResource(QTextDocument::ImageResource, QUrl(name), small);
        QTextCursor cursor(m_pView->document());
        cursor.movePosition(QTextCursor::End);
        // The image goes after a space at the end of the notice's block.
        cursor.insertText(QStringLiteral(" "), plain);
        cursor.insertImage(name);
    }
    ScrollToEnd();
}

void CParlet::SetTextBackColour(std::optional<uint32_t> colour) {
    // An empty optional keeps the current colour; the palette is reapplied either way.
    m_nTextBack = colour.value_or(m_nTextBack);
    ApplyPalette();
}

void CParlet::SetInputBackColour(std::optional<uint32_t> colour) {
    m_nInputBack = colour.value_or(m_nInputBack);
    ApplyPalette();
}

void CParlet::SetSystemColour(std::optional<uint32_t> colour) {
    m_nSystemColour = colour.value_or(m_nSystemColour);
}

// Takes effect for notices shown afterwards; lines already in the view keep their colours.
void CParlet::SetNoticeColour(std::optional<uint32_t> colour) {
    m_nNoticeColour = colour.value_or(m_nNoticeColour);
}

void CParlet::SetLinkColour(std::optional<uint32_t> colour) {
    m_nLinkColour = colour.value_or(m_nLinkColour);
    ApplyPalette();
}

void CParlet::SetNameColour(std::optional<uint32_t> colour) {
    m_nNameColour = colour.value_or(m_nNameColour);
}

void CParlet::SetColour(uint32_t colour) {
    // Only the low 24 bits are kept, so the top byte of the value is dropped.
    m_nFace = colour & 0xFFFFFFu;
    update();
}

void CParlet::SetTextFont(std::optional<ChatFont> font) {
    if (!font)
        return;
    const QString face =
        platform::gbk::toUnicode(platform::gbk::fieldText(font->face.data(), font->face.size()));
    // A blank face keeps the current face, and a size of zero or less keeps the current size. The
    // clamp is applied in ApplyPalette.
    if (!face.trimmed().isEmpty())
        m_sTextFace = face.trimmed();
    if (font->size > 0)
        m_nTextSize = font->size;
    ApplyPalette();
}

void CParlet::SetInputFont(std::optional<ChatFont> font) {
    if (!font)
        return;
    // Starts from the input's current font, so the parts not given stay as they are.
    QFont qfont = m_pInput->font();
    const QString face =
        platform::gbk::toUnicode(platform::gbk::fieldText(font->face.data(), font->face.size()));
    if (!face.trimmed().isEmpty())
        qfont.setFamily(face.trimmed());
    if (font->size > 0)
        qfont.setPointSize(std::clamp(font->size, 6, 36));
    m_pInput->setFont(qfont);
}

void CParlet::TakeName(std::string_view nickname) {
    const QString name = textOf(nickname).trimmed();
    if (name.isEmpty())
        return;
    // The name goes in front of whatever is already typed, followed by a full-width colon; for
    // example, name "Li" and text "hi" give "Li：hi".
    m_pInput->setText(name + QStringLiteral("：") + m_pInput->text());
    m_pInput->setFocus();
}

void CParlet::ClearLines() {
    m_pView->clear();
}

void CParlet::SetBackBrush(const QImage* pattern) {
    // A null pointer keeps the current pattern. A null image replaces it, and ApplyPalette then
    // falls back to the plain colour.
    if (!pattern)
        return;
    m_BackPattern = *pattern;
    ApplyPalette();
}

void CParlet::ScrollToEnd() {
    m_pView->verticalScrollBar()->setValue(m_pView->verticalScrollBar()->maximum());
}

void CParlet::SetFrameBrush(const QImage* pattern) {
    if (!pattern)
        return;
    m_FramePattern = *pattern;
    update();
}

void CParlet::SetButtonBrush(const QImage* pattern) {
    // Both buttons get the pattern as their button brush; a null pointer or null image changes
    // nothing.
    if (!pattern || pattern->isNull())
        return;
    for (QPushButton* b : {m_pSend, m_pSave}) {
        QPalette p = b->palette();
        p.setBrush(QPalette::Button, QBrush(*pattern));
        b->setPalette(p);
    }
}

void CParlet::SetPhraseKeys(const std::vector<std::string>& keys) {
    // The title entry is added back first, so phrases keep indices from 1.
    m_pPhrases->clear();
    m_pPhrases->addItem(QStringLiteral("短语"));
    // Each entry shows the decoded key but keeps the raw GBK bytes as item data, so the sinks get
    // the key exactly as it was given.
    for (const std::string& key : keys)
        m_pPhrases->addItem(textOf(key), QByteArray::fromStdString(key));
}

QString CParlet::PlainText() const {
    return m_pView->toPlainText();
}

void CParlet::Send() {
    const QString text = m_pInput->text();
    // Blank input is not sent and stays in the input line.
    if (text.trimmed().isEmpty())
        return;
    // The input is cleared before the sinks are told. The text sent is the untrimmed original,
    // encoded in GBK, with the default chat format.
    m_pInput->clear();
    const std::string gbk = platform::gbk::fromUnicodeStd(text);
    const CHAT_TEXT_FORMAT format = billiards::defaultChatTextFormat();
    Fire([&](_IParletEvents& s) { s.SendLine(format, 0, gbk); });
}

void CParlet::PickPhrase(int index) {
    // The first entry is the picker's title.
    if (index <= 0)
        return;
    const QByteArray key = m_pPhrases->itemData(index).toByteArray();
    // The picker goes back to its title before firing, so the same phrase can be picked again.
    m_pPhrases->setCurrentIndex(0);
    const CHAT_TEXT_FORMAT format = billiards::defaultChatTextFormat();
    Fire([&](_IParletEvents& s) {
        s.Phrase(format, 0, std::string_view(key.constData(), std::size_t(key.size())));
    });
}

} // namespace components::chat
