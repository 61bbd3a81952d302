/*
 * Carries out the hall's calls on the open table. It registers itself as the application's table
 * window for its lifetime and passes chat lines and the sound query to the table's parts. Two
 * timers run once each through the window timers: the advertisement timer builds the ad page
 * address from the table settings, and the invitation timer clears the application's shown flag,
 * which holds back further invitations.
 */
#include "billiards/tablewnd/CHallCalls.h"

#include "billiards/app/CPlaytableApp.h"
#include "billiards/app/CStartGame.h"
#include "billiards/tablewnd/CAdvertStrip.h"
#include "billiards/tablewnd/CChatPanel.h"
#include "billiards/tablewnd/CSoundSetting.h"
#include "billiards/tablewnd/CTableBuilder.h"
#include "billiards/tablewnd/CTableChrome.h"
#include "billiards/tablewnd/DialogLook.h"
#include "platform/text/Gbk.h"

#include <QUrl>

namespace billiards::tablewnd {

CHallCalls::CHallCalls(CPlaytableApp& app, const CTableBuilder& parts, const CTableChrome& chrome)
    : m_App(app), m_Parts(parts), m_Chrome(chrome), m_Timers(*this) {
    m_App.SetTableWindow(this);
}

CHallCalls::~CHallCalls() {
    // The registration is cleared only if it still names this object, so another table window set
    // in the meantime is left in place.
    if (m_App.TableWindow() == this)
        m_App.SetTableWindow(nullptr);
}

void CHallCalls::StartAdvert() {
    m_Timers.SetTimer(kAdvertTimer, kAdvertDelayMs);
}

void CHallCalls::OpenShopPage() {
    openWebPage(QUrl(platform::gbk::toUnicode(m_App.Settings().m_sPageUrl)));
}

void CHallCalls::OpenHelpPage() {
    openWebPage(QUrl(platform::gbk::toUnicode(m_App.Settings().m_sHelpUrl)));
}

void CHallCalls::OnTimer(int id) {
    if (id == kInvitationTimer) {
        // Killing the timer here makes it fire once; clearing the flag lets the next invitation
        // through a minute after the last one was shown.
        m_Timers.KillTimer(id);
        m_App.m_bInvitationShown = 0;
        return;
    }
    if (id != kAdvertTimer)
        return;
    m_Timers.KillTimer(id);
    const CTableSettings& s = m_App.Settings();
    // With a base address A, type 3, subtype 1 and room 42, this yields
    // A?type=3&subtype=1&roomid=42.
    const QString page = QStringLiteral("%1?type=%2&subtype=%3&roomid=%4")
                             .arg(platform::gbk::toUnicode(s.m_sGameAdvUrl))
                             .arg(s.m_nGameType)
                             .arg(s.m_nSubType)
                             .arg(s.m_nRoomId);
    m_Parts.Advert().Navigate(QUrl(page));
}

bool CHallCalls::IsSoundOn() const {
    return m_Parts.Sound().IsOn();
}

void CHallCalls::ShowJoinTeamInvitation(const std::string& text, int timeLimitMs,
                                        int32_t joinedId) {
    // One invitation a minute at most; a newer one replaces an open one.
    if (m_App.m_bInvitationShown)
        return;
    m_pInvitation.reset(new CTimedDialog(nullptr));
    // It has no image folder of its own: it takes the skin's pictures, in
    // the default colours.
    CDialogLook look;
    look.m_sImageFolder = m_Chrome.Skin().m_sImageFolder;
    m_pInvitation->SetLook(look);
    m_pInvitation->SetTextGbk(text);
    m_pInvitation->SetTimeLimit(timeLimitMs);
    // The answer has an effect only when it is agreed and a start-game object exists; joinedId is
    // captured by value.
    m_pInvitation->OnAnswer([this, joinedId](CTimedDialog::Answer answer) {
        if (answer == CTimedDialog::Answer::Agreed && m_App.StartGame())
            m_App.StartGame()->FireAgreeOrNot(joinedId);
    });
    m_pInvitation->ShowModeless(nullptr);
    m_App.m_bInvitationShown = 1;
    m_Timers.SetTimer(kInvitationTimer, kInvitationPauseMs);
}

void CHallCalls::AddAdvertisingLine(const CHAT_TEXT_FORMAT& format,
                                    const std::optional<std::string>& link,
                                    const std::string& text) {
    m_Parts.Chat().AddLine(format, text, link);
}

void CHallCalls::AddSystemLine(const CHAT_TEXT_FORMAT& format, const std::string& text) {
    m_Parts.Chat().AddLine(format, text);
}

} // namespace billiards::tablewnd
