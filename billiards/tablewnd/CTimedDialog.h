#pragma once
// A small question or notice that closes itself: the text with a running
// "[n]" second count, agree and disagree buttons (none when message-only),
// and a time limit after which it closes as a refusal. The connecting
// dialog, the exit-request answer and the join-team invitation are all this
// dialog. Its timers are numbered window timers, so tests drive them with a
// manual clock.

#include "platform/timers/CWindowTimers.h"

#include <QDialog>
#include <functional>
#include <memory>
#include <string_view>

class QLabel;
class QPushButton;

namespace billiards::tablewnd {

class CTimedDialog final : public QDialog, private platform::ITimerOwner {
public:
    enum class Answer { Agreed, Refused, TimedOut };

    static constexpr int kLimitTimer = 213;
    static constexpr int kSecondTimer = 214;
    static constexpr int kDefaultLimitMs = 3000;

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

    // Shows it without taking the focus, centred on `over` (the screen when
    // null), and starts the clock.
    void ShowModeless(QWidget* over);
    // Ends the dialog without an answer (the table closes it).
    void Dismiss();

    QString Text() const;
    int SecondsShown() const { return m_nSeconds; }
    bool IsRunning() const { return m_bRunning; }
    QPushButton* AgreeButton() const { return m_pAgree; }
    QPushButton* RefuseButton() const { return m_pRefuse; }

private:
    void OnTimer(int id) override;
    void Finish(Answer answer);
    void reject() override;

    platform::CWindowTimers m_Timers;
    QLabel* m_pCount;
    QLabel* m_pText;
    QPushButton* m_pAgree;
    QPushButton* m_pRefuse;
    int m_nLimitMs = kDefaultLimitMs;
    int m_nSeconds = 0;
    bool m_bRunning = false;
    std::function<void(Answer)> m_OnAnswer;
};

} // namespace billiards::tablewnd
