/*
 * Runs the client's side of the table connection as a set of callbacks. Connect opens the socket,
 * through the configured proxy if there is one. OnConnect sends the login and asks for a header,
 * and OnReceive then alternates between ReceiveHeader and ReceiveBody, which check the length,
 * sequence and trailer before Dispatch passes the body to the handlers. The connection key message
 * rekeys the sender and ends the login-only window kept by m_bAwaitingKey. Failures close the
 * socket and reconnect until the reconnect count reaches kMaxReconnects, and timers drive the
 * keep-alive, the watchdogs and the exit-request pause.
 */
#include "game/protocol/CTableConnection.h"

#include "game/protocol/ConnectionTexts.h"
#include "game/protocol/TableCodes.h"

namespace protocol {

using platform::qevsock::ProxyHttpConnect;
using platform::qevsock::ProxyHttpConnectAuth;
using platform::qevsock::ProxySocks5;
using platform::qevsock::ProxySocks5Auth;

CTableConnection::CTableConnection(platform::IQevSock& socket, IConnectionReporter& reporter)
    : m_socket(socket), m_reporter(reporter) {}

CTableConnection::~CTableConnection() = default;

// The order is the dispatch priority: Dispatch offers each message to table, then chat, then
// billiards, and stops at the first handler that accepts it.
void CTableConnection::SetHandlers(IMessageHandler* table, IMessageHandler* chat,
                                   IMessageHandler* billiards) {
    m_handlers[0] = table;
    m_handlers[1] = chat;
    m_handlers[2] = billiards;
}

// Killing first makes this work the same whether or not the timer is already running.
void CTableConnection::ReArm(int id, int ms) {
    m_timers.KillTimer(id);
    m_timers.SetTimer(id, ms);
}

// ---- connecting ----------------------------------------------------------------

void CTableConnection::ChooseProxy() {
    // Kind 0 is HTTP CONNECT without credentials, even when a password is flagged. Kind 1 is
    // SOCKS5, with the user and password only when proxyNeedsPassword is set. Any other kind uses
    // authenticating HTTP CONNECT, passing credentials only when they are needed.
    const auto& s = m_settings;
    if (s.proxyKind == 0)
        m_socket.SetProxy(ProxyHttpConnect, s.proxyAddress, s.proxyPort);
    else if (s.proxyKind == 1 && !s.proxyNeedsPassword)
        m_socket.SetProxyWithAuth(ProxySocks5, s.proxyAddress, s.proxyPort, {}, {});
    else if (s.proxyKind == 1)
        m_socket.SetProxyWithAuth(ProxySocks5Auth, s.proxyAddress, s.proxyPort, s.proxyUser,
                                  s.proxyPassword);
    else if (!s.proxyNeedsPassword)
        m_socket.SetProxy(ProxyHttpConnectAuth, s.proxyAddress, s.proxyPort);
    else
        m_socket.SetProxyWithAuth(ProxyHttpConnectAuth, s.proxyAddress, s.proxyPort, s.proxyUser,
                                  s.proxyPassword);
}

void CTableConnection::Connect() {
    if (m_settings.review)
        return;
    m_socket.Close();
    if (m_settings.useProxy)
        ChooseProxy();
    // Cleared so that a failure of this new attempt is counted again.
    m_bAttemptCounted = false;
    // The first attempt starts the receive watchdog: an attempt that nobody
    // answers, and never even fails, is a failed one when it fires. Later
    // ones are watched by the watchdog that made them.
    if (!m_timers.IsActive(kReceiveWatchdogTimer) && !m_timers.IsActive(kPlayerWatchdogTimer) &&
        !m_timers.IsActive(kLoginWatchdogTimer))
        m_timers.SetTimer(kReceiveWatchdogTimer, kWatchdogMs);
    // A connect that fails at once takes the same path as a failed OnConnect.
    if (!m_socket.Connect(m_settings.address, m_settings.port))
        ConnectFailed();
}

void CTableConnection::OnConnect(short result) {
    if (result != 1) {
        ConnectFailed();
        return;
    }
    m_socket.SetTimeoutValue(kSocketTimeoutMs);
    // A successful connect resets the count of consecutive failures.
    m_state.reconnectCount = 0;
    m_state.phase = ReceivePhase::Header;
    // The flag is cleared so SendBody lets the login through. It is then set so nothing else is
    // sent until SetUpConnection receives the key.
    m_bAwaitingKey = false;
    Send(m_login);
    m_bAwaitingKey = true;
    m_socket.ReceiveBytes(kHeaderSize);
    // The login watchdog is stopped by ApplyPersonState once the server reports the player taken
    // in.
    m_timers.SetTimer(kLoginWatchdogTimer, kLoginWatchdogMs);
}

// ---- sending -------------------------------------------------------------------

bool CTableConnection::SendBody(uint16_t type, std::span<const uint8_t> body,
                                std::span<const uint8_t> body2) {
    const uint8_t flags = SendFlagsOf(type);
    if ((flags & InGame) && !m_state.inGame)
        return false;
    if (m_bAwaitingKey)
        return false;
    const bool keepAlive = (flags & KeepAlive) != 0;
    // Any keep-alive-flagged message pushes back the next Detect, so Detect goes out only after
    // kKeepAliveMs without such a message.
    if (keepAlive && type != msg::Detect)
        ReArmKeepAlive();
    const auto frame = m_sender.Next(type, body, ClientTrailerKind(type), body2);
    m_socket.SendData(frame.data(), long(frame.size()), 0);
    if (keepAlive && type == msg::Detect)
        ReArmKeepAlive();
    return true;
}

void CTableConnection::SendDetect() {
    Send(CDetect{});
}

void CTableConnection::ReArmKeepAlive() {
    ReArm(kKeepAliveTimer, kKeepAliveMs);
}

bool CTableConnection::RequestExit(const CExit_Request& m) {
    if (!m_state.inGame)
        return false;
    // The count rises even when the request is then refused. With kMaxExitRequests 2, the third
    // call makes it 3 and returns false, and so does every later call.
    ++m_state.exitRequests;
    if (m_state.exitRequests > kMaxExitRequests)
        return false;
    Send(m);
    m_timers.SetTimer(kExitRequestTimer, kExitRequestMs);
    // This stays false until timer 212 fires and OnTimer sets it again.
    m_state.exitRequestAllowed = false;
    return true;
}

// ---- receiving -----------------------------------------------------------------

void CTableConnection::OnReceive(const uint8_t* data, long count) {
    // Any arrival, even an empty or bad one, restarts the receive watchdog.
    ReArm(kReceiveWatchdogTimer, kWatchdogMs);
    if (!data || count <= 0) {
        // Nothing to read: a component that delivers less than it was asked
        // for is broken, and the stream with it.
        NetworkFailure();
        return;
    }
    const std::span<const uint8_t> bytes(data, std::size_t(count));
    if (m_state.phase == ReceivePhase::Header)
        ReceiveHeader(bytes);
    else
        ReceiveBody(bytes);
}

void CTableConnection::ReceiveHeader(std::span<const uint8_t> bytes) {
    if (bytes.size() != kHeaderSize) {
        NetworkFailure();
        return;
    }
    const MessageHeader header = MessageHeader::Decode(bytes.first<kHeaderSize>());
    // A length no message can have would make us wait for (and allocate) an
    // arbitrary amount, or read a trailer that is not there: the stream is
    // corrupt, which is what a digest failure means too.
    if (!IsValidLength(header.length)) {
        NetworkFailure();
        return;
    }
    m_state.pendingType = header.type;
    m_state.pendingLength = header.length;
    // A seq of 0 is not checked. Any other seq must be strictly higher: after lastSeq 7, a 5 or a
    // 7 fails, while a 9 is accepted and becomes the new lastSeq.
    if (header.seq != 0) {
        if (header.seq > m_state.lastSeq)
            m_state.lastSeq = header.seq;
        else
            SequenceFailure();
    }
    // A header with no body goes straight back to asking for the next header, staying in the
    // Header phase.
    if (header.length == 0) {
        m_socket.ReceiveBytes(kHeaderSize);
        return;
    }
    // This one request covers the body and its trailer together.
    m_socket.ReceiveBytes(long(header.length));
    m_state.phase = ReceivePhase::Body;
}

void CTableConnection::ReceiveBody(std::span<const uint8_t> payload) {
    // The phase is reset before any check, so every return below leaves the machine expecting a
    // header.
    m_state.phase = ReceivePhase::Header;
    if (payload.size() != m_state.pendingLength) {
        NetworkFailure();
        return;
    }
    const uint16_t type = m_state.pendingType;
    // The keyed trailer uses lastSeq, which ReceiveHeader has just raised to this frame's seq when
    // that seq was non-zero, and the current connection key.
    if (!IsTrailerExempt(type) && !KeyedTrailerMatches(payload, m_state.lastSeq, Key())) {
        NetworkFailure();
        return;
    }
    // Handlers receive the body without its trailer.
    Dispatch(type, payload.first(payload.size() - kTrailerSize));
    m_socket.ReceiveBytes(kHeaderSize);
}

void CTableConnection::Dispatch(uint16_t type, std::span<const uint8_t> body) {
    // A body too short for its message's layout is dropped here, so no
    // handler ever reads one.
    if (body.size() < ServerMinBody(type))
        return;
    // Detect is consumed here and never reaches a handler.
    if (type == msg::Detect)
        return;
    // The connection applies the key first, and the message is then still offered to the handlers
    // below.
    if (type == msg::Connection_Key_Server) {
        CConnection_Key_Server m;
        if (m.Parse(body))
            SetUpConnection(m);
    }
    for (IMessageHandler* handler : m_handlers)
        if (handler && handler->HandleMessage(type, body))
            break;
}

void CTableConnection::SetUpConnection(const CConnection_Key_Server& m) {
    // The flag must be cleared before SendDetect, because SendBody refuses everything while a key
    // is awaited. The sender's key and counter and the receive-side lastSeq all continue from the
    // values the server sent.
    m_bAwaitingKey = false;
    m_sender.SetKey(m.m_nKey);
    m_sender.SetCounter(m.m_nSendCounter);
    m_state.lastSeq = m.m_nLastSeq;
    SendDetect();
    ReArm(kReceiveWatchdogTimer, kWatchdogMs);
}

// ---- failures ------------------------------------------------------------------

bool CTableConnection::CountFailedAttempt() {
    // A failed attempt is counted only once. If a connect fails and the receive watchdog then
    // fires for that same attempt, the count rises a single time. With kMaxReconnects 4, counts 1
    // to 3 return true and 4 returns false.
    if (!m_bAttemptCounted)
        ++m_state.reconnectCount;
    m_bAttemptCounted = true;
    m_state.reconnecting = true;
    return m_state.reconnectCount < kMaxReconnects;
}

// Refused, an unknown host, or no answer in time: the attempt counts as
// failed now, and the next one comes with the watchdog, as after silence.
void CTableConnection::ConnectFailed() {
    // Once the connection has given up, later connect failures are ignored.
    if (m_state.ended)
        return;
    if (CountFailedAttempt()) {
        // Only a dialog is shown here; the watchdog that is still running makes the next attempt.
        m_reporter.ShowTimedDialog(texts::ConnectFailed(), kConnectFailedMs);
        return;
    }
    // This was the last allowed attempt, so the keep-alive stops and GiveUp kills the receive
    // watchdog that would retry.
    m_timers.KillTimer(kKeepAliveTimer);
    GiveUp(kReceiveWatchdogTimer);
}

void CTableConnection::NetworkFailure() {
    // NetworkFailure reconnects at once without counting an attempt, and the new stream starts
    // with a header.
    m_state.phase = ReceivePhase::Header;
    m_reporter.ShowModalMessage(texts::NetworkFault());
    m_socket.Close();
    Connect();
}

void CTableConnection::SequenceFailure() {
    m_socket.Close();
    m_timers.KillTimer(kKeepAliveTimer);
    // The count is raised directly here, bypassing the once-per-attempt flag. Reaching the limit
    // leaves the table rather than showing the end message that GiveUp shows.
    ++m_state.reconnectCount;
    m_state.reconnecting = true;
    if (m_state.reconnectCount < kMaxReconnects) {
        m_reporter.ShowModalMessage(texts::NetworkFault());
        Connect();
        return;
    }
    m_state.reconnectCount = 0;
    m_state.ended = true;
    m_timers.KillTimer(kKeepAliveTimer);
    m_reporter.ShowModalMessage(texts::CannotConnect());
    LeaveTable();
}

void CTableConnection::LeaveTable() {
    m_socket.Close();
    m_timers.KillTimer(kReceiveWatchdogTimer);
    m_timers.KillTimer(kKeepAliveTimer);
    m_reporter.CloseTable();
}

void CTableConnection::GiveUp(int timerId) {
    m_state.reconnectCount = 0;
    // Setting ended makes OnTimer stop any timer that fires later and makes ConnectFailed return
    // at once.
    m_state.ended = true;
    m_timers.KillTimer(timerId);
    m_reporter.ShowEndMessage(texts::CannotConnect());
}

// ---- timers --------------------------------------------------------------------

void CTableConnection::OnTimer(int id) {
    // In review mode, or after the connection has ended, a timer that fires is simply stopped.
    if (m_settings.review || m_state.ended) {
        m_timers.KillTimer(id);
        return;
    }
    switch (id) {
    case kKeepAliveTimer:
        SendDetect();
        break;
    case kReceiveWatchdogTimer:
        // 45 s of silence counts the attempt as failed. The receive timer is not re-armed here; it
        // keeps running on its own period.
        m_timers.KillTimer(kKeepAliveTimer);
        if (CountFailedAttempt())
            Connect(); // the watchdog keeps running
        else
            GiveUp(id);
        break;
    case kPlayerWatchdogTimer:
        WatchdogExpired(id, kWatchdogMs);
        break;
    case kLoginWatchdogTimer:
        WatchdogExpired(id, kLoginWatchdogMs);
        break;
    case kExitRequestTimer:
        // The exit-request pause fires only once.
        m_timers.KillTimer(id);
        m_state.exitRequestAllowed = true;
        break;
    default:
        break;
    }
}

void CTableConnection::WatchdogExpired(int id, int periodMs) {
    if (CountFailedAttempt()) {
        Connect();
        // The player and login watchdogs restart their own periods after each retry.
        ReArm(id, periodMs);
    } else {
        GiveUp(id);
    }
}

// ---- the connection's part of table messages -----------------------------------

void CTableConnection::ApplyPersonState(const CPerson_State_Server& m, bool aboutOwnPlayer) {
    const int16_t state = m.m_nState;
    // The player watchdog is armed before the end-flag check, so a message that ends the game can
    // still arm it.
    if (aboutOwnPlayer && IsWaitingAtSeat(state))
        m_timers.SetTimer(kPlayerWatchdogTimer, kWatchdogMs);
    if (EndsGame(m.m_nEndFlag))
        return;
    if (IsTakenIn(state))
        m_timers.KillTimer(kLoginWatchdogTimer);
    if (aboutOwnPlayer) {
        if (state == PersonState::Back)
            m_state.reconnecting = false;
        m_state.inGame = IsInGame(state);
    }
}

void CTableConnection::ApplyGameAbort() {
    m_timers.KillTimer(kPlayerWatchdogTimer);
    m_timers.KillTimer(kLoginWatchdogTimer);
    // The receive watchdog is restarted so a silent server is still detected once the other two
    // watchdogs are stopped.
    ReArm(kReceiveWatchdogTimer, kWatchdogMs);
}

} // namespace protocol
