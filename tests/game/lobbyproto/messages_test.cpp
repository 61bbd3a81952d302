// Every message survives the trip through the wire unchanged, and the
// dispatcher finds each by its type on the side that receives it.
#include "game/lobbyproto/Dispatch.h"
#include "game/lobbyproto/ErrorCodes.h"

#include <gtest/gtest.h>

namespace lobbyproto {
namespace {

// Only the user and nick depend on id; the other fields are fixed, and the last is the largest
// value a uint32_t holds, to test the top of its range.
Person SamplePerson(uint32_t id) {
    // The fields are given by position, so this list must follow Person's field order; the
    // negative value tests that a signed field keeps its sign.
    return Person{id,
                  QStringLiteral("lee_%1").arg(id),
                  QStringLiteral("小李%1").arg(id),
                  1,
                  12,
                  3,
                  -40,
                  5,
                  2,
                  1,
                  4294967295u};
}

// Encodes `m`, reads it back through the receiving side's dispatcher and
// encodes what came out: the two frames must be the same bytes.
template <class List, class M> void ExpectRoundTrip(List list, const M& m) {
    // A non-default seq, 77, shows that the envelope carries seq through and that parsing does not
    // reset it.
    const QByteArray wire = Encode(m, 77);
    QString error;
    const std::optional<Envelope> e = ParseEnvelope(wire, error);
    ASSERT_TRUE(e) << error.toStdString();
    EXPECT_EQ(e->seq, 77);
    QByteArray again;
    // Dispatch decodes the envelope as whichever type in `list` matches its type name and passes
    // the result to the handler; if it picks a different type, `again` stays empty and the byte
    // comparison below fails.
    const DispatchFault fault = Dispatch(
        list, *e,
        [&](auto decoded) {
            // The generic lambda is instantiated for every type in the list, and if constexpr
            // keeps all but M as empty bodies.
            if constexpr (std::is_same_v<decltype(decoded), M>)
                again = Encode(decoded, 77);
        },
        error);
    ASSERT_EQ(fault, DispatchFault::None) << error.toStdString() << " in " << wire.toStdString();
    // Comparing bytes instead of fields catches any field that decoding drops or alters, and it
    // requires Encode to produce the same bytes for equal messages.
    EXPECT_EQ(again, wire);
}

TEST(LobbyMessages, PlayerRequestsRoundTrip) {
    // PlayerRequests is the list of message types a player may send to the lobby.
    const PlayerRequests in;
    ExpectRoundTrip(in, SignUp{QStringLiteral("Lee.2"), QStringLiteral("correct horse"),
                               QStringLiteral("球手甲"), 0, 999});
    ExpectRoundTrip(in, SignIn{QStringLiteral("lee"), QStringLiteral("pässwörd")});
    ExpectRoundTrip(in, Enter{99});
    ExpectRoundTrip(in, Sit{12, 1, QStringLiteral("暗号")});
    // The same message with the optional password left absent, which must stay absent after the
    // trip.
    ExpectRoundTrip(in, Sit{1, 0, std::nullopt});
    // Only the table is set here; every other field keeps its default and must round-trip too.
    Watch watch;
    watch.table = 999;
    ExpectRoundTrip(in, watch);
    ExpectRoundTrip(
        in, Open{3, 0, std::nullopt, {QStringLiteral("amy"), QStringLiteral("bob")}, false});
    ExpectRoundTrip(in, Invite{{QStringLiteral("amy"), QStringLiteral("Bob.2")}});
    ExpectRoundTrip(in, Decline{99, 999});
    ExpectRoundTrip(in, Bot{4, 5});
    ExpectRoundTrip(in, Say{QStringLiteral("<b>不是标记</b> & \"引号\"")});
    ExpectRoundTrip(in, Leave{});
    ExpectRoundTrip(in, SignOut{});
}

TEST(LobbyMessages, PlayerEventsRoundTrip) {
    const PlayerEvents in;
    ExpectRoundTrip(in, Welcome{SamplePerson(7), {{1, QStringLiteral("新手房"), 20, 30}}});
    ExpectRoundTrip(in, RoomState{2,
                                  QStringLiteral("高手房"),
                                  {{1, {7, 0}, 2, true, false}, {2, {0, 0}, 0, false, true}},
                                  {SamplePerson(7), SamplePerson(8)}});
    ExpectRoundTrip(in, SeatGiven{{1,
                                   4,
                                   1,
                                   false,
                                   QStringLiteral("10.0.0.5"),
                                   7101,
                                   65535,
                                   {SamplePerson(7)},
                                   INT64_C(1796000000000),
                                   {7, 0}}});
    ExpectRoundTrip(in, Presence{SamplePerson(8), true, Where{3, 0, true}});
    ExpectRoundTrip(in, Presence{SamplePerson(8), false, std::nullopt});
    ExpectRoundTrip(in, Said{8, QStringLiteral("小李"), QStringLiteral("好球"), 1});
    ExpectRoundTrip(in, PersonChanged{SamplePerson(9)});
    ExpectRoundTrip(in, Invitation{SamplePerson(8), 2, 17});
    ExpectRoundTrip(in, InviteSent{{QStringLiteral("amy"), QStringLiteral("bob")}});
    // An empty name list must survive as an empty list.
    ExpectRoundTrip(in, InviteSent{}); // nobody was told
    ExpectRoundTrip(in, Declined{SamplePerson(9), 17});
    ExpectRoundTrip(in, DeclineSent{});
    // MakeError builds the Error message for a code, so errors travel like any other player event.
    ExpectRoundTrip(in, MakeError(ErrorCode::SeatTaken));
}

TEST(LobbyMessages, ControlMessagesRoundTrip) {
    // A full-length token made of one repeated byte.
    const QByteArray token = QByteArray(kTokenBytes, '\x5a');
    // ServerOrders and ServerReports are the two directions of the control link, and each message
    // is dispatched through the list of the side that receives it.
    ExpectRoundTrip(ServerOrders{}, Challenge{token});
    ExpectRoundTrip(ServerOrders{}, Grant{token, SamplePerson(3), 12, 1, true, 5});
    ExpectRoundTrip(ServerOrders{}, Revoke{token});
    ExpectRoundTrip(ServerOrders{}, Ack{QStringLiteral("east-1700000000000-12-3")});
    ExpectRoundTrip(
        ServerReports{},
        Register{QStringLiteral("east"), QStringLiteral("pool.example.org"), 7100, 500, token});
    // The first Register sends no desk list; this one names desks, so both forms are covered.
    ExpectRoundTrip(
        ServerReports{},
        Register{QStringLiteral("east"), QStringLiteral("h"), 7100, 500, token, {1, 7, 65535}});
    ExpectRoundTrip(ServerReports{}, Admitted{token});
    ExpectRoundTrip(ServerReports{}, SeatLeft{3, 12});
    ExpectRoundTrip(ServerReports{},
                    DeskUse{12, true, {{3, 0, false}, {4, 1, false}, {5, 1, true}}});
    ExpectRoundTrip(ServerReports{}, DeskUse{12, false, {}});
    ExpectRoundTrip(
        ServerReports{},
        Result{QStringLiteral("r1"), 4, {{3, Outcome::Win, 25}, {4, Outcome::Escape, -25}}});
}

// The frame is written with single quotes and converted to double quotes afterwards, so no
// escaping is needed; it has no desks key at all.
TEST(LobbyMessages, ARegistrationWithoutDesksHasNoneInUse) {
    // What servers sent before they named their desks in use.
    const QByteArray wire = QByteArray("{'type':'register','name':'east','host':'h','port':7100,"
                                       "'tables':5,'mac':'" +
                                       QByteArray(64, 'a') + "'}")
                                .replace('\'', '"');
    QString error;
    const std::optional<Envelope> e = ParseEnvelope(wire, error);
    ASSERT_TRUE(e);
    // Decoding straight to Register, without Dispatch, checks that an absent desks key is read as
    // an empty list instead of being refused.
    const std::optional<Register> r = Decode<Register>(*e, error);
    ASSERT_TRUE(r) << error.toStdString();
    EXPECT_TRUE(r->desks.empty());
}

TEST(LobbyMessages, ATypeIsKnownOnlyOnTheSideThatReceivesIt) {
    QString error;
    // A grant is a ServerOrders message and is not in PlayerRequests.
    const std::optional<Envelope> e = ParseEnvelope(Encode(Grant{}), error);
    ASSERT_TRUE(e);
    // A player sending a grant to the lobby is sending an unknown message.
    EXPECT_EQ(Dispatch(
                  PlayerRequests{}, *e, [](auto) {}, error),
              DispatchFault::UnknownType);
    // The error names the unknown type, so the message that was refused can be identified.
    EXPECT_NE(error.indexOf(QLatin1String("grant")), -1);
}

TEST(LobbyErrorCodes, EveryCodeHasANameAndAText) {
    // The loop reaches every code only if the codes run from 0 without gaps and NotAtTable is the
    // highest.
    for (int i = 0; i <= static_cast<int>(ErrorCode::NotAtTable); ++i) {
        const auto code = static_cast<ErrorCode>(i);
        // CodeFromName must invert CodeName for every code, or a code read off the wire would come
        // back as a different one.
        EXPECT_EQ(CodeFromName(CodeName(code)), code);
        // Each code's name must itself pass the rule for code text, so it is never refused when it
        // is sent.
        EXPECT_TRUE(TextFault(TextKind::Code, CodeName(code)).isEmpty());
        EXPECT_FALSE(ErrorText(code).isEmpty());
    }
    EXPECT_EQ(ErrorText(ErrorCode::WrongPassword), QStringLiteral("用户名或密码错误"));
    EXPECT_EQ(ErrorText(ErrorCode::NotAtTable), QStringLiteral("您不在桌子上"));
    // A detail never makes the error too long to be read back.
    const Error long_ = MakeError(ErrorCode::BadMessage, QString(500, QLatin1Char('x')));
    QString error;
    const std::optional<Envelope> e = ParseEnvelope(Encode(long_), error);
    ASSERT_TRUE(e);
    EXPECT_TRUE(Decode<Error>(*e, error)) << error.toStdString();
}

// A seat's answer names everyone at the table: with every watcher a table
// admits, each with the longest names and figures there are, it still fits
// in one message (a hall closes a connection that sends a longer one).
TEST(LobbyMessages, AFullTablesSeatAnswerFitsInOneMessage) {
    SeatGiven given;
    // Every seat field is at its widest: a host name of kHostMax characters and the highest port
    // values.
    given.seat = {99, 999, 1, true, QString(kHostMax, QLatin1Char('h')), 65535, 65535, {}, 0, {}};
    // Two players plus the most watchers a table admits, each made as large as the rules allow.
    for (uint32_t i = 0; i < 2 + kTableWatchersMax; ++i) {
        Person p = SamplePerson(4294967295u - i);
        p.user = QString(kUserMax, QLatin1Char('u'));
        p.nick = QString(kNickMax, QChar(0x9F98)); // three bytes each in UTF-8
        p.head = kHeadMax;
        p.level = kLevelMax;
        p.score = INT32_MIN;
        p.wins = p.losses = p.draws = p.escapes = 4294967295u;
        given.seat.persons.push_back(p);
    }
    // 2^53 is where doubles stop representing every integer exactly, so this is the largest expiry
    // a JSON number can carry without loss.
    given.seat.expires = INT64_C(1) << 53;
    given.seat.seats = {4294967295u, 4294967294u};
    // The largest int32 seq, which has the most digits a seq can have.
    const QByteArray wire = Encode(given, 2147483647);
    // The encoded frame may be at most kMaxMessageBytes, the same limit the receiving side
    // enforces.
    EXPECT_LE(wire.size(), kMaxMessageBytes);
    QString error;
    const std::optional<Envelope> e = ParseEnvelope(wire, error);
    ASSERT_TRUE(e) << error.toStdString();
    const std::optional<SeatGiven> back = Decode<SeatGiven>(*e, error);
    ASSERT_TRUE(back) << error.toStdString();
    // The whole seat is compared after decoding, so nothing was shortened to make it fit.
    EXPECT_EQ(back->seat, given.seat);
}

} // namespace
} // namespace lobbyproto
