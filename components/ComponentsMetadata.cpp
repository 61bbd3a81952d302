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

// Copies each identity field into a ComponentInfo. The C strings are read as Latin-1 through
// QLatin1String.
platform::ComponentInfo info(const QUuid& classId, const char* progId,
                             const char* versionIndependentProgId, const char* windowName,
                             const char* displayName, const QUuid& typeLibId,
                             const char* typeLibName, int major, int minor) {
    platform::ComponentInfo info;
    info.classId = classId;
    info.progId = QLatin1String(progId);
    info.versionIndependentProgId = QLatin1String(versionIndependentProgId);
    info.windowName = QLatin1String(windowName);
    info.displayName = QLatin1String(displayName);
    info.typeLibId = typeLibId;
    info.typeLibName = QLatin1String(typeLibName);
    info.typeLibMajor = major;
    info.typeLibMinor = minor;
    return info;
}

platform::ComponentInfo chatInfo() {
    namespace c = components::chat;
    // The display name and type library name are given here as literals. The ids, ProgIDs, window
    // name and version come from the chat header.
    return info(c::kParletClassId, c::kParletProgId, c::kParletVersionIndependentProgId,
                c::kParletWindowName, "Parlet Class", c::kParloTypeLibId, "PARLOLib",
                c::kParloTypeLibMajor, c::kParloTypeLibMinor);
}

platform::ComponentInfo personListInfo() {
    namespace c = components::personlist;
    return info(c::kKvPersonListClassId, c::kKvPersonListProgId,
                c::kKvPersonListVersionIndependentProgId, c::kKvPersonListWindowName,
                "KvPersonList Class", c::kKvPersonListTypeLibId, "CPERSONLISTLib",
                c::kKvPersonListTypeLibMajor, c::kKvPersonListTypeLibMinor);
}

platform::ComponentInfo reviewBoardInfo() {
    namespace c = components::reviewboard;
    return info(c::kGameShowBoardClassId, c::kGameShowBoardProgId,
                c::kGameShowBoardVersionIndependentProgId, c::kGameShowBoardWindowName,
                "GameShowBoard Class", c::kShowBoardTypeLibId, "SHOWBOARDLib",
                c::kShowBoardTypeLibMajor, c::kShowBoardTypeLibMinor);
}

} // namespace

// Takes a component name and an output path. Any other number of arguments prints the usage and
// exits with 2.
int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s chat|personlist|reviewboard <file.json>\n", argv[0]);
        return 2;
    }
    platform::ComponentInfo made;
    // Names are matched exactly, case included, by strcmp. An unknown name exits with 2 before
    // anything is written.
    if (std::strcmp(argv[1], "chat") == 0) {
        made = chatInfo();
    } else if (std::strcmp(argv[1], "personlist") == 0) {
        made = personListInfo();
    } else if (std::strcmp(argv[1], "reviewboard") == 0) {
        made = reviewBoardInfo();
    } else {
        std::fprintf(stderr, "%s: unknown component %s\n", argv[0], argv[1]);
        return 2;
    }
    // Exit code 1 means the write failed, 2 means a bad command line and 0 means success.
    if (!platform::writeComponentMetadata(QFile::decodeName(argv[2]), made)) {
        std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[2]);
        return 1;
    }
    return 0;
}
