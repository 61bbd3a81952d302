#pragma once
// Records the bots the lobby would run.

#include "tools/lobby/service/IBotRunner.h"

#include <vector>

namespace lobby::test {

class CRecordingBots : public IBotRunner {
public:
    bool Start(const CBotStart& bot) override {
        started.push_back(bot);
        return true;
    }
    void Stop(const QByteArray& grant) override { stopped.push_back(grant); }

    std::vector<CBotStart> started;
    std::vector<QByteArray> stopped;
};

} // namespace lobby::test
