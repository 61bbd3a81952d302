#pragma once
// The accounts a lobby load run signs in with: one name per player, all
// with one password, made once in the lobby's SQLite file and kept there.

#include <QString>

namespace load {

// The n-th player's user name (n from 0).
QString LoadUser(int n);
// The password of every load account.
QString LoadPassword();

struct CAccountSetup {
    int created = 0;    // accounts that were missing
    double seconds = 0; // what making them took
    QString error;      // empty when every account is there
};

// Makes the accounts 0 … count−1 that the database at `path` (made when
// missing) lacks. They share one Argon2id hash of the one password: setting
// ten thousand accounts up costs one hash, while every sign-in still checks
// the password at the lobby's full cost. Call it while no lobby has the file.
CAccountSetup EnsureAccounts(const QString& path, int count);

} // namespace load
