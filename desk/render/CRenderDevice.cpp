/*
 * Creates and runs the desk's OpenGL device. Create makes an offscreen surface and, for a window
 * target, a native GL window. It then makes and probes a context, lets planDevice choose how
 * frames reach the screen, and builds an off-screen back buffer of the client size. Each frame is
 * drawn between BeginFrame and EndFrame into that back buffer, optionally through the kept layer.
 * Present then blits the frame to the window or copies it into an image widget. MakeCurrent or
 * Present mark a broken context Lost; Recover swaps in a fresh context and back buffer, raising
 * the generation and calling the listeners.
 */
#include "desk/render/CRenderDevice.h"

#include <QExposeEvent>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLExtraFunctions>
#include <QOpenGLFramebufferObject>
#include <QPainter>
#include <QThread>
#include <QWidget>
#include <QWindow>
#include <algorithm>

namespace desk::render {

namespace {

// The window, the offscreen surface and every context get this same format, so a context can be
// made current on either surface. Depth, stencil, samples and alpha are all zero: the frame is an
// opaque buffer of 8 bits per colour channel.
QSurfaceFormat deviceFormat() {
    QSurfaceFormat format;
    format.setRenderableType(QSurfaceFormat::OpenGL);
    format.setVersion(kRequiredMajor, kRequiredMinor);
    format.setProfile(QSurfaceFormat::CoreProfile);
    format.setDepthBufferSize(0);
    format.setStencilBufferSize(0);
    format.setSamples(0);
    format.setAlphaBufferSize(0);
    format.setRedBufferSize(8);
    format.setGreenBufferSize(8);
    format.setBlueBufferSize(8);
    format.setSwapBehavior(QSurfaceFormat::DoubleBuffer);
    format.setSwapInterval(0); // present at once, never wait for the display
    // Ask to be told about driver resets, so a lost context is noticed.
    format.setOption(QSurfaceFormat::ResetNotification);
    return format;
}

// Turns the 0–255 channels of a QRgb into the 0–1 floats glClearColor takes; for example,
// 0xFF804000 clears to (0.502, 0.251, 0, 1).
void setClearColour(QOpenGLExtraFunctions* gl, QRgb colour) {
    gl->glClearColor(float(qRed(colour)) / 255.f, float(qGreen(colour)) / 255.f,
                     float(qBlue(colour)) / 255.f, float(qAlpha(colour)) / 255.f);
}

} // namespace

// A bare native surface that GL draws into. On expose it calls back into the device so the picture
// can be put on screen again.
class CRenderDevice::CSurfaceWindow : public QWindow {
public:
    explicit CSurfaceWindow(std::function<void()> onExpose) : m_onExpose(std::move(onExpose)) {
        setSurfaceType(QSurface::OpenGLSurface);
        setFormat(deviceFormat());
    }

protected:
    // Expose events that arrive while the window is not exposed (being hidden) are ignored.
    void exposeEvent(QExposeEvent*) override {
        if (isExposed() && m_onExpose)
            m_onExpose();
    }

private:
    std::function<void()> m_onExpose;
};

// The view for ImageCopy presentation: a plain widget that paints the frame read back from the
// back buffer, stretched to its own rectangle.
class CRenderDevice::CImageView : public QWidget {
public:
    explicit CImageView(QWidget* parent) : QWidget(parent) {
        // The image covers the whole widget, so Qt need not clear the background before painting.
        setAttribute(Qt::WA_OpaquePaintEvent);
    }
    void SetImage(QImage image) {
        m_image = std::move(image);
        // repaint paints at once rather than queueing, so the frame is on screen before Present
        // returns.
        repaint();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.drawImage(rect(), m_image);
    }

private:
    QImage m_image;
};

// Recovery polls sleep on the real thread by default; SetSleep replaces this.
CRenderDevice::CRenderDevice() : m_sleep([](int ms) { QThread::msleep(ulong(ms)); }) {}

// The buffers are deleted while the context is current when it can still be made current;
// otherwise they are only dropped after the context. The QPointers read null if the owner already
// deleted the widgets, and deleting null does nothing.
CRenderDevice::~CRenderDevice() {
    if (m_context && m_context->makeCurrent(DrawSurface())) {
        m_backBuffer.reset();
        m_keptLayer.reset();
        m_context->doneCurrent();
    }
    m_context.reset();
    m_backBuffer.reset();
    m_keptLayer.reset();
    // The view belongs to the owner widget, which may already be gone; when
    // it is not, take the view out now so that it cannot call back into us.
    delete m_view.data();
    delete m_window.data();
}

// Null when the factory is told to fail or the driver refuses a context with the device format;
// callers treat null as "no context now".
std::unique_ptr<QOpenGLContext> CRenderDevice::MakeContext() const {
    if (m_bFactoryFails)
        return nullptr;
    auto context = std::make_unique<QOpenGLContext>();
    context->setFormat(deviceFormat());
    if (!context->create())
        return nullptr;
    return context;
}

// Only Window presentation with a live window draws on the window. Every other case uses the
// offscreen surface, which also serves the destructor and recovery.
QSurface* CRenderDevice::DrawSurface() const {
    if (m_presentation == Presentation::Window && m_window)
        return m_window;
    return m_offscreen.get();
}

QOpenGLExtraFunctions* CRenderDevice::Gl() const {
    return m_context ? m_context->extraFunctions() : nullptr;
}

QWidget* CRenderDevice::View() const {
    return m_view;
}

// Reads the version and channel sizes the driver actually granted, not those asked for, and tests
// each surface by making the context current on it. Extensions are queried only after one of those
// succeeded, because hasExtension needs a current context.
GlCapabilities CRenderDevice::Probe(QOpenGLContext& context) {
    GlCapabilities caps;
    caps.contextCreated = true;
    const QSurfaceFormat format = context.format();
    caps.majorVersion = format.majorVersion();
    caps.minorVersion = format.minorVersion();
    caps.redBits = format.redBufferSize();
    caps.greenBits = format.greenBufferSize();
    caps.blueBits = format.blueBufferSize();
    caps.drawsOffscreen =
        m_offscreen && m_offscreen->isValid() && context.makeCurrent(m_offscreen.get());
    caps.drawsIntoWindow = m_window && context.makeCurrent(m_window);
    if (caps.drawsOffscreen || caps.drawsIntoWindow)
        m_bAnisotropy = context.hasExtension("GL_EXT_texture_filter_anisotropic") ||
                        context.hasExtension("GL_ARB_texture_filter_anisotropic");
    return caps;
}

bool CRenderDevice::Create(QWidget* owner, int width, int height, Target target) {
    // Create runs once; later calls only report whether the first one succeeded.
    if (m_state != State::None)
        return m_state == State::Ready;
    m_messages = std::make_unique<CDeviceMessages>(owner);
    // Sizes below 1 are raised to 1 so the buffers are never zero-sized; 0×600 becomes 1×600.
    m_width = std::max(1, width);
    m_height = std::max(1, height);

    m_offscreen = std::make_unique<QOffscreenSurface>();
    m_offscreen->setFormat(deviceFormat());
    m_offscreen->create();
    // The window must exist before the context is probed, so that Probe can test drawing into it.
    if (target == Target::Window) {
        m_window = new CSurfaceWindow([this] {
            // Expose events that come during Create, before the device is Ready, are ignored.
            if (m_state != State::Ready)
                return;
            if (m_exposeHandler)
                m_exposeHandler();
            else
                ShowLastFrame();
        });
        // The control under the GL window handles the pointer: clicks and
        // moves pass through to it, and its pointer picture shows.
        m_window->setFlag(Qt::WindowTransparentForInput);
        m_window->resize(m_width, m_height);
        m_window->create();
    }

    // With no context, caps keeps its defaults. The filter may then change the probed values
    // before the plan sees them.
    GlCapabilities caps;
    m_context = MakeContext();
    if (m_context)
        caps = Probe(*m_context);
    if (m_capabilityFilter)
        m_capabilityFilter(caps);

    const DevicePlan plan = planDevice(caps, target == Target::Window);
    // Every message the plan chose is shown through the owner's message sink. A software fallback
    // adds the fixed suffix.
    for (const PlannedMessage& message : plan.messages) {
        m_messages->Report(message.error, message.kind,
                           message.softwareFallback ? QString::fromLatin1(kSoftwareFallbackSuffix)
                                                    : QString());
    }
    m_presentation = plan.presentation;
    if (m_presentation == Presentation::None) {
        m_state = State::Failed;
        m_context.reset();
        return false;
    }

    // Only Window presentation keeps the native window, wrapped in a container widget inside the
    // owner. Other presentations delete it; Offscreen then has no view at all.
    if (m_presentation == Presentation::Window) {
        m_view = QWidget::createWindowContainer(m_window, owner);
        m_view->setFocusPolicy(Qt::NoFocus);
        m_view->resize(m_width, m_height);
    } else {
        delete m_window.data();
        if (m_presentation == Presentation::ImageCopy) {
            m_imageView = new CImageView(owner);
            m_imageView->resize(m_width, m_height);
            m_view = m_imageView;
        }
    }
    if (m_view) {
        // The view ignores the pointer, which then reaches the control under
        // it; without tracking, Qt would drop plain moves at the view.
        m_view->setMouseTracking(true);
        if (owner)
            m_view->show();
    }

    // A missing back buffer is reported as fatal lack of video memory, and the device stays
    // Failed.
    if (!MakeBackBuffer()) {
        m_messages->Report(DeviceError::OutOfVideoMemory, MessageKind::Fatal);
        m_state = State::Failed;
        m_context.reset();
        return false;
    }
    // The first successful Create makes the generation 1, so resources that recorded an earlier
    // generation upload themselves.
    ++m_generation;
    m_state = State::Ready;
    return true;
}

// Builds a colour-only framebuffer of the current client size, or returns null when the driver
// reports it invalid.
std::unique_ptr<QOpenGLFramebufferObject> CRenderDevice::MakeBuffer() const {
    QOpenGLFramebufferObjectFormat format;
    format.setAttachment(QOpenGLFramebufferObject::NoAttachment);
    format.setSamples(0);
    format.setInternalTextureFormat(0x8058); // GL_RGBA8
    auto buffer = std::make_unique<QOpenGLFramebufferObject>(m_width, m_height, format);
    if (!buffer->isValid())
        buffer.reset();
    return buffer;
}

// Both old buffers are dropped first. The new one is built in whichever context is current, so the
// context is made current before it.
bool CRenderDevice::MakeBackBuffer() {
    m_backBuffer.reset();
    m_keptLayer.reset();
    if (!m_context || !m_context->makeCurrent(DrawSurface()))
        return false;
    m_backBuffer = MakeBuffer();
    return m_backBuffer != nullptr;
}

bool CRenderDevice::MakeCurrent() {
    if (m_state != State::Ready || !m_context)
        return false;
    // A failed makeCurrent or an invalid context (a reset was reported) turns Ready into Lost,
    // which the next Present reports.
    if (!m_context->makeCurrent(DrawSurface()) || !m_context->isValid()) {
        m_state = State::Lost;
        return false;
    }
    return true;
}

// Every frame starts on the back buffer with the whole client as viewport and scissor and depth
// testing off. Earlier drawing or resource loading may have left other state. m_bInFrame gates all
// other frame operations.
bool CRenderDevice::BeginFrame() {
    if (!MakeCurrent())
        return false;
    m_backBuffer->bind();
    QOpenGLExtraFunctions* gl = Gl();
    gl->glViewport(0, 0, m_width, m_height);
    gl->glDepthRangef(0.f, 1.f);
    gl->glDisable(GL_SCISSOR_TEST);
    gl->glDisable(GL_DEPTH_TEST);
    m_bInFrame = true;
    return true;
}

void CRenderDevice::Clear(QRgb colour) {
    if (!m_bInFrame)
        return;
    QOpenGLExtraFunctions* gl = Gl();
    gl->glDisable(GL_SCISSOR_TEST);
    setClearColour(gl, colour);
    gl->glClear(GL_COLOR_BUFFER_BIT);
}

void CRenderDevice::Clear(const QRect& rect, QRgb colour) {
    const QRect area = rect.intersected(QRect(0, 0, m_width, m_height));
    if (!m_bInFrame || area.isEmpty())
        return;
    QOpenGLExtraFunctions* gl = Gl();
    gl->glEnable(GL_SCISSOR_TEST);
    // GL counts scissor rows from the bottom: with a height of 600, a rect at y=100 and 50 tall
    // gives a scissor y of 600-100-50=450.
    gl->glScissor(area.x(), m_height - area.y() - area.height(), area.width(), area.height());
    setClearColour(gl, colour);
    gl->glClear(GL_COLOR_BUFFER_BIT);
    gl->glDisable(GL_SCISSOR_TEST);
}

void CRenderDevice::Clip(const QRect& rect) {
    if (!m_bInFrame)
        return;
    // A rectangle wholly outside the client leaves an empty scissor, so all later drawing in the
    // frame is discarded until Unclip.
    const QRect area = rect.intersected(QRect(0, 0, m_width, m_height));
    QOpenGLExtraFunctions* gl = Gl();
    gl->glEnable(GL_SCISSOR_TEST);
    gl->glScissor(area.x(), m_height - area.y() - area.height(), std::max(area.width(), 0),
                  std::max(area.height(), 0));
}

void CRenderDevice::Unclip() {
    if (m_bInFrame)
        Gl()->glDisable(GL_SCISSOR_TEST);
}

void CRenderDevice::EndFrame() {
    if (!m_bInFrame)
        return;
    m_bInFrame = false;
    // Hands the queued commands to the driver; the frame stays in the back buffer until Present.
    Gl()->glFlush();
}

bool CRenderDevice::BeginKeptLayer() {
    if (!m_bInFrame || !m_bKeptLayers)
        return false;
    // The layer is made on first use and then kept across frames. If it cannot be made or bound,
    // the back buffer is bound again so the caller's drawing still lands in the frame.
    if (!m_keptLayer)
        m_keptLayer = MakeBuffer();
    if (!m_keptLayer || !m_keptLayer->bind()) {
        m_backBuffer->bind();
        return false;
    }
    return true;
}

void CRenderDevice::EndKeptLayer() {
    if (m_bInFrame)
        m_backBuffer->bind();
}

void CRenderDevice::CopyKeptLayer() {
    if (!m_bInFrame || !m_keptLayer)
        return;
    QOpenGLExtraFunctions* gl = Gl();
    // A copy of the same size and format: the driver moves the bytes as
    // they are, nothing is filtered or blended.
    gl->glDisable(GL_SCISSOR_TEST);
    gl->glBindFramebuffer(GL_READ_FRAMEBUFFER, m_keptLayer->handle());
    gl->glBindFramebuffer(GL_DRAW_FRAMEBUFFER, m_backBuffer->handle());
    gl->glBlitFramebuffer(0, 0, m_width, m_height, 0, 0, m_width, m_height, GL_COLOR_BUFFER_BIT,
                          GL_NEAREST);
    // The blit left separate read and draw bindings; binding the back buffer restores it as both.
    m_backBuffer->bind();
}

void CRenderDevice::ShowLastFrame() {
    // Needs an exposed window and a back buffer.
    if (!m_window || !m_window->isExposed() || !m_backBuffer)
        return;
    if (!m_context->makeCurrent(m_window))
        return;
    const qreal ratio = m_window->devicePixelRatio();
    // Device pixels, not widget units: an 800×600 window at ratio 1.5 gives a 1200×900 target.
    // nullptr is the window's own default framebuffer.
    const QRect target(0, 0, int(m_window->width() * ratio), int(m_window->height() * ratio));
    // A window of another size than the back buffer gets the frame stretched.
    QOpenGLFramebufferObject::blitFramebuffer(nullptr, target, m_backBuffer.get(),
                                              QRect(0, 0, m_width, m_height), GL_COLOR_BUFFER_BIT,
                                              GL_LINEAR);
    m_context->swapBuffers(m_window);
}

CRenderDevice::PresentResult CRenderDevice::Present() {
    // Before Create or after a failed Create there is nothing to present.
    if (m_state == State::None || m_state == State::Failed)
        return PresentResult::NotReady;
    if (m_state == State::Lost || !m_context || !m_context->isValid()) {
        m_state = State::Lost;
        return PresentResult::Lost;
    }
    switch (m_presentation) {
    case Presentation::Window:
        ShowLastFrame();
        break;
    case Presentation::ImageCopy:
        if (m_imageView)
            m_imageView->SetImage(ReadFrame());
        break;
    case Presentation::Offscreen:
    case Presentation::None:
        break;
    }
    // Checked again after presenting, because a reset can show up during the blit or readback.
    if (!m_context->isValid()) {
        m_state = State::Lost;
        return PresentResult::Lost;
    }
    return PresentResult::Presented;
}

bool CRenderDevice::Recover() {
    if (m_state != State::Lost)
        return m_state == State::Ready;
    // Each attempt makes one context and, if that fails, up to kMaxPollsPerAttempt more, sleeping
    // between them. With the defaults, 5 attempts × 5 sleeps × 1000 ms is 25 s of sleeping at
    // most.
    for (int attempt = 0; attempt < kRecoverAttempts; ++attempt) {
        // Wait until a context can be made again.
        std::unique_ptr<QOpenGLContext> fresh = MakeContext();
        for (int poll = 0; !fresh && poll < kMaxPollsPerAttempt; ++poll) {
            m_sleep(kPollIntervalMs);
            fresh = MakeContext();
        }
        if (!fresh)
            continue;
        // The old context and everything on it goes.
        for (IDeviceListener* listener : m_listeners)
            listener->OnDeviceLost();
        if (m_context && m_context->makeCurrent(DrawSurface()))
            m_backBuffer.reset();
        m_keptLayer.reset();
        m_context.reset();
        m_backBuffer.reset();
        m_keptLayer.reset();

        // If the new back buffer cannot be made, the fresh context is dropped and the attempt
        // counts as used.
        m_context = std::move(fresh);
        if (!MakeBackBuffer()) {
            m_context.reset();
            continue;
        }
        // MakeBackBuffer left the new context current, so OnDeviceReset handlers can create GL
        // objects straight away.
        ++m_generation;
        m_state = State::Ready;
        for (IDeviceListener* listener : m_listeners)
            listener->OnDeviceReset();
        return true;
    }
    return false;
}

QImage CRenderDevice::ReadFrame() {
    if (!MakeCurrent() || !m_backBuffer)
        return {};
    // toImage(true) gives rows top-down as QImage expects; RGB32 drops alpha, making the frame
    // opaque. An empty image means nothing could be read.
    return m_backBuffer->toImage(true).convertToFormat(QImage::Format_RGB32);
}

void CRenderDevice::SetExposeHandler(std::function<void()> handler) {
    m_exposeHandler = std::move(handler);
}

void CRenderDevice::AddListener(IDeviceListener* listener) {
    // Listeners are not owned and are held once each: adding one twice does nothing.
    if (std::find(m_listeners.begin(), m_listeners.end(), listener) == m_listeners.end())
        m_listeners.push_back(listener);
}

void CRenderDevice::RemoveListener(IDeviceListener* listener) {
    m_listeners.erase(std::remove(m_listeners.begin(), m_listeners.end(), listener),
                      m_listeners.end());
}

// Tears down like a driver reset but calls no listener; they hear OnDeviceLost only when Recover
// finds a new context.
void CRenderDevice::SimulateLoss() {
    if (m_state != State::Ready)
        return;
    if (m_context && m_context->makeCurrent(DrawSurface()))
        m_backBuffer.reset();
    m_keptLayer.reset();
    m_context.reset();
    m_backBuffer.reset();
    m_keptLayer.reset();
    m_state = State::Lost;
}

} // namespace desk::render
