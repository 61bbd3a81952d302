/*
 * Keeps, reads and forgets one password per server and user in the Secret Service through
 * libsecret's blocking calls. Each public call first asks Available() and returns quietly when the
 * service is neither registered nor activatable on the session bus, so libsecret is never asked
 * then. The attributes are passed as UTF-8 byte arrays that live through the call. A GError's
 * message goes to the log and the error is freed.
 */
#include "tools/hallwindow/core/CLibSecretStore.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>

// GLib names a struct member `signals`, Qt's keyword macro.
#pragma push_macro("signals")
#undef signals
#include <libsecret/secret.h>
#pragma pop_macro("signals")

namespace hallwindow {

namespace {

// Built once and shared by every call; the entry with a null name ends the attribute list, and the
// trailing zero and nullptrs fill the schema's reserved members.
const SecretSchema* schema() {
    static const SecretSchema s = {
        "org.billiards.Hall.Password",
        SECRET_SCHEMA_NONE,
        {{"server", SECRET_SCHEMA_ATTRIBUTE_STRING},
         {"user", SECRET_SCHEMA_ATTRIBUTE_STRING},
         {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING}},
        0,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
    };
    return &s;
}

// Takes a GError's message and frees it.
QString taken(GError* error) {
    const QString message = QString::fromUtf8(error->message);
    g_error_free(error);
    return message;
}

} // namespace

CLibSecretStore::CLibSecretStore(LineSink log) : m_log(std::move(log)) {}

bool CLibSecretStore::Available() {
    const QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return false;
    const QString service = QStringLiteral("org.freedesktop.secrets");
    QDBusConnectionInterface* names = bus.interface();
    // Either running now or startable by the bus on demand; .value() waits for the reply to the
    // list query.
    return names->isServiceRegistered(service) ||
           names->activatableServiceNames().value().contains(service);
}

void CLibSecretStore::Log(const QString& line) const {
    if (m_log)
        m_log(line);
}

bool CLibSecretStore::Store(const QString& server, const QString& user, const QString& password) {
    if (!Available()) {
        Log(QStringLiteral("no secret service on the session bus; the password is not kept"));
        return false;
    }
    const QByteArray s = server.toUtf8();
    const QByteArray u = user.toUtf8();
    // Not const, so it can be overwritten below.
    QByteArray p = password.toUtf8();
    const QByteArray label = QStringLiteral("Billiards hall: %1 at %2").arg(user, server).toUtf8();
    GError* error = nullptr;
    // The nullptr after &error means no cancellation; the attribute pairs end with a nullptr.
    const gboolean stored = secret_password_store_sync(
        schema(), SECRET_COLLECTION_DEFAULT, label.constData(), p.constData(), nullptr, &error,
        "server", s.constData(), "user", u.constData(), nullptr);
    // Overwrites the UTF-8 copy of the password once libsecret has had it; the QString passed in
    // is not touched.
    p.fill('\0');
    // The error is looked at before `stored`, so a failure is logged; no error with FALSE still
    // returns false.
    if (error) {
        Log(QStringLiteral("cannot keep the password: ") + taken(error));
        return false;
    }
    return stored != FALSE;
}

std::optional<QString> CLibSecretStore::Lookup(const QString& server, const QString& user) {
    if (!Available())
        return std::nullopt;
    const QByteArray s = server.toUtf8();
    const QByteArray u = user.toUtf8();
    GError* error = nullptr;
    // The nullptr is the cancellable: the lookup cannot be cancelled.
    gchar* found = secret_password_lookup_sync(schema(), nullptr, &error, "server", s.constData(),
                                               "user", u.constData(), nullptr);
    if (error) {
        Log(QStringLiteral("cannot read the kept password: ") + taken(error));
        return std::nullopt;
    }
    // No error and no match gives nullopt, the same as when no service is there.
    if (!found)
        return std::nullopt;
    QString password = QString::fromUtf8(found);
    secret_password_free(found); // wipes it
    return password;
}

void CLibSecretStore::Clear(const QString& server, const QString& user) {
    if (!Available())
        return;
    const QByteArray s = server.toUtf8();
    const QByteArray u = user.toUtf8();
    GError* error = nullptr;
    secret_password_clear_sync(schema(), nullptr, &error, "server", s.constData(), "user",
                               u.constData(), nullptr);
    // Clearing an entry that was never kept is not an error here; only a GError is logged.
    if (error)
        Log(QStringLiteral("cannot forget the kept password: ") + taken(error));
}

} // namespace hallwindow
