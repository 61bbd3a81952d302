/*
 * Holds the lobby's accounts in a map keyed by ids counted up from 1. Sign-up and sign-in each
 * come in two halves: Start checks the request and builds a work closure, calling that closure
 * passes the shared gate, and Finish applies the closure's result. Each result is remembered under
 * "server/result", so a person's totals change only the first time it is stored, while the players
 * found are returned every time.
 */
#pragma once
// The lobby's store in memory: accounts with clear passwords (it never
// leaves the test), results stored once by id, a switch that makes storing
// fail, and a gate that holds the slow half of sign-ins and sign-ups.

#include "tests/support/tools/lobby/CWorkGate.h"
#include "tools/lobby/store/CLobbyStore.h"

#include <map>
#include <memory>
#include <set>

namespace lobby::test {

class CFakeLobbyStore : public CLobbyStore {
public:
    SignUpStart StartSignUp(const lobbyproto::SignUp& r) override {
        if (Find(r.user))
            return lobbyproto::ErrorCode::UserTaken;
        CSignUpAttempt attempt{r, {}};
        // The copy that Finish later reads loses its password; the closure carries the password
        // instead.
        attempt.request.password.clear();
        // The "hash" is the password itself: it never leaves the test.
        attempt.work = [gate = gate, password = r.password] {
            gate->Pass();
            return CPasswordWork{false, password.toUtf8()};
        };
        return attempt;
    }
    PersonOrError FinishSignUp(const CSignUpAttempt& attempt, const CPasswordWork& work) override {
        ++finished;
        const lobbyproto::SignUp& r = attempt.request;
        // Checked again because another sign-up with the same key may have finished between this
        // attempt's start and its finish.
        if (Find(r.user))
            return lobbyproto::ErrorCode::UserTaken;
        lobbyproto::Person p;
        p.id = m_nextId++;
        p.user = r.user;
        p.nick = r.nick;
        p.sex = r.sex;
        p.head = r.head;
        // A missing hash is stored as an empty password, which StartSignIn never accepts.
        m_accounts[p.id] = {p, QString::fromUtf8(work.hash.value_or(QByteArray()))};
        return p;
    }
    SignInStart StartSignIn(const QString& user, const QString& password,
                            const QString& address) override {
        addresses.push_back(address);
        CSignInAttempt attempt;
        attempt.key = lobbyproto::UserKey(user);
        attempt.address = address;
        const CAccount* a = Find(user);
        // An empty stored password never matches, so bot accounts, made with none, cannot sign in.
        const bool right = a && !a->password.isEmpty() && a->password == password;
        // 0 marks a failed check; ids start at 1, so FinishSignIn never finds an account under it.
        attempt.account = right ? a->person.id : 0;
        attempt.work = [gate = gate, right] {
            gate->Pass();
            return CPasswordWork{right, {}};
        };
        return attempt;
    }
    PersonOrError FinishSignIn(const CSignInAttempt& attempt, const CPasswordWork& work) override {
        ++finished;
        const auto it = m_accounts.find(static_cast<uint32_t>(attempt.account));
        if (!work.verified || it == m_accounts.end())
            return lobbyproto::ErrorCode::WrongPassword;
        return it->second.person;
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
        // A repeated server and result pair leaves every total unchanged, but the known players
        // are still listed in the return value.
        const bool fresh = m_results.insert(server + u'/' + result.result).second;
        for (const lobbyproto::ResultLine& line : result.players) {
            auto it = m_accounts.find(line.id);
            // Lines for ids with no account are skipped and are not returned.
            if (it == m_accounts.end())
                continue;
            lobbyproto::Person& p = it->second.person;
            if (fresh) {
                p.score += line.score;
                // Each comparison adds 1 when true and 0 otherwise, so one line raises at most one
                // of the four counts.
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
        // The same level always gives back the one account, found by its exact user name.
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
    std::shared_ptr<CWorkGate> gate = std::make_shared<CWorkGate>();
    // Both Finish methods count every call, failed ones included.
    int finished = 0; // sign-ins and sign-ups whose second half ran

private:
    struct CAccount {
        lobbyproto::Person person;
        QString password;
    };
    const CAccount* Find(const QString& user) const {
        // Names are compared by their UserKey, not as raw strings, so any two names with the same
        // key count as one account.
        for (const auto& [id, a] : m_accounts)
            if (lobbyproto::UserKey(a.person.user) == lobbyproto::UserKey(user))
                return &a;
        return nullptr;
    }
    std::map<uint32_t, CAccount> m_accounts;
    std::set<QString> m_results;
    uint32_t m_nextId = 1;
};

} // namespace lobby::test
