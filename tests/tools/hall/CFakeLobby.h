#pragma once
// A stand-in for the lobby: a WebSocket server on loopback that reads every
// request through the lobby's message library and answers the way the lobby
// does on the path where everything works. A test replaces the answer to a
// request type (an error, a malformed frame, silence) and looks at what the
// hall sent.

#include "game/lobbyproto/Envelope.h"
#include "game/lobbyproto/ErrorCodes.h"
#include "game/lobbyproto/PlayerMessages.h"

#include <QDateTime>
#include <QHostAddress>
#include <QObject>
#include <QSslConfiguration>
#include <QWebSocket>
#include <QWebSocketServer>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace hall::testing {

class CFakeLobby : public QObject {
public:
    using Answer = std::function<void(QWebSocket&, const lobbyproto::Envelope&)>;

    // With `tls` the fake listens for wss:// only, with that configuration's
    // certificate and key.
    explicit CFakeLobby(const std::optional<QSslConfiguration>& tls = std::nullopt)
        : m_server(QStringLiteral("fake lobby"),
                   tls ? QWebSocketServer::SecureMode : QWebSocketServer::NonSecureMode) {
        if (tls)
            m_server.setSslConfiguration(*tls);
        m_server.listen(QHostAddress::LocalHost, 0);
        connect(&m_server, &QWebSocketServer::newConnection, this, [this] {
            while (QWebSocket* s = m_server.nextPendingConnection()) {
                m_sockets.emplace_back(s);
                ++m_connections;
                connect(s, &QWebSocket::textMessageReceived, this,
                        [this, s](const QString& text) { Receive(*s, text); });
                connect(s, &QWebSocket::disconnected, this, [this] { ++m_closed; });
            }
        });
        me.id = 501;
        me.user = QStringLiteral("lee");
        me.nick = QStringLiteral("小李");
        me.sex = 1;
        me.head = 12;
        me.level = 7;
        me.score = 450;
        me.wins = 30;
        me.losses = 12;
        me.draws = 2;
        me.escapes = 4;
        seat.room = 3;
        seat.table = 5;
        seat.host = QStringLiteral("127.0.0.1");
        seat.port = 7100;
        seat.desk = 9;
        seat.expires = QDateTime::currentMSecsSinceEpoch() + 60'000;
    }

    bool Listening() const { return m_server.isListening(); }
    std::string Address() const { return "127.0.0.1:" + std::to_string(m_server.serverPort()); }

    // Replaces the answer to requests of `type`.
    void SetAnswer(const char* type, Answer answer) { m_answers[type] = std::move(answer); }

    // The requests received, in order, as read from the wire.
    const std::vector<lobbyproto::Envelope>& Requests() const { return m_requests; }
    QStringList Types() const {
        QStringList out;
        for (const lobbyproto::Envelope& e : m_requests)
            out << e.type;
        return out;
    }
    const lobbyproto::Envelope* Request(const char* type) const {
        for (const lobbyproto::Envelope& e : m_requests)
            if (e.type == QLatin1String(type))
                return &e;
        return nullptr;
    }
    int Connections() const { return m_connections; }
    // The newest connection.
    QWebSocket* Socket() const { return m_sockets.empty() ? nullptr : m_sockets.back().get(); }
    int Closed() const { return m_closed; }

    template <class M> static void Reply(QWebSocket& s, const M& m, const lobbyproto::Envelope& e) {
        s.sendTextMessage(QString::fromUtf8(lobbyproto::Encode(m, e.seq)));
    }
    static void Refuse(QWebSocket& s, lobbyproto::ErrorCode code, const lobbyproto::Envelope& e) {
        Reply(s, lobbyproto::MakeError(code), e);
    }

    // What the answers carry.
    QString password = QStringLiteral("correct horse");
    lobbyproto::Person me;
    lobbyproto::SeatInfo seat;                 // seat, watch and table follow the request
    std::vector<lobbyproto::TableInfo> tables; // the room's tables
    std::uint32_t botId = 900;

    // The answer of the lobby where everything works.
    void Default(QWebSocket& s, const lobbyproto::Envelope& e) { DefaultAnswer(s, e); }

private:
    void Receive(QWebSocket& s, const QString& text) {
        QString error;
        const std::optional<lobbyproto::Envelope> e =
            lobbyproto::ParseEnvelope(text.toUtf8(), error);
        if (!e)
            return Refuse(s, lobbyproto::ErrorCode::BadMessage, {});
        m_requests.push_back(*e);
        const auto answer = m_answers.find(e->type.toStdString());
        if (answer != m_answers.end())
            return answer->second(s, *e);
        Default(s, *e);
    }

    void DefaultAnswer(QWebSocket& s, const lobbyproto::Envelope& e) {
        using namespace lobbyproto;
        QString error;
        if (e.type == QLatin1String(SignUp::kType)) {
            const auto m = Decode<SignUp>(e, error);
            if (!m)
                return Refuse(s, ErrorCode::BadMessage, e);
            me.user = m->user;
            me.nick = m->nick;
            me.sex = m->sex;
            me.head = m->head;
            password = m->password;
            return Reply(s, SignedUp{me}, e);
        }
        if (e.type == QLatin1String(SignIn::kType)) {
            const auto m = Decode<SignIn>(e, error);
            if (!m || m->user != me.user || m->password != password)
                return Refuse(s, ErrorCode::WrongPassword, e);
            return Reply(s, Welcome{me, {RoomInfo{seat.room, QStringLiteral("新手区"), 1, 10}}}, e);
        }
        if (e.type == QLatin1String(Enter::kType)) {
            const auto m = Decode<Enter>(e, error);
            if (!m)
                return Refuse(s, ErrorCode::BadMessage, e);
            return Reply(s, RoomState{m->room, QStringLiteral("新手区"), tables, {me}}, e);
        }
        if (e.type == QLatin1String(Sit::kType) || e.type == QLatin1String(Watch::kType) ||
            e.type == QLatin1String(Open::kType)) {
            const auto m = Decode<Sit>(e, error);
            if (!m)
                return Refuse(s, ErrorCode::BadMessage, e);
            SeatGiven given{seat};
            given.seat.table = m->table;
            given.seat.seat = m->seat;
            given.seat.watch = e.type == QLatin1String(Watch::kType);
            // Who sits where as a lobby would say: the room's table, and the
            // asker at his seat unless he watches.
            for (const TableInfo& t : tables)
                if (t.table == m->table)
                    given.seat.seats = t.seats;
            if (!given.seat.watch)
                given.seat.seats[std::size_t(m->seat)] = me.id;
            return Reply(s, given, e);
        }
        if (e.type == QLatin1String(Bot::kType)) {
            const auto m = Decode<Bot>(e, error);
            if (!m)
                return Refuse(s, ErrorCode::BadMessage, e);
            TableInfo t;
            t.table = m->table;
            t.seats = {me.id, botId};
            return Reply(s, TableChanged{t}, e);
        }
        if (e.type == QLatin1String(Ping::kType))
            return Reply(s, Pong{}, e);
        if (e.type == QLatin1String(SignOut::kType))
            return s.close();
        Refuse(s, ErrorCode::UnknownType, e);
    }

    QWebSocketServer m_server;
    std::vector<std::unique_ptr<QWebSocket>> m_sockets;
    std::map<std::string, Answer> m_answers;
    std::vector<lobbyproto::Envelope> m_requests;
    int m_connections = 0;
    int m_closed = 0;
};

} // namespace hall::testing
