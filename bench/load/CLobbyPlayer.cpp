/*
 * Holds one player's lobby session as a small state machine: each public call sets a step, Again
 * sends that step's request, and Received moves on when the matching answer comes and tells the
 * owner. Sign-up goes on to sign-in, also when the user already exists. Refusals that pass with
 * time resend the same request from a single-shot timer, up to kRetriesMax times over the player's
 * whole life; any other refusal, unreadable message or closed connection fails the player, and the
 * owner hears of a failure once. Answers that do not fit the current step are ignored.
 */
#include "bench/load/CLobbyPlayer.h"

#include "bench/load/LobbyAccounts.h"
#include "game/lobbyproto/Envelope.h"
#include "game/lobbyproto/ErrorCodes.h"
#include "game/lobbyproto/PlayerMessages.h"

namespace load {

namespace {

constexpr int kRetryMs = 500;
// 240 retries of 500 ms make the two minutes; m_nRetries is never reset, so they cover all steps
// together.
constexpr int kRetriesMax = 240; // two minutes of a lobby that keeps saying "later"

// Events about other persons and tables come by the thousand in a full room
// and say nothing this player waits for: skipped before they are parsed.
bool IsRoomNews(const QString& text) {
    // Matched on the raw text, before any parsing.
    return text.contains(QLatin1String("\"type\":\"presence\"")) ||
           text.contains(QLatin1String("\"type\":\"table\""));
}

} // namespace

CLobbyPlayer::CLobbyPlayer(ILobbyPlayerOwner& owner, int player, QUrl url, QString user,
                           bool signUp)
    : m_owner(owner), m_nPlayer(player), m_url(std::move(url)), m_sUser(std::move(user)),
      m_bSignUp(signUp) {
    // One pending retry at a time; when it fires, the current step's request is sent again.
    m_retry.setSingleShot(true);
    m_retry.setInterval(kRetryMs);
    connect(&m_retry, &QTimer::timeout, this, [this] { Again(); });
    connect(&m_socket, &QWebSocket::connected, this, [this] { Opened(); });
    connect(&m_socket, &QWebSocket::textMessageReceived, this,
            [this](const QString& text) { Received(text); });
    connect(&m_socket, &QWebSocket::disconnected, this, [this] {
        // Also where the connection never opened.
        Fail(QStringLiteral("the connection to the lobby ended (%1, %2)")
                 .arg(m_socket.closeCode())
                 .arg(m_socket.errorString()));
    });
}

CLobbyPlayer::~CLobbyPlayer() {
    // Closing the socket says nothing to the owner any more.
    m_step = Step::Failed;
    m_socket.disconnect(this);
}

void CLobbyPlayer::SignIn() {
    // The request is sent from Opened once the socket is open.
    m_step = m_bSignUp ? Step::SigningUp : Step::SigningIn;
    m_socket.open(m_url);
}

void CLobbyPlayer::Enter(int room) {
    m_nRoom = room;
    m_step = Step::Entering;
    // Entering and taking reuse the open connection, so the request goes at once.
    Again();
}

void CLobbyPlayer::Take(const CLobbyPlace& place) {
    m_place = place;
    m_step = Step::Taking;
    Again();
}

void CLobbyPlayer::Opened() {
    Again();
}

void CLobbyPlayer::Send(const QByteArray& frame) {
    m_socket.sendTextMessage(QString::fromUtf8(frame));
}

void CLobbyPlayer::Again() {
    switch (m_step) {
    case Step::SigningUp: {
        const lobbyproto::SignUp m{m_sUser, LoadPassword(), m_sUser, 0, 0};
        return Send(lobbyproto::Encode(m));
    }
    case Step::SigningIn:
        return Send(lobbyproto::Encode(lobbyproto::SignIn{m_sUser, LoadPassword()}));
    case Step::Entering:
        return Send(lobbyproto::Encode(lobbyproto::Enter{m_nRoom}));
    case Step::Taking: {
        lobbyproto::Sit sit;
        sit.table = m_place.table;
        sit.seat = m_place.seat;
        if (!m_place.watch)
            return Send(lobbyproto::Encode(sit));
        lobbyproto::Watch watch;
        // Watch is filled through its Sit part, so table and seat carry over.
        static_cast<lobbyproto::Sit&>(watch) = sit;
        return Send(lobbyproto::Encode(watch));
    }
    // Idle, InRoom, Seated and Failed have nothing to send, so a retry firing then sends nothing.
    default:
        return;
    }
}

void CLobbyPlayer::Received(const QString& text) {
    // After a failure, and during destruction, nothing more is handled.
    if (m_step == Step::Failed || IsRoomNews(text))
        return;
    QString error;
    const auto e = lobbyproto::ParseEnvelope(text.toUtf8(), error);
    if (!e)
        return Fail(QStringLiteral("the lobby sent what is no message: %1").arg(error));
    // A refusal is handled in any step, before the step checks below.
    if (e->type == QLatin1String("error")) {
        const auto refusal = lobbyproto::Decode<lobbyproto::Error>(*e, error);
        return refusal ? Refused(refusal->code, refusal->text)
                       : Fail(QStringLiteral("an error not understood: %1").arg(error));
    }
    if (m_step == Step::SigningUp && e->type == QLatin1String("signedup")) {
        // Signing in follows on the same connection.
        m_step = Step::SigningIn;
        return Again();
    }
    if (m_step == Step::SigningIn && e->type == QLatin1String("welcome")) {
        const auto welcome = lobbyproto::Decode<lobbyproto::Welcome>(*e, error);
        if (!welcome)
            return Fail(QStringLiteral("a welcome not understood: %1").arg(error));
        // The player waits in Idle until told to Enter.
        m_step = Step::Idle;
        return m_owner.OnSignedIn(m_nPlayer, welcome->me, welcome->rooms);
    }
    if (m_step == Step::Entering && e->type == QLatin1String("room")) {
        m_step = Step::InRoom;
        return m_owner.OnInRoom(m_nPlayer);
    }
    if (m_step == Step::Taking && e->type == QLatin1String("seat")) {
        const auto seat = lobbyproto::Decode<lobbyproto::SeatGiven>(*e, error);
        if (!seat)
            return Fail(QStringLiteral("a seat not understood: %1").arg(error));
        m_step = Step::Seated;
        return m_owner.OnSeat(m_nPlayer, seat->seat);
    }
}

void CLobbyPlayer::Refused(const QString& code, const QString& text) {
    using lobbyproto::ErrorCode;
    const auto known = lobbyproto::CodeFromName(code);
    // An existing account is simply signed in to.
    if (m_step == Step::SigningUp && known == ErrorCode::UserTaken) {
        m_step = Step::SigningIn;
        return Again();
    }
    const bool passing = known == ErrorCode::TooManyTries || known == ErrorCode::TooFast ||
                         known == ErrorCode::NoServer || known == ErrorCode::ServerBusy;
    // A passing refusal also fails once kRetriesMax retries are used, or when it comes while a
    // retry is still pending.
    if (passing && m_nRetries < kRetriesMax && !m_retry.isActive()) {
        ++m_nRetries;
        m_owner.OnRetry(m_nPlayer);
        m_retry.start();
        return;
    }
    Fail(QStringLiteral("%1 refused: %2 (%3)").arg(m_sUser, code, text));
}

void CLobbyPlayer::Fail(const QString& why) {
    if (m_step == Step::Failed)
        return;
    m_step = Step::Failed;
    m_retry.stop();
    m_owner.OnFailed(m_nPlayer, why);
}

} // namespace load
