/*
 * Each device operation first flushes the sprite batch, so pictures queued earlier are drawn
 * before the clear or clip change applies.
 */
#include "desk/render/CDrawContext.h"

#include "desk/render/CRenderDevice.h"

namespace desk::render {

void CDrawContext::Fill(const QRect& rect, QRgb colour) {
    m_sprites.Flush();
    m_device.Clear(rect, colour);
}

void CDrawContext::Clip(const QRect& rect) {
    m_sprites.Flush();
    m_device.Clip(rect);
}

void CDrawContext::Unclip() {
    m_sprites.Flush();
    m_device.Unclip();
}

} // namespace desk::render
