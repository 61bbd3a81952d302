/*
 * Builds and checks message frames: a header with an MD5 over type, length, seq and a salt, the
 * body, and a trailer whose MD5 covers the body plus either seq, a salt and the key, or three
 * fixed salts. BuildFrame lays out all three parts in one buffer, and the Matches functions
 * recompute a trailer and compare it with the received bytes. Every number enters MD5 big-endian,
 * so digests do not depend on host byte order.
 */
#include "game/protocol/Framing.h"

#include "platform/wire/BigEndian.h"

#include <algorithm>

namespace protocol {

namespace {

// Salts of the digests; part of the wire format.
constexpr char kHeaderSalt[4] = {'4', '7', '3', '6'};
constexpr uint32_t kKeyedSalt = 7351;
constexpr uint32_t kFixedSalt[3] = {2914, 7351, 8127};

using platform::readBigEndian;
using platform::writeBigEndian;

// Empty pieces are skipped: an empty span may carry a null pointer.
void updateBytes(CMD5Checksum& md5, std::span<const uint8_t> bytes) {
    if (!bytes.empty())
        md5.Update(bytes.data(), bytes.size());
}

// Feeds the value as four big-endian bytes, so 7351 enters the digest as 00 00 1C B7.
void updateU32(CMD5Checksum& md5, uint32_t v) {
    uint8_t b[4];
    writeBigEndian(b, 4, v);
    md5.Update(b, 4);
}

// Compares with the 16 digest bytes that begin 17 bytes from the end, skipping the trailer's final
// zero byte; callers first make sure the payload holds at least a whole trailer.
bool digestAtEndMatches(std::span<const uint8_t> payload, const Digest& expected) {
    const auto got = payload.subspan(payload.size() - kTrailerSize, expected.size());
    return std::equal(got.begin(), got.end(), expected.begin());
}

} // namespace

// Hashes the fields packed without gaps, 2 + 4 + 4 + 4 = 14 bytes, unlike the spaced layout that
// Encode writes.
Digest MessageHeader::ComputeDigest(uint16_t type, uint32_t length, uint32_t seq) {
    uint8_t bytes[14];
    writeBigEndian(bytes, 2, type);
    writeBigEndian(bytes + 2, 4, length);
    writeBigEndian(bytes + 6, 4, seq);
    std::copy(std::begin(kHeaderSalt), std::end(kHeaderSalt), bytes + 10);
    return CMD5Checksum::GetMD5(bytes, sizeof bytes);
}

MessageHeader MessageHeader::Make(uint16_t type, uint32_t length, uint32_t seq) {
    return MessageHeader{type, length, seq, ComputeDigest(type, length, seq)};
}

void MessageHeader::Encode(std::span<uint8_t, kHeaderSize> out) const {
    // Zero-fills first so bytes 2–3 and 28–31, which no field covers, go out as zero; the digest
    // fills bytes 12 through 27.
    std::fill(out.begin(), out.end(), uint8_t(0));
    writeBigEndian(out.data(), 2, type);
    writeBigEndian(out.data() + 4, 4, length);
    writeBigEndian(out.data() + 8, 4, seq);
    std::copy(digest.begin(), digest.end(), out.data() + 12);
}

std::array<uint8_t, kHeaderSize> MessageHeader::Encode() const {
    std::array<uint8_t, kHeaderSize> out;
    Encode(std::span<uint8_t, kHeaderSize>(out));
    return out;
}

MessageHeader MessageHeader::Decode(std::span<const uint8_t, kHeaderSize> in) {
    // The digest is copied as received and is not recomputed.
    MessageHeader h;
    h.type = uint16_t(readBigEndian(in.data(), 2));
    h.length = readBigEndian(in.data() + 4, 4);
    h.seq = readBigEndian(in.data() + 8, 4);
    std::copy_n(in.data() + 12, h.digest.size(), h.digest.begin());
    return h;
}

MessageTrailer MessageTrailer::Keyed(std::span<const uint8_t> body, uint32_t seq, uint32_t key) {
    return Keyed(body, {}, seq, key);
}

MessageTrailer MessageTrailer::Keyed(std::span<const uint8_t> body1, std::span<const uint8_t> body2,
                                     uint32_t seq, uint32_t key) {
    // Feeding the two pieces one after the other gives the digest of their concatenation, so a
    // split body hashes the same as the joined one.
    CMD5Checksum md5;
    updateBytes(md5, body1);
    updateBytes(md5, body2);
    updateU32(md5, seq);
    updateU32(md5, kKeyedSalt);
    updateU32(md5, key);
    return MessageTrailer{md5.Final()};
}

MessageTrailer MessageTrailer::Fixed(std::span<const uint8_t> body) {
    return Fixed(body, {});
}

MessageTrailer MessageTrailer::Fixed(std::span<const uint8_t> body1,
                                     std::span<const uint8_t> body2) {
    CMD5Checksum md5;
    updateBytes(md5, body1);
    updateBytes(md5, body2);
    for (const uint32_t v : kFixedSalt)
        updateU32(md5, v);
    return MessageTrailer{md5.Final()};
}

void MessageTrailer::Encode(std::span<uint8_t, kTrailerSize> out) const {
    std::copy(digest.begin(), digest.end(), out.begin());
    out[16] = 0;
}

MessageTrailer MessageTrailer::Decode(std::span<const uint8_t, kTrailerSize> in) {
    MessageTrailer t;
    std::copy_n(in.begin(), t.digest.size(), t.digest.begin());
    return t;
}

std::vector<uint8_t> BuildFrame(uint16_t type, uint32_t seq, std::span<const uint8_t> body,
                                TrailerKind kind, uint32_t key, std::span<const uint8_t> body2) {
    // For a 40-byte body and no second piece, length is 40 + 17 = 57 and the frame is 32 + 57 = 89
    // bytes.
    const std::size_t bodySize = body.size() + body2.size();
    const auto length = uint32_t(bodySize + kTrailerSize);
    std::vector<uint8_t> frame(kHeaderSize + bodySize + kTrailerSize);
    MessageHeader::Make(type, length, seq)
        .Encode(std::span<uint8_t, kHeaderSize>(frame.data(), kHeaderSize));
    std::copy(body.begin(), body.end(), frame.begin() + kHeaderSize);
    std::copy(body2.begin(), body2.end(),
              frame.begin() + std::ptrdiff_t(kHeaderSize + body.size()));
    // A Fixed trailer leaves seq and key out, so it can be checked before any connection key is
    // known.
    const MessageTrailer trailer = kind == TrailerKind::Fixed
                                       ? MessageTrailer::Fixed(body, body2)
                                       : MessageTrailer::Keyed(body, body2, seq, key);
    trailer.Encode(
        std::span<uint8_t, kTrailerSize>(frame.data() + kHeaderSize + bodySize, kTrailerSize));
    return frame;
}

bool KeyedTrailerMatches(std::span<const uint8_t> payload, uint32_t seq, uint32_t key) {
    // Refusing payloads shorter than a trailer keeps the subtraction below from wrapping; a
    // 57-byte payload leaves a 40-byte body.
    if (payload.size() < kTrailerSize)
        return false;
    const auto body = payload.first(payload.size() - kTrailerSize);
    return digestAtEndMatches(payload, MessageTrailer::Keyed(body, seq, key).digest);
}

bool FixedTrailerMatches(std::span<const uint8_t> payload) {
    if (payload.size() < kTrailerSize)
        return false;
    const auto body = payload.first(payload.size() - kTrailerSize);
    return digestAtEndMatches(payload, MessageTrailer::Fixed(body).digest);
}

} // namespace protocol
