#pragma once
// The pictures and sounds of the table window around the desk: its frames,
// caption and panel headers (billiardres01.rcc), the person list's icons
// (picture11.rcc, room/heada.rcc) and the images of the caption buttons and
// dialogs (the skin's image folder).

#include <QByteArray>
#include <QImage>
#include <QString>

namespace assetgen {

// Frame sets: 0 the whole window, 1 the table area, 2 the right column.
// Pieces in the order the window names them: top-left, top-right,
// bottom-left, bottom-right corner, then left, top, right, bottom edge.
inline constexpr int kFrameSets = 3;
inline constexpr int kFramePieces = 8;
QImage drawFramePiece(int set, int piece);
int frameThickness(int set);

QImage drawHeaderPiece(int piece); // 0 left, 1 middle (tiled), 2 right
QImage drawTitlePiece(int piece);  // 0 left, 1 middle (tiled), 2 right
QImage drawSeparator();            // the splitter bar's pattern
QImage drawDialogButtonBack();     // 50 × 20
QImage drawTablePattern();         // tiles seamlessly round the desk
// "CLOSE", "MAX", "MIN", "NORMAL"
QImage drawCaptionIcon(const QString& glyph);

QImage drawShowElementIcon(int k); // k = 0 … 4
QImage drawMenuPattern();
QImage drawCaptionPattern();
QImage drawListHead();
QImage drawStatusIcon(int status); // 1 … 10
QImage drawHeadIcon(int k);        // 32 × 32 faces

// The image folder: caption buttons (3 cells: minimise, maximise or
// restore, close), the dialogs' background and buttons.
QImage drawCaptionButtons(bool restore, bool hover);
QImage drawDialogBackground();
QImage drawPictureButton(const QString& text, bool lit, int width, int height);
QImage drawOkButton(bool agree);
QImage drawSetupButton(bool lit);

// 16-bit mono PCM WAVE files.
QByteArray synthAdvert();  // IDW_ADV
QByteArray synthMessage(); // IDW_FINDMESSAGE
QByteArray synthFail();    // IDW_FAIL
QByteArray synthOnline();  // IDW_ONLINE
QByteArray synthOffline(); // IDW_OFFLINE

} // namespace assetgen
