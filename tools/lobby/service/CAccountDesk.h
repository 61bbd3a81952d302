#pragma once
// Sign-ups and sign-ins with their Argon2id work on a pool of worker
// threads: a sign-in costs tens of milliseconds of processor time, and on
// the lobby's thread every other player's messages would wait behind it.
// The database stays on this thread (a Qt SQL connection belongs to the
// thread that opened it): the store's halves run here, the work between
// them on the pool, at most as many at once as the machine has cores (each
// one holds the hash's memory while it runs).

#include "tools/lobby/store/CLobbyStore.h"

#include <QObject>
#include <QThreadPool>
#include <functional>

namespace lobby {

class CAccountDesk : public QObject {
public:
    using Done = std::function<void(const PersonOrError&)>;

    // `threads` 0: one per core.
    explicit CAccountDesk(CLobbyStore& store, int threads = 0);
    // Waits for the work under way; its answers are dropped.
    ~CAccountDesk() override;
    CAccountDesk(const CAccountDesk&) = delete;
    CAccountDesk& operator=(const CAccountDesk&) = delete;

    // `done` is called on this object's thread, at once for what is refused
    // before any work, and never when `context` is gone by then.
    void SignUp(const lobbyproto::SignUp& request, QObject* context, Done done);
    void SignIn(const QString& user, const QString& password, const QString& address,
                QObject* context, Done done);

private:
    // Runs `attempt`'s work on the pool, then `finish` and `done` here.
    template <class Attempt, class Finish>
    void Run(Attempt attempt, Finish finish, QObject* context, Done done);

    CLobbyStore& m_store;
    QThreadPool m_pool;
};

} // namespace lobby
