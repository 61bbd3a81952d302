// The table picture: rails, cushions, cloth and pockets over the playing
// area, and the heads-up band below it (player panel, power bar frame, tray
// for pocketed balls, spin selector). The cushions, jaws and holes are drawn
// from the table the physics plays on (TableShape), so that balls touch the
// noses drawn and drop where the holes are. The rails picture is the same
// table without its cloth and holes: the desk draws it over the balls, so a
// ball pressed into a cushion or a jaw is hidden under the rubber, as from
// above it would be.

#include "desk/media/PanelPlate.h"
#include "desk/model/CuePlacement.h"
#include "tools/assetgen/Art.h"
#include "tools/assetgen/ArtCommon.h"
#include "tools/assetgen/TableShape.h"

#include "desk/model/Balls.h"
#include "desk/model/StandardRack.h"
#include "desk/render/SceneSetup.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QTransform>
#include <array>
#include <cmath>
#include <utility>

namespace assetgen {

namespace {

// How deep the cushion rubber is drawn behind its nose, in world units; the
// wood of the rails begins there.
constexpr double kRubberDepth = 1.35;
// How far behind the middle of a hole the cloth reaches, in world units.
constexpr double kClothBehindHole = 0.6;
// The leather rim round each hole, in world units.
constexpr double kRimWidth = 0.45;
// Everything of the table lies above this design row; the band starts below.
constexpr int kTableBottom = 452;

// World units (y up) to design pixels (y down) in the plane of the ball
// centres, where the cushions touch the balls: the camera sees it a little
// larger than the cloth, and the balls are drawn in it.
const QTransform& worldToScreen() {
    static const QTransform t = [] {
        auto project = [](double x, double y) {
            return desk::render::CCamera::Project(
                QVector3D(float(x), float(y), float(desk::kBallRadius)), desk::kDesignWidth,
                desk::kDesignHeight);
        };
        const QPointF o = project(0, 0);
        const QPointF x = project(1, 0) - o;
        const QPointF y = project(0, 1) - o;
        return QTransform(x.x(), x.y(), y.x(), y.y(), o.x(), o.y());
    }();
    return t;
}

QPointF onScreen(QPointF world) {
    return worldToScreen().map(world);
}

QPolygonF onScreen(const QPolygonF& world) {
    return worldToScreen().map(world);
}

QRectF onScreen(const QRectF& world) {
    return worldToScreen().mapRect(world);
}

QPainterPath holePath(const PocketShape& pocket, double grow = 0) {
    QPainterPath path;
    const double r = pocket.holeRounding + grow;
    path.addRoundedRect(pocket.hole.adjusted(-grow, -grow, grow, grow), r, r);
    return worldToScreen().map(path);
}

// The cloth: inside the noses and jaws, up to a little behind the middle of
// each hole (where a ball about to drop may still reach), so that behind a
// hole the rails show.
QPainterPath clothPath() {
    QPainterPath cloth;
    cloth.setFillRule(Qt::WindingFill);
    cloth.addPolygon(tableShape().cloth);
    cloth.closeSubpath();
    cloth = cloth.simplified();
    for (const PocketShape& pocket : tableShape().pockets) {
        const QPointF c = pocket.zone.center() + pocket.back * kClothBehindHole;
        const QPointF along(-pocket.back.y(), pocket.back.x());
        constexpr double far = 100;
        QPainterPath behind;
        behind.addPolygon(QPolygonF{{c + along * far, c + along * far + pocket.back * far,
                                     c - along * far + pocket.back * far, c - along * far}});
        behind.closeSubpath();
        cloth = cloth.subtracted(behind);
    }
    return worldToScreen().map(cloth);
}

// The rubber of one rail: from its nose back to kRubberDepth, cut at both
// ends by the jaws.
QPolygonF rubber(const RailShape& rail) {
    const int behind = int(std::ceil(kRubberDepth));
    QPolygonF world;
    world << rail.JawAt(rail.first, kRubberDepth);
    for (int k = behind - 1; k >= 0; --k)
        world << rail.first[std::size_t(k)];
    for (int k = 0; k < behind; ++k)
        world << rail.second[std::size_t(k)];
    world << rail.JawAt(rail.second, kRubberDepth);
    return onScreen(world);
}

const QColor kCloth(0x1F, 0x7A, 0x45);
const QColor kClothEdge(0x15, 0x5C, 0x33);

void paintWood(QImage& image, const QPainterPath& area) {
    // Mahogany with a slow grain running along the rails.
    QImage wood = canvas(image.width(), image.height());
    for (int y = 0; y < wood.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(wood.scanLine(y));
        for (int x = 0; x < wood.width(); ++x) {
            const double grain = smoothNoise(x / 90.0, y / 6.0, 11) * 0.6 +
                                 smoothNoise(x / 25.0, y / 2.0, 12) * 0.25 +
                                 hashNoise(x, y, 13) * 0.15;
            const double ring = 0.5 + 0.5 * std::sin(grain * 18.0);
            const QColor c =
                mix(QColor(0x4A, 0x1E, 0x0C), QColor(0x86, 0x3F, 0x1B), 0.35 + 0.45 * ring * grain);
            row[x] = c.rgba();
        }
    }
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setClipPath(area);
    painter.drawImage(0, 0, wood);
    // Varnish: a soft light from above.
    QLinearGradient gloss(0, 0, 0, 460);
    gloss.setColorAt(0.0, QColor(255, 230, 200, 50));
    gloss.setColorAt(0.5, QColor(255, 230, 200, 0));
    gloss.setColorAt(1.0, QColor(0, 0, 0, 50));
    painter.fillRect(image.rect(), gloss);
}

void paintCloth(QImage& image, const QPainterPath& area) {
    const QPointF centre = toScreen(-0.35, 5.85);
    QImage cloth = canvas(image.width(), image.height());
    for (int y = 0; y < cloth.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(cloth.scanLine(y));
        for (int x = 0; x < cloth.width(); ++x) {
            const double dx = (x - centre.x()) / 420.0;
            const double dy = (y - centre.y()) / 230.0;
            const double light = std::clamp(1.0 - (dx * dx + dy * dy) * 0.55, 0.0, 1.0);
            QColor c = mix(kClothEdge, kCloth, light);
            // Felt: a fine, even nap.
            const double nap = (hashNoise(x, y, 21) - 0.5) * 0.05 +
                               (smoothNoise(x / 3.0, y / 3.0, 22) - 0.5) * 0.04;
            c = QColor::fromRgbF(float(std::clamp(c.redF() + nap, 0.0, 1.0)),
                                 float(std::clamp(c.greenF() + nap * 1.3, 0.0, 1.0)),
                                 float(std::clamp(c.blueF() + nap, 0.0, 1.0)));
            row[x] = c.rgba();
        }
    }
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setClipPath(area);
    painter.drawImage(0, 0, cloth);
}

void paintSights(QPainter& painter) {
    // Mother-of-pearl diamonds in the middle of the wood, at eighths of the
    // long rails and quarters of the short ones, between the noses.
    const QRectF noses = onScreen(tableShape().noses);
    const QRectF wood(6, 2, 782, 448);
    auto diamond = [&painter](QPointF c) {
        QPainterPath path;
        path.moveTo(c + QPointF(0, -4));
        path.lineTo(c + QPointF(3, 0));
        path.lineTo(c + QPointF(0, 4));
        path.lineTo(c + QPointF(-3, 0));
        path.closeSubpath();
        QRadialGradient g(c, 4);
        g.setColorAt(0, QColor(0xFF, 0xFF, 0xF4));
        g.setColorAt(1, QColor(0xC8, 0xC0, 0xA8));
        painter.fillPath(path, g);
    };
    const double rubber = kRubberDepth * kPixelsPerUnit;
    const double top = (wood.top() + noses.top() - rubber) / 2;
    const double bottom = (wood.bottom() + noses.bottom() + rubber) / 2;
    const double left = (wood.left() + noses.left() - rubber) / 2;
    const double right = (wood.right() + noses.right() + rubber) / 2;
    for (int k = 1; k < 8; ++k) {
        if (k == 4)
            continue; // the middle pockets
        const double x = noses.left() + noses.width() * k / 8.0;
        diamond({x, top});
        diamond({x, bottom});
    }
    for (int k = 1; k < 4; ++k) {
        const double y = noses.top() + noses.height() * k / 4.0;
        diamond({left, y});
        diamond({right, y});
    }
}

void paintRubber(QPainter& painter) {
    for (const RailShape& rail : tableShape().rails) {
        const QPolygonF shape = rubber(rail);
        const QPointF nose = onScreen(rail.first[0]);
        const QPointF back = onScreen(rail.first[0] + rail.outward * kRubberDepth);
        // Lit along the nose, falling into shade towards the wood.
        QLinearGradient fall(nose, back);
        fall.setColorAt(0.0, QColor(0x2C, 0x8E, 0x56));
        fall.setColorAt(0.25, QColor(0x1B, 0x72, 0x41));
        fall.setColorAt(1.0, QColor(0x0E, 0x4A, 0x28));
        painter.setPen(QPen(QColor(0x24, 0x0E, 0x05), 1.5));
        painter.setBrush(fall);
        painter.drawPolygon(shape);
    }
}

void paintRims(QPainter& painter) {
    // Leather round each hole; the cloth covers the part of it in the mouth.
    for (const PocketShape& pocket : tableShape().pockets) {
        QRadialGradient leather(onScreen(pocket.zone.center()),
                                (pocket.hole.width() / 2 + kRimWidth) * kPixelsPerUnit * 1.3);
        leather.setColorAt(0.0, QColor(0x3A, 0x26, 0x18));
        leather.setColorAt(0.7, QColor(0x2A, 0x1A, 0x10));
        leather.setColorAt(1.0, QColor(0x1A, 0x10, 0x0A));
        painter.setPen(QPen(QColor(0x55, 0x3A, 0x22), 1));
        painter.setBrush(leather);
        painter.drawPath(holePath(pocket, kRimWidth));
    }
}

void paintHoles(QPainter& painter) {
    for (const PocketShape& pocket : tableShape().pockets) {
        const QRectF hole = onScreen(pocket.hole);
        // Deeper towards the back of the pocket, away from the cloth.
        QRadialGradient depth(hole.center(), std::max(hole.width(), hole.height()) * 0.6);
        depth.setColorAt(0.0, QColor(0x03, 0x03, 0x03));
        depth.setColorAt(0.75, QColor(0x0A, 0x08, 0x07));
        depth.setColorAt(1.0, QColor(0x1E, 0x17, 0x12));
        painter.setPen(Qt::NoPen);
        painter.setBrush(depth);
        painter.drawPath(holePath(pocket));
    }
}

void paintCushionShade(QPainter& painter) {
    // The cushions throw a soft shadow onto the cloth along their noses.
    painter.save();
    const QPainterPath cloth = clothPath();
    painter.setClipPath(cloth);
    painter.setBrush(Qt::NoBrush);
    for (int w = 6; w >= 2; w -= 2) {
        painter.setPen(QPen(QColor(0, 0, 0, 22), w));
        painter.drawPath(cloth);
    }
    painter.restore();
}

// The head string, faint, from nose to nose where the ball in hand stops: the
// placement rule owns the line (desk::kHeadStringDesignX, in the design
// pixels this picture is drawn in).
void paintHeadString(QPainter& painter) {
    // Through the middle of the pixel column, so that it is one column wide.
    const double x = desk::kHeadStringDesignX + 0.5;
    const QRectF noses = tableShape().noses;
    painter.setPen(QPen(QColor(255, 255, 255, 40), 1));
    painter.drawLine(QPointF(x, toScreen(0, noses.bottom()).y()),
                     QPointF(x, toScreen(0, noses.top()).y()));
}

void paintSpots(QPainter& painter) {
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 255, 255, 110));
    const desk::Rect& play = desk::CTableLayout::PlayingRect();
    const desk::BallPosition foot = desk::footSpot();
    const double spotY = toScreen(foot.x, foot.y).y();
    // The head spot sits on the drawn head string.
    painter.drawEllipse(QPointF(desk::kHeadStringDesignX + 0.5, spotY), 2.0, 2.0);
    for (double x : {(play.left + play.right) / 2, foot.x})
        painter.drawEllipse(toScreen(x, foot.y), 2.0, 2.0);
    paintHeadString(painter);
}

// --- the heads-up band ---------------------------------------------------

void panelText(QPainter& painter, const QRect& rect, const QString& text, const QColor& colour,
               int size = 12) {
    painter.setFont(artFont(size, false));
    painter.setPen(colour);
    painter.drawText(rect, Qt::AlignCenter, text);
}

// The player panel's plate with `rows` rows; a single row (one person alone)
// has no clock column and ends after its last field.
void paintPlate(QPainter& painter, int rows) {
    using desk::media::PanelPlate;
    const bool solo = rows == 1;
    const double right = solo ? desk::media::SoloPanel::kPlateRight : PanelPlate::kRight;
    const QRectF plate(PanelPlate::kLeft, PanelPlate::kTop, right - PanelPlate::kLeft,
                       rows * PanelPlate::kRowHeight);
    QLinearGradient paper(0, plate.top(), 0, plate.bottom());
    paper.setColorAt(0, QColor(0xF6, 0xF1, 0xE2));
    paper.setColorAt(1, QColor(0xDD, 0xD4, 0xBC));
    painter.setPen(QPen(QColor(0x8A, 0x6A, 0x30), 1.5));
    painter.setBrush(paper);
    painter.drawRoundedRect(plate, 6, 6);
    painter.setPen(QPen(QColor(0xB4, 0xA5, 0x82), 1));
    for (int row = 1; row < rows; ++row) {
        const double y = PanelPlate::RowTop(row) + 0.5;
        painter.drawLine(QPointF(plate.left() + 6, y), QPointF(plate.right() - 6, y));
    }
    for (const int x : PanelPlate::kFieldLines)
        if (x + 0.5 < right - 6)
            painter.drawLine(QPointF(x + 0.5, plate.top() + 3),
                             QPointF(x + 0.5, plate.bottom() - 3));
    if (solo)
        return;
    // Clock windows for every row.
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x20, 0x24, 0x2A));
    for (int row = 0; row < rows; ++row)
        painter.drawRoundedRect(QRectF(PanelPlate::kClockLeft,
                                       PanelPlate::RowTop(row) + PanelPlate::kClockInset,
                                       PanelPlate::kClockWidth, PanelPlate::kClockHeight),
                                3, 3);
}

void paintBand(QPainter& painter, int rows) {
    // The console under the table.
    const QRectF band(4, 454, 792, 142);
    QLinearGradient metal(0, band.top(), 0, band.bottom());
    metal.setColorAt(0.0, QColor(0x3A, 0x3D, 0x46));
    metal.setColorAt(0.08, QColor(0x2A, 0x2C, 0x34));
    metal.setColorAt(1.0, QColor(0x15, 0x16, 0x1B));
    painter.setPen(QPen(QColor(0xB8, 0x96, 0x4C), 2));
    painter.setBrush(metal);
    painter.drawRoundedRect(band, 12, 12);

    // Player panel: light plate so the black names and numbers read well;
    // rows with the desk's texts centred in them, clear of the line between,
    // at any desk size.
    paintPlate(painter, rows);

    const QColor label(0xE8, 0xD9, 0xA8);
    const int top = desk::media::PanelPlate::kHeadingTop;
    const int high = desk::media::PanelPlate::kHeadingHeight;
    panelText(painter, QRect(80, top, 146, high), QString::fromUtf8("玩家"), label);
    panelText(painter, QRect(326, top, 40, high), QString::fromUtf8("球组"), label);
    panelText(painter, QRect(364, top, 36, high), QString::fromUtf8("得分"), label);
    panelText(painter, QRect(399, top, 38, high), QString::fromUtf8("机会"), label);
    if (rows > 1)
        panelText(painter, QRect(448, top, 80, high), QString::fromUtf8("用时"), label);

    // Power bar: a frame round the bar the desk fills, with a scale.
    const QRectF bar(24, 484, 16, 100);
    painter.setPen(QPen(QColor(0xC9, 0xA8, 0x5C), 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(bar.adjusted(-4, -4, 4, 4), 4, 4);
    painter.setPen(QPen(QColor(0xC9, 0xA8, 0x5C), 1));
    for (int k = 0; k <= 10; ++k) {
        const double y = bar.bottom() - k * 10.0;
        painter.drawLine(QPointF(bar.right() + 5, y), QPointF(bar.right() + (k % 5 ? 9 : 13), y));
    }
    panelText(painter, QRect(8, 462, 60, 16), QString::fromUtf8("力度"), label);

    // Tray for the pocketed balls: a groove under the panel.
    const QRectF groove(74, 560, 496, 32);
    QLinearGradient channel(0, groove.top(), 0, groove.bottom());
    channel.setColorAt(0.0, QColor(0x08, 0x08, 0x0A));
    channel.setColorAt(0.5, QColor(0x2A, 0x22, 0x1C));
    channel.setColorAt(1.0, QColor(0x4A, 0x3C, 0x30));
    painter.setPen(QPen(QColor(0x6A, 0x5A, 0x40), 1));
    painter.setBrush(channel);
    painter.drawRoundedRect(groove, 16, 16);

    // Spin selector: a cue ball seen head-on with a cross, the desk adds the mark.
    const QPointF spin(719, 520);
    painter.setPen(QPen(QColor(0xC9, 0xA8, 0x5C), 2));
    painter.setBrush(QColor(0x1A, 0x1C, 0x22));
    painter.drawEllipse(spin, 31, 31);
    QRadialGradient ball(spin - QPointF(8, 8), 34);
    ball.setColorAt(0.0, QColor(0xFF, 0xFF, 0xFF));
    ball.setColorAt(0.7, QColor(0xE6, 0xE6, 0xDE));
    ball.setColorAt(1.0, QColor(0xA8, 0xA8, 0xA0));
    painter.setPen(Qt::NoPen);
    painter.setBrush(ball);
    painter.drawEllipse(spin, 25, 25);
    painter.setPen(QPen(QColor(0x90, 0x90, 0x90), 1));
    painter.drawLine(spin - QPointF(22, 0), spin + QPointF(22, 0));
    painter.drawLine(spin - QPointF(0, 22), spin + QPointF(0, 22));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(spin, 12, 12);
    panelText(painter, QRect(689, 460, 60, 16), QString::fromUtf8("加塞"), label);
}

// The table without the band: wood, rubber, rims, cloth, holes and marks.
QImage paintTable() {
    QImage image = canvas(800, 600);
    // Rails: one rounded slab of wood round the whole table.
    QPainterPath rails;
    rails.addRoundedRect(QRectF(6, 2, 782, 448), 28, 28);
    paintWood(image, rails);

    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    paintRubber(painter);
    paintRims(painter);
    paintSights(painter);
    painter.end();

    paintCloth(image, clothPath());

    painter.begin(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    paintCushionShade(painter);
    paintSpots(painter);
    paintHoles(painter);
    painter.end();
    return image;
}

QImage toSheet(const QImage& image) {
    QImage sheet = canvas(1024, 1024);
    QPainter painter(&sheet);
    painter.drawImage(0, 0, image);
    painter.end();
    return finishPngSheet(sheet);
}

} // namespace

QImage drawTable() {
    QImage image = paintTable();
    QImage solo = image.copy();
    for (auto [picture, rows] : {std::pair{&image, desk::media::PanelPlate::kRows}, {&solo, 1}}) {
        QPainter painter(picture);
        painter.setRenderHint(QPainter::Antialiasing);
        paintBand(painter, rows);
    }
    // The one-row panel below the frame, where the desk finds it.
    using desk::media::SoloPanel;
    QImage sheet = canvas(1024, 1024);
    QPainter painter(&sheet);
    painter.drawImage(0, 0, image);
    painter.drawImage(QPoint(SoloPanel::kSheetLeft, SoloPanel::kSheetTop), solo,
                      QRect(QPoint(SoloPanel::kLeft, SoloPanel::kTop),
                            QPoint(SoloPanel::kRight - 1, SoloPanel::kBottom - 1)));
    painter.end();
    return finishPngSheet(sheet);
}

QImage drawRails() {
    QImage image = paintTable();
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setCompositionMode(QPainter::CompositionMode_Clear);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    painter.drawPath(clothPath());
    for (const PocketShape& pocket : tableShape().pockets)
        painter.drawPath(holePath(pocket));
    painter.drawRect(QRectF(0, kTableBottom, 800, 600 - kTableBottom));
    painter.end();
    return toSheet(image);
}

} // namespace assetgen
