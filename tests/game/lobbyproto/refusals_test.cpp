// What the lobby and the table servers refuse: frames that are not messages,
// and messages whose fields break their rule. Each case names the part of
// the error that must point at the fault.
#include "game/lobbyproto/Dispatch.h"
#include "game/lobbyproto/Limits.h"

#include <gtest/gtest.h>

namespace lobbyproto {
namespace {

// One frame that must be refused before any message is decoded, together with a fragment the error
// must contain.
struct FrameCase {
    const char* what;
    QByteArray frame;
    const char* error;
};

TEST(LobbyRefusals, FramesThatAreNotMessages) {
    // Cases include frames that are valid JSON but not objects, a seq that is negative,
    // fractional, huge or a string, and a type name of 33 characters, which is already too long.
    const FrameCase cases[] = {
        {"too large", "{\"type\":\"ping\",\"x\":\"" + QByteArray(kMaxMessageBytes, 'a') + "\"}",
         "longer than"},
        {"not JSON", "{\"type\":", "not JSON"},
        {"a list", "[{\"type\":\"ping\"}]", "not a JSON object"},
        {"a string", "\"ping\"", "not JSON"},
        {"no type", "{\"seq\":1}", "type"},
        {"type a number", "{\"type\":5}", "type"},
        {"type too long", "{\"type\":\"" + QByteArray(33, 'p') + "\"}", "type"},
        {"negative seq", "{\"type\":\"ping\",\"seq\":-1}", "seq"},
        {"fractional seq", "{\"type\":\"ping\",\"seq\":1.5}", "seq"},
        {"huge seq", "{\"type\":\"ping\",\"seq\":1e300}", "seq"},
        {"seq a string", "{\"type\":\"ping\",\"seq\":\"1\"}", "seq"},
    };
    for (const FrameCase& c : cases) {
        QString error;
        EXPECT_FALSE(ParseEnvelope(c.frame, error)) << c.what;
        // indexOf accepts the fragment anywhere in the error, unlike the field cases below, which
        // require it at the start.
        EXPECT_NE(error.indexOf(QLatin1String(c.error)), -1)
            << c.what << ": " << error.toStdString();
    }
}

struct FieldCase {
    const char* what;
    const char* json; // with single quotes for double ones
    const char* error;
};

// Each case is one message a player could send; all must be refused as bad
// fields, the error naming the field.
TEST(LobbyRefusals, PlayerFieldsOutOfRule) {
    // Built from one CJK character repeated, so the limit is counted in characters; sixteen of
    // them pass below.
    const QString longNick = QString(17, QChar(0x4e2d)); // 17 characters
    // The edges sit between neighbouring cases: user 'ab' is refused while 'abc' passes in the
    // short-password case, and password '1234567' is refused while '12345678' passes elsewhere.
    const FieldCase cases[] = {
        {"short user", "{'type':'signin','user':'ab','password':'12345678'}", "user"},
        {"user with a space", "{'type':'signin','user':'a b c','password':'12345678'}", "user"},
        {"user not ASCII", "{'type':'signin','user':'李小龙abc','password':'12345678'}", "user"},
        {"user missing", "{'type':'signin','password':'12345678'}", "user is missing"},
        {"short password", "{'type':'signin','user':'abc','password':'1234567'}", "password"},
        {"password a number", "{'type':'signin','user':'abc','password':12345678}", "password"},
        {"nick GBK cannot hold",
         "{'type':'signup','user':'abc','password':'12345678','nick':'😀','sex':0,'head':0}",
         "nick"},
        {"nick with a tab",
         "{'type':'signup','user':'abc','password':'12345678','nick':'a\\tb','sex':0,'head':0}",
         "nick"},
        {"sex 2",
         "{'type':'signup','user':'abc','password':'12345678','nick':'ab','sex':2,'head':0}",
         "sex"},
        {"table 0", "{'type':'sit','table':0,'seat':0}", "table"},
        {"seat 2", "{'type':'sit','table':1,'seat':2}", "seat"},
        {"seat 0.5", "{'type':'sit','table':1,'seat':0.5}", "seat"},
        {"seat a string", "{'type':'sit','table':1,'seat':'1'}", "seat"},
        {"seat true", "{'type':'watch','table':1,'seat':true}", "seat"},
        {"empty table password", "{'type':'sit','table':1,'seat':0,'password':''}", "password"},
        {"bot level 6", "{'type':'bot','table':1,'level':6}", "level"},
        {"room 100", "{'type':'enter','room':100}", "room"},
        {"empty chat", "{'type':'say','text':''}", "text"},
        {"chat with a new line", "{'type':'say','text':'a\\nb'}", "text"},
        {"invite not a list", "{'type':'open','table':1,'seat':0,'invite':'amy','watchers':true}",
         "invite"},
        {"invite of a number", "{'type':'open','table':1,'seat':0,'invite':[5],'watchers':true}",
         "invite"},
        {"watchers missing", "{'type':'open','table':1,'seat':0}", "watchers"},
        {"invite without users", "{'type':'invite'}", "users is missing"},
        {"invite of nobody", "{'type':'invite','users':[]}", "users has fewer than 1"},
        {"invite of a bad name", "{'type':'invite','users':['amy','a b']}", "users entry 1"},
        {"invite of a null", "{'type':'invite','users':[null]}", "users entry 0"},
        {"decline without a room", "{'type':'decline','table':1}", "room is missing"},
        {"decline of table 1000", "{'type':'decline','room':1,'table':1000}", "table"},
        {"decline of room 0", "{'type':'decline','room':0,'table':1}", "room"},
    };
    for (const FieldCase& c : cases) {
        const QByteArray json = QByteArray(c.json).replace('\'', '"');
        QString error;
        const std::optional<Envelope> e = ParseEnvelope(json, error);
        // These frames are well-formed envelopes, so parsing must succeed and the refusal has to
        // come from field checks in Dispatch.
        ASSERT_TRUE(e) << c.what << ": " << error.toStdString();
        EXPECT_EQ(Dispatch(
                      PlayerRequests{}, *e, [](auto) {}, error),
                  DispatchFault::BadFields)
            << c.what;
        // The error must begin with the field's name, so a client can tell which field to correct.
        EXPECT_TRUE(error.startsWith(QLatin1String(c.error)))
            << c.what << ": " << error.toStdString();
    }
    // Limits at their edge: the longest nickname the table can show passes,
    // one character more does not; the same for chat.
    EXPECT_TRUE(TextFault(TextKind::Nick, QString(16, QChar(0x4e2d))).isEmpty());
    EXPECT_FALSE(TextFault(TextKind::Nick, longNick).isEmpty());
    EXPECT_TRUE(TextFault(TextKind::Chat, QString(kChatMax, QLatin1Char('x'))).isEmpty());
    EXPECT_FALSE(TextFault(TextKind::Chat, QString(kChatMax + 1, QLatin1Char('x'))).isEmpty());
    // Each é takes two bytes in UTF-8, so this is about half as many characters as the byte limit
    // yet exceeds it; the password limit counts bytes, not characters.
    EXPECT_FALSE(TextFault(TextKind::Password, QString(kPasswordMaxBytes / 2 + 1, QChar(0xe9)))
                     .isEmpty()); // 130 bytes in UTF-8
    // One name more than an invitation list holds, in either request.
    QStringList invite;
    // Because the loop runs while i <= kInviteMax, it builds kInviteMax + 1 names, one more than a
    // list may hold.
    for (int i = 0; i <= kInviteMax; ++i)
        invite << QStringLiteral("user%1").arg(i);
    // The same oversized list is tested in both requests that carry names; the expected text ties
    // kInviteMax to 16.
    const std::pair<QByteArray, const char*> tooMany[] = {
        {Encode(Open{1, 0, std::nullopt, invite, true}), "invite has more than 16"},
        {Encode(Invite{invite}), "users has more than 16"},
    };
    for (const auto& [wire, fault] : tooMany) {
        QString error;
        const std::optional<Envelope> e = ParseEnvelope(wire, error);
        ASSERT_TRUE(e);
        EXPECT_EQ(Dispatch(
                      PlayerRequests{}, *e, [](auto) {}, error),
                  DispatchFault::BadFields);
        EXPECT_TRUE(error.startsWith(QLatin1String(fault))) << error.toStdString();
    }
}

TEST(LobbyRefusals, ControlFieldsOutOfRule) {
    // Sixty-four lower-case hex characters make a valid grant; the cases below refuse 62
    // characters and the upper-case form.
    const QByteArray hex(64, 'a');
    const QByteArray person =
        "{'id':3,'user':'lee','nick':'lee','sex':0,'head':0,'level':1,'score':0,'wins':0,"
        "'losses':0,'draws':0,'escapes':0}";
    // The nested person is identical except that its id is 0, which the desk cases also refuse.
    const QByteArray badPerson = QByteArray(person).replace("'id':3", "'id':0");
    // The list-length cases each send one entry more than their maximum; with three empty players
    // the count is refused before any entry's own fields are looked at.
    const QByteArray cases[][2] = {
        {"{'type':'admitted','grant':'" + hex.left(62) + "'}", "grant"},
        {"{'type':'admitted','grant':'" + hex.toUpper() + "'}", "grant"},
        {"{'type':'register','name':'x','host':'a b','port':1,'tables':1,'mac':'" + hex + "'}",
         "host"},
        {"{'type':'register','name':'x','host':'h','port':70000,'tables':1,'mac':'" + hex + "'}",
         "port"},
        {"{'type':'register','name':'x','host':'h','port':1,'tables':1,'mac':'" + hex +
             "','desks':[1,0]}",
         "desks entry 1"},
        {"{'type':'register','name':'x','host':'h','port':1,'tables':1,'mac':'" + hex +
             "','desks':7}",
         "desks is not a list"},
        {"{'type':'register','name':'x','host':'h','port':1,'tables':1,'mac':'" + hex +
             "','desks':[" + QByteArray("1,").repeated(kDeskListMax) + "1]}",
         "desks has more"},
        {"{'type':'left','person':3,'desk':0}", "desk"},
        {"{'type':'desk','desk':70000,'busy':false,'persons':[]}", "desk"},
        {"{'type':'desk','desk':2,'busy':true}", "persons is missing"},
        {"{'type':'desk','desk':2,'persons':[]}", "busy is missing"},
        {"{'type':'desk','desk':2,'busy':true,'persons':[{'id':3,'seat':2,'watch':false}]}",
         "persons[0].seat"},
        {"{'type':'desk','desk':2,'busy':true,'persons':[{'id':0,'seat':0,'watch':true}]}",
         "persons[0].id"},
        {"{'type':'desk','desk':2,'busy':true,'persons':[" +
             QByteArray("{'id':3,'seat':0,'watch':true},").repeated(kDeskPersonsMax) +
             "{'id':3,'seat':0,'watch':true}]}",
         "persons has more"},
        {"{'type':'result','result':'r','desk':1,'players':[{'id':3,'outcome':'won','score':1}]}",
         "players[0].outcome"},
        {"{'type':'result','result':'r','desk':1,'players':[{},{},{}]}", "players has more"},
        {"{'type':'result','result':'','desk':1,'players':[]}", "result"},
    };
    for (const auto& c : cases) {
        // Single quotes become double quotes, turning each case into real JSON.
        const QByteArray json = QByteArray(c[0]).replace('\'', '"');
        QString error;
        const std::optional<Envelope> e = ParseEnvelope(json, error);
        ASSERT_TRUE(e) << json.toStdString();
        // ServerReports is used because these are reports sent from a table server to the lobby.
        EXPECT_EQ(Dispatch(
                      ServerReports{}, *e, [](auto) {}, error),
                  DispatchFault::BadFields)
            << json.toStdString();
        EXPECT_TRUE(error.startsWith(QLatin1String(c[1]))) << error.toStdString();
    }
    // A fault inside a nested record names its path.
    const QByteArray grant =
        QByteArray("{'type':'grant','grant':'" + hex + "','person':" + badPerson +
                   ",'desk':1,'seat':0,'watch':false,'expires':1}")
            .replace('\'', '"');
    QString error;
    const std::optional<Envelope> e = ParseEnvelope(grant, error);
    ASSERT_TRUE(e);
    EXPECT_EQ(Dispatch(
                  ServerOrders{}, *e, [](auto) {}, error),
              DispatchFault::BadFields);
    // The fault inside the nested record is reported by its path from the message root, here
    // person.id.
    EXPECT_TRUE(error.startsWith(QLatin1String("person.id"))) << error.toStdString();
}

} // namespace
} // namespace lobbyproto
