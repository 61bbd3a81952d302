// A writer killed at random moments loses nothing it acknowledged, and leaves
// figures that agree with the stored results and a sound database file.

#include "StoreBackends.h"
#include "tests/support/WaitUntil.h"
#include "tools/lobby/store/CLobbyStore.h"

#include <QProcess>
#include <QRandomGenerator>
#include <gtest/gtest.h>

namespace {

// Each of five rounds starts a writer process on one SQLite file, kills it partway through, and
// then checks the file two ways: with a raw connection, and through a store opened anew on the
// figures it keeps.
TEST(StoreKill, AcknowledgedResultsSurviveSigkill) {
    CSqliteBackend backend;
    const lobby::CStoreConfig config = backend.Config();
    uint32_t winner = 0, loser = 0;
    {
        // Signing up hashes a password, so the setup store asks for one pass over 8192 bytes. It
        // is closed at the end of the block, before any writer opens the file.
        lobby::CStoreConfig cheap = config;
        cheap.hashPasses = 1;
        cheap.hashMemoryBytes = 8192;
        QString error;
        auto store = lobby::CLobbyStore::Open(cheap, error);
        ASSERT_NE(store, nullptr) << error.toStdString();
        // Each pair holds a name and the variable its new id goes into, so both accounts are made
        // by one loop.
        for (const auto& [user, id] : {std::pair{"winner", &winner}, std::pair{"loser", &loser}}) {
            const lobbyproto::SignUp request{
                QString::fromLatin1(user), QStringLiteral("password-1"), QStringLiteral("n"), 0, 0};
            const auto person = store->SignUp(request);
            ASSERT_TRUE(std::holds_alternative<lobbyproto::Person>(person));
            *id = std::get<lobbyproto::Person>(person).id;
        }
    }

    // The seed goes into every failure message, so a failing run shows which kill points it drew.
    const quint32 seed = QRandomGenerator::global()->generate();
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    QRandomGenerator random(seed);
    QStringList acknowledged;
    // The first round is killed while the writer still opens the database.
    for (int round = 0; round < 5; ++round) {
        // killAfter counts whole lines. With 0 the wait is met at once; later rounds wait for 1 to
        // 39 acknowledged results, since bounded excludes its upper end.
        const int killAfter = round == 0 ? 0 : random.bounded(1, 40);
        QProcess writer;
        // The prefix r0…r4 keeps each round's result ids apart from earlier rounds', so the same
        // id never meets the store twice.
        writer.start(QStringLiteral(STORE_WRITER),
                     {config.path, QStringLiteral("r%1").arg(round), QString::number(winner),
                      QString::number(loser)});
        ASSERT_TRUE(writer.waitForStarted());
        QByteArray out;
        // Output is drained on each poll. The wait also ends if the writer exits by itself, and
        // the next assertion then fails with its stderr.
        ASSERT_TRUE(test_support::waitUntil(
            [&] {
                out += writer.readAllStandardOutput();
                return out.count('\n') >= killAfter || writer.state() == QProcess::NotRunning;
            },
            60000));
        ASSERT_EQ(writer.state(), QProcess::Running) << writer.readAllStandardError().data();
        writer.kill(); // SIGKILL
        ASSERT_TRUE(writer.waitForFinished());
        out += writer.readAllStandardOutput();
        // A line cut short was not acknowledged.
        const QList<QByteArray> lines = out.left(out.lastIndexOf('\n') + 1).split('\n');
        for (const QByteArray& line : lines) {
            if (!line.isEmpty())
                acknowledged << QString::fromLatin1(line);
        }

        // The connection is opened only after the kill, while no store has the file open.
        CRawConnection raw(config);
        EXPECT_EQ(raw.Value(QStringLiteral("PRAGMA integrity_check")).toString(),
                  QStringLiteral("ok"));
        // acknowledged builds up across rounds, so each later kill is checked against the ids of
        // every earlier round as well.
        for (const QString& id : acknowledged) {
            EXPECT_EQ(
                raw.Value(
                       QStringLiteral("SELECT COUNT(*) FROM results WHERE result = '%1'").arg(id))
                    .toInt(),
                1)
                << id.toStdString() << " was acknowledged";
        }
        // Each round may have committed one result whose line was never printed. For example,
        // after round 2 with 20 ids acknowledged, between 20 and 23 rows are allowed.
        const int stored = raw.Value(QStringLiteral("SELECT COUNT(*) FROM results")).toInt();
        EXPECT_GE(stored, acknowledged.size());
        EXPECT_LE(stored, acknowledged.size() + round + 1) << "at most one unacknowledged a round";
        // Each stored result has exactly two player rows, so a result cut in half by the kill
        // would show up here.
        EXPECT_EQ(raw.Value(QStringLiteral("SELECT COUNT(*) FROM result_players")).toInt(),
                  2 * stored);

        QString error;
        auto store = lobby::CLobbyStore::Open(config, error);
        ASSERT_NE(store, nullptr) << error.toStdString();
        const auto w = store->PersonById(winner), l = store->PersonById(loser);
        ASSERT_TRUE(w && l);
        // The writer scores 3 for the win and -1 for the loss. So with 12 results stored, the
        // winner has 12 wins and 36 points, and the loser has 12 losses and -12.
        EXPECT_EQ(w->wins, static_cast<uint32_t>(stored));
        EXPECT_EQ(w->score, 3 * stored);
        EXPECT_EQ(l->losses, static_cast<uint32_t>(stored));
        EXPECT_EQ(l->score, -stored);
    }
}

} // namespace
