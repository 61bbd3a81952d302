// Writes the Bexlo plugin's metadata (Bexlo.json) at build time from the
// identity in desk/control/IDesk.h, the one place the class id, the ProgIDs and
// the type library's id and version are defined.
#include "desk/control/IDesk.h"
#include "platform/components/ComponentMetadata.h"

#include <QFile>
#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <Bexlo.json>\n", argv[0]);
        return 2;
    }
    platform::ComponentInfo info;
    info.classId = desk::kDeskClassId;
    info.progId = QLatin1String(desk::kDeskProgId);
    info.versionIndependentProgId = QLatin1String(desk::kDeskVersionIndependentProgId);
    info.windowName = QLatin1String(desk::kDeskWindowName);
    info.displayName = QStringLiteral("Desk Class");
    info.typeLibId = desk::kDeskTypeLibId;
    info.typeLibName = QStringLiteral("BEXLOLib");
    info.typeLibMajor = desk::kDeskTypeLibMajor;
    info.typeLibMinor = desk::kDeskTypeLibMinor;
    if (!platform::writeComponentMetadata(QFile::decodeName(argv[1]), info)) {
        std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[1]);
        return 1;
    }
    return 0;
}
