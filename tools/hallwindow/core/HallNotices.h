#pragma once
// The notices the hall itself shows the player (the lobby's refusals come
// with their own text). One place for each text.

namespace hallwindow::notice {

inline constexpr const char* kLeaveTableFirst = "请先离开当前的桌子";
// Said by the sign-in page too, before anything is sent.
inline constexpr const char* kBadServer = "大厅地址应为 主机:端口，如 127.0.0.1:7300";
inline constexpr const char* kCannotReach = "无法连接到大厅服务器";
inline constexpr const char* kConnectionLost = "与大厅服务器的连接已断开";
inline constexpr const char* kNoAnswer = "大厅服务器没有响应";
inline constexpr const char* kBadAnswer = "大厅服务器的回复无法识别";
inline constexpr const char* kNoFreeTable = "没有空闲的桌子";
inline constexpr const char* kTableFailed = "无法打开球桌";
// %1: the nickname of the person who declined.
inline constexpr const char* kDeclined = "%1 拒绝了您的邀请";

} // namespace hallwindow::notice
