/*
 * Wraps a shot clock so that its time runs `times` as fast from the moment of wrapping and its
 * sleeps shrink to match. PacedClock hands back the inner clock unchanged for a pace of 1 or less,
 * or for a null clock.
 */
#include "desk/control/PacedClock.h"

namespace desk::control {

namespace {

class CPacedClock final : public IShotClock {
public:
    CPacedClock(std::shared_ptr<IShotClock> inner, int times)
        : m_inner(std::move(inner)), m_nTimes(times), m_nOrigin(m_inner->NowMs()) {}

    int64_t NowMs() override { return m_nOrigin + (m_inner->NowMs() - m_nOrigin) * m_nTimes; }
    void SleepMs(int ms) override {
        // Rounds up, so a positive pause never becomes zero: 5 ms at pace 4 sleeps (5 + 3) / 4 = 2
        // ms.
        m_inner->SleepMs(ms > 0 ? (ms + m_nTimes - 1) / m_nTimes : ms);
    }

private:
    std::shared_ptr<IShotClock> m_inner;
    int m_nTimes;
    int64_t m_nOrigin;
};

} // namespace

std::shared_ptr<IShotClock> PacedClock(std::shared_ptr<IShotClock> inner, int times) {
    if (times <= 1 || !inner)
        return inner;
    return std::make_shared<CPacedClock>(std::move(inner), times);
}

} // namespace desk::control
