#pragma once
// Points and boxes in the control's client pixels, as the window system
// reports the pointer: where the input regions lie and where marks are drawn.

namespace desk::control {

struct PixelPoint {
    int x = 0;
    int y = 0;
    bool operator==(const PixelPoint&) const = default;
};

struct PixelRect {
    int left = 0;
    int top = 0;
    int right = 0; // inclusive
    int bottom = 0;
    bool Contains(int x, int y) const { return x >= left && x <= right && y >= top && y <= bottom; }
};

} // namespace desk::control
