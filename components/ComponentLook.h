#pragma once
// What the project's controls share of the generated skin: Windows colour
// values (0x00BBGGRR) as callers hand them over, the cream of the right
// column and the dark green of the frames.

#include <QColor>
#include <cstdint>

namespace components {

constexpr uint32_t rgb(int r, int g, int b) {
    return uint32_t(r) | (uint32_t(g) << 8) | (uint32_t(b) << 16);
}

inline QColor colourOf(uint32_t ref) {
    return QColor(int(ref & 0xFFu), int((ref >> 8) & 0xFFu), int((ref >> 16) & 0xFFu));
}

inline constexpr uint32_t kColumnCream = rgb(243, 240, 228);
inline constexpr uint32_t kFrameGreen = rgb(28, 46, 38);

} // namespace components
