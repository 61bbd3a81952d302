#pragma once
// One player's connection: sign-up and sign-in against the store, then his
// room, his seat, his invitations and his room chat through the hub. His password is checked
// on a worker thread; meanwhile his other messages are answered, and a
// second sign-up or sign-in is refused (too-fast) until the first is.

#include "game/lobbyproto/PlayerMessages.h"
#include "tools/lobby/service/CRateWindow.h"
#include "tools/lobby/service/CSession.h"
#include "tools/lobby/store/CLobbyStore.h"

#include <QObject>

namespace lobby {

class CLobbyHub;

class CPlayerSession : public CSession {
public:
    CPlayerSession(IFrameSink& sink, CLobbyHub& hub);
    ~CPlayerSession() override;

    void Closed() override;
    uint32_t PersonId() const { return m_person; }
    // Signed in elsewhere: this connection no longer speaks for him.
    void Detach() { m_person = 0; }

private:
    using Seq = std::optional<int64_t>;
    void Handle(const lobbyproto::Envelope& envelope) override;
    QString Who() const override;
    bool SignedIn(Seq seq);

    // Whether a sign-up or sign-in may start now; refused while one is under way.
    bool AccountsFree(Seq seq);
    void SignUpAnswered(const PersonOrError& r, Seq seq);
    void SignInAnswered(const QString& user, const PersonOrError& r, Seq seq);

    void On(const lobbyproto::SignUp& m, Seq seq);
    void On(const lobbyproto::SignIn& m, Seq seq);
    void On(const lobbyproto::Enter& m, Seq seq);
    void On(const lobbyproto::Leave& m, Seq seq);
    void On(const lobbyproto::Sit& m, Seq seq);
    void On(const lobbyproto::Watch& m, Seq seq);
    void On(const lobbyproto::Open& m, Seq seq);
    void On(const lobbyproto::Invite& m, Seq seq);
    void On(const lobbyproto::Decline& m, Seq seq);
    void On(const lobbyproto::Bot& m, Seq seq);
    void On(const lobbyproto::Stand& m, Seq seq);
    void On(const lobbyproto::Say& m, Seq seq);
    void On(const lobbyproto::Ping& m, Seq seq);
    void On(const lobbyproto::SignOut& m, Seq seq);
    void Seat(const lobbyproto::Sit& m, bool watch, Seq seq);

    CLobbyHub& m_hub;
    uint32_t m_person = 0;
    bool m_closed = false;
    CRateWindow m_chat;
    // Invitations (an invite, an open that invites) within the chat's limit,
    // so that nobody can be flooded with them.
    CRateWindow m_invites;
    bool m_accountBusy = false; // a sign-up or sign-in is under way
    // The answers of sign-ups and sign-ins still under way when the session
    // goes are dropped with this object.
    QObject m_answers;
};

} // namespace lobby
