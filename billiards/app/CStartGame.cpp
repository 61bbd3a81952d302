/*
 * Implements the hall's automation calls. Each method first runs Accept, which reports a D-Bus
 * caller to the observer and checks each record array against its exact size; setters then copy
 * decoded values into the application's CTableSettings. ShowWindow initialises the table from
 * those settings and opens the main frame once. JoinTeam, SetAdvMessage and ShowInstantMessage
 * pass their content to the table window hooks and return early when no table window is set.
 */
#include "billiards/app/CStartGame.h"

#include "billiards/app/CMainFrame.h"
#include "billiards/app/CPlaytableApp.h"
#include "billiards/app/ITableWindowHooks.h"
#include "billiards/app/StartMarks.h"
#include "lobby/LobbyRecords.h"
#include "platform/text/Bounded.h"
#include "platform/text/Gbk.h"

#include <QDBusError>
#include <QDBusMessage>
#include <QMetaObject>
#include <algorithm>
#include <cstring>
#include <string>

namespace billiards {

namespace {

// An invitation stays open this long unless the player answers.
constexpr int kJoinTeamTimeLimitMs = 5000;
// Links shorter than this cannot be a web address ("http://x").
constexpr std::size_t kMinLinkLength = 7;
// An instant message is shown with at most this many bytes.
constexpr std::size_t kInstantMessageBuffer = 200;
// Windows colour value of pure red.
constexpr int32_t kSystemLineColor = 255;

// A view of the array's bytes without a copy, for recordFromBytes.
std::span<const std::byte> bytesOf(const QByteArray& a) {
    return std::as_bytes(std::span<const char>(a.constData(), std::size_t(a.size())));
}

template <class Record> Record record(const QByteArray& bytes) {
    // Sizes were checked on entry; a wrong one gives an empty record.
    return recordFromBytes<Record>(bytesOf(bytes)).value_or(Record{});
}

// GAMESTR fields go through here, BIG_GAMESTR fields through bigText.
std::string gameText(const QByteArray& bytes) {
    return std::string(recordText(record<GAMESTR>(bytes)));
}

std::string bigText(const QByteArray& bytes) {
    return std::string(recordText(record<BIG_GAMESTR>(bytes)));
}

// The expected record sizes, as int to compare with QByteArray::size().
constexpr int kGameStr = int(sizeof(GAMESTR));
constexpr int kBigGameStr = int(sizeof(BIG_GAMESTR));
constexpr int kPerson = int(sizeof(PERSON));

// Ports travel as signed shorts; those above 32767 arrive negative.
int portValue(short port) {
    // Example: -32768 becomes 32768 and -1 becomes 65535; ports from 0 to 32767 pass unchanged.
    return static_cast<uint16_t>(port);
}

} // namespace

CStartGame::CStartGame(CPlaytableApp& app, QObject* parent) : QObject(parent), m_App(app) {}

void CStartGame::SetCallerObserver(std::function<void(const QString&)> observer) {
    m_CallerObserver = std::move(observer);
}

// Methods without records call this too, so every bus caller reaches the observer; a direct call
// (not over D-Bus) reports nothing.
bool CStartGame::Accept(std::initializer_list<Arg> args) {
    if (calledFromDBus() && m_CallerObserver)
        m_CallerObserver(message().service());
    for (const Arg& a : args) {
        // An exact size passes; an optional array may also be empty. In SetProxy an empty user
        // name passes but a 5-byte one is refused.
        if (a.bytes.size() == a.size || (a.optional && a.bytes.isEmpty()))
            continue;
        // A direct call has no message to reply to, so it is refused silently.
        if (calledFromDBus())
            sendErrorReply(QDBusError::InvalidArgs,
                           QStringLiteral("a record of %1 bytes was expected, not %2")
                               .arg(a.size)
                               .arg(a.bytes.size()));
        // The first bad array ends the check, and callers that test the result change nothing.
        return false;
    }
    return true;
}

// Sound plays only once a table window exists and reports its sound switched on.
void CStartGame::PlayTableSound(const char* name) {
    const ITableWindowHooks* table = m_App.TableWindow();
    if (table && table->IsSoundOn())
        m_App.PlayNamedSound(QLatin1String(name));
}

// The room id is the one AddRoomInfo1 stored; 1 marks consent.
void CStartGame::FireAgreeOrNot(int32_t joinedId) {
    emit AgreeOrNot(m_App.Settings().m_nRoomId, 1, joinedId);
}

// A second call finds the frame made and returns, so InitTable and the window factory run only
// once.
void CStartGame::ShowWindow() {
    Accept({});
    if (m_App.MainFrame())
        return;
    markStart(QStringLiteral("show window"));
    m_App.InitTable(this);
    CMainFrame& frame = m_App.OpenMainFrame();
    // The table could not set itself up: close at once, without asking.
    if (m_App.m_bClosing)
        QMetaObject::invokeMethod(&frame, &QWidget::close, Qt::QueuedConnection);
}

void CStartGame::AddPerson(const QByteArray& per) {
    if (!Accept({{per, kPerson}}))
        return;
    // A person whose id is listed already keeps the first record, and the caller is not told.
    m_App.Settings().m_Persons.AddPerson(record<PERSON>(per));
}

void CStartGame::SetMe(const QByteArray& str) {
    if (!Accept({{str, kGameStr}}))
        return;
    CTableSettings& s = m_App.Settings();
    // The person must have been added first; an unknown name leaves m_Me as it was.
    if (TablePerson* me = s.m_Persons.FindLastByUserName(gameText(str)))
        s.m_Me = me;
}

void CStartGame::SetSeatNum(short num) {
    Accept({});
    m_App.Settings().m_nSeatNum = num;
}

void CStartGame::SetGameSockIp(const QByteArray& ipstr, short port) {
    if (!Accept({{ipstr, kGameStr}}))
        return;
    m_App.Settings().m_sGameServerIp = gameText(ipstr);
    m_App.Settings().m_nGameServerPort = portValue(port);
}

// Only the size check runs; the chat address and port are not kept.
void CStartGame::SetChatSockIp(const QByteArray& ipstr, short) {
    Accept({{ipstr, kGameStr}});
}

// Accepted and discarded.
void CStartGame::AddRoomInfo(short, short, const QList<short>&) {
    Accept({});
}

void CStartGame::SetWatchStyle(short iswatch) {
    Accept({});
    CTableSettings& s = m_App.Settings();
    // 1 and 2 clear m_bPlayer and 2 also sets review mode; 0 or any other value gives a player
    // outside review mode.
    s.m_bReviewMode = iswatch == 2 ? 1 : 0;
    s.m_bPlayer = iswatch == 1 || iswatch == 2 ? 0 : 1;
}

void CStartGame::SetFontFactor(const QByteArray& fontstr, int fontcharset) {
    if (!Accept({{fontstr, kGameStr}}))
        return;
    m_App.Settings().m_sFontFace = gameText(fontstr);
    m_App.Settings().m_nFontCharset = fontcharset;
}

void CStartGame::SetSubType(short servicetype, short gametype, short subtype, short termtype) {
    Accept({});
    CTableSettings& s = m_App.Settings();
    s.m_nServiceType = servicetype;
    s.m_nGameType = gametype;
    s.m_nSubType = subtype;
    s.m_nTermType = termtype;
}

void CStartGame::SetAdvUrl(const QByteArray& gameadv, const QByteArray& tableadv) {
    if (!Accept({{gameadv, kGameStr}, {tableadv, kGameStr}}))
        return;
    m_App.Settings().m_sGameAdvUrl = gameText(gameadv);
    m_App.Settings().m_sTableAdvUrl = gameText(tableadv);
}

void CStartGame::SetProxyStyle(short isuseproxy, short socktype, short ispasswd) {
    Accept({});
    CTableSettings& s = m_App.Settings();
    s.m_bUseProxy = isuseproxy;
    s.m_nProxySockType = socktype;
    s.m_bProxyPassword = ispasswd;
}

void CStartGame::SetProxy(const QByteArray& ipstr, short port, const QByteArray& username,
                          const QByteArray& passwd) {
    // The proxy address must be a full record; user name and password may arrive empty.
    if (!Accept({{ipstr, kGameStr}, {username, kGameStr, true}, {passwd, kGameStr, true}}))
        return;
    CTableSettings& s = m_App.Settings();
    s.m_sProxyIp = gameText(ipstr);
    s.m_nProxyPort = portValue(port);
    // A user name without a password (or the reverse) is no login at all.
    if (!username.isEmpty() && !passwd.isEmpty()) {
        s.m_sProxyUser = gameText(username);
        s.m_sProxyPassword = gameText(passwd);
    }
}

// Only the size check runs; the list head is not kept.
void CStartGame::SetListHead(const QByteArray& listhead, short) {
    Accept({{listhead, kBigGameStr}});
}

void CStartGame::SetComInfo(const QByteArray& cominfo) {
    if (Accept({{cominfo, kGameStr}}))
        m_App.Settings().m_sComInfo = gameText(cominfo);
}

void CStartGame::SetReviewFileName(const QByteArray& filename) {
    if (Accept({{filename, kGameStr}}))
        m_App.Settings().m_sReviewFileName = gameText(filename);
}

void CStartGame::SetDoubleStyle(short isdouble) {
    Accept({});
    m_App.Settings().m_bDoubleMode = isdouble;
}

void CStartGame::SetDllFileName(const QByteArray& filename) {
    if (Accept({{filename, kGameStr}}))
        m_App.Settings().m_sDllFileName = gameText(filename);
}

void CStartGame::SetCurrentDirectory(const QByteArray& filename) {
    // Only remembered: the process keeps its working directory.
    if (Accept({{filename, kGameStr}}))
        m_App.Settings().m_sCurrentDirectory = gameText(filename);
}

void CStartGame::JoinTeam(const QByteArray& username, int joined_id) {
    if (!Accept({{username, kGameStr}}))
        return;
    ITableWindowHooks* table = m_App.TableWindow();
    if (!table)
        return;
    // The user name arrives as GBK bytes, so the suffix is converted to GBK before the two are
    // joined into one text.
    const std::string text =
        gameText(username) +
        platform::gbk::fromUnicodeStd(QStringLiteral(" 邀请你加入他的团队，你同意吗？"));
    // The table shows the question for kJoinTeamTimeLimitMs, 5000 ms, and gets joined_id along
    // with it.
    table->ShowJoinTeamInvitation(text, kJoinTeamTimeLimitMs, joined_id);
}

void CStartGame::SetAdvMessage(const QByteArray& chatinfo, short size, const QByteArray& linkstr,
                               const QByteArray& chatstr) {
    if (!Accept({{chatinfo, kBigGameStr}, {linkstr, kGameStr, true}, {chatstr, kBigGameStr}}))
        return;
    PlayTableSound("IDW_ADV");
    ITableWindowHooks* table = m_App.TableWindow();
    if (!table)
        return;
    // The hall sends a ready-made format; at most a whole one is taken.
    CHAT_TEXT_FORMAT format = defaultChatTextFormat();
    // Example: size 10 overwrites the first 10 bytes of the defaults; a negative size copies
    // nothing; a size above the record copies only sizeof(format).
    const auto taken = std::min<std::size_t>(std::size_t(std::max<short>(size, 0)), sizeof(format));
    std::memcpy(&format, chatinfo.constData(), taken);
    std::optional<std::string> link;
    // A link shorter than kMinLinkLength, such as "abc", is dropped and the line goes out without
    // one.
    if (!linkstr.isEmpty()) {
        std::string l = gameText(linkstr);
        if (l.size() >= kMinLinkLength)
            link = std::move(l);
    }
    table->AddAdvertisingLine(format, link, bigText(chatstr));
}

void CStartGame::SetLevel(int score_per_level) {
    Accept({});
    m_App.Settings().m_nScorePerLevel = score_per_level;
}

void CStartGame::AddLevelInfo(const QByteArray& info) {
    // Names pile up in call order; nothing here clears earlier ones.
    if (Accept({{info, kGameStr}}))
        m_App.Settings().m_LevelNames.push_back(gameText(info));
}

void CStartGame::AddRoomInfo1(short deskno, short sendtime, short roomid) {
    Accept({});
    CTableSettings& s = m_App.Settings();
    s.m_nDeskNo = deskno;
    s.m_nSendTime = sendtime;
    s.m_nRoomId = roomid;
}

// The id is taken as unsigned, so -1 looks for 4294967295; an unknown id leaves m_Me as it was.
void CStartGame::SetMyID(int id) {
    Accept({});
    CTableSettings& s = m_App.Settings();
    if (TablePerson* me = s.m_Persons.FindFirstById(static_cast<uint32_t>(id)))
        s.m_Me = me;
}

void CStartGame::ShowInstantMessage(int, int, const QByteArray& message, short) {
    if (!Accept({{message, kBigGameStr}}))
        return;
    // A message arriving before the frame opens is dropped, sound included.
    if (!m_App.MainFrame())
        return;
    PlayTableSound("IDW_FINDMESSAGE");
    ITableWindowHooks* table = m_App.TableWindow();
    if (!table)
        return;
    CHAT_TEXT_FORMAT format = defaultChatTextFormat();
    // Instant messages are red with both style flags set, whereas advertising lines take the
    // hall's format.
    format.m_nColor = kSystemLineColor;
    format.m_nStyle[0] = 1;
    format.m_nStyle[1] = 1;
    const std::string text = bigText(message);
    // The text is cut to kInstantMessageBuffer, 200 bytes, before the table gets it.
    table->AddSystemLine(format, std::string(platform::boundedText(text, kInstantMessageBuffer)));
}

void CStartGame::SetPageUrl(const QByteArray& pageurl, const QByteArray& helpurl) {
    if (!Accept({{pageurl, kGameStr}, {helpurl, kGameStr}}))
        return;
    // Both URLs are stored only when both arrays have the record size.
    m_App.Settings().m_sPageUrl = gameText(pageurl);
    m_App.Settings().m_sHelpUrl = gameText(helpurl);
}

} // namespace billiards
