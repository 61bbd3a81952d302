#pragma once
// Persons as the hall hands them over, for the tests of the lobby records and
// of the program's shell.

#include "lobby/LobbyRecords.h"

#include <cstring>
#include <string>

namespace test_support {

// "台" in GBK `chars` times: texts that fill a field with double-byte
// characters.
inline std::string gbkRun(std::size_t chars) {
    std::string s;
    for (std::size_t i = 0; i < chars; ++i)
        s += "\xCC\xA8";
    return s;
}

// A person with the user name as nickname too, status 3 (agreed to play:
// the program stores 4), no watcher number.
inline PERSON lobbyPerson(uint32_t id, const char* username, int16_t status = 3, int16_t desk = 1,
                          int16_t seat = 0) {
    PERSON p{};
    p.id = id;
    std::strncpy(p.username, username, sizeof p.username - 1);
    std::strncpy(p.nickname, username, sizeof p.nickname - 1);
    p.status = status;
    p.deskno = desk;
    p.seatno = seat;
    p.watchno = -1;
    return p;
}

} // namespace test_support
