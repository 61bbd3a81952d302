#pragma once
// The chat control: the lines in a scrolling read-only view, the quick
// phrases, the input line with its send button and a save button, on the
// column's cream face inside a dark green frame.

#include "components/chat/IParlet.h"

#include <QImage>
#include <QWidget>
#include <vector>

class QComboBox;
class QLineEdit;
class QPushButton;
class QTextBrowser;
class QTextCharFormat;

namespace components::chat {

class CParlet final : public QWidget, public IParlet {
    Q_OBJECT
    Q_INTERFACES(components::chat::IParlet)

public:
    static constexpr int kMaxLines = 500;
    static constexpr int kMaxInput = 399; // bytes of GBK, what one line carries

    explicit CParlet(QWidget* parent = nullptr);
    ~CParlet() override;

    void SetTextBackColour(std::optional<uint32_t> colour) override;
    void SetInputBackColour(std::optional<uint32_t> colour) override;
    void AddLine(const CHAT_TEXT_FORMAT& format, int32_t value, std::string_view text) override;
    void SetSystemColour(std::optional<uint32_t> colour) override;
    void SetNoticeColour(std::optional<uint32_t> colour) override;
    void SetLinkColour(std::optional<uint32_t> colour) override;
    void SetNameColour(std::optional<uint32_t> colour) override;
    void SetColour(uint32_t colour) override;
    void AddAdvLine(const CHAT_TEXT_FORMAT& format, std::optional<std::string_view> link,
                    std::string_view text) override;
    void SetTextFont(std::optional<ChatFont> font) override;
    void SetInputFont(std::optional<ChatFont> font) override;
    void TakeName(std::string_view nickname) override;
    void ClearLines() override;
    void SetBackBrush(const QImage* pattern) override;
    void ScrollToEnd() override;
    void SetFrameBrush(const QImage* pattern) override;
    void SetButtonBrush(const QImage* pattern) override;
    void ShowNotice(const NoticeRecord* notice, const QImage* preview) override;
    void SetPhraseKeys(const std::vector<std::string>& keys) override;
    QString PlainText() const override;
    void Advise(_IParletEvents* sink) override;
    void Unadvise(_IParletEvents* sink) override;

    // The parts, for tests and the host's screenshots.
    QTextBrowser* View() const { return m_pView; }
    QLineEdit* Input() const { return m_pInput; }
    QComboBox* Phrases() const { return m_pPhrases; }

    // Whether a link may be followed: http and https only.
    static bool IsSafeLink(const QString& link);

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Send();
    void PickPhrase(int index);
    void Insert(const QString& text, const QTextCharFormat& format, bool newBlock);
    QTextCharFormat FormatOf(const CHAT_TEXT_FORMAT& format) const;
    void ApplyPalette();
    template <class F> void Fire(F&& f);

    QTextBrowser* m_pView;
    QComboBox* m_pPhrases;
    QLineEdit* m_pInput;
    QPushButton* m_pSend;
    QPushButton* m_pSave;
    std::vector<_IParletEvents*> m_sinks;
    uint32_t m_nFace;     // the column's colour around the parts
    uint32_t m_nTextBack; // behind the lines
    uint32_t m_nInputBack;
    uint32_t m_nSystemColour;
    uint32_t m_nNoticeColour;
    uint32_t m_nLinkColour;
    uint32_t m_nNameColour;
    QString m_sTextFace;
    int m_nTextSize = 9;
    QImage m_BackPattern;  // under the lines, when handed one
    QImage m_FramePattern; // the frame, when handed one
    int m_nNotices = 0;
};

} // namespace components::chat
