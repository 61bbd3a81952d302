#pragma once
// Which messages each side receives, and the one way to turn a checked
// envelope into the message its type names.

#include "game/lobbyproto/ControlMessages.h"
#include "game/lobbyproto/Envelope.h"
#include "game/lobbyproto/PlayerMessages.h"

#include <cstring>

namespace lobbyproto {

template <class... M> struct MessageList {};

// What a player's hall sends the lobby, and what the lobby sends it.
using PlayerRequests = MessageList<SignUp, SignIn, Enter, Sit, Watch, Open, Invite, Decline, Bot,
                                   Say, Leave, Stand, Ping, SignOut>;
using PlayerEvents = MessageList<SignedUp, Welcome, RoomState, SeatGiven, TableChanged, Presence,
                                 Said, PersonChanged, Invitation, InviteSent, Declined, DeclineSent,
                                 Error, LeftRoom, Stood, Pong>;
// What a table server sends the lobby, and what the lobby sends it.
using ServerReports =
    MessageList<Register, Granted, Admitted, SeatLeft, DeskUse, Result, Ping, Pong, Error>;
using ServerOrders = MessageList<Challenge, Registered, Grant, Revoke, Ack, Ping, Pong, Error>;

enum class DispatchFault { None, UnknownType, BadFields };

// Decodes `envelope` as the message of `List` its type names and hands it to
// `handler` (called with the message by value). On a fault nothing is called
// and `error` says why.
template <class... M, class F>
DispatchFault Dispatch(MessageList<M...>, const Envelope& envelope, F&& handler, QString& error) {
    DispatchFault fault = DispatchFault::UnknownType;
    const QByteArray type = envelope.type.toLatin1();
    const auto tryOne = [&](auto tag) {
        using T = typename decltype(tag)::type;
        if (fault != DispatchFault::UnknownType || type != T::kType)
            return;
        if (std::optional<T> m = Decode<T>(envelope, error)) {
            fault = DispatchFault::None;
            handler(std::move(*m));
        } else {
            fault = DispatchFault::BadFields;
        }
    };
    (tryOne(std::type_identity<M>{}), ...);
    if (fault == DispatchFault::UnknownType)
        error = QStringLiteral("unknown type ") + envelope.type.left(32);
    return fault;
}

} // namespace lobbyproto
