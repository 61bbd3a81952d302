#pragma once
// Sending to the people at one table: to everybody, to everybody but one,
// or to one when a message is meant for him alone, and the lists and
// states every client keeps of the others.

#include "tools/server/CTableRoster.h"
#include "tools/server/ITableLink.h"

#include <cstdint>
#include <vector>

namespace server {

class CTableBroadcast {
public:
    explicit CTableBroadcast(const CTableRoster& roster) : m_roster(roster) {}

    template <class M> void ToAll(const M& m) { ToAllBut(nullptr, m); }
    template <class M> void ToAllBut(const ITableLink* except, const M& m) {
        // One body for everybody; each link adds its own header and trailer.
        const std::vector<uint8_t> body = m.Build();
        const uint16_t type = MessageType(m);
        for (ITableLink* link : m_roster.Links())
            if (link != except)
                link->SendBody(type, body);
    }
    // To `only`, or to everybody when it is null.
    template <class M> void To(ITableLink* only, const M& m) {
        if (only)
            only->Send(m);
        else
            ToAll(m);
    }

    void PersonList(ITableLink* only) { To(only, m_roster.PersonList()); }
    void AvatarList(ITableLink* only) { To(only, m_roster.AvatarList()); }
    // The referees, when there are any.
    void RefereeList(ITableLink* only) {
        if (!m_roster.Referees().empty())
            To(only, m_roster.RefereeList());
    }
    // A person state (3002) about `personId`, to everybody.
    void PersonState(uint32_t personId, int16_t state) {
        protocol::CPerson_State_Server m;
        m.m_nPersonId = personId;
        m.m_nState = state;
        ToAll(m);
    }

private:
    const CTableRoster& m_roster;
};

} // namespace server
