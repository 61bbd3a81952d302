// The practice table's sizes: 4:3 within range is taken at any size, any
// other text or shape is refused with a message naming it, and a window of
// any shape holds the largest 4:3 table that fits, centred.
#include "tools/desk-practice/TableSize.h"

#include <gtest/gtest.h>

namespace practice {
namespace {

TEST(TableSize, FourByThreeIsTakenAtAnySizeInRange) {
    for (const char* text :
         {"200x150", "640x480", "800x600", "1024x768", "1280x960", "1600x1200", "4000x3000"}) {
        SCOPED_TRACE(text);
        const TableSizeChoice c = parseTableSize(QString::fromLatin1(text));
        EXPECT_TRUE(c.error.isEmpty()) << c.error.toStdString();
        EXPECT_EQ(QStringLiteral("%1x%2").arg(c.size.width()).arg(c.size.height()),
                  QString::fromLatin1(text));
    }
}

TEST(TableSize, EverythingElseIsRefusedWithAReason) {
    struct Case {
        const char* text;
        const char* reason; // a part of the message
    };
    const Case cases[] = {
        {"1000x700", "not 4:3"},   {"800x800", "not 4:3"},        {"1920x1080", "not 4:3"},
        {"801x600", "not 4:3"},    {"196x147", "out of range"},   {"4004x3003", "out of range"},
        {"0x0", "out of range"},   {"800X600", "wants WxH"},      {"800x", "wants WxH"},
        {"-800x600", "wants WxH"}, {"800x600x1", "wants WxH"},    {"", "wants WxH"},
        {"big", "wants WxH"},      {"123456x92592", "wants WxH"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const TableSizeChoice choice = parseTableSize(QString::fromLatin1(c.text));
        EXPECT_FALSE(choice.size.isValid());
        EXPECT_TRUE(choice.error.contains(QString::fromLatin1(c.reason)))
            << choice.error.toStdString();
        if (*c.text != '\0') {
            EXPECT_TRUE(choice.error.contains(QString::fromLatin1(c.text)))
                << "names what was given: " << choice.error.toStdString();
        }
    }
}

TEST(TableSize, AWindowHoldsTheLargestFourByThreeTableCentred) {
    struct Case {
        QSize window;
        QSize table;
        QPoint origin;
    };
    const Case cases[] = {
        {{800, 600}, {800, 600}, {0, 0}},
        {{1024, 768}, {1024, 768}, {0, 0}},
        {{1000, 600}, {800, 600}, {100, 0}}, // wider: bars left and right
        {{800, 900}, {800, 600}, {0, 150}},  // taller: bars above and below
        {{803, 602}, {800, 600}, {1, 1}},    // whole 4 × 3 steps only
        {{5000, 5000}, {4000, 3000}, {500, 1000}},
        {{200, 150}, {200, 150}, {0, 0}},
        {{199, 150}, {}, {}}, // smaller than the smallest
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.window.width());
        const QSize table = tableSizeFor(c.window);
        EXPECT_EQ(table, c.table);
        if (table.isEmpty())
            continue;
        EXPECT_EQ(table.width() * 3, table.height() * 4);
        EXPECT_EQ(centredOrigin(c.window, table), c.origin);
    }
}

} // namespace
} // namespace practice
