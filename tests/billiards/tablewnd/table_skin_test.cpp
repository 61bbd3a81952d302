// The skin as the window reads it: from the pack the build generates, and
// from a pack that holds nothing.

#include "billiards/tablewnd/CTableSkin.h"
#include "billiards/tablewnd/TableLayout.h"
#include "platform/resources/CResourcePack.h"

#include <gtest/gtest.h>

using namespace billiards::tablewnd;
using platform::CResourcePack;

namespace {

// Every value by its resource number, to compare with the pack's strings.
int valueById(const CTableSkin& s, int id) {
    // Each case returns the member loaded from that resource id. Ids with no case, such as 117 or
    // 147, reach the default, which records a non-fatal failure and returns -1, so the comparison
    // that follows fails as well.
    switch (id) {
    case 101:
        return s.m_nFrameFill;
    case 102:
        return s.m_nColumnFill;
    case 103:
        return s.m_nListColour;
    case 104:
        return s.m_nUnused104;
    case 105:
        return s.m_nUnused105;
    case 106:
        return s.m_nChatColour;
    case 107:
        return s.m_nPlayLeft;
    case 108:
        return s.m_nPlayTop;
    case 109:
        return s.m_nUnused109;
    case 110:
        return s.m_nTableTop;
    case 111:
        return s.m_nUnused111;
    case 112:
        return s.m_nColumnTop;
    case 113:
        return s.m_nCaptionHeight;
    case 114:
        return s.m_nTableLeft;
    case 115:
        return s.m_nBottomMargin;
    case 116:
        return s.m_nRightMargin;
    case 118:
        return s.m_nColumnInsetLeft;
    case 119:
        return s.m_nAdvertGap;
    case 120:
        return s.m_nColumnInsetRight;
    case 121:
        return s.m_nPanelSlack;
    case 124:
        return s.m_nAdvertHeight;
    case 125:
        return s.m_nPlayRight;
    case 126:
        return s.m_nPlayBottom;
    case 127:
        return s.m_nCaptionMode;
    case 128:
        return s.m_nCaptionButtonTop;
    case 129:
        return s.m_nUnused129;
    case 130:
        return s.m_nCaptionCentred;
    case 131:
        return s.m_nCaptionTextTop;
    case 132:
        return s.m_nCaptionTextLeft;
    case 133:
        return s.m_nCaptionTextBottom;
    case 134:
        return s.m_nCaptionTextRight;
    case 135:
        return s.m_nUnused135;
    case 136:
        return s.m_nUnused136;
    case 137:
        return s.m_nCaptionTextColour;
    case 138:
        return s.m_nDrawHotSpotTexts;
    case 139:
        return s.m_nUnused139;
    case 140:
        return s.m_nHotSpotTop;
    case 141:
        return s.m_nCaptionButtonBar;
    case 142:
        return s.m_nDialogBack;
    case 143:
        return s.m_nDialogText;
    case 144:
        return s.m_nDialogFrame;
    case 145:
        return s.m_nCheckBack;
    case 146:
        return s.m_nCheckText;
    case 148:
        return s.m_nSetupBarTop;
    case 153:
        return s.m_nGripColour;
    default:
        // ADD_FAILURE does not abort, so a loop over ids keeps checking the remaining ones after
        // an unknown id.
        ADD_FAILURE() << "no value " << id;
        return -1;
    }
}

// The 45 ids are listed in the order the loader reads them, not sorted: 137 comes straight after
// 106, and 125 and 126 follow 108. tableSkinValueOrder must match this list element by element, so
// reordering the loader's reads means reordering this list too.
const std::array<int, 45> kReadOrder = {101, 102, 103, 104, 105, 106, 137, 107, 108, 125, 126, 109,
                                        110, 111, 112, 114, 116, 113, 115, 118, 120, 119, 121, 153,
                                        124, 127, 128, 129, 135, 136, 130, 132, 134, 131, 133, 138,
                                        139, 140, 141, 142, 143, 144, 145, 146, 148};

// An empty piece set also counts as all null, since all_of over no elements is true.
bool allNull(const CFramePieces& pieces) {
    return std::all_of(pieces.begin(), pieces.end(), [](const QImage& p) { return p.isNull(); });
}

class GeneratedSkin : public ::testing::Test {
protected:
    // The pack is opened once for the whole suite and shared by every GeneratedSkin test. It is
    // heap-allocated so that TearDownTestSuite can free it after the last test.
    static void SetUpTestSuite() {
        s_pack = new CResourcePack(CResourcePack::Open(QStringLiteral("billiardres01.rcc"),
                                                       {QStringLiteral(BILLIARDS_RESOURCE_DIR)}));
    }
    static void TearDownTestSuite() { delete s_pack; }
    static CResourcePack* s_pack;
};
// Stays null until SetUpTestSuite runs, so a GeneratedSkin test cannot run without the suite set
// up first.
CResourcePack* GeneratedSkin::s_pack = nullptr;

} // namespace

TEST(SkinValues, AreReadInTheirOrder) {
    EXPECT_EQ(tableSkinValueOrder(), kReadOrder);
}

TEST_F(GeneratedSkin, EveryValueLandsInItsMember) {
    // Fatal check, so a pack that failed to open stops the test before any number is read from it.
    ASSERT_TRUE(s_pack->IsLoaded());
    // The folder is joined to string 147 with a slash between them: "/opt/billiards" becomes
    // "/opt/billiards/" followed by the pack's string.
    const CTableSkin skin = loadTableSkin(*s_pack, QStringLiteral("/opt/billiards"), 768);
    for (int id : kReadOrder)
        EXPECT_EQ(valueById(skin, id), s_pack->LoadNumber(id, 20)) << id;
    EXPECT_EQ(skin.m_sImageFolder,
              QStringLiteral("/opt/billiards/") + QString::fromUtf8(s_pack->LoadString(147, 32)));
}

TEST_F(GeneratedSkin, PicturesAreThereAndTheHeaderIsAsHighAsItsPiece) {
    // An empty folder still has to yield every picture checked below.
    const CTableSkin skin = loadTableSkin(*s_pack, QString(), 768);
    for (EFrameSet set : {EFrameSet::Window, EFrameSet::Table, EFrameSet::Column})
        for (const QImage& piece : skin.Frame(set))
            EXPECT_FALSE(piece.isNull());
    for (const QImage& piece : skin.m_header)
        EXPECT_FALSE(piece.isNull());
    for (const QImage& piece : skin.m_caption)
        EXPECT_FALSE(piece.isNull());
    EXPECT_FALSE(skin.m_separator.isNull());
    EXPECT_FALSE(skin.m_dialogButtonBack.isNull());
    for (const QIcon* icon :
         {&skin.m_closeIcon, &skin.m_maxIcon, &skin.m_minIcon, &skin.m_normalIcon})
        EXPECT_FALSE(icon->isNull());
    // With a loaded pack the header height comes from the first header piece. The empty skin below
    // falls back to 24 instead.
    EXPECT_EQ(skin.HeaderHeight(), skin.m_header[0].height());
}

TEST_F(GeneratedSkin, LaysTheChatOutToTheColumnsBottomOnBothScreens) {
    // Runs once per screen size. The screen height is passed to loadTableSkin, and the width
    // decides the panels, the column width and the desk size.
    for (const auto& [width, height] : {std::pair{800, 600}, std::pair{1024, 768}}) {
        const CTableSkin skin = loadTableSkin(*s_pack, QString(), height);
        CPanelState panels = initialPanels(width);
        // A width of 1024 or more gets an 800×600 desk. The 800-wide screen gets 624×468.
        const QSize desk = width >= 1024 ? QSize(800, 600) : QSize(624, 468);
        const CTableLayout layout = layoutTable(
            skin, {QRect(0, 0, width, height), rightColumnWidth(width), skin.HeaderHeight(), desk},
            panels);
        // Ends exactly there without being cut short.
        const QRect chat = layout.m_components[kChat];
        // The chat's bottom edge must equal the table's bottom edge. The next line checks that it
        // is not shorter than its panel.
        EXPECT_EQ(chat.y() + chat.height(), layout.m_table.y() + layout.m_table.height()) << width;
        EXPECT_EQ(chat.height(), layout.m_panels[kChat].height()) << width;
        EXPECT_GE(layout.m_play.width(), desk.width()) << width;
        EXPECT_GE(layout.m_play.height(), desk.height()) << width;
    }
}

// A pack holding nothing gives zero for every value except 153, which gets 7709597.
TEST(EmptySkin, EveryValueIsZeroButTheGripAndTheSmallScreensAdvert) {
    const CResourcePack none;
    const CTableSkin skin = loadTableSkin(none, QString(), 768);
    for (int id : kReadOrder)
        EXPECT_EQ(valueById(skin, id), id == 153 ? 7709597 : 0) << id;
    // The advert height depends on the screen height alone: 600 gives 80, while 601 and 768 give
    // 0.
    EXPECT_EQ(loadTableSkin(none, QString(), 600).m_nAdvertHeight, 80);
    EXPECT_EQ(loadTableSkin(none, QString(), 601).m_nAdvertHeight, 0);
    for (EFrameSet set : {EFrameSet::Window, EFrameSet::Table, EFrameSet::Column})
        EXPECT_TRUE(allNull(skin.Frame(set)));
    EXPECT_TRUE(skin.m_header[0].isNull());
    // With the first header piece null, the header height falls back to 24.
    EXPECT_EQ(skin.HeaderHeight(), 24);
}
