#pragma once
// The texts the table shows, in GBK, and the one way they are filled in:
// each "%s" or "%d" of a format takes the next argument in turn.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace billiards::texts {

// Fills the "%s" and "%d" marks of `format` with `args` in order; marks
// without an argument stay as they are.
std::string Fill(std::string_view format, std::initializer_list<std::string_view> args);

// The game-end reason with the user name and the nickname (reasons 0 … 5
// carry them; the others do not).
std::string Reason(int16_t reason, std::string_view userName, std::string_view nickname);
// Reasons 8 … 11 and the catch-all, for a game end that names nobody.
std::string ReasonWithoutPerson(int16_t reason);

// Each returns the GBK format or text.
const std::string& Connecting();             // 连接服务器，请稍候..
const std::string& InvalidLoc();             // GetSeatNoFromLoc: 无效loc:%d
const std::string& WrongComponentVersion();  // 组件版本不符,请重新下载游戏
const std::string& ChatBanned();             // 对不起，这段时间你被剥夺聊天的权利
const std::string& PlayerSays();             // %s(%s)说
const std::string& WatcherOfSays();          // %s(%s[旁观<%s>])说
const std::string& WatcherSays();            // %s(%s[旁观])说
const std::string& SaysLine();               // %s：%s
const std::string& ChatCreateFailed();       // 创建聊天错误
const std::string& PersonListCreateFailed(); // 创建人员列表错误
const std::string& EntersTable();            // %s(%s)进入牌桌
const std::string& WatcherOfLeaves();        // %s(%s[旁观<%s>])离开了
const std::string& WatcherLeaves();          // %s(%s[旁观])离开了
const std::string& WatcherOfEnters();        // %s(%s[旁观<%s>])进入牌桌
const std::string& WatcherEnters();          // %s(%s[旁观])进入牌桌
const std::string& Leaves();                 // %s(%s)离开了
const std::string& Offline();                // %s(%s)已经断线，请等待重连
const std::string& NetworkGameOver();        // 由于网络故障,游戏结束
const std::string& PlayerQuit();             // %s(%s) 退出,结束游戏
const std::string& SomebodyQuit();           // 在启动过程中,某个用户退出,结束游戏
const std::string& PlayerNotConnected();     // %s(%s) 没连接上来,结束游戏
const std::string& SomebodyNotConnected(); // 在一定时间内，某个用户没连接上来,结束游戏
const std::string& ForcedQuitId();         // 用户强退，游戏结束,玩家id=%d
const std::string& AsksToLeave();          // %s(%s)要退出,你同意吗?
const std::string& FinishFirst();          // 请你打完这一局再退吧！
const std::string& RefereeEnters();        // 裁判进入牌桌
const std::string& RefereeLeaves();        // 裁判离开了
const std::string& ThreeHours(); // %s(%s)游戏时间累计超过3小时,本局赢分将减半
const std::string& FiveHours();  // %s(%s)游戏时间累计超过5小时,本局赢分为0
// The failure of a magic action by its kind (1 … 4, else the plain text).
const std::string& MagicFailed(int16_t kind);
const std::string& ForceConsent();       // 你想招惹众怒吗？
const std::string& RequestConsent();     // 你想当逃兵吗？
const std::string& WrongVersionLine();   // %s(%s)版本不对，请下载新版本，游戏结束
const std::string& WrongVersionNobody(); // 版本不对，请下载新版本，游戏结束
const std::string& WrongVersionEnd();    // %s(%s)版本不对，游戏结束

} // namespace billiards::texts
