/*
 * Makes the table's GBK texts. Fill puts arguments into %s and %d marks; Reason and
 * ReasonWithoutPerson give the end-of-game lines by reason code; and each named text is a function
 * whose UTF-8 literal is converted to GBK on its first call and kept in a static.
 */
#include "billiards/table/TableTexts.h"

#include "platform/text/Gbk.h"

#include <array>

namespace billiards::texts {

// Each %s or %d, whichever letter it is, takes the next argument in order. Any other % stays as
// written, marks beyond the last argument stay literal, and extra arguments are dropped. For
// example, "%s(%s)说" with {"a", "b"} gives "a(b)说", and with {"a"} alone gives "a(%s)说".
std::string Fill(std::string_view format, std::initializer_list<std::string_view> args) {
    std::string out;
    auto next = args.begin();
    for (std::size_t i = 0; i < format.size(); ++i) {
        const bool mark = format[i] == '%' && i + 1 < format.size() &&
                          (format[i + 1] == 's' || format[i + 1] == 'd');
        if (mark && next != args.end()) {
            out += *next++;
            // Steps over the mark's letter so it is not copied after the argument.
            ++i;
        } else {
            out += format[i];
        }
    }
    return out;
}

namespace {

// Each use defines a function returning a reference to its own static GBK string, built on the
// first call.
#define TABLE_TEXT(name, utf8)                                                                     \
    const std::string& name() {                                                                    \
        static const std::string text = platform::gbk::fromUtf8(utf8);                             \
        return text;                                                                               \
    }

// Indexed by reason; the empty entries take the catch-all.
const std::array<std::string, 12>& reasonFormats() {
    // Built once, on the first call, by the lambda; the converted formats keep their %s marks for
    // Fill.
    static const std::array<std::string, 12> formats = [] {
        const char* utf8[12] = {
            "%s(%s)正常退出游戏",           "%s(%s)强行退出游戏",
            "%s(%s)断线，游戏结束",         "经大家许可，%s(%s)退出游戏",
            "%s(%s)金币值太低,游戏结束",    "%s(%s)关数低于该桌子的关数",
            "Kavo管理员结束游戏",           "",
            "打完了所有比赛局数，游戏结束", "裁判员结束该桌游戏，游戏结束",
            "不在比赛时间，游戏结束",       "打完了该轮比赛局数，游戏结束",
        };
        std::array<std::string, 12> out;
        for (std::size_t i = 0; i < out.size(); ++i)
            out[i] = platform::gbk::fromUtf8(utf8[i]);
        return out;
    }();
    return formats;
}

TABLE_TEXT(OtherReason, "其他原因，游戏结束")

} // namespace

std::string Reason(int16_t reason, std::string_view userName, std::string_view nickname) {
    const auto& formats = reasonFormats();
    // Codes below 0, above 11 or at the empty entry 7 all give the catch-all. For example, reason
    // 1 gives the forced-exit line with the two names filled in.
    if (reason < 0 || std::size_t(reason) >= formats.size() || formats[std::size_t(reason)].empty())
        return OtherReason();
    return Fill(formats[std::size_t(reason)], {userName, nickname});
}

std::string ReasonWithoutPerson(int16_t reason) {
    // Only codes 8 to 11 are returned here, as stored and without filling; every other code gives
    // the catch-all.
    if (reason >= 8 && reason <= 11)
        return reasonFormats()[std::size_t(reason)];
    return OtherReason();
}

TABLE_TEXT(Connecting, "连接服务器，请稍候..")
TABLE_TEXT(InvalidLoc, "GetSeatNoFromLoc: 无效loc:%d")
TABLE_TEXT(WrongComponentVersion, "组件版本不符,请重新下载游戏")
TABLE_TEXT(ChatBanned, "对不起，这段时间你被剥夺聊天的权利")
TABLE_TEXT(PlayerSays, "%s(%s)说")
TABLE_TEXT(WatcherOfSays, "%s(%s[旁观<%s>])说")
TABLE_TEXT(WatcherSays, "%s(%s[旁观])说")
TABLE_TEXT(SaysLine, "%s：%s")
TABLE_TEXT(ChatCreateFailed, "创建聊天错误")
TABLE_TEXT(PersonListCreateFailed, "创建人员列表错误")
TABLE_TEXT(EntersTable, "%s(%s)进入牌桌")
TABLE_TEXT(WatcherOfLeaves, "%s(%s[旁观<%s>])离开了")
TABLE_TEXT(WatcherLeaves, "%s(%s[旁观])离开了")
TABLE_TEXT(WatcherOfEnters, "%s(%s[旁观<%s>])进入牌桌")
TABLE_TEXT(WatcherEnters, "%s(%s[旁观])进入牌桌")
TABLE_TEXT(Leaves, "%s(%s)离开了")
TABLE_TEXT(Offline, "%s(%s)已经断线，请等待重连")
TABLE_TEXT(NetworkGameOver, "由于网络故障,游戏结束")
TABLE_TEXT(PlayerQuit, "%s(%s) 退出,结束游戏")
TABLE_TEXT(SomebodyQuit, "在启动过程中,某个用户退出,结束游戏")
TABLE_TEXT(PlayerNotConnected, "%s(%s) 没连接上来,结束游戏")
TABLE_TEXT(SomebodyNotConnected, "在一定时间内，某个用户没连接上来,结束游戏")
TABLE_TEXT(ForcedQuitId, "用户强退，游戏结束,玩家id=%d")
TABLE_TEXT(AsksToLeave, "%s(%s)要退出,你同意吗?")
TABLE_TEXT(FinishFirst, "请你打完这一局再退吧！")
TABLE_TEXT(RefereeEnters, "裁判进入牌桌")
TABLE_TEXT(RefereeLeaves, "裁判离开了")
TABLE_TEXT(ThreeHours, "%s(%s)游戏时间累计超过3小时,本局赢分将减半")
TABLE_TEXT(FiveHours, "%s(%s)游戏时间累计超过5小时,本局赢分为0")
TABLE_TEXT(ForceConsent, "你想招惹众怒吗？")
TABLE_TEXT(RequestConsent, "你想当逃兵吗？")
TABLE_TEXT(WrongVersionLine, "%s(%s)版本不对，请下载新版本，游戏结束")
TABLE_TEXT(WrongVersionNobody, "版本不对，请下载新版本，游戏结束")
TABLE_TEXT(WrongVersionEnd, "%s(%s)版本不对，游戏结束")

const std::string& MagicFailed(int16_t kind) {
    static const std::array<std::string, 5> texts = {
        platform::gbk::fromUtf8("动作失败"),          platform::gbk::fromUtf8("动作失败-没有资格"),
        platform::gbk::fromUtf8("动作失败-财富不足"), platform::gbk::fromUtf8("动作失败-频率太高"),
        platform::gbk::fromUtf8("动作失败-超出上限"),
    };
    // Kinds 1 to 4 pick the text at the same index. Zero, negative kinds and kinds above 4 give
    // the plain 动作失败 at index 0.
    return kind >= 1 && kind <= 4 ? texts[std::size_t(kind)] : texts[0];
}

#undef TABLE_TEXT

} // namespace billiards::texts
