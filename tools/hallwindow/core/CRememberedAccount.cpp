/*
 * Keeps the sign-in page's server, TLS switch, user, remember flag and last room in QSettings, and
 * hands the password only to the injected secret store, never to the settings. Each call opens its
 * own QSettings through open(), so no settings object or cached value lives between calls. Keep
 * writes an accepted sign-in, then stores or clears the password by its remember flag. Load reads
 * the same keys back and asks the store only when remember is set.
 */
#include "tools/hallwindow/core/CRememberedAccount.h"

#include <QSettings>
#include <memory>

namespace hallwindow {

namespace {

const QString kServer = QStringLiteral("account/server");
const QString kTls = QStringLiteral("account/tls");
const QString kUser = QStringLiteral("account/user");
const QString kRemember = QStringLiteral("account/remember");
const QString kRoom = QStringLiteral("lobby/room");

// An empty name picks the per-user native settings under the organisation and application names
// below; any other name opens that file in the native format.
std::unique_ptr<QSettings> open(const QString& file) {
    if (file.isEmpty())
        return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                                           QStringLiteral("billiards"),
                                           QStringLiteral("billiards-hall-window"));
    return std::make_unique<QSettings>(file, QSettings::NativeFormat);
}

} // namespace

CRememberedAccount::CRememberedAccount(ISecretStore& secrets, QString settingsFile)
    : m_secrets(secrets), m_file(std::move(settingsFile)) {}

Account CRememberedAccount::Load() const {
    const auto settings = open(m_file);
    Account a;
    a.server = settings->value(kServer).toString();
    a.tls = settings->value(kTls, false).toBool();
    a.user = settings->value(kUser).toString();
    a.remember = settings->value(kRemember, false).toBool();
    // Without both a server and a user the store is not asked; a lookup that finds nothing leaves
    // the password empty.
    if (a.remember && !a.server.isEmpty() && !a.user.isEmpty())
        a.password = m_secrets.Lookup(a.server, a.user).value_or(QString());
    return a;
}

int CRememberedAccount::Room() const {
    return open(m_file)->value(kRoom, 0).toInt();
}

void CRememberedAccount::Keep(const Account& account) {
    const auto settings = open(m_file);
    settings->setValue(kServer, account.server);
    settings->setValue(kTls, account.tls);
    settings->setValue(kUser, account.user);
    settings->setValue(kRemember, account.remember);
    if (account.remember)
        m_secrets.Store(account.server, account.user, account.password);
    else
        m_secrets.Clear(account.server, account.user);
}

void CRememberedAccount::Forget(const Account& account) {
    // A still-ticked account keeps everything; only an un-ticked one clears the saved flag and the
    // stored secret, leaving server and user in the settings.
    if (account.remember)
        return;
    open(m_file)->setValue(kRemember, false);
    m_secrets.Clear(account.server, account.user);
}

void CRememberedAccount::KeepRoom(int room) {
    open(m_file)->setValue(kRoom, room);
}

} // namespace hallwindow
