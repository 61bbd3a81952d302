// Writes the metadata of one of the registry tests' plugins:
//   test-plugin-metadata TestWidget|Refusing <output.json>
#include "platform/components/ComponentMetadata.h"
#include "tests/platform/plugins/TestPluginIds.h"

#include <QFile>
#include <cstdio>
#include <cstring>
#include <optional>

namespace {

// One row of the table: a plugin's name on the command line and the identity that goes into its
// metadata.
struct Identity {
    const char* plugin;
    QUuid classId;
    const char* progId;
    const char* versionIndependentProgId;
    const char* displayName;
    QUuid typeLibId;
    const char* typeLibName;
    int typeLibMajor;
    int typeLibMinor;
};

// The window name is the version-independent ProgID, as the desk's is.
const Identity kIdentities[] = {
    {"TestWidget", test_plugins::kWidgetClassId, "Test.Widget.1", "Test.Widget", "Widget Class",
     test_plugins::kWidgetTypeLibId, "TESTWIDGETLib", test_plugins::kWidgetTypeLibMajor,
     test_plugins::kWidgetTypeLibMinor},
    {"Refusing", test_plugins::kRefusingClassId, "Test.Refusing.1", "Test.Refusing",
     "Refusing Class", test_plugins::kRefusingTypeLibId, "REFUSINGLib",
     test_plugins::kRefusingTypeLibMajor, test_plugins::kRefusingTypeLibMinor},
};

// Finds the row whose name matches exactly and case-sensitively and copies it into a
// ComponentInfo; an unknown name gives nullopt.
std::optional<platform::ComponentInfo> identity(const char* plugin) {
    for (const Identity& id : kIdentities) {
        if (std::strcmp(plugin, id.plugin) != 0)
            continue;
        platform::ComponentInfo info;
        info.classId = id.classId;
        info.progId = QLatin1String(id.progId);
        info.versionIndependentProgId = QLatin1String(id.versionIndependentProgId);
        info.windowName = QLatin1String(id.versionIndependentProgId);
        info.displayName = QLatin1String(id.displayName);
        info.typeLibId = id.typeLibId;
        info.typeLibName = QLatin1String(id.typeLibName);
        info.typeLibMajor = id.typeLibMajor;
        info.typeLibMinor = id.typeLibMinor;
        return info;
    }
    return std::nullopt;
}

} // namespace

// Exit codes: 2 for wrong arguments or an unknown plugin name, 1 when the file cannot be written,
// 0 on success.
int main(int argc, char** argv) {
    const std::optional<platform::ComponentInfo> info =
        argc == 3 ? identity(argv[1]) : std::nullopt;
    if (!info) {
        std::fprintf(stderr, "usage: %s TestWidget|Refusing <output.json>\n", argv[0]);
        return 2;
    }
    // decodeName turns the local 8-bit path into a QString.
    if (!platform::writeComponentMetadata(QFile::decodeName(argv[2]), *info)) {
        std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[2]);
        return 1;
    }
    return 0;
}
