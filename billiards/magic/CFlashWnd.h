#pragma once
// The window a magic action plays in: a frameless top-level window over the
// table that shows the action's movie (an animated picture, stepped on its
// own frame delays) with the sender's message written over its lower part.
// Only the drawn pixels show: each frame is rendered over black and over
// white, its alpha derived from the two, and the window shaped to the
// pixels that are opaque enough, so the table stays visible and clickable
// through the rest.

#include "platform/timers/CWindowTimers.h"

#include <QImage>
#include <QString>
#include <QWidget>
#include <memory>

namespace platform {
class CAnimationImage;
}

namespace billiards::magic {

class CFlashWnd final : public QWidget, private platform::ITimerOwner {
    Q_OBJECT
public:
    static constexpr int kFrameTimerId = 1;

    // A top-level window kept above `owner`'s window.
    explicit CFlashWnd(QWidget* owner);
    ~CFlashWnd() override;

    // Plays the movie at `path` with `message` (UTF-16; empty: none). The
    // same path as before (compared without regard to case) restarts the
    // movie from its first frame; another one is loaded.
    void Play(const QString& path, const QString& message);
    // Hidden by its owner's timer: the window stops drawing.
    void StopPlaying();

    bool IsPlaying() const { return m_bPlaying; }
    const QString& MoviePath() const { return m_sMoviePath; }
    const QString& Message() const { return m_sMessage; }
    // The frame shown, with its alpha (premultiplied); null before the first.
    const QImage& Frame() const { return m_Frame; }
    const platform::CAnimationImage* Movie() const { return m_pMovie.get(); }

    // Renders the current frame and the message at the window's size, over
    // black and over white, and derives the frame with its alpha. Public
    // for the measurements.
    QImage RenderFrame() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void OnTimer(int id) override;
    void Redraw();
    void DrawContent(class QPainter& painter) const;

    platform::CWindowTimers m_timers;
    std::unique_ptr<platform::CAnimationImage> m_pMovie;
    QString m_sMoviePath;
    QString m_sMessage;
    QImage m_Frame;
    bool m_bPlaying = true;
};

} // namespace billiards::magic
