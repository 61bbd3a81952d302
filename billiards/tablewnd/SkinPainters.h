#pragma once
// The table window's chrome painted from its skin: frames, header strips,
// the caption bar and text, and the texts of the settings and exit hot
// spots. Everything paints through a QPainter, so it composes off screen.

#include "billiards/tablewnd/CTableSkin.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QRect>
#include <QString>

class QPainter;

namespace billiards::tablewnd {

// A Windows colour value (0x00BBGGRR) as a colour.
QColor windowsColour(int value);

// The caption's font: 12 pixels high, medium weight.
QFont captionFont();

// One frame set: its eight pieces and fill colour. The frame is painted
// straight from the pieces each time: a fill and a few small tiles cost less
// than blending a kept window-sized copy, which would also hold megabytes.
class CFramePainter {
public:
    void SetSkin(const CFramePieces& pieces, int fillColour);
    // Paints the frame over `rect`; nothing when a piece is missing.
    void Paint(QPainter& painter, const QRect& rect) const;

private:
    CFramePieces m_pieces;
    QColor m_fill;
};

// Left piece, right piece, and the middle piece tiled between them.
void paintBar(QPainter& painter, const QRect& rect, const CBarPieces& pieces);

// Where a header strip's grip goes.
QRect gripRect(const QRect& strip);
// A header strip: the bar and its grip in `gripColour`.
void paintHeaderStrip(QPainter& painter, const QRect& strip, const CBarPieces& pieces,
                      int gripColour);

// The caption bar over `rect`: the bar when the skin's caption mode is 0,
// else the first piece stretched with the second centred on it.
void paintCaptionBar(QPainter& painter, const QRect& rect, const CTableSkin& skin);
// Where the caption text goes in a window `clientWidth` wide, and how.
QRect captionTextRect(const CTableSkin& skin, int clientWidth);
int captionTextFlags(const CTableSkin& skin);
void paintCaptionText(QPainter& painter, const CTableSkin& skin, int clientWidth,
                      const QString& text);

// The 30-pixel box right of a hot spot its text is drawn in.
QRect hotSpotTextBox(const QRect& spot);
// "设置" right of the settings spot and "退出" right of the exit spot.
void paintHotSpotTexts(QPainter& painter, const QRect& settings, const QRect& exit);

} // namespace billiards::tablewnd
