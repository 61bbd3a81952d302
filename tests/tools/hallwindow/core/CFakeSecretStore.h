/*
 * Keeps passwords in a map keyed by server and user, so Store overwrites an earlier entry and
 * always reports success, Lookup gives nullopt for an unknown pair, and Clear erases. kept is
 * public so tests can inspect it directly.
 */
#pragma once
// A secret store in memory, by server and user.

#include "tools/hallwindow/core/ISecretStore.h"

#include <map>
#include <utility>

namespace hallwindow::test {

class CFakeSecretStore : public ISecretStore {
public:
    bool Store(const QString& server, const QString& user, const QString& password) override {
        kept[{server, user}] = password;
        return true;
    }
    std::optional<QString> Lookup(const QString& server, const QString& user) override {
        const auto it = kept.find({server, user});
        return it == kept.end() ? std::nullopt : std::optional(it->second);
    }
    void Clear(const QString& server, const QString& user) override { kept.erase({server, user}); }

    std::map<std::pair<QString, QString>, QString> kept;
};

} // namespace hallwindow::test
