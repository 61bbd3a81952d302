#pragma once
// A picture as the scene draws it: one texture cut into equal frames.

#include "desk/media/PictureLoader.h"
#include "desk/render/CGlTexture.h"
#include "desk/render/PictureCover.h"

#include <optional>
#include <utility>
#include <vector>

namespace desk::render {

class CPicture {
public:
    CPicture() = default;
    explicit CPicture(const media::PictureImage& image)
        : m_texture(image.image, TextureOptions{}), m_grid(image.grid), m_cover(Cover()) {}
    // A picture that can be read again: its decoded copy goes once uploaded.
    CPicture(const media::PictureImage& image, CGlTexture::Reader reread,
             TextureOptions options = {})
        : m_texture(image.image, options, std::move(reread)), m_grid(image.grid), m_cover(Cover()) {
    }

    bool IsEmpty() const { return m_texture.IsEmpty(); }
    QSize SheetSize() const { return m_texture.Size(); }
    const media::FrameGrid& Grid() const { return m_grid; }
    // The frame's source rectangle, empty for a frame the sheet does not hold.
    QRect Frame(int k) const {
        const QRect frame = m_grid.Frame(k);
        return frame.intersects(QRect(QPoint(0, 0), SheetSize())) ? frame : QRect();
    }
    CGlTexture& Texture() { return m_texture; }
    // Where the only frame of a large one-frame sheet is solid and clear;
    // nothing for other pictures.
    const std::optional<std::vector<CoverPiece>>& FrameCover() const { return m_cover; }

private:
    std::optional<std::vector<CoverPiece>> Cover() const {
        return m_grid.frames == 1 ? PictureCover(m_texture.Pixels(), Frame(0)) : std::nullopt;
    }

    CGlTexture m_texture;
    media::FrameGrid m_grid;
    std::optional<std::vector<CoverPiece>> m_cover;
};

} // namespace desk::render
