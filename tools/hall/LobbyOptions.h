#pragma once
// The lobby-mode words of billiards-hall's command line, read beside the
// others by ParseHallOptions and checked together once all are read.

#include "tools/hall/CHallOptions.h"

#include <set>
#include <string>

namespace hall {

// Takes a lobby switch (--signup, --open, --no-watchers, --tls); false when
// `name` is none.
bool LobbySwitch(const std::string& name, CHallLobby& lobby);

// Takes a lobby option with its value. False with `known` false when `name`
// is none, with `error` set when the value is refused.
bool LobbyOption(const std::string& name, const std::string& value, CHallLobby& lobby, bool& known,
                 std::string& error);

// Checks the combination once every word is read: `given` holds every option
// and switch named on the command line. With --lobby the options of a
// generated table are refused (the lobby gives the table) and o.lobby is
// set; without it every lobby word is refused.
bool CheckLobbyOptions(const std::set<std::string>& given, const CHallLobby& lobby, CHallOptions& o,
                       std::string& error);

// The usage lines of lobby mode, and their explanation.
std::string LobbyUsage();
std::string LobbyHelp();

} // namespace hall
