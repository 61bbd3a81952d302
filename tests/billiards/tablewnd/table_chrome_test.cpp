// The chrome composed from the generated skin the way the window lays it
// out: what each repaint covers, and what it leaves alone.

#include "billiards/tablewnd/CTableChrome.h"
#include "platform/resources/CResourcePack.h"

#include <QPainter>
#include <gtest/gtest.h>

using namespace billiards::tablewnd;
using platform::CResourcePack;

namespace {

const QColor kBack(1, 2, 3);

class Chrome : public ::testing::Test {
protected:
    void SetUp() override {
        const CResourcePack pack = CResourcePack::Open(QStringLiteral("billiardres01.rcc"),
                                                       {QStringLiteral(BILLIARDS_RESOURCE_DIR)});
        ASSERT_TRUE(pack.IsLoaded());
        chrome.SetSkin(loadTableSkin(pack, QString(), 768));
        layout = layoutTable(
            chrome.Skin(),
            {client, rightColumnWidth(1024), chrome.Skin().HeaderHeight(), QSize(800, 600)},
            panels);
        image.fill(kBack);
    }
    QColor At(QPoint p) const { return image.pixelColor(p); }

    const QRect client{0, 0, 1024, 768};
    CTableChrome chrome;
    CPanelState panels = initialPanels(1024);
    CTableLayout layout;
    QImage image{1024, 768, QImage::Format_ARGB32_Premultiplied};
};

} // namespace

TEST_F(Chrome, FullRepaintCoversTheWindowAndDrawsEveryGrip) {
    {
        QPainter painter(&image);
        chrome.PaintChrome(painter, client, layout, QStringLiteral("台球"));
    }
    const QColor grip = windowsColour(chrome.Skin().m_nGripColour);
    for (const QRect& strip : layout.m_headers)
        EXPECT_EQ(At(gripRect(strip).topLeft()), grip);
    // The window frame's fill shows above the table frame, left of the caption.
    EXPECT_EQ(At(QPoint(300, 20)).rgb(), windowsColour(chrome.Skin().m_nFrameFill).rgb());
    EXPECT_EQ(At(layout.m_column.center()).rgb(), windowsColour(chrome.Skin().m_nColumnFill).rgb());
    for (QPoint corner : {QPoint(0, 0), QPoint(1023, 0), QPoint(0, 767), QPoint(1023, 767)})
        EXPECT_NE(At(corner), kBack);
}

TEST_F(Chrome, CaptionRepaintRefreshesOnlyTheColumnsTop) {
    {
        QPainter painter(&image);
        chrome.PaintCaption(painter, client, layout, QStringLiteral("台球"));
    }
    const int x = layout.m_column.x();
    const int top = layout.m_column.y();
    EXPECT_NE(At(QPoint(x, top + 199)), kBack);
    EXPECT_EQ(At(QPoint(x, top + 200)), kBack);
    // The hot spots' texts are drawn in white.
    const QRect box = hotSpotTextBox(layout.m_exitSpot);
    bool white = false;
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int px = box.left(); px <= box.right(); ++px)
            white = white || At(QPoint(px, y)) == QColor(Qt::white);
    EXPECT_TRUE(white);
    if (const char* dump = std::getenv("TABLE_CHROME_DUMP")) {
        QPainter painter(&image);
        chrome.PaintWindow(painter, client, layout, QStringLiteral("台球"));
        painter.end();
        image.save(QString::fromLocal8Bit(dump));
    }
}

TEST_F(Chrome, WholeWindowKeepsEveryHeaderUnderTheCaptionBar) {
    // A folded show board brings the person list's header up into the part
    // of the column a caption repaint refreshes: the whole picture must
    // still show it.
    togglePanel(panels, kShowBoard, chrome.Skin().HeaderHeight());
    layout = layoutTable(
        chrome.Skin(),
        {client, rightColumnWidth(1024), chrome.Skin().HeaderHeight(), QSize(800, 600)}, panels);
    ASSERT_LT(layout.m_headers[kPersonList].top(), layout.m_column.top() + 200);
    {
        QPainter painter(&image);
        chrome.PaintWindow(painter, client, layout, QStringLiteral("台球"));
    }
    const QColor grip = windowsColour(chrome.Skin().m_nGripColour);
    for (const QRect& strip : layout.m_headers)
        EXPECT_EQ(At(gripRect(strip).topLeft()), grip);
    // The caption bar lies over the window frame's top; the caption buttons'
    // corner is part of it.
    const QImage& bar = chrome.Skin().m_caption[1];
    ASSERT_FALSE(bar.isNull());
    EXPECT_EQ(At(QPoint(500, 2)).rgb(), bar.pixelColor(0, 2).rgb());
}
