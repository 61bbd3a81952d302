// Where the board puts the avatars and names, and which part of the
// background it draws.
#include "board/control/BoardLayout.h"
#include "board/control/IBoard.h"

#include <gtest/gtest.h>

namespace board {
namespace {

TEST(BoardLayout, WideFromA1024PixelScreen) {
    struct Case {
        int screen;
        bool wide;
    };
    for (const Case c : {Case{1023, false}, Case{1024, true}, Case{1280, true}, Case{800, false},
                         // Read as a 16-bit value: 65 536 + 800 is a narrow screen.
                         Case{65536 + 800, false}}) {
        EXPECT_EQ(isWideLayout(c.screen), c.wide) << c.screen;
    }
}

TEST(BoardLayout, RectanglesOfBothVariants) {
    struct Case {
        bool wide;
        QSize client;
        QRect avatar1, text1, avatar0, text0, button;
    };
    // clang-format off
    const Case cases[] = {
        // Room for whole avatars: the names between them.
        {true, {280, 188},
         rectFromEdges(5, 5, 95, 165), rectFromEdges(99, 15, 196, 51),
         rectFromEdges(200, 28, 290, 188), rectFromEdges(99, 148, 196, 184),
         rectFromEdges(2, 166, 52, 186)},
        // Less room, or a small screen: smaller avatars reaching an eighth
        // past the edges, the names in the corners beside them, the own
        // seat's above the button.
        {true, {200, 188},
         rectFromEdges(-8, 0, 62, 124), rectFromEdges(64, 2, 198, 38),
         rectFromEdges(138, 64, 208, 188), rectFromEdges(2, 128, 136, 164),
         rectFromEdges(2, 166, 52, 186)},
        {false, {280, 188},
         rectFromEdges(-8, 0, 62, 124), rectFromEdges(64, 2, 278, 38),
         rectFromEdges(218, 64, 288, 188), rectFromEdges(2, 128, 216, 164),
         rectFromEdges(2, 166, 52, 186)},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.wide << " " << c.client.width());
        const BoardLayout l = boardLayout(c.wide, c.client);
        EXPECT_EQ(l.avatar[1], c.avatar1);
        EXPECT_EQ(l.text[1], c.text1);
        EXPECT_EQ(l.avatar[0], c.avatar0);
        EXPECT_EQ(l.text[0], c.text0);
        EXPECT_EQ(l.button, c.button);
        EXPECT_EQ(l.button, cornerButtonRect(c.client));
        // The avatars keep their shape.
        for (const QRect& a : l.avatar)
            EXPECT_EQ(a.width() * kAvatarHeight / kAvatarWidth, a.height());
    }
}

// The sizes the table window gives the board: its panel at 800 × 600,
// 1024 × 768 and 1280 × 1024, the column dragged wider, the panel dragged
// lower and higher, and folded.
struct BoardSize {
    const char* name;
    bool wide;
    QSize client;
    bool everything; // both avatars, both seats' names and the button
};

class BoardSizes : public ::testing::TestWithParam<BoardSize> {};

TEST_P(BoardSizes, NamesAvatarsAndButtonNeverOverlap) {
    const BoardSize& c = GetParam();
    const BoardLayout l = boardLayout(c.wide, c.client);
    const QRect client(QPoint(0, 0), c.client);
    struct Part {
        const char* what;
        QRect rect;
    };
    const Part parts[] = {{"own avatar", l.avatar[kLocOwn]},
                          {"other avatar", l.avatar[kLocOther]},
                          {"own names", l.text[kLocOwn]},
                          {"other names", l.text[kLocOther]},
                          {"button", l.button}};
    for (std::size_t a = 0; a < std::size(parts); ++a)
        for (std::size_t b = a + 1; b < std::size(parts); ++b)
            EXPECT_FALSE(parts[a].rect.intersects(parts[b].rect))
                << parts[a].what << " " << parts[b].what;
    // What is shown is shown whole, apart from the avatars, which may reach
    // past the edges: the names' two lines and the button lie in the board.
    for (const QRect& r : {l.text[kLocOwn], l.text[kLocOther], l.button}) {
        if (!r.isEmpty()) {
            EXPECT_TRUE(client.contains(r)) << r.x() << "," << r.y();
        }
    }
    for (const QRect& t : l.text) {
        if (!t.isEmpty()) {
            EXPECT_EQ(t.height(), kNamesHeight);
        }
    }
    if (c.everything) {
        for (const Part& p : parts)
            EXPECT_FALSE(p.rect.isEmpty()) << p.what;
        // Room for a label and a short name on each line ("用户名:player1").
        for (const QRect& t : l.text)
            EXPECT_GE(t.width(), 84);
        // Most of each avatar is on the board.
        for (const QRect& a : l.avatar) {
            EXPECT_GE((a & client).height(), 100);
            EXPECT_GE((a & client).width(), a.width() * 7 / 8);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(TableWindow, BoardSizes,
                         ::testing::Values(BoardSize{"screen800x600", false, {152, 188}, true},
                                           BoardSize{"screen1024x768", true, {200, 188}, true},
                                           BoardSize{"screen1280x1024", true, {280, 188}, true},
                                           BoardSize{"screen1023x768", false, {219, 188}, true},
                                           BoardSize{"columnAtItsLeast", true, {210, 188}, true},
                                           BoardSize{"columnDraggedWide", true, {456, 188}, true},
                                           BoardSize{"wideButLow", true, {280, 120}, false},
                                           BoardSize{"wideAndHigh", true, {280, 500}, true},
                                           BoardSize{"narrowAndHigh", false, {152, 500}, true},
                                           BoardSize{"narrowAndLow", false, {152, 90}, false},
                                           BoardSize{"justTheNames", false, {152, 70}, false},
                                           BoardSize{"draggedToItsLeast", true, {200, 19}, false},
                                           BoardSize{"folded", true, {200, 0}, false},
                                           BoardSize{"slim", false, {60, 300}, false},
                                           BoardSize{"empty", false, {0, 0}, false}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(BoardLayout, SmallBoardsShowLessRatherThanOverlap) {
    // Too low for avatars: both seats' names stacked above the button.
    BoardLayout l = boardLayout(false, {152, 100});
    EXPECT_TRUE(l.avatar[kLocOwn].isEmpty());
    EXPECT_EQ(l.text[kLocOther], rectFromEdges(2, 2, 150, 38));
    EXPECT_EQ(l.text[kLocOwn], rectFromEdges(2, 40, 150, 76));
    // Room for one seat's names only: the other seat's stay.
    l = boardLayout(false, {152, 70});
    EXPECT_FALSE(l.text[kLocOther].isEmpty());
    EXPECT_TRUE(l.text[kLocOwn].isEmpty());
    // No room for the button: the container shows none.
    EXPECT_TRUE(boardLayout(true, {200, 19}).button.isEmpty());
    EXPECT_TRUE(cornerButtonRect({53, 188}).isEmpty());
    EXPECT_EQ(cornerButtonRect({54, 24}), rectFromEdges(2, 2, 52, 22));
}

TEST(BoardLayout, AvatarPictureIsWholeOneToOneOrScaledDownInItsShape) {
    struct Case {
        QSize window;
        QRect box;
    };
    const Case cases[] = {
        {{90, 160}, {0, 0, 90, 160}}, {{100, 170}, {5, 5, 90, 160}}, // larger: centred at 1:1
        {{70, 124}, {0, 1, 69, 122}}, // smaller: the whole picture shrinks
        {{90, 80}, {22, 0, 45, 80}},  // low: as high as the window
        {{40, 160}, {0, 44, 40, 71}}, // slim: as wide as the window
    };
    for (const Case& c : cases)
        EXPECT_EQ(avatarBox(c.window), c.box) << c.window.width() << "x" << c.window.height();
}

TEST(BoardLayout, BackgroundCentredWhenItCoversElseStretched) {
    struct Case {
        QSize picture;
        QRect source;
    };
    const QSize client(210, 200);
    const Case cases[] = {
        {{310, 301}, {50, 50, 210, 200}}, // halves rounded toward zero
        {{210, 200}, {0, 0, 210, 200}},   // exactly the client: 1:1 at the corner
        {{209, 400}, {0, 0, 209, 400}},   // narrower: stretched whole
        {{400, 199}, {0, 0, 400, 199}},   // lower: stretched whole
    };
    for (const Case& c : cases)
        EXPECT_EQ(backgroundSource(c.picture, client), c.source) << c.picture.width();
}

} // namespace
} // namespace board
