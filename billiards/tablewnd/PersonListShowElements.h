#pragma once
// The person list's show elements, read from the picture pack: its seven
// setting values, its header bitmap, its status icons, the prefix of the
// head icon packs, and the head icons of those packs. The menu background
// of the caption's show elements is read here too, since only the person
// list's menu uses it.

#include <QImage>
#include <QString>
#include <QStringList>
#include <array>
#include <vector>

namespace platform {
class CResourcePack;
}

namespace billiards::tablewnd {

struct PersonListShowElements {
    static constexpr int kFirstValue = 1281; // 1281 … 1287
    static constexpr int kBitmap = 1288;
    static constexpr int kStatusCount = 1300; // then 1301 … 1300 + N
    static constexpr int kHeadPrefix = 1311;
    static constexpr int kMenuBitmap = 1243;
    static constexpr std::size_t kStringBuffer = 99;
    static constexpr int kMaxStatusIcons = 10; // strings stop short of 1311
    static constexpr int kIconSize = 16;

    std::array<int, 7> values{}; // strings 1281 … 1287
    QImage bitmap;               // named by string 1288
    std::vector<QImage> statusIcons;
    QString headPrefix;    // at most 19 characters
    QImage menuBackground; // named by string 1243; null for the plain green
};

PersonListShowElements loadPersonListShowElements(const platform::CResourcePack& pictures);

// The head icon packs "room/<prefix>a.rcc" … "room/<prefix>j.rcc" under the
// first of `dirs` that has them, in letter order until the first one that
// is missing or not a pack. Each pack's string 1 counts its icons, named
// "IDI_<n>" numbered on from the icons of the packs before it; an icon that
// is missing is kept as an empty picture so that numbers stay in step. The
// pictures are `size` pixels square.
std::vector<QImage> loadHeadIcons(const QStringList& dirs, const QString& prefix,
                                  int size = PersonListShowElements::kIconSize);

// The head icons for the life of the program: loaded by the first call that
// finds any.
const std::vector<QImage>& programHeadIcons(const QStringList& dirs, const QString& prefix);

} // namespace billiards::tablewnd
