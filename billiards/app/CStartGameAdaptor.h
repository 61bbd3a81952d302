/*
 * Declares the adaptor that QtDBus exports at kStartGamePath when the object is registered with
 * ExportAdaptors. The public slots become the interface's methods and AgreeOrNot its signal. The
 * bus service, path and interface names defined here are also used by start-up and by service
 * registration.
 */
#pragma once
// The D-Bus face of CStartGame: interface Billiards.IStartGame exactly as
// Billiards.IStartGame.xml lays it out (names, argument names and types,
// dispatch order), and the AgreeOrNot signal relayed from the object.

#include <QByteArray>
#include <QDBusAbstractAdaptor>
#include <QList>

namespace billiards {

class CStartGame;

// The well-known bus name claimed by the serving process and named in the service file.
inline constexpr char kStartGameService[] = "Billiards.StartGame";
inline constexpr char kStartGamePath[] = "/StartGame";
// Q_CLASSINFO needs a string literal, so this name is written out again below; the two must stay
// equal.
inline constexpr char kStartGameInterface[] = "Billiards.IStartGame";

class CStartGameAdaptor : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "Billiards.IStartGame")
public:
    // Made as a child of `object`, which owns it.
    explicit CStartGameAdaptor(CStartGame* object);

public slots:
    // Each public slot is a bus method: its C++ name and parameter names are what introspection
    // shows, so renaming either changes the interface callers see.
    void ShowWindow();
    void AddPerson(const QByteArray& per);
    void SetMe(const QByteArray& str);
    void SetSeatNum(short num);
    void SetGameSockIp(const QByteArray& ipstr, short port);
    void SetChatSockIp(const QByteArray& ipstr, short port);
    void AddRoomInfo(short deskno, short levelnum, const QList<short>& levels);
    void SetWatchStyle(short iswatch);
    void SetFontFactor(const QByteArray& fontstr, int fontcharset);
    void SetSubType(short servicetype, short gametype, short subtype, short termtype);
    void SetAdvUrl(const QByteArray& gameadv, const QByteArray& tableadv);
    void SetProxyStyle(short isuseproxy, short socktype, short ispasswd);
    void SetProxy(const QByteArray& ipstr, short port, const QByteArray& username,
                  const QByteArray& passwd);
    void SetListHead(const QByteArray& listhead, short size);
    void SetComInfo(const QByteArray& cominfo);
    void SetReviewFileName(const QByteArray& filename);
    void SetDoubleStyle(short isdouble);
    void SetDllFileName(const QByteArray& filename);
    void SetCurrentDirectory(const QByteArray& filename);
    // NOLINTNEXTLINE(readability-identifier-naming): the D-Bus method's name
    void Join_Team(const QByteArray& username, int joined_id);
    void SetAdvMessage(const QByteArray& chatinfo, short size, const QByteArray& linkstr,
                       const QByteArray& chatstr);
    void SetLevel(int score_per_level);
    void AddLevelInfo(const QByteArray& info);
    void AddRoomInfo1(short deskno, short sendtime, short roomid);
    void SetMyID(int id);
    void ShowInstantMessage(int fromid, int toid, const QByteArray& message, short size);
    void SetPageUrl(const QByteArray& pageurl, const QByteArray& helpurl);

signals:
    // Declared only so it can be relayed: its arguments (int16, int16, int32) must match
    // CStartGame's AgreeOrNot exactly, or automatic relaying will not connect it.
    void AgreeOrNot(short roomno, short isagree, int joined_id);

private:
    // Stays valid for the adaptor's whole life, because the parent deletes its children when it is
    // destroyed.
    CStartGame& m_Object;
};

} // namespace billiards
