/*
 * Builds the table window's four resource packs in memory and writes them out for rcc. Each
 * PackSource collects string values and named bitmaps, icons and waves from the drawing and
 * synthesis functions. generateSkinPacks then writes each pack into its own folder under packDir,
 * next to a .qrc that lists every file it wrote. It finishes with the PNGs of the skin's image
 * folder under resourceDir/skin. Every file written goes into one shared list, and the first
 * failure stops the run and returns that list as it stands.
 */
#include "tools/assetgen/SkinPacks.h"

#include "tools/assetgen/SkinArt.h"
#include "tools/assetgen/SkinLayout.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageWriter>
#include <QJsonDocument>
#include <QJsonObject>
#include <functional>
#include <utility>
#include <vector>

namespace assetgen {

namespace {

// One pack's contents before it is written.
struct PackSource {
    // The stem of this name (see stem) names the pack's folder and its .qrc, so "room/heada.rcc"
    // lands in "heada".
    QString name; // as skinPackNames() gives it
    // String id to value, both as text; inserting an id a second time replaces the earlier value.
    QJsonObject strings;
    // Each is written as bitmap/<name>.png, in this order; icons and waves go to icon/ and wave/.
    std::vector<std::pair<QString, QImage>> bitmaps; // by resource name
    std::vector<std::pair<QString, QImage>> icons;
    std::vector<std::pair<QString, QByteArray>> waves;
};

// Stores the value as decimal text, so colours go out as their 0x00BBGGRR integer: rgb(255, 255,
// 255) is 16777215, stored as "16777215" under "142".
void number(PackSource& pack, int id, int value) {
    pack.strings.insert(QString::number(id), QString::number(value));
}

void text(PackSource& pack, int id, const QString& value) {
    pack.strings.insert(QString::number(id), value);
}

// The window's resource library: skin values, frames, bars, sounds.
PackSource skinPack() {
    using namespace skin;
    // Starts with empty strings, bitmaps, icons and waves; everything below fills them.
    PackSource pack{QStringLiteral("billiardres01.rcc"), {}, {}, {}, {}};
    // Ids paired with 0 are still written, so the window reads an explicit zero for them.
    const std::pair<int, int> values[] = {
        {101, kFrameFill},
        {102, kColumnFill},
        {103, kListColour},
        {104, 0},
        {105, 0},
        {106, kChatColour},
        {137, kCaptionText},
        {107, kPlayLeft},
        {108, kPlayTop},
        {125, kPlayRight},
        {126, kPlayBottom},
        {109, 0},
        {110, kTableTop},
        {111, 0},
        {112, kColumnTop},
        {113, kCaptionHeight},
        {114, kTableLeft},
        {115, kBottomMargin},
        {116, kRightMargin},
        {118, kColumnInsetLeft},
        {119, kAdvGap},
        {120, kColumnInsetRight},
        {121, kPanelSlack},
        {124, kAdvHeight},
        {127, kCaptionMode},
        {128, kCaptionButtonTop},
        {129, 0},
        {130, kCaptionCentred},
        {131, kCaptionTextTop},
        {132, kCaptionTextLeft},
        {133, kCaptionTextBottom},
        {134, kCaptionTextRight},
        {135, 0},
        {136, 0},
        {138, kDrawHotSpotTexts},
        {139, 0},
        {140, kHotSpotTop},
        {141, kCaptionButtonBar},
        {142, kDialogBack},
        {143, kDialogText},
        {144, kDialogFrame},
        {145, kCheckBack},
        {146, kCheckText},
        {148, kSetupBarTop},
        {153, kGrip},
    };
    for (const auto& [id, value] : values)
        number(pack, id, value);
    // String 147 is a path, so it goes in as text rather than through number().
    text(pack, 147, QLatin1String(kImageFolder));

    // Frame sets in the window's order: corners, then left, top, right, bottom.
    const int numbers[kFrameSets][kFramePieces] = {
        {51, 53, 57, 59, 55, 54, 56, 58},
        {61, 63, 66, 68, 64, 62, 65, 67},
        {81, 83, 86, 88, 84, 82, 85, 87},
    };
    // Each piece is named by its set's number: set 1, piece 4 (the left edge) becomes
    // IDB_BORDER64.
    for (int set = 0; set < kFrameSets; ++set)
        for (int piece = 0; piece < kFramePieces; ++piece)
            pack.bitmaps.emplace_back(QStringLiteral("IDB_BORDER%1").arg(numbers[set][piece]),
                                      drawFramePiece(set, piece));
    // Gives IDB_BORDER41 to 43 and IDB_TITLE1 to 3; IDB_BORDER41 is the piece whose height the
    // layout takes as kHeaderHeight.
    for (int piece = 0; piece < 3; ++piece) {
        pack.bitmaps.emplace_back(QStringLiteral("IDB_BORDER4%1").arg(piece + 1),
                                  drawHeaderPiece(piece));
        pack.bitmaps.emplace_back(QStringLiteral("IDB_TITLE%1").arg(piece + 1),
                                  drawTitlePiece(piece));
    }
    pack.bitmaps.emplace_back(QStringLiteral("IDB_SEPERATOR"), drawSeparator());
    pack.bitmaps.emplace_back(QStringLiteral("IDB_DLG_BUTTON_BK"), drawDialogButtonBack());
    pack.bitmaps.emplace_back(QStringLiteral("TABLE_BK2"), drawTablePattern());
    // The same glyph string both picks the drawing and ends the icon name, e.g. CAPTION_MAX.
    for (const char* glyph : {"CLOSE", "MAX", "MIN", "NORMAL"})
        pack.icons.emplace_back(QStringLiteral("CAPTION_") + QLatin1String(glyph),
                                drawCaptionIcon(QLatin1String(glyph)));
    // Assigns the whole wave list at once; the pack's waves were empty before this.
    pack.waves = {{QStringLiteral("IDW_ADV"), synthAdvert()},
                  {QStringLiteral("IDW_FINDMESSAGE"), synthMessage()},
                  {QStringLiteral("IDW_FAIL"), synthFail()},
                  {QStringLiteral("IDW_ONLINE"), synthOnline()},
                  {QStringLiteral("IDW_OFFLINE"), synthOffline()}};
    return pack;
}

// The picture library: the caption's and the person list's show elements.
PackSource picturePack() {
    using namespace skin;
    // Strings here both carry colours and name the resources, so each name is written as a string
    // and also used as the image's name.
    PackSource pack{QStringLiteral("picture11.rcc"), {}, {}, {}, {}};
    // Strings 1237 to 1241 name IDI_CAPTION1 to 5; 1242 is left unset.
    for (int k = 0; k < 5; ++k) {
        const QString name = QStringLiteral("IDI_CAPTION%1").arg(k + 1);
        text(pack, 1237 + k, name);
        pack.icons.emplace_back(name, drawShowElementIcon(k));
    }
    text(pack, 1243, QStringLiteral("IDB_MENU_BK"));
    pack.bitmaps.emplace_back(QStringLiteral("IDB_MENU_BK"), drawMenuPattern());
    text(pack, 1254, QStringLiteral("IDB_CAPTION_BK"));
    pack.bitmaps.emplace_back(QStringLiteral("IDB_CAPTION_BK"), drawCaptionPattern());
    // The person list's colours in the order it takes them: background,
    // text, selected background, lines, selected text, marks, header text.
    const int colours[7] = {rgb(248, 246, 238), rgb(30, 30, 30),    rgb(40, 92, 70),
                            rgb(222, 214, 190), rgb(255, 255, 255), 0,
                            rgb(60, 40, 10)};
    // The seven colours go to strings 1281 to 1287 in the order of the list above.
    for (int k = 0; k < 7; ++k)
        number(pack, 1281 + k, colours[k]);
    text(pack, 1288, QStringLiteral("IDB_LIST_HEAD"));
    pack.bitmaps.emplace_back(QStringLiteral("IDB_LIST_HEAD"), drawListHead());
    // Status icon k shows status k + 1 (none, waiting, agreed, playing, ...).
    number(pack, 1300, kStatusIcons);
    // Status icon k goes under string 1301 + k: k = 9 gives string 1310 and IDI_STATUS10, drawn
    // for status 10.
    for (int k = 0; k < kStatusIcons; ++k) {
        const QString name = QStringLiteral("IDI_STATUS%1").arg(k + 1);
        text(pack, 1301 + k, name);
        pack.icons.emplace_back(name, drawStatusIcon(k + 1));
    }
    // String 1311 holds the prefix that headPack also uses to name the head libraries, so the two
    // stay in step.
    text(pack, 1311, QLatin1String(kHeadPrefix));
    return pack;
}

// Head icon library `letter`: its count, then its icons numbered on from
// those of the libraries before it.
PackSource headPack(char letter, int first, int count) {
    // 'b' gives "room/headb.rcc", the same name skinPackNames lists.
    PackSource pack{QStringLiteral("room/") + QLatin1String(skin::kHeadPrefix) +
                        QLatin1Char(letter) + QStringLiteral(".rcc"),
                    {},
                    {},
                    {},
                    {}};
    // String 1 holds the count; the icons are numbered on from `first`, which string 1 does not
    // record.
    number(pack, 1, count);
    // Library a holds IDI_0 to IDI_29; library b, called with first = 30, holds IDI_30 to IDI_41.
    for (int k = first; k < first + count; ++k)
        pack.icons.emplace_back(QStringLiteral("IDI_%1").arg(k), drawHeadIcon(k));
    return pack;
}

// completeBaseName drops the folder and the last suffix: "room/heada.rcc" gives "heada". This
// places every pack's folder and .qrc directly in packDir.
QString stem(const QString& packName) {
    return QFileInfo(packName).completeBaseName();
}

// Succeeds only if the file opens and every byte is written; Truncate replaces whatever the file
// held before.
bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(bytes) == bytes.size();
}

// The format is given as png outright, so it does not depend on the path's suffix.
bool writePng(const QString& path, const QImage& image) {
    return QImageWriter(path, "png").write(image);
}

} // namespace

// Lists the packs in the same order generateSkinPacks builds them.
QStringList skinPackNames() {
    const QString heads = QStringLiteral("room/") + QLatin1String(skin::kHeadPrefix);
    return {QStringLiteral("billiardres01.rcc"), QStringLiteral("picture11.rcc"),
            heads + QStringLiteral("a.rcc"), heads + QStringLiteral("b.rcc")};
}

// ("out", "room/headb.rcc") gives "out/headb.qrc".
QString skinPackQrc(const QString& packDir, const QString& packName) {
    return QDir(packDir).filePath(stem(packName) + QStringLiteral(".qrc"));
}

QStringList generateSkinPacks(const QString& packDir, const QString& resourceDir, QString* error) {
    QStringList written;
    // Returns a copy of the files written so far; `error` is set only when the caller passed one.
    const auto fail = [&](const QString& path) {
        if (error)
            *error = path;
        return written;
    };
    // All four packs are built, with all their images and sounds, before anything is written.
    for (const PackSource& pack : {skinPack(), picturePack(), headPack('a', 0, skin::kHeadIcons),
                                   headPack('b', skin::kHeadIcons, skin::kSecondHeadIcons)}) {
        // mkpath on the subfolders below also creates this pack folder and packDir itself.
        const QDir root(QDir(packDir).filePath(stem(pack.name)));
        for (const char* folder : {"bitmap", "icon", "wave"})
            if (!root.mkpath(QLatin1String(folder)))
                return fail(root.filePath(QLatin1String(folder)));
        QStringList entries; // relative to the pack's folder
        // A file is recorded in the .qrc list and in `written` only after its write succeeds.
        const auto add = [&](const QString& entry,
                             const std::function<bool(const QString&)>& write) {
            const QString path = root.filePath(entry);
            if (!write(path))
                return false;
            entries << entry;
            written << path;
            return true;
        };
        const QByteArray json = QJsonDocument(pack.strings).toJson(QJsonDocument::Indented);
        if (!add(QStringLiteral("strings.json"),
                 [&](const QString& p) { return writeFile(p, json); }))
            return fail(root.filePath(QStringLiteral("strings.json")));
        // The bindings are captured by name: clang 14 (clang-tidy's) cannot
        // capture a structured binding.
        for (const auto& [name, image] : pack.bitmaps)
            if (!add(QStringLiteral("bitmap/") + name + QStringLiteral(".png"),
                     [&image = image](const QString& p) { return writePng(p, image); }))
                return fail(root.filePath(name));
        for (const auto& [name, image] : pack.icons)
            if (!add(QStringLiteral("icon/") + name + QStringLiteral(".png"),
                     [&image = image](const QString& p) { return writePng(p, image); }))
                return fail(root.filePath(name));
        for (const auto& [name, wave] : pack.waves)
            if (!add(QStringLiteral("wave/") + name + QStringLiteral(".wav"),
                     [&wave = wave](const QString& p) { return writeFile(p, wave); }))
                return fail(root.filePath(name));
        // Each entry's alias is its path relative to the pack folder, so under prefix "/" a
        // resource reads as ":/bitmap/IDB_TITLE1.png". The file element holds the absolute path,
        // so rcc finds the file wherever it is run from.
        QByteArray qrc = "<RCC>\n  <qresource prefix=\"/\">\n";
        for (const QString& entry : entries)
            qrc += "    <file alias=\"" + entry.toUtf8() + "\">" +
                   root.absoluteFilePath(entry).toUtf8() + "</file>\n";
        qrc += "  </qresource>\n</RCC>\n";
        const QString qrcPath = skinPackQrc(packDir, pack.name);
        if (!writeFile(qrcPath, qrc))
            return fail(qrcPath);
        // A pack's .qrc follows its own files in `written`.
        written << qrcPath;
    }

    // mkpath(".") creates resourceDir/skin along with any missing parent folders.
    const QDir images(QDir(resourceDir).filePath(QStringLiteral("skin")));
    if (!images.mkpath(QStringLiteral(".")))
        return fail(images.path());
    // icon_1 shows the maximise cell and icon_2 the restore cell; the _gray files are drawn with
    // hover set.
    const std::pair<const char*, QImage> files[] = {
        {"icon_1.png", drawCaptionButtons(false, false)},
        {"icon_1_gray.png", drawCaptionButtons(false, true)},
        {"icon_2.png", drawCaptionButtons(true, false)},
        {"icon_2_gray.png", drawCaptionButtons(true, true)},
        {"dlg_bk.png", drawDialogBackground()},
        {"ok.png", drawOkButton(true)},
        {"off.png", drawOkButton(false)},
        {"force_color.png", drawPictureButton(QStringLiteral("强制退出"), true, 70, 28)},
        {"force_gray.png", drawPictureButton(QStringLiteral("强制退出"), false, 70, 28)},
        {"request_color.png", drawPictureButton(QStringLiteral("请求退出"), true, 70, 28)},
        {"request_gray.png", drawPictureButton(QStringLiteral("请求退出"), false, 70, 28)},
        {"cancel.png", drawPictureButton(QStringLiteral("取消"), true, 44, 28)},
        {"setup_color.png", drawSetupButton(true)},
        {"setup_gray.png", drawSetupButton(false)},
    };
    // Files are written in the list's order, and the first one that fails ends the run.
    for (const auto& [name, image] : files) {
        const QString path = images.filePath(QLatin1String(name));
        if (!writePng(path, image))
            return fail(path);
        written << path;
    }
    // On success the list holds every pack file, each .qrc and the 14 images.
    return written;
}

} // namespace assetgen
