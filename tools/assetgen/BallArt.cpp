// Ball pictures: the ball's surface unrolled the way the desk wraps it round
// its sphere (longitude across, pole to pole down). Each texel is worked out
// on the sphere itself, so the number discs come out round on the ball.
//
// The art is laid out on the ball as the player first sees it: every ball is
// racked in the same start orientation, and in it the number disc faces the
// camera with the number upright and the stripe running across the screen.
// The discs are large, so that the numbers read at 800 × 600.

#include "tools/assetgen/Art.h"
#include "tools/assetgen/ArtCommon.h"

#include "desk/model/Balls.h"

#include <QPainter>
#include <QPainterPath>
#include <QVector3D>
#include <array>
#include <cmath>
#include <numbers>

namespace assetgen {

namespace {

constexpr int kWidth = 256;
constexpr int kHeight = 128;
constexpr double kDiscRadius = 0.72; // radians
constexpr double kStripeHalf = 0.8;  // |y| below this is the stripe (design frame)
constexpr int kGlyphSize = 128;

// Ball colours, chosen to stand apart from the cloth: the green is darker and
// bluer than the felt, which a true green would melt into.
const std::array<QColor, 8> kColours = {QColor(0xF4, 0xC4, 0x10), QColor(0x1A, 0x3E, 0xB0),
                                        QColor(0xD0, 0x1E, 0x1C), QColor(0x5E, 0x2A, 0x8C),
                                        QColor(0xF0, 0x6A, 0x14), QColor(0x05, 0x55, 0x4C),
                                        QColor(0x80, 0x22, 0x1E), QColor(0x16, 0x16, 0x18)};
const QColor kIvory(0xFA, 0xF7, 0xEE);
const QColor kInk(0x10, 0x10, 0x10);

// The picture's point (u, v) on the ball, in the ball's own frame, as the
// desk's sphere mesh maps it.
QVector3D direction(double u, double v) {
    const double theta = 2 * std::numbers::pi * (1 - u);
    const double phi = std::numbers::pi * v;
    return {float(std::sin(theta) * std::sin(phi)), float(std::cos(phi)),
            float(std::cos(theta) * std::sin(phi))};
}

// The design frame: x to the right of the screen, y up the screen, z towards
// the camera, for a ball in its start orientation. The desk draws a ball with
// its rotation (ball frame to world) after mirroring the ball's x, so a world
// axis a is the ball-frame direction mirror(Rᵀ a).
struct DesignFrame {
    QVector3D right, up, towards;

    static DesignFrame Start() {
        const desk::Rotation& r = desk::startOrientation();
        // Rᵀ a for world axis a is row a of the rows the engine keeps.
        auto ballFrame = [&r](int axis) {
            const auto k = static_cast<std::size_t>(4 * axis);
            return QVector3D(-float(r[k]), float(r[k + 1]), float(r[k + 2]));
        };
        return {ballFrame(0), ballFrame(1), ballFrame(2)};
    }
    QVector3D ToDesign(QVector3D d) const {
        return {QVector3D::dotProduct(d, right), QVector3D::dotProduct(d, up),
                QVector3D::dotProduct(d, towards)};
    }
};

// A 6 of our own: a round bowl with a clear hole and a curved stroke rising
// from its left side to the upper right. Drawn small on a ball, a type face's
// 6 closes its hole and shows its top as a flat bar: a 5. The 9 is the same
// figure turned half round.
void drawSix(QPainter& painter, bool nine) {
    constexpr double kStroke = 15;
    constexpr double kTop = 26; // of the ink, as the type face's figures
    constexpr double kBottom = 97;
    constexpr double kBowl = 20; // the bowl's radius to the middle of its stroke
    const QPointF centre(kGlyphSize / 2.0, kBottom - kStroke / 2 - kBowl);
    const QPointF left(centre.x() - kBowl, centre.y());
    const QPointF tip(centre.x() + 15, kTop + kStroke / 2);
    QPainterPath six;
    six.addEllipse(centre, kBowl, kBowl);
    six.moveTo(left);
    six.cubicTo(left + QPointF(0, -26), tip + QPointF(-20, 6), tip);
    painter.save();
    if (nine) {
        const QPointF middle(kGlyphSize / 2.0, (kTop + kBottom) / 2);
        painter.translate(middle);
        painter.rotate(180);
        painter.translate(-middle);
    }
    painter.setPen(QPen(kInk, kStroke, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(six);
    painter.restore();
}

QImage numberGlyph(int number) {
    QImage glyph(kGlyphSize, kGlyphSize, QImage::Format_ARGB32);
    glyph.fill(0xFFFFFFFF);
    QPainter painter(&glyph);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // A heavy, plain face: the numbers are seen about 12 pixels high.
    QFont face(QStringLiteral("DejaVu Sans"));
    face.setPixelSize(number >= 10 ? 84 : 96);
    face.setBold(true);
    face.setStyleStrategy(QFont::PreferAntialias);
    painter.setFont(face);
    painter.setPen(kInk);
    // Two digits are squeezed across to keep their height inside the disc.
    if (number >= 10) {
        painter.translate(kGlyphSize / 2.0, 0);
        painter.scale(0.8, 1.0);
        painter.translate(-kGlyphSize / 2.0, 0);
    }
    if (number == 6 || number == 9)
        drawSix(painter, number == 9);
    else
        painter.drawText(QRect(-8, -4, kGlyphSize + 16, kGlyphSize), Qt::AlignCenter,
                         QString::number(number));
    painter.resetTransform();
    if (number == 6 || number == 9) {
        // Underline so that 6 and 9 cannot be told apart only by turning.
        painter.fillRect(QRect(42, 104, 44, 8), kInk);
    }
    return glyph;
}

QRgb shade(int index, const QImage& glyph, const DesignFrame& frame, QVector3D d) {
    const bool cueBall = index == 15;
    const bool stripe = index >= 8 && index <= 14;
    const QColor colour = cueBall ? kIvory : kColours[std::size_t(stripe ? index - 8 : index)];
    if (cueBall) {
        // Red spots on the six axes show the ball's spin.
        for (const QVector3D& spot :
             {QVector3D(1, 0, 0), QVector3D(-1, 0, 0), QVector3D(0, 1, 0), QVector3D(0, -1, 0),
              QVector3D(0, 0, 1), QVector3D(0, 0, -1)}) {
            if (std::acos(std::clamp(QVector3D::dotProduct(d, spot), -1.f, 1.f)) < 0.11f)
                return QColor(0xC8, 0x20, 0x20).rgb();
        }
        return colour.rgb();
    }
    const QVector3D e = frame.ToDesign(d);
    // One disc faces the camera, the other the cloth; the far one reads
    // upright once the ball has rolled half over about the screen's up axis.
    const double towards = std::abs(e.z());
    if (std::acos(std::min(towards, 1.0)) <= kDiscRadius) {
        // Gnomonic projection onto the disc's tangent plane, in disc radii.
        const double across = (e.z() > 0 ? e.x() : -e.x()) / towards / std::tan(kDiscRadius);
        const double down = -e.y() / towards / std::tan(kDiscRadius);
        const int px = std::clamp(int((across * 0.5 + 0.5) * kGlyphSize), 0, kGlyphSize - 1);
        const int py = std::clamp(int((down * 0.5 + 0.5) * kGlyphSize), 0, kGlyphSize - 1);
        return mix(kInk, kIvory, qGray(glyph.pixel(px, py)) / 255.0).rgb();
    }
    if (stripe && std::abs(e.y()) > kStripeHalf)
        return kIvory.rgb();
    return colour.rgb();
}

} // namespace

QImage drawBall(int index) {
    const QImage glyph = numberGlyph(index + 1);
    const DesignFrame frame = DesignFrame::Start();
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    constexpr int kSamples = 3;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            int r = 0, g = 0, b = 0;
            for (int sy = 0; sy < kSamples; ++sy) {
                for (int sx = 0; sx < kSamples; ++sx) {
                    const double u = (x + (sx + 0.5) / kSamples) / kWidth;
                    const double v = (y + (sy + 0.5) / kSamples) / kHeight;
                    const QRgb c = shade(index, glyph, frame, direction(u, v));
                    r += qRed(c);
                    g += qGreen(c);
                    b += qBlue(c);
                }
            }
            constexpr int n = kSamples * kSamples;
            image.setPixel(x, y, qRgb(r / n, g / n, b / n));
        }
    }
    return image;
}

} // namespace assetgen
