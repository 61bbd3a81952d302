#pragma once
// The pilot: one table of two bots (and a watcher) that simulate and choose
// every shot, as billiards-bot does, playing two games (one per breaker)
// while the recorder keeps what each role received and sent: the script
// every load table then plays without simulating.

#include "bench/load/LoadScript.h"
#include "game/brain/CShotBrain.h"
#include "tools/bot/CBotPlayer.h"
#include "tools/bot/client/CBotClient.h"

#include <QString>
#include <functional>
#include <memory>
#include <vector>

namespace load {

class CPilotTable {
public:
    // `done` is called once: with the games, or with an error.
    using Done = std::function<void(const std::vector<CGameScript>& games, const QString& error)>;

    CPilotTable(const bot::CBotSettings& base, uint32_t firstId, bool withWatcher, Done done);
    ~CPilotTable();
    CPilotTable(const CPilotTable&) = delete;
    CPilotTable& operator=(const CPilotTable&) = delete;

    void Start();

private:
    static constexpr int kGames = 2;
    void Finish(const QString& error);

    struct CSeat;
    CScriptRecorder m_recorder;
    // The players agree only once the watcher is in: one who came to a
    // running game would have every desk rebuild its table.
    bool m_bWatcherIn = true;
    std::vector<bot::CBotClient*> m_waitingToAgree;
    std::vector<std::unique_ptr<CSeat>> m_seats;
    Done m_done;
    int m_nEnded = 0;
    QString m_why; // the first seat's reason for the end
    bool m_bFinished = false;
};

} // namespace load
