#pragma once
// What every message class shares. A message describes its body once, in a
// static Fields(self, io) function listing its fields in wire order; the same
// description converts the fields to big-endian bytes (Build) and back
// (Parse), so the two directions can never disagree about a layout.

#include "desk/records/SphereRecord.h"
#include "platform/text/GbkBytes.h"
#include "platform/wire/CBodyReader.h"
#include "platform/wire/CBodyWriter.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace protocol {

// Marks "no message" in the type table.
struct CNone {};

// A ball array on the wire: always sixteen records.
using SphereArray = std::array<SphereRecord, kSphereRecordCount>;
inline constexpr std::size_t kSphereWireSize = 68;
inline constexpr std::size_t kSphereArrayWireSize = kSphereWireSize * kSphereRecordCount; // 1088

// Writes fields to a body.
class CFieldWriter {
public:
    void U16(uint16_t v) { m_w.U16(v); }
    void I16(int16_t v) { m_w.I16(v); }
    void U32(uint32_t v) { m_w.U32(v); }
    void I32(int32_t v) { m_w.I32(v); }
    void Pad(std::size_t n) { m_w.Pad(n); }
    template <std::size_t N> void Text(const char (&field)[N]) {
        m_w.Text(platform::gbk::fieldText(field), N);
    }
    void Sphere(const SphereRecord& s);
    void Spheres(const SphereArray& a) {
        for (const auto& s : a)
            Sphere(s);
    }

    platform::CBodyWriter& Writer() { return m_w; }
    std::vector<uint8_t> Take() { return m_w.Take(); }

private:
    platform::CBodyWriter m_w;
};

// Reads fields from a body; every read is bounded by the body.
class CFieldReader {
public:
    explicit CFieldReader(std::span<const uint8_t> body) : m_r(body) {}
    void U16(uint16_t& v) { v = m_r.U16(); }
    void I16(int16_t& v) { v = m_r.I16(); }
    void U32(uint32_t& v) { v = m_r.U32(); }
    void I32(int32_t& v) { v = m_r.I32(); }
    void Pad(std::size_t n) { m_r.Skip(n); }
    // A fixed text field of N bytes; the copy is always terminated even when
    // the sender filled the field to the last byte.
    template <std::size_t N> void Text(char (&field)[N]) { m_r.Text(field, N); }
    void Sphere(SphereRecord& s);
    void Spheres(SphereArray& a) {
        for (auto& s : a)
            Sphere(s);
    }

    platform::CBodyReader& Reader() { return m_r; }
    bool Ok() const { return m_r.Ok(); }

private:
    platform::CBodyReader m_r;
};

// Base of the messages whose body has a fixed size. A received body shorter
// than that size is refused; bytes beyond it are ignored.
template <class Derived, uint16_t Type, std::size_t BodySize> struct CFixedMessage {
    static constexpr uint16_t kType = Type;
    static constexpr std::size_t kBodySize = BodySize;
    static constexpr std::size_t kMinBodySize = BodySize;

    std::vector<uint8_t> Build() const {
        CFieldWriter w;
        Derived::Fields(static_cast<const Derived&>(*this), w);
        return w.Take();
    }

    bool Parse(std::span<const uint8_t> body) {
        if (body.size() < kBodySize)
            return false;
        CFieldReader r(body.first(kBodySize));
        Derived::Fields(static_cast<Derived&>(*this), r);
        return r.Ok();
    }
};

// Copies the first `num` records of a desk ball array, leaving the rest
// zero. `num` outside 0 … 16 is clamped.
SphereArray SpheresFromDesk(int num, const SphereRecord* info);

} // namespace protocol
