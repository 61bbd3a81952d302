#pragma once
// The chat beside the desk, as the game manager sees it. It is optional:
// when the window side cannot make it, it is null and the game goes on
// without it.

#include "game/protocol/IConnectionReporter.h"

#include <string>

namespace billiards {

class CBilliardImp;

// The chat takes the chat messages the connection receives (it is the
// connection's chat handler) and sends the player's lines through it.
class IChatPanel : public protocol::IMessageHandler {
public:
    // The table the lines are sent through; it outlives the chat.
    virtual void Start(CBilliardImp& table) = 0;
    virtual void Activate() = 0;
    virtual void Resize(int x, int y, int width, int height) = 0;
    // Fonts and colours of the table's skin.
    virtual void ApplyAppearance() = 0;
    // Sends one line of the player (GBK).
    virtual void SendLine(int item, int flag, const std::string& text) = 0;
};

} // namespace billiards
