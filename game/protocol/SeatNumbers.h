#pragma once
// The four ways a seat is numbered, each its own type so that one can never
// be passed where another is meant, and every conversion between them:
//
//   Seat        the hall's seat at a hall desk (a person's seatno)
//   Loc         the local view: 0 is the own seat, then the occupied seats
//               after it
//   ServerSeat  the seat at a server desk: with two desks per table, hall
//               desks 2n and 2n + 1 form server desk n with twice the seats
//   WireSeat    a seat field of the billiards messages
//
// The message structs keep their plain integer fields, so that their byte
// layout stays what the server reads; the types are made and taken apart
// where a message is filled or read.

#include <compare>
#include <cstdint>
#include <span>

namespace protocol {

// A seat number of one kind: made only explicitly, compared only with its
// own kind; `NoneValue` stands for no seat.
template <class Tag, class T, T NoneValue> struct SeatNumber {
    using ValueType = T;
    static constexpr T kNoneValue = NoneValue;

    T value = NoneValue;

    constexpr SeatNumber() = default;
    constexpr explicit SeatNumber(T v) : value(v) {}
    static constexpr SeatNumber None() { return SeatNumber(NoneValue); }
    constexpr bool IsNone() const { return value == NoneValue; }
    friend constexpr auto operator<=>(SeatNumber, SeatNumber) = default;
};

using Seat = SeatNumber<struct SeatTag, int16_t, -1>;
using Loc = SeatNumber<struct LocTag, int16_t, -1>;
using ServerSeat = SeatNumber<struct ServerSeatTag, int16_t, -1>;
using WireSeat = SeatNumber<struct WireSeatTag, uint16_t, 0xFFFF>;

// A seat field of the billiards messages (whose turn it is, who plays the
// solids or the stripes): 0 or 1, kNoSeatWire where no seat is named, as for
// the groups while the table is open.
inline constexpr uint16_t kNoSeatWire = WireSeat::kNoneValue;

// ---- hall seats and server seats ------------------------------------------------

// How the hall lays out a table: its seats per hall desk, and whether two
// hall desks form one server desk.
struct DeskLayout {
    int16_t seatCount = 0;
    bool doubleDesk = false;
};

// The server desk of a hall desk; −1 for a desk or seat below 0.
int16_t ServerDeskOf(const DeskLayout& layout, int16_t desk, Seat seat);
// The seat at the server desk: the second hall desk's seats follow the
// first's. None for a desk or seat below 0.
ServerSeat ServerSeatOf(const DeskLayout& layout, int16_t desk, Seat seat);
// Back from a server seat to the seat at the hall desk. None for a desk or
// seat below 0.
Seat LocalSeatOf(const DeskLayout& layout, int16_t desk, ServerSeat seat);

// The table messages carry the server seat as it is.
constexpr uint16_t FieldOf(ServerSeat seat) {
    return static_cast<uint16_t>(seat.value);
}
constexpr ServerSeat ServerSeatOfField(uint16_t field) {
    return ServerSeat(static_cast<int16_t>(field));
}

// ---- locs ---------------------------------------------------------------------------

// 0 for the own seat; else the number of occupied seats (any state) walked
// after the own seat up to `seat`. 0 on a table without seats.
Loc LocOfSeat(Seat mine, Seat seat, int seatCount, std::span<const Seat> occupied);
// The loc-th seat after the own seat with a player in it; None when none.
// The loc must lie on the table (0 <= loc < seatCount): IsLocOnTable.
Seat SeatOfLoc(Loc loc, Seat mine, int seatCount, std::span<const Seat> players);
bool IsLocOnTable(Loc loc, int seatCount);

// ---- wire seats ---------------------------------------------------------------------

// The billiards messages carry the hall seat as it is; no seat travels as
// kNoSeatWire and comes back as no seat.
constexpr WireSeat WireOf(Seat seat) {
    return WireSeat(static_cast<uint16_t>(seat.value));
}
constexpr Seat SeatOf(WireSeat wire) {
    return Seat(static_cast<int16_t>(wire.value));
}

// The two seats of a game as the referee numbers them (0 and 1, −1 for
// none): a seat field as a seat number, −1 for anything but 0 and 1.
constexpr int SeatFromWire(uint16_t wire) {
    return wire <= 1 ? static_cast<int>(wire) : -1;
}

// A seat number as a seat field: kNoSeatWire for anything but 0 and 1.
constexpr uint16_t SeatToWire(int seat) {
    return seat == 0 || seat == 1 ? static_cast<uint16_t>(seat) : kNoSeatWire;
}

} // namespace protocol
