#pragma once
// Failed sign-ins counted in a sliding window, per account and per address,
// in memory: a restarted lobby forgives them, which costs an attacker a
// restart he cannot cause. Accounts are keyed whether they exist or not, so
// that being refused says nothing about which user names are taken.
// An attempt counts from the moment it starts, as if it had failed, until
// it ends: attempts whose passwords are being checked in parallel cannot
// together pass the limits.

#include <QHash>
#include <QString>
#include <cstdint>
#include <deque>
#include <functional>

namespace lobby {

struct CSignInLimits {
    int perAccount = 5;
    int perAddress = 20;
    int64_t windowMs = 15 * 60 * 1000;
};

class CSignInLimiter {
public:
    CSignInLimiter(const CSignInLimits& limits, std::function<int64_t()> clockMs);

    // Starts an attempt for this account from this address when the limits
    // allow one more; every attempt started ends with one of the three below.
    bool Start(const QString& accountKey, const QString& address);
    void Failed(const QString& accountKey, const QString& address);
    // A right password clears the account's failures (not the address's: one
    // account of his own would otherwise let an attacker reset his count).
    void Succeeded(const QString& accountKey, const QString& address);
    // Neither right nor wrong (the database failed): not counted.
    void Abandoned(const QString& accountKey, const QString& address);

private:
    using CFailures = QHash<QString, std::deque<int64_t>>;
    int Count(CFailures& failures, const QString& key, int64_t now) const;
    void SweepIfLarge(CFailures& failures, int64_t now) const;
    void EndAttempt(const QString& accountKey, const QString& address);

    CSignInLimits m_limits;
    std::function<int64_t()> m_clockMs;
    CFailures m_accounts;
    CFailures m_addresses;
    // Attempts under way, by account key and by address.
    QHash<QString, int> m_runningAccounts;
    QHash<QString, int> m_runningAddresses;
};

} // namespace lobby
