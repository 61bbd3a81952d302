#pragma once
// A point or a velocity in world units, as the desk hands them out: the
// physics core fills them, the control, the scene and the tools read them
// without knowing the engine behind.

namespace desk {

struct Vec3 {
    double x = 0;
    double y = 0;
    double z = 0;
    bool operator==(const Vec3&) const = default;
};

} // namespace desk
