/*
 * Two fuzz entry points push an arbitrary byte stream into the protocol layer, cut into chunks
 * whose sizes come from the stream's own leading bytes. FrameStream drives a whole table
 * connection over a fake socket and a manually advanced timer clock, and has every delivered
 * message parsed. Afterwards it checks that reconnects stayed below their limit and that
 * everything the client sent decodes cleanly. FrameDecoder feeds the frame decoder directly and
 * checks each frame's declared length and the decoder's buffer growth. Any broken rule aborts the
 * process, which is how the fuzzer sees a failure.
 */
#include "FuzzTargets.h"

#include "game/protocol/CFrameDecoder.h"
#include "game/protocol/MessageDispatch.h"
#include "game/protocol/CTableConnection.h"
#include "platform/timers/CWindowTimers.h"
#include "tests/support/platform/qevsock/CFakeQevSock.h"

#include <cstdlib>
#include <vector>

namespace fuzz {

namespace {

// Every callback does nothing, so the connection can run with no user interface behind it.
class Reporter : public protocol::IConnectionReporter {
public:
    void ShowTimedDialog(const std::string&, int) override {}
    void ShowModalMessage(const std::string&) override {}
    void ShowEndMessage(const std::string&) override {}
    void CloseTable() override {}
};

// Parses every message it is offered, as the real handlers will.
class ParsingHandler : public protocol::IMessageHandler {
public:
    bool HandleMessage(uint16_t type, std::span<const uint8_t> body) override {
        if (body.size() < protocol::ServerMinBody(type))
            std::abort(); // the connection promised to drop these
        // Each message is built and the result is thrown away; only a crash or abort inside the
        // parsing counts.
        protocol::DispatchFromServer(type, body, [](const auto& m) { (void)m.Build(); });
        return true;
    }
};

// Everything the client sent must be a whole, well-formed frame, and it never
// asks for more than one message can hold.
void checkWhatTheClientDid(const test_support::CFakeQevSock& socket) {
    for (const auto& bytes : socket.sentBytes) {
        protocol::CFrameDecoder d;
        d.Feed(bytes);
        protocol::CFrame f;
        // Each send on its own must yield exactly one frame with nothing left buffered, so a frame
        // split across two sends also aborts.
        if (d.Next(f) != protocol::CFrameDecoder::Status::Frame || d.Buffered() != 0)
            std::abort();
    }
    for (const long count : socket.requests)
        if (count > long(protocol::kMaxMessageLength))
            std::abort();
}

// The first byte says how many chunk sizes follow; the rest is the stream.
std::vector<std::size_t> chunking(const uint8_t*& data, std::size_t& size) {
    std::vector<std::size_t> cuts;
    if (size == 0)
        return cuts;
    // The low four bits give at most 15 sizes, and a byte b gives a chunk of 3b + 1 bytes (1 …
    // 766). For example, 0x22 followed by 0 and 10 gives chunks of 1 and 31. The bytes read here
    // are removed from the caller's data and size through the references.
    std::size_t n = data[0] & 15;
    ++data;
    --size;
    for (; n > 0 && size > 0; --n, ++data, --size)
        cuts.push_back(std::size_t(data[0]) * 3 + 1);
    return cuts;
}

template <class Fn>
void feedInChunks(std::span<const uint8_t> stream, const std::vector<std::size_t>& cuts,
                  Fn&& feed) {
    std::size_t at = 0;
    // The cuts repeat in turn and the last piece is cut short: cuts {1, 31} over 40 bytes feed 1,
    // 31, 1 and 7. With no cuts the stream goes in one piece, and an empty stream feeds nothing.
    for (std::size_t i = 0; at < stream.size(); ++i) {
        const std::size_t n =
            cuts.empty() ? stream.size() : std::min(cuts[i % cuts.size()], stream.size() - at);
        feed(stream.subspan(at, n));
        at += n;
    }
}

} // namespace

int FrameStream(const uint8_t* data, std::size_t size) {
    const auto cuts = chunking(data, size);
    platform::CManualTimerDriver clock;
    test_support::CFakeQevSock socket;
    Reporter reporter;
    ParsingHandler handler;
    protocol::CTableConnection conn(socket, reporter);
    socket.Advise(&conn);
    protocol::CConnectionSettings settings;
    settings.address = "127.0.0.1";
    settings.port = 1;
    conn.SetSettings(settings);
    conn.SetHandlers(&handler, nullptr, &handler);
    // The table is put in game, and the connect it starts is completed at once with 1, so the
    // stream arrives on a live connection.
    conn.State().inGame = true;
    conn.Connect();
    socket.connectPending = false;
    conn.OnConnect(1);
    std::size_t chunk = 0;
    feedInChunks({data, size}, cuts, [&](std::span<const uint8_t> piece) {
        socket.Push(piece);
        // Now and then let time pass so that the timers join in.
        if (++chunk % 4 == 0)
            clock.Advance(20000);
        // A reconnect the connection started completes, or fails.
        if (socket.connectPending && chunk % 3 == 0) {
            socket.connectPending = false;
            // The piece is never empty, because every cut is at least 1 and some bytes remain, so
            // its first byte can choose the outcome.
            conn.OnConnect(piece[0] & 1);
        }
    });
    // The extra time lets pending timers fire before the reconnect count is checked.
    clock.Advance(4 * 45000);
    if (conn.State().reconnectCount >= protocol::CTableConnection::kMaxReconnects)
        std::abort();
    checkWhatTheClientDid(socket);
    return 0;
}

int FrameDecoder(const uint8_t* data, std::size_t size) {
    const auto cuts = chunking(data, size);
    protocol::CFrameDecoder decoder;
    uint32_t key = 0;
    feedInChunks({data, size}, cuts, [&](std::span<const uint8_t> piece) {
        decoder.Feed(piece);
        protocol::CFrame frame;
        protocol::CFrameDecoder::Status status;
        while ((status = decoder.Next(frame)) == protocol::CFrameDecoder::Status::Frame) {
            // A header length of 0 is exempt; any other length must equal the body plus the
            // trailer.
            if (frame.header.length != 0 &&
                frame.body.size() + protocol::kTrailerSize != frame.header.length)
                std::abort();
            const auto payload = frame.Payload();
            if (frame.hasTrailer) {
                (void)protocol::KeyedTrailerMatches(payload, frame.header.seq, key);
                (void)protocol::FixedTrailerMatches(payload);
            }
            // The key folds in each frame's sequence number, wrapping as a uint32. Both trailer
            // checks' results are ignored, since only crashes matter.
            key = key * 31 + frame.header.seq;
            protocol::DispatchFromClient(frame.header.type, frame.body,
                                         [](const auto& m) { (void)m.Build(); });
        }
        // The buffer may hold at most one header, one maximum-size message and the piece just fed.
        if (decoder.Buffered() > protocol::kHeaderSize + protocol::kMaxMessageLength + piece.size())
            std::abort();
    });
    return 0;
}

} // namespace fuzz
