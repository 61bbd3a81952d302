// The table scene's set-up: device, faces, meshes, pictures, the pointer
// pictures, and one frame from begin to present (the drawing of each element
// is in TableFrame.cpp).
#include "desk/scene/CTableScene.h"

#include "desk/media/PictureLoader.h"
#include "desk/scene/PointerPictures.h"

#include <QPixmap>
#include <QWidget>
#include <algorithm>

namespace desk::scene {

using render::CRenderDevice;

namespace {

// The label face: 14 pixels high, 7 wide on average. The banner face is bold
// and grows with the desk (20 design pixels) so that a prompt reads at a
// glance on a small desk too; the winner line keeps the score list's size.
constexpr int kLabelHeight = 14;
constexpr int kLabelWidth = 7;
constexpr int kBannerHeight = 20;
constexpr int kMinBannerHeight = 14;
constexpr int kVerdictHeight = 20;
constexpr int kNumberHeight = 22;
constexpr int kFaceWeight = 500;
constexpr int kBoldWeight = 700;

} // namespace

CTableScene::CTableScene(CRenderDevice::Target target)
    : m_target(target), m_device(std::make_unique<CRenderDevice>()) {}

CTableScene::~CTableScene() {
    m_device->RemoveListener(this);
    // GL objects are deleted on their own context where it still exists.
    m_device->MakeCurrent();
    if (m_label)
        m_label->Reset(*m_device);
    if (m_bannerFace)
        m_bannerFace->Reset(*m_device);
    if (m_verdictFace)
        m_verdictFace->Reset(*m_device);
    if (m_numberFace)
        m_numberFace->Reset(*m_device);
    m_draw.reset();
}

bool CTableScene::Create(QWidget* owner, int width, int height,
                         const media::CMediaDirectory& resources) {
    if (m_bCreated)
        return true;
    m_owner = owner;
    m_layout = CSceneLayout(width, height);
    if (!m_device->Create(owner, m_layout.Width(), m_layout.Height(), m_target))
        return false;
    m_device->AddListener(this);
    m_draw = std::make_unique<render::CDrawContext>(*m_device);
    m_label = std::make_unique<render::CTextFace>(kLabelHeight, kLabelWidth, kFaceWeight);
    m_bannerFace = std::make_unique<render::CTextFace>(
        std::max(kMinBannerHeight, m_layout.Sy(kBannerHeight)), 0, kBoldWeight);
    m_verdictFace = std::make_unique<render::CTextFace>(kVerdictHeight, 0, kBoldWeight);
    m_numberFace = std::make_unique<render::CTextFace>(
        std::max(kNumberHeight, m_layout.Sy(kNumberHeight)), 0, kBoldWeight);
    m_draw->Meshes().SetLight(render::PointLight{});

    for (int picture = 1; picture <= 2; ++picture)
        m_pointerImages[static_cast<std::size_t>(picture - 1)] =
            placementPointer(placementBitmap(picture), m_layout.Width(), m_layout.Height());

    LoadMedia(resources);
    m_sphere = std::make_unique<render::CMesh>(render::makeSphereMesh(float(kBallRadius)));
    m_cue = std::make_unique<render::CMesh>(render::makeCueMesh());
    m_bCreated = true;
    return true;
}

void CTableScene::LoadMedia(const media::CMediaDirectory& resources) {
    ++m_nMediaLoads;
    m_pictures.clear();
    m_pictures.reserve(media::kPictureCount);
    // Each picture is read again from its file should the device lose its
    // context, so the scene does not hold the decoded pictures beside the
    // driver's copies.
    // The table and its rails are drawn only at the desk's own scale: on a
    // desk at least as large as the design they are never made smaller, and
    // smaller copies of them (twice a megabyte each) would never be sampled.
    const bool minified = m_layout.UnitX() < 1.0 || m_layout.UnitY() < 1.0;
    for (const media::PictureSheet& sheet : media::pictureSheets()) {
        const auto id = media::PictureId(m_pictures.size());
        const bool deskScaleOnly = id == media::PictureId::Desk || id == media::PictureId::Rails;
        // Only the part of a sheet its frames use is uploaded (the rails use
        // half of theirs, the pocket lights two fifths). The table's sheet
        // keeps its one-row panel below the frame.
        const bool framesOnly = id != media::PictureId::Desk;
        const auto load = [resources, sheet, framesOnly] {
            media::PictureImage picture = media::loadPicture(resources, sheet);
            const media::FrameGrid& grid = picture.grid;
            const QRect used(0, 0, grid.frameWidth * std::min(grid.columns, grid.frames),
                             grid.frameHeight *
                                 ((grid.frames + grid.columns - 1) / std::max(grid.columns, 1)));
            if (framesOnly && !picture.IsEmpty() && !used.isEmpty() &&
                used != picture.image.rect() && picture.image.rect().contains(used))
                picture.image = picture.image.copy(used);
            return picture;
        };
        m_pictures.emplace_back(
            load(), [load] { return load().image; },
            render::TextureOptions{!deskScaleOnly || minified});
    }
    m_ballTextures.clear();
    m_ballTextures.reserve(media::kBallCount);
    // Ball pictures wrap round the sphere: repeat across the seam, mipmapped
    // so that a ball in the distance does not shimmer as it rolls.
    for (int i = 0; i < media::kBallCount; ++i)
        m_ballTextures.emplace_back(media::loadTexture(resources, media::ballFile(i)),
                                    render::TextureOptions{true, true, false}, [resources, i] {
                                        return media::loadTexture(resources, media::ballFile(i));
                                    });
    m_cueTexture = render::CGlTexture(
        media::loadTexture(resources, media::kCueFile), render::TextureOptions{true, true, true},
        [resources] { return media::loadTexture(resources, media::kCueFile); });
}

void CTableScene::OnDeviceReset() {
    // Everything else uploads itself again on the new context; cached text
    // pictures belonged to the old one.
    if (m_label)
        m_label->Reset(*m_device);
    if (m_bannerFace)
        m_bannerFace->Reset(*m_device);
    if (m_verdictFace)
        m_verdictFace->Reset(*m_device);
    if (m_numberFace)
        m_numberFace->Reset(*m_device);
}

const QImage& CTableScene::PointerImage(int picture) const {
    static const QImage none;
    if (picture != 1 && picture != 2)
        return none;
    return m_pointerImages[static_cast<std::size_t>(picture - 1)];
}

void CTableScene::SetPointerPicture(int picture) {
    if (picture != 1 && picture != 2)
        picture = 0;
    m_nPointer = picture;
    if (!m_owner)
        return;
    if (picture == 0 || PointerImage(picture).isNull()) {
        m_owner->unsetCursor();
        return;
    }
    m_owner->setCursor(QCursor(QPixmap::fromImage(PointerImage(picture)), kPointerHotSpot.x(),
                               kPointerHotSpot.y()));
}

void CTableScene::Render(const control::DeskScene& scene) {
    if (!m_bCreated)
        return;
    if (m_device->BeginFrame()) {
        m_device->Clear(kClearColour);
        DrawFrame(scene);
        m_draw->Flush();
        m_device->EndFrame();
    }
    if (m_device->Present() == CRenderDevice::PresentResult::Lost)
        m_device->Recover();
}

} // namespace desk::scene
