// Writes the metadata of one of the project's component plugins at build
// time from the identity in its interface header, the one place its class
// id, ProgIDs and type library are defined.
#include "components/chat/IParlet.h"
#include "components/personlist/IKvPersonList.h"
#include "components/reviewboard/IGameShowBoard.h"
#include "platform/components/ComponentMetadata.h"

#include <QFile>
#include <cstdio>
#include <cstring>

namespace {

platform::ComponentInfo chatInfo() {
    namespace c = components::chat;
    platform::ComponentInfo info;
    info.classId = c::kParletClassId;
    info.progId = QLatin1String(c::kParletProgId);
    info.versionIndependentProgId = QLatin1String(c::kParletVersionIndependentProgId);
    info.windowName = QLatin1String(c::kParletWindowName);
    info.displayName = QStringLiteral("Parlet Class");
    info.typeLibId = c::kParloTypeLibId;
    info.typeLibName = QStringLiteral("PARLOLib");
    info.typeLibMajor = c::kParloTypeLibMajor;
    info.typeLibMinor = c::kParloTypeLibMinor;
    return info;
}

platform::ComponentInfo personListInfo() {
    namespace c = components::personlist;
    platform::ComponentInfo info;
    info.classId = c::kKvPersonListClassId;
    info.progId = QLatin1String(c::kKvPersonListProgId);
    info.versionIndependentProgId = QLatin1String(c::kKvPersonListVersionIndependentProgId);
    info.windowName = QLatin1String(c::kKvPersonListWindowName);
    info.displayName = QStringLiteral("KvPersonList Class");
    info.typeLibId = c::kKvPersonListTypeLibId;
    info.typeLibName = QStringLiteral("CPERSONLISTLib");
    info.typeLibMajor = c::kKvPersonListTypeLibMajor;
    info.typeLibMinor = c::kKvPersonListTypeLibMinor;
    return info;
}

platform::ComponentInfo reviewBoardInfo() {
    namespace c = components::reviewboard;
    platform::ComponentInfo info;
    info.classId = c::kGameShowBoardClassId;
    info.progId = QLatin1String(c::kGameShowBoardProgId);
    info.versionIndependentProgId = QLatin1String(c::kGameShowBoardVersionIndependentProgId);
    info.windowName = QLatin1String(c::kGameShowBoardWindowName);
    info.displayName = QStringLiteral("GameShowBoard Class");
    info.typeLibId = c::kShowBoardTypeLibId;
    info.typeLibName = QStringLiteral("SHOWBOARDLib");
    info.typeLibMajor = c::kShowBoardTypeLibMajor;
    info.typeLibMinor = c::kShowBoardTypeLibMinor;
    return info;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s chat|personlist|reviewboard <file.json>\n", argv[0]);
        return 2;
    }
    platform::ComponentInfo info;
    if (std::strcmp(argv[1], "chat") == 0) {
        info = chatInfo();
    } else if (std::strcmp(argv[1], "personlist") == 0) {
        info = personListInfo();
    } else if (std::strcmp(argv[1], "reviewboard") == 0) {
        info = reviewBoardInfo();
    } else {
        std::fprintf(stderr, "%s: unknown component %s\n", argv[0], argv[1]);
        return 2;
    }
    if (!platform::writeComponentMetadata(QFile::decodeName(argv[2]), info)) {
        std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[2]);
        return 1;
    }
    return 0;
}
