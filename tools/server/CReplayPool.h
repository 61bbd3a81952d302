#pragma once
// Where the table server replays reported shots: on worker threads, each
// with a simulation engine of its own (a physics world belongs to one
// thread), so that verdicts are judged on every core. The results come back
// on the thread that made the pool, in the event loop; a table applies them
// there in the order of its own shots (it has at most one in flight).
//
// With one worker, or when the program cannot step shots on several threads
// alike (desk::shotsMayRunInParallel()), every replay runs at once on the
// calling thread instead.

#include "game/referee/CRackJudge.h"

#include <QObject>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <vector>

namespace desk {
class CShotEngine;
}

namespace server {

class CReplayPool {
public:
    using Done = std::function<void(referee::JudgedReport)>;

    // `workers` < 1 means one per processor.
    explicit CReplayPool(int workers);
    ~CReplayPool();
    CReplayPool(const CReplayPool&) = delete;
    CReplayPool& operator=(const CReplayPool&) = delete;

    // Worker threads replaying; 0 when every replay runs on the caller's.
    int Workers() const { return static_cast<int>(m_workers.size()); }
    // One processor per worker unless told otherwise.
    static int DefaultWorkers();

    // Replays `job`; `done` gets its result on the pool's thread: within the
    // call when replaying inline, from the event loop otherwise, never after
    // Cancel() of the ticket returned.
    uint64_t Replay(referee::ReplayJob job, Done done);
    void Cancel(uint64_t ticket);
    // Replays handed to workers whose result is not yet delivered.
    std::size_t Pending() const { return m_waiting.size(); }

private:
    struct Task {
        uint64_t ticket = 0;
        referee::ReplayJob job;
    };
    void Work(const std::stop_token& stop);
    void Deliver(uint64_t ticket, referee::JudgedReport result);

    // Results are posted to it; its pending deliveries go with it, after the
    // workers have stopped.
    QObject m_receiver;
    std::unique_ptr<desk::CShotEngine> m_inline; // inline replays only
    std::unordered_map<uint64_t, Done> m_waiting;
    uint64_t m_nNextTicket = 1;

    std::mutex m_mutex;
    std::condition_variable_any m_wake;
    std::deque<Task> m_queue;
    std::vector<std::jthread> m_workers; // last: stopped and joined first
};

} // namespace server
