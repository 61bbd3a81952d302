/*
 * Collects textured or flat-coloured quads into one vertex list and draws them with a single
 * shader, one draw call per run of quads with the same texture and opacity. Each Draw call turns
 * its picture frame or rectangle into four corners in window pixels and passes them to AddQuad.
 * AddQuad flushes the pending run whenever the texture or opacity changes, then appends two
 * triangles. Flush builds the program and vertex array again whenever the device generation
 * changes, binds the texture (which may upload it), streams the vertices and draws them. Quads
 * still queued are drawn only by the next Flush.
 */
#include "desk/render/CSpriteBatch.h"

#include "desk/render/CRenderDevice.h"
#include "desk/render/ShaderProgram.h"

#include <QOpenGLExtraFunctions>
#include <QOpenGLShaderProgram>
#include <cmath>
#include <cstddef>

namespace desk::render {

namespace {

// Positions are window pixels, origin top-left and y down, mapped to clip space. With a viewport
// of 800×600, the point (200,150) maps to (-0.5, 0.5).
const char* const kVertexShader = R"(#version 330 core
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColour;
layout(location = 3) in vec4 aClamp;
uniform vec2 uViewport;
out vec2 vUv;
out vec4 vColour;
out vec4 vClamp;
void main() {
    gl_Position = vec4(aPos.x / uViewport.x * 2.0 - 1.0, 1.0 - aPos.y / uViewport.y * 2.0, 0.0, 1.0);
    vUv = aUv;
    vColour = aColour;
    vClamp = aClamp;
}
)";

// Textures hold premultiplied alpha; the colour multiplies every texel and
// the result is blended as premultiplied. Sampling stays inside the frame so
// that stretched frames do not pick up their neighbours on the sheet.
const char* const kFragmentShader = R"(#version 330 core
in vec2 vUv;
in vec4 vColour;
in vec4 vClamp;
uniform sampler2D uTexture;
uniform bool uTextured;
out vec4 fragColour;
void main() {
    vec4 texel = uTextured ? texture(uTexture, clamp(vUv, vClamp.xy, vClamp.zw)) : vec4(1.0);
    fragColour = vec4(texel.rgb * vColour.rgb * vColour.a, texel.a * vColour.a);
}
)";

} // namespace

CSpriteBatch::CSpriteBatch(CRenderDevice& device) : m_device(device) {}

CSpriteBatch::~CSpriteBatch() {
    // Names are deleted only if they were made in the current generation's context and it can be
    // made current. Names from a lost context are simply forgotten.
    if (m_generation == m_device.Generation() && m_device.MakeCurrent()) {
        QOpenGLExtraFunctions* gl = m_device.Gl();
        gl->glDeleteBuffers(1, &m_vbo);
        gl->glDeleteVertexArrays(1, &m_vao);
    }
}

void CSpriteBatch::Draw(CPicture& picture, int frame, QPointF topLeft, QPointF scale, QRgb colour) {
    const QRect source = picture.Frame(frame);
    // An empty picture or a frame the sheet does not hold draws nothing.
    if (picture.IsEmpty() || source.isEmpty())
        return;
    // Drawn at its own size or larger, a sample reaches only the texels next
    // to it: a large frame goes piece by piece, its clear parts not at all
    // and its solid parts unblended, which gives the same pixels.
    const auto& cover = picture.FrameCover();
    // Only one-frame pictures carry a cover, so only frame 0 at scale 1 or more takes the piece
    // path. at() scales each piece's offset from the frame's corner: a piece at x=10 in a frame
    // starting at 0, drawn at scale 2, starts 20 pixels right of topLeft.
    if (cover && frame == 0 && scale.x() >= 1.0 && scale.y() >= 1.0) {
        // A translucent tint makes even a solid piece see-through, so a piece skips blending only
        // when both it and the tint are fully opaque.
        const bool solidColour = qAlpha(colour) == 255;
        const auto at = [&](int x, int y) {
            return topLeft +
                   QPointF((x - source.left()) * scale.x(), (y - source.top()) * scale.y());
        };
        for (const CoverPiece& piece : *cover) {
            const QRect& p = piece.source;
            const int right = p.left() + p.width(), bottom = p.top() + p.height();
            const QPointF corners[4] = {at(p.left(), p.top()), at(right, p.top()),
                                        at(right, bottom), at(p.left(), bottom)};
            // Each piece keeps the whole frame as its clamp, so filtering at a piece's edge may
            // read the next piece of the same frame.
            AddQuad(&picture.Texture(), corners, p, colour, source, solidColour && piece.opaque);
        }
        return;
    }
    const double w = source.width() * scale.x();
    const double h = source.height() * scale.y();
    const QPointF corners[4] = {topLeft, topLeft + QPointF(w, 0), topLeft + QPointF(w, h),
                                topLeft + QPointF(0, h)};
    AddQuad(&picture.Texture(), corners, source, colour, source);
}

void CSpriteBatch::DrawStrip(CPicture& picture, int frame, QPointF anchor, QPointF direction,
                             QPointF scale, QRgb colour) {
    const QRect source = picture.Frame(frame);
    const double norm = std::hypot(direction.x(), direction.y());
    // A zero direction has no length to normalise, so nothing is drawn.
    if (picture.IsEmpty() || source.isEmpty() || norm == 0.0)
        return;
    // With direction (3,4), a 10×4 frame and scale 1: along is (6,8) and across is (1.6,-1.2), so
    // the strip is 4 pixels thick and centred on the ray.
    const QPointF along = direction / norm * (source.width() * scale.x());
    // Across the ray, the frame's top row on the left-hand side of the direction.
    const QPointF across =
        QPointF(direction.y(), -direction.x()) / norm * (source.height() * scale.y() / 2);
    const QPointF corners[4] = {anchor + across, anchor + along + across, anchor + along - across,
                                anchor - across};
    AddQuad(&picture.Texture(), corners, source, colour, source);
}

void CSpriteBatch::DrawTexture(CGlTexture& texture, const QRectF& source, const QRectF& target,
                               QRgb colour) {
    // The source is any rectangle in texture pixels and also serves as the clamp.
    if (texture.IsEmpty() || target.isEmpty())
        return;
    const QPointF corners[4] = {target.topLeft(), target.topRight(), target.bottomRight(),
                                target.bottomLeft()};
    AddQuad(&texture, corners, source, colour, source);
}

void CSpriteBatch::Fill(const QRectF& target, QRgb colour) {
    if (target.isEmpty())
        return;
    const QPointF corners[4] = {target.topLeft(), target.topRight(), target.bottomRight(),
                                target.bottomLeft()};
    // Without a texture the shader uses a white texel, so the quad takes the colour alone.
    AddQuad(nullptr, corners, QRectF(), colour, QRectF());
}

void CSpriteBatch::AddQuad(CGlTexture* texture, const QPointF corners[4], const QRectF& source,
                           QRgb colour, const QRectF& frame, bool opaque) {
    // Any change of texture or opacity ends the pending run, so only same-texture, same-opacity
    // quads share a draw call.
    if ((texture != m_texture || opaque != m_bOpaque) && !m_vertices.empty())
        Flush();
    m_texture = texture;
    m_bOpaque = opaque;

    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
    float clamp[4] = {0, 0, 0, 0};
    if (texture) {
        const QSize size = texture->Size();
        const float w = float(size.width());
        const float h = float(size.height());
        // Texture pixels become 0–1 coordinates by dividing by the texture size.
        u0 = float(source.left()) / w;
        v0 = float(source.top()) / h;
        u1 = float(source.right()) / w;
        v1 = float(source.bottom()) / h;
        // Half a texel in from the frame's edges (the whole frame's, for a
        // piece of it).
        clamp[0] = float(frame.left()) / w + 0.5f / w;
        clamp[1] = float(frame.top()) / h + 0.5f / h;
        // For a frame under one texel wide the upper bound would fall below the lower; max makes
        // both equal.
        clamp[2] = std::max(clamp[0], float(frame.right()) / w - 0.5f / w);
        clamp[3] = std::max(clamp[1], float(frame.bottom()) / h - 0.5f / h);
    }
    const float r = float(qRed(colour)) / 255.f;
    const float g = float(qGreen(colour)) / 255.f;
    const float b = float(qBlue(colour)) / 255.f;
    const float a = float(qAlpha(colour)) / 255.f;
    const float uv[4][2] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
    // Two triangles, 0-1-2 and 0-2-3, share the diagonal from corner 0 to corner 2.
    for (int k : {0, 1, 2, 0, 2, 3}) {
        m_vertices.push_back({float(corners[k].x()), float(corners[k].y()), uv[k][0], uv[k][1], r,
                              g, b, a, clamp[0], clamp[1], clamp[2], clamp[3]});
    }
}

bool CSpriteBatch::Prepare() {
    QOpenGLExtraFunctions* gl = m_device.Gl();
    if (!gl)
        return false;
    // The program and vertex array are built only when the device generation changed, or when an
    // earlier build failed.
    if (m_generation == m_device.Generation() && m_program)
        return true;
    // A new context: whatever was made on the old one is gone with it.
    m_program = linkProgram(kVertexShader, kFragmentShader);
    if (!m_program)
        return false;
    // The attribute locations 0–3 match the layout qualifiers of the vertex shader and the field
    // offsets of Vertex.
    gl->glGenVertexArrays(1, &m_vao);
    gl->glGenBuffers(1, &m_vbo);
    gl->glBindVertexArray(m_vao);
    gl->glBindBuffer(GL_ARRAY_BUFFER, m_vbo);
    const auto stride = GLsizei(sizeof(Vertex));
    gl->glEnableVertexAttribArray(0);
    gl->glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offsetof(Vertex, x)));
    gl->glEnableVertexAttribArray(1);
    gl->glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offsetof(Vertex, u)));
    gl->glEnableVertexAttribArray(2);
    gl->glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offsetof(Vertex, r)));
    gl->glEnableVertexAttribArray(3);
    gl->glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offsetof(Vertex, clampLeft)));
    gl->glBindVertexArray(0);
    m_generation = m_device.Generation();
    return true;
}

void CSpriteBatch::Flush() {
    if (m_vertices.empty())
        return;
    // When the device cannot draw or the texture cannot be bound, the queued quads are dropped
    // rather than kept for later.
    if (!Prepare() || (m_texture && !m_texture->Bind(m_device))) {
        m_vertices.clear();
        return;
    }
    QOpenGLExtraFunctions* gl = m_device.Gl();
    m_program->bind();
    m_program->setUniformValue("uViewport", float(m_device.Width()), float(m_device.Height()));
    // Unit 0 is the unit that CGlTexture::Bind binds to.
    m_program->setUniformValue("uTexture", 0);
    m_program->setUniformValue("uTextured", m_texture != nullptr);
    // Premultiplied blending leaves a fully opaque source as it is: an
    // opaque run is written without reading the frame behind it.
    if (m_bOpaque) {
        gl->glDisable(GL_BLEND);
    } else {
        gl->glEnable(GL_BLEND);
        gl->glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    }
    gl->glDisable(GL_CULL_FACE);
    gl->glBindVertexArray(m_vao);
    gl->glBindBuffer(GL_ARRAY_BUFFER, m_vbo);
    // The buffer is specified again on every flush with GL_STREAM_DRAW, since the vertices are
    // used once.
    gl->glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(m_vertices.size() * sizeof(Vertex)),
                     m_vertices.data(), GL_STREAM_DRAW);
    gl->glDrawArrays(GL_TRIANGLES, 0, GLsizei(m_vertices.size()));
    gl->glBindVertexArray(0);
    // Blending is switched off after the draw.
    gl->glDisable(GL_BLEND);
    m_program->release();
    m_vertices.clear();
}

} // namespace desk::render
