#pragma once
// Where the prompt banner goes. It keeps its usual place over the upper part
// of the cloth unless something it would hide lies under it (a ball, the
// score list); then it takes the first of a few other places on the table
// that covers none of them, and where every place covers something, the one
// that covers fewest.

#include "desk/scene/CSceneLayout.h"

#include <span>

namespace desk::scene {

// The banner for a text `textWidth` pixels wide: its plate adds margins and
// is never wider than the table.
PixelBox placeBanner(const CSceneLayout& layout, int textWidth,
                     std::span<const PixelBox> obstacles);

} // namespace desk::scene
