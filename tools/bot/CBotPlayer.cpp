/*
 * Runs the brain on a worker thread and turns its answers into client actions. Break, Shoot and
 * PlaceCueBall record the wanted turn with the client's turn serial. Think hands one request at a
 * time to Work through m_job under m_mutex, and Work posts each choice back through m_context, so
 * Thought and Play run on the thread that owns m_context. Thought drops choices whose turn has
 * moved on. A placement's strike waits in m_placed until Shoot finds the echoed spot.
 */
#include "tools/bot/CBotPlayer.h"

#include <chrono>
#include <utility>

namespace bot {

namespace {

// A steady clock keeps the thinking time unaffected by changes to the wall clock.
int64_t nowUs() {
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

} // namespace

// Members start in declaration order, so the mutex, condition variable, job and quit flag all
// exist before m_worker starts running Work.
CBotPlayer::CBotPlayer(CBotClient& client, Chooser chooser)
    : m_client(client), m_choose(std::move(chooser)), m_worker([this] { Work(); }) {}

// Setting quit under the lock means the worker cannot check its predicate, miss the flag and then
// sleep. join waits for a choose() call that is in progress.
CBotPlayer::~CBotPlayer() {
    {
        const std::lock_guard lock(m_mutex);
        m_bQuit = true;
    }
    m_wake.notify_one();
    m_worker.join();
}

void CBotPlayer::Work() {
    for (;;) {
        ShotRequest r;
        {
            std::unique_lock lock(m_mutex);
            // The predicate covers spurious wakeups and a notify sent before the wait began. Quit
            // wins over a pending job.
            m_wake.wait(lock, [this] { return m_bQuit || m_job.has_value(); });
            if (m_bQuit)
                return;
            // The job is taken out and cleared under the lock, so choose() runs unlocked.
            r = *m_job;
            m_job.reset();
        }
        const ShotChoice choice = m_choose(r);
        // A queued call with the choice captured by value, so Thought never runs on the worker
        // thread.
        QMetaObject::invokeMethod(
            &m_context, [this, choice] { Thought(choice); }, Qt::QueuedConnection);
    }
}

ShotRequest CBotPlayer::Request(Task task) const {
    const tableview::CTableView& view = m_client.View();
    const bool isBreak = task == Task::Break;
    ShotRequest r;
    r.position = view.position;
    r.isBreak = isBreak;
    // A break always plays an open table with one chance, whatever the view says.
    r.myGroup = isBreak ? desk::kOpenTable : view.myGroup;
    r.chances = isBreak ? 1 : view.chances;
    r.ballInHand = task == Task::Place;
    return r;
}

void CBotPlayer::Break() {
    m_placed.reset();
    Want(Task::Break);
}

void CBotPlayer::PlaceCueBall() {
    m_placed.reset();
    Want(Task::Place);
}

void CBotPlayer::Shoot() {
    const auto& placed = m_client.View().position.CuePlacement();
    // The stored strike is played directly only if the server's echoed spot equals the chosen one
    // exactly and no newer request is being thought about. Otherwise the stored choice is
    // discarded and the bot thinks afresh.
    if (m_placed && placed && placed->x == m_placed->placement->x &&
        placed->y == m_placed->placement->y && !m_thinking) {
        const desk::Strike strike = m_placed->strike;
        m_placed.reset();
        m_client.Shoot(strike);
        return;
    }
    m_placed.reset();
    Want(Task::Shoot);
}

// Only the latest wanted turn is kept. While the brain is busy, Thought picks it up when the
// current choice arrives.
void CBotPlayer::Want(Task task) {
    m_wanted = Turn{task, m_client.TurnSerial()};
    if (!m_thinking)
        Think();
}

void CBotPlayer::Think() {
    m_thinking = m_wanted;
    m_wanted.reset();
    m_nThinkStartUs = nowUs();
    {
        const std::lock_guard lock(m_mutex);
        m_job = Request(m_thinking->task);
    }
    m_wake.notify_one();
}

void CBotPlayer::Thought(const ShotChoice& choice) {
    // The time and count include choices that turn out stale.
    m_nThinkingUs += nowUs() - m_nThinkStartUs;
    ++m_nChosen;
    const Turn turn = *m_thinking;
    m_thinking.reset();
    // A newer request takes precedence: the finished choice is dropped and the brain starts on the
    // newer one.
    if (m_wanted) {
        // A newer turn was asked for meanwhile.
        ++m_nStale;
        Think();
        return;
    }
    // The client raises its serial for each message that may change the turn and for each move it
    // sends, so a mismatch means the position has changed since the request.
    if (turn.serial != m_client.TurnSerial() || m_client.View().ended) {
        ++m_nStale;
        return;
    }
    Play(turn.task, choice);
}

void CBotPlayer::Play(Task task, const ShotChoice& choice) {
    switch (task) {
    case Task::Break:
        m_client.Break(choice.strike);
        break;
    case Task::Shoot:
        m_client.Shoot(choice.strike);
        break;
    case Task::Place:
        if (!choice.placement) {
            // The brain places from the hand whenever it is asked to; should
            // it not, the turn is handed over rather than left to run out.
            m_client.PassTurn();
            return;
        }
        // The choice is kept before the placement goes out, so Shoot can match it against the
        // echo.
        m_placed = choice;
        m_client.PlaceCueBall(choice.placement->x, choice.placement->y);
        break;
    }
}

} // namespace bot
