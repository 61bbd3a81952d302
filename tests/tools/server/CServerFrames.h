#pragma once
// What a test client makes of the bytes a server sent it: frames, checked
// the way the real client checks them (sequence numbers rising, keyed
// trailers over the last accepted sequence number and the connection key),
// every fault counted, and the sending side that the connection set-up keys.
// Waiting is always for an event, with a deadline; the transport feeds the
// bytes from the event loop.

#include "ParseAs.h"
#include "game/protocol/CFrameDecoder.h"
#include "game/protocol/Framing.h"
#include "game/protocol/MessageTable.h"
#include "game/protocol/TableMessages.h"
#include "tests/support/WaitUntil.h"
#include "tools/server/ITableLink.h"

#include <deque>
#include <optional>
#include <span>
#include <vector>

namespace server::testing {

using test_support::waitUntil;

class CServerFrames {
public:
    virtual ~CServerFrames() = default;

    void Login(uint32_t id, uint16_t desk, uint16_t seat, int16_t watchNo = -1) {
        protocol::CTable_Login m;
        m.m_nPersonId = id;
        m.m_nDeskNo = desk;
        m.m_nSeatNo = seat;
        m.m_nWatchNo = watchNo;
        Send(protocol::msg::Table_Login, m.Build());
    }
    // Sends with the next seq and the trailer the client uses for the type.
    void Send(uint16_t type, const std::vector<uint8_t>& body) {
        SendRaw(m_sender.Next(type, body, protocol::ClientTrailerKind(type)));
    }
    template <class M> void SendMsg(const M& m) { Send(MessageType(m), m.Build()); }
    virtual void SendRaw(const std::vector<uint8_t>& bytes) = 0;

    // The next received frame of `type` (earlier frames of other types are
    // kept), waiting for it.
    std::optional<protocol::CFrame> Next(uint16_t type, int ms = 5000) {
        std::optional<protocol::CFrame> found;
        waitUntil(
            [&] {
                for (auto it = m_frames.begin(); it != m_frames.end(); ++it) {
                    if (it->header.type == type) {
                        found = *it;
                        m_frames.erase(it);
                        return true;
                    }
                }
                return false;
            },
            ms);
        return found;
    }
    // Parses the next frame of the message's type.
    template <class M> std::optional<M> NextMsg(uint16_t type = 0, int ms = 5000) {
        type = wantedType<M>(type);
        const auto f = Next(type, ms);
        if (!f)
            return std::nullopt;
        return parseAs<M>(type, f->body);
    }
    // Whether a frame of `type` is already here (without waiting).
    bool Has(uint16_t type) const {
        for (const auto& f : m_frames)
            if (f.header.type == type)
                return true;
        return false;
    }
    void clear() { m_frames.clear(); }
    // Every type received so far, in order.
    const std::vector<uint16_t>& Received() const { return m_types; }

    int Faults() const { return m_nFaults; }
    uint32_t Key() const { return m_sender.Key(); }
    protocol::CFrameSender& Sender() { return m_sender; }

protected:
    void Feed(std::span<const uint8_t> bytes) {
        m_decoder.Feed(bytes);
        protocol::CFrame f;
        for (;;) {
            const auto status = m_decoder.Next(f);
            if (status == protocol::CFrameDecoder::Status::NeedMore)
                return;
            if (status == protocol::CFrameDecoder::Status::BadLength) {
                ++m_nFaults;
                return;
            }
            Check(f);
            m_types.push_back(f.header.type);
            m_frames.push_back(f);
        }
    }

private:
    void Check(const protocol::CFrame& f) {
        if (f.header.seq != 0) {
            if (f.header.seq > m_nLastSeq)
                m_nLastSeq = f.header.seq;
            else
                ++m_nFaults;
        }
        if (f.header.type == protocol::msg::Connection_Key_Server) {
            protocol::CConnection_Key_Server m;
            if (m.Parse(f.body)) {
                m_sender.SetKey(m.m_nKey);
                m_sender.SetCounter(m.m_nSendCounter);
                m_nLastSeq = m.m_nLastSeq;
            }
            return;
        }
        if (f.hasTrailer && !protocol::IsTrailerExempt(f.header.type) &&
            !protocol::KeyedTrailerMatches(f.Payload(), m_nLastSeq, m_sender.Key()))
            ++m_nFaults;
    }

    protocol::CFrameDecoder m_decoder;
    protocol::CFrameSender m_sender;
    uint32_t m_nLastSeq = 0;
    std::deque<protocol::CFrame> m_frames;
    std::vector<uint16_t> m_types;
    int m_nFaults = 0;
};

} // namespace server::testing
