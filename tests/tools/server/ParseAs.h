#pragma once
// Reading what a server sent, for the tests' clients: a body parsed as the
// message class a test asks for.

#include <cstdint>
#include <optional>
#include <span>

namespace server::testing {

// The wire type asked for: `type`, or the class's own type when it is 0.
template <class M> uint16_t wantedType(uint16_t type) {
    if constexpr (requires { M::kType; })
        if (type == 0)
            return M::kType;
    return type;
}

// `body` of wire type `type` as an M; nullopt when it does not parse.
template <class M> std::optional<M> parseAs(uint16_t type, std::span<const uint8_t> body) {
    M m;
    if constexpr (requires { m.m_nType; })
        m.m_nType = type;
    if (!m.Parse(body))
        return std::nullopt;
    return m;
}

} // namespace server::testing
