#pragma once
// Test doubles around the protocol: the fake socket component that also
// decodes what is sent, a reporter that records dialogs, handlers that
// record messages, and a server side that builds frames with its own key and
// sequence numbers.

#include "game/protocol/CFrameDecoder.h"
#include "game/protocol/IConnectionReporter.h"
#include "game/protocol/TableMessages.h"
#include "tests/support/platform/qevsock/CFakeQevSock.h"

#include <functional>
#include <string>
#include <vector>

namespace protocol::testing {

// The shared fake socket, with every frame given to SendData also decoded.
class FakeSocket : public test_support::CFakeQevSock {
public:
    std::vector<CFrame> sent;
    bool cannotStart = false; // Connect refuses to start an attempt

    bool Connect(const std::string& address, long port) override {
        return CFakeQevSock::Connect(address, port) && !cannotStart;
    }

    short SendData(const uint8_t* data, long count, short flag) override {
        CFrameDecoder decoder;
        decoder.Feed({data, std::size_t(count)});
        CFrame frame;
        if (decoder.Next(frame) == CFrameDecoder::Status::Frame)
            sent.push_back(frame);
        return CFakeQevSock::SendData(data, count, flag);
    }
    void ClearLog() override {
        CFakeQevSock::ClearLog();
        sent.clear();
    }
};

class FakeReporter : public IConnectionReporter {
public:
    struct Shown {
        std::string kind; // "timed", "modal", "end"
        std::string text; // GBK
        int ms = 0;
    };
    std::vector<Shown> shown;
    int closeTableCalls = 0;
    std::function<void()> onModal; // runs while a modal message is "open"

    void ShowTimedDialog(const std::string& text, int ms) override {
        shown.push_back({"timed", text, ms});
    }
    void ShowModalMessage(const std::string& text) override {
        shown.push_back({"modal", text, 0});
        if (onModal)
            onModal();
    }
    void ShowEndMessage(const std::string& text) override { shown.push_back({"end", text, 0}); }
    void CloseTable() override { ++closeTableCalls; }
};

class RecordingHandler : public IMessageHandler {
public:
    std::vector<std::pair<uint16_t, std::vector<uint8_t>>> received;
    std::function<bool(uint16_t)> takes = [](uint16_t) { return true; };

    bool HandleMessage(uint16_t type, std::span<const uint8_t> body) override {
        if (!takes(type))
            return false;
        received.emplace_back(type, std::vector<uint8_t>(body.begin(), body.end()));
        return true;
    }
};

// The server's side of one connection.
class ServerSide {
public:
    uint32_t key = 0x5A17C0DE;
    uint32_t seq = 100; // the last seq the server sent

    // A frame with the next seq and the trailer the client checks.
    std::vector<uint8_t> Frame(uint16_t type, std::span<const uint8_t> body) {
        ++seq;
        return BuildFrame(type, seq, body, TrailerKind::Keyed, key);
    }
    template <class M> std::vector<uint8_t> Message(const M& m) {
        if constexpr (requires { m.m_nType; })
            return Frame(m.m_nType, m.Build());
        else
            return Frame(M::kType, m.Build());
    }
    // A frame with an explicit header seq whose trailer is keyed with
    // `trailerSeq` (what the client will use to check it).
    std::vector<uint8_t> FrameWith(uint16_t type, uint32_t headerSeq, uint32_t trailerSeq,
                                   std::span<const uint8_t> body) {
        auto frame = BuildFrame(type, headerSeq, body, TrailerKind::Keyed, key);
        const auto trailer = MessageTrailer::Keyed(body, trailerSeq, key);
        trailer.Encode(std::span<uint8_t, kTrailerSize>(frame.data() + kHeaderSize + body.size(),
                                                        kTrailerSize));
        return frame;
    }
    // A header with only a length: what the client sees for a broken stream.
    static std::vector<uint8_t> HeaderOnly(uint16_t type, uint32_t length, uint32_t headerSeq) {
        const auto h = MessageHeader::Make(type, length, headerSeq).Encode();
        return {h.begin(), h.end()};
    }
    // The connection key message that keys the client with our values.
    std::vector<uint8_t> KeyMessage(uint32_t clientCounter = 7) {
        CConnection_Key_Server m;
        m.m_nKey = key;
        m.m_nSendCounter = clientCounter;
        m.m_nLastSeq = seq;
        // 3010 goes out with seq 0 so that it never trips the sequence check.
        return BuildFrame(m.kType, 0, m.Build(), TrailerKind::Keyed, key);
    }
};

} // namespace protocol::testing
