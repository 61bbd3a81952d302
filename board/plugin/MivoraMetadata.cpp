// Writes the Mivora plugin's metadata (Mivora.json) at build time from the
// identity in board/control/IBoard.h, the one place the class id, the ProgIDs
// and the type library's id and version are defined.
#include "board/control/IBoard.h"
#include "platform/components/ComponentMetadata.h"

#include <QFile>
#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <Mivora.json>\n", argv[0]);
        return 2;
    }
    platform::ComponentInfo info;
    info.classId = board::kBoardClassId;
    info.progId = QLatin1String(board::kBoardProgId);
    info.versionIndependentProgId = QLatin1String(board::kBoardVersionIndependentProgId);
    info.windowName = QLatin1String(board::kBoardWindowName);
    info.displayName = QLatin1String(board::kBoardDisplayName);
    info.typeLibId = board::kBoardTypeLibId;
    info.typeLibName = QLatin1String(board::kBoardTypeLibName);
    info.typeLibMajor = board::kBoardTypeLibMajor;
    info.typeLibMinor = board::kBoardTypeLibMinor;
    if (!platform::writeComponentMetadata(QFile::decodeName(argv[1]), info)) {
        std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[1]);
        return 1;
    }
    return 0;
}
