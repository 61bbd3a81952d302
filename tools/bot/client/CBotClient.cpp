/*
 * A headless table client. It wraps a CTableConnection on m_socket and feeds every received
 * message to m_mirror, which keeps the table view. HandleMessage splits billiards messages from
 * table messages and turns the mirror's results into counters, reports and callbacks. A possible
 * turn change is decided later on a zero-delay timer that m_nTurnSerial guards. The sending
 * methods fill protocol messages from the view's seat or the settings; strikes, placements and
 * passes also raise the serial so pending turn decisions go stale.
 */
#include "tools/bot/client/CBotClient.h"

#include "game/protocol/ConnectionTexts.h"
#include "game/protocol/MessageDispatch.h"
#include "game/protocol/SeatNumbers.h"
#include "game/protocol/TableCodes.h"
#include "platform/text/Gbk.h"

#include <QTimer>

namespace bot {

using namespace protocol;
namespace DeskStatus = desk::DeskStatus;

void PrepareConnection(protocol::CTableConnection& connection, const CBotSettings& settings) {
    CConnectionSettings cs;
    cs.address = settings.host;
    cs.port = settings.port;
    connection.SetSettings(cs);
    CTable_Login login;
    login.m_nPersonId = settings.id;
    login.m_nDeskNo = settings.desk;
    login.m_nSeatNo = settings.seat;
    // −1 marks a seated player and 0 a watcher, the same rule Chat and ExitWatch use.
    login.m_nWatchNo = settings.watcher ? 0 : -1;
    login.m_nServiceType = 1;
    login.m_nGameType = 1;
    login.m_nSubType = 1;
    connection.SetLogin(login);
    // A player's connection starts in game; a watcher's never is.
    connection.State().inGame = !settings.watcher;
}

CBotClient::CBotClient(const CBotSettings& settings)
    : m_settings(settings), m_mirror(settings.id, settings.seat, settings.watcher) {
    // The connection is built on the socket and reports to this client; the socket is then advised
    // of it, and its handlers point back here. The destructor undoes the advise and the handlers
    // in that order.
    m_connection = std::make_unique<CTableConnection>(
        m_socket, static_cast<protocol::IConnectionReporter&>(*this));
    m_socket.Advise(m_connection.get());
    m_connection->SetHandlers(this, nullptr, nullptr);
    PrepareConnection(*m_connection, settings);
}

CBotClient::~CBotClient() {
    m_socket.Unadvise(m_connection.get());
    m_connection->SetHandlers(nullptr, nullptr, nullptr);
}

void CBotClient::Log(const QString& line) {
    if (m_callbacks.log)
        m_callbacks.log(line);
}

template <class M> void CBotClient::Send(const M& m) {
    if (m_callbacks.sent) {
        uint16_t type = 0;
        // Messages with a per-instance m_nType, such as the chat line whose type Chat chooses,
        // report that value; all others report the static kType.
        if constexpr (requires { m.m_nType; })
            type = m.m_nType;
        else
            type = M::kType;
        // The body is built for the callback only when a sent callback is set; the connection is
        // handed the message either way.
        const auto body = m.Build();
        m_callbacks.sent(type, body);
    }
    m_connection->Send(m);
}

const TablePerson* CBotClient::Person(uint32_t id) const {
    const auto it = m_persons.find(id);
    // The pointer stays valid only as long as its entry remains in m_persons; the leave and
    // game-end handlers erase entries.
    return it == m_persons.end() ? nullptr : &it->second;
}

void CBotClient::Connect() {
    m_connection->Connect();
}

// ---- the connection's dialogs ---------------------------------------------------

void CBotClient::ShowTimedDialog(const std::string& text, int) {
    Log(QStringLiteral("dialog: ") + QString::fromStdString(platform::gbk::toUtf8(text)));
}

void CBotClient::ShowModalMessage(const std::string& text) {
    // Only these two connection texts count as network faults; other modal messages are just
    // logged.
    if (text == texts::NetworkFault() || text == texts::CannotConnect())
        ++m_nFaults;
    Log(QStringLiteral("message: ") + QString::fromStdString(platform::gbk::toUtf8(text)));
}

void CBotClient::ShowEndMessage(const std::string& text) {
    end(QString::fromStdString(platform::gbk::toUtf8(text)));
}

void CBotClient::CloseTable() {
    end(QStringLiteral("left the table"));
}

void CBotClient::end(const QString& why) {
    // A call made after the view reports the table ended does nothing, so the log line and ended
    // callback are not repeated.
    if (View().ended)
        return;
    m_mirror.End();
    m_connection->State().ended = true;
    Log(QStringLiteral("table ended: ") + why);
    if (m_callbacks.ended)
        m_callbacks.ended(why);
}

// ---- received messages -----------------------------------------------------------

bool CBotClient::HandleMessage(uint16_t type, std::span<const uint8_t> body) {
    if (m_callbacks.received)
        m_callbacks.received(type, body);
    // Every message, table ones included, goes to the mirror first. A billiards message the mirror
    // marks as skipped gets no further handling.
    const tableview::CTakeResult taken = m_mirror.Take(type, body);
    if (GroupOf(type) == MessageGroup::Billiards) {
        if (!taken.skipped)
            HandleBilliards(type, body, taken);
        return true;
    }
    HandleTable(type, body);
    return true;
}

void CBotClient::HandleTable(uint16_t type, std::span<const uint8_t> body) {
    const uint32_t ownId = m_settings.id;
    DispatchFromServer(
        type, body,
        Overloaded{
            [&](const CPerson_State_Server& m) {
                // A watcher never applies a person state as its own, even when the id matches.
                const bool own = m.m_nPersonId == ownId && !m_settings.watcher;
                m_connection->ApplyPersonState(m, own);
                // An end flag ends the table before the "back in the running game" log.
                if (EndsGame(m.m_nEndFlag)) {
                    end(QStringLiteral("network failure ended the game"));
                    return;
                }
                if (own && m.m_nState == PersonState::Back)
                    Log(QStringLiteral("back in the running game"));
            },
            [&](const CGame_Abort_Server& m) {
                m_connection->ApplyGameAbort();
                // Only a failed start-up ends the table, and not while the view is interrupted.
                if (m.m_nMode == AbortMode::StartupFailed && !View().interrupted)
                    end(QStringLiteral("start-up broken off (kind %1)").arg(m.m_nKind));
            },
            [&](const CNo_Server&) { end(QStringLiteral("the server cannot serve the table")); },
            [&](const CGame_End_Server& m) {
                const TablePerson* p = Person(static_cast<uint32_t>(m.m_nPersonId));
                const bool player = p && p->status == PersonState::AtSeat;
                // The table ends when the person is seated, unknown, or the bot itself. A known
                // person who is not at a seat is only removed from m_persons.
                if (player || !p || static_cast<uint32_t>(m.m_nPersonId) == ownId)
                    end(QStringLiteral("game over, reason %1, person %2")
                            .arg(m.m_nReason)
                            .arg(m.m_nPersonId));
                else
                    m_persons.erase(static_cast<uint32_t>(m.m_nPersonId));
            },
            [&](const CPerson_Leave_Server& m) {
                if (m.m_nPersonId == ownId)
                    end(QStringLiteral("left the table"));
                else
                    m_persons.erase(m.m_nPersonId);
            },
            [&](const CPerson_Offline_Server& m) {
                Log(QStringLiteral("person %1 dropped, waiting for him").arg(m.m_nPersonId));
            },
            [&](const CExit_Request& m) {
                // The bot answers other players' requests only. Without a callback the answer is
                // 0.
                if (m.m_nPersonId == ownId || m_settings.watcher)
                    return;
                const int answer =
                    m_callbacks.exitRequested ? m_callbacks.exitRequested(m.m_nPersonId) : 0;
                AnswerExit(m.m_nPersonId, m.m_nSeatNo, answer);
            },
            [&](const CExit_Refused_Server& m) {
                if (m.m_nPersonId == ownId)
                    Log(QStringLiteral("leaving refused until the game is over"));
            },
            [&](const CPerson_List_Server& m) {
                for (const CPersonRecord& r : m.m_Persons)
                    m_persons[r.m_Person.id] = r.m_Person;
            },
            [&](const CWatcher_Arrive_Server& m) {
                m_persons.emplace(m.m_Person.m_Person.id, m.m_Person.m_Person);
            },
            [&](const CMagic_Action_Failed_Server& m) {
                if (m.m_nPersonId == ownId)
                    Log(QStringLiteral("magic action refused (%1)").arg(m.m_nKind));
            },
            [&](const CPlay_Time_Server& m) {
                Log(QStringLiteral("seat %1 play-time notice %2").arg(m.m_nSeatNo).arg(m.m_nKind));
            },
        });
}

void CBotClient::HandleBilliards(uint16_t type, std::span<const uint8_t> body,
                                 const tableview::CTakeResult& taken) {
    DispatchFromServer(type, body,
                       Overloaded{
                           [&](const CAgree_Start& m) {
                               // A start agreement carrying kWrongVersion from any seat ends the
                               // table.
                               if (m.m_nVersion == kWrongVersion)
                                   end(QStringLiteral("wrong version at seat %1").arg(m.m_nSeatNo));
                           },
                           [&](const CScore_List_Server& m) {
                               ++m_nGamesOver;
                               Log(QStringLiteral("game over: seat %1 wins, totals %2 : %3")
                                       .arg(m.m_nWinner)
                                       .arg(m.m_nTotalScore[0])
                                       .arg(m.m_nTotalScore[1]));
                               if (m_callbacks.gameOver)
                                   m_callbacks.gameOver(m);
                           },
                       });
    // Shot counting and recovery come before ScheduleTurn, so the turn is judged on the view after
    // this message.
    if (taken.checked)
        CountShot(*taken.checked);
    if (taken.crossed)
        Log(QStringLiteral("a position message crossed our shot; waiting for its verdict"));
    if (taken.rebuilt)
        ++m_nRecoveries;
    // The shot in flight is replayed by the mirror; the shooter's desk reports it.
    if (taken.ownShotReplayed)
        Report(View().deskStatus == DeskStatus::BreakInFlight);
    if (taken.turnMayChange)
        ScheduleTurn();
}

void CBotClient::CountShot(const tableview::CShotCheck& check) {
    // A recovered shot is passed to the callback but counted neither as compared nor as a
    // mismatch.
    if (!check.recovered) {
        ++m_nCompared;
        if (!check.identical)
            ++m_nMismatches;
    }
    if (m_callbacks.shotChecked)
        m_callbacks.shotChecked(check);
}

void CBotClient::Report(bool isBreak) {
    const desk::ShotOutcome* pending = m_mirror.Pending();
    // Nothing is sent while the mirror holds no pending outcome.
    if (!pending)
        return;
    const desk::ShotOutcome& out = *pending;
    const uint16_t seat = static_cast<uint16_t>(View().mySeat);
    if (isBreak)
        Send(CCrash_End_InStart::FromDesk(seat, 16, out.balls.data(), out.judge));
    else
        Send(CCrash_End_InPlay::FromDesk(seat, 16, out.balls.data(), out.judge));
}

// ---- whose turn -------------------------------------------------------------------

void CBotClient::ScheduleTurn() {
    // The serial is raised even for a watcher or an ended table, so any earlier timer still lands
    // stale. For example, messages scheduling serials 5 and 6 in a row leave only the timer for 6
    // acting, because the one for 5 sees 6 and returns.
    const uint64_t serial = ++m_nTurnSerial;
    if (View().watcher || View().ended)
        return;
    // The owner decides outside the message handler; anything that arrives
    // meanwhile makes this turn stale.
    QTimer::singleShot(0, &m_socket, [this, serial] { TakeTurn(serial); });
}

void CBotClient::TakeTurn(uint64_t serial) {
    // Everything is checked again at fire time, since messages may have arrived in between.
    if (serial != m_nTurnSerial || View().ended || View().interrupted || View().watcher)
        return;
    if (View().deskStatus == DeskStatus::BeforeGame) {
        // Before a game, the agree callback fires only once the game has started and the bot's
        // seat has not agreed yet.
        if (View().gameStarted && !View().agreed[View().mySeat] && m_callbacks.agreeTurn)
            m_callbacks.agreeTurn();
        return;
    }
    if (!View().MyTurn())
        return;
    // No callback is made in any other desk status.
    switch (View().deskStatus) {
    case DeskStatus::BreakAiming:
        if (m_callbacks.breakTurn)
            m_callbacks.breakTurn();
        break;
    case DeskStatus::Aiming:
        if (m_callbacks.shotTurn)
            m_callbacks.shotTurn();
        break;
    case DeskStatus::BallInHand:
        if (m_callbacks.placeTurn)
            m_callbacks.placeTurn();
        break;
    default:
        break;
    }
}

// ---- sending ------------------------------------------------------------------------

void CBotClient::Agree() {
    CAgree_Start m;
    m.m_nSeatNo = static_cast<uint16_t>(View().mySeat);
    Send(m);
}

void CBotClient::Break(const desk::Strike& strike) {
    SendStrike<CTurn_InStart, CCrash_Begin_InStart>(strike, true);
}

void CBotClient::Shoot(const desk::Strike& strike) {
    SendStrike<CTurn_InPlay, CCrash_Begin_InPlay>(strike, false);
}

// What the desk sends at a release: the last cue angle, then the strike; the
// bot then simulates the shot itself and reports it as the desk would.
template <class TTurn, class TBegin>
void CBotClient::SendStrike(const desk::Strike& strike, bool isBreak) {
    const uint16_t seat = static_cast<uint16_t>(View().mySeat);
    TTurn turn;
    turn.m_nSeatNo = seat;
    turn.arc = strike.arc;
    Send(turn);
    TBegin begin;
    begin.m_nSeatNo = seat;
    begin.arc = strike.arc;
    begin.speed = strike.speed;
    begin.z = strike.tip;
    Send(begin);
    // Raising the serial makes any turn already scheduled go stale before the mirror moves on.
    ++m_nTurnSerial;
    m_mirror.Strike(strike, isBreak);
    // Report reads the outcome the mirror holds after Strike, so it must follow it.
    Report(isBreak);
}

void CBotClient::PlaceCueBall(int32_t x, int32_t y) {
    const uint16_t seat = static_cast<uint16_t>(View().mySeat);
    CBall_Moving moving;
    moving.m_nSeatNo = seat;
    moving.x = x;
    moving.y = y;
    // Both messages carry the same spot. The strike waits until the server echoes it.
    Send(moving);
    CBall_Moved moved;
    moved.m_nSeatNo = seat;
    moved.x = x;
    moved.y = y;
    Send(moved);
    ++m_nTurnSerial;
    m_mirror.Placed(); // no input until the server's echo
}

void CBotClient::PassTurn() {
    const uint16_t seat = static_cast<uint16_t>(View().mySeat);
    // The serial rises before the pass goes out. The pass message depends on whether the desk is
    // in ball in hand.
    ++m_nTurnSerial;
    if (View().deskStatus == DeskStatus::BallInHand) {
        CGuo_InMoving m;
        m.m_nSeatNo = seat;
        Send(m);
    } else {
        CGuo_InPlay m;
        m.m_nSeatNo = seat;
        Send(m);
    }
}

void CBotClient::Chat(const std::string& utf8) {
    CChat_Line m;
    // This per-message type is what Send reports to the sent callback.
    m.m_nType = View().handInProgress ? msg::Chat_Line : msg::Chat_Line_Plain;
    m.m_nPersonId = m_settings.id;
    m.m_nSeatNo = static_cast<int16_t>(m_settings.seat);
    m.m_nWatchNo = m_settings.watcher ? 0 : -1;
    m.SetText(platform::gbk::fromUtf8(utf8));
    Send(m);
}

void CBotClient::ExitGame(bool force) {
    CExit_Game m;
    m.m_nPersonId = m_settings.id;
    m.m_nSeatNo = m_settings.seat;
    // The force flag goes out as 1 or 0.
    m.m_nForce = force ? 1 : 0;
    Send(m);
}

void CBotClient::ExitWatch() {
    CExit_Watch m;
    m.m_nPersonId = m_settings.id;
    m.m_nSeatNo = m_settings.seat;
    m.m_nWatchNo = m_settings.watcher ? 0 : -1;
    Send(m);
}

void CBotClient::LeaveSeat() {
    CLeave_Seat m;
    m.m_nPersonId = m_settings.id;
    m.m_nSeatNo = m_settings.seat;
    Send(m);
}

bool CBotClient::RequestExit() {
    CExit_Request m;
    m.m_nPersonId = m_settings.id;
    m.m_nSeatNo = m_settings.seat;
    // Returns whatever the connection returns for the request.
    return m_connection->RequestExit(m);
}

void CBotClient::AnswerExit(uint32_t askerId, int askerSeat, int answer) {
    CExit_Answer m;
    m.m_nPersonId = m_settings.id;
    // The seat, asker seat and answer are narrowed to the message's 16-bit fields.
    m.m_nSeatNo = static_cast<int16_t>(m_settings.seat);
    m.m_nAskerId = askerId;
    m.m_nAskerSeatNo = static_cast<int16_t>(askerSeat);
    m.m_nAnswer = static_cast<int16_t>(answer);
    Send(m);
}

} // namespace bot
