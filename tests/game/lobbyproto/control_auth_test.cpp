// The control connection's proof: only the holder of the secret can answer a
// nonce, and each nonce asks for a new answer.
#include "game/lobbyproto/ControlAuth.h"
#include "game/lobbyproto/Limits.h"

#include <gtest/gtest.h>

namespace lobbyproto {
namespace {

TEST(ControlAuth, TheMacProvesTheSecretForThisNonceOnly) {
    const QByteArray secret = "table servers' secret";
    const QByteArray nonce = RandomToken();
    const QByteArray mac = ControlMac(secret, nonce);
    EXPECT_EQ(mac.size(), kTokenBytes);
    EXPECT_TRUE(MacMatches(secret, nonce, mac));
    EXPECT_FALSE(MacMatches("table servers' secreT", nonce, mac));
    EXPECT_FALSE(MacMatches(secret, RandomToken(), mac));
    EXPECT_FALSE(MacMatches(secret, nonce, mac.left(31)));
    EXPECT_FALSE(MacMatches(secret, nonce, QByteArray()));
    QByteArray flipped = mac;
    flipped[0] = static_cast<char>(flipped[0] ^ 1);
    EXPECT_FALSE(MacMatches(secret, nonce, flipped));
}

TEST(ControlAuth, TokensAreFullLengthAndNeverRepeat) {
    const QByteArray a = RandomToken(), b = RandomToken();
    EXPECT_EQ(a.size(), kTokenBytes);
    EXPECT_NE(a, b);
}

} // namespace
} // namespace lobbyproto
