#pragma once
// Where a remembered password is kept: the desktop's secret store, never a
// settings file. A store that is unavailable keeps nothing and says so by
// its answers; it never stops the hall.

#include <QString>
#include <optional>

namespace hallwindow {

class ISecretStore {
public:
    virtual ~ISecretStore() = default;

    // False when the password could not be kept.
    virtual bool Store(const QString& server, const QString& user, const QString& password) = 0;
    // Nothing when no password is kept for them, or the store cannot be
    // reached.
    virtual std::optional<QString> Lookup(const QString& server, const QString& user) = 0;
    virtual void Clear(const QString& server, const QString& user) = 0;
};

} // namespace hallwindow
