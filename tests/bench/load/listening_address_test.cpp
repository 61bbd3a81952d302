// The address a started server or lobby prints: only a whole, valid
// "listening HOST:PORT" line is taken, and a refused one sets nothing.

#include "bench/load/CSpawnedProcess.h"

#include <gtest/gtest.h>

namespace load {
namespace {

TEST(ListeningAddress, OnlyAValidLineIsTaken) {
    struct Case {
        const char* line;
        bool ok;
        const char* host;
        long port;
    };
    const Case cases[] = {
        {"listening 127.0.0.1:7100", true, "127.0.0.1", 7100},
        {"listening 0.0.0.0:65535\r", true, "0.0.0.0", 65535},
        {"listening ::1:7300", true, "::1", 7300},
        {"listening 127.0.0.1:0", false, "", 0},
        {"listening 127.0.0.1:65536", false, "", 0},
        {"listening 127.0.0.1:7x", false, "", 0},
        {"listening 127.0.0.1", false, "", 0},
        {"listening :7100", false, "", 0},
        {"starting on 127.0.0.1:7100", false, "", 0},
    };
    for (const Case& c : cases) {
        QString host = QStringLiteral("unset");
        long port = -1;
        EXPECT_EQ(ListeningAddress(QByteArray(c.line), host, port), c.ok) << c.line;
        EXPECT_EQ(host, c.ok ? QString::fromLatin1(c.host) : QStringLiteral("unset")) << c.line;
        EXPECT_EQ(port, c.ok ? c.port : -1) << c.line;
    }
}

} // namespace
} // namespace load
