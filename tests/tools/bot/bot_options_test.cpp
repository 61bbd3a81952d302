/*
 * Checks ParseBotOptions, which fills a CBotOptions from argument strings, or returns false with a
 * non-empty error. One test reads a full command line, including splitting "--server" into host
 * and port; the other feeds rejected lines and --help.
 */
#include "tools/bot/CBotOptions.h"

#include <gtest/gtest.h>

namespace bot {
namespace {

TEST(BotOptions, ACompleteCommandLine) {
    CBotOptions o;
    std::string error;
    ASSERT_TRUE(ParseBotOptions({"--server", "127.0.0.1:7100", "--id", "7", "--desk", "3", "--seat",
                                 "1", "--watch", "--level", "2", "--games", "5"},
                                o, error))
        << error;
    EXPECT_EQ(o.settings.host, "127.0.0.1");
    EXPECT_EQ(o.settings.port, 7100);
    EXPECT_EQ(o.settings.id, 7u);
    EXPECT_EQ(o.settings.desk, 3);
    EXPECT_EQ(o.settings.seat, 1);
    EXPECT_TRUE(o.settings.watcher);
    EXPECT_EQ(o.level, 2);
    EXPECT_EQ(o.games, 5);
    // No "--seed" was given, yet the seed must be non-zero.
    EXPECT_NE(o.seed, 0u);
}

TEST(BotOptions, BadCommandLines) {
    // Each line fails for one reason: no arguments, no --server or --id, a port or host missing,
    // port 0, id 0, seat 2, level 6, negative games, a number with trailing text, an unknown flag,
    // or a flag with no value.
    const std::vector<std::vector<std::string>> bad = {
        {},
        {"--id", "1"},
        {"--server", "host:1"},
        {"--server", "host", "--id", "1"},
        {"--server", "host:0", "--id", "1"},
        {"--server", ":80", "--id", "1"},
        {"--server", "host:80", "--id", "0"},
        {"--server", "host:80", "--id", "1", "--seat", "2"},
        {"--server", "host:80", "--id", "1", "--level", "6"},
        {"--server", "host:80", "--id", "1", "--games", "-1"},
        {"--server", "host:80", "--id", "1x"},
        {"--server", "host:80", "--id", "1", "--what"},
        {"--server", "host:80", "--id"},
    };
    for (const auto& args : bad) {
        CBotOptions o;
        std::string error;
        EXPECT_FALSE(ParseBotOptions(args, o, error));
        EXPECT_FALSE(error.empty());
    }
    CBotOptions o;
    std::string error;
    // --help alone is accepted, though --server and --id are missing.
    EXPECT_TRUE(ParseBotOptions({"--help"}, o, error));
    EXPECT_TRUE(o.help);
}

} // namespace
} // namespace bot
