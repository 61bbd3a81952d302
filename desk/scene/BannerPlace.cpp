#include "desk/scene/BannerPlace.h"

#include <algorithm>

namespace desk::scene {

namespace {

// Design tops of the places, in the order they are tried: the usual one, low
// on the cloth, across the middle, and on the top rail, where no ball rests.
constexpr int kTops[] = {100, 330, 215, 14};
constexpr int kHeight = 30;
constexpr int kCentreX = 382; // the usual banner's centre
constexpr int kMargin = 16;   // text to plate edge
constexpr int kMinWidth = 200;
constexpr int kSideGap = 40; // plate to the table's sides

bool overlaps(const PixelBox& a, const PixelBox& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

} // namespace

PixelBox placeBanner(const CSceneLayout& layout, int textWidth,
                     std::span<const PixelBox> obstacles) {
    const PixelBox table = layout.TableArea();
    const int widest = std::max(1, table.Width() - 2 * layout.Sx(kSideGap));
    const int width =
        std::clamp(std::max(textWidth, 0) + 2 * layout.Sx(kMargin), layout.Sx(kMinWidth), widest);
    const int left = std::clamp(layout.Sx(kCentreX) - width / 2, table.left + layout.Sx(kSideGap),
                                table.right - layout.Sx(kSideGap) - width);
    PixelBox best;
    long fewest = -1;
    for (const int top : kTops) {
        const PixelBox box{left, layout.Sy(top), left + width, layout.Sy(top + kHeight)};
        const long covered = std::count_if(obstacles.begin(), obstacles.end(),
                                           [&box](const PixelBox& o) { return overlaps(box, o); });
        if (covered == 0)
            return box;
        if (fewest < 0 || covered < fewest) {
            best = box;
            fewest = covered;
        }
    }
    return best;
}

} // namespace desk::scene
