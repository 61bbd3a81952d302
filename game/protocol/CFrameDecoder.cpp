/*
 * Turns a growing byte buffer into frames. Feed appends each chunk after dropping the bytes
 * already consumed. Next decodes the header at m_nStart, waits until the whole announced length is
 * buffered, copies out the body and trailer, and advances m_nStart. A bad length clears the buffer
 * and sets the broken flag, which Feed and Next both honour until Reset.
 */
#include "game/protocol/CFrameDecoder.h"

#include <algorithm>

namespace protocol {

std::vector<uint8_t> CFrame::Payload() const {
    // The trailer is re-encoded after the body, so the trailer checks see the payload bytes in the
    // order the frame carried them.
    std::vector<uint8_t> out(body);
    if (hasTrailer) {
        out.resize(body.size() + kTrailerSize);
        trailer.Encode(std::span<uint8_t, kTrailerSize>(out.data() + body.size(), kTrailerSize));
    }
    return out;
}

bool ClientTrailerMatches(const CFrame& frame, uint32_t key) {
    if (!frame.hasTrailer)
        return true;
    const auto payload = frame.Payload();
    // The trailer kind comes from the frame's type, and the keyed check uses the frame's own seq
    // rather than any connection's last seq.
    return ClientTrailerKind(frame.header.type) == TrailerKind::Fixed
               ? FixedTrailerMatches(payload)
               : KeyedTrailerMatches(payload, frame.header.seq, key);
}

void CFrameDecoder::Feed(std::span<const uint8_t> bytes) {
    if (m_bBroken)
        return;
    // Drop what was consumed before growing, so the buffer never holds more
    // than one frame and one chunk.
    if (m_nStart > 0) {
        m_buffer.erase(m_buffer.begin(), m_buffer.begin() + std::ptrdiff_t(m_nStart));
        m_nStart = 0;
    }
    m_buffer.insert(m_buffer.end(), bytes.begin(), bytes.end());
}

CFrameDecoder::Status CFrameDecoder::Next(CFrame& out) {
    if (m_bBroken)
        return Status::BadLength;
    const std::span<const uint8_t> data(m_buffer.data() + m_nStart, m_buffer.size() - m_nStart);
    if (data.size() < kHeaderSize)
        return Status::NeedMore;
    const MessageHeader header = MessageHeader::Decode(data.first<kHeaderSize>());
    if (!IsValidLength(header.length)) {
        m_bBroken = true;
        m_buffer.clear();
        m_nStart = 0;
        return Status::BadLength;
    }
    // The earlier check makes data.size() at least kHeaderSize, so this subtraction cannot wrap.
    // For example, 10 bytes past the header with a length of 24 waits for more.
    if (data.size() - kHeaderSize < header.length)
        return Status::NeedMore;

    out.header = header;
    out.hasTrailer = header.length != 0;
    out.body.clear();
    if (out.hasTrailer) {
        const auto payload = data.subspan(kHeaderSize, header.length);
        // This subtraction relies on IsValidLength having rejected every non-zero length shorter
        // than the trailer.
        const auto body = payload.first(header.length - kTrailerSize);
        out.body.assign(body.begin(), body.end());
        out.trailer = MessageTrailer::Decode(payload.subspan(body.size()).first<kTrailerSize>());
    } else {
        out.trailer = MessageTrailer{};
    }
    // Only the offset moves here; the consumed bytes stay in the buffer until the next Feed erases
    // them.
    m_nStart += kHeaderSize + header.length;
    return Status::Frame;
}

// Reset is the only way out of the broken state.
void CFrameDecoder::Reset() {
    m_buffer.clear();
    m_nStart = 0;
    m_bBroken = false;
}

} // namespace protocol
