#pragma once
// A texture that survives the loss of its context: it is uploaded again
// whenever the device has a new context. A texture given a way to read its
// picture again (from its file) lets the decoded copy go once the driver has
// it, so the picture is not held twice; it reads the picture back only when
// a new context needs it. Without one the picture stays in memory. Uploaded
// with premultiplied alpha so that filtering at the edge of a colour-keyed
// area does not bleed dark fringes.

#include <QImage>
#include <QSize>
#include <functional>

namespace desk::render {

class CRenderDevice;

struct TextureOptions {
    bool mipmaps = true;
    bool repeat = false; // wrap in both directions, else clamp to the edge
    bool anisotropic = false;
};

class CGlTexture {
public:
    CGlTexture() = default;
    using Reader = std::function<QImage()>;

    CGlTexture(QImage image, TextureOptions options);
    // `reread` gives the same picture again after the first upload.
    CGlTexture(QImage image, TextureOptions options, Reader reread);
    ~CGlTexture() = default; // names die with their context
    CGlTexture(const CGlTexture&) = delete;
    CGlTexture& operator=(const CGlTexture&) = delete;
    CGlTexture(CGlTexture&&) = default;
    CGlTexture& operator=(CGlTexture&&) = default;

    bool IsEmpty() const { return m_size.isEmpty(); }
    QSize Size() const { return m_size; }
    // Whether the decoded picture is in memory now.
    bool HoldsPicture() const { return !m_image.isNull(); }
    // The picture as it is uploaded (premultiplied RGBA8888), while it is held.
    const QImage& Pixels() const { return m_image; }

    // Binds to unit 0, uploading first when needed; false for an empty
    // texture or when the device cannot be used.
    bool Bind(CRenderDevice& device);
    // Deletes the GL texture now (the context must be current).
    void Release(CRenderDevice& device);

private:
    static QImage Prepared(const QImage& image);

    QImage m_image; // RGBA8888, premultiplied; null while only the driver holds it
    QSize m_size;
    Reader m_reread;
    TextureOptions m_options;
    unsigned m_name = 0;
    int m_generation = -1;
};

} // namespace desk::render
