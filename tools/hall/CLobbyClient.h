#pragma once
// The hall's one connection to the lobby. It signs up (when asked), signs
// in, enters the room and takes the seat (sits, watches or opens the table
// as a private one), then asks for a bot when asked: one request at a time,
// each answered by the reply that repeats its seq within the time allowed.
// Every frame is read through the lobby's message library; an `error`
// reply, a reply the hall cannot read, a closed connection or a lobby that
// does not answer in time ends the attempt with Failed.
//
// After Seated the connection stays open for as long as the table is: the
// lobby takes a closed connection for the person gone and frees his seat.
// A `ping` every half minute keeps a quiet connection from looking dead
// through a long game. SignOut ends it.

#include "tools/hall/CHallOptions.h"
#include "tools/hall/CLobbyConnection.h"
#include "tools/hall/LobbyTable.h"

#include "game/lobbyproto/PlayerMessages.h"

#include <QObject>
#include <QString>
#include <QUrl>
#include <functional>

namespace hall {

class CLobbyClient : public QObject {
    Q_OBJECT
public:
    using LineSink = std::function<void(const QString&)>;

    // `options.lobby` says what to do; `password` is the account's. Each
    // step may take `options.waitSeconds`. `log` gets what the client does;
    // it never gets the password.
    CLobbyClient(const CHallOptions& options, QString password, LineSink log);
    ~CLobbyClient() override;

    // Connects and starts the steps. False with `error` set when the
    // connection cannot even be tried (a certificate file without one).
    bool Start(std::string& error);

    // After Seated: signs out; Closed follows when the lobby has closed the
    // connection (or after a few seconds, when the hall closes it itself).
    // False, with nothing to follow, when the connection has already ended.
    bool SignOut();

    // How often a seated hall pings the lobby (the tests shorten it).
    void SetKeepAliveMs(int ms) { m_connection.SetKeepAliveMs(ms); }

    // The table given, once Seated.
    const CLobbyTable& Table() const { return m_table; }
    QUrl Url() const;

signals:
    void Seated();
    // Why the hall got no table: the lobby's own text and code for an
    // `error` reply.
    void Failed(const QString& why);
    // The connection ended after Seated: by SignOut, or by the lobby (then
    // `why` says how).
    void Closed(const QString& why);

private:
    enum class Step { Connecting, Waiting, Seated, SigningOut, Done };

    // Sends the next step's request; `next` takes its reply.
    template <class Reply, class M>
    void Ask(const M& message, void (CLobbyClient::*next)(const Reply&));
    void SignIn();
    void OnSignedUp(const lobbyproto::SignedUp& made);
    void OnWelcome(const lobbyproto::Welcome& welcome);
    void OnRoom(const lobbyproto::RoomState& room);
    void TakeSeat();
    void OnSeat(const lobbyproto::SeatGiven& given);
    void OnBotTable(const lobbyproto::TableChanged& changed);
    void BeSeated();
    void OnEvent(const lobbyproto::Envelope& envelope);
    void OnClosed(const QString& why);
    void Refuse(const QString& why);
    void Fail(const QString& why);
    void SeeTable(const lobbyproto::TableInfo& table);
    bool Waiting() const { return m_step < Step::Seated; }

    CHallOptions m_options;
    CHallLobby m_lobby;
    QString m_password;
    LineSink m_log;
    CLobbyConnection m_connection;
    Step m_step = Step::Connecting;
    QString m_request; // the type of the request waiting for its reply
    CLobbyTable m_table;
};

} // namespace hall
