#pragma once
// Brings every load player through the lobby to his table: sign-ins started
// at a steady rate (and never more than a few under way at once, since the
// lobby counts attempts under way from one address against its limit), the
// room entered, and once a table's players and watchers are all in its room
// they sit (seats 0 and 1) or watch; the table is handed on when all of them
// hold their grants for one desk of one table server. The tables fill the
// rooms the lobby lists, in its order.

#include "bench/load/CLobbyPlayer.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <QUrl>
#include <chrono>
#include <memory>
#include <optional>
#include <vector>

namespace load {

struct CSeatedTable {
    int table = 0; // from 0
    QString host;
    long port = 0;
    uint16_t desk = 0;
    std::vector<uint32_t> ids; // each role's person
};

class ILobbySeaterOwner {
public:
    virtual ~ILobbySeaterOwner() = default;
    virtual void OnTableSeated(const CSeatedTable& table) = 0;
    // Every player signed in, or failed to.
    virtual void OnSignInsDone() = 0;
};

struct CSeaterFigures {
    int64_t signedIn = 0;
    int64_t seated = 0;
    int64_t retries = 0; // requests the lobby refused for the moment
    int64_t failed = 0;  // players that never reached their seat
    QString firstFailure;
    double signInS = 0;                 // first sign-in sent → last one answered
    std::vector<int64_t> signInUs;      // sign-in sent → welcome
    std::vector<int64_t> sitUs;         // sit (or watch) sent → seat
    std::vector<int64_t> seatToLoginUs; // seat → table login answered
    std::vector<int64_t> sitToLoginUs;
};

class CLobbySeater final : public QObject, private ILobbyPlayerOwner {
public:
    CLobbySeater(ILobbySeaterOwner& owner, const QUrl& url, int tables, int watchers,
                 double signInRate, bool signUp);
    ~CLobbySeater() override;

    void Start();
    // Nothing more is started or reported.
    void Stop();
    // A role of a seated table logged in at its table server.
    void LoggedIn(int table, int role);
    const CSeaterFigures& Figures() const { return m_figures; }

private:
    using Clock = std::chrono::steady_clock;
    struct CRole {
        Clock::time_point signInSent, sitSent, seated;
        std::optional<lobbyproto::SeatInfo> seat;
        uint32_t id = 0;
        bool inRoom = false;
        bool loggedIn = false;
    };

    void OnSignedIn(int player, const lobbyproto::Person& me,
                    const std::vector<lobbyproto::RoomInfo>& rooms) override;
    void OnInRoom(int player) override;
    void OnSeat(int player, const lobbyproto::SeatInfo& seat) override;
    void OnRetry(int player) override;
    void OnFailed(int player, const QString& why) override;

    void Pace();
    bool Lay(const std::vector<lobbyproto::RoomInfo>& rooms);
    void SignInEnded();
    CRole& RoleOf(int player) { return m_roles[static_cast<std::size_t>(player)]; }
    int TableOf(int player) const { return player / m_nPerTable; }

    ILobbySeaterOwner& m_owner;
    QUrl m_url;
    int m_nTables;
    int m_nPerTable;
    double m_rate;
    bool m_bSignUp;
    std::vector<std::unique_ptr<CLobbyPlayer>> m_players;
    std::vector<CRole> m_roles;
    std::vector<std::pair<int, int>> m_layout; // each table's room and number there
    QTimer m_pace;
    QElapsedTimer m_clock;
    Clock::time_point m_firstSignIn;
    int m_nStarted = 0;
    int m_nInFlight = 0;
    int m_nSignInsEnded = 0;
    bool m_bStopped = false;
    CSeaterFigures m_figures;
};

} // namespace load
