/*
 * Holds the rules of one table: who occupies its two seats and its watchers, and, when private,
 * who may come. The opener, an invitee by user key, or a matching password admits a person. The
 * password is kept only as a SHA-256 digest and compared without an early exit. Occupants lists
 * seats then watchers and underlies the queries over everyone at the table.
 */
#include "tools/lobby/service/CTableState.h"

#include "game/lobbyproto/JsonFields.h"

#include <QCryptographicHash>

namespace lobby {

namespace {

QByteArray Digest(const QString& password) {
    return QCryptographicHash::hash(password.toUtf8(), QCryptographicHash::Sha256);
}

// Digests of equal length compared without an early exit, so the time taken
// says nothing about how much of a guessed password was right.
bool SameDigest(const QByteArray& a, const QByteArray& b) {
    // With no password set the stored digest is empty, so no password ever matches.
    if (a.size() != b.size() || a.isEmpty())
        return false;
    unsigned char diff = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diff == 0;
}

} // namespace

bool CTableState::Empty() const {
    return !seats[0] && !seats[1] && watchers.empty();
}

bool CTableState::HasHuman() const {
    for (const COccupant* o : Occupants())
        if (!o->IsBot())
            return true;
    return false;
}

bool CTableState::Admits(const lobbyproto::Person& person,
                         const std::optional<QString>& password) const {
    // A public table admits everyone, and its opener is admitted even when it is private.
    if (!isPrivate || person.id == opener)
        return true;
    // Invitations are stored as user keys, so the user is compared in that form.
    if (invite.contains(lobbyproto::UserKey(person.user)))
        return true;
    return password && SameDigest(passwordDigest, Digest(*password));
}

void CTableState::MakePrivate(uint32_t openerId, const std::optional<QString>& password,
                              const QStringList& users, bool watchersOk) {
    isPrivate = true;
    opener = openerId;
    // Without a password, only the opener and invitees can come.
    passwordDigest = password ? Digest(*password) : QByteArray();
    // Invitations from an earlier private opening do not carry over.
    invite.clear();
    AddInvitees(users);
    watchersAllowed = watchersOk;
}

void CTableState::AddInvitees(const QStringList& users) {
    for (const QString& u : users) {
        const QString key = lobbyproto::UserKey(u);
        // Each key is kept once, at the place of its first invitation.
        if (!invite.contains(key))
            invite.append(key);
    }
    // The earliest are dropped from the front. With 250 held and 10 new, 260 result and the first
    // 4 are removed.
    if (invite.size() > kInviteesMax)
        invite.remove(0, invite.size() - kInviteesMax);
}

bool CTableState::RemoveInvitee(const QString& user) {
    // Every copy is removed, and the result is true when there was at least one.
    return invite.removeAll(lobbyproto::UserKey(user)) > 0;
}

bool CTableState::Holds(uint32_t person) const {
    for (const COccupant* o : Occupants())
        if (o->person.id == person)
            return true;
    return false;
}

void CTableState::MakePublic() {
    isPrivate = false;
    opener = 0;
    passwordDigest.clear();
    invite.clear();
    watchersAllowed = true;
}

lobbyproto::TableInfo CTableState::Info() const {
    lobbyproto::TableInfo info;
    info.table = id;
    for (int s = 0; s < 2; ++s)
        info.seats[s] = seats[s] ? seats[s]->person.id : 0;
    info.watchers = static_cast<int>(watchers.size());
    info.isPrivate = isPrivate;
    info.watch = watchersAllowed;
    return info;
}

std::vector<lobbyproto::Person> CTableState::Persons() const {
    std::vector<lobbyproto::Person> persons;
    for (const COccupant* o : Occupants())
        persons.push_back(o->person);
    return persons;
}

// Returns a pointer into the seats or the watchers vector, valid until they change.
COccupant* CTableState::FindGrant(const QByteArray& grant) {
    for (auto& s : seats)
        if (s && s->grant == grant)
            return &*s;
    for (COccupant& w : watchers)
        if (w.grant == grant)
            return &w;
    return nullptr;
}

// The pointers refer into this table and hold only while it is unchanged.
std::vector<const COccupant*> CTableState::Occupants() const {
    std::vector<const COccupant*> all;
    for (const auto& s : seats)
        if (s)
            all.push_back(&*s);
    for (const COccupant& w : watchers)
        all.push_back(&w);
    return all;
}

} // namespace lobby
