/*
 * Plays one pilot table against a table server: two bot players, each choosing shots with its own
 * seeded brain, and an optional watcher. Billiards messages the seats send and receive go to
 * m_recorder. Once every seat's connection has ended, Finish hands the recorded games to `done`,
 * with an error unless kGames were played from one rack.
 */
#include "bench/load/CPilotTable.h"

#include "game/protocol/MessageTable.h"

namespace load {

struct CPilotTable::CSeat {
    // Members are built in declaration order: player takes client, and its lambda uses brain, so
    // both must come first.
    explicit CSeat(const bot::CBotSettings& s, uint32_t seed)
        : client(s), brain([seed] {
              brain::BrainSettings b;
              b.level = 5;
              b.seed = seed;
              return b;
          }()),
          player(client, [this](const brain::ShotRequest& r) { return brain.Choose(r); }) {}
    bot::CBotClient client;
    brain::CShotBrain brain;
    bot::CBotPlayer player;
};

CPilotTable::CPilotTable(const bot::CBotSettings& base, uint32_t firstId, bool withWatcher,
                         Done done)
    : m_done(std::move(done)) {
    // Roles below kWatcher sit in the seat of their number and the last role watches; ids run from
    // firstId by role.
    const int n = withWatcher ? 3 : 2;
    // With no watcher, nothing waits for one.
    m_bWatcherIn = !withWatcher;
    for (int role = 0; role < n; ++role) {
        bot::CBotSettings s = base;
        s.id = firstId + static_cast<uint32_t>(role);
        s.seat = role < kWatcher ? static_cast<uint16_t>(role) : 0;
        s.watcher = role >= kWatcher;
        m_seats.push_back(std::make_unique<CSeat>(s, 17u + static_cast<uint32_t>(role)));
        CSeat& seat = *m_seats.back();
        bot::CBotCallbacks& cb = seat.client.Callbacks();
        const Role r = static_cast<Role>(role);
        cb.received = [this, r](uint16_t type, std::span<const uint8_t> body) {
            // The watcher's first message counts as its arrival; players whose agree turn came
            // before it agree now.
            if (r == kWatcher && !m_bWatcherIn) {
                m_bWatcherIn = true;
                for (bot::CBotClient* c : m_waitingToAgree)
                    c->Agree();
                m_waitingToAgree.clear();
            }
            if (protocol::GroupOf(type) == protocol::MessageGroup::Billiards)
                m_recorder.Received(r, type, body);
        };
        // Judged once every seat has seen the table end: each connection's
        // last messages may still be on their way when the first one ends.
        cb.ended = [this](const QString& why) {
            if (m_why.isEmpty())
                m_why = why;
            if (++m_nEnded < static_cast<int>(m_seats.size()))
                return;
            Finish(m_recorder.GamesDone() >= kGames
                       ? QString()
                       : QStringLiteral("the pilot table ended early: ") + m_why);
        };
        // The watcher only listens: nothing it sends is recorded, and it takes no turns.
        if (s.watcher)
            continue;
        cb.sent = [this, r](uint16_t type, std::span<const uint8_t> body) {
            m_recorder.Sent(r, type, body);
        };
        cb.agreeTurn = [this, &seat] {
            // No further agreeing once this seat has played kGames.
            if (seat.client.GamesOver() >= kGames)
                return;
            if (m_bWatcherIn)
                seat.client.Agree();
            else
                m_waitingToAgree.push_back(&seat.client);
        };
        cb.breakTurn = [&seat] { seat.player.Break(); };
        cb.shotTurn = [&seat] { seat.player.Shoot(); };
        cb.placeTurn = [&seat] { seat.player.PlaceCueBall(); };
        cb.gameOver = [this, &seat](const protocol::CScore_List_Server&) {
            // Only the seat-0 player leaves, once it has seen kGames games end.
            if (seat.client.GamesOver() >= kGames && seat.client.Settings().seat == 0)
                seat.client.ExitGame(false);
        };
    }
}

CPilotTable::~CPilotTable() = default;

void CPilotTable::Start() {
    for (auto& s : m_seats)
        s->client.Connect();
}

void CPilotTable::Finish(const QString& error) {
    if (m_bFinished)
        return;
    m_bFinished = true;
    QString why = error;
    // A table that played all its games still fails when the recorder does not find one rack
    // throughout.
    if (why.isEmpty() && !m_recorder.OneRack())
        why = QStringLiteral("the server dealt different racks (its config needs rackSeed), or "
                             "the black went down on the break");
    m_done(m_recorder.Games(), why);
}

} // namespace load
