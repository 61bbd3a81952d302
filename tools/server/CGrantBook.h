#pragma once
// The grants a lobby gave this table server: each admits one person to one
// seat (or to watch) at one desk until it expires. A grant admits one login;
// while its holder keeps his seat with no connection (a player waiting to
// come back), the same grant lets him in again. Grant ids seen before are
// refused, so a replayed grant message opens no seat. Plain C++ with an
// injected clock, so that every case is a table of tests.

#include "lobby/TablePerson.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace server {

struct CGrant {
    std::string id; // the lobby's random grant id, as bytes
    TablePerson person;
    uint16_t desk = 0;
    int seat = 0;       // the seat taken, or the seat watched
    bool watch = false; // a watcher's grant
    int64_t expiresMs = 0;
};

class CGrantBook {
public:
    // Milliseconds since the epoch.
    using Clock = std::function<int64_t()>;

    enum class Offer { Held, Replayed, Expired, Full };
    // Best first: of several grants of one person, the first in this order decides.
    enum class Verdict { Admit, Readmit, Used, Expired, OtherSeat, NoGrant };
    struct Check {
        Verdict verdict = Verdict::NoGrant;
        std::optional<CGrant> grant; // the grant that admits (Admit, Readmit)
        bool Admits() const { return verdict == Verdict::Admit || verdict == Verdict::Readmit; }
    };

    // At most this many grants are held at once, and as many ids remembered.
    static constexpr std::size_t kMaxGrants = 100000;
    // How long a grant that can no longer admit is kept to say why a login
    // fails ("grant expired", "grant already used") before it is forgotten.
    static constexpr int64_t kTombstoneMs = 10 * 60 * 1000;

    explicit CGrantBook(Clock clock, std::size_t maxGrants = kMaxGrants);

    // A grant from the lobby: held unless its id was seen before, it has
    // already expired, or the book is full.
    Offer Add(CGrant grant);
    // The lobby takes back a grant nobody logged in with; false for one that
    // is unknown or already admitted somebody (he keeps his seat).
    bool Revoke(const std::string& id);

    // Which grant, if any, admits this login; nothing changes yet.
    Check Find(uint32_t personId, uint16_t desk, int seat, bool watch);
    // The login was admitted on grant `id`: it admits no second one.
    void Admitted(const std::string& id);
    // His connection ended and the table keeps his seat: he may come back.
    void Away(const std::string& id);
    // He left the table for good; false when he was not admitted on `id`.
    bool Release(const std::string& id);

    // The grants whose holders are away from a seat the table keeps.
    std::vector<CGrant> AwayGrants() const;

    // The reason a refused login is closed with, as the log shows it.
    static const char* ReasonOf(Verdict verdict);

private:
    enum class State { Open, InUse, Away, Spent, Expired };
    struct Entry {
        CGrant grant;
        State state = State::Open;
        int64_t forgetAtMs = 0; // for Spent and Expired
    };

    // Forgets what no longer matters; at most once a second of the clock.
    void Purge(int64_t now);
    void Remember(const std::string& id, int64_t untilMs);
    // Open grants past their expiry are expired whether purged yet or not.
    static State StateAt(const Entry& entry, int64_t now);

    Clock m_clock;
    std::size_t m_nMax;
    int64_t m_nNextPurgeMs = 0;
    std::map<std::string, Entry> m_grants;
    // Ids of grants no longer held, remembered until the grant would have
    // expired: a replay after that is refused as expired anyway.
    std::map<std::string, int64_t> m_seen;
};

} // namespace server
