/*
 * Exercises the render device's life cycle on real OpenGL: creation into an offscreen target or a
 * widget, clearing, drawing through a draw context, simulated context loss and recovery. Listeners
 * hear "lost" and then "reset", and the generation counter rises with each new context. Pictures
 * upload themselves again into a new context, rereading their source when they have let go of
 * their image. Recovery waits through an injectable sleep, so tests count the waits without
 * waiting. Creation failures and capability fallbacks report through the same message-box hook, so
 * each test checks which boxes appeared.
 */
#include "GlFixture.h"

#include "desk/render/CDrawContext.h"

#include <QApplication>
#include <QWidget>

using namespace desk;
using namespace desk::render;
using namespace desk::render::test;

namespace {

// Records device notifications in order, so a test can compare the whole sequence at once.
class CRecordingListener : public IDeviceListener {
public:
    void OnDeviceLost() override { events.push_back("lost"); }
    void OnDeviceReset() override { events.push_back("reset"); }
    std::vector<std::string> events;
};

using RenderDevice = GlTest;

TEST_F(RenderDevice, ClearsTheWholeFrameOrOneRectangle) {
    EXPECT_EQ(m_device.GetState(), CRenderDevice::State::Ready);
    const QImage image = Frame([&] { m_device.Clear(QRect(24, 484, 16, 100), 0xFF794920); });
    ASSERT_EQ(image.size(), QSize(800, 600));
    EXPECT_EQ(image.pixel(0, 0), kClearColour);
    EXPECT_EQ(image.pixel(799, 599), kClearColour);
    // QRect(24, 484, 16, 100) covers x 24 to 39 and y 484 to 583 inclusive; the probes check each
    // corner and the pixel just beyond each edge.
    EXPECT_EQ(image.pixel(24, 484), 0xFF794920u);
    EXPECT_EQ(image.pixel(39, 583), 0xFF794920u);
    EXPECT_EQ(image.pixel(40, 583), kClearColour);
    EXPECT_EQ(image.pixel(39, 584), kClearColour);
    EXPECT_EQ(image.pixel(23, 484), kClearColour);
    EXPECT_EQ(image.pixel(24, 483), kClearColour);
}

TEST_F(RenderDevice, ALostContextIsRecoveredAndPicturesComeBack) {
    CRecordingListener listener;
    m_device.AddListener(&listener);
    CDrawContext draw(m_device);
    CPicture picture(media::PictureImage{solidImage(32, 32, 0xFFFF0000), {32, 32, 1, 1}});
    CTextFace label(14, 7, 500);
    auto drawPicture = [&] {
        draw.Picture(picture, 0, {100, 100});
        // Text goes through the loss too, although only the picture's pixel is checked.
        draw.Text(label, QStringLiteral("8"), QRect(300, 300, 32, 32));
        draw.Flush();
    };
    EXPECT_EQ(Frame(drawPicture).pixel(110, 110), 0xFFFF0000u);
    // Kept to show that Recover makes a new context rather than reusing the old one.
    const int generation = m_device.Generation();

    m_device.SimulateLoss();
    // Between SimulateLoss and a successful Recover, BeginFrame refuses and Present reports Lost.
    EXPECT_FALSE(m_device.BeginFrame()) << "nothing can be drawn into a lost device";
    EXPECT_EQ(m_device.Present(), CRenderDevice::PresentResult::Lost);
    ASSERT_TRUE(m_device.Recover());
    EXPECT_EQ(listener.events, (std::vector<std::string>{"lost", "reset"}));
    EXPECT_GT(m_device.Generation(), generation);

    EXPECT_EQ(Frame(drawPicture).pixel(110, 110), 0xFFFF0000u)
        << "the picture is uploaded again to the new context";
    m_device.RemoveListener(&listener);
}

// A picture that can be read again is held only by the driver once it is
// uploaded; a new context reads it again, and a read that no longer fits the
// frames (another size, or nothing) leaves it out instead of drawing it wrong.
TEST_F(RenderDevice, APictureReadAgainIsNotKeptAndComesBackAfterALoss) {
    // A sleep that returns at once keeps any recovery polling from stalling the test.
    m_device.SetSleep([](int) {});
    CDrawContext draw(m_device);
    int reads = 0;
    QImage source = solidImage(32, 32, 0xFF00FF00);
    // The second argument rereads the source; reads counts how often the device asked for it.
    CPicture picture(media::PictureImage{source, {32, 32, 1, 1}}, [&] {
        ++reads;
        return source;
    });
    auto drawPicture = [&] {
        draw.Picture(picture, 0, {100, 100});
        draw.Flush();
    };
    // Before the first upload the texture still holds the image; after it, only the uploaded
    // texture remains.
    EXPECT_TRUE(picture.Texture().HoldsPicture()) << "nothing uploaded yet";
    EXPECT_EQ(Frame(drawPicture).pixel(110, 110), 0xFF00FF00u);
    EXPECT_FALSE(picture.Texture().HoldsPicture());
    EXPECT_EQ(Frame(drawPicture).pixel(110, 110), 0xFF00FF00u);
    EXPECT_EQ(reads, 0) << "the same context keeps the texture";
    // The sheet size is still known after the image is dropped.
    EXPECT_EQ(picture.SheetSize(), QSize(32, 32));

    m_device.SimulateLoss();
    ASSERT_TRUE(m_device.Recover());
    EXPECT_EQ(Frame(drawPicture).pixel(110, 110), 0xFF00FF00u);
    // One new context cost exactly one reread.
    EXPECT_EQ(reads, 1);
    EXPECT_FALSE(picture.Texture().HoldsPicture());

    // A 16-wide image no longer fits the 32 × 32 frames and a null image has nothing, so in both
    // cases the picture is left out and its spot shows the clear colour.
    for (const QImage& changed : {solidImage(16, 32, 0xFF0000FF), QImage()}) {
        source = changed;
        m_device.SimulateLoss();
        ASSERT_TRUE(m_device.Recover());
        EXPECT_EQ(Frame(drawPicture).pixel(110, 110), kClearColour) << changed.width();
        EXPECT_FALSE(picture.Texture().HoldsPicture());
    }
}

TEST_F(RenderDevice, RecoveryWaitsASecondBetweenPollsAndGivesUpAfterFiveAttempts) {
    std::vector<int> sleeps;
    m_device.SetSleep([&](int ms) { sleeps.push_back(ms); });
    m_device.SimulateLoss();
    m_device.SetContextFactoryFails(true);
    EXPECT_FALSE(m_device.Recover());
    // Every poll sleeps 1000 ms, and with the factory failing every attempt runs all its polls:
    // attempts times polls per attempt sleeps in all.
    EXPECT_EQ(sleeps,
              std::vector<int>(CRenderDevice::kRecoverAttempts * CRenderDevice::kMaxPollsPerAttempt,
                               1000));
    // Giving up leaves the device Lost rather than Failed, so a later Recover can still succeed.
    EXPECT_EQ(m_device.GetState(), CRenderDevice::State::Lost);
    EXPECT_FALSE(m_device.BeginFrame());

    // The next frame tries again, and this time the driver is back.
    sleeps.clear();
    m_device.SetContextFactoryFails(false);
    // With the driver back, the first poll succeeds before any sleep.
    EXPECT_TRUE(m_device.Recover());
    EXPECT_TRUE(sleeps.empty());
    EXPECT_EQ(Frame([] {}).pixel(5, 5), kClearColour);
    EXPECT_TRUE(m_box.Calls().empty()) << "recovery shows no message";
}

TEST(RenderDeviceCreation, NothingIsDrawnBeforeTheDeviceExists) {
    platform::CScopedMessageBoxHook box;
    CRenderDevice device;
    // A device that was never created is in state None: BeginFrame refuses, Present reports
    // NotReady and ReadFrame yields a null image.
    EXPECT_EQ(device.GetState(), CRenderDevice::State::None);
    EXPECT_FALSE(device.BeginFrame());
    EXPECT_EQ(device.Present(), CRenderDevice::PresentResult::NotReady);
    EXPECT_TRUE(device.ReadFrame().isNull());
}

TEST(RenderDeviceCreation, AFatalErrorClosesTheControlAndSaysNothingMore) {
    if (QGuiApplication::platformName() == QLatin1String("offscreen"))
        GTEST_SKIP() << "needs a display with OpenGL";
    platform::CScopedMessageBoxHook box;
    QWidget control;
    control.show();
    CRenderDevice device;
    // The filter rewrites the detected capabilities; a major version of 2 makes Create fail and
    // report a fatal error.
    device.SetCapabilityFilter([](GlCapabilities& caps) { caps.majorVersion = 2; });
    EXPECT_FALSE(device.Create(&control, 800, 600));
    EXPECT_EQ(device.GetState(), CRenderDevice::State::Failed);
    ASSERT_EQ(box.Count(), 1u);
    EXPECT_EQ(box.Calls()[0].caption, QStringLiteral("D3D9 Application"));
    EXPECT_EQ(box.Calls()[0].icon, platform::MsgIcon::Error);
    // The close request on the control is posted, so it only takes effect once events are
    // processed.
    QApplication::processEvents();
    EXPECT_FALSE(control.isVisible());
    // After a failure a second Create also fails and shows no further box.
    EXPECT_FALSE(device.Create(&control, 800, 600));
    EXPECT_EQ(box.Count(), 1u);
    EXPECT_FALSE(device.BeginFrame());
}

TEST(RenderDeviceCreation, DrawsIntoTheControlsWindow) {
    if (QGuiApplication::platformName() == QLatin1String("offscreen"))
        GTEST_SKIP() << "needs a display with OpenGL";
    platform::CScopedMessageBoxHook box;
    QWidget control;
    control.resize(624, 468);
    control.show();
    CRenderDevice device;
    int exposes = 0;
    device.SetExposeHandler([&] { ++exposes; });
    ASSERT_TRUE(device.Create(&control, 624, 468));
    EXPECT_TRUE(box.Calls().empty());
    // Drawing straight into the window: the view is a child of the control at the size given to
    // Create.
    EXPECT_EQ(device.GetPresentation(), Presentation::Window);
    ASSERT_NE(device.View(), nullptr);
    EXPECT_EQ(device.View()->parentWidget(), &control);
    EXPECT_EQ(device.View()->size(), QSize(624, 468));
    ASSERT_TRUE(device.BeginFrame());
    device.Clear(0xFF102030);
    device.EndFrame();
    EXPECT_EQ(device.Present(), CRenderDevice::PresentResult::Presented);
    EXPECT_EQ(device.ReadFrame().pixel(600, 400), 0xFF102030u);
}

TEST(RenderDeviceCreation, WithoutWindowDrawingFramesAreCopiedAfterAWarning) {
    if (QGuiApplication::platformName() == QLatin1String("offscreen"))
        GTEST_SKIP() << "needs a display with OpenGL";
    platform::CScopedMessageBoxHook box;
    QWidget control;
    control.show();
    CRenderDevice device;
    // Without window drawing, Create warns and then copies each frame into the view as an image.
    device.SetCapabilityFilter([](GlCapabilities& caps) { caps.drawsIntoWindow = false; });
    ASSERT_TRUE(device.Create(&control, 320, 240));
    ASSERT_EQ(box.Count(), 1u);
    EXPECT_EQ(box.Calls()[0].icon, platform::MsgIcon::Warning);
    EXPECT_TRUE(box.Calls()[0].text.contains(QStringLiteral("Switching to the reference")));
    EXPECT_EQ(device.GetPresentation(), Presentation::ImageCopy);
    ASSERT_NE(device.View(), nullptr);
    ASSERT_TRUE(device.BeginFrame());
    device.Clear(0xFF204060);
    device.EndFrame();
    EXPECT_EQ(device.Present(), CRenderDevice::PresentResult::Presented);
    // Setting full alpha on the grabbed pixel makes the compare ignore its alpha channel.
    EXPECT_EQ(device.View()->grab().toImage().pixel(100, 100) | 0xFF000000u, 0xFF204060u);
    QApplication::processEvents();
    // A warning leaves the control open, unlike the fatal case above.
    EXPECT_TRUE(control.isVisible());
}

TEST(RenderDeviceCreation, TheControlMayGoFirst) {
    if (QGuiApplication::platformName() == QLatin1String("offscreen"))
        GTEST_SKIP() << "needs a display with OpenGL";
    platform::CScopedMessageBoxHook box;
    auto control = std::make_unique<QWidget>();
    CRenderDevice device;
    ASSERT_TRUE(device.Create(control.get(), 200, 150));
    control.reset(); // takes the view and the GL window with it
    // View reports null once the control is gone, so the destroyed view is not used again.
    EXPECT_EQ(device.View(), nullptr);
}

} // namespace
