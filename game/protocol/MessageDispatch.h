#pragma once
// Turns a received body into its message class, chosen by the type table,
// and hands it to a visitor: any callable with overloads for the classes it
// cares about, returning bool (taken or not) or void (always taken).
//
//   DispatchFromServer(type, body, Overloaded{
//       [&](const CCrash_End_InPlay_Server& m) { ... },
//       [&](const CGame_End_Server& m) { ... return true; }});
//
// The client dispatches what the server sends; a server dispatches what the
// client sends with DispatchFromClient.

#include "game/protocol/MessageTable.h"
#include "game/protocol/Messages.h"

#include <span>
#include <type_traits>

namespace protocol {

enum class DispatchResult {
    Unknown,  // no class for this type in this direction
    NotTaken, // the visitor has no overload for it, or declined it
    Taken,
    Malformed, // the body is shorter than the message's layout
};

template <class... Fs> struct Overloaded : Fs... { using Fs::operator()...; };
template <class... Fs> Overloaded(Fs...) -> Overloaded<Fs...>;

namespace detail {

template <class Cls, class V>
DispatchResult visitAs(uint16_t type, std::span<const uint8_t> body, V& v) {
    if constexpr (std::is_same_v<Cls, CNone>) {
        return DispatchResult::Unknown;
    } else if constexpr (!std::is_invocable_v<V&, const Cls&>) {
        return DispatchResult::NotTaken;
    } else {
        Cls m;
        if constexpr (requires { m.m_nType; })
            m.m_nType = type;
        if (!m.Parse(body))
            return DispatchResult::Malformed;
        if constexpr (std::is_void_v<std::invoke_result_t<V&, const Cls&>>) {
            v(m);
            return DispatchResult::Taken;
        } else {
            return v(m) ? DispatchResult::Taken : DispatchResult::NotTaken;
        }
    }
}

// The class of a message type in one direction: the server's class of what
// the server sends, the client's class of what the client sends.
template <bool FromServer, class V>
DispatchResult dispatch(uint16_t type, std::span<const uint8_t> body, V& visitor) {
    switch (type) {
#define BILLIARDS_DISPATCH(name, number, cli, srv, ...)                                            \
    case (number):                                                                                 \
        return visitAs<std::conditional_t<FromServer, srv, cli>>(type, body, visitor);
        BILLIARDS_MESSAGES(BILLIARDS_DISPATCH)
#undef BILLIARDS_DISPATCH
    default:
        return DispatchResult::Unknown;
    }
}

} // namespace detail

template <class V>
DispatchResult DispatchFromServer(uint16_t type, std::span<const uint8_t> body, V&& visitor) {
    return detail::dispatch<true>(type, body, visitor);
}

template <class V>
DispatchResult DispatchFromClient(uint16_t type, std::span<const uint8_t> body, V&& visitor) {
    return detail::dispatch<false>(type, body, visitor);
}

} // namespace protocol
