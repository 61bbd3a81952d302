// Where the board puts the avatars and names, and which part of the
// background it draws.
#include "board/control/BoardLayout.h"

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
    const QSize client(210, 210);
    struct Case {
        bool wide;
        QRect avatar1, text1, avatar0, text0;
    };
    const Case cases[] = {
        {true, rectFromEdges(5, 5, 95, 165), rectFromEdges(85, 15, 210, 175),
         rectFromEdges(130, 50, 220, 210), rectFromEdges(55, 170, 145, 330)},
        {false, rectFromEdges(-15, -15, 75, 145), rectFromEdges(45, 0, 210, 160),
         rectFromEdges(135, 65, 225, 225), rectFromEdges(0, 175, 165, 335)},
    };
    for (const Case& c : cases) {
        const BoardLayout l = boardLayout(c.wide, client);
        EXPECT_EQ(l.avatar[1], c.avatar1) << c.wide;
        EXPECT_EQ(l.text[1], c.text1) << c.wide;
        EXPECT_EQ(l.avatar[0], c.avatar0) << c.wide;
        EXPECT_EQ(l.text[0], c.text0) << c.wide;
        // Both avatars are 90 × 160 in either variant.
        for (const QRect& a : l.avatar)
            EXPECT_EQ(a.size(), QSize(kAvatarWidth, kAvatarHeight));
    }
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
