#pragma once
// A lobby as the pictures of the hall window show it: a signed-in player in
// a busy room (tables free, half taken, playing, private, watched), the
// persons with their figures, a few lines of chat, an invitation.

#include "tools/hallwindow/core/CLobbyState.h"

namespace hallwindow::sample {

// The player the sample signs in.
lobbyproto::Person me();
// Welcomes the player and enters the first room; the phase is InLobby.
void fillLobby(CLobbyState& state);
// The table the sample hands to the program: table 3, the player's seat.
lobbyproto::SeatInfo openTable();

} // namespace hallwindow::sample
