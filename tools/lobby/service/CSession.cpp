/*
 * Takes a connection's frames for every session. Text is parsed into an envelope and passed to
 * Handle, and binary or unparsable frames are refused. Refusals are counted until the link is
 * closed.
 */
#include "tools/lobby/service/CSession.h"

#include "tools/lobby/service/LobbyLog.h"

namespace lobby {

void CSession::ReceiveText(const QByteArray& frame) {
    // Once Close has run, incoming frames are dropped, so Handle never sees them.
    if (m_closing)
        return;
    QString error;
    const std::optional<lobbyproto::Envelope> envelope = lobbyproto::ParseEnvelope(frame, error);
    if (!envelope)
        return Refuse(lobbyproto::ErrorCode::BadMessage, std::nullopt, error);
    Handle(*envelope);
}

void CSession::ReceiveBinary() {
    if (!m_closing)
        Refuse(lobbyproto::ErrorCode::BadMessage, std::nullopt, QStringLiteral("binary frame"));
}

void CSession::SendError(lobbyproto::ErrorCode code, std::optional<int64_t> seq,
                         const QString& detail) {
    Send(lobbyproto::MakeError(code, detail), seq);
}

void CSession::Refuse(lobbyproto::ErrorCode code, std::optional<int64_t> seq,
                      const QString& detail) {
    SendError(code, seq, detail);
    // The count never resets, so refusals need not come in a row to close the link.
    if (++m_refusals >= lobbyproto::kRefusalsBeforeClose) {
        LogLine(Who() + QStringLiteral(": closed after %1 refused messages").arg(m_refusals));
        Close();
    }
}

void CSession::Close() {
    if (m_closing)
        return;
    // Set before CloseLink, so any Send made afterwards drops its frame.
    m_closing = true;
    m_sink.CloseLink();
}

} // namespace lobby
