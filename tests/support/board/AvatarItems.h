#pragma once
// What the avatar board's tests and benchmark hand the board: the head of
// the program's person record, picture items, and an animated avatar.

#include "board/control/AvactItem.h"

#include <QString>
#include <cstdint>

namespace board::testing {

// The head of the program's person record, as the board reads it.
struct Person {
    uint32_t id = 0;
    char username[34] = {};
    char nickname[34] = {};
};

Person person(uint32_t id, const char* user, const char* nick);
// A picture item of `personId` showing the file at `path`.
CAvact_Adv_Item pictureItem(int32_t personId, const QString& path);
// Writes a GIF of six avatar-sized frames of 150 ms each, a figure moving
// one pixel a frame; false when it cannot be written.
bool writeWalkingAvatar(const QString& path);

} // namespace board::testing
