#pragma once
// One billiards table against a scripted server: the persons the hall hands
// over, the recording user interface and desk, the fake socket and the
// server's side of the connection, all on the virtual clock.

#include "game/protocol/BilliardsMessages.h"
#include "game/protocol/CFrameDecoder.h"
#include "game/protocol/TableCodes.h"
#include "billiards/table/CBilliardImp.h"
#include "platform/text/Gbk.h"
#include "platform/text/GbkBytes.h"
#include "platform/timers/CWindowTimers.h"
#include "tests/game/protocol/support/ProtocolFakes.h"
#include "tests/support/billiards/table/CRecordingDesk.h"
#include "tests/support/billiards/table/CRecordingTableUi.h"

#include <gtest/gtest.h>
#include <memory>

namespace table_testing {

using namespace billiards;
namespace PS = protocol::PersonState;

inline std::string gbk(const char* utf8) {
    return platform::gbk::fromUtf8(utf8);
}

inline TablePerson makePerson(uint32_t id, const char* user, const char* nick, int16_t seat,
                              int16_t status, int16_t desk = 3) {
    TablePerson p;
    p.id = id;
    platform::gbk::copyToField(p.username, gbk(user));
    platform::gbk::copyToField(p.nickname, gbk(nick));
    p.seatno = seat;
    p.deskno = desk;
    p.status = status;
    return p;
}

// The types of the frames the client sent.
inline std::vector<uint16_t> sentTypes(const protocol::testing::FakeSocket& socket) {
    std::vector<uint16_t> out;
    for (const auto& f : socket.sent)
        out.push_back(f.header.type);
    return out;
}

class TableFixture : public ::testing::Test {
public:
    static constexpr uint32_t kMe = 1001, kOther = 1002, kWatcher = 1003;

    platform::CManualTimerDriver clock;
    CTableSettings settings;
    test_support::CRecordingTableUi ui;
    test_support::CRecordingDeskProvider desks;
    protocol::testing::FakeSocket socket;
    protocol::testing::ServerSide server;
    std::unique_ptr<CBilliardImp> table;

    test_support::CRecordingDesk& Desk() { return desks.desk; }

    // A two-seat table: the own player at `mySeat`, the other at the other
    // seat (unless `withOther` is false), a watcher of seat 0.
    void Seat(int16_t mySeat = 0, bool withOther = true, bool watcherToo = true) {
        settings.m_nSeatNum = 2;
        settings.m_nDeskNo = 3;
        settings.m_bPlayer = 1;
        settings.m_sGameServerIp = "127.0.0.1";
        settings.m_nGameServerPort = 4100;
        settings.m_Me =
            settings.m_Persons.AddRecord(makePerson(kMe, "me", "我", mySeat, PS::AtSeat));
        if (withOther)
            settings.m_Persons.AddRecord(
                makePerson(kOther, "bob", "鲍勃", int16_t(1 - mySeat), PS::AtSeat));
        if (watcherToo)
            settings.m_Persons.AddRecord(makePerson(kWatcher, "wat", "看客", 0, PS::Watcher));
    }

    // Seated, created and connected, keyed by the server, logs cleared.
    void Open(int16_t mySeat = 0) {
        if (!settings.m_Me)
            Seat(mySeat);
        table = std::make_unique<CBilliardImp>(settings, ui, desks);
        ASSERT_TRUE(table->Create());
        table->SetSocket(socket, nullptr);
        table->Connect();
        table->Connection()->OnConnect(1);
        socket.Push(server.KeyMessage());
        ClearLogs();
    }

    void ClearLogs() {
        socket.ClearLog();
        ui.Clear();
        Desk().calls.clear();
        desks.calls.clear();
    }

    template <class M> void Receive(const M& m) { socket.Push(server.Message(m)); }

    std::vector<uint16_t> SentTypes() const { return sentTypes(socket); }

    void PersonState(uint32_t id, int16_t state, int16_t endFlag = 0) {
        protocol::CPerson_State_Server m;
        m.m_nPersonId = id;
        m.m_nState = state;
        m.m_nEndFlag = endFlag;
        Receive(m);
    }
};

} // namespace table_testing
