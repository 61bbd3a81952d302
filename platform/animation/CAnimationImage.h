#pragma once
// A still or animated picture (GIF, or APNG and WebP where Qt's image
// plugins read them): its frames, their delays, and the stepping through
// them on a numbered window timer of the window that shows it. Each frame is
// the whole composed picture, so drawing one over the previous never needs
// the window cleared first.

#include <QImage>
#include <QSize>
#include <QString>
#include <vector>

namespace platform {

class CWindowTimers;

class CAnimationImage {
public:
    // The delay of a frame whose delay the file does not give.
    static constexpr int kUnknownDelayMs = 200;
    // Frames beyond this are not read: an avatar never needs more, and a
    // hostile file cannot make a window hold thousands of pictures.
    static constexpr int kMaxFrames = 500;
    // Nor beyond this many bytes of decoded frames.
    static constexpr qsizetype kMaxBytes = qsizetype(64) << 20;

    // Steps on timer `timerId` of `timers`, which belong to the window that
    // draws the picture.
    CAnimationImage(CWindowTimers& timers, int timerId);
    ~CAnimationImage();
    CAnimationImage(const CAnimationImage&) = delete;
    CAnimationImage& operator=(const CAnimationImage&) = delete;

    // Drops the previous picture and reads the file. False when nothing
    // could be read: the picture is then empty and draws nothing.
    bool Load(const QString& path);
    // Shows frame 0 and, for more than one frame, starts stepping.
    void Start() { Advance(); }
    // One timer tick: show the next frame (after the last, frame 0 again)
    // and arm the timer with that frame's delay.
    void Advance();

    int TimerId() const { return m_nTimerId; }
    int FrameCount() const { return static_cast<int>(m_frames.size()); }
    QSize Size() const { return m_size; }
    // Delays in milliseconds, one per frame (empty for a still picture).
    const std::vector<int>& Delays() const { return m_delays; }
    int ActiveFrame() const { return m_nActive; }
    // The frame to draw; a null image when nothing was loaded.
    QImage CurrentFrame() const;

private:
    CWindowTimers& m_timers;
    int m_nTimerId;
    std::vector<QImage> m_frames;
    std::vector<int> m_delays;
    QSize m_size;
    int m_nIndex = 0;  // the frame the next tick shows
    int m_nActive = 0; // the frame shown
    bool m_bLoop = true;
};

} // namespace platform
