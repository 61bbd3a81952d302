/*
 * Maps each ErrorCode to a wire name and a UTF-8 text through one table, and maps a name back to
 * its code. MakeError combines the name and text into an Error, appends an optional detail after a
 * full-width colon, and cuts the result to kChatMax.
 */
#include "game/lobbyproto/ErrorCodes.h"

#include <array>

namespace lobbyproto {

namespace {

struct CodeEntry {
    ErrorCode code;
    const char* name;
    const char* text; // UTF-8
};

// Lookups scan this table in order, so a code or name that appears twice resolves to its first
// entry.
constexpr std::array kCodes{
    CodeEntry{ErrorCode::BadMessage, "bad-message", "消息格式错误"},
    CodeEntry{ErrorCode::UnknownType, "unknown-type", "不支持的消息"},
    CodeEntry{ErrorCode::NotSignedIn, "not-signed-in", "请先登录"},
    CodeEntry{ErrorCode::WrongPassword, "wrong-password", "用户名或密码错误"},
    CodeEntry{ErrorCode::UserTaken, "user-taken", "用户名已被使用"},
    CodeEntry{ErrorCode::TooManyTries, "too-many-tries", "尝试次数过多，请稍后再试"},
    CodeEntry{ErrorCode::NoRoom, "no-room", "没有这个房间"},
    CodeEntry{ErrorCode::NoTable, "no-table", "没有这张桌子"},
    CodeEntry{ErrorCode::SeatTaken, "seat-taken", "座位已有人"},
    CodeEntry{ErrorCode::PrivateTable, "private-table", "这是私人桌，需要邀请或密码"},
    CodeEntry{ErrorCode::NoWatchers, "no-watchers", "这张桌子不允许旁观"},
    CodeEntry{ErrorCode::NoServer, "no-server", "没有可用的游戏服务器"},
    CodeEntry{ErrorCode::TooFast, "too-fast", "发言太快"},
    CodeEntry{ErrorCode::SignedInElsewhere, "signed-in-elsewhere", "您的账号已在别处登录"},
    CodeEntry{ErrorCode::ServerBusy, "server-busy", "游戏服务器没有响应"},
    CodeEntry{ErrorCode::NotAtTable, "not-at-table", "您不在桌子上"},
};

const CodeEntry& EntryOf(ErrorCode code) {
    for (const CodeEntry& e : kCodes)
        if (e.code == code)
            return e;
    // A code missing from the table falls back to the first entry, so it is reported as
    // bad-message.
    return kCodes[0];
}

} // namespace

QString CodeName(ErrorCode code) {
    return QString::fromLatin1(EntryOf(code).name);
}
QString ErrorText(ErrorCode code) {
    return QString::fromUtf8(EntryOf(code).text);
}

// Matches case-sensitively and exactly; an unknown name gives nullopt rather than a fallback code.
std::optional<ErrorCode> CodeFromName(const QString& name) {
    for (const CodeEntry& e : kCodes)
        if (name == QLatin1String(e.name))
            return e.code;
    return std::nullopt;
}

Error MakeError(ErrorCode code, const QString& detail) {
    // The Error starts from the code's own name and text, so an empty detail leaves the standard
    // text unchanged.
    Error e{CodeName(code), ErrorText(code)};
    if (!detail.isEmpty())
        e.text += QStringLiteral("：") + detail;
    // The text is capped like any other, so a long detail cannot make the
    // error itself unreadable to the other side.
    e.text = e.text.left(kChatMax);
    return e;
}

} // namespace lobbyproto
