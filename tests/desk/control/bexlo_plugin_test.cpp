// The Bexlo library as the program finds it: registered by class id with its
// type library, making a desk control that answers IDesk.
#include "desk/control/IDesk.h"
#include "desk/control/IDeskSite.h"
#include "platform/components/CComponentRegistry.h"

#include <QWidget>
#include <gtest/gtest.h>
#include <memory>

namespace desk {
namespace {

// Each test gets its own registry, built from the single directory that holds the Bexlo plugin.
platform::CComponentRegistry registryWithBexlo() {
    return platform::CComponentRegistry(QStringList{QStringLiteral(BEXLO_PLUGIN_DIR)});
}

// Looking up the prog id in lower case returns the same entry pointer as the class-id lookup.
TEST(BexloPlugin, RegisteredByClassIdWithItsIdentity) {
    const auto registry = registryWithBexlo();
    const platform::ComponentInfo* info = registry.FindClass(kDeskClassId);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->classId, QUuid::fromString(u"{3B8D03D5-D47C-493C-BFCD-CCE1A3310D0A}"));
    EXPECT_EQ(info->progId, QLatin1String(kDeskProgId));
    EXPECT_EQ(info->versionIndependentProgId, QLatin1String("Bexlo.Desk"));
    EXPECT_EQ(info->windowName, QLatin1String("Bexlo.Desk"));
    EXPECT_EQ(info->displayName, QLatin1String("Desk Class"));
    EXPECT_EQ(info->typeLibId, QUuid::fromString(u"{B101B190-BEF8-4B30-861E-E7EFA8C1E658}"));
    EXPECT_EQ(info->typeLibName, QLatin1String("BEXLOLib"));
    EXPECT_EQ(registry.FindProgId(u"bexlo.desk"), info);
}

// Versions 1.7 and 2.0 are both refused against the desk's own major and minor numbers. An unknown
// type library id reports `NotRegistered` rather than a version error.
TEST(BexloPlugin, TypeLibraryOfAnotherVersionIsRefused) {
    const auto registry = registryWithBexlo();
    EXPECT_EQ(registry.CheckTypeLib(kDeskTypeLibId, kDeskTypeLibMajor, kDeskTypeLibMinor),
              platform::ComponentError::None);
    EXPECT_EQ(registry.CheckTypeLib(kDeskTypeLibId, 1, 7), platform::ComponentError::WrongVersion);
    EXPECT_EQ(registry.CheckTypeLib(kDeskTypeLibId, 2, 0), platform::ComponentError::WrongVersion);
    EXPECT_EQ(registry.CheckTypeLib(QUuid::createUuid(), 1, 6),
              platform::ComponentError::NotRegistered);
}

// The created control is parented to the host and named after the desk window. `deskOf` finds
// `IDesk` only on that control, and returns null for a plain widget or a null pointer.
TEST(BexloPlugin, MakesTheDeskAsAChildOfTheHostWindow) {
    auto registry = registryWithBexlo();
    QWidget host;
    const auto created = registry.CreateControl(kDeskClassId, &host);
    ASSERT_TRUE(created);
    EXPECT_EQ(created.control->parentWidget(), &host);
    EXPECT_EQ(created.control->objectName(), QLatin1String(kDeskWindowName));
    IDesk* desk = deskOf(created.control);
    ASSERT_NE(desk, nullptr);
    EXPECT_NE(qobject_cast<control::IDeskSite*>(created.control), nullptr);

    QWidget plain;
    EXPECT_EQ(deskOf(&plain), nullptr);
    EXPECT_EQ(deskOf(nullptr), nullptr);
    // Another class id gets nothing from this library.
    EXPECT_FALSE(registry.CreateControl(QUuid::createUuid(), &host));
}

} // namespace
} // namespace desk
