// The table window's chrome: dark green lacquer with gold trim round the
// window, a wooden rim round the table area, a light paper panel for the
// right column, and the icons the person list and the caption use.

#include "tools/assetgen/SkinArt.h"

#include "tools/assetgen/ArtCommon.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

namespace assetgen {

namespace {

// The shared palette: gold trim, the green lacquer gradient's two ends, and dark ink for text on
// light buttons.
const QColor kGold(214, 178, 92);
const QColor kGoldDark(120, 92, 38);
const QColor kLacquerTop(38, 84, 64);
const QColor kLacquerBottom(18, 40, 31);
const QColor kInk(30, 24, 12);

// The bands of each frame set, outermost first; a piece of the frame is
// these bands drawn along its edge, so every edge piece tiles.
std::vector<QColor> frameBands(int set) {
    // Set 0 is the gold-trimmed lacquer frame and set 1 a wooden rim. Any other set number,
    // negative ones included, falls to the light paper panel.
    switch (set) {
    case 0:
        return {QColor(8, 18, 13), kGoldDark, kGold, QColor(28, 46, 38)};
    case 1:
        return {QColor(14, 26, 20), QColor(74, 46, 22), QColor(128, 86, 44), QColor(96, 62, 30),
                QColor(20, 40, 30)};
    default:
        return {QColor(120, 104, 70), QColor(214, 198, 150), QColor(255, 251, 240),
                QColor(236, 230, 210), QColor(200, 190, 158)};
    }
}

// The whole frame at its smallest, from which the eight pieces are cut.
QImage frameSample(int set) {
    // The frame is drawn at its smallest size: one pixel per band on each side plus a 16-pixel
    // interior. For set 0 (four bands) that is 24×24.
    const std::vector<QColor> bands = frameBands(set);
    const int t = int(bands.size());
    const int size = 2 * t + 16;
    QImage image(size, size, QImage::Format_ARGB32);
    // The interior takes the innermost band's colour, so an edge piece cut across the frame ends
    // in the same colour the centre has.
    image.fill(frameBands(set).back());
    QPainter p(&image);
    // Each band is a one-pixel rectangle inset by its index. With a one-pixel pen, drawRect(i, i,
    // size-1-2i, …) covers columns i through size-1-i, so the rings nest without gaps or overlap.
    for (int i = 0; i < t; ++i) {
        p.setPen(bands[std::size_t(i)]);
        p.setBrush(Qt::NoBrush);
        p.drawRect(i, i, size - 1 - 2 * i, size - 1 - 2 * i);
    }
    // A glint on the outer corners, where light would catch the trim.
    p.setPen(bands[std::size_t(std::min(2, t - 1))].lighter(130));
    // Only the two top corners get the glint, one pixel inside the outermost band, lit from band 2
    // (or the last band if there are fewer).
    p.drawPoint(1, 1);
    p.drawPoint(size - 2, 1);
    return image;
}

// Only the top corners are rounded, with quadratic curves; the bottom is square so the bar sits
// flush on whatever lies below it. A corner not rounded gets a zero offset and stays a right
// angle.
QPainterPath roundedBar(const QRectF& r, double radius, bool roundLeft, bool roundRight) {
    QPainterPath path;
    const double left = roundLeft ? radius : 0;
    const double right = roundRight ? radius : 0;
    path.moveTo(r.left() + left, r.top());
    path.lineTo(r.right() - right, r.top());
    if (roundRight)
        path.quadTo(r.right(), r.top(), r.right(), r.top() + radius);
    path.lineTo(r.right(), r.bottom());
    path.lineTo(r.left(), r.bottom());
    path.lineTo(r.left(), r.top() + left);
    if (roundLeft)
        path.quadTo(r.left(), r.top(), r.left() + radius, r.top());
    path.closeSubpath();
    return path;
}

// A horizontal bar `h` high in the given colours; the pieces of a bar are
// cut from one drawing so that they join without a seam.
QImage barPiece(int piece, int height, int leftWidth, int rightWidth, const QColor& top,
                const QColor& bottom, const QColor& line) {
    // The bar is drawn once at left end + 16 + right end wide. Pieces 0, 1 and 2 are then cut from
    // it, so their gradients and trim lines meet exactly.
    const int middle = 16;
    const int width = leftWidth + middle + rightWidth;
    QImage whole = canvas(width, height);
    {
        QPainter p(&whole);
        p.setRenderHint(QPainter::Antialiasing);
        // The image is first filled solid with the bottom colour, so the area outside the rounded
        // top corners shows that colour and not the canvas background.
        p.fillRect(whole.rect(), bottom);
        QLinearGradient g(0, 0, 0, height);
        g.setColorAt(0, top.lighter(115));
        g.setColorAt(0.45, top);
        g.setColorAt(1, bottom);
        p.setPen(Qt::NoPen);
        p.setBrush(g);
        p.drawPath(roundedBar(QRectF(0, 0, width, height), 6, true, true));
        p.setPen(top.lighter(150));
        // The highlight stops 6 pixels short of each end, matching the corner radius, so it does
        // not run over the curve.
        p.drawLine(QPointF(6, 0.5), QPointF(width - 6, 0.5));
        p.setPen(line);
        p.drawLine(QPointF(0, height - 0.5), QPointF(width, height - 0.5));
    }
    // Piece 0 is the left end, piece 1 the 16-pixel middle and anything else the right end. For
    // example, leftWidth 8 and piece 1 give x 8 and w 16.
    const int x = piece == 0 ? 0 : piece == 1 ? leftWidth : leftWidth + middle;
    const int w = piece == 0 ? leftWidth : piece == 1 ? middle : rightWidth;
    return whole.copy(x, 0, w, height).convertToFormat(QImage::Format_ARGB32);
}

void drawEightBall(QPainter& p, QPointF centre, double r) {
    // The gradient's centre is moved up and left of the ball so the highlight falls on that
    // shoulder. The white disc and the "8" are then centred on the ball.
    QRadialGradient g(centre - QPointF(r * 0.35, r * 0.35), r * 1.3);
    g.setColorAt(0, QColor(90, 90, 90));
    g.setColorAt(1, QColor(5, 5, 5));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawEllipse(centre, r, r);
    p.setBrush(QColor(250, 250, 245));
    p.drawEllipse(centre, r * 0.45, r * 0.45);
    p.setPen(Qt::black);
    // The digit's size follows the radius: r 10 gives 7, r 5.5 gives 4.
    p.setFont(artFont(int(r * 0.75), true));
    p.drawText(QRectF(centre.x() - r, centre.y() - r, 2 * r, 2 * r), Qt::AlignCenter,
               QStringLiteral("8"));
}

// A cog in the current pen: a ring of radius `r` and eight teeth out to `outer`.
void drawCog(QPainter& p, QPointF centre, double r, double outer) {
    // The ring uses the caller's brush. The teeth are eight spokes 45 degrees apart that start at
    // 1.3 r, leaving a gap between ring and teeth.
    p.drawEllipse(centre, r, r);
    for (int i = 0; i < 8; ++i) {
        const QPointF dir(std::cos(i * std::numbers::pi / 4), std::sin(i * std::numbers::pi / 4));
        p.drawLine(centre + dir * (r * 1.3), centre + dir * outer);
    }
}

// A round-cornered tile with a gradient, the base of every small icon.
void iconTile(QPainter& p, const QRectF& r, const QColor& colour) {
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, colour.lighter(140));
    g.setColorAt(1, colour.darker(120));
    p.setPen(QPen(colour.darker(170), 1));
    p.setBrush(g);
    // The half-pixel inset puts the one-pixel border on pixel centres, so it stays sharp under
    // antialiasing.
    p.drawRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
}

void glyph(QPainter& p, const QString& name, const QRectF& r, const QColor& colour, double width) {
    p.setPen(QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    // The glyph keeps to the middle 44 % of the cell: 28 % is trimmed from each side. On a
    // 16-pixel icon that is about x 4.5 to 11.5.
    const QRectF g =
        r.adjusted(r.width() * 0.28, r.height() * 0.28, -r.width() * 0.28, -r.height() * 0.28);
    if (name == QLatin1String("CLOSE")) {
        p.drawLine(g.topLeft(), g.bottomRight());
        p.drawLine(g.topRight(), g.bottomLeft());
    } else if (name == QLatin1String("MAX")) {
        p.drawRect(g);
        // The second line, 1.5 pixels below the top, thickens the window's title edge.
        p.drawLine(g.topLeft() + QPointF(0, 1.5), g.topRight() + QPointF(0, 1.5));
    } else if (name == QLatin1String("MIN")) {
        p.drawLine(QPointF(g.left(), g.bottom()), g.bottomRight());
    } else { // NORMAL: two windows, one behind the other
        const double d = g.width() * 0.3;
        p.drawRect(g.adjusted(d, 0, 0, -d));
        p.fillRect(g.adjusted(0, d, -d, 0), QColor(0, 0, 0, 0));
        p.drawRect(g.adjusted(0, d, -d, 0));
    }
}

QColor statusColour(int status) {
    static const std::array<QColor, 11> colours = {
        QColor(150, 150, 150), QColor(150, 150, 150), QColor(232, 184, 40), QColor(60, 170, 70),
        QColor(30, 110, 60),   QColor(60, 120, 210),  QColor(200, 50, 40),  QColor(230, 130, 30),
        QColor(80, 110, 190),  QColor(90, 90, 90),    QColor(150, 80, 170)};
    // Statuses outside 0 … 10 are clamped to the nearest end: −3 takes the first grey, 14 the last
    // purple.
    return colours[std::size_t(std::clamp(status, 0, 10))];
}

QImage buttonFace(int width, int height, const QColor& top, const QColor& bottom,
                  const QColor& border) {
    QImage image = canvas(width, height);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 0, height);
    g.setColorAt(0, top);
    // The gradient jumps from the midpoint blend to a slightly lightened bottom colour between
    // 0.50 and 0.52. That hard step splits the face into a light upper and a darker lower half.
    g.setColorAt(0.5, mix(top, bottom, 0.5));
    g.setColorAt(0.52, bottom.lighter(108));
    g.setColorAt(1, bottom);
    p.setPen(QPen(border, 1));
    p.setBrush(g);
    p.drawRoundedRect(QRectF(0.5, 0.5, width - 1, height - 1), 4, 4);
    // A translucent white line under the top border gives the face a lit edge.
    p.setPen(QColor(255, 255, 255, 110));
    p.drawLine(QPointF(4, 1.5), QPointF(width - 4, 1.5));
    return image;
}

} // namespace

int frameThickness(int set) {
    // A frame's thickness in pixels equals its band count: 4 for set 0, 5 for every other set.
    return int(frameBands(set).size());
}

QImage drawFramePiece(int set, int piece) {
    const QImage sample = frameSample(set);
    const int t = frameThickness(set);
    const int s = sample.width();
    // The order is the four corners (top-left, top-right, bottom-left, bottom-right), then the
    // left, top, right and bottom edges. For set 0 (t 4, s 24, e 16), the top edge is the 16×4
    // strip at x 4.
    const int e = s - 2 * t; // edge piece length
    const QRect rects[kFramePieces] = {
        {0, 0, t, t}, {s - t, 0, t, t}, {0, s - t, t, t}, {s - t, s - t, t, t},
        {0, t, t, e}, {t, 0, e, t},     {s - t, t, t, e}, {t, s - t, e, t},
    };
    return sample.copy(rects[piece]);
}

QImage drawHeaderPiece(int piece) {
    // Column headers are the middle-green bar, 22 high, with 8-pixel ends and a dark gold bottom
    // line.
    return barPiece(piece, 22, 8, 8, QColor(64, 120, 92), QColor(26, 64, 46), kGoldDark);
}

QImage drawTitlePiece(int piece) {
    if (piece == 1)
        return barPiece(1, 30, 8, 8, kLacquerTop, kLacquerBottom, kGold);
    // The end pieces are the bar's ends widened: the left one carries the
    // game's mark, an eight ball on the trim.
    const int width = piece == 0 ? 44 : 24;
    // The width is passed as both end widths, so whichever end is cut comes out that wide: 44 for
    // the left end, 24 for the right.
    QImage end = barPiece(piece == 0 ? 0 : 2, 30, width, width, kLacquerTop, kLacquerBottom, kGold);
    if (piece == 0) {
        QPainter p(&end);
        p.setRenderHint(QPainter::Antialiasing);
        // The ball sits at x 22 with radius 10, centred in the 44-pixel left end and within the
        // 30-pixel height.
        drawEightBall(p, QPointF(22, 14.5), 10);
    }
    return end;
}

QImage drawSeparator() {
    QImage image(8, 8, QImage::Format_ARGB32);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            image.setPixel(x, y, ((x + y) & 7) < 3 ? kGold.rgb() : kLacquerBottom.rgb());
    return image;
}

QImage drawDialogButtonBack() {
    return buttonFace(50, 20, QColor(252, 244, 220), QColor(214, 190, 130), kGoldDark);
}

QImage drawTablePattern() {
    // Felt that tiles: the noise repeats with the tile, so no seam shows.
    constexpr int n = 64;
    // There are 8 lattice cells across the 64-pixel tile, so each cell spans 8 pixels.
    constexpr int cells = 8;
    QImage image(n, n, QImage::Format_ARGB32);
    auto periodic = [](double x, double y, std::uint32_t seed) {
        const int x0 = int(std::floor(x)), y0 = int(std::floor(y));
        const double fx = x - x0, fy = y - y0;
        const auto at = [&](int i, int j) {
            // Lattice indices wrap modulo the cell count; adding cells before the second modulo
            // keeps them non-negative. At x 63, for example, x0 is 7 and its neighbour 8 wraps to
            // 0, so the right edge blends toward the left column.
            return hashNoise(((i % cells) + cells) % cells, ((j % cells) + cells) % cells, seed);
        };
        // This is smoothstep, f²(3−2f). It flattens the blend at cell corners; for f 0.5 it gives
        // 0.5, for f 0.25 about 0.16.
        const double sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
        const double a = at(x0, y0), b = at(x0 + 1, y0), c = at(x0, y0 + 1), d = at(x0 + 1, y0 + 1);
        // The value is bilinear between the four corners, using the smoothed weights.
        return (a + (b - a) * sx) + ((c + (d - c) * sx) - (a + (b - a) * sx)) * sy;
    };
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            // The smooth lattice noise carries 60 % and per-pixel noise 40 %. The per-pixel noise
            // is keyed on tile coordinates 0 … 63, so it repeats with the tile as well. The mixed
            // value picks a shade between two close greens.
            const double v = 0.6 * periodic(x * cells / double(n), y * cells / double(n), 21) +
                             0.4 * hashNoise(x, y, 22);
            image.setPixel(x, y, mix(QColor(25, 66, 46), QColor(32, 80, 56), v).rgb());
        }
    return image;
}

QImage drawCaptionIcon(const QString& name) {
    QImage image = canvas(16, 16);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    iconTile(p, QRectF(0, 0, 16, 16),
             name == QLatin1String("CLOSE") ? QColor(190, 60, 45) : QColor(48, 104, 80));
    glyph(p, name, QRectF(0, 0, 16, 16), Qt::white, 1.6);
    return image;
}

QImage drawShowElementIcon(int k) {
    QImage image = canvas(16, 16);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    static const QColor colours[5] = {QColor(48, 104, 80), QColor(30, 90, 60), QColor(60, 110, 190),
                                      QColor(200, 140, 40), QColor(110, 110, 120)};
    // The icon depends on k mod 5, so k 7 gives the blue person icon.
    iconTile(p, QRectF(0, 0, 16, 16), colours[k % 5]);
    p.setPen(QPen(Qt::white, 1.4));
    p.setBrush(Qt::NoBrush);
    switch (k % 5) {
    case 0: // the hall: a roof and a door
        p.drawPolyline(QPolygonF({QPointF(3, 8), QPointF(8, 3.5), QPointF(13, 8)}));
        p.drawRect(QRectF(5, 8, 6, 5));
        break;
    case 1: // the table
        drawEightBall(p, QPointF(8, 8), 5.5);
        break;
    case 2: // a person
        p.drawEllipse(QPointF(8, 6), 2.5, 2.5);
        p.drawArc(QRectF(3.5, 9, 9, 7), 0, 180 * 16);
        break;
    case 3: // a speech bubble
        p.drawRoundedRect(QRectF(3, 3.5, 10, 7), 2, 2);
        p.drawLine(QPointF(6, 10.5), QPointF(5, 13));
        break;
    default: // settings: a cog
        drawCog(p, QPointF(8, 8), 3.2, 5.5);
    }
    return image;
}

QImage drawMenuPattern() {
    QImage image(32, 32, QImage::Format_ARGB32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            // Two of every 16 diagonals are a paler stripe; 16 divides the 32-pixel side, so the
            // pattern tiles.
            const bool stripe = ((x + y) % 16) < 2;
            image.setPixel(x, y, stripe ? qRgb(222, 236, 222) : qRgb(234, 244, 232));
        }
    return image;
}

QImage drawCaptionPattern() {
    return barPiece(1, 24, 8, 8, kLacquerTop, kLacquerBottom, kGold);
}

QImage drawListHead() {
    return barPiece(1, 20, 8, 8, QColor(250, 244, 224), QColor(222, 208, 168), kGoldDark);
}

QImage drawStatusIcon(int status) {
    QImage image = canvas(16, 16);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // The disc's colour follows the clamped status. Its gradient centre at (6, 5) places the shine
    // up and left.
    const QColor c = statusColour(status);
    QRadialGradient g(QPointF(6, 5), 9);
    g.setColorAt(0, c.lighter(160));
    g.setColorAt(1, c.darker(110));
    p.setPen(QPen(c.darker(180), 1));
    p.setBrush(g);
    p.drawEllipse(QRectF(1.5, 1.5, 13, 13));
    p.setPen(QPen(Qt::white, 1.5, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    switch (status) {
    case 3: // agreed: a tick
        p.drawPolyline(QPolygonF({QPointF(4.5, 8), QPointF(7, 10.5), QPointF(11.5, 5.5)}));
        break;
    case 4: // playing: a ball
        p.setBrush(Qt::white);
        p.drawEllipse(QPointF(8, 8), 2.2, 2.2);
        break;
    case 5: // watching: an eye
        p.drawEllipse(QRectF(4, 6, 8, 4));
        p.drawPoint(QPointF(8, 8));
        break;
    case 2:
    case 8: // waiting, resting: a clock hand
        p.drawLine(QPointF(8, 8), QPointF(8, 4.5));
        p.drawLine(QPointF(8, 8), QPointF(10.5, 9.5));
        break;
    case 6: // busy: a bar
        p.drawLine(QPointF(4.5, 8), QPointF(11.5, 8));
        break;
    case 9: // offline: a cross
        p.drawLine(QPointF(5.5, 5.5), QPointF(10.5, 10.5));
        p.drawLine(QPointF(10.5, 5.5), QPointF(5.5, 10.5));
        break;
    // Statuses with no mark of their own (0, 1, 7, 10 and anything else unlisted) get a single
    // centre dot.
    default:
        p.drawPoint(QPointF(8, 8));
    }
    return image;
}

QImage drawHeadIcon(int k) {
    QImage image = canvas(32, 32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // Each step of k turns the hue by 0.13, taken modulo 1: k 5 gives 0.65 and k 9 gives 0.17. The
    // shirt takes the opposite hue.
    const double hue = std::fmod(k * 0.13, 1.0);
    const QColor back = QColor::fromHsvF(float(hue), 0.35f, 0.95f);
    const QColor shirt = QColor::fromHsvF(float(std::fmod(hue + 0.5, 1.0)), 0.6f, 0.7f);
    static const QColor skins[4] = {QColor(250, 220, 190), QColor(236, 196, 160),
                                    QColor(200, 150, 110), QColor(150, 100, 70)};
    static const QColor hairs[5] = {QColor(30, 24, 20), QColor(90, 60, 30), QColor(160, 110, 50),
                                    QColor(200, 180, 120), QColor(120, 120, 125)};
    p.setPen(QPen(back.darker(150), 1));
    p.setBrush(back);
    p.drawRoundedRect(QRectF(0.5, 0.5, 31, 31), 5, 5);
    // The clip keeps the shirt, whose ellipse reaches y 39, inside the 32-pixel tile's border.
    p.setClipRect(QRectF(1, 1, 30, 30));
    p.setPen(Qt::NoPen);
    p.setBrush(shirt);
    p.drawEllipse(QRectF(5, 21, 22, 18));
    // Skin cycles every 4 values of k and hair every 20 (k/4 mod 5), so no two of the 30 head
    // pictures share both hue and colouring.
    p.setBrush(skins[k % 4]);
    p.drawEllipse(QRectF(9.5, 7, 13, 15));
    p.setBrush(hairs[(k / 4) % 5]);
    QPainterPath hair;
    hair.moveTo(9, 14);
    hair.cubicTo(8, 4, 24, 4, 23, 14);
    hair.cubicTo(21, 10, 12, 10, 9, 14);
    p.drawPath(hair);
    p.setBrush(QColor(40, 30, 20));
    p.drawEllipse(QPointF(13.5, 15), 1.1, 1.1);
    p.drawEllipse(QPointF(18.5, 15), 1.1, 1.1);
    p.setPen(QPen(QColor(150, 70, 60), 1));
    p.setBrush(Qt::NoBrush);
    // Qt measures angles in sixteenths of a degree, counter-clockwise from three o'clock. The
    // 200°–340° span is the lower arc, a smile.
    p.drawArc(QRectF(13.5, 15.5, 5, 3.5), 200 * 16, 140 * 16);
    return image;
}

QImage drawCaptionButtons(bool restore, bool hover) {
    // The result is one strip of three 26×22 cells: minimise, maximise or restore, and close. Each
    // cell is inset one pixel so the tiles keep a gap.
    constexpr int cw = 26, h = 22;
    QImage image = canvas(3 * cw, h);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QString glyphs[3] = {QStringLiteral("MIN"),
                               restore ? QStringLiteral("NORMAL") : QStringLiteral("MAX"),
                               QStringLiteral("CLOSE")};
    for (int k = 0; k < 3; ++k) {
        const QRectF cell(k * cw + 1, 1, cw - 2, h - 2);
        const QColor base = k == 2 ? QColor(170, 50, 38) : QColor(40, 92, 70);
        // Hover lightens the tile and tints the glyph cream; close keeps its red base in both
        // states.
        iconTile(p, cell, hover ? base.lighter(135) : base);
        glyph(p, glyphs[k], cell.adjusted(3, 1, -3, -1), hover ? QColor(255, 240, 200) : Qt::white,
              1.7);
    }
    return image;
}

QImage drawDialogBackground() {
    constexpr int w = 260, h = 80;
    QImage image(w, h, QImage::Format_ARGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 0, h);
    g.setColorAt(0, QColor(255, 252, 240));
    g.setColorAt(1, QColor(236, 224, 190));
    p.fillRect(image.rect(), g);
    // The image gets a two-pixel dark gold border with a one-pixel gold line inset inside it.
    p.setPen(QPen(kGoldDark, 2));
    p.drawRect(QRectF(1, 1, w - 2, h - 2));
    p.setPen(QPen(kGold, 1));
    p.drawRect(QRectF(4.5, 4.5, w - 9, h - 9));
    // No close mark: every dialog stretches this picture to its own size,
    // and only some of them close from their top-right corner (they draw
    // the mark themselves).
    return image;
}

QImage drawPictureButton(const QString& text, bool lit, int width, int height) {
    // A lit button is gold with ink text; an unlit one is grey with grey text. Both share the same
    // face shape.
    QImage image =
        lit ? buttonFace(width, height, QColor(255, 236, 170), QColor(214, 160, 60), kGoldDark)
            : buttonFace(width, height, QColor(236, 236, 232), QColor(188, 188, 180),
                         QColor(120, 120, 112));
    QPainter p(&image);
    p.setFont(artFont(12, true));
    p.setPen(lit ? kInk : QColor(110, 110, 104));
    p.drawText(image.rect(), Qt::AlignCenter, text);
    return image;
}

QImage drawOkButton(bool agree) {
    QImage image =
        agree ? buttonFace(50, 20, QColor(150, 220, 120), QColor(50, 140, 60), QColor(30, 90, 40))
              : buttonFace(50, 20, QColor(240, 150, 130), QColor(180, 60, 40), QColor(120, 40, 30));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::white, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // The tick and cross are centred near x 25, the middle of the 50×20 face.
    if (agree) {
        p.drawPolyline(QPolygonF({QPointF(19, 10), QPointF(23, 14), QPointF(31, 6)}));
    } else {
        p.drawLine(QPointF(20.5, 5.5), QPointF(29.5, 14.5));
        p.drawLine(QPointF(29.5, 5.5), QPointF(20.5, 14.5));
    }
    return image;
}

QImage drawSetupButton(bool lit) {
    QImage image = canvas(24, 24);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // When lit, the cog is gold on green; otherwise it is grey on grey-green.
    const QColor c = lit ? kGold : QColor(150, 150, 140);
    iconTile(p, QRectF(0, 0, 24, 24), lit ? QColor(40, 92, 70) : QColor(70, 80, 76));
    p.setPen(QPen(c, 2.2, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    drawCog(p, QPointF(12, 12), 4.5, 8.5);
    return image;
}

} // namespace assetgen
