#pragma once
// What every connection to the lobby does with its frames: each is checked
// as an envelope before the session sees it, and a connection that keeps
// sending what is not a message is closed.

#include "game/lobbyproto/Dispatch.h"
#include "game/lobbyproto/ErrorCodes.h"
#include "tools/lobby/service/IFrameSink.h"

namespace lobby {

class CSession {
public:
    explicit CSession(IFrameSink& sink) : m_sink(sink) {}
    virtual ~CSession() = default;
    CSession(const CSession&) = delete;
    CSession& operator=(const CSession&) = delete;

    void ReceiveText(const QByteArray& frame);
    void ReceiveBinary();
    // The connection ended, whoever ended it; called once.
    virtual void Closed() = 0;

    template <class M> void Send(const M& message, std::optional<int64_t> seq = {}) {
        if (!m_closing)
            m_sink.SendFrame(lobbyproto::Encode(message, seq));
    }
    void SendError(lobbyproto::ErrorCode code, std::optional<int64_t> seq,
                   const QString& detail = {});
    void Close();
    bool Closing() const { return m_closing; }
    QString PeerAddress() const { return m_sink.PeerAddress(); }

protected:
    virtual void Handle(const lobbyproto::Envelope& envelope) = 0;
    // Decodes with `list` and calls `handler`; a fault is refused.
    template <class List, class F>
    void DispatchOn(List list, const lobbyproto::Envelope& envelope, F&& handler) {
        QString error;
        const auto fault = lobbyproto::Dispatch(list, envelope, std::forward<F>(handler), error);
        if (fault == lobbyproto::DispatchFault::UnknownType)
            Refuse(lobbyproto::ErrorCode::UnknownType, envelope.seq, error);
        else if (fault == lobbyproto::DispatchFault::BadFields)
            Refuse(lobbyproto::ErrorCode::BadMessage, envelope.seq, error);
    }
    // A message that is not one: answered, counted, and the connection
    // closed at the limit.
    void Refuse(lobbyproto::ErrorCode code, std::optional<int64_t> seq, const QString& detail);
    virtual QString Who() const = 0;

private:
    IFrameSink& m_sink;
    int m_refusals = 0;
    bool m_closing = false;
};

} // namespace lobby
