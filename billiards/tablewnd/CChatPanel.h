#pragma once
// The host of the chat control in the table window's column. It creates the
// control by class id, hands it the lines of the system, the hall and the
// server (all as plain text; a line's colour and font come from its chat
// text format), reports the player's lines to the table's chat, keeps the
// chat log that "save" copies, and gives the control the column's colour.

#include "billiards/table/IChatListener.h"
#include "billiards/table/IChatView.h"
#include "lobby/ChatTextFormat.h"

#include <QPointer>
#include <QTemporaryFile>
#include <QWidget>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace components::chat {
class IParlet;
struct NoticeRecord;
} // namespace components::chat
namespace platform {
class CComponentRegistry;
}

namespace billiards::tablewnd {

class CChatAnnouncer;
class CTableTrace;

class CChatPanel final : public QWidget, public IChatView {
public:
    static constexpr int kMaxLogLine = 500; // characters of one saved line

    // Creates the control through `registry`; when it cannot be made the
    // panel stays empty (HasControl() false). With a trace that is on, every
    // line shown and the input line's place on the screen are logged.
    CChatPanel(QWidget* parent, platform::CComponentRegistry& registry,
               CTableTrace* trace = nullptr);
    // Hosts `control` (made elsewhere; may be null), which the panel owns.
    explicit CChatPanel(QWidget* parent = nullptr, QWidget* control = nullptr);
    ~CChatPanel() override;

    bool HasControl() const { return m_pParlet != nullptr; }
    QWidget* Control() const { return m_pControl; }

    // A line of the system (GBK), in the system colour.
    void AddSystemLine(std::string_view gbk);
    // A notice (GBK), in the notice colour.
    void AddNotice(std::string_view gbk);
    // A notice whose span the control marks, with the picture at
    // `previewPath` after it (none when empty or when it does not load).
    void AddNotice(const components::chat::NoticeRecord& notice, const QString& previewPath);
    // A line (GBK) in the colour of `format`; an advertising line's link is
    // shown after it (clickable only for http and https).
    void AddLine(const CHAT_TEXT_FORMAT& format, std::string_view gbk,
                 const std::optional<std::string>& link);

    // Puts a person's nickname (GBK) in front of the input line.
    void TakeName(std::string_view gbk);

    // Every line shown, one per line.
    QString Lines() const;
    // What tells a screen reader of each line shown.
    const CChatAnnouncer& Announcer() const { return *m_pAnnouncer; }
    // Tells a screen reader of `text` (plain) as of a line: for what the
    // table shows in a window of its own that does not take the keyboard.
    void Announce(const QString& text);
    // The chat log "save" copies: every line shown, one per line, UTF-8.
    QString LogPath() const;
    // Copies the log into `path`, lines cut to kMaxLogLine characters.
    bool SaveLogTo(const QString& path) const;

    // ---- IChatView ----------------------------------------------------------
    void SetListener(IChatListener* listener) override;
    void AddLine(const CHAT_TEXT_FORMAT& format, std::string_view gbk) override;
    void ShowView() override;
    void MoveView(int x, int y, int width, int height) override;
    void ApplySkin() override;
    void SetPhraseKeys(const std::vector<std::string>& keys) override;
    // The column's colours (0x00BBGGRR) the control is drawn on: at table
    // start, and after a skin reload.
    void SetColumnColours(int atStart, int afterReload);

protected:
    void resizeEvent(QResizeEvent* event) override;
    // A palette the window sets on the panel gives the control its face
    // colour (the window's skin colour for the chat).
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class CSink;
    void Adopt(QWidget* control);
    // A line was shown: it is logged and announced.
    void Shown(const QString& line);
    void Log(const QString& line);
    void Save();

    QPointer<QWidget> m_pControl;
    CChatAnnouncer* m_pAnnouncer;                   // a child
    components::chat::IParlet* m_pParlet = nullptr; // the control's interface
    std::unique_ptr<CSink> m_pSink;
    IChatListener* m_pListener = nullptr;
    QTemporaryFile m_Log;
    CTableTrace* m_pTrace = nullptr;
    QRect m_InputPlace; // last traced
    int m_nColumnColour;
    int m_nReloadColour;
};

} // namespace billiards::tablewnd
