// The desk's host: the desk control made by class id through the registry,
// the type-library check, and where the desk and the setup button go.

#include "billiards/tablewnd/CDeskHost.h"
#include "desk/control/IDesk.h"
#include "platform/components/CComponentRegistry.h"

#include <QToolButton>
#include <gtest/gtest.h>

namespace billiards::tablewnd {
namespace {

// Each test gets a registry over the plugin folder, a parent window, and a host in it using the
// test skin and "/res" as its resource folder.
struct DeskHostTest : ::testing::Test {
    platform::CComponentRegistry registry{QStringList{QStringLiteral(BEXLO_PLUGIN_DIR)}};
    QWidget window;
    CDeskHost host{&window, registry, QStringLiteral(TEST_SKIN_DIR), "/res"};
};

// Version 1.0 through 1.6 is accepted; 1.7, 2.0 and an unknown library id are not.
TEST_F(DeskHostTest, AnswersForTheDesksTypeLibraryByVersion) {
    EXPECT_TRUE(host.HasTypeLibrary(desk::kDeskTypeLibId, 1, 6));
    EXPECT_TRUE(host.HasTypeLibrary(desk::kDeskTypeLibId, 1, 0));
    EXPECT_FALSE(host.HasTypeLibrary(desk::kDeskTypeLibId, 1, 7));
    EXPECT_FALSE(host.HasTypeLibrary(desk::kDeskTypeLibId, 2, 0));
    EXPECT_FALSE(host.HasTypeLibrary(QUuid::createUuid(), 1, 0));
}

TEST_F(DeskHostTest, MakesTheDeskByClassIdInsideItselfOnce) {
    // An unknown class id gives null and leaves no desk widget behind.
    EXPECT_EQ(host.CreateDesk(QUuid::createUuid(), "Nothing"), nullptr);
    EXPECT_EQ(host.DeskWidget(), nullptr);

    desk::IDesk* desk = host.CreateDesk(desk::kDeskClassId, "Bexlo.Desk");
    ASSERT_NE(desk, nullptr);
    ASSERT_NE(host.DeskWidget(), nullptr);
    EXPECT_EQ(host.DeskWidget()->parentWidget(), &host);
    EXPECT_EQ(host.DeskWidget()->objectName(), QStringLiteral("Bexlo.Desk"));
    // A second request for the same desk returns the first one.
    EXPECT_EQ(host.CreateDesk(desk::kDeskClassId, "Bexlo.Desk"), desk);

    host.MoveHost(0, 0, 1000, 700);
    // MoveDesk's last two numbers are right and bottom edges: (100,50) to (900,650) gives an 800
    // by 600 rectangle.
    host.MoveDesk(100, 50, 900, 650);
    EXPECT_EQ(host.geometry(), QRect(0, 0, 1000, 700));
    EXPECT_EQ(host.DeskWidget()->geometry(), QRect(100, 50, 800, 600));
    EXPECT_EQ(host.ResourceDir(), "/res");
}

TEST_F(DeskHostTest, TheSetupButtonSitsTopRightWhenItHasAPicture) {
    host.MoveHost(0, 0, 1000, 700);
    // For a width of 1000 the button's right edge ends 2 pixels short, at 998, and the button sits
    // at the top; it returns false when the skin folder has no picture.
    ASSERT_TRUE(host.PlaceSetupButton(1000));
    host.ShowSetupButton();
    const QRect r = host.SetupButton()->geometry();
    EXPECT_EQ(r.right() + 1, 1000 - 2);
    EXPECT_EQ(r.top(), 0);
    EXPECT_TRUE(host.SetupButton()->isVisibleTo(&host));

    CDeskHost bare(&window, registry, QStringLiteral("/nonexistent"), "");
    EXPECT_FALSE(bare.PlaceSetupButton(1000));
}

// The desk's background continues the host's tiled pattern under it.
TEST(DeskHostPattern, TheDeskGetsThePatternUnderItsPlace) {
    // Every pixel of the 4 by 3 pattern differs, so a wrong offset shows.
    QImage pattern(4, 3, QImage::Format_RGB32);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            pattern.setPixel(x, y, qRgb(x * 60, y * 80, 7));
    // Places at the origin, inside the pattern and far beyond it check the wrap: at (13,31) the
    // first pixel comes from (13%4, 31%3) = (1,1).
    const QRect places[] = {{0, 0, 10, 8}, {5, 2, 9, 7}, {13, 31, 6, 5}};
    for (const QRect& place : places) {
        SCOPED_TRACE(place.x());
        const QImage under = CDeskHost::PatternUnder(pattern, place);
        ASSERT_EQ(under.size(), place.size());
        for (int y = 0; y < place.height(); ++y)
            for (int x = 0; x < place.width(); ++x)
                ASSERT_EQ(under.pixel(x, y),
                          pattern.pixel((place.x() + x) % 4, (place.y() + y) % 3))
                    << x << "," << y;
    }
    // A null pattern or an empty place gives a null image.
    EXPECT_TRUE(CDeskHost::PatternUnder(QImage(), QRect(0, 0, 5, 5)).isNull());
    EXPECT_TRUE(CDeskHost::PatternUnder(pattern, QRect()).isNull());
}

} // namespace
} // namespace billiards::tablewnd
