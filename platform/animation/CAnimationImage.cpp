/*
 * Reads all frames of a picture into memory with their delays, then steps through them by
 * re-arming one numbered window timer per frame. Load stops the timer and resets all state. Start
 * and each tick call Advance, which shows m_nIndex and arms that frame's delay. The destructor
 * kills the timer.
 */
#include "platform/animation/CAnimationImage.h"

#include "platform/timers/CWindowTimers.h"

#include <QImageReader>

namespace platform {

CAnimationImage::CAnimationImage(CWindowTimers& timers, int timerId)
    : m_timers(timers), m_nTimerId(timerId) {}

CAnimationImage::~CAnimationImage() {
    m_timers.KillTimer(m_nTimerId);
}

bool CAnimationImage::Load(const QString& path) {
    m_timers.KillTimer(m_nTimerId);
    m_frames.clear();
    m_delays.clear();
    m_size = {};
    m_nIndex = 0;
    m_nActive = 0;
    m_bLoop = true;

    QImageReader reader(path);
    std::vector<int> delays;
    qsizetype bytes = 0;
    while (static_cast<int>(m_frames.size()) < kMaxFrames) {
        QImage frame = reader.read();
        if (frame.isNull())
            break;
        bytes += frame.sizeInBytes();
        // The first frame is kept even when it alone exceeds kMaxBytes, so a large still picture
        // still loads.
        if (bytes > kMaxBytes && !m_frames.empty())
            break;
        // The reader gives hundredths of a second as milliseconds (× 10).
        delays.push_back(reader.nextImageDelay());
        m_frames.push_back(std::move(frame));
        if (!reader.supportsAnimation() || !reader.canRead())
            break;
    }
    if (m_frames.empty())
        return false;
    m_size = m_frames.front().size();
    if (m_frames.size() > 1) {
        // A frame without a readable delay would make the timer spin.
        for (int& d : delays)
            if (d <= 0)
                d = kUnknownDelayMs;
        m_delays = std::move(delays);
    }
    return true;
}

void CAnimationImage::Advance() {
    if (m_frames.size() == 1 || m_delays.empty())
        return;
    m_timers.KillTimer(m_nTimerId);
    // With three frames the ticks show 0, 1 and 2. Then the else branch wraps to 0 and arms the
    // first delay, and the ++ leaves m_nIndex at 1.
    if (m_nIndex < FrameCount()) {
        m_nActive = m_nIndex;
        m_timers.SetTimer(m_nTimerId, m_delays[static_cast<std::size_t>(m_nIndex)]);
    } else {
        m_nIndex = 0;
        m_nActive = 0;
        if (m_bLoop)
            m_timers.SetTimer(m_nTimerId, m_delays.front());
    }
    ++m_nIndex;
}

QImage CAnimationImage::CurrentFrame() const {
    if (m_frames.empty())
        return {};
    return m_frames[static_cast<std::size_t>(m_nActive)];
}

} // namespace platform
