#pragma once
// Failed sign-ins counted in a sliding window, per account and per address,
// in memory: a restarted lobby forgives them, which costs an attacker a
// restart he cannot cause. Accounts are keyed whether they exist or not, so
// that being refused says nothing about which user names are taken.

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

    // Whether one more attempt may be tried for this account from this address.
    bool Allows(const QString& accountKey, const QString& address);
    void Failed(const QString& accountKey, const QString& address);
    // A right password clears the account's failures (not the address's: one
    // account of his own would otherwise let an attacker reset his count).
    void Succeeded(const QString& accountKey);

private:
    using CFailures = QHash<QString, std::deque<int64_t>>;
    int Count(CFailures& failures, const QString& key, int64_t now) const;
    void SweepIfLarge(CFailures& failures, int64_t now) const;

    CSignInLimits m_limits;
    std::function<int64_t()> m_clockMs;
    CFailures m_accounts;
    CFailures m_addresses;
};

} // namespace lobby
