// Writes the metadata of one of the registry tests' plugins:
//   test-plugin-metadata TestWidget|Refusing <output.json>
#include "platform/components/ComponentMetadata.h"
#include "tests/platform/plugins/TestPluginIds.h"

#include <QFile>
#include <cstdio>
#include <cstring>
#include <optional>

namespace {

std::optional<platform::ComponentInfo> identity(const char* name) {
    platform::ComponentInfo info;
    if (std::strcmp(name, "TestWidget") == 0) {
        info.classId = test_plugins::kWidgetClassId;
        info.progId = QStringLiteral("Test.Widget.1");
        info.versionIndependentProgId = QStringLiteral("Test.Widget");
        info.windowName = QStringLiteral("Test.Widget");
        info.displayName = QStringLiteral("Widget Class");
        info.typeLibId = test_plugins::kWidgetTypeLibId;
        info.typeLibName = QStringLiteral("TESTWIDGETLib");
        info.typeLibMajor = test_plugins::kWidgetTypeLibMajor;
        info.typeLibMinor = test_plugins::kWidgetTypeLibMinor;
        return info;
    }
    if (std::strcmp(name, "Refusing") == 0) {
        info.classId = test_plugins::kRefusingClassId;
        info.progId = QStringLiteral("Test.Refusing.1");
        info.versionIndependentProgId = QStringLiteral("Test.Refusing");
        info.windowName = QStringLiteral("Test.Refusing");
        info.displayName = QStringLiteral("Refusing Class");
        info.typeLibId = test_plugins::kRefusingTypeLibId;
        info.typeLibName = QStringLiteral("REFUSINGLib");
        info.typeLibMajor = test_plugins::kRefusingTypeLibMajor;
        info.typeLibMinor = test_plugins::kRefusingTypeLibMinor;
        return info;
    }
    return std::nullopt;
}

} // namespace

int main(int argc, char** argv) {
    const std::optional<platform::ComponentInfo> info =
        argc == 3 ? identity(argv[1]) : std::nullopt;
    if (!info) {
        std::fprintf(stderr, "usage: %s TestWidget|Refusing <output.json>\n", argv[0]);
        return 2;
    }
    if (!platform::writeComponentMetadata(QFile::decodeName(argv[2]), *info)) {
        std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[2]);
        return 1;
    }
    return 0;
}
