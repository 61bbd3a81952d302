#pragma once
// Holds the slow half of the fake store's sign-ins and sign-ups on their
// worker threads until the test opens it, so that a test sees what the lobby
// does while passwords are being checked.

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace lobby::test {

class CWorkGate {
public:
    void Close() {
        const std::lock_guard lock(m_mutex);
        m_closed = true;
    }
    void Open() {
        {
            const std::lock_guard lock(m_mutex);
            m_closed = false;
        }
        m_changed.notify_all();
    }
    // How many works wait at the gate now.
    int Waiting() const {
        const std::lock_guard lock(m_mutex);
        return m_waiting;
    }
    // Called by a work: waits while the gate is closed. A lobby that ran the
    // work on its own thread would wait here for a test that cannot open the
    // gate; the bound turns that hang into a failed test.
    void Pass() {
        std::unique_lock lock(m_mutex);
        ++m_waiting;
        m_changed.notify_all();
        m_changed.wait_for(lock, std::chrono::seconds(20), [this] { return !m_closed; });
        --m_waiting;
    }

private:
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_closed = false;
    int m_waiting = 0;
};

} // namespace lobby::test
