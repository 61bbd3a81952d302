/*
 * Builds hall-relative paths by plain string joining with '/'; nothing here touches the
 * filesystem.
 */
#include "billiards/avatar/HallFolder.h"

namespace billiards::avatar {
namespace {

// Everything before the last '/', or empty when there is none: "a/b/c" gives "a/b".
std::string_view cutAtLastSlash(std::string_view path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? std::string_view{} : path.substr(0, slash);
}

} // namespace

std::string hallFolderOf(std::string_view gameFile) {
    // Two cuts: "root/hall/game/app" gives "root/hall/game", then "root/hall".
    return std::string(cutAtLastSlash(cutAtLastSlash(gameFile)));
}

// No separator is checked: an empty folder gives "/name", and a folder ending in '/' gives a
// doubled slash.
std::string joinPath(std::string_view folder, std::string_view name) {
    std::string out(folder);
    out += '/';
    out += name;
    return out;
}

std::string actionConfigPath(std::string_view hall) {
    return joinPath(hall, "config/actionconfig.ini");
}

std::string avatarConfigPath(std::string_view hall) {
    return joinPath(hall, "config/avatarconfig.ini");
}

std::string actionFolder(std::string_view hall) {
    return joinPath(hall, "KvMagicAction");
}

std::string avatarFolder(std::string_view hall) {
    return joinPath(hall, "kvshow");
}

} // namespace billiards::avatar
