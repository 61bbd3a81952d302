#pragma once
// The hall's folder and the catalogue paths formed from it. The hall names
// the game file; its folder is the game directory, and that folder's parent
// is the hall folder, which holds the catalogues, the avatars and the
// magic-action movies of every game it runs.

#include <string>
#include <string_view>

namespace billiards::avatar {

// The game file path cut at its last '/', and the result cut again: empty
// when either cut finds no '/'.
std::string hallFolderOf(std::string_view gameFile);

std::string actionConfigPath(std::string_view hall); // <hall>/config/actionconfig.ini
std::string avatarConfigPath(std::string_view hall); // <hall>/config/avatarconfig.ini
std::string actionFolder(std::string_view hall);     // <hall>/KvMagicAction: movies, previews
std::string avatarFolder(std::string_view hall);     // <hall>/kvshow: avatar pictures

// "<folder>/<name>".
std::string joinPath(std::string_view folder, std::string_view name);

} // namespace billiards::avatar
