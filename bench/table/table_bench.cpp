// What the table logic costs per shot with a desk that does nothing: the
// other player's shot coming in (turn, strike, outcome: three messages read,
// digested and turned into desk calls) and the own shot going out (strike
// and outcome from the desk's events: two messages built and sent).
#include "game/protocol/BilliardsMessages.h"
#include "game/protocol/Framing.h"
#include "game/protocol/TableCodes.h"
#include "billiards/table/CBilliardImp.h"
#include "platform/timers/CWindowTimers.h"
#include "tests/support/billiards/table/CRecordingDesk.h"
#include "tests/support/billiards/table/CRecordingTableUi.h"
#include "tests/support/platform/qevsock/CFakeQevSock.h"

#include <benchmark/benchmark.h>

using namespace billiards;
using namespace protocol;

namespace {

constexpr uint32_t kKey = 0x5A17C0DE;
constexpr int kShotsPerBatch = 1024;

template <class M> void append(std::vector<uint8_t>& out, const M& m, uint32_t seq) {
    const auto f = BuildFrame(M::kType, seq, m.Build(), TrailerKind::Keyed, kKey);
    out.insert(out.end(), f.begin(), f.end());
}

void BM_TableShots(benchmark::State& state) {
    platform::CManualTimerDriver clock;
    CTableSettings settings;
    settings.m_nSeatNum = 2;
    settings.m_bPlayer = 1;
    TablePerson me;
    me.id = 1;
    me.seatno = 0;
    me.status = PersonState::AtSeat;
    TablePerson other = me;
    other.id = 2;
    other.seatno = 1;
    settings.m_Me = settings.m_Persons.AddRecord(me);
    settings.m_Persons.AddRecord(other);
    test_support::CRecordingTableUi ui;
    test_support::CRecordingDeskProvider desks(false);
    test_support::CFakeQevSock socket(false);
    CBilliardImp table(settings, ui, desks);
    table.Create();
    table.SetSocket(socket, nullptr);
    table.Connect();
    table.Connection()->OnConnect(1);
    CConnection_Key_Server k;
    k.m_nKey = kKey;
    socket.Push(BuildFrame(k.kType, 0, k.Build(), TrailerKind::Keyed, kKey));

    // One batch of the other player's shots; replayed with the sequence
    // rewound, so the digests stay right.
    std::vector<uint8_t> batch;
    uint32_t seq = 0;
    for (int i = 0; i < kShotsPerBatch; ++i) {
        CTurn_InPlay turn;
        turn.m_nSeatNo = 1;
        turn.arc = i;
        append(batch, turn, ++seq);
        CCrash_Begin_InPlay begin;
        begin.m_nSeatNo = 1;
        begin.speed = 1000;
        begin.m_nStatus = 4;
        append(batch, begin, ++seq);
        CCrash_End_InPlay_Server end;
        end.m_nSeatNo = 1;
        end.m_nStatus = 3;
        append(batch, end, ++seq);
    }
    std::array<SphereRecord, 16> balls{};
    JudgeRecord jg{};
    desk::_IDeskEvents& events = table.DeskEvents();
    int64_t shots = 0;
    for (auto _ : state) {
        table.Connection()->State().lastSeq = 0;
        socket.Push(batch);
        for (int i = 0; i < kShotsPerBatch; ++i) {
            events.BeginOnPlay(i, 1000, 0, 0, 0);
            events.EndOnPlay(16, balls, jg);
        }
        shots += 2 * kShotsPerBatch;
    }
    if (table.IsEnded() || table.IsInterrupted())
        state.SkipWithError("the table did not take the stream");
    state.SetItemsProcessed(shots);
    state.counters["shots/s"] = benchmark::Counter(double(shots), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_TableShots)->Unit(benchmark::kMillisecond);

} // namespace
