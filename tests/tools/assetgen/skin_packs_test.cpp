// The packs the build made, opened the way the program opens them: every
// name the program looks up is there, every number parses, and the skin's
// numbers give the table window a sound layout on the two screen sizes.

#include "billiards/tablewnd/CTableSkin.h"
#include "billiards/tablewnd/TableLayout.h"
#include "platform/resources/CResourcePack.h"
#include "platform/text/Gbk.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

using platform::CResourcePack;
namespace tablewnd = billiards::tablewnd;

namespace {

// The packs are looked up in this build-time folder, and the window's images are found relative to
// it under ../bin.
const QString kRes = QStringLiteral(BILLIARDS_RESOURCE_DIR);

// The window reads its numbers into buffers of 19 characters, the picture
// library's into 99.
constexpr std::size_t kSkinBuffer = 20;
constexpr std::size_t kPictureBuffer = 100;

// Accepts an optional leading minus followed only by ASCII digits; empty text, spaces or a plus
// sign fail.
bool isDecimal(const QByteArray& text) {
    if (text.isEmpty())
        return false;
    for (qsizetype i = text.startsWith('-') ? 1 : 0; i < text.size(); ++i)
        if (text[i] < '0' || text[i] > '9')
            return false;
    return true;
}

class SkinPacks : public ::testing::Test {
protected:
    // Opens the three packs once for the suite, each searched for in kRes, and keeps them on the
    // heap until TearDownTestSuite deletes them.
    static void SetUpTestSuite() {
        s_skin =
            new CResourcePack(CResourcePack::Open(QStringLiteral("billiardres01.rcc"), {kRes}));
        s_picture = new CResourcePack(CResourcePack::Open(QStringLiteral("picture11.rcc"), {kRes}));
        s_heads = new CResourcePack(CResourcePack::Open(QStringLiteral("room/heada.rcc"), {kRes}));
    }
    static void TearDownTestSuite() {
        delete s_skin;
        delete s_picture;
        delete s_heads;
    }
    // The skin as the window reads it on a screen `screenHeight` high.
    static tablewnd::CTableSkin Skin(int screenHeight = 768) {
        // The screen height is the one input that the layout test varies, between 600 and 768; the
        // pack and the program folder stay fixed.
        return tablewnd::loadTableSkin(*s_skin, kRes + QStringLiteral("/../bin"), screenHeight);
    }

    static CResourcePack* s_skin;
    static CResourcePack* s_picture;
    static CResourcePack* s_heads;
};
CResourcePack* SkinPacks::s_skin = nullptr;
CResourcePack* SkinPacks::s_picture = nullptr;
CResourcePack* SkinPacks::s_heads = nullptr;

} // namespace

TEST_F(SkinPacks, TheWindowFindsEveryValueBitmapIconAndSound) {
    ASSERT_TRUE(s_skin->IsLoaded()) << "no billiardres01.rcc in " << kRes.toStdString();
    // Every number the window reads.
    for (int id : tablewnd::tableSkinValueOrder()) {
        const QByteArray text = s_skin->LoadString(id, kSkinBuffer);
        EXPECT_TRUE(isDecimal(text)) << "string " << id << " is \"" << text.toStdString() << '"';
    }
    // String 147 names the folder that holds the PNG pictures checked below.
    const QByteArray folder = s_skin->LoadString(147, 32);
    ASSERT_FALSE(folder.isEmpty());
    // The image folder hangs off the program's folder (bin/ in a build tree).
    const QDir images(QDir(kRes + QStringLiteral("/../bin")).filePath(QString::fromUtf8(folder)));
    // A missing or undecodable file gives a null QImage and fails that entry alone.
    for (const char* png :
         {"icon_1.png", "icon_1_gray.png", "icon_2.png", "icon_2_gray.png", "dlg_bk.png", "ok.png",
          "off.png", "force_color.png", "force_gray.png", "request_color.png", "request_gray.png",
          "cancel.png", "setup_color.png", "setup_gray.png"})
        EXPECT_FALSE(QImage(images.filePath(QLatin1String(png))).isNull()) << png;

    QStringList bitmaps = {QStringLiteral("IDB_SEPERATOR"), QStringLiteral("IDB_DLG_BUTTON_BK"),
                           QStringLiteral("TABLE_BK2")};
    // These are the three eight-piece frames measured in TheFramePiecesFitTogether, followed by 41
    // to 43, whose heights must agree.
    for (int n : {51, 53, 57, 59, 55, 54, 56, 58, 61, 63, 66, 68, 64, 62,
                  65, 67, 81, 83, 86, 88, 84, 82, 85, 87, 41, 42, 43})
        bitmaps << QStringLiteral("IDB_BORDER%1").arg(n);
    for (int n = 1; n <= 3; ++n)
        bitmaps << QStringLiteral("IDB_TITLE%1").arg(n);
    for (const QString& name : bitmaps)
        EXPECT_FALSE(s_skin->LoadBitmap(name).isNull()) << name.toStdString();
    for (const char* icon : {"CAPTION_CLOSE", "CAPTION_MAX", "CAPTION_MIN", "CAPTION_NORMAL"})
        EXPECT_FALSE(s_skin->LoadIcon(QLatin1String(icon)).isNull()) << icon;
    // Each sound needs a RIFF/WAVE header and more than 2000 bytes past the 44-byte header.
    for (const char* wave :
         {"IDW_ADV", "IDW_FINDMESSAGE", "IDW_FAIL", "IDW_ONLINE", "IDW_OFFLINE"}) {
        const QByteArray bytes = s_skin->LoadWave(QLatin1String(wave));
        EXPECT_TRUE(bytes.startsWith("RIFF") && bytes.mid(8, 4) == "WAVE") << wave;
        EXPECT_GT(bytes.size(), 44 + 2000) << wave << " is a sound, not a click";
    }
}

TEST_F(SkinPacks, TheFramePiecesFitTogether) {
    // Each frame's corners are squares of its edge's thickness, so its
    // edges meet its corners without a step.
    const int sets[3][8] = {{51, 53, 57, 59, 55, 54, 56, 58},
                            {61, 63, 66, 68, 64, 62, 65, 67},
                            {81, 83, 86, 88, 84, 82, 85, 87}};
    // Within each set, the first four pieces must match the first one's size, the fifth its width
    // and the sixth its height; the last two are not measured.
    for (const auto& set : sets) {
        const QImage corner = s_skin->LoadBitmap(QStringLiteral("IDB_BORDER%1").arg(set[0]));
        ASSERT_FALSE(corner.isNull());
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(s_skin->LoadBitmap(QStringLiteral("IDB_BORDER%1").arg(set[k])).size(),
                      corner.size())
                << set[k];
        EXPECT_EQ(s_skin->LoadBitmap(QStringLiteral("IDB_BORDER%1").arg(set[4])).width(),
                  corner.width())
            << set[4];
        EXPECT_EQ(s_skin->LoadBitmap(QStringLiteral("IDB_BORDER%1").arg(set[5])).height(),
                  corner.height())
            << set[5];
    }
    // Pieces 41 to 43 share one height, hh, which the layout test also takes as the height of a
    // panel header.
    const int hh = s_skin->LoadBitmap(QStringLiteral("IDB_BORDER41")).height();
    for (int n : {42, 43})
        EXPECT_EQ(s_skin->LoadBitmap(QStringLiteral("IDB_BORDER%1").arg(n)).height(), hh) << n;
    // Each title piece is exactly as high as the skin's caption bar read at the default height.
    for (int n = 1; n <= 3; ++n)
        EXPECT_EQ(s_skin->LoadBitmap(QStringLiteral("IDB_TITLE%1").arg(n)).height(),
                  Skin().m_nCaptionHeight)
            << n;
}

TEST_F(SkinPacks, TheLayoutHoldsOnBothScreens) {
    const tablewnd::CTableSkin skin = Skin();
    const int hh = s_skin->LoadBitmap(QStringLiteral("IDB_BORDER41")).height();
    ASSERT_GT(hh, 0);
    // The chat, sized from below its header over its panel's whole height,
    // ends at the table area's bottom only with this value.
    EXPECT_EQ(skin.m_nPanelSlack, skin.m_nColumnTop - skin.m_nCaptionHeight + hh);
    // The caption buttons are as high as icon_1.png in the skin's image folder.
    const int buttonHeight =
        QImage(QDir(skin.m_sImageFolder).filePath(QStringLiteral("icon_1.png"))).height();
    EXPECT_LE(skin.m_nCaptionButtonTop + buttonHeight, skin.m_nCaptionHeight)
        << "the caption buttons stay in the caption bar";
    EXPECT_GE(skin.m_nTableTop, skin.m_nCaptionHeight)
        << "the table area starts below the caption bar";
    EXPECT_GE(skin.m_nColumnTop, skin.m_nCaptionHeight)
        << "the right column starts below the caption bar";
    EXPECT_LE(skin.m_nCaptionTextTop, skin.m_nCaptionTextBottom);
    EXPECT_LE(skin.m_nCaptionTextBottom, skin.m_nCaptionHeight)
        << "the caption text stays in the caption bar";
    EXPECT_EQ(skin.m_nDrawHotSpotTexts, 1) << "the hot spots show their texts";

    // One row per supported screen: its size, the right column's width, the desk size the play
    // table must hold, and whether the person list is shown.
    struct Screen {
        int width, height, column, deskWidth, deskHeight;
        bool personList;
    };
    for (const Screen& s :
         {Screen{800, 600, 180, 624, 468, false}, Screen{1024, 768, 220, 800, 600, true}}) {
        SCOPED_TRACE(std::to_string(s.width) + "x" + std::to_string(s.height));
        const tablewnd::CTableSkin k = Skin(s.height);
        const int adv = k.m_nAdvertHeight;
        // On screens up to 600 high the advert height becomes 80; at 768 it stays the value read
        // for the default height.
        EXPECT_EQ(adv, s.height <= 600 ? 80 : skin.m_nAdvertHeight);
        // This is the height left for the right column's panels once slack, caption, advert,
        // advert gap and bottom margin are taken.
        const int available = s.height - k.m_nPanelSlack - k.m_nCaptionHeight - adv -
                              k.m_nAdvertGap - k.m_nBottomMargin;
        // The table area runs from the skin's left inset to the start of the right column; at 1024
        // wide with a 220 column, tRight is 804 plus m_nTableLeft.
        const int tLeft = k.m_nTableLeft, tTop = k.m_nTableTop,
                  tRight = s.width + k.m_nTableLeft - s.column,
                  tBottom = s.height - k.m_nBottomMargin;
        // Panels: show board 210, person list three twelfths or its header, chat the rest.
        const int list = s.personList ? available * 3 / 12 : hh;
        const int chat = available - 210 - list;
        // The chat needs at least 51 pixels of lines below its own header.
        EXPECT_GE(chat, 51 + hh) << "the chat keeps room for lines";
        const int panelsTop = k.m_nColumnTop + k.m_nAdvertGap + adv;
        // Substituting available, the advert and gap cancel and this equals s.height −
        // m_nBottomMargin exactly when m_nPanelSlack = m_nColumnTop − m_nCaptionHeight + hh, the
        // equality asserted above.
        EXPECT_EQ(panelsTop + available + hh, tBottom) << "the chat ends with the table area";
        EXPECT_LE(tBottom, s.height);
        EXPECT_GE(k.m_nRightMargin, 0);
        // The play table holds the desk's height; its width at 1024 too (at
        // 800 no skin can: the area is narrower than the desk).
        const int playWidth = tRight - tLeft - k.m_nPlayLeft - k.m_nPlayRight;
        const int playHeight = tBottom - tTop - k.m_nPlayTop - k.m_nPlayBottom;
        EXPECT_GE(playHeight, s.deskHeight);
        if (s.width >= 1024) {
            EXPECT_GE(playWidth, s.deskWidth);
        }
        // Hot spots and their texts: inside the table area, above the play
        // table, where the window puts them.
        EXPECT_GE(k.m_nHotSpotTop, 0);
        // Lays out the window as it first appears at this width, so the hot spots are checked
        // against the computed rectangles rather than against the skin's raw numbers.
        tablewnd::CPanelState panels = tablewnd::initialPanels(s.width);
        const tablewnd::CTableLayout layout = tablewnd::layoutTable(
            k, {QRect(0, 0, s.width, s.height), s.column, k.HeaderHeight(), {}}, panels);
        EXPECT_LT(layout.m_exitSpot.bottom(), layout.m_play.top())
            << "the desk never covers the hot spots";
        EXPECT_GE(layout.m_settingsSpot.left(), layout.m_table.left() + 200)
            << "the settings spot clears the caption's left";
        EXPECT_TRUE(layout.m_table.contains(layout.m_exitClick))
            << "the exit text stays in the table area";
        EXPECT_TRUE(layout.m_table.contains(layout.m_settingsClick));
    }
}

TEST_F(SkinPacks, ThePictureLibraryAndHeadIconsAreComplete) {
    ASSERT_TRUE(s_picture->IsLoaded());
    // Turns a string id into a name by reading up to the picture library's buffer and decoding it
    // as GBK.
    const auto name = [](int id) {
        return platform::gbk::toUnicode(s_picture->LoadString(id, kPictureBuffer));
    };
    for (int id : {1237, 1238, 1239, 1240, 1241})
        EXPECT_FALSE(s_picture->LoadIcon(name(id)).isNull()) << id;
    for (int id : {1243, 1254, 1288})
        EXPECT_FALSE(s_picture->LoadBitmap(name(id)).isNull()) << id;
    for (int id = 1281; id <= 1287; ++id)
        EXPECT_TRUE(isDecimal(s_picture->LoadString(id, kPictureBuffer))) << id;
    // String 1300 holds the count of status icons, whose names follow from 1301; because the head
    // prefix sits at 1311, at most 10 fit.
    const int statuses = s_picture->LoadNumber(1300, kPictureBuffer);
    EXPECT_GE(statuses, 1);
    EXPECT_LT(1300 + statuses, 1311) << "the status icon names stop before the head prefix";
    for (int k = 1; k <= statuses; ++k)
        EXPECT_FALSE(s_picture->LoadIcon(name(1300 + k)).isNull()) << 1300 + k;

    // The prefix must fit in 19 characters, and room/ plus the prefix plus a.rcc must name an
    // existing pack.
    const QString prefix = name(1311);
    ASSERT_FALSE(prefix.isEmpty());
    EXPECT_LE(prefix.size(), 19);
    EXPECT_TRUE(
        QFileInfo::exists(kRes + QStringLiteral("/room/") + prefix + QStringLiteral("a.rcc")));
    ASSERT_TRUE(s_heads->IsLoaded());
    // Number 1 in the head pack is the icon count; the icons are named IDI_0 up to that count
    // minus one.
    const int heads = s_heads->LoadNumber(1, kPictureBuffer);
    // The reference server gives generated accounts head pictures 0 to 29.
    EXPECT_GE(heads, 30);
    for (int k = 0; k < heads; ++k)
        EXPECT_FALSE(s_heads->LoadIcon(QStringLiteral("IDI_%1").arg(k)).isNull()) << k;
}
