/*
 * Checks how device error reports become message boxes, with the message-box hook recording each
 * box instead of showing it. A warning shows its box and leaves the desk running. A fatal report
 * shows one error box, marks the reporter as failed, asks for the window to close and drops every
 * later report. An internal driver error is raised to fatal whatever kind it is reported as. The
 * close request goes to the callback given at construction, or, when only an owner widget is
 * given, to that widget as a posted event.
 */
#include "desk/render/CDeviceMessages.h"
#include "platform/msgbox/MessageBox.h"

#include <QApplication>
#include <QWidget>
#include <gtest/gtest.h>

using namespace desk;
using namespace desk::render;

namespace {

TEST(DeviceMessages, AWarningKeepsTheDeskGoing) {
    platform::CScopedMessageBoxHook box;
    int closes = 0;
    // The callback stands in for closing the window, so closes can be counted without a widget.
    CDeviceMessages messages(nullptr, [&] { ++closes; });
    // The suffix is appended after a blank line to the warning's own text, as the expected string
    // below shows.
    messages.Report(DeviceError::NoWindowRendering, MessageKind::Warning,
                    QString::fromLatin1(kSoftwareFallbackSuffix));
    messages.Report(DeviceError::OutOfMemory, MessageKind::Warning);
    ASSERT_EQ(box.Count(), 2u);
    EXPECT_EQ(box.Calls()[0].caption, QStringLiteral("D3D9 Application"));
    EXPECT_EQ(box.Calls()[0].icon, platform::MsgIcon::Warning);
    EXPECT_EQ(box.Calls()[0].text,
              QStringLiteral("Your Direct3D hardware accelerator cannot\nrender into a window.\n"
                             "Press F2 while the app is running to see a\nlist of available "
                             "devices and modes.\n\nSwitching to the reference rasterizer,\na "
                             "software device that implements the entire\nDirect3D feature set, "
                             "but runs very slowly."));
    EXPECT_EQ(box.Calls()[1].text, QStringLiteral("Not enough memory."));
    // No close was requested and HasFailed stays false, so warnings leave later reports free to
    // show.
    EXPECT_EQ(closes, 0);
    EXPECT_FALSE(messages.HasFailed());
}

TEST(DeviceMessages, AFatalMessageClosesTheWindowAndSilencesTheRest) {
    platform::CScopedMessageBoxHook box;
    QWidget owner;
    owner.show();
    CDeviceMessages messages(&owner);
    messages.Report(DeviceError::NoCompatibleDevice, MessageKind::Fatal);
    // Every report after the first fatal one is dropped, even a second fatal one, hence one box in
    // all.
    messages.Report(DeviceError::OutOfMemory, MessageKind::Warning);
    messages.Report(DeviceError::Generic, MessageKind::Fatal);
    ASSERT_EQ(box.Count(), 1u);
    EXPECT_EQ(box.Calls()[0].parent, &owner);
    EXPECT_EQ(box.Calls()[0].icon, platform::MsgIcon::Error);
    EXPECT_EQ(box.Calls()[0].text, QStringLiteral("Could not find any compatible Direct3D\n"
                                                  "devices.\n\nThis sample will now exit."));
    EXPECT_TRUE(messages.HasFailed());
    EXPECT_TRUE(owner.isVisible()) << "the close request is posted, not sent";
    QApplication::processEvents();
    EXPECT_FALSE(owner.isVisible());
}

TEST(DeviceMessages, AnInternalDriverErrorIsAlwaysFatal) {
    platform::CScopedMessageBoxHook box;
    int closes = 0;
    CDeviceMessages messages(nullptr, [&] { ++closes; });
    // Reported as a warning, yet it gets the error icon, the exit text and a close request.
    messages.Report(DeviceError::DriverInternal, MessageKind::Warning);
    ASSERT_EQ(box.Count(), 1u);
    EXPECT_EQ(box.Calls()[0].icon, platform::MsgIcon::Error);
    EXPECT_TRUE(box.Calls()[0].text.endsWith(QStringLiteral("\n\nThis sample will now exit.")));
    EXPECT_EQ(closes, 1);
}

} // namespace
