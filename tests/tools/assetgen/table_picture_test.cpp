// The generated table picture against the table the physics plays on,
// sampled where the desk shows it (world points at the height of the ball
// centres through the desk's camera, at the 800 × 600 design size): holes round the pocket zones,
// noses on the faces of the cushion boxes, and the rails picture, drawn over the balls, never
// hiding a ball where the cushions let it lie but hiding the part of one pressed into a cushion.

#include "desk/model/Balls.h"
#include "desk/model/CTableLayout.h"
#include "desk/model/Units.h"
#include "desk/physics/CushionBoxes.h"
#include "desk/render/SceneSetup.h"
#include "tests/tools/assetgen/GeneratedResources.h"

#include <QImage>
#include <cmath>
#include <deque>
#include <gtest/gtest.h>
#include <numbers>
#include <vector>

namespace assetgen::test {
namespace {

using desk::media::PictureId;

struct World {
    double x = 0;
    double y = 0;
};

class TablePicture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(m_desk.isNull());
        ASSERT_FALSE(m_rails.isNull());
    }
    // The picture's pixel under a world point at the height of the ball
    // centres, where the cushions meet the balls, as the desk's camera sees it.
    static QRgb At(const QImage& picture, World p) {
        const QPointF s = desk::render::CCamera::Project(
            QVector3D(float(p.x), float(p.y), float(desk::kBallRadius)), desk::kDesignWidth,
            desk::kDesignHeight);
        return picture.pixel(int(std::floor(s.x())), int(std::floor(s.y())));
    }
    static std::string Where(World p) {
        return "at (" + std::to_string(p.x) + ", " + std::to_string(p.y) + ")";
    }

    const QImage m_desk = generatedPicture(PictureId::Desk);
    const QImage m_rails = generatedPicture(PictureId::Rails);
    const desk::CTableLayout m_layout;
    const std::array<desk::BoxSpec, desk::kCushionBoxCount> m_boxes = desk::cushionBoxes(m_layout);
};

bool clothGreen(QRgb c) {
    return qGreen(c) > qRed(c) + 40 && qGreen(c) > qBlue(c) + 20;
}

// The unit vector from the cloth into a rail's cushion.
World outwardOf(desk::Rail rail) {
    switch (rail) {
    case desk::Rail::Left:
        return {-1, 0};
    case desk::Rail::Right:
        return {1, 0};
    case desk::Rail::TopLeft:
    case desk::Rail::TopRight:
        return {0, 1};
    case desk::Rail::BottomLeft:
    case desk::Rail::BottomRight:
        return {0, -1};
    }
    return {};
}

TEST_F(TablePicture, EveryPocketZoneLiesInsideItsHole) {
    for (int k = 0; k < desk::kPocketCount; ++k) {
        SCOPED_TRACE("pocket " + std::to_string(k));
        const desk::Rect& zone = m_layout.PocketZone(k);
        int checked = 0;
        for (double y = zone.bottom; y <= zone.top; y += 0.05) {
            for (double x = zone.left; x <= zone.right; x += 0.05, ++checked) {
                const World p{x, y};
                ASSERT_LT(qGray(At(m_desk, p)), 60) << "the hole is dark " << Where(p);
                ASSERT_EQ(qAlpha(At(m_rails, p)), 0) << "nothing over the hole " << Where(p);
            }
        }
        EXPECT_GT(checked, 1000);
    }
}

TEST_F(TablePicture, TheNosesLieOnTheFacesOfTheInnermostCushions) {
    for (const desk::BoxSpec& box : m_boxes) {
        if (box.layer != 1)
            continue;
        SCOPED_TRACE("rail " + std::to_string(int(box.rail)));
        const World out = outwardOf(box.rail);
        const desk::Rect f = desk::footprint(box);
        // The face towards the cloth, walked from end to end.
        const bool alongX = out.x == 0;
        const double face = out.x < 0 ? f.right : out.x > 0 ? f.left : out.y > 0 ? f.bottom : f.top;
        const double from = alongX ? f.left : f.bottom;
        const double to = alongX ? f.right : f.top;
        for (double t = from + 0.5; t <= to - 0.5; t += 0.1) {
            auto point = [&](double depth) {
                return alongX ? World{t, face + out.y * depth} : World{face + out.x * depth, t};
            };
            const World cloth = point(-0.3);
            ASSERT_TRUE(clothGreen(At(m_desk, cloth))) << Where(cloth);
            ASSERT_EQ(qAlpha(At(m_rails, cloth)), 0) << Where(cloth);
            // A ball driven hard into the cushion sinks up to half a radius
            // past the face; the rubber drawn over the balls covers that.
            for (const double depth : {0.15, 0.3, 0.5}) {
                const World rubber = point(depth);
                ASSERT_EQ(qAlpha(At(m_rails, rubber)), 255) << Where(rubber);
            }
        }
    }
}

// Ball centres the cushions allow, on a fine grid: a radius clear of every
// box, reached from the middle of the table without passing through a pocket
// zone (a ball whose centre enters one has dropped).
class ReachableCentres {
public:
    static constexpr double kStep = 0.1;

    ReachableCentres(const desk::CTableLayout& layout,
                     const std::array<desk::BoxSpec, desk::kCushionBoxCount>& boxes)
        : m_bounds(desk::cushionBounds(boxes)) {
        m_nColumns = int((m_bounds.right - m_bounds.left) / kStep) + 1;
        m_nRows = int((m_bounds.top - m_bounds.bottom) / kStep) + 1;
        m_reached.assign(std::size_t(m_nColumns * m_nRows), false);
        auto open = [&](int c, int r) {
            const World p = Centre(c, r);
            if (layout.PocketAt(p.x, p.y) >= 0)
                return false;
            for (const desk::BoxSpec& box : boxes) {
                const desk::Rect f = desk::footprint(box);
                if (std::hypot(p.x - f.NearestX(p.x), p.y - f.NearestY(p.y)) < desk::kBallRadius)
                    return false;
            }
            return true;
        };
        const desk::Rect& play = desk::CTableLayout::PlayingRect();
        const int c0 = int(((play.left + play.right) / 2 - m_bounds.left) / kStep);
        const int r0 = int(((play.bottom + play.top) / 2 - m_bounds.bottom) / kStep);
        std::deque<std::pair<int, int>> queue{{c0, r0}};
        m_reached[Index(c0, r0)] = true;
        while (!queue.empty()) {
            const auto [c, r] = queue.front();
            queue.pop_front();
            m_centres.push_back(Centre(c, r));
            for (const auto& [dc, dr] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
                const int nc = c + dc, nr = r + dr;
                if (nc < 0 || nr < 0 || nc >= m_nColumns || nr >= m_nRows ||
                    m_reached[Index(nc, nr)] || !open(nc, nr))
                    continue;
                m_reached[Index(nc, nr)] = true;
                queue.emplace_back(nc, nr);
            }
        }
    }
    const std::vector<World>& Centres() const { return m_centres; }

private:
    World Centre(int c, int r) const {
        return {m_bounds.left + c * kStep, m_bounds.bottom + r * kStep};
    }
    std::size_t Index(int c, int r) const { return std::size_t(r * m_nColumns + c); }

    desk::Rect m_bounds;
    int m_nColumns = 0;
    int m_nRows = 0;
    std::vector<bool> m_reached;
    std::vector<World> m_centres;
};

TEST_F(TablePicture, ABallWhereTheCushionsLetItLieIsSeen) {
    const ReachableCentres reachable(m_layout, m_boxes);
    ASSERT_GT(reachable.Centres().size(), 100000u);
    // Only the outer part of a ball may slip under a jaw, where the stacked
    // boxes leave notches between their corners that the drawn jaw spans.
    constexpr double kSeen = 0.6;
    int hidden = 0;
    for (const World& c : reachable.Centres()) {
        for (int k = 0; k < 16; ++k) {
            const double a = k * std::numbers::pi / 8;
            const World p{c.x + kSeen * std::cos(a), c.y + kSeen * std::sin(a)};
            if (qAlpha(At(m_rails, p)) >= 128 && hidden++ < 10)
                ADD_FAILURE() << "a ball centred " << Where(c) << " is hidden " << Where(p);
        }
    }
    EXPECT_EQ(hidden, 0);
}

} // namespace
} // namespace assetgen::test
