#pragma once
// What the table scene draws on the cloth to guide the local player: the
// area where the cue ball may be put while placing it by hand, and the
// aiming guide (a ghost ball at the first contact and the short paths of
// the two balls after it) where the desk shows one.
//
// Its pictures are drawn here rather than loaded: they are plain shapes
// tinted at draw time, and a table without resources still shows them.

#include "desk/control/DeskScene.h"
#include "desk/render/CDrawContext.h"
#include "desk/render/CPicture.h"
#include "desk/scene/CSceneLayout.h"

namespace desk::scene {

class CGuideOverlay {
public:
    static constexpr QRgb kAreaTint = 0x1EFFFFFF;
    static constexpr QRgb kHeadStringTint = 0x70FFFFFF;
    static constexpr QRgb kGhostTint = 0xC0FFFFFF;
    static constexpr QRgb kObjectPathTint = 0xD0FFE070;
    static constexpr QRgb kCuePathTint = 0xC0FFFFFF;

    CGuideOverlay();

    // Under the cue and the balls, while the local player places the cue ball.
    void DrawPlacementArea(render::CDrawContext& draw, const CSceneLayout& layout,
                           const control::DeskScene& scene);
    // Over the aim line, under the balls.
    void DrawAimGuide(render::CDrawContext& draw, const CSceneLayout& layout,
                      const control::DeskScene& scene);

private:
    void DrawPath(render::CDrawContext& draw, const CSceneLayout& layout, WorldPoint from,
                  WorldPoint to, QRgb tint);

    render::CPicture m_ring;
    render::CPicture m_dash;
};

} // namespace desk::scene
