#pragma once
// What the sign-in page starts with next time: the server, TLS switch, user
// and room last used (the user's settings of the hall window), and the
// password only when the player asked for it to be remembered, and then
// only in the secret store. The settings never hold a password.

#include "tools/hallwindow/core/IHallActions.h"
#include "tools/hallwindow/core/ISecretStore.h"

#include <QString>

namespace hallwindow {

class CRememberedAccount {
public:
    // `settingsFile` empty: the hall window's settings in the user's config
    // folder.
    CRememberedAccount(ISecretStore& secrets, QString settingsFile = {});

    Account Load() const;
    // The room last entered; 0 when none.
    int Room() const;

    // Keeps the account of a sign-in the lobby accepted; the password goes
    // to the secret store when `remember` is ticked.
    void Keep(const Account& account);
    // Un-ticking `remember` forgets the password at once.
    void Forget(const Account& account);
    void KeepRoom(int room);

private:
    ISecretStore& m_secrets;
    QString m_file;
};

} // namespace hallwindow
