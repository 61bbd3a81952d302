/*
 * Tests a registry that scans plugin folders, reads each library's metadata without loading it,
 * and answers lookups by class id, prog id and type library version. It loads a library only when
 * a control is created inside a parent widget. Each test copies the built test plugins into its
 * own temporary folder through PluginFolder. It checks what gets registered, how versions match,
 * the error code for each failed creation, which folder wins, how the search path is built from
 * the environment, and the exact mismatch text.
 */
#include "platform/components/CComponentRegistry.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QPluginLoader>
#include <QTemporaryDir>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

using platform::CComponentRegistry;
using platform::ComponentError;

// Ids declared in the test plugins' metadata; QUuid::fromString reads upper and lower case hex
// alike.
const QUuid kWidgetClass =
    QUuid::fromString(QStringLiteral("{7E57C0DE-0001-4A11-8A11-000000000001}"));
const QUuid kWidgetLib =
    QUuid::fromString(QStringLiteral("{7e57c0de-1111-4a11-8a11-000000000001}"));
const QUuid kRefusingClass =
    QUuid::fromString(QStringLiteral("{7E57C0DE-0002-4A11-8A11-000000000002}"));
const QUuid kRefusingLib =
    QUuid::fromString(QStringLiteral("{7E57C0DE-2222-4A11-8A11-000000000002}"));

// TEST_PLUGIN_DIR is a string literal joined at compile time, so `name` "Refusing" becomes
// TEST_PLUGIN_DIR/libtest_plugin_Refusing.so.
QString builtPlugin(const char* name) {
    return QStringLiteral(TEST_PLUGIN_DIR "/libtest_plugin_%1.so").arg(QLatin1String(name));
}

// A plugin folder of its own for each test: a library is loaded once per
// file path, so copies keep the tests from seeing each other's loads.
class PluginFolder {
public:
    // A failed copy is reported with its name but does not stop the remaining copies.
    explicit PluginFolder(std::initializer_list<const char*> plugins) {
        EXPECT_TRUE(m_dir.isValid());
        for (const char* name : plugins)
            EXPECT_TRUE(QFile::copy(builtPlugin(name), Path(name))) << name;
    }
    QString Path(const char* name) const {
        return m_dir.filePath(QStringLiteral("libtest_plugin_%1.so").arg(QLatin1String(name)));
    }
    QString Dir() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
};

TEST(ComponentRegistry, RegistersPluginsFromTheirMetadata) {
    PluginFolder folder{"TestWidget", "Refusing", "Malformed", "Foreign"};
    {
        // Something that only looks like a library.
        QFile junk(folder.Dir() + QStringLiteral("/libjunk.so"));
        ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
        junk.write("\x7f"
                   "ELF but not really");
    }
    const CComponentRegistry registry({folder.Dir(), QStringLiteral("/nonexistent/plugins")});
    // Of the four plugins, the fake library and a folder that does not exist, only two components
    // register, TestWidget and Refusing, and scanning does not fail on the rest.
    ASSERT_EQ(registry.Components().size(), 2u);

    const platform::ComponentInfo* info = registry.FindClass(kWidgetClass);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->filePath, folder.Path("TestWidget"));
    EXPECT_EQ(info->progId, QStringLiteral("Test.Widget.1"));
    EXPECT_EQ(info->versionIndependentProgId, QStringLiteral("Test.Widget"));
    EXPECT_EQ(info->windowName, QStringLiteral("Test.Widget"));
    EXPECT_EQ(info->displayName, QStringLiteral("Widget Class"));
    EXPECT_EQ(info->typeLibId, kWidgetLib);
    EXPECT_EQ(info->typeLibName, QStringLiteral("TESTWIDGETLib"));
    EXPECT_EQ(info->typeLibMajor, 1);
    EXPECT_EQ(info->typeLibMinor, 6);

    // Prog ids match regardless of case, and both the versioned and the version-independent form
    // find the same entry.
    EXPECT_EQ(registry.FindProgId(u"test.widget"), info);
    EXPECT_EQ(registry.FindProgId(u"TEST.WIDGET.1"), info);
    EXPECT_EQ(registry.FindProgId(u"Test.Refusing")->classId, kRefusingClass);
    // Malformed never registered, so its prog id is unknown; an empty id and an unknown class find
    // nothing either.
    EXPECT_EQ(registry.FindProgId(u"Test.Malformed.1"), nullptr);
    EXPECT_EQ(registry.FindProgId(u""), nullptr);
    EXPECT_EQ(registry.FindClass(QUuid::createUuid()), nullptr);
}

TEST(ComponentRegistry, TypeLibraryVersionsFollowMajorAndMinimumMinor) {
    PluginFolder folder{"TestWidget", "Refusing"};
    const CComponentRegistry registry({folder.Dir()});
    struct Case {
        QUuid lib;
        int major;
        int minor;
        ComponentError expected;
    };
    // The major version must be equal and the asked minor at most the registered one: against 1.6,
    // a request for 1.0 passes and 1.7, 2.0 or 0.6 fail; an unknown or null library id is
    // NotRegistered.
    const Case cases[] = {
        {kWidgetLib, 1, 6, ComponentError::None},
        {kWidgetLib, 1, 0, ComponentError::None}, // an older minor is served by 1.6
        {kWidgetLib, 1, 7, ComponentError::WrongVersion},
        {kWidgetLib, 2, 0, ComponentError::WrongVersion},
        {kWidgetLib, 0, 6, ComponentError::WrongVersion},
        {kRefusingLib, 2, 0, ComponentError::None},
        {kRefusingLib, 1, 6, ComponentError::WrongVersion},
        {QUuid::createUuid(), 1, 6, ComponentError::NotRegistered},
        {QUuid(), 1, 0, ComponentError::NotRegistered},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(registry.CheckTypeLib(c.lib, c.major, c.minor), c.expected)
            << c.lib.toString().toStdString() << ' ' << c.major << '.' << c.minor;
        // IsTypeLibRegistered is the yes-or-no form of the same check.
        EXPECT_EQ(registry.IsTypeLibRegistered(c.lib, c.major, c.minor),
                  c.expected == ComponentError::None);
    }
    // Answering needed none of the libraries.
    EXPECT_FALSE(QPluginLoader(folder.Path("TestWidget")).isLoaded());
    // QPluginLoader for a path reports whether that file is already loaded in the process, so both
    // answers here came from metadata alone.
    EXPECT_FALSE(QPluginLoader(folder.Path("Refusing")).isLoaded());
}

TEST(ComponentRegistry, CreatesTheControlInsideItsParent) {
    PluginFolder folder{"TestWidget"};
    CComponentRegistry registry({folder.Dir()});
    QWidget host;
    const auto created = registry.CreateControl(kWidgetClass, &host);
    // `created` converts to true on success; describe turns the error into readable text for the
    // failure message.
    ASSERT_TRUE(created) << platform::describe(created.error);
    EXPECT_EQ(created.error, ComponentError::None);
    EXPECT_EQ(created.control->objectName(), QStringLiteral("TestWidget"));
    EXPECT_EQ(created.control->parentWidget(), &host);
    EXPECT_TRUE(QPluginLoader(folder.Path("TestWidget")).isLoaded());

    // A second control comes from the library already loaded.
    const auto second = registry.CreateControl(kWidgetClass, &host);
    ASSERT_TRUE(second);
    EXPECT_NE(second.control, created.control);
    // Both controls are children of `host`, and they are distinct widgets.
    EXPECT_EQ(host.findChildren<QWidget*>().size(), 2);
}

TEST(ComponentRegistry, ReportsEachWayCreationFails) {
    PluginFolder folder{"TestWidget", "Refusing"};
    CComponentRegistry registry({folder.Dir()});
    QWidget host;

    // An unknown class is NotRegistered, and a library that loads but yields no control is
    // NoControl.
    auto created = registry.CreateControl(QUuid::createUuid(), &host);
    EXPECT_FALSE(created);
    EXPECT_EQ(created.error, ComponentError::NotRegistered);

    created = registry.CreateControl(kRefusingClass, &host);
    EXPECT_FALSE(created);
    EXPECT_EQ(created.error, ComponentError::NoControl);

    // The library was registered but is gone when the control is wanted.
    ASSERT_TRUE(QFile::remove(folder.Path("TestWidget")));
    created = registry.CreateControl(kWidgetClass, &host);
    EXPECT_FALSE(created);
    EXPECT_EQ(created.error, ComponentError::LoadFailed);
    // A failed load leaves nothing behind in the parent.
    EXPECT_TRUE(host.findChildren<QWidget*>().isEmpty());

    // A rescan forgets it.
    registry.Rescan();
    // After Rescan the deleted library is gone from class and type library lookups.
    EXPECT_EQ(registry.FindClass(kWidgetClass), nullptr);
    EXPECT_EQ(registry.CheckTypeLib(kWidgetLib, 1, 6), ComponentError::NotRegistered);
}

TEST(ComponentRegistry, EarlierFoldersInThePathWin) {
    PluginFolder first{"TestWidget"};
    PluginFolder second{"TestWidget", "Refusing"};
    const CComponentRegistry registry({first.Dir(), second.Dir()});
    // TestWidget appears in both folders but counts once, taken from the first; Refusing, found
    // only in the second, still registers.
    ASSERT_EQ(registry.Components().size(), 2u);
    EXPECT_EQ(registry.FindClass(kWidgetClass)->filePath, first.Path("TestWidget"));
    EXPECT_EQ(registry.FindClass(kRefusingClass)->filePath, second.Path("Refusing"));
}

TEST(ComponentRegistry, EnvironmentFoldersComeBeforeThePluginsBesideTheProgram) {
    const QByteArray saved = qgetenv(CComponentRegistry::kPathVariable);
    // The empty entry between the two colons is dropped, and the variable is restored before any
    // assertion so a failure cannot leave it changed.
    qputenv(CComponentRegistry::kPathVariable, "/opt/a::/opt/b");
    const QStringList path = CComponentRegistry::DefaultSearchPath();
    qputenv(CComponentRegistry::kPathVariable, saved);

    ASSERT_EQ(path.size(), 3);
    EXPECT_EQ(path[0], QStringLiteral("/opt/a"));
    EXPECT_EQ(path[1], QStringLiteral("/opt/b"));
    // The folder beside the program comes last, as ../plugins relative to the program's directory,
    // with the path cleaned.
    EXPECT_EQ(path[2], QDir::cleanPath(QCoreApplication::applicationDirPath() +
                                       QStringLiteral("/../plugins")));
}

TEST(ComponentRegistry, MismatchTextIsTheOneThePlayerSees) {
    // Pins the exact UTF-8 text, so any change to the constant fails here.
    EXPECT_EQ(QString::fromUtf8(platform::kComponentMismatchText),
              QStringLiteral("组件版本不符,请重新下载游戏"));
}

} // namespace
