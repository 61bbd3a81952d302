/*
 * Keeps, per account key and per address, a deque of failure times and a count of attempts still
 * running. Start admits an attempt only while pruned failures plus running attempts stay under
 * each limit. One of Failed, Succeeded or Abandoned must then end it, and each first takes it off
 * the running counts.
 */
#include "tools/lobby/store/CSignInLimiter.h"

#include <utility>

namespace lobby {

namespace {
// Past this many keys, keys whose failures all left the window are dropped,
// so that attempts under ever new names cannot grow the tables without end.
constexpr int kSweepAbove = 4096;
} // namespace

CSignInLimiter::CSignInLimiter(const CSignInLimits& limits, std::function<int64_t()> clockMs)
    : m_limits(limits), m_clockMs(std::move(clockMs)) {}

int CSignInLimiter::Count(CFailures& failures, const QString& key, int64_t now) const {
    auto it = failures.find(key);
    if (it == failures.end())
        return 0;
    std::deque<int64_t>& times = it.value();
    // Failures are pushed in clock order, so the oldest sit at the front; with a 900000 ms window,
    // a failure at 0 leaves once now reaches 900000.
    while (!times.empty() && now - times.front() >= m_limits.windowMs)
        times.pop_front();
    // A key whose failures have all left the window is erased, so the tables also shrink as they
    // are read.
    if (times.empty()) {
        failures.erase(it);
        return 0;
    }
    return static_cast<int>(times.size());
}

void CSignInLimiter::SweepIfLarge(CFailures& failures, int64_t now) const {
    if (failures.size() <= kSweepAbove)
        return;
    for (auto it = failures.begin(); it != failures.end();) {
        // The newest failure is at the back; once it has left the window, none of the key's
        // failures remain in it.
        if (it.value().empty() || now - it.value().back() >= m_limits.windowMs)
            it = failures.erase(it);
        else
            ++it;
    }
}

bool CSignInLimiter::Start(const QString& accountKey, const QString& address) {
    const int64_t now = m_clockMs();
    // With perAccount 5, three stored failures plus two attempts under way give 5, and the next
    // start is refused.
    if (Count(m_accounts, accountKey, now) + m_runningAccounts.value(accountKey) >=
            m_limits.perAccount ||
        Count(m_addresses, address, now) + m_runningAddresses.value(address) >= m_limits.perAddress)
        return false;
    ++m_runningAccounts[accountKey];
    ++m_runningAddresses[address];
    return true;
}

void CSignInLimiter::EndAttempt(const QString& accountKey, const QString& address) {
    const auto end = [](QHash<QString, int>& running, const QString& key) {
        const auto it = running.find(key);
        // Counts that reach zero are erased, so the running tables hold only keys with attempts
        // under way.
        if (it != running.end() && --it.value() <= 0)
            running.erase(it);
    };
    end(m_runningAccounts, accountKey);
    end(m_runningAddresses, address);
}

void CSignInLimiter::Failed(const QString& accountKey, const QString& address) {
    EndAttempt(accountKey, address);
    const int64_t now = m_clockMs();
    SweepIfLarge(m_accounts, now);
    SweepIfLarge(m_addresses, now);
    m_accounts[accountKey].push_back(now);
    m_addresses[address].push_back(now);
}

void CSignInLimiter::Succeeded(const QString& accountKey, const QString& address) {
    EndAttempt(accountKey, address);
    m_accounts.remove(accountKey);
}

void CSignInLimiter::Abandoned(const QString& accountKey, const QString& address) {
    EndAttempt(accountKey, address);
}

} // namespace lobby
