#pragma once
// What the hall reaches the open table through, by way of the automation
// object: the join-team invitation (at most one a minute), advertising and
// instant-message lines in the chat, and whether the player wants sounds.
// It also opens the pages the hall's table settings name: the shop and help
// pages on the player's asking, and the advertisement once the table is up.
// It is the application's table window from its making to its end.

#include "billiards/app/ITableWindowHooks.h"
#include "billiards/tablewnd/CTimedDialog.h"
#include "platform/timers/CWindowTimers.h"

namespace billiards {
class CPlaytableApp;
} // namespace billiards

namespace billiards::tablewnd {

class CTableBuilder;
class CTableChrome;

class CHallCalls final : public ITableWindowHooks, private platform::ITimerOwner {
public:
    static constexpr int kInvitationTimer = 220;
    static constexpr int kInvitationPauseMs = 60000;
    static constexpr int kAdvertTimer = 230;
    static constexpr int kAdvertDelayMs = 5000;

    // All must outlive the calls; `chrome` holds the skin whose pictures the
    // invitation shows.
    CHallCalls(CPlaytableApp& app, const CTableBuilder& parts, const CTableChrome& chrome);
    ~CHallCalls() override;
    CHallCalls(const CHallCalls&) = delete;
    CHallCalls& operator=(const CHallCalls&) = delete;

    CTimedDialog* Invitation() const { return m_pInvitation.get(); }

    // The advertisement waits until the table is up and comes once.
    void StartAdvert();
    void OpenShopPage();
    void OpenHelpPage();

    // ---- ITableWindowHooks ------------------------------------------------
    bool IsSoundOn() const override;
    void ShowJoinTeamInvitation(const std::string& text, int timeLimitMs,
                                int32_t joinedId) override;
    void AddAdvertisingLine(const CHAT_TEXT_FORMAT& format, const std::optional<std::string>& link,
                            const std::string& text) override;
    void AddSystemLine(const CHAT_TEXT_FORMAT& format, const std::string& text) override;

private:
    void OnTimer(int id) override;

    CPlaytableApp& m_App;
    const CTableBuilder& m_Parts;
    const CTableChrome& m_Chrome;
    platform::CWindowTimers m_Timers;
    CTimedDialog::Ptr m_pInvitation;
};

} // namespace billiards::tablewnd
