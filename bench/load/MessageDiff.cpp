/*
 * Explains how a table's message differs from the pilot's, and recognizes verdicts that differ
 * only because a desk was rebuilt. DescribeMismatch names the place and compares types, then
 * bytes. For verdicts it adds the ball of the first difference and both sides' parsed fields.
 * IsRebuildVerdict compares two verdicts with the got side's NoInput status set aside.
 */
#include "bench/load/MessageDiff.h"

#include "bench/load/LoadScript.h"
#include "desk/records/DeskStatus.h"
#include "game/protocol/BilliardsMessages.h"
#include "game/protocol/MessageTable.h"

#include <algorithm>

namespace load {

namespace {

// Bytes around `from`, as hex.
QString Hex(std::span<const uint8_t> bytes, std::size_t from, std::size_t count) {
    // Up to count bytes from offset from, two hex digits each; "-" when the range lies past the
    // end.
    QString s;
    const std::size_t end = std::min(bytes.size(), from + count);
    for (std::size_t i = from; i < end; ++i)
        s += QStringLiteral("%1").arg(bytes[i], 2, 16, QLatin1Char('0'));
    return s.isEmpty() ? QStringLiteral("-") : s;
}

// The fields of a verdict after its balls.
QString VerdictFields(uint16_t type, std::span<const uint8_t> body) {
    // A verdict that does not parse shows as "?". Any type other than the in-play verdict is read
    // as the in-start one.
    if (type == protocol::msg::Crash_End_InPlay_Server) {
        protocol::CCrash_End_InPlay_Server m;
        if (!m.Parse(body))
            return QStringLiteral("?");
        return QStringLiteral("seat %1 chances %2 status %3 foul %4")
            .arg(m.m_nSeatNo)
            .arg(m.gan_num)
            .arg(m.m_nStatus)
            .arg(m.iserror);
    }
    protocol::CCrash_End_InStart_Server m;
    if (!m.Parse(body))
        return QStringLiteral("?");
    return QStringLiteral("seat %1 chances %2 solids %3 stripes %4 status %5 foul %6")
        .arg(m.m_nSeatNo)
        .arg(m.gan_num)
        .arg(m.m_nSeatNo_Mono)
        .arg(m.m_nSeatNo_Hua)
        .arg(m.m_nStatus)
        .arg(m.iserror);
}

} // namespace

namespace {
// True only when got has status NoInput and, once given want's status, rebuilds to the same bytes
// as want: the status was then the only field that differed.
template <class TVerdict>
bool OnlyStatusIsNoInput(std::span<const uint8_t> want, std::span<const uint8_t> got) {
    TVerdict a;
    TVerdict b;
    if (!a.Parse(want) || !b.Parse(got) || b.m_nStatus != desk::DeskStatus::NoInput)
        return false;
    b.m_nStatus = a.m_nStatus;
    return a.Build() == b.Build();
}
} // namespace

bool IsRebuildVerdict(uint16_t type, std::span<const uint8_t> want, std::span<const uint8_t> got) {
    if (type == protocol::msg::Crash_End_InPlay_Server)
        return OnlyStatusIsNoInput<protocol::CCrash_End_InPlay_Server>(want, got);
    if (type == protocol::msg::Crash_End_InStart_Server)
        return OnlyStatusIsNoInput<protocol::CCrash_End_InStart_Server>(want, got);
    // Only the two verdict types can be rebuild verdicts.
    return false;
}

QString DescribeMismatch(const CMismatchPlace& place, uint16_t wantType,
                         std::span<const uint8_t> want, uint16_t gotType,
                         std::span<const uint8_t> got) {
    QString s = QStringLiteral("desk %1 role %2 game %3 message %4: ")
                    .arg(place.desk)
                    .arg(place.role)
                    .arg(place.game)
                    .arg(place.index);
    // A type mismatch is reported alone; bytes are compared only when the types are the same.
    if (wantType != gotType)
        return s + QStringLiteral("type %1 where the pilot had %2").arg(gotType).arg(wantType);
    s += QStringLiteral("type %1, %2 bytes (pilot %3)")
             .arg(gotType)
             .arg(got.size())
             .arg(want.size());
    const std::size_t common = std::min(want.size(), got.size());
    // first stays at the shorter length when no common byte differs, which means the bodies differ
    // only in length.
    std::size_t first = common;
    std::size_t differing = 0;
    for (std::size_t i = 0; i < common; ++i)
        if (want[i] != got[i]) {
            first = std::min(first, i);
            ++differing;
        }
    // The window opens eight bytes before the first difference: a difference at offset 20 shows
    // bytes 12 to 35 of each side.
    const std::size_t from = first >= 8 ? first - 8 : 0;
    s += QStringLiteral(", %1 differ from offset %2: pilot %3 got %4")
             .arg(differing)
             .arg(first)
             .arg(Hex(want, from, 24))
             .arg(Hex(got, from, 24));
    if (IsVerdict(gotType)) {
        // The balls come first, one record each.
        constexpr std::size_t kBalls = protocol::CCrash_End_InPlay_Server::kBodySize - 8;
        constexpr std::size_t kBall = kBalls / std::size_t(::kSphereRecordCount);
        // Only a difference inside the ball records gets a ball number, which is its offset
        // divided by one record's size.
        if (first < kBalls)
            s += QStringLiteral(" (ball %1)").arg(first / kBall);
        s += QStringLiteral("; pilot ") + VerdictFields(gotType, want) + QStringLiteral(", got ") +
             VerdictFields(gotType, got);
    }
    return s;
}

} // namespace load
