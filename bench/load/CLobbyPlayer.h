#pragma once
// One load player's connection to the lobby, as a hall holds it: it signs in
// (after signing up, when asked to), enters its room and waits; told to, it
// sits at or watches a table and hands the seat it was given to its owner.
// The connection stays open while the player is at the table. What the lobby
// refuses for the moment (too many tries, no table server yet) is tried
// again after a pause; anything else ends the player.

#include "game/lobbyproto/Records.h"

#include <QObject>
#include <QString>
#include <QTimer>
#include <QUrl>
#include <QWebSocket>
#include <cstdint>

namespace load {

class ILobbyPlayerOwner {
public:
    virtual ~ILobbyPlayerOwner() = default;
    virtual void OnSignedIn(int player, const lobbyproto::Person& me,
                            const std::vector<lobbyproto::RoomInfo>& rooms) = 0;
    virtual void OnInRoom(int player) = 0;
    virtual void OnSeat(int player, const lobbyproto::SeatInfo& seat) = 0;
    virtual void OnRetry(int player) = 0;
    virtual void OnFailed(int player, const QString& why) = 0;
};

struct CLobbyPlace {
    int room = 0;
    int table = 0;
    int seat = 0;
    bool watch = false;
};

class CLobbyPlayer final : public QObject {
public:
    CLobbyPlayer(ILobbyPlayerOwner& owner, int player, QUrl url, QString user, bool signUp);
    ~CLobbyPlayer() override;
    CLobbyPlayer(const CLobbyPlayer&) = delete;
    CLobbyPlayer& operator=(const CLobbyPlayer&) = delete;

    // Connects and signs in; OnSignedIn follows.
    void SignIn();
    // Enters the room; OnInRoom follows.
    void Enter(int room);
    // Sits or watches; OnSeat follows.
    void Take(const CLobbyPlace& place);

private:
    enum class Step { Idle, SigningUp, SigningIn, Entering, InRoom, Taking, Seated, Failed };

    void Opened();
    void Received(const QString& text);
    void Refused(const QString& code, const QString& text);
    void Send(const QByteArray& frame);
    void Again(); // the current step, sent once more
    void Fail(const QString& why);

    ILobbyPlayerOwner& m_owner;
    int m_nPlayer;
    QUrl m_url;
    QString m_sUser;
    bool m_bSignUp;
    int m_nRoom = 0;
    CLobbyPlace m_place;
    Step m_step = Step::Idle;
    int m_nRetries = 0;
    QWebSocket m_socket;
    QTimer m_retry;
};

} // namespace load
