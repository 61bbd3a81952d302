#pragma once
// The lobby's sessions joined up: the model's changes go to the players of a
// room and to the table servers, a player's seat waits for its server to
// hold the grant, finished games go to the store before they are
// acknowledged, and bots are started once their grant is held.

#include "tools/lobby/service/CAccountDesk.h"
#include "tools/lobby/service/CLobbyConfig.h"
#include "tools/lobby/service/CLobbyModel.h"
#include "tools/lobby/service/IBotRunner.h"
#include "tools/lobby/store/CLobbyStore.h"

#include <QObject>
#include <QTimer>
#include <map>

namespace lobby {

class CPlayerSession;
class CControlSession;

class CLobbyHub : public QObject, public ILobbyEvents {
public:
    CLobbyHub(const CLobbyConfig& config, CLobbyStore& store, IBotRunner& bots);
    ~CLobbyHub() override;

    const CLobbyConfig& Config() const { return m_config; }
    CLobbyModel& Model() { return m_model; }
    CLobbyStore& Store() { return m_store; }
    CAccountDesk& Accounts() { return m_accounts; }
    static int64_t Now();

    // Players.
    void SignedIn(CPlayerSession& session, const lobbyproto::Person& person);
    void PlayerGone(CPlayerSession& session);
    // Hands the grant a sit, watch, open or bot request placed to its server
    // and answers `session` once the server holds it.
    void OrderGrant(CPlayerSession& session, const GrantOrError& order, std::optional<int64_t> seq);
    void SayInRoom(int room, const lobbyproto::Said& said);

    // Table servers.
    void ServerRegistered(CControlSession& session);
    void ServerGone(CControlSession& session);
    void GrantHeld(int server, const QByteArray& grant);
    // Stores a finished game; false with `error` when it could not be.
    bool StoreResult(const CControlSession& session, const lobbyproto::Result& result,
                     QString& error);

    // ILobbyEvents
    void TableChanged(int room, const lobbyproto::TableInfo& table) override;
    void PresenceChanged(int room, const lobbyproto::Presence& presence) override;
    void GrantRevoked(int server, const QByteArray& grant) override;
    void BotStopped(const QByteArray& grant) override;
    void Invited(uint32_t person, const lobbyproto::Invitation& invitation) override;
    void InvitationDeclined(uint32_t person, const lobbyproto::Declined& declined) override;

private:
    struct CPending {
        uint32_t person = 0; // who asked
        std::optional<int64_t> seq;
        int server = 0;
        int64_t deadline = 0;
    };
    void Tick();
    void FailPending(const QByteArray& grant, lobbyproto::ErrorCode code);
    template <class M> void SendToRoom(int room, const M& message);
    template <class M> void SendToPerson(uint32_t person, const M& message);

    const CLobbyConfig& m_config;
    CLobbyStore& m_store;
    IBotRunner& m_bots;
    CLobbyModel m_model;
    std::map<uint32_t, CPlayerSession*> m_players; // signed in, by person id
    std::map<int, CControlSession*> m_servers;     // registered, by server number
    std::map<QByteArray, CPending> m_pending;      // grants the servers have not held yet
    QTimer m_tick;
    // Last, so that it is gone first: the work it waits for at its end
    // touches nothing else of the hub's.
    CAccountDesk m_accounts;
};

} // namespace lobby
