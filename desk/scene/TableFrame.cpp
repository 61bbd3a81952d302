// One table frame, element by element, in the order they cover each other.
#include "desk/scene/CTableScene.h"

#include "desk/media/PanelPlate.h"
#include "desk/media/PictureLoader.h"
#include "desk/records/DeskStatus.h"
#include "desk/scene/BannerPlace.h"

#include <QString>
#include <cmath>
#include <cstring>
#include <numbers>
#include <vector>

namespace desk::scene {

using control::DeskScene;
using media::PictureId;

namespace {

QRect toRect(const PixelBox& box) {
    return QRect(box.left, box.top, box.Width(), box.Height());
}

QPointF toPoint(ScreenPoint p) {
    return {p.x, p.y};
}

// The local player may act on this desk: a player's desk whose turn it is.
bool ownTurn(const DeskScene& scene) {
    return !scene.watching && scene.turnLoc == 0;
}

std::string decimal(int value) {
    return std::to_string(value);
}

// A zero-terminated GBK name in its fixed field, never read past the field.
std::string_view fieldText(const char* field, std::size_t size) {
    return {field, strnlen(field, size)};
}

// The header of the score list.
const std::array<QString, ScoreListGeometry::kColumns>& scoreHeaders() {
    static const std::array<QString, ScoreListGeometry::kColumns> headers{
        QString::fromUtf8("玩家"), QString::fromUtf8("局分"), QString::fromUtf8("总分"),
        QString::fromUtf8("赢"), QString::fromUtf8("输")};
    return headers;
}

// A ball's disc with a little room round it, on the screen.
PixelBox ballBox(ScreenPoint centre, int radius) {
    const int x = static_cast<int>(std::lround(centre.x));
    const int y = static_cast<int>(std::lround(centre.y));
    return {x - radius, y - radius, x + radius, y + radius};
}

} // namespace

ScreenPoint CTableScene::OnScreen(double x, double y) const {
    return m_layout.Geometry().WorldToScreen(x, y);
}

void CTableScene::DrawUnderLayer(const DeskScene& scene) {
    const UnderLayer wanted{scene.background.isNull() ? 0 : scene.background.cacheKey(),
                            scene.solo,
                            m_device->Generation(),
                            m_nMediaLoads,
                            m_layout.Width(),
                            m_layout.Height()};
    if (m_underLayer == wanted) {
        m_device->CopyKeptLayer();
        return;
    }
    // Drawn straight into the frame when no layer can be kept.
    const bool kept = m_device->BeginKeptLayer();
    if (kept)
        m_device->Clear(kClearColour);
    DrawBackground(scene);
    m_draw->Picture(Picture(PictureId::Desk), 0, {0, 0}, {m_layout.UnitX(), m_layout.UnitY()});
    if (scene.solo)
        DrawSoloPanel();
    m_draw->Flush();
    if (!kept) {
        m_underLayer.reset();
        return;
    }
    m_device->EndKeptLayer();
    m_underLayer = wanted;
    // The layer holds their pixels now: the driver's copies of the table and
    // the background go until the layer is drawn again, when they are read
    // again from the file and the host's bitmap.
    Picture(PictureId::Desk).Texture().Release(*m_device);
    m_background.Texture().Release(*m_device);
    m_device->CopyKeptLayer();
}

void CTableScene::DrawFrame(const DeskScene& scene) {
    DrawUnderLayer(scene);
    const QPointF unit(m_layout.UnitX(), m_layout.UnitY());
    m_draw->Clip(toRect(m_layout.TableArea()));
    m_guide.DrawPlacementArea(*m_draw, m_layout, scene);
    const QPointF aimDirection = DrawAimLine(scene);
    m_guide.DrawAimGuide(*m_draw, m_layout, scene);
    m_draw->Unclip();
    DrawBalls(scene);
    // The rails and cushions over the balls: a ball pressed into a cushion
    // slips under its rubber, as seen from above. The cue lies over them.
    m_draw->Picture(Picture(PictureId::Rails), 0, {0, 0}, unit);
    m_draw->Clip(toRect(m_layout.TableArea()));
    DrawCue(scene);
    m_draw->Unclip();
    DrawScoreList(scene);
    DrawPowerBar(scene);
    m_draw->Picture(Picture(PictureId::Star), 0, QPointF(scene.spinMark.x, scene.spinMark.y),
                    {m_layout.UnitX(), m_layout.UnitY()});
    DrawBanner(scene);
    DrawPlayerPanel(scene);
    DrawTurnClock(scene);
    DrawReadyMarks(scene);
    DrawTarget(scene, aimDirection);
    DrawPocketLights(scene);
    DrawShotChoices(scene);
    DrawKeyHelp(scene);
    DrawFocusFrame(scene);
}

void CTableScene::DrawSoloPanel() {
    // The table picture's own one-row panel, kept below its frame, laid over
    // the two-row one exactly where the stretched frame drew that.
    using media::SoloPanel;
    render::CPicture& desk = Picture(PictureId::Desk);
    const QRect source(SoloPanel::kSheetLeft, SoloPanel::kSheetTop,
                       SoloPanel::kRight - SoloPanel::kLeft, SoloPanel::kBottom - SoloPanel::kTop);
    // A sheet without it (an artist's own picture) keeps its two rows.
    if (!QRect(QPoint(0, 0), desk.SheetSize()).contains(source))
        return;
    const QRectF target(SoloPanel::kLeft * m_layout.UnitX(), SoloPanel::kTop * m_layout.UnitY(),
                        source.width() * m_layout.UnitX(), source.height() * m_layout.UnitY());
    m_draw->Sprites().DrawTexture(desk.Texture(), source, target);
}

void CTableScene::DrawBackground(const DeskScene& scene) {
    if (scene.background.isNull()) {
        m_background = {};
        m_nBackgroundKey = 0;
        return;
    }
    if (scene.background.cacheKey() != m_nBackgroundKey) {
        m_nBackgroundKey = scene.background.cacheKey();
        // The host keeps its bitmap: the picture made from it is made again
        // from it after a lost context rather than held beside the driver's.
        m_background = render::CPicture(
            media::pictureFromBitmap(scene.background, scene.background.width(),
                                     scene.background.height()),
            [bitmap = scene.background] {
                return media::pictureFromBitmap(bitmap, bitmap.width(), bitmap.height()).image;
            });
    }
    // The host's own pixels, not stretched to the window.
    m_draw->Picture(m_background, 0, {0, 0});
}

void CTableScene::DrawCue(const DeskScene& scene) {
    if (!scene.cue.shown || !m_cue)
        return;
    // The stick lies in the plane of the ball centres.
    const QVector3D ball(float(scene.cue.ballPoint.x), float(scene.cue.ballPoint.y),
                         float(kBallRadius));
    m_draw->Mesh(*m_cue,
                 render::cueModelMatrix(ball, float(scene.cue.angle), float(scene.cue.pullBack)),
                 &m_cueTexture, render::cueMaterial());
}

QPointF CTableScene::DrawAimLine(const DeskScene& scene) {
    const control::SceneBall& cueBall = scene.balls[kCueBall];
    if (!cueBall.shown)
        return {-1.0, 0.0};
    // World y runs up the screen, window y down.
    const QPointF direction(std::cos(scene.cue.angle), -std::sin(scene.cue.angle));
    if (!scene.aimLine.shown)
        return direction;
    const ScreenPoint anchor = OnScreen(cueBall.position.x, cueBall.position.y);
    const ScreenPoint from = OnScreen(scene.aimLine.from.x, scene.aimLine.from.y);
    const ScreenPoint to = OnScreen(scene.aimLine.to.x, scene.aimLine.to.y);
    const double length = std::hypot(to.x - from.x, to.y - from.y);
    render::CPicture& line = Picture(PictureId::Line);
    const double frameWidth = line.Grid().frameWidth > 0 ? line.Grid().frameWidth : 64;
    // Display variant 1 draws a broad band, any other a thin line.
    const double thickness = scene.subtype == 1 ? 2.0 : 0.4;
    const double unit = double(m_layout.Height()) / kDesignHeight;
    if (scene.highContrast) {
        // A broad white line on a black edge reads over the cloth and the balls.
        const double strong = std::max(thickness, 3.0);
        m_draw->Strip(line, 0, toPoint(anchor), direction,
                      {length / frameWidth, (strong + 2.0) * unit}, kHighContrastEdge);
        m_draw->Strip(line, 0, toPoint(anchor), direction, {length / frameWidth, strong * unit},
                      kHighContrastLine);
        return direction;
    }
    m_draw->Strip(line, 0, toPoint(anchor), direction, {length / frameWidth, thickness * unit},
                  kStripTint);
    return direction;
}

void CTableScene::DrawBalls(const DeskScene& scene) {
    render::CPicture& shade = Picture(PictureId::Shade);
    const QPointF shadowScale(m_layout.ShadowWidth() / 32.0, m_layout.ShadowHeight() / 32.0);
    for (int i = 0; i < kBallCount; ++i) {
        const control::SceneBall& ball = scene.balls[static_cast<std::size_t>(i)];
        if (!ball.shown)
            continue;
        const CSceneLayout::Point shadow =
            m_layout.ShadowTopLeft(OnScreen(ball.position.x, ball.position.y), ball.placedByHand);
        m_draw->Picture(shade, 0, QPointF(shadow.x, shadow.y), shadowScale, kShadowTint);
        if (!m_sphere)
            continue;
        // The engine's 3 × 4 rows (local → world) without their unused column.
        const Rotation& r = ball.rotation;
        const float rotation[9] = {float(r[0]), float(r[1]), float(r[2]), //
                                   float(r[4]), float(r[5]), float(r[6]), //
                                   float(r[8]), float(r[9]), float(r[10])};
        const QVector3D centre(float(ball.position.x), float(ball.position.y),
                               float(ball.position.z));
        m_draw->Mesh(*m_sphere, render::ballModelMatrix(centre, rotation),
                     &m_ballTextures[static_cast<std::size_t>(i)], render::ballMaterial());
    }
}

void CTableScene::DrawScoreList(const DeskScene& scene) {
    if (!scene.scoreList.shown)
        return;
    using G = ScoreListGeometry;
    render::CPicture& list = Picture(PictureId::List);
    const PixelBox frame = G::Frame();
    m_draw->Picture(list, 0, QPointF(frame.left, frame.top),
                    {frame.Width() / 64.0, frame.Height() / 64.0}, kListTint);
    if (!scene.scoreList.verdict.empty()) {
        DrawPlate(G::Verdict());
        m_draw->TextGbk(*m_verdictFace, scene.scoreList.verdict, toRect(G::Verdict()), kTextColour);
    }
    const int own = scene.scoreList.ownRow;
    if (own >= 0 && own < std::clamp(scene.scoreList.rowCount, 0, G::kItemRows))
        m_draw->Shade(toRect(G::Row(own + 1)), kOwnRowTint);
    for (int c = 0; c < G::kColumns; ++c)
        m_draw->Text(*m_label, scoreHeaders()[static_cast<std::size_t>(c)], toRect(G::Cell(0, c)),
                     kTextColour);
    render::CPicture& ver = Picture(PictureId::VerticalRule);
    for (int k = 0; k < G::kColumns - 1; ++k) {
        const PixelBox rule = G::VerticalRule(k);
        m_draw->Picture(ver, 0, QPointF(rule.left, rule.top),
                        {rule.Width() / 2.0, rule.Height() / 18.0});
    }
    render::CPicture& hor = Picture(PictureId::HorizontalRule);
    for (int k = 0; k < G::kItemRows; ++k) {
        const PixelBox rule = G::HorizontalRule(k);
        m_draw->Picture(hor, 0, QPointF(rule.left, rule.top),
                        {rule.Width() / 18.0, rule.Height() / 2.0});
    }
    const int rows = std::clamp(scene.scoreList.rowCount, 0, G::kItemRows);
    for (int n = 0; n < rows; ++n) {
        const CScoreListItem& item = scene.scoreList.rows[static_cast<std::size_t>(n)];
        const std::string cells[G::kColumns] = {
            std::string(fieldText(item.m_szNickname, sizeof(item.m_szNickname))),
            decimal(item.m_nGameScore), decimal(item.m_nTotalScore), decimal(item.m_nWins),
            decimal(item.m_nLosses)};
        for (int c = 0; c < G::kColumns; ++c)
            m_draw->TextGbk(*m_label, cells[c], toRect(G::Cell(n + 1, c)), kTextColour);
    }
}

void CTableScene::DrawPowerBar(const DeskScene& scene) {
    if (ownTurn(scene) && IsAiming(scene.status))
        m_draw->Fill(toRect(m_layout.PowerBar()), kPowerBarColour);
    if (scene.power <= 0 || !IsAiming(scene.status))
        return;
    const PixelBox fill = m_layout.PowerFill(scene.power);
    if (fill.empty())
        return;
    m_draw->Picture(Picture(PictureId::PowerFill), 0, QPointF(fill.left, fill.top),
                    {fill.Width() / 32.0, fill.Height() / 32.0});
}

void CTableScene::DrawBanner(const DeskScene& scene) {
    if (!scene.banner.shown)
        return;
    if (scene.banner.text != m_bannerText || !scene.shotRunning || m_bannerBox.empty()) {
        std::vector<PixelBox> covered;
        // A ball's radius on the screen and a little room round it.
        const int radius =
            static_cast<int>(std::ceil(OnScreen(kBallRadius, 0).x - OnScreen(0, 0).x)) +
            m_layout.Sx(4);
        for (const control::SceneBall& ball : scene.balls)
            if (ball.shown)
                covered.push_back(ballBox(OnScreen(ball.position.x, ball.position.y), radius));
        if (scene.scoreList.shown) {
            covered.push_back(ScoreListGeometry::Frame());
            covered.push_back(ScoreListGeometry::Verdict());
        }
        m_bannerText = scene.banner.text;
        m_bannerBox = placeBanner(m_layout, m_bannerFace->WidthGbk(m_bannerText), covered);
    }
    DrawPlate(m_bannerBox);
    m_draw->TextGbk(*m_bannerFace, scene.banner.text, toRect(m_bannerBox), kTextColour);
}

void CTableScene::DrawPlate(const PixelBox& box) {
    m_draw->Shade(toRect(box), kPlateColour);
    const QRect r = toRect(box);
    m_draw->Shade(QRect(r.left(), r.top(), r.width(), 1), kPlateEdge);
    m_draw->Shade(QRect(r.left(), r.bottom(), r.width(), 1), kPlateEdge);
    m_draw->Shade(QRect(r.left(), r.top(), 1, r.height()), kPlateEdge);
    m_draw->Shade(QRect(r.right(), r.top(), 1, r.height()), kPlateEdge);
}

void CTableScene::DrawPlayerPanel(const DeskScene& scene) {
    const QPointF unit(m_layout.UnitX(), m_layout.UnitY());
    render::CPicture& marks = Picture(PictureId::Marks);
    // The local side's row (for a watcher the seat he watches).
    m_draw->Shade(toRect(m_layout.PanelRow(0)), kOwnRowTint);
    for (int loc = 0; loc < (scene.solo ? 1 : 2); ++loc) {
        const control::ScenePlayer& player = scene.players[static_cast<std::size_t>(loc)];
        m_draw->TextGbk(*m_label, player.name, toRect(m_layout.NameField(loc)), kTextColour);
        m_draw->TextGbk(*m_label, decimal(player.score), toRect(m_layout.ScoreField(loc)),
                        kTextColour);
        m_draw->TextGbk(*m_label, decimal(player.chances), toRect(m_layout.ChancesField(loc)),
                        kTextColour);
        if (!isGroup(scene.myGroup))
            continue;
        // The local player's row carries the own group's mark.
        const int mark = loc == 0 ? scene.myGroup : otherGroup(scene.myGroup);
        const PixelBox field = m_layout.GroupField(loc);
        m_draw->Picture(marks, mark, QPointF(field.left, field.top), unit);
    }
}

void CTableScene::DrawTurnClock(const DeskScene& scene) {
    if ((scene.turnLoc != 0 && scene.turnLoc != 1) || scene.clockSeconds <= 0 || scene.solo)
        return;
    render::CPicture& digits = Picture(PictureId::Digits);
    for (const GlyphPlacement& g : m_layout.ClockGlyphs(scene.turnLoc, scene.clockSeconds))
        m_draw->Picture(digits, g.frame, QPointF(g.left, g.top),
                        {CSceneLayout::kGlyphScaleX, CSceneLayout::kGlyphScaleY});
}

void CTableScene::DrawReadyMarks(const DeskScene& scene) {
    if (scene.status != DeskStatus::BeforeGame)
        return;
    const QPointF unit(m_layout.UnitX(), m_layout.UnitY());
    constexpr int kReadyMark = 2;
    for (int loc = 0; loc < 2; ++loc) {
        if (scene.players[static_cast<std::size_t>(loc)].ready) {
            const PixelBox field = m_layout.ReadyField(loc);
            m_draw->Picture(Picture(PictureId::Marks), kReadyMark, QPointF(field.left, field.top),
                            unit);
        } else if (loc == 0 && !scene.watching) {
            // A watcher cannot agree for the seat he watches.
            const PixelBox button = m_layout.StartButton();
            m_draw->Picture(Picture(PictureId::GameStart), 0, QPointF(button.left, button.top),
                            unit);
        }
    }
}

void CTableScene::DrawTarget(const DeskScene& scene, QPointF aimDirection) {
    const int target = scene.targetBall;
    if (target < 0 || target >= kObjectBallCount || scene.shotRunning)
        return;
    const control::SceneBall& ball = scene.balls[static_cast<std::size_t>(target)];
    // A ball off the table has no place on the screen to ring.
    if (!ball.shown)
        return;
    const ScreenPoint centre = OnScreen(ball.position.x, ball.position.y);
    const QPointF ring(centre.x - m_layout.Sx(16), centre.y - m_layout.Sy(16));
    const QRgb illegal = scene.highContrast ? kHighContrastIllegal : kIllegalTargetTint;
    m_draw->Picture(Picture(PictureId::MaskBall), 0, ring, {m_layout.UnitX(), m_layout.UnitY()},
                    scene.targetLegal ? 0xFFFFFFFF : illegal);
    DrawTargetNumber(scene, target, ring);

    if (!scene.arrow.shown || scene.subtype != 1)
        return;
    const ScreenPoint from = OnScreen(scene.arrow.ball.x, scene.arrow.ball.y);
    const ScreenPoint tip = OnScreen(scene.arrow.tip.x, scene.arrow.tip.y);
    const QPointF direction(tip.x - from.x, tip.y - from.y);
    const double norm = std::hypot(direction.x(), direction.y());
    if (norm == 0.0)
        return;
    // Only an arrow the cue could send the ball along: within a right angle
    // of the aim, the right angle itself included.
    const double cosine = (direction.x() * aimDirection.x() + direction.y() * aimDirection.y()) /
                          (norm * std::hypot(aimDirection.x(), aimDirection.y()));
    if (cosine < -1e-9)
        return;
    m_draw->Strip(Picture(PictureId::Arrow), 0, toPoint(centre), direction,
                  {2.0 * m_layout.UnitX(), 2.0 * m_layout.UnitY()}, kStripTint);
}

void CTableScene::DrawPocketLights(const DeskScene& scene) {
    render::CPicture& light = Picture(PictureId::Light);
    for (int k = 0; k < CSceneLayout::kPocketLights; ++k) {
        const control::ScenePocketLight& l = scene.pocketLights[static_cast<std::size_t>(k)];
        if (!l.shown)
            continue;
        const PixelBox field = m_layout.PocketLightField(k);
        m_draw->Picture(light, l.frame, QPointF(field.left, field.top),
                        {CSceneLayout::kLightScale, CSceneLayout::kLightScale});
    }
}

} // namespace desk::scene
