#pragma once
// One connection of a load table, a player or a watcher, on the client's
// own connection machine (CTableConnection, here on an epoll socket): the
// login, keys, sequence checks, keep-alives and reconnects are the real
// client's. It simulates nothing: what it receives goes to its owner, and
// it sends what its owner hands it, bytes recorded from a pilot table.

#include "bench/load/CEpollSock.h"
#include "game/protocol/CTableConnection.h"
#include "game/protocol/IConnectionReporter.h"
#include "tools/bot/client/CBotClient.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace load {

class ILoadClientOwner {
public:
    virtual ~ILoadClientOwner() = default;
    virtual void OnLoggedIn(int role) = 0;
    virtual void OnBilliards(int role, uint16_t type, std::span<const uint8_t> body) = 0;
    virtual void OnDropped(int role) = 0; // the connection failed; it reconnects by itself
    virtual void OnBack(int role) = 0;    // a player back in the running game
    virtual void OnEnded(int role, bool normal) = 0;
};

class CLoadClient final : private protocol::IConnectionReporter, private protocol::IMessageHandler {
public:
    CLoadClient(ILoadClientOwner& owner, int role, const bot::CBotSettings& settings);
    ~CLoadClient() override;
    CLoadClient(const CLoadClient&) = delete;
    CLoadClient& operator=(const CLoadClient&) = delete;

    void Connect();
    bool Send(uint16_t type, std::span<const uint8_t> body);
    void Agree();
    void ExitGame(); // by force: the table ends
    void Close();
    bool LoggedIn() const { return m_bLoggedIn; }
    bool Ended() const { return m_bEnded; }

private:
    void ShowTimedDialog(const std::string& text, int ms) override;
    void ShowModalMessage(const std::string& text) override;
    void ShowEndMessage(const std::string& text) override;
    void CloseTable() override;
    bool HandleMessage(uint16_t type, std::span<const uint8_t> body) override;
    void HandleTable(uint16_t type, std::span<const uint8_t> body);
    void End(bool normal);

    ILoadClientOwner& m_owner;
    int m_nRole;
    bot::CBotSettings m_settings;
    CEpollSock m_socket;
    std::unique_ptr<protocol::CTableConnection> m_connection;
    bool m_bLoggedIn = false;
    bool m_bEnded = false;
};

} // namespace load
