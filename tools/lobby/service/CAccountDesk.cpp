/*
 * Handles sign-up and sign-in in three steps. The store starts each attempt at once, on the
 * caller's thread, and an error from that start is passed to `done` straight away. Otherwise the
 * attempt's password work runs on a thread pool. Its result is then queued back to the desk's
 * thread, where the store finishes the attempt and `done` runs only if `context` still exists.
 */
#include "tools/lobby/service/CAccountDesk.h"

#include <QPointer>
#include <QThread>
#include <algorithm>

namespace lobby {

CAccountDesk::CAccountDesk(CLobbyStore& store, int threads) : m_store(store) {
    // A thread count of 0 or less means the machine's ideal count, and at least one thread.
    m_pool.setMaxThreadCount(threads > 0 ? threads : std::max(1, QThread::idealThreadCount()));
}

CAccountDesk::~CAccountDesk() {
    // Whatever the work posts back to this object before it is gone is
    // dropped with it.
    m_pool.waitForDone();
}

template <class Attempt, class Finish>
void CAccountDesk::Run(Attempt attempt, Finish finish, QObject* context, Done done) {
    // The QPointer becomes null once `context` is destroyed; that is how a reply to a vanished
    // requester is skipped.
    m_pool.start([this, attempt = std::move(attempt), finish, guard = QPointer<QObject>(context),
                  done = std::move(done)]() mutable {
        // Only the attempt's own work runs on the pool thread; the store is not touched there.
        const CPasswordWork work = attempt.work();
        // Queued to this object's thread, so FinishSignUp and FinishSignIn run where the store is
        // used.
        QMetaObject::invokeMethod(
            this,
            [this, attempt = std::move(attempt), work, finish, guard, done = std::move(done)] {
                // Finished even for a player who is gone: the limits count
                // the attempt until it ends.
                const PersonOrError result = (m_store.*finish)(attempt, work);
                if (guard)
                    done(result);
            },
            Qt::QueuedConnection);
    });
}

void CAccountDesk::SignUp(const lobbyproto::SignUp& request, QObject* context, Done done) {
    SignUpStart start = m_store.StartSignUp(request);
    // On an early error `done` is called before SignUp returns, not later from the event loop.
    if (const auto* code = std::get_if<lobbyproto::ErrorCode>(&start))
        return done(*code);
    Run(std::get<CSignUpAttempt>(std::move(start)), &CLobbyStore::FinishSignUp, context,
        std::move(done));
}

void CAccountDesk::SignIn(const QString& user, const QString& password, const QString& address,
                          QObject* context, Done done) {
    SignInStart start = m_store.StartSignIn(user, password, address);
    if (const auto* code = std::get_if<lobbyproto::ErrorCode>(&start))
        return done(*code);
    Run(std::get<CSignInAttempt>(std::move(start)), &CLobbyStore::FinishSignIn, context,
        std::move(done));
}

} // namespace lobby
