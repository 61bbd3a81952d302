/*
 * Reads the person list's settings, bitmaps and status icons from the picture pack by string
 * number, and loads the head icons from numbered packs that follow one another.
 */
#include "billiards/tablewnd/PersonListShowElements.h"

#include "platform/resources/CResourcePack.h"
#include "platform/text/Gbk.h"

#include <QIcon>
#include <algorithm>

namespace billiards::tablewnd {

namespace {

using E = PersonListShowElements;

QString nameOf(const platform::CResourcePack& pack, int id) {
    // Strings are read into a 99-character buffer, converted from GBK, and trimmed, so a blank
    // string counts as no name.
    return platform::gbk::toUnicode(pack.LoadString(id, E::kStringBuffer)).trimmed();
}

QImage iconImage(const QIcon& icon, int size = E::kIconSize) {
    // A null icon gives a null picture; it still takes a slot in the list.
    if (icon.isNull())
        return {};
    return icon.pixmap(size, size).toImage();
}

} // namespace

PersonListShowElements loadPersonListShowElements(const platform::CResourcePack& pictures) {
    PersonListShowElements e;
    for (std::size_t k = 0; k < e.values.size(); ++k)
        e.values[k] = pictures.LoadNumber(E::kFirstValue + int(k), E::kStringBuffer);
    // An empty name leaves the bitmap null.
    if (const QString name = nameOf(pictures, E::kBitmap); !name.isEmpty())
        e.bitmap = pictures.LoadBitmap(name);
    if (const QString name = nameOf(pictures, E::kMenuBitmap); !name.isEmpty())
        e.menuBackground = pictures.LoadBitmap(name);
    // The count is the pack's word: the status strings end where the head
    // prefix begins.
    const int count =
        std::clamp(pictures.LoadNumber(E::kStatusCount, E::kStringBuffer), 0, E::kMaxStatusIcons);
    // For example, a count of 15 is clamped to 10 and reads strings 1301 to 1310; a negative count
    // reads none.
    for (int k = 1; k <= count; ++k)
        e.statusIcons.push_back(
            iconImage(pictures.LoadIcon(nameOf(pictures, E::kStatusCount + k))));
    e.headPrefix = nameOf(pictures, E::kHeadPrefix).left(19);
    return e;
}

std::vector<QImage> loadHeadIcons(const QStringList& dirs, const QString& prefix, int size) {
    std::vector<QImage> icons;
    // An empty prefix, or one holding a slash or "..", gives no icons, so every file name stays a
    // plain name under room/.
    if (prefix.isEmpty() || prefix.contains(QLatin1Char('/')) ||
        prefix.contains(QLatin1String("..")))
        return icons;
    for (char letter = 'a'; letter <= 'j'; ++letter) {
        const QString file =
            QStringLiteral("room/") + prefix + QLatin1Char(letter) + QStringLiteral(".rcc");
        const platform::CResourcePack pack = platform::CResourcePack::Open(file, dirs);
        // Letters after the first missing pack are not tried, even if their files exist.
        if (!pack.IsLoaded())
            break;
        // A pack claiming more icons than any list shows is cut short.
        const int count = std::clamp(pack.LoadNumber(1, E::kStringBuffer), 0, 4096);
        // Numbering runs on across packs: if pack a holds 3 icons, they are IDI_0 to IDI_2, and
        // pack b's first icon is IDI_3.
        const std::size_t first = icons.size();
        for (int k = 0; k < count; ++k)
            icons.push_back(iconImage(
                pack.LoadIcon(QStringLiteral("IDI_%1").arg(first + std::size_t(k))), size));
    }
    return icons;
}

const std::vector<QImage>& programHeadIcons(const QStringList& dirs, const QString& prefix) {
    static std::vector<QImage> icons;
    // An empty result is loaded again on the next call, with that call's arguments; once icons are
    // held, later arguments are ignored.
    if (icons.empty())
        icons = loadHeadIcons(dirs, prefix);
    return icons;
}

} // namespace billiards::tablewnd
