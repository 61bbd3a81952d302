/*
 * Reads the table window's skin from a resource pack. One table of 45 pairs, each an id and a
 * member of CTableSkin, drives every numeric read in a fixed order. Each read goes into either an
 * int or a 16-bit member. Fixed defaults are then applied, and the pictures are loaded by fixed
 * names. tableSkinValueOrder exposes the same order, built from that table.
 */
#include "billiards/tablewnd/CTableSkin.h"

#include "platform/resources/CResourcePack.h"

#include <QDir>
#include <cstddef>
#include <variant>

namespace billiards::tablewnd {

namespace {

// Values are read into buffers of 19 characters; the folder name holds at
// most 31.
constexpr std::size_t kValueBuffer = 20;
// The folder name is read with its own larger buffer, so names up to 31 characters fit.
constexpr std::size_t kFolderBuffer = 32;
// The grip's colour when the pack names none: red 157, green 163, blue 117.
constexpr int kDefaultGrip = 7709597;
constexpr int kGripId = 153;
constexpr int kImageFolderId = 147;
constexpr int kSmallScreenHeight = 600;
constexpr std::int16_t kSmallScreenAdvert = 80;
constexpr int kDefaultHeaderHeight = 24;

using CField = std::variant<int CTableSkin::*, std::int16_t CTableSkin::*>;
struct CValue {
    int id;
    CField field;
};

// Every value in the order it is read.
const std::array<CValue, 45>& values() {
    using S = CTableSkin;
    // The read order is not id order: 137 follows 106, and 153 sits between 121 and 124.
    static const std::array<CValue, 45> table = {{
        {101, &S::m_nFrameFill},         {102, &S::m_nColumnFill},
        {103, &S::m_nListColour},        {104, &S::m_nUnused104},
        {105, &S::m_nUnused105},         {106, &S::m_nChatColour},
        {137, &S::m_nCaptionTextColour}, {107, &S::m_nPlayLeft},
        {108, &S::m_nPlayTop},           {125, &S::m_nPlayRight},
        {126, &S::m_nPlayBottom},        {109, &S::m_nUnused109},
        {110, &S::m_nTableTop},          {111, &S::m_nUnused111},
        {112, &S::m_nColumnTop},         {114, &S::m_nTableLeft},
        {116, &S::m_nRightMargin},       {113, &S::m_nCaptionHeight},
        {115, &S::m_nBottomMargin},      {118, &S::m_nColumnInsetLeft},
        {120, &S::m_nColumnInsetRight},  {119, &S::m_nAdvertGap},
        {121, &S::m_nPanelSlack},        {153, &S::m_nGripColour},
        {124, &S::m_nAdvertHeight},      {127, &S::m_nCaptionMode},
        {128, &S::m_nCaptionButtonTop},  {129, &S::m_nUnused129},
        {135, &S::m_nUnused135},         {136, &S::m_nUnused136},
        {130, &S::m_nCaptionCentred},    {132, &S::m_nCaptionTextLeft},
        {134, &S::m_nCaptionTextRight},  {131, &S::m_nCaptionTextTop},
        {133, &S::m_nCaptionTextBottom}, {138, &S::m_nDrawHotSpotTexts},
        {139, &S::m_nUnused139},         {140, &S::m_nHotSpotTop},
        {141, &S::m_nCaptionButtonBar},  {142, &S::m_nDialogBack},
        {143, &S::m_nDialogText},        {144, &S::m_nDialogFrame},
        {145, &S::m_nCheckBack},         {146, &S::m_nCheckText},
        {148, &S::m_nSetupBarTop},
    }};
    return table;
}

// The numbers come in CFramePieces order. For example, the window set's first entry 51 loads
// "IDB_BORDER51" as its top-left corner.
CFramePieces loadFrame(const platform::CResourcePack& pack, const std::array<int, 8>& numbers) {
    CFramePieces pieces;
    for (std::size_t k = 0; k < numbers.size(); ++k)
        pieces[k] = pack.LoadBitmap(QStringLiteral("IDB_BORDER%1").arg(numbers[k]));
    return pieces;
}

// Each piece's name is the prefix followed by 1, 2 or 3. For example, the header prefix yields
// "IDB_BORDER41" to "IDB_BORDER43".
CBarPieces loadBar(const platform::CResourcePack& pack, const QString& prefix) {
    CBarPieces pieces;
    for (std::size_t k = 0; k < pieces.size(); ++k)
        pieces[k] = pack.LoadBitmap(prefix + QString::number(k + 1));
    return pieces;
}

} // namespace

int CTableSkin::HeaderHeight() const {
    return m_header[0].isNull() ? kDefaultHeaderHeight : m_header[0].height();
}

const std::array<int, 45>& tableSkinValueOrder() {
    // The id list is built once, on first use, from the same table that loadTableSkin reads.
    static const std::array<int, 45> order = [] {
        std::array<int, 45> ids{};
        for (std::size_t k = 0; k < ids.size(); ++k)
            ids[k] = values()[k].id;
        return ids;
    }();
    return order;
}

QString tableImageFolder(const platform::CResourcePack& pack, const QString& programDir) {
    // The name is read as UTF-8 and taken relative to programDir.
    const QString folder = QString::fromUtf8(pack.LoadString(kImageFolderId, kFolderBuffer));
    return QDir(programDir).filePath(folder);
}

CTableSkin loadTableSkin(const platform::CResourcePack& pack, const QString& programDir,
                         int screenHeight) {
    CTableSkin skin;
    skin.m_sImageFolder = tableImageFolder(pack, programDir);

    for (const CValue& value : values()) {
        const int number = pack.LoadNumber(value.id, kValueBuffer);
        // A 16-bit member keeps the low 16 bits. For example, 70000 is stored as 70000 − 65536 =
        // 4464.
        if (const auto* wide = std::get_if<int CTableSkin::*>(&value.field))
            skin.*(*wide) = number;
        else // the 16-bit values keep the low half, as a short would
            skin.*std::get<std::int16_t CTableSkin::*>(value.field) =
                static_cast<std::int16_t>(number);
    }
    // The default depends on the string being absent, not on the value being 0, so a pack that
    // holds "0" keeps the colour 0.
    if (pack.LoadString(kGripId, kValueBuffer).isEmpty())
        skin.m_nGripColour = kDefaultGrip;
    // This replaces the pack's value. A screen 600 pixels high gets 80, while one 768 high keeps
    // the pack's own height.
    if (screenHeight <= kSmallScreenHeight)
        skin.m_nAdvertHeight = kSmallScreenAdvert;

    skin.m_separator = pack.LoadBitmap(QStringLiteral("IDB_SEPERATOR"));
    skin.m_dialogButtonBack = pack.LoadBitmap(QStringLiteral("IDB_DLG_BUTTON_BK"));
    skin.m_closeIcon = pack.LoadIcon(QStringLiteral("CAPTION_CLOSE"));
    skin.m_maxIcon = pack.LoadIcon(QStringLiteral("CAPTION_MAX"));
    skin.m_minIcon = pack.LoadIcon(QStringLiteral("CAPTION_MIN"));
    skin.m_normalIcon = pack.LoadIcon(QStringLiteral("CAPTION_NORMAL"));

    skin.m_frames[0] = loadFrame(pack, {51, 53, 57, 59, 55, 54, 56, 58});
    skin.m_frames[1] = loadFrame(pack, {61, 63, 66, 68, 64, 62, 65, 67});
    skin.m_frames[2] = loadFrame(pack, {81, 83, 86, 88, 84, 82, 85, 87});
    skin.m_header = loadBar(pack, QStringLiteral("IDB_BORDER4"));
    skin.m_caption = loadBar(pack, QStringLiteral("IDB_TITLE"));
    return skin;
}

} // namespace billiards::tablewnd
