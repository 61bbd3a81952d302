/*
 * Forwards each call on the Billiards.IStartGame bus interface to the same-named method of the
 * CStartGame the adaptor was made for, with the arguments unchanged. The adaptor keeps no state
 * besides the reference to that object, so anything the hall's calls must respect, such as their
 * order, is decided by CStartGame. Join_Team is the one slot whose target is named differently
 * (JoinTeam). QtDBus carries short as int16, int as int32 and QByteArray as a byte array, so texts
 * arrive as raw bytes with no conversion.
 */
#include "billiards/app/CStartGameAdaptor.h"

#include "billiards/app/CStartGame.h"

namespace billiards {

// QDBusAbstractAdaptor(object) makes the adaptor a child of `object`, so `object` must not be null
// and outlives the reference. Automatic relaying connects each signal of the parent to the adaptor
// signal with the same name and argument types.
CStartGameAdaptor::CStartGameAdaptor(CStartGame* object)
    : QDBusAbstractAdaptor(object), m_Object(*object) {
    // Relays the object's AgreeOrNot to the bus.
    setAutoRelaySignals(true);
}

void CStartGameAdaptor::ShowWindow() {
    m_Object.ShowWindow();
}

// The person record comes as opaque bytes; its layout is read by CStartGame, not here.
void CStartGameAdaptor::AddPerson(const QByteArray& per) {
    m_Object.AddPerson(per);
}

void CStartGameAdaptor::SetMe(const QByteArray& str) {
    m_Object.SetMe(str);
}

void CStartGameAdaptor::SetSeatNum(short num) {
    m_Object.SetSeatNum(num);
}

void CStartGameAdaptor::SetGameSockIp(const QByteArray& ipstr, short port) {
    m_Object.SetGameSockIp(ipstr, port);
}

void CStartGameAdaptor::SetChatSockIp(const QByteArray& ipstr, short port) {
    m_Object.SetChatSockIp(ipstr, port);
}

// `levels` arrives as a bus array of int16; its length is not checked against `levelnum` here.
void CStartGameAdaptor::AddRoomInfo(short deskno, short levelnum, const QList<short>& levels) {
    m_Object.AddRoomInfo(deskno, levelnum, levels);
}

void CStartGameAdaptor::SetWatchStyle(short iswatch) {
    m_Object.SetWatchStyle(iswatch);
}

void CStartGameAdaptor::SetFontFactor(const QByteArray& fontstr, int fontcharset) {
    m_Object.SetFontFactor(fontstr, fontcharset);
}

void CStartGameAdaptor::SetSubType(short servicetype, short gametype, short subtype,
                                   short termtype) {
    m_Object.SetSubType(servicetype, gametype, subtype, termtype);
}

void CStartGameAdaptor::SetAdvUrl(const QByteArray& gameadv, const QByteArray& tableadv) {
    m_Object.SetAdvUrl(gameadv, tableadv);
}

void CStartGameAdaptor::SetProxyStyle(short isuseproxy, short socktype, short ispasswd) {
    m_Object.SetProxyStyle(isuseproxy, socktype, ispasswd);
}

void CStartGameAdaptor::SetProxy(const QByteArray& ipstr, short port, const QByteArray& username,
                                 const QByteArray& passwd) {
    m_Object.SetProxy(ipstr, port, username, passwd);
}

void CStartGameAdaptor::SetListHead(const QByteArray& listhead, short size) {
    m_Object.SetListHead(listhead, size);
}

void CStartGameAdaptor::SetComInfo(const QByteArray& cominfo) {
    m_Object.SetComInfo(cominfo);
}

void CStartGameAdaptor::SetReviewFileName(const QByteArray& filename) {
    m_Object.SetReviewFileName(filename);
}

void CStartGameAdaptor::SetDoubleStyle(short isdouble) {
    m_Object.SetDoubleStyle(isdouble);
}

void CStartGameAdaptor::SetDllFileName(const QByteArray& filename) {
    m_Object.SetDllFileName(filename);
}

void CStartGameAdaptor::SetCurrentDirectory(const QByteArray& filename) {
    m_Object.SetCurrentDirectory(filename);
}

// The slot keeps the bus method's underscore; only the C++ target drops it.
void CStartGameAdaptor::Join_Team(const QByteArray& username, int joined_id) {
    m_Object.JoinTeam(username, joined_id);
}

void CStartGameAdaptor::SetAdvMessage(const QByteArray& chatinfo, short size,
                                      const QByteArray& linkstr, const QByteArray& chatstr) {
    m_Object.SetAdvMessage(chatinfo, size, linkstr, chatstr);
}

void CStartGameAdaptor::SetLevel(int score_per_level) {
    m_Object.SetLevel(score_per_level);
}

void CStartGameAdaptor::AddLevelInfo(const QByteArray& info) {
    m_Object.AddLevelInfo(info);
}

void CStartGameAdaptor::AddRoomInfo1(short deskno, short sendtime, short roomid) {
    m_Object.AddRoomInfo1(deskno, sendtime, roomid);
}

void CStartGameAdaptor::SetMyID(int id) {
    m_Object.SetMyID(id);
}

void CStartGameAdaptor::ShowInstantMessage(int fromid, int toid, const QByteArray& message,
                                           short size) {
    m_Object.ShowInstantMessage(fromid, toid, message, size);
}

void CStartGameAdaptor::SetPageUrl(const QByteArray& pageurl, const QByteArray& helpurl) {
    m_Object.SetPageUrl(pageurl, helpurl);
}

} // namespace billiards
