#pragma once
// The desk's table scene: the renderer the Bexlo control draws with.
//
// At Create it makes the graphics device inside the control's widget, the two
// text faces, the ball sphere and the cue stick, and loads the pictures and
// textures of the resource directory. Each Render composes one whole frame
// from a DeskScene: the table picture, the aim line, the sixteen balls with
// their shadows, the rails and cushions, the cue stick, and over them the
// heads-up elements (score
// list, power bar, spin mark, prompt banner, player panel, turn clock, start
// button, target ring and arrow, pocket lights), in that order, later ones
// covering earlier ones (there is no depth buffer).
//
// A picture that could not be loaded is simply not drawn; without any
// resources the frame still shows the clear colour, the texts and the power
// bar.

#include "desk/control/IDeskRenderer.h"
#include "desk/render/CDrawContext.h"
#include "desk/render/CRenderDevice.h"
#include "desk/scene/CGuideOverlay.h"
#include "desk/scene/CSceneLayout.h"

#include <QCursor>
#include <QPointer>
#include <array>
#include <memory>
#include <optional>
#include <vector>

namespace desk::scene {

class CTableScene final : public control::IDeskRenderer, private render::IDeviceListener {
public:
    static constexpr QRgb kClearColour = 0xFF3174BB;
    static constexpr QRgb kPowerBarColour = 0xFF794920;
    static constexpr QRgb kShadowTint = 0xB3FFFFFF; // the shadow picture at 70 %
    static constexpr QRgb kIllegalTargetTint = 0xFFB6C9B9;
    static constexpr QRgb kStripTint = 0x7FFFFFFF;
    static constexpr QRgb kListTint = 0x4CFFFFFF;
    static constexpr QRgb kTextColour = 0xFF000000;
    // The plates of the banner and of the winner line: nearly opaque, so that
    // their black texts read over the cloth and the balls at a glance.
    static constexpr QRgb kPlateColour = 0xF0FBF4DC;
    static constexpr QRgb kPlateEdge = 0xFF8A6A30;
    // The local side's row in the player panel and in the score list.
    static constexpr QRgb kOwnRowTint = 0x99FFC83C;
    // High contrast: the aim line opaque white on a black edge, a target the
    // player may not aim at ringed in red, the ball number white on black.
    static constexpr QRgb kHighContrastLine = 0xFFFFFFFF;
    static constexpr QRgb kHighContrastEdge = 0xFF000000;
    static constexpr QRgb kHighContrastIllegal = 0xFFFF3030;
    // The frame round the table while the desk takes the keyboard.
    static constexpr QRgb kFocusFrame = 0xFFFFD700;

    // Offscreen draws into the device's own buffer only (tests, benchmarks);
    // Window shows the frames in the control's widget.
    explicit CTableScene(
        render::CRenderDevice::Target target = render::CRenderDevice::Target::Window);
    ~CTableScene() override;
    CTableScene(const CTableScene&) = delete;
    CTableScene& operator=(const CTableScene&) = delete;

    bool Create(QWidget* owner, int width, int height,
                const media::CMediaDirectory& resources) override;
    void Render(const control::DeskScene& scene) override;
    void SetPointerPicture(int picture) override;

    render::CRenderDevice& Device() { return *m_device; }
    // The last frame drawn (a null image before the first).
    QImage LastFrame() { return m_device->ReadFrame(); }
    // The pointer picture in use: 0 the system arrow, else 1 or 2.
    int PointerPicture() const { return m_nPointer; }
    // Where the banner stood in the last frame that showed it.
    PixelBox BannerBox() const { return m_bannerBox; }
    const QImage& PointerImage(int picture) const;

private:
    void OnDeviceLost() override {}
    void OnDeviceReset() override;

    void LoadMedia(const media::CMediaDirectory& resources);
    render::CPicture& Picture(media::PictureId id) {
        return m_pictures[static_cast<std::size_t>(id)];
    }
    ScreenPoint OnScreen(double x, double y) const;

    // The frame, step by step.
    void DrawFrame(const control::DeskScene& scene);
    void DrawBackground(const control::DeskScene& scene);
    void DrawSoloPanel();
    // The host's background and the table picture: drawn into the device's
    // kept layer when they change and copied into every frame.
    void DrawUnderLayer(const control::DeskScene& scene);
    void DrawCue(const control::DeskScene& scene);
    // The aim direction on the screen (unit vector) the arrow is compared
    // with: the cue's, or straight left without a cue ball.
    QPointF DrawAimLine(const control::DeskScene& scene);
    void DrawBalls(const control::DeskScene& scene);
    void DrawScoreList(const control::DeskScene& scene);
    void DrawPowerBar(const control::DeskScene& scene);
    void DrawBanner(const control::DeskScene& scene);
    void DrawPlate(const PixelBox& box);
    void DrawPlayerPanel(const control::DeskScene& scene);
    void DrawTurnClock(const control::DeskScene& scene);
    void DrawReadyMarks(const control::DeskScene& scene);
    void DrawTarget(const control::DeskScene& scene, QPointF aimDirection);
    void DrawPocketLights(const control::DeskScene& scene);
    // The keyboard's elements (KeyFrame.cpp): the focus frame, the help line
    // and the list of shots to choose by ear.
    void DrawFocusFrame(const control::DeskScene& scene);
    void DrawKeyHelp(const control::DeskScene& scene);
    void DrawShotChoices(const control::DeskScene& scene);
    void DrawTargetNumber(const control::DeskScene& scene, int target, QPointF ring);

    render::CRenderDevice::Target m_target;
    std::unique_ptr<render::CRenderDevice> m_device;
    std::unique_ptr<render::CDrawContext> m_draw;
    std::unique_ptr<render::CTextFace> m_label;
    std::unique_ptr<render::CTextFace> m_bannerFace;
    std::unique_ptr<render::CTextFace> m_verdictFace;
    std::unique_ptr<render::CTextFace> m_numberFace; // high contrast ball numbers
    // Where the banner stands and for which text: a shot's rolling balls do
    // not chase it round the table.
    std::string m_bannerText;
    PixelBox m_bannerBox;
    std::unique_ptr<render::CMesh> m_sphere;
    std::unique_ptr<render::CMesh> m_cue;
    std::vector<render::CPicture> m_pictures;
    std::vector<render::CGlTexture> m_ballTextures;
    render::CGlTexture m_cueTexture;
    CGuideOverlay m_guide;
    // The host's picture behind the table, made again when it changes.
    render::CPicture m_background;
    qint64 m_nBackgroundKey = 0;
    // What the kept layer shows: made again when any of it changes.
    struct UnderLayer {
        qint64 background = 0;
        bool solo = false;
        int generation = -1;
        int media = 0;
        int width = 0, height = 0;
        bool operator==(const UnderLayer&) const = default;
    };
    std::optional<UnderLayer> m_underLayer;
    int m_nMediaLoads = 0;

    CSceneLayout m_layout{kDesignWidth, kDesignHeight};
    QPointer<QWidget> m_owner;
    std::array<QImage, 2> m_pointerImages;
    int m_nPointer = 0;
    bool m_bCreated = false;
};

} // namespace desk::scene
