/*
 * Runs shot replays either inline on one engine or on worker threads, each owning an engine and
 * sharing a mutex-guarded task queue. Replay files the callback under a new ticket in m_waiting,
 * which is touched only on the pool's own thread, then queues the job and wakes one worker. A
 * worker posts its result to m_receiver as a queued call, so Deliver runs from the event loop.
 * Deliver finds the callback unless Cancel removed it first.
 */
#include "tools/server/CReplayPool.h"

#include "desk/physics/CShotEngine.h"
#include "tools/server/ServerLog.h"

#include <QMetaObject>
#include <utility>

namespace server {

int CReplayPool::DefaultWorkers() {
    const unsigned n = std::thread::hardware_concurrency();
    return n == 0 ? 1 : static_cast<int>(n);
}

CReplayPool::CReplayPool(int workers) {
    if (workers < 1)
        workers = DefaultWorkers();
    // One worker means inline replay with no threads at all.
    if (workers > 1 && !desk::shotsMayRunInParallel()) {
        LogLine(QStringLiteral("replays run on the server's thread: this build cannot step "
                               "shots on several threads alike"));
        workers = 1;
    }
    if (workers == 1) {
        m_inline = std::make_unique<desk::CShotEngine>();
        return;
    }
    m_workers.reserve(static_cast<std::size_t>(workers));
    for (int i = 0; i < workers; ++i)
        m_workers.emplace_back([this](const std::stop_token& stop) { Work(stop); });
}

// Each worker is asked to stop and all are woken from their wait; clearing the vector joins them.
CReplayPool::~CReplayPool() {
    for (std::jthread& worker : m_workers)
        worker.request_stop();
    m_wake.notify_all();
    m_workers.clear();
}

uint64_t CReplayPool::Replay(referee::ReplayJob job, Done done) {
    if (m_inline) {
        done(referee::RunReplay(*m_inline, job));
        return 0;
    }
    const uint64_t ticket = m_nNextTicket++;
    m_waiting.emplace(ticket, std::move(done));
    {
        const std::lock_guard lock(m_mutex);
        m_queue.push_back({ticket, std::move(job)});
    }
    m_wake.notify_one();
    return ticket;
}

void CReplayPool::Cancel(uint64_t ticket) {
    // A replay already running finishes; its result finds nobody waiting.
    m_waiting.erase(ticket);
}

void CReplayPool::Deliver(uint64_t ticket, referee::JudgedReport result) {
    const auto it = m_waiting.find(ticket);
    if (it == m_waiting.end())
        return;
    Done done = std::move(it->second);
    m_waiting.erase(it);
    done(std::move(result));
}

void CReplayPool::Work(const std::stop_token& stop) {
    {
        desk::CShotEngine engine;
        for (;;) {
            Task task;
            {
                std::unique_lock lock(m_mutex);
                // The wait returns false only when a stop was requested while the queue is empty,
                // so tasks already queued are still taken after a stop request.
                if (!m_wake.wait(lock, stop, [this] { return !m_queue.empty(); }))
                    break;
                task = std::move(m_queue.front());
                m_queue.pop_front();
            }
            referee::JudgedReport result = referee::RunReplay(engine, task.job);
            QMetaObject::invokeMethod(
                &m_receiver,
                [this, ticket = task.ticket, r = std::move(result)]() mutable {
                    Deliver(ticket, std::move(r));
                },
                Qt::QueuedConnection);
        }
    }
    desk::releaseShotThread();
}

} // namespace server
