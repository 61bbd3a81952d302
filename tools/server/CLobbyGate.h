#pragma once
// The table server under a lobby: the grants the lobby gives decide which
// table logins are admitted, the lobby hears who was admitted and who left
// for good, and the result of every finished game goes to the lobby and is
// kept until the lobby acknowledges it (sent again after each reconnection).
// While the lobby is away the tables play on and the grants held still
// admit; what the lobby must hear waits for its return. The lobby also hears
// which desks have a table running and who is at each: its registration names
// them and every change follows, so a lobby that restarted (or freed a desk
// while this server was away) hands no running table's desk to another.

#include "game/lobbyproto/ControlMessages.h"
#include "game/protocol/Messages.h"
#include "tools/server/CControlLink.h"
#include "tools/server/CGrantBook.h"
#include "tools/server/ITableHost.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace server {

class CLobbyGate final : private IControlHandler {
public:
    // Whether the table at `desk` still holds a place for the person (a seat
    // while he is away, or his watcher's place).
    using Keeps = std::function<bool(uint16_t desk, uint32_t personId, bool watch)>;
    // Every desk with a table running, and who is at it (the seats first).
    using Desks = std::function<std::map<uint16_t, std::vector<lobbyproto::DeskPerson>>()>;

    // At most this many results wait for the lobby's acknowledgement, and as
    // many other messages for its return; beyond that the oldest go.
    static constexpr std::size_t kMaxWaiting = 10000;

    CLobbyGate(const CLobbySettings& settings, CControlLink::Identity identity, Keeps keeps,
               Desks desks);

    void Start() { m_link.Start(); }

    // The grant that admits this login, or why it is refused.
    CGrantBook::Check Check(const protocol::CTable_Login& login);
    // The table took the login on `grant`; the lobby hears of a first admission.
    void Admitted(uint64_t linkId, const CGrant& grant, bool again);
    // A logged-in connection ended.
    void LinkClosed(uint64_t linkId);
    // Those away from a place no table keeps any more have left for good.
    void Reconcile();
    void GameFinished(const CFinishedGame& game);
    // Tells the lobby of each desk whose table or persons changed since it
    // last heard; nothing while it is away (the registration says it all).
    void ReportDesks();

    const CControlLink& Link() const { return m_link; }
    std::size_t ResultsWaiting() const { return m_results.size(); }

private:
    // IControlHandler
    void OnRegistered(int server) override;
    void OnGrant(const lobbyproto::Grant& grant) override;
    void OnRevoke(const lobbyproto::Revoke& revoke) override;
    void OnAck(const lobbyproto::Ack& ack) override;
    std::vector<uint16_t> DesksInUse() const override;

    // Sends now, or once the lobby is back.
    void Post(const QByteArray& text);

    CGrantBook m_book;
    CControlLink m_link;
    Keeps m_keeps;
    Desks m_desks;
    // What the lobby last heard of each busy desk.
    std::map<uint16_t, std::vector<lobbyproto::DeskPerson>> m_told;
    QString m_sResultPrefix;
    uint64_t m_nResults = 0;
    std::map<uint64_t, std::string> m_linkGrants;     // connection id -> grant id
    std::map<uint64_t, lobbyproto::Result> m_results; // in the order the games ended
    std::deque<QByteArray> m_outbox;
};

} // namespace server
