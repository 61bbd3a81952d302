#include "FuzzTargets.h"

#include "game/lobbyproto/Dispatch.h"

#include <cstdlib>

namespace fuzz {

namespace {

// Whatever `List` decodes must encode to a frame that decodes to the same
// message again: the checks of the reader and the output of the writer agree.
template <class List> void CheckSide(List list, const lobbyproto::Envelope& envelope) {
    QString error;
    lobbyproto::Dispatch(
        list, envelope,
        [&](auto message) {
            using M = decltype(message);
            const QByteArray wire = lobbyproto::Encode(message, envelope.seq);
            const std::optional<lobbyproto::Envelope> again =
                lobbyproto::ParseEnvelope(wire, error);
            if (!again)
                std::abort();
            const std::optional<M> decoded = lobbyproto::Decode<M>(*again, error);
            if (!decoded || lobbyproto::Encode(*decoded, again->seq) != wire)
                std::abort();
        },
        error);
}

} // namespace

// One frame as any side of the lobby reads it: the envelope's checks, then
// every message list that could receive it.
int LobbyMessages(const uint8_t* data, std::size_t size) {
    if (size > 4 * static_cast<std::size_t>(lobbyproto::kMaxMessageBytes))
        return 0;
    QString error;
    const std::optional<lobbyproto::Envelope> envelope = lobbyproto::ParseEnvelope(
        QByteArrayView(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)), error);
    if (!envelope)
        return 0;
    CheckSide(lobbyproto::PlayerRequests{}, *envelope);
    CheckSide(lobbyproto::PlayerEvents{}, *envelope);
    CheckSide(lobbyproto::ServerReports{}, *envelope);
    CheckSide(lobbyproto::ServerOrders{}, *envelope);
    return 0;
}

} // namespace fuzz
