/*
 * Holds lobby grants by id and moves each one through a short life. A grant is Open until a login
 * is admitted on it (InUse), Away while its holder's kept seat has no connection, Spent once he
 * leaves for good, and Expired once an Open grant passes its expiry. Spent and Expired entries
 * stay for kTombstoneMs to explain refused logins and are then dropped. An id dropped before its
 * expiry is remembered in m_seen until then, so Add refuses a replay. Add, Revoke and Find read
 * the clock and purge first; Admitted, Away and Release do not.
 */
#include "tools/server/CGrantBook.h"

#include <algorithm>

namespace server {

namespace {
// Purge walks every grant, so it runs at most once per this many clock milliseconds, however often
// the book is used.
constexpr int64_t kPurgeEveryMs = 1000;
} // namespace

CGrantBook::CGrantBook(Clock clock, std::size_t maxGrants)
    : m_clock(std::move(clock)), m_nMax(maxGrants) {}

CGrantBook::State CGrantBook::StateAt(const Entry& entry, int64_t now) {
    // Expiry is inclusive: an Open grant expiring at 5000 is Expired when now is 5000.
    return entry.state == State::Open && entry.grant.expiresMs <= now ? State::Expired
                                                                      : entry.state;
}

void CGrantBook::Remember(const std::string& id, int64_t untilMs) {
    m_seen[id] = untilMs;
    if (m_seen.size() > m_nMax) {
        // The id that stops mattering first makes room.
        m_seen.erase(
            std::min_element(m_seen.begin(), m_seen.end(),
                             [](const auto& a, const auto& b) { return a.second < b.second; }));
    }
}

const char* CGrantBook::ReasonOf(Verdict verdict) {
    switch (verdict) {
    case Verdict::Admit:
        return "admitted";
    case Verdict::Readmit:
        return "admitted again";
    case Verdict::NoGrant:
        return "no grant";
    case Verdict::Expired:
        return "grant expired";
    case Verdict::Used:
        return "grant already used";
    case Verdict::OtherSeat:
        return "grant for another seat";
    }
    return "no grant";
}

void CGrantBook::Purge(int64_t now) {
    if (now < m_nNextPurgeMs)
        return;
    m_nNextPurgeMs = now + kPurgeEveryMs;
    for (auto it = m_grants.begin(); it != m_grants.end();) {
        Entry& e = it->second;
        if (e.state == State::Open && e.grant.expiresMs <= now) {
            e.state = State::Expired;
            // The tombstone counts from the expiry, not from the purge: a grant expiring at 1000
            // and purged at 1500 is forgotten from 601000 on.
            e.forgetAtMs = e.grant.expiresMs + kTombstoneMs;
        }
        const bool gone =
            (e.state == State::Spent || e.state == State::Expired) && e.forgetAtMs <= now;
        if (gone) {
            // Only a grant that has not yet expired, such as a Spent one, is remembered here; an
            // id forgotten after its expiry needs no memory, because Add refuses it as expired.
            if (e.grant.expiresMs > now)
                Remember(it->first, e.grant.expiresMs);
            it = m_grants.erase(it);
        } else {
            ++it;
        }
    }
    std::erase_if(m_seen, [now](const auto& entry) { return entry.second <= now; });
}

CGrantBook::Offer CGrantBook::Add(CGrant grant) {
    const int64_t now = m_clock();
    Purge(now);
    // The replay check comes first, so a known id is reported as Replayed even if it has also
    // expired.
    if (m_grants.count(grant.id) != 0 || m_seen.count(grant.id) != 0)
        return Offer::Replayed;
    if (grant.expiresMs <= now)
        return Offer::Expired;
    // Tombstones count toward the limit until they are forgotten.
    if (m_grants.size() >= m_nMax)
        return Offer::Full;
    std::string id = grant.id;
    m_grants.emplace(std::move(id), Entry{std::move(grant), State::Open, 0});
    return Offer::Held;
}

bool CGrantBook::Revoke(const std::string& id) {
    const int64_t now = m_clock();
    Purge(now);
    const auto it = m_grants.find(id);
    if (it == m_grants.end() || StateAt(it->second, now) != State::Open)
        return false;
    // A revoked id is remembered until its expiry, so the same grant offered again is refused as a
    // replay.
    m_seen[id] = it->second.grant.expiresMs;
    if (m_seen.size() > kMaxGrants) {
        // The id that stops mattering first makes room.
        m_seen.erase(
            std::min_element(m_seen.begin(), m_seen.end(),
                             [](const auto& a, const auto& b) { return a.second < b.second; }));
    }
    m_grants.erase(it);
    return true;
}

CGrantBook::Check CGrantBook::Find(uint32_t personId, uint16_t desk, int seat, bool watch) {
    const int64_t now = m_clock();
    Purge(now);
    // The most useful grant of his decides: one that admits, then the reason
    // that tells him most about a grant for this very place, then any other.
    const auto rank = [](State state, bool here) {
        if (!here)
            return Verdict::OtherSeat;
        switch (state) {
        case State::Open:
            return Verdict::Admit;
        case State::Away:
            return Verdict::Readmit;
        case State::InUse:
        case State::Spent:
            return Verdict::Used;
        case State::Expired:
            return Verdict::Expired;
        }
        return Verdict::NoGrant;
    };
    Check best;
    for (const auto& [id, e] : m_grants) {
        if (e.grant.person.id != personId)
            continue;
        const bool here = e.grant.desk == desk && e.grant.watch == watch && e.grant.seat == seat;
        const Verdict v = rank(StateAt(e, now), here);
        // Lower verdicts win, and ties keep the first grant in id order: a Spent grant here (Used)
        // beats an Open one at another desk (OtherSeat), and any Admit beats all others.
        if (static_cast<int>(v) < static_cast<int>(best.verdict)) {
            best.verdict = v;
            best.grant = e.grant;
        }
    }
    if (!best.Admits())
        best.grant.reset();
    return best;
}

void CGrantBook::Admitted(const std::string& id) {
    const auto it = m_grants.find(id);
    if (it != m_grants.end() &&
        (it->second.state == State::Open || it->second.state == State::Away))
        it->second.state = State::InUse;
}

void CGrantBook::Away(const std::string& id) {
    const auto it = m_grants.find(id);
    if (it != m_grants.end() && it->second.state == State::InUse)
        it->second.state = State::Away;
}

bool CGrantBook::Release(const std::string& id) {
    const auto it = m_grants.find(id);
    if (it == m_grants.end() ||
        (it->second.state != State::InUse && it->second.state != State::Away))
        return false;
    it->second.state = State::Spent;
    // The tombstone counts from the release and keeps "grant already used" as the answer for ten
    // minutes.
    it->second.forgetAtMs = m_clock() + kTombstoneMs;
    return true;
}

std::vector<CGrant> CGrantBook::AwayGrants() const {
    std::vector<CGrant> away;
    for (const auto& [id, e] : m_grants)
        if (e.state == State::Away)
            away.push_back(e.grant);
    return away;
}

} // namespace server
