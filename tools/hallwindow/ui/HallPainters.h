#pragma once
// The hall window's pieces painted from its look: the caption bar, panel
// frames with their header strips, the felt behind the tables, the face of
// a button. Each falls back to plain drawing in the palette's colours when
// its pictures are missing.

#include "billiards/tablewnd/CTableSkin.h"

#include <QImage>
#include <QMargins>
#include <QRect>
#include <QString>

class QColor;
class QPainter;

namespace billiards::tablewnd {
class CFramePainter;
}

namespace hallwindow {

class CHallLook;

// How far the pieces of a frame set reach in from each side (2 without
// them, for the plain line drawn instead).
QMargins frameInsets(const CHallLook& look, billiards::tablewnd::EFrameSet set);

// `rect` filled with `fill` and the frame over it; a plain line without the
// frame's pictures. `frame` holds the set's pieces (CFramePainter::SetSkin).
void paintFrame(QPainter& painter, billiards::tablewnd::CFramePainter& frame, const CHallLook& look,
                billiards::tablewnd::EFrameSet set, const QRect& rect, const QColor& fill);

// The caption bar across `bar` with `text` centred in it, as the table
// window draws its own.
void paintCaption(QPainter& painter, const CHallLook& look, const QRect& bar, const QString& text);

// A header strip with its grip and `title` at its left.
void paintHeaderStrip(QPainter& painter, const CHallLook& look, const QRect& strip,
                      const QString& title);

// The felt tiled over `rect`, the window's fill without it.
void paintFelt(QPainter& painter, const CHallLook& look, const QRect& rect);

// `face` stretched over `rect` with its left and right ends kept whole, so
// one small button picture serves buttons of any width.
void paintButtonFace(QPainter& painter, const QImage& face, const QRect& rect);

} // namespace hallwindow
