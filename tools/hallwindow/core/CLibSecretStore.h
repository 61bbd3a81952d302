#pragma once
// The remembered password in the desktop's secret store (the Secret Service
// on the session bus, through libsecret), under the schema
// "org.billiards.Hall.Password" with the attributes `server` and `user`.
// Without a secret service on the bus (a bare session, CI) every call fails
// quietly before libsecret is asked: nothing is kept, nothing waits.

#include "tools/hallwindow/core/ISecretStore.h"

#include <QString>
#include <functional>

namespace hallwindow {

class CLibSecretStore : public ISecretStore {
public:
    using LineSink = std::function<void(const QString&)>;

    // `log` gets why a call failed; never a password.
    explicit CLibSecretStore(LineSink log = {});

    bool Store(const QString& server, const QString& user, const QString& password) override;
    std::optional<QString> Lookup(const QString& server, const QString& user) override;
    void Clear(const QString& server, const QString& user) override;

    // Whether a secret service is on the session bus (or can be started by
    // it).
    static bool Available();

private:
    void Log(const QString& line) const;

    LineSink m_log;
};

} // namespace hallwindow
