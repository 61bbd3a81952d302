#pragma once
// What the hall window's tests share: an IHallActions that records every
// call, persons and tables made by hand, and a window on a lobby state the
// test fills, shown and active so that focus and keys behave as for a
// player.

#include "tests/support/WaitUntil.h"
#include "tools/hallwindow/core/CLobbyState.h"
#include "tools/hallwindow/core/IHallActions.h"
#include "tools/hallwindow/ui/CHallDialog.h"
#include "tools/hallwindow/ui/CHallWindow.h"
#include "tools/hallwindow/ui/CLobbyPage.h"
#include "tools/hallwindow/ui/CSignInPage.h"
#include "tools/hallwindow/ui/CTableGrid.h"
#include "tools/hallwindow/ui/CTableSpot.h"
#include "tools/hallwindow/ui/CTableTile.h"

#include <QApplication>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace hallwindow::test {

namespace lp = lobbyproto;

struct CSeatCall {
    int table = 0;
    int seat = 0;
    std::optional<QString> password;
    bool operator==(const CSeatCall&) const = default;
};

inline void PrintTo(const CSeatCall& c, std::ostream* os) {
    *os << "table " << c.table << " seat " << c.seat << " password "
        << (c.password ? c.password->toStdString() : std::string("none"));
}

class CRecordingHallActions final : public IHallActions {
public:
    Account remembered;
    std::vector<Account> signIns;
    std::vector<std::pair<Account, NewPerson>> signUps;
    std::vector<int> rooms;
    std::vector<CSeatCall> sits;
    std::vector<CSeatCall> watches;
    std::vector<int> bots;
    std::vector<int> accepted;
    std::vector<int> declined;
    std::vector<QString> said;

    // Run inside every call, as a director that answers at once would.
    std::function<void()> answer;

    Account Remembered() const override { return remembered; }
    void SignIn(const Account& account) override { Record(signIns, account); }
    void SignUp(const Account& account, const NewPerson& person) override {
        Record(signUps, std::pair(account, person));
    }
    void SignOut() override { Record(signOutCalls, 0); }
    void EnterRoom(int room) override { Record(rooms, room); }
    void Sit(int table, int seat, const std::optional<QString>& password) override {
        Record(sits, CSeatCall{table, seat, password});
    }
    void Watch(int table, int seat, const std::optional<QString>& password) override {
        Record(watches, CSeatCall{table, seat, password});
    }
    void OpenPrivate(int, int, const std::optional<QString>&, bool) override {}
    void PlayBot(int level) override { Record(bots, level); }
    void Invite(const QString&) override {}
    void AcceptInvitation(int table) override { Record(accepted, table); }
    void DeclineInvitation(int table) override { Record(declined, table); }
    void Say(const QString& text) override { Record(said, text); }

    int SignOuts() const { return int(signOutCalls.size()); }

private:
    template <class T, class V> void Record(std::vector<T>& calls, V&& value) {
        calls.push_back(std::forward<V>(value));
        if (answer)
            answer();
    }

    std::vector<int> signOutCalls;
};

inline lp::Person person(uint32_t id, const QString& nick, int level = 1, int head = 0) {
    lp::Person p;
    p.id = id;
    p.user = QStringLiteral("user%1").arg(id);
    p.nick = nick;
    p.level = level;
    p.head = head;
    return p;
}

inline lp::TableInfo table(int n, uint32_t a = 0, uint32_t b = 0, int watchers = 0) {
    lp::TableInfo t;
    t.table = n;
    t.seats = {a, b};
    t.watchers = watchers;
    return t;
}

inline QString resourceDir() {
    return QStringLiteral(BILLIARDS_RESOURCE_DIR);
}

class HallWindowTest : public ::testing::Test {
public:
    CLobbyState state;
    CRecordingHallActions actions;
    std::unique_ptr<CHallWindow> window;

    // The window over the state as it is, shown at `size` and active.
    void Open(QSize size = QSize(1280, 1024), const QString& resources = resourceDir()) {
        window = std::make_unique<CHallWindow>(state, actions, resources);
        window->resize(size);
        window->show();
        window->activateWindow();
        ASSERT_TRUE(test_support::waitUntil([&] { return window->isActiveWindow(); }));
        Settle();
    }

    // Runs the posted events (layouts, deferred deletes) to the end.
    static void Settle() {
        for (int k = 0; k < 3; ++k) {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QCoreApplication::processEvents();
        }
    }

    // Signed in as 小红 (id 1) in room 1, whose tables are 1 (小明 at the
    // second seat, 2 watchers), 2 (both seats taken), 3 (free) and 4
    // (private, free), and whose persons are 小红, 小明 and 老王.
    void EnterSampleRoom() {
        lp::Welcome welcome;
        welcome.me = person(1, QStringLiteral("小红"), 2);
        welcome.rooms = {{1, QStringLiteral("新手区"), 3, 4}, {2, QStringLiteral("高手区"), 9, 4}};
        state.Welcomed(welcome);
        lp::RoomState room;
        room.room = 1;
        room.name = QStringLiteral("新手区");
        lp::TableInfo locked = table(4);
        locked.isPrivate = true;
        room.tables = {table(1, 0, 2, 2), table(2, 3, 2), table(3), locked};
        room.persons = {welcome.me, person(2, QStringLiteral("小明"), 4),
                        person(3, QStringLiteral("老王"), 7)};
        state.EnteredRoom(room);
        Settle();
    }

    // `nick` (id `from`) asks the player to `tableNumber` of room 1.
    void Invite(uint32_t from, const QString& nick, int tableNumber) {
        Invitation invitation;
        invitation.from = person(from, nick);
        invitation.room = 1;
        invitation.table = tableNumber;
        state.AddInvitation(invitation);
        Settle();
    }

    // The question the window has open, if any.
    CHallDialog* OpenDialog() const {
        for (CHallDialog* d : window->findChildren<CHallDialog*>())
            if (d->isVisible())
                return d;
        return nullptr;
    }

    // The widgets Tab visits from the window's start, in order.
    std::vector<QWidget*> TabChain() const {
        std::vector<QWidget*> chain;
        for (QWidget* w = window->nextInFocusChain(); w && w != window.get();
             w = w->nextInFocusChain())
            if (w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus))
                chain.push_back(w);
        return chain;
    }

    CLobbyPage& Lobby() const { return *window->LobbyPage(); }
    CSignInPage& SignIn() const { return *window->SignInPage(); }
    CTableGrid& Grid() const { return *Lobby().Grid(); }
    CTableSpot& Spot(int tableNumber, int slot) const {
        CTableTile* tile = Grid().Tile(tableNumber);
        if (!tile)
            throw std::runtime_error("no tile for table " + std::to_string(tableNumber));
        return *tile->Spot(slot);
    }
};

} // namespace hallwindow::test
