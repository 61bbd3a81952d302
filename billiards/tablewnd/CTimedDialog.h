#pragma once
// A small question or notice that closes itself: the text with a running
// "[n]" second count, agree and disagree buttons (none when message-only),
// and a time limit after which it closes as a refusal. The connecting
// dialog, the exit-request answer, the join-team invitation and the exit
// confirmations are all this dialog. Its timers are numbered window timers,
// so tests drive them with a manual clock.
//
// Its size follows the text: the text's width in the dialog font plus 50
// pixels, 85 high (60 without buttons).

#include "billiards/tablewnd/CSkinDialog.h"
#include "platform/timers/CWindowTimers.h"

#include <functional>
#include <memory>
#include <optional>
#include <string_view>

namespace billiards::tablewnd {

class CTimedDialog final : public CSkinDialog, private platform::ITimerOwner {
public:
    enum class Answer { Agreed, Refused, TimedOut };

    static constexpr int kLimitTimer = 213;
    static constexpr int kSecondTimer = 214;
    static constexpr int kDefaultLimitMs = 3000;
    static constexpr int kTextLeft = 30;
    static constexpr int kTextTop = 25;
    static constexpr int kCountLeft = 6;
    static constexpr QSize kButtonSize{50, 20};

    // Owns a dialog that may be ended from inside its own answer: the
    // answer is dropped and the dialog goes once the event loop is back.
    struct Deleter {
        void operator()(CTimedDialog* dialog) const;
    };
    using Ptr = std::unique_ptr<CTimedDialog, Deleter>;

    explicit CTimedDialog(QWidget* parent = nullptr);
    ~CTimedDialog() override;

    void SetTextGbk(std::string_view gbk);
    void SetText(const QString& text);
    void SetTimeLimit(int ms) { m_nLimitMs = ms; }
    void SetMessageOnly(bool messageOnly);
    // Told the answer once, when the dialog ends (also for message-only
    // dialogs, which can only time out or be closed).
    void OnAnswer(std::function<void(Answer)> callback) { m_OnAnswer = std::move(callback); }

    // Shows it on top without taking the focus, centred on `over` (the
    // screen when null), and starts the clock.
    void ShowModeless(QWidget* over);
    // Shows it modally over its parent until it is answered or runs out.
    Answer Exec();
    // Ends the dialog without an answer (the table closes it).
    void Dismiss();

    QString Text() const { return m_sText; }
    int SecondsShown() const { return m_nSeconds; }
    bool IsRunning() const { return m_bRunning; }
    bool IsAccepted() const { return m_bAccepted; }
    bool IsRefused() const { return m_bRefused; }
    CPictureButton* AgreeButton() const { return m_pAgree; }
    CPictureButton* RefuseButton() const { return m_pRefuse; }

private:
    void OnTimer(int id) override;
    void Finish(Answer answer);
    void Start(bool modal);
    void PlaceButtons(bool modal);
    void PaintContent(QPainter& painter) override;
    void reject() override;

    platform::CWindowTimers m_Timers;
    CPictureButton* m_pAgree;
    CPictureButton* m_pRefuse;
    QString m_sText;
    int m_nLimitMs = kDefaultLimitMs;
    int m_nSeconds = 0;
    bool m_bMessageOnly = false;
    bool m_bRunning = false;
    bool m_bAccepted = false;
    bool m_bRefused = false;
    std::optional<Answer> m_Answer;
    std::function<void(Answer)> m_OnAnswer;
};

} // namespace billiards::tablewnd
