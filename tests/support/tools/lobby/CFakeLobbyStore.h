#pragma once
// The lobby's store in memory: accounts with clear passwords (it never
// leaves the test), results stored once by id, and a switch that makes
// storing fail.

#include "tools/lobby/store/CLobbyStore.h"

#include <map>
#include <set>

namespace lobby::test {

class CFakeLobbyStore : public CLobbyStore {
public:
    PersonOrError SignUp(const lobbyproto::SignUp& r) override {
        for (const auto& [id, a] : m_accounts)
            if (lobbyproto::UserKey(a.person.user) == lobbyproto::UserKey(r.user))
                return lobbyproto::ErrorCode::UserTaken;
        lobbyproto::Person p;
        p.id = m_nextId++;
        p.user = r.user;
        p.nick = r.nick;
        p.sex = r.sex;
        p.head = r.head;
        m_accounts[p.id] = {p, r.password};
        return p;
    }
    PersonOrError SignIn(const QString& user, const QString& password,
                         const QString& address) override {
        addresses.push_back(address);
        for (const auto& [id, a] : m_accounts)
            if (lobbyproto::UserKey(a.person.user) == lobbyproto::UserKey(user) &&
                !a.password.isEmpty() && a.password == password)
                return a.person;
        return lobbyproto::ErrorCode::WrongPassword;
    }
    std::optional<lobbyproto::Person> PersonById(uint32_t id) override {
        const auto it = m_accounts.find(id);
        return it == m_accounts.end() ? std::nullopt : std::optional(it->second.person);
    }
    std::optional<std::vector<lobbyproto::Person>>
    StoreResult(const QString& server, const lobbyproto::Result& result, QString& error) override {
        if (failResults) {
            error = QStringLiteral("the disk is full");
            return std::nullopt;
        }
        std::vector<lobbyproto::Person> changed;
        const bool fresh = m_results.insert(server + u'/' + result.result).second;
        for (const lobbyproto::ResultLine& line : result.players) {
            auto it = m_accounts.find(line.id);
            if (it == m_accounts.end())
                continue;
            lobbyproto::Person& p = it->second.person;
            if (fresh) {
                p.score += line.score;
                p.wins += line.outcome == lobbyproto::Outcome::Win;
                p.losses += line.outcome == lobbyproto::Outcome::Loss;
                p.draws += line.outcome == lobbyproto::Outcome::Draw;
                p.escapes += line.outcome == lobbyproto::Outcome::Escape;
            }
            changed.push_back(p);
        }
        return changed;
    }
    lobbyproto::Person BotAccount(int level) override {
        const QString user = QStringLiteral("bot%1").arg(level);
        for (const auto& [id, a] : m_accounts)
            if (a.person.user == user)
                return a.person;
        lobbyproto::Person p;
        p.id = m_nextId++;
        p.user = user;
        p.nick = QStringLiteral("电脑%1").arg(level);
        m_accounts[p.id] = {p, QString()};
        return p;
    }

    bool failResults = false;
    std::vector<QString> addresses;

private:
    struct CAccount {
        lobbyproto::Person person;
        QString password;
    };
    std::map<uint32_t, CAccount> m_accounts;
    std::set<QString> m_results;
    uint32_t m_nextId = 1;
};

} // namespace lobby::test
