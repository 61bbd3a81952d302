/*
 * Draws two kinds of guide onto the cloth through the draw context. The first is a tinted
 * rectangle for the cue ball's placement area, with a line at the head string. The second is the
 * aim guide: dashed paths plus a ring at the ghost ball. Both pictures are built in memory at
 * construction, a 64-pixel white ring with a faint fill and an 8-pixel white square. Each draw
 * tints them and scales them to screen sizes worked out from world points through the layout's
 * geometry.
 */
#include "desk/scene/CGuideOverlay.h"

#include "desk/model/CuePlacement.h"
#include "desk/records/DeskStatus.h"

#include <QPainter>
#include <cmath>

namespace desk::scene {

namespace {

constexpr int kRingSize = 64;
constexpr double kRingPen = 4.0;
constexpr int kDashSize = 8;
// Dashes along a path, in window pixels.
constexpr double kDashLength = 7.0;
constexpr double kDashGap = 5.0;
constexpr double kDashWidth = 2.0;

media::PictureImage ringPicture() {
    QImage image(kRingSize, kRingSize, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::white, kRingPen));
    painter.setBrush(QColor(255, 255, 255, 48));
    // Half the pen width is kept inside the image, so the stroke is not cut at its edge: (64 − 4)
    // / 2 = 30.
    const double r = (kRingSize - kRingPen) / 2;
    painter.drawEllipse(QPointF(kRingSize / 2.0, kRingSize / 2.0), r, r);
    painter.end();
    return {image, {kRingSize, kRingSize, 1, 1}};
}

media::PictureImage dashPicture() {
    QImage image(kDashSize, kDashSize, QImage::Format_ARGB32_Premultiplied);
    // A plain white square; the tint gives it its colour and Strip stretches it into a dash.
    image.fill(Qt::white);
    return {image, {kDashSize, kDashSize, 1, 1}};
}

// The local player places the cue ball on this desk.
bool placingHere(const control::DeskScene& scene) {
    return scene.status == DeskStatus::BallInHand && !scene.watching && !scene.shotRunning &&
           scene.turnLoc == 0;
}

} // namespace

CGuideOverlay::CGuideOverlay() : m_ring(ringPicture()), m_dash(dashPicture()) {}

void CGuideOverlay::DrawPlacementArea(render::CDrawContext& draw, const CSceneLayout& layout,
                                      const control::DeskScene& scene) {
    if (!placingHere(scene))
        return;
    // Where the ball may lie: the area its centre may take, grown by its
    // radius, up to the head string the table picture draws.
    const PixelArea centres = cuePlacementPixels(layout.Width(), layout.Height());
    const ScreenPoint origin = layout.Geometry().WorldToScreen(0, 0);
    // The ball radius is measured on each screen axis separately, since the two scales can differ.
    // The y difference is taken the other way round because a larger world y comes out as a
    // smaller screen y here.
    const ScreenPoint edge = layout.Geometry().WorldToScreen(kBallRadius, kBallRadius);
    const double rx = edge.x - origin.x;
    const double ry = origin.y - edge.y;
    const double headString = kHeadStringDesignX * layout.UnitX();
    // The area's right edge is the head string, not the right edge of the centres' area.
    const QRectF area(QPointF(centres.left - rx, centres.top - ry),
                      QPointF(headString, centres.bottom + ry));
    draw.Sprites().Fill(area, kAreaTint);
    // The line is at least one pixel wide, so it stays visible on a small desk.
    const double line = std::max(1.0, 2 * layout.UnitX());
    draw.Sprites().Fill(QRectF(headString, area.top(), line, area.height()), kHeadStringTint);
}

void CGuideOverlay::DrawAimGuide(render::CDrawContext& draw, const CSceneLayout& layout,
                                 const control::DeskScene& scene) {
    if (!scene.aimGuide.shown)
        return;
    const AimGuide& guide = scene.aimGuide.guide;
    // A Ball contact draws both paths and a Cushion contact only the cue ball's path. Any other
    // contact draws neither the paths nor the ring.
    if (guide.contact == GuideContact::Ball) {
        DrawPath(draw, layout, guide.objectFrom, guide.objectTo, kObjectPathTint);
        DrawPath(draw, layout, guide.ghost, guide.cueTo, kCuePathTint);
    } else if (guide.contact == GuideContact::Cushion) {
        DrawPath(draw, layout, guide.ghost, guide.cueTo, kCuePathTint);
    }
    if (guide.contact != GuideContact::Ball && guide.contact != GuideContact::Cushion)
        return;
    const ScreenPoint centre = layout.Geometry().WorldToScreen(guide.ghost.x, guide.ghost.y);
    // The edge is taken at +r in x and −r in world y, so that edge − centre is positive on both
    // screen axes. The ring, whose stroke reaches the image edge, is scaled to 2r, which puts its
    // outer edge on the ghost ball's outline.
    const ScreenPoint edge =
        layout.Geometry().WorldToScreen(guide.ghost.x + kBallRadius, guide.ghost.y - kBallRadius);
    const QPointF radius(edge.x - centre.x, edge.y - centre.y);
    draw.Picture(m_ring, 0, QPointF(centre.x - radius.x(), centre.y - radius.y()),
                 {2 * radius.x() / kRingSize, 2 * radius.y() / kRingSize}, kGhostTint);
}

void CGuideOverlay::DrawPath(render::CDrawContext& draw, const CSceneLayout& layout,
                             WorldPoint from, WorldPoint to, QRgb tint) {
    const ScreenPoint a = layout.Geometry().WorldToScreen(from.x, from.y);
    const ScreenPoint b = layout.Geometry().WorldToScreen(to.x, to.y);
    const QPointF direction(b.x - a.x, b.y - a.y);
    const double length = std::hypot(direction.x(), direction.y());
    // A path shorter than one pixel draws nothing; this also keeps the division below away from a
    // zero length.
    if (length < 1.0)
        return;
    const QPointF unit = direction / length;
    // A dash starts every 12 pixels (7 + 5), and the last one is cut to what remains. A 30-pixel
    // path gives dashes at 0, 12 and 24, the last 6 pixels long.
    for (double at = 0; at < length; at += kDashLength + kDashGap) {
        const double dash = std::min(kDashLength, length - at);
        // The 8-pixel square is stretched to the dash length along the ray and to 2 pixels across
        // it.
        draw.Strip(m_dash, 0, QPointF(a.x, a.y) + unit * at, unit,
                   {dash / kDashSize, kDashWidth / kDashSize}, tint);
    }
}

} // namespace desk::scene
