/*
 * Serves one player's connection. Each request is dispatched by type to an On overload, answered
 * with the envelope's seq, and mostly turned into a call on the hub's model. Sign-up and sign-in
 * go to the account desk and answer through a callback, with m_accountBusy allowing one of them at
 * a time. After sign-in, m_person holds the id that every other request needs. Seating requests
 * produce a grant order that the hub answers once the table server holds it, and Closed runs once
 * to tell the hub the person is gone.
 */
#include "tools/lobby/service/CPlayerSession.h"

#include "game/lobbyproto/ControlAuth.h"
#include "tools/lobby/service/CLobbyHub.h"
#include "tools/lobby/service/LobbyLog.h"
#include "tools/lobby/service/RoomAnswer.h"

namespace lobby {

using lobbyproto::ErrorCode;

// Chat and invitations each have their own limiter, both built from the same line count and window
// taken from the config.
CPlayerSession::CPlayerSession(IFrameSink& sink, CLobbyHub& hub)
    : CSession(sink), m_hub(hub), m_chat(hub.Config().chatLines, hub.Config().chatWindowMs),
      m_invites(hub.Config().chatLines, hub.Config().chatWindowMs) {}

CPlayerSession::~CPlayerSession() {
    Closed();
}

// Runs from sign-out and again from the destructor. The flag makes the second call do nothing, so
// the hub hears of the person only once.
void CPlayerSession::Closed() {
    if (m_closed)
        return;
    m_closed = true;
    if (m_person) {
        LogLine(Who() + QStringLiteral(": gone"));
        m_hub.PlayerGone(*this);
    }
}

QString CPlayerSession::Who() const {
    return m_person ? QStringLiteral("person %1").arg(m_person)
                    : QStringLiteral("player at %1").arg(PeerAddress());
}

void CPlayerSession::Handle(const lobbyproto::Envelope& envelope) {
    DispatchOn(lobbyproto::PlayerRequests{}, envelope,
               [&](const auto& message) { On(message, envelope.seq); });
}

// An m_person of 0 means not signed in; the request is refused with NotSignedIn under its own seq.
bool CPlayerSession::SignedIn(Seq seq) {
    if (m_person)
        return true;
    SendError(ErrorCode::NotSignedIn, seq);
    return false;
}

bool CPlayerSession::AccountsFree(Seq seq) {
    if (!m_accountBusy)
        return true;
    SendError(ErrorCode::TooFast, seq, QStringLiteral("a sign-up or sign-in is under way"));
    return false;
}

void CPlayerSession::On(const lobbyproto::SignUp& m, Seq seq) {
    if (!AccountsFree(seq))
        return;
    // The flag is set before the desk is called and cleared in its callback, so a second request
    // arriving meanwhile gets TooFast.
    m_accountBusy = true;
    m_hub.Accounts().SignUp(m, &m_answers, [this, seq](const PersonOrError& r) {
        m_accountBusy = false;
        SignUpAnswered(r, seq);
    });
}

void CPlayerSession::SignUpAnswered(const PersonOrError& r, Seq seq) {
    if (const auto* code = std::get_if<ErrorCode>(&r))
        return SendError(*code, seq);
    const auto& person = std::get<lobbyproto::Person>(r);
    LogLine(QStringLiteral("signed up: person %1 (%2) from %3")
                .arg(person.id)
                .arg(person.user, PeerAddress()));
    Send(lobbyproto::SignedUp{person}, seq);
}

void CPlayerSession::On(const lobbyproto::SignIn& m, Seq seq) {
    if (!AccountsFree(seq))
        return;
    m_accountBusy = true;
    m_hub.Accounts().SignIn(m.user, m.password, PeerAddress(), &m_answers,
                            [this, user = m.user, seq](const PersonOrError& r) {
                                m_accountBusy = false;
                                SignInAnswered(user, r, seq);
                            });
}

void CPlayerSession::SignInAnswered(const QString& user, const PersonOrError& r, Seq seq) {
    // Signed out, or closed by the hub, while the password was checked: the
    // connection speaks for nobody any more.
    if (m_closed || Closing())
        return;
    if (const auto* code = std::get_if<ErrorCode>(&r)) {
        LogLine(QStringLiteral("sign-in refused for %1 from %2: %3")
                    .arg(user, PeerAddress(), lobbyproto::CodeName(*code)));
        return SendError(*code, seq);
    }
    const auto& person = std::get<lobbyproto::Person>(r);
    // Signing in as a different person on the same connection first removes the old person from
    // the hub.
    if (m_person && m_person != person.id)
        m_hub.PlayerGone(*this);
    m_person = person.id;
    m_hub.SignedIn(*this, person);
    LogLine(QStringLiteral("signed in: person %1 (%2) from %3")
                .arg(person.id)
                .arg(person.user, PeerAddress()));
    Send(lobbyproto::Welcome{person, m_hub.Model().Rooms()}, seq);
}

void CPlayerSession::On(const lobbyproto::Enter& m, Seq seq) {
    if (!SignedIn(seq))
        return;
    const auto r = m_hub.Model().Enter(m_person, m.room);
    if (const auto* code = std::get_if<ErrorCode>(&r))
        return SendError(*code, seq);
    // The room state is split to fit kMaxMessageBytes. The first part answers seq, and the
    // remaining tables and presences follow as messages with no seq. Each person's place is looked
    // up in the model.
    const CRoomAnswer answer = FitRoom(
        std::get<lobbyproto::RoomState>(r), seq,
        [this](uint32_t person) {
            const CPresent* p = m_hub.Model().Find(person);
            return p ? p->where : std::nullopt;
        },
        lobbyproto::kMaxMessageBytes);
    Send(answer.room, seq);
    for (const lobbyproto::TableChanged& t : answer.tables)
        Send(t);
    for (const lobbyproto::Presence& p : answer.persons)
        Send(p);
}

void CPlayerSession::On(const lobbyproto::Leave&, Seq seq) {
    if (!SignedIn(seq))
        return;
    m_hub.Model().LeaveRoom(m_person);
    Send(lobbyproto::LeftRoom{}, seq);
}

// A fresh random token becomes the grant. The model's answer, an order or an error, goes to the
// hub, which sends the reply.
void CPlayerSession::Seat(const lobbyproto::Sit& m, bool watch, Seq seq) {
    if (!SignedIn(seq))
        return;
    const auto order = m_hub.Model().Sit({m_person, m.table, m.seat, watch, m.password,
                                          lobbyproto::RandomToken(), CLobbyHub::Now()});
    m_hub.OrderGrant(*this, order, seq);
}

void CPlayerSession::On(const lobbyproto::Sit& m, Seq seq) {
    Seat(m, false, seq);
}

void CPlayerSession::On(const lobbyproto::Watch& m, Seq seq) {
    Seat(m, true, seq);
}

void CPlayerSession::On(const lobbyproto::Open& m, Seq seq) {
    if (!SignedIn(seq))
        return;
    // Refused before anything changes: no table is opened whose
    // invitations could not go out.
    if (!m.invite.isEmpty() && !m_invites.Allow(CLobbyHub::Now()))
        return SendError(ErrorCode::TooFast, seq);
    const auto order = m_hub.Model().Open(
        {m_person, m.table, m.seat, false, m.password, lobbyproto::RandomToken(), CLobbyHub::Now()},
        m.invite, m.watchers);
    m_hub.OrderGrant(*this, order, seq);
}

void CPlayerSession::On(const lobbyproto::Invite& m, Seq seq) {
    if (!SignedIn(seq))
        return;
    if (!m_invites.Allow(CLobbyHub::Now()))
        return SendError(ErrorCode::TooFast, seq);
    const auto told = m_hub.Model().Invite(m_person, m.users);
    if (const auto* code = std::get_if<ErrorCode>(&told))
        return SendError(*code, seq);
    Send(lobbyproto::InviteSent{std::get<QStringList>(told)}, seq);
}

void CPlayerSession::On(const lobbyproto::Decline& m, Seq seq) {
    if (!SignedIn(seq))
        return;
    m_hub.Model().Decline(m_person, m.room, m.table);
    Send(lobbyproto::DeclineSent{}, seq);
}

void CPlayerSession::On(const lobbyproto::Bot& m, Seq seq) {
    if (!SignedIn(seq))
        return;
    // The bot account is taken from the store for the requested level.
    const lobbyproto::Person bot = m_hub.Store().BotAccount(m.level);
    const auto order = m_hub.Model().SeatBot(m_person, m.table, bot, m.level,
                                             lobbyproto::RandomToken(), CLobbyHub::Now());
    m_hub.OrderGrant(*this, order, seq);
}

void CPlayerSession::On(const lobbyproto::Stand&, Seq seq) {
    if (!SignedIn(seq))
        return;
    m_hub.Model().Stand(m_person);
    Send(lobbyproto::Stood{}, seq);
}

void CPlayerSession::On(const lobbyproto::Say& m, Seq seq) {
    if (!SignedIn(seq))
        return;
    const CPresent* me = m_hub.Model().Find(m_person);
    if (!me || me->room == 0)
        return SendError(ErrorCode::NoRoom, seq);
    const int64_t now = CLobbyHub::Now();
    if (!m_chat.Allow(now))
        return SendError(ErrorCode::TooFast, seq);
    // Success sends no direct answer; the line goes to the room through the hub, stamped with the
    // same `now` the limiter used.
    m_hub.SayInRoom(me->room, {m_person, me->person.nick, m.text, now});
}

void CPlayerSession::On(const lobbyproto::Ping&, Seq seq) {
    Send(lobbyproto::Pong{}, seq);
}

void CPlayerSession::On(const lobbyproto::SignOut&, Seq) {
    LogLine(Who() + QStringLiteral(": signed out"));
    // Closed runs first, so the hub drops the person before the connection starts to close.
    Closed();
    Close();
}

} // namespace lobby
