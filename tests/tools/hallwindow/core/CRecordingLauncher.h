#pragma once
// A table launcher that records the tables it is handed and the invitations
// passed to them; the test closes the table and agrees for the program.

#include "tools/hallwindow/core/ITableLauncher.h"

#include <utility>
#include <vector>

namespace hallwindow::test {

class CRecordingLauncher : public ITableLauncher {
public:
    void SetHooks(Hooks hooks) override { m_hooks = std::move(hooks); }
    bool Launch(const hall::CLobbyTable& table, std::string& error) override {
        launched.push_back(table);
        if (!fail.empty())
            error = fail;
        return fail.empty();
    }
    bool PassInvitation(const QString& fromUser, int joinedId, std::string&) override {
        passed.emplace_back(fromUser, joinedId);
        return true;
    }

    // What the program would do.
    void CloseTable() const {
        if (m_hooks.closed)
            m_hooks.closed();
    }
    void Agree(int joinedId) const {
        if (m_hooks.agreed)
            m_hooks.agreed(joinedId);
    }

    std::vector<hall::CLobbyTable> launched;
    std::vector<std::pair<QString, int>> passed;
    std::string fail; // non-empty: Launch fails with it

private:
    Hooks m_hooks;
};

} // namespace hallwindow::test
