/*
 * Collects every text the hall window shows or gives to screen readers as constant string views.
 * Templates carry numbered % marks, and other code fills them from QString::arg.
 */
#pragma once
// Every text the hall window shows or speaks (accessible names), in one
// place; the README's hall window table says what each means. "%1" marks are
// filled in one pass (QString::arg with every argument at once), so a
// player's name holding "%2" stays as typed.

#include <QStringView>

namespace hallwindow::texts {

// The window and its caption.
inline constexpr QStringView kHallTitle = u"台球大厅";
// Has a single %1 mark.
inline constexpr QStringView kCaptionInRoom = u"台球大厅 - %1";

// The sign-in page.
inline constexpr QStringView kSignIn = u"登录";
inline constexpr QStringView kSignUp = u"注册";
inline constexpr QStringView kNewAccount = u"注册新账号";
inline constexpr QStringView kServer = u"大厅地址";
inline constexpr QStringView kServerHint = u"主机:端口";
inline constexpr QStringView kTls = u"加密连接";
inline constexpr QStringView kUser = u"用户名";
inline constexpr QStringView kEnterUser = u"请输入用户名";
inline constexpr QStringView kPassword = u"密码";
inline constexpr QStringView kEnterPassword = u"请输入密码";
inline constexpr QStringView kRemember = u"记住密码";
inline constexpr QStringView kNick = u"昵称";
inline constexpr QStringView kEnterNick = u"请输入昵称";
inline constexpr QStringView kSex = u"性别";
inline constexpr QStringView kMale = u"男";
inline constexpr QStringView kFemale = u"女";
inline constexpr QStringView kHead = u"头像";
inline constexpr QStringView kHeadN = u"头像 %1";
inline constexpr QStringView kSigningIn = u"正在登录…";
inline constexpr QStringView kNotice = u"提示";
inline constexpr QStringView kBadUser = u"用户名为 3 到 20 个字母、数字或 _ . -";
inline constexpr QStringView kBadPassword = u"密码为 8 到 128 个字节";
inline constexpr QStringView kBadNick = u"昵称为 1 到 16 个字，且不含生僻字符";

// The lobby page.
inline constexpr QStringView kRooms = u"房间";
// roomLine fills %1 with the room's name and %2 with its person count in one call.
inline constexpr QStringView kRoomLine = u"%1（%2 人）";
inline constexpr QStringView kTables = u"桌子";
inline constexpr QStringView kPersons = u"在线玩家";
inline constexpr QStringView kLevel = u"等级";
// Used for seat tool tips, the level line under a seat, and a person's figures.
inline constexpr QStringView kLevelN = u"等级 %1";
inline constexpr QStringView kScore = u"积分";
inline constexpr QStringView kWins = u"胜";
inline constexpr QStringView kLosses = u"负";
inline constexpr QStringView kMyFigures = u"我的资料";
inline constexpr QStringView kPlayBot = u"和电脑对局";
inline constexpr QStringView kBotLevel = u"电脑等级";
inline constexpr QStringView kSignOut = u"退出登录";
inline constexpr QStringView kAskSignOut = u"确定要退出登录吗？";
inline constexpr QStringView kOk = u"确定";
inline constexpr QStringView kCancel = u"取消";
inline constexpr QStringView kStatus = u"状态";

// The tables.
inline constexpr QStringView kTableN = u"%1 号桌";
// seatLabel fills this with the zero-based seat index plus one.
inline constexpr QStringView kSeatN = u"%1 号座位";
// The empty and someone texts serve both the painted seat and its accessible name, so the screen
// and the screen reader agree.
inline constexpr QStringView kEmpty = u"空";
inline constexpr QStringView kSomeone = u"有人";
inline constexpr QStringView kWatch = u"旁观";
// Used only when at least one person is watching.
inline constexpr QStringView kWatchersN = u"%1 人旁观";
inline constexpr QStringView kPrivate = u"私人桌";
inline constexpr QStringView kNoWatchers = u"不许旁观";
inline constexpr QStringView kTablePassword = u"请输入桌子密码";
// atTableText chooses between these two by the seat's watch flag and fills in the table number.
inline constexpr QStringView kAtTable = u"你正在 %1 号桌";
inline constexpr QStringView kWatchingTable = u"你正在旁观 %1 号桌";

// Invitations and chat.
inline constexpr QStringView kInvitation = u"%1 邀请你到 %2 号桌";
inline constexpr QStringView kAccept = u"接受";
inline constexpr QStringView kDecline = u"拒绝";
inline constexpr QStringView kChat = u"聊天";
inline constexpr QStringView kChatLines = u"聊天记录";
inline constexpr QStringView kChatInput = u"输入聊天内容";
// %1 is the speaker's nickname and %2 the chat text, filled together so text holding a % mark is
// not filled again.
inline constexpr QStringView kChatLine = u"%1：%2";
inline constexpr QStringView kSend = u"发送";

} // namespace hallwindow::texts
