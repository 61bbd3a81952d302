#pragma once
// One WebSocket connection to the lobby, below everything that talks to it
// (the command-line hall's steps, the hall window's director). Each request
// gets its own seq and waits for the reply or `error` that repeats it, each
// within its own deadline; whatever arrives without a request waiting for it
// is an Event. A `ping` every half minute keeps a quiet connection from
// looking dead to the lobby, and a ping the lobby leaves unanswered tells
// the hall that the connection is.

#include "game/lobbyproto/Envelope.h"

#include <QObject>
#include <QString>
#include <QTimer>
#include <QUrl>
#include <QWebSocket>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace hall {

// Why a request got no reply.
struct CLobbyFault {
    enum class Kind {
        Refused,    // the lobby answered with `error`: `code` and its own `text`
        Unreadable, // a reply of another type, or one the hall cannot read
        Deadline,   // no reply within the deadline
        Closed,     // the connection ended first
    };
    Kind kind = Kind::Refused;
    QString code; // the lobby's code, for Refused
    QString text; // Refused: the lobby's text for the player; else what went wrong
};

class CLobbyConnection : public QObject {
    Q_OBJECT
public:
    using FaultSink = std::function<void(const CLobbyFault&)>;

    static constexpr int kKeepAliveMs = 30000;
    // How long Close waits for the lobby to close after `signout`.
    static constexpr int kSignOutWaitMs = 5000;

    explicit CLobbyConnection(QObject* parent = nullptr);
    // Drops the connection without a word: the lobby takes the closed
    // connection for the person gone.
    ~CLobbyConnection() override;

    // ws://HOST:PORT/ or wss://HOST:PORT/.
    static QUrl LobbyUrl(const QString& host, std::uint16_t port, bool tls);

    // Starts connecting; Opened or Closed follows. `caFile` (with wss://) is
    // a certificate to trust besides the system's. False with `error` set,
    // and nothing to follow, when that file holds no certificate.
    bool Open(const QUrl& url, const QString& caFile, std::string& error);
    bool IsOpen() const { return m_state == State::Open; }
    const QUrl& Url() const { return m_url; }

    // How long each request (and the connecting) may take.
    void SetDeadlineMs(int ms) { m_deadlineMs = ms; }
    int DeadlineMs() const { return m_deadlineMs; }
    void SetKeepAliveMs(int ms) { m_keepAlive.setInterval(ms); }

    // Sends `message` and hands the reply of type Reply that repeats its seq
    // to `onReply`; anything else that ends the wait goes to `onFault`.
    // Either is called once, later, from the event loop; neither when Close
    // or Abort ends the wait. False, with nothing to follow, when the
    // connection is not open.
    template <class Reply, class M>
    bool Request(const M& message, std::function<void(const Reply&)> onReply, FaultSink onFault) {
        auto read = [onReply = std::move(onReply)](const lobbyproto::Envelope& e, QString& why) {
            std::optional<Reply> reply = lobbyproto::Decode<Reply>(e, why);
            if (reply && onReply)
                onReply(*reply);
            return reply.has_value();
        };
        if (!IsOpen())
            return false;
        const std::int64_t seq = NextSeq();
        SendText(lobbyproto::Encode(message, seq));
        Track(seq, QLatin1String(M::kType), QLatin1String(Reply::kType), std::move(read),
              std::move(onFault));
        return true;
    }

    // Sends `message` with a seq of its own and waits for nothing: what the
    // lobby answers (an `error` among it) comes as an Event. False when the
    // connection is not open.
    template <class M> bool Post(const M& message) {
        if (!IsOpen())
            return false;
        SendText(lobbyproto::Encode(message, NextSeq()));
        return true;
    }

    // Sends `signout` and closes once the lobby has (or after
    // kSignOutWaitMs); Closed with an empty reason follows. Requests still
    // waiting are dropped. False, with nothing to follow, when the
    // connection is not open.
    bool Close();
    // Ends the connection at once, quietly: no callback, no signal.
    void Abort();

signals:
    void Opened();
    // A message no request was waiting for (an `error` among them).
    void Event(const lobbyproto::Envelope& envelope);
    // A frame the hall cannot read that answers no request it can name.
    void Unreadable(const QString& why);
    // The connection could not be made, or ended: `why` says how; empty
    // after Close.
    void Closed(const QString& why);

private:
    enum class State { Idle, Connecting, Open, Closing };
    using Reader = std::function<bool(const lobbyproto::Envelope&, QString&)>;
    struct Pending {
        QString request;
        QString reply;
        Reader read;
        FaultSink fault;
        std::unique_ptr<QTimer> deadline;
    };

    std::int64_t NextSeq();
    void SendText(const QByteArray& text);
    void Track(std::int64_t seq, QString request, QString reply, Reader read, FaultSink fault);
    void OnConnected();
    void OnText(const QString& text);
    void OnDisconnected();
    void OnConnectDeadline();
    void OnRequestDeadline(std::int64_t seq);
    void Ping();
    // Ends the connection: every waiting request fails with Closed (the
    // text from `waitingWhy` and the request's type), then Closed(why).
    void Drop(const QString& why, const std::function<QString(const QString&)>& waitingWhy);
    void StopTimers();
    QString CloseReason() const;

    QWebSocket m_socket;
    QUrl m_url;
    State m_state = State::Idle;
    int m_deadlineMs = 20000;
    QTimer m_connectDeadline;
    QTimer m_keepAlive;
    QTimer m_signOutWait;
    std::int64_t m_seq = 0;
    std::map<std::int64_t, Pending> m_pending;
    QString m_sslError; // the first certificate fault, for the reason
};

} // namespace hall
