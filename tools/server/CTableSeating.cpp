#include "tools/server/CTableSeating.h"
#include "game/protocol/TableCodes.h"

#include "tools/server/CAccounts.h"
#include "tools/server/CTableContext.h"
#include "tools/server/CTableExits.h"
#include "tools/server/CTableGame.h"
#include "tools/server/CTableMessages.h"
#include "tools/server/CTableRecovery.h"
#include "tools/server/CTableShots.h"

#include <algorithm>

namespace server {

using namespace protocol;

CTableSeating::CTableSeating(CTableContext& table, const Parts& parts)
    : m_table(table), m_parts(parts) {}

void CTableSeating::Greet(ITableLink& link) {
    link.SendConnectionKey(m_table.Host().Random() | 1u, m_table.Host().Random() >> 2);
}

// ---- arrivals -----------------------------------------------------------------------

void CTableSeating::Admit(ITableLink& link, const CTable_Login& login) {
    if (m_table.Ended()) {
        link.Send(CNo_Server{});
        link.Close(QStringLiteral("table has ended"));
        return;
    }
    const auto& referees = m_table.Config().referees;
    if (const auto r = referees.find(login.m_nPersonId); r != referees.end())
        AdmitReferee(link, login, r->second);
    else if (login.m_nWatchNo >= 0)
        AdmitWatcher(link, login);
    else
        AdmitPlayer(link, login);
}

void CTableSeating::AdmitPlayer(ITableLink& link, const CTable_Login& login) {
    CTableRoster& roster = m_table.Roster();
    const int s = login.m_nSeatNo;
    if (roster.Occupied(s) && roster.PersonId(s) != login.m_nPersonId) {
        link.Send(CNo_Server{});
        link.Close(QStringLiteral("seat %1 belongs to id %2").arg(s).arg(roster.PersonId(s)));
        return;
    }
    const bool returning = roster.Occupied(s) && m_table.Running();
    if (ITableLink* old = roster.Link(s)) {
        // The same person again on a new connection: the old one is dead
        // even if its socket has not noticed yet.
        roster.SetLink(s, nullptr);
        old->Close(QStringLiteral("replaced by a new connection"));
    }
    // A shooter whose shot is still in flight comes back with a rebuilt
    // table that would step the shot differently from the desks that saw it:
    // the replay decides it, as when the drop was noticed in time.
    const bool ownShotInFlight = m_table.ShotInFlight() && m_parts.shots.ToPlay() == s;
    if (returning && ownShotInFlight)
        m_parts.shots.JudgeWithReplay(QStringLiteral("the shooter came back on a new connection"));
    if (!roster.Occupied(s))
        roster.Sit(s, m_table.Host().Accounts().Person(login.m_nPersonId));
    roster.SetLink(s, &link);
    m_table.Timers().KillTimer(CTableCodes::kGraceTimer + s);
    Greet(link);
    m_table.Send().PersonList(nullptr);
    m_table.Send().AvatarList(nullptr);
    m_table.Send().RefereeList(&link);

    if (returning) {
        WelcomeBack(link, s);
        return;
    }
    m_table.Log(m_table.Who(s) + QStringLiteral(" sits down from ") + link.Peer());
    const int other = 1 - s;
    if (roster.Occupied(other) && roster.Link(other)) {
        StartTable();
    } else {
        m_table.Send().PersonState(roster.PersonId(s), protocol::PersonState::AtSeat);
        // Somebody new at an empty table has the whole start-up limit; a
        // player whose connection dropped while he waited has what was left
        // of his (his client reconnects by itself every 45 s while it waits).
        if (login.m_nPersonId != m_nDroppedWhileWaiting)
            m_table.Timers().KillTimer(CTableCodes::kStartupTimer);
        m_nDroppedWhileWaiting = 0;
        if (!m_table.Timers().IsActive(CTableCodes::kStartupTimer))
            m_table.Timers().SetTimer(CTableCodes::kStartupTimer, m_table.Limits().startupMs);
    }
}

void CTableSeating::WelcomeBack(ITableLink& link, int seat) {
    m_table.Log(m_table.Who(seat) + QStringLiteral(" is back (") +
                QLatin1String(CTableCodes::StageName(m_table.CurrentStage())) + QLatin1Char(')'));
    m_table.Send().PersonState(m_table.Roster().PersonId(seat), protocol::PersonState::Back);
    m_parts.recovery.BringIn(link);
    m_parts.messages.ArmPlayTime(seat);
    if (m_parts.shots.ToPlay() == seat)
        m_parts.shots.ArmTurnTimer();
}

void CTableSeating::AdmitWatcher(ITableLink& link, const CTable_Login& login) {
    CTableRoster& roster = m_table.Roster();
    const int earlier = roster.WatcherNamed(login.m_nPersonId);
    if (earlier >= 0) {
        ITableLink* old = roster.RemoveWatcher(static_cast<std::size_t>(earlier)).link;
        if (old)
            old->Close(QStringLiteral("replaced by a new connection"));
    }
    // A copy: sending may drop a watcher who does not read, and the list
    // with him.
    const TablePerson person =
        roster
            .AddWatcher(m_table.Host().Accounts().Person(login.m_nPersonId),
                        static_cast<int16_t>(login.m_nSeatNo), login.m_nWatchNo, link)
            .person;
    m_table.Log(QStringLiteral("watcher id %1 %2 on seat %3 from %4")
                    .arg(person.id)
                    .arg(CTableRoster::NameOf(person))
                    .arg(login.m_nSeatNo)
                    .arg(link.Peer()));

    Greet(link);
    m_table.Send().PersonList(&link);
    m_table.Send().AvatarList(&link);
    m_table.Send().RefereeList(&link);
    CWatcher_Arrive_Server arrive;
    arrive.m_nType = msg::Watcher_Arrive_0;
    arrive.m_Person.m_Person = person;
    m_table.Send().ToAllBut(&link, arrive);
    m_table.Send().PersonState(person.id, protocol::PersonState::Watching);
    if (m_table.Running())
        m_parts.recovery.BringIn(link);
}

void CTableSeating::AdmitReferee(ITableLink& link, const CTable_Login& login, int16_t kind) {
    CTableRoster& roster = m_table.Roster();
    const int earlier = roster.RefereeNamed(login.m_nPersonId);
    if (earlier >= 0) {
        ITableLink* old = roster.RemoveReferee(static_cast<std::size_t>(earlier)).link;
        if (old)
            old->Close(QStringLiteral("replaced by a new connection"));
    }
    const CRefereeRecord record =
        roster
            .AddReferee(m_table.Host().Accounts().Person(login.m_nPersonId), kind,
                        std::max<int16_t>(login.m_nWatchNo, 0), link)
            .record;
    m_table.Log(QStringLiteral("referee id %1 (kind %2) from %3")
                    .arg(record.m_nRefereeId)
                    .arg(kind)
                    .arg(link.Peer()));

    // He learns who is here, the others that he came; he then sees the
    // game as a watcher does.
    Greet(link);
    m_table.Send().PersonList(&link);
    m_table.Send().AvatarList(&link);
    m_table.Send().RefereeList(&link);
    CReferee_Arrive_Server arrive;
    arrive.m_Referee = record;
    m_table.Send().ToAllBut(&link, arrive);
    if (m_table.Running())
        m_parts.recovery.BringIn(link);
}

void CTableSeating::StartTable() {
    m_table.Timers().KillTimer(CTableCodes::kStartupTimer);
    m_parts.game.LoadScores();
    m_table.Log(QStringLiteral("both players are here: ") + m_table.Who(0) + QStringLiteral(", ") +
                m_table.Who(1));
    m_table.Send().PersonState(m_table.Roster().PersonId(0), protocol::PersonState::InGame);
    m_table.Send().PersonState(m_table.Roster().PersonId(1), protocol::PersonState::InGame);
    CGame_Abort_Server go;
    go.m_nMode = 1;
    m_table.Send().ToAll(go);
    m_parts.messages.ArmPlayTime(0);
    m_parts.messages.ArmPlayTime(1);
    m_parts.game.NewGame();
}

// ---- departures ---------------------------------------------------------------------

void CTableSeating::OnLinkClosed(const ITableLink& link) {
    m_parts.recovery.Forget(link);
    CTableRoster& roster = m_table.Roster();
    const int w = roster.WatcherOf(link);
    if (w >= 0) {
        RemoveWatcher(static_cast<std::size_t>(w), false);
        return;
    }
    if (const int r = roster.RefereeOf(link); r >= 0) {
        RemoveReferee(static_cast<std::size_t>(r), false);
        return;
    }
    const int s = roster.SeatOf(link);
    if (s < 0)
        return;
    roster.SetLink(s, nullptr);
    if (m_table.Ended())
        return;
    if (m_table.Running()) {
        PlayerDropped(s);
        return;
    }
    m_table.Log(m_table.Who(s) + QStringLiteral(" left before the game"));
    roster.Free(s);
    m_parts.messages.ForgetSeat(s);
    CPerson_Leave_Server leave;
    leave.m_nPersonId = link.PersonId();
    m_table.Send().ToAll(leave);
    // The start-up limit runs on for him: the table ends at it unless the
    // second player came meanwhile.
    if (!roster.AnySeatTaken())
        m_nDroppedWhileWaiting = link.PersonId();
}

void CTableSeating::PlayerDropped(int seat) {
    m_table.Log(m_table.Who(seat) + QStringLiteral(" dropped (") +
                QLatin1String(CTableCodes::StageName(m_table.CurrentStage())) +
                QStringLiteral("), waiting %1 ms for him").arg(m_table.Limits().reconnectGraceMs));
    m_parts.messages.PausePlayTime(seat);
    CPerson_Offline_Server offline;
    offline.m_nPersonId = m_table.Roster().PersonId(seat);
    m_table.Send().ToAll(offline);
    m_table.Timers().SetTimer(CTableCodes::kGraceTimer + seat, m_table.Limits().reconnectGraceMs);
    const bool shooter = m_parts.shots.ToPlay() == seat;
    if (shooter)
        m_table.Timers().KillTimer(CTableCodes::kTurnTimer);
    // The server holds everything needed to finish a shot whose shooter is
    // gone: it need not wait for him.
    if (shooter && m_table.ShotInFlight())
        m_parts.shots.JudgeWithReplay(QStringLiteral("the shooter dropped"));
    // Nobody can strike while the player to move is away.
    else if (shooter)
        m_parts.recovery.BringInWaiting();
}

namespace {
// Everybody hears that somebody without a seat left; after his own exit
// message he hears it too (his client leaves the table on it) and goes.
template <class M>
void announceLeave(CTableContext& table, const M& leave, ITableLink* link, bool tellHimToo,
                   const QString& why) {
    table.Send().ToAll(leave);
    if (tellHimToo && link) {
        link->Send(leave);
        link->Close(why);
    }
}
} // namespace

void CTableSeating::RemoveWatcher(std::size_t index, bool tellHimToo) {
    const CTableRoster::Watcher w = m_table.Roster().RemoveWatcher(index);
    m_table.Log(QStringLiteral("watcher id %1 left").arg(w.person.id));
    CPerson_Leave_Server leave;
    leave.m_nPersonId = w.person.id;
    announceLeave(m_table, leave, w.link, tellHimToo, QStringLiteral("watcher left"));
}

void CTableSeating::RemoveReferee(std::size_t index, bool tellHimToo) {
    const CTableRoster::Referee r = m_table.Roster().RemoveReferee(index);
    m_table.Log(QStringLiteral("referee id %1 left").arg(r.record.m_nRefereeId));
    CReferee_Leave_Server leave;
    leave.m_nRefereeId = r.record.m_nRefereeId;
    announceLeave(m_table, leave, r.link, tellHimToo, QStringLiteral("referee left"));
}

void CTableSeating::OnExitWatch(const ITableLink& link) {
    const int w = m_table.Roster().WatcherOf(link);
    if (w >= 0) {
        RemoveWatcher(static_cast<std::size_t>(w), true);
        return;
    }
    if (const int r = m_table.Roster().RefereeOf(link); r >= 0) {
        RemoveReferee(static_cast<std::size_t>(r), true);
        return;
    }
    const int seat = m_table.Roster().SeatOf(link);
    if (seat < 0)
        return;
    if (m_table.Running())
        m_parts.exits.OnExitGame(seat);
    else
        m_parts.exits.OnLeaveSeat(seat);
}

} // namespace server
