#pragma once
// What the hall window knows of the lobby: the own person, the rooms, the
// room entered (its tables and the persons in it), the table the hall has
// handed to the program, the room's chat, the open invitations and the last
// notice. The director fills it with what the lobby says; the window only
// reads it and redraws on its signals. No network, no widgets.

#include "game/lobbyproto/PlayerMessages.h"
#include "game/lobbyproto/Records.h"

#include <QObject>
#include <QString>
#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

namespace hallwindow {

enum class Phase {
    SignedOut, // the sign-in page
    SigningIn, // waiting for the lobby's answer to a sign-in or sign-up
    InLobby,   // signed in, no table handed to the program
    AtTable,   // a table is open in the program (one at a time)
};

struct ChatLine {
    uint32_t from = 0;
    QString nick;
    QString text; // plain text: shown as text, never as markup
    int64_t at = 0;
};

// A person who opened a private table asks this one to it.
struct Invitation {
    lobbyproto::Person from;
    int room = 0;
    int table = 0;
    bool operator==(const Invitation&) const = default;
};

class CLobbyState : public QObject {
    Q_OBJECT
public:
    // How many chat lines are kept (older ones fall out).
    static constexpr std::size_t kChatKept = 200;

    Phase CurrentPhase() const { return m_phase; }
    const lobbyproto::Person& Me() const { return m_me; }
    const std::vector<lobbyproto::RoomInfo>& Rooms() const { return m_rooms; }
    int Room() const { return m_room; } // 0: no room entered
    const QString& RoomName() const { return m_roomName; }
    // The tables of the room entered, by table number.
    const std::vector<lobbyproto::TableInfo>& Tables() const { return m_tables; }
    const lobbyproto::TableInfo* FindTable(int table) const;
    // The persons in the room entered, the own person included.
    const std::vector<lobbyproto::Person>& Persons() const { return m_persons; }
    const lobbyproto::Person* FindPerson(uint32_t id) const;
    // Where a person of the room is, as far as the lobby said.
    std::optional<lobbyproto::Where> WhereIs(uint32_t id) const;
    // The table handed to the program, while Phase::AtTable.
    const std::optional<lobbyproto::SeatInfo>& Seat() const { return m_seat; }
    const std::deque<ChatLine>& Chat() const { return m_chat; }
    const std::vector<Invitation>& Invitations() const { return m_invitations; }
    // The last thing the player must be told (a refusal's text), or empty.
    const QString& Notice() const { return m_notice; }

    // ---- filled by the director --------------------------------------------
    void SetPhase(Phase phase);
    // Back to the sign-in page; the room, tables, chat and invitations go.
    void SignedOut(const QString& why);
    void Welcomed(const lobbyproto::Welcome& welcome);
    void EnteredRoom(const lobbyproto::RoomState& room);
    void LeftRoom();
    void ApplyTable(const lobbyproto::TableInfo& table);
    void ApplyPresence(const lobbyproto::Presence& presence);
    void ApplyMe(const lobbyproto::Person& me);
    void ApplySaid(const lobbyproto::Said& said);
    void AddInvitation(const Invitation& invitation); // a repeat replaces the earlier one
    void RemoveInvitation(int table);
    void Seated(const lobbyproto::SeatInfo& seat); // Phase::AtTable
    void TableClosed();                            // back to Phase::InLobby
    void SetNotice(const QString& text);           // empty clears it

signals:
    void PhaseChanged();
    void RoomsChanged();
    void RoomChanged(); // another room entered or left: everything of the room changed
    void TableUpdated(int table);
    void PersonsChanged();
    void MeChanged();
    void ChatAdded();
    void InvitationsChanged();
    void NoticeChanged();

private:
    void KeepPerson(const lobbyproto::Person& person);

    Phase m_phase = Phase::SignedOut;
    lobbyproto::Person m_me;
    std::vector<lobbyproto::RoomInfo> m_rooms;
    int m_room = 0;
    QString m_roomName;
    std::vector<lobbyproto::TableInfo> m_tables;
    std::vector<lobbyproto::Person> m_persons;
    std::vector<std::pair<uint32_t, lobbyproto::Where>> m_where;
    std::optional<lobbyproto::SeatInfo> m_seat;
    std::deque<ChatLine> m_chat;
    std::vector<Invitation> m_invitations;
    QString m_notice;
};

} // namespace hallwindow
