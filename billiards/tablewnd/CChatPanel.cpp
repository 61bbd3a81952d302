/*
 * Hosts the chat control. Both constructors end in Adopt, which keeps the control only if it
 * offers the IParlet interface, advises the CSink so typed lines, phrases and save requests come
 * back here, and gives the control the column colour. Every line shown goes through Shown, which
 * writes it to the trace, to the temporary UTF-8 log and to the screen-reader announcer; SaveLogTo
 * later copies that log. The start colour is applied on show and the reload colour by ApplySkin;
 * both are set by SetColumnColours or by a palette set on the panel.
 */
#include "billiards/tablewnd/CChatPanel.h"

#include "billiards/tablewnd/CChatAnnouncer.h"
#include "billiards/tablewnd/CTableTrace.h"
#include "components/ComponentLook.h"
#include "components/chat/IParlet.h"
#include "platform/components/CComponentRegistry.h"
#include "platform/text/Gbk.h"

#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QTextStream>

namespace billiards::tablewnd {

namespace {

// The generated skin's cream column, until the skin's own values come.
constexpr int kDefaultColumn = int(components::kColumnCream);

CHAT_TEXT_FORMAT coloured(uint32_t colour) {
    CHAT_TEXT_FORMAT format = defaultChatTextFormat();
    format.m_nColor = int32_t(colour);
    return format;
}

// Made once from the default format with only the colour changed, so system lines differ from
// other lines only in colour.
const CHAT_TEXT_FORMAT kSystemFormat = coloured(components::rgb(0, 0, 160));

} // namespace

// The control's events, handed to the table's chat (or handled here).
class CChatPanel::CSink final : public components::chat::_IParletEvents {
public:
    explicit CSink(CChatPanel& panel) : m_Panel(panel) {}
    void SendLine(const CHAT_TEXT_FORMAT& format, int32_t, std::string_view text) override {
        if (m_Panel.m_pListener)
            m_Panel.m_pListener->OnTyped(format, text);
    }
    void Phrase(const CHAT_TEXT_FORMAT& format, int32_t, std::string_view key) override {
        if (m_Panel.m_pListener)
            m_Panel.m_pListener->OnPhrase(format, key);
    }
    void Save() override { m_Panel.Save(); }

private:
    CChatPanel& m_Panel;
};

CChatPanel::CChatPanel(QWidget* parent, platform::CComponentRegistry& registry, CTableTrace* trace)
    : CChatPanel(parent, nullptr) {
    // A trace that is off is dropped here, so every later trace check is a plain null test.
    m_pTrace = trace && trace->IsOn() ? trace : nullptr;
    const auto created = registry.CreateControl(components::chat::kParletClassId, this);
    Adopt(created.control);
}

CChatPanel::CChatPanel(QWidget* parent, QWidget* control)
    : QWidget(parent), m_pAnnouncer(new CChatAnnouncer(this)),
      m_pSink(std::make_unique<CSink>(*this)),
      m_Log(QDir::temp().filePath(QStringLiteral("billiards-chat-XXXXXX.log"))),
      m_nColumnColour(kDefaultColumn), m_nReloadColour(kDefaultColumn) {
    setObjectName(QStringLiteral("ChatPanel"));
    m_Log.open(); // a log that cannot be made only leaves "save" with nothing to copy
    Adopt(control);
}

CChatPanel::~CChatPanel() {
    // The QPointer is null if the control was deleted elsewhere, so Unadvise reaches only a living
    // control. The sink, being a member, outlives this body.
    if (m_pParlet && m_pControl)
        m_pParlet->Unadvise(m_pSink.get());
    delete m_pControl;
}

void CChatPanel::Adopt(QWidget* control) {
    if (!control)
        return;
    components::chat::IParlet* parlet = components::chat::parletOf(control);
    if (!parlet) {
        // A widget without the chat interface is of no use to the panel, so it is deleted and the
        // panel stays empty.
        delete control;
        return;
    }
    control->setParent(this);
    control->setObjectName(QString::fromLatin1(components::chat::kParletWindowName));
    control->setGeometry(rect());
    control->show();
    m_pControl = control;
    m_pParlet = parlet;
    m_pParlet->Advise(m_pSink.get());
    // The chat's own show values (colours, fonts, brushes) are not kept in
    // any pack: each setter gets an empty value and the control keeps its
    // defaults.
    m_pParlet->SetTextBackColour(std::nullopt);
    m_pParlet->SetInputBackColour(std::nullopt);
    m_pParlet->SetInputFont(std::nullopt);
    m_pParlet->SetSystemColour(std::nullopt);
    m_pParlet->SetNoticeColour(std::nullopt);
    m_pParlet->SetLinkColour(std::nullopt);
    m_pParlet->SetNameColour(std::nullopt);
    m_pParlet->SetTextFont(std::nullopt);
    m_pParlet->SetBackBrush(nullptr);
    m_pParlet->SetFrameBrush(nullptr);
    m_pParlet->SetButtonBrush(nullptr);
    // The control starts on the start-of-table column colour. A later palette, ShowView or
    // ApplySkin may change it.
    m_pParlet->SetColour(uint32_t(m_nColumnColour));
    // Without a trace the input is not watched, so eventFilter never sees its paints.
    if (m_pTrace)
        if (auto* input = control->findChild<QWidget*>(QStringLiteral("ChatInput")))
            input->installEventFilter(this);
}

bool CChatPanel::eventFilter(QObject* watched, QEvent* event) {
    // Where the input line sits on the screen, whenever it moved: the
    // end-to-end tests type into it.
    if (m_pTrace && event->type() == QEvent::Paint) {
        auto* input = static_cast<QWidget*>(watched);
        const QRect place(input->mapToGlobal(QPoint(0, 0)), input->size());
        // Logging only on change keeps repeated paints from flooding the trace. A line looks like
        // "chatinput 812 640 300 22".
        if (place != m_InputPlace) {
            m_InputPlace = place;
            m_pTrace->Line(QStringLiteral("chatinput %1 %2 %3 %4")
                               .arg(place.x())
                               .arg(place.y())
                               .arg(place.width())
                               .arg(place.height()));
        }
    }
    return QWidget::eventFilter(watched, event);
}

void CChatPanel::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // Only a palette set on the panel itself counts. An inherited one also arrives as
    // PaletteChange but lacks WA_SetPalette.
    if (event->type() != QEvent::PaletteChange || !testAttribute(Qt::WA_SetPalette))
        return;
    const QColor base = palette().color(QPalette::Base);
    m_nColumnColour = int(components::rgb(base.red(), base.green(), base.blue()));
    // Both colours take the palette's base, so a later ApplySkin keeps it instead of restoring an
    // older reload colour.
    m_nReloadColour = m_nColumnColour;
    if (m_pParlet && m_pControl)
        m_pParlet->SetColour(uint32_t(m_nColumnColour));
}

void CChatPanel::resizeEvent(QResizeEvent*) {
    if (m_pControl)
        m_pControl->setGeometry(rect());
}

void CChatPanel::Announce(const QString& text) {
    m_pAnnouncer->Announce(text);
}

void CChatPanel::Shown(const QString& line) {
    Log(line);
    Announce(line);
}

void CChatPanel::Log(const QString& line) {
    if (m_pTrace)
        m_pTrace->Line(QStringLiteral("chat ") + line);
    if (!m_Log.isOpen())
        return;
    // Flushing after each line lets SaveLogTo, which opens the file again by name, see everything
    // shown so far.
    m_Log.write(line.toUtf8());
    m_Log.write("\n");
    m_Log.flush();
}

void CChatPanel::AddSystemLine(std::string_view gbk) {
    AddLine(kSystemFormat, gbk, std::optional<std::string>());
}

void CChatPanel::AddNotice(std::string_view gbk) {
    components::chat::NoticeRecord notice;
    // Kind 0 with an empty span from 0 to 0 marks nothing, and no preview is given.
    notice.kind = 0;
    platform::gbk::copyToField(notice.text, gbk);
    notice.spanStart = 0;
    notice.spanEnd = 0;
    AddNotice(notice, QString());
}

void CChatPanel::AddNotice(const components::chat::NoticeRecord& notice,
                           const QString& previewPath) {
    // Without a control, nothing is shown, logged or announced.
    if (!m_pParlet || !m_pControl)
        return;
    // A picture that is missing or does not decode leaves the line alone.
    const QImage preview = previewPath.isEmpty() ? QImage() : QImage(previewPath);
    m_pParlet->ShowNotice(&notice, preview.isNull() ? nullptr : &preview);
    Shown(platform::gbk::toUnicode(platform::gbk::fieldText(notice.text)));
}

void CChatPanel::AddLine(const CHAT_TEXT_FORMAT& format, std::string_view gbk,
                         const std::optional<std::string>& link) {
    if (!m_pParlet || !m_pControl)
        return;
    if (link) {
        m_pParlet->AddAdvLine(format, std::string_view(*link), gbk);
        // The log and the announcement put the link after two spaces: text A with link B gives "A
        // B".
        Shown(platform::gbk::toUnicode(gbk) + QStringLiteral("  ") +
              platform::gbk::toUnicode(*link));
    } else {
        m_pParlet->AddLine(format, 0, gbk);
        Shown(platform::gbk::toUnicode(gbk));
    }
}

void CChatPanel::AddLine(const CHAT_TEXT_FORMAT& format, std::string_view gbk) {
    AddLine(format, gbk, std::optional<std::string>());
}

void CChatPanel::TakeName(std::string_view gbk) {
    if (m_pParlet && m_pControl)
        m_pParlet->TakeName(gbk);
}

QString CChatPanel::Lines() const {
    return m_pParlet && m_pControl ? m_pParlet->PlainText() : QString();
}

QString CChatPanel::LogPath() const {
    return m_Log.fileName();
}

bool CChatPanel::SaveLogTo(const QString& path) const {
    QFile in(m_Log.fileName());
    QFile out(path);
    // If either file fails to open, false is returned before anything is written.
    if (!in.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    QTextStream from(&in);
    QTextStream to(&out);
    QString line;
    // A 620-character line keeps its first 500 characters; the rest of it is dropped, not wrapped.
    while (from.readLineInto(&line))
        to << line.left(kMaxLogLine) << '\n';
    return to.status() == QTextStream::Ok;
}

void CChatPanel::Save() {
    const QString path = QFileDialog::getSaveFileName(
        this, QStringLiteral("保存聊天记录"), QDir::homePath(), QStringLiteral("文本文件 (*.txt)"));
    if (!path.isEmpty())
        SaveLogTo(path);
}

void CChatPanel::SetListener(IChatListener* listener) {
    m_pListener = listener;
}

void CChatPanel::ShowView() {
    show();
    // Showing reapplies the start colour, replacing a reload colour set by an earlier ApplySkin.
    if (m_pParlet && m_pControl)
        m_pParlet->SetColour(uint32_t(m_nColumnColour));
}

void CChatPanel::MoveView(int x, int y, int width, int height) {
    setGeometry(x, y, width, height);
}

void CChatPanel::ApplySkin() {
    if (m_pParlet && m_pControl)
        m_pParlet->SetColour(uint32_t(m_nReloadColour));
}

void CChatPanel::SetColumnColours(int atStart, int afterReload) {
    m_nColumnColour = atStart;
    m_nReloadColour = afterReload;
    // The start colour is applied at once; the reload colour waits for ApplySkin.
    if (m_pParlet && m_pControl)
        m_pParlet->SetColour(uint32_t(m_nColumnColour));
}

void CChatPanel::SetPhraseKeys(const std::vector<std::string>& keys) {
    if (m_pParlet && m_pControl)
        m_pParlet->SetPhraseKeys(keys);
}

} // namespace billiards::tablewnd
