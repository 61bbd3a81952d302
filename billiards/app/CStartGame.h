#pragma once
// The automation object through which the hall hands a table to the
// program: setters that fill the table settings of the application object,
// ShowWindow that opens the table, and a few calls for the open table. The
// D-Bus face is CStartGameAdaptor (interface Billiards.IStartGame); the
// methods run on the UI thread.
//
// Records arrive as byte arrays of exactly their size. An array of another
// size is refused: called over the bus the caller gets InvalidArgs, and the
// call has no effect either way. Texts are read up to their terminating
// zero and never past their record.

#include <QByteArray>
#include <QDBusContext>
#include <QList>
#include <QObject>
#include <cstdint>
#include <functional>

namespace billiards {

class CPlaytableApp;

class CStartGame : public QObject, protected QDBusContext {
    Q_OBJECT
public:
    // `app` outlives the object.
    explicit CStartGame(CPlaytableApp& app, QObject* parent = nullptr);

    // Told the unique bus name of every connection that calls a method.
    void SetCallerObserver(std::function<void(const QString&)> observer);

    // The consent to a join-team invitation: AgreeOrNot(room id, 1, joinedId).
    void FireAgreeOrNot(int32_t joinedId);

    // The methods of Billiards.IStartGame, in dispatch order.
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
    void JoinTeam(const QByteArray& username, int joined_id);
    void SetAdvMessage(const QByteArray& chatinfo, short size, const QByteArray& linkstr,
                       const QByteArray& chatstr);
    void SetLevel(int score_per_level);
    void AddLevelInfo(const QByteArray& info);
    void AddRoomInfo1(short deskno, short sendtime, short roomid);
    void SetMyID(int id);
    void ShowInstantMessage(int fromid, int toid, const QByteArray& message, short size);
    void SetPageUrl(const QByteArray& pageurl, const QByteArray& helpurl);

signals:
    void AgreeOrNot(short roomno, short isagree, int joined_id);

private:
    // Records the caller; false when any array is not of its record's size
    // (the call is then refused). An optional array may also be empty.
    struct Arg {
        const QByteArray& bytes;
        int size;
        bool optional = false;
    };
    bool Accept(std::initializer_list<Arg> args);
    void PlayTableSound(const char* name);

    CPlaytableApp& m_App;
    std::function<void(const QString&)> m_CallerObserver;
};

} // namespace billiards
