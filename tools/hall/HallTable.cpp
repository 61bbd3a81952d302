/*
 * Chooses the persons of the table and builds, without touching the bus, the ordered calls that
 * set up and show the table. tablePersons takes either the generated players or the persons file.
 * tableCalls then needs the own id among those persons, and it turns each path into a GAMESTR
 * before it lists any call, so a path that is too long fails with nothing built. openTableCalls
 * adds the calls for a table already shown. The wrappers n, i and ay give each argument the exact
 * Qt type that the interface declares.
 */
#include "tools/hall/HallTable.h"

#include "tools/hall/HallPersons.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace hall {

namespace {

// n casts to qint16 and i casts to qint32, so the bus sees the declared type whatever integer
// width the caller passes.
QVariant n(int value) {
    return QVariant::fromValue(static_cast<qint16>(value));
}
QVariant i(std::int64_t value) {
    return QVariant::fromValue(static_cast<qint32>(value));
}
QVariant ay(const QByteArray& bytes) {
    return QVariant::fromValue(bytes);
}

// The options hold UTF-8 text. Converting it through QString gives the GBK bytes the records
// carry.
std::string utf8ToGbk(const std::string& utf8) {
    return toGbk(QString::fromStdString(utf8));
}

// An absolute path in the file system's encoding, refused when it does not
// fit a GAMESTR.
bool pathRecord(const QString& path, const char* what, QByteArray& record, std::string& error) {
    // The path is made absolute and cleaned before it is encoded. fitsField then needs fewer than
    // 100 bytes, so at most 99 bytes of path fit with the terminator.
    const QByteArray bytes = QFile::encodeName(QDir::cleanPath(QFileInfo(path).absoluteFilePath()));
    if (!fitsField(std::string_view(bytes.constData(), std::size_t(bytes.size())), kGameStrSize)) {
        error = std::string(what) + " " + bytes.toStdString() + " is longer than " +
                std::to_string(kGameStrSize - 1) + " bytes";
        return false;
    }
    record = gameStr(std::string_view(bytes.constData(), std::size_t(bytes.size())));
    return true;
}

} // namespace

std::vector<QString> defaultLevelNames() {
    return {QStringLiteral("新手"), QStringLiteral("入门"), QStringLiteral("学徒"),
            QStringLiteral("业余"), QStringLiteral("熟手"), QStringLiteral("好手"),
            QStringLiteral("高手"), QStringLiteral("专家"), QStringLiteral("大师"),
            QStringLiteral("球王")};
}

bool tablePersons(const CHallOptions& o, std::vector<CPersonRecord>& persons, std::string& error) {
    if (o.personsFile.empty()) {
        persons =
            defaultPersons(o.me, OtherPlayer(o), o.desk, o.seat, o.watch == WatchStyle::Watch);
        return true;
    }
    std::vector<CPersonRecord> loaded;
    // The base record gives every loaded person the desk, so the file needs to name only what
    // differs.
    if (!loadPersonsFile(QString::fromStdString(o.personsFile), basePerson(o.desk), loaded, error))
        return false;
    // The loaded list is kept only when it holds the own id. On any failure `persons` is left as
    // it was.
    for (const CPersonRecord& p : loaded)
        if (p.Number(person::id) == o.me) {
            persons = std::move(loaded);
            return true;
        }
    error = o.personsFile + ": no person with the own id " + std::to_string(o.me);
    return false;
}

bool tableCalls(const CHallOptions& o, const std::vector<CPersonRecord>& persons,
                const QString& resourceDir, std::vector<HallCall>& calls, std::string& error) {
    const CPersonRecord* me = nullptr;
    // The loop does not break, so when an id appears twice the last matching record is used.
    for (const CPersonRecord& p : persons)
        if (p.Number(person::id) == o.me)
            me = &p;
    if (me == nullptr) {
        error = "no person with the own id " + std::to_string(o.me);
        return false;
    }
    QByteArray review;
    QByteArray gameFile;
    QByteArray currentDir;
    // All path records are built before any call is added, so a failure returns with `calls`
    // unchanged. The review path is converted only in review mode.
    if (o.watch == WatchStyle::Review &&
        !pathRecord(QString::fromStdString(o.reviewFile), "the review file", review, error))
        return false;
    if (!pathRecord(QDir(resourceDir).filePath(QLatin1String(kSkinPackName)), "the game file",
                    gameFile, error) ||
        !pathRecord(resourceDir, "the resource folder", currentDir, error))
        return false;

    std::vector<HallCall> out;
    const auto call = [&out](const char* method, QVariantList args = {}) {
        out.push_back({QLatin1String(method), std::move(args)});
    };
    // Every person is added, in the given order, before SetMyID.
    for (const CPersonRecord& p : persons)
        call("AddPerson", {ay(p.Bytes())});
    call("SetMyID", {i(o.me)});
    // The user name is already GBK in the record, so it is only rewrapped as a GAMESTR.
    call("SetMe", {ay(gameStr(me->Text(person::username)))});
    call("SetSeatNum", {n(kSeatCount)});
    // Ports travel as a signed short: those above 32767 go over negative.
    call("SetGameSockIp", {ay(gameStr(o.host)), n(static_cast<qint16>(o.port))});
    call("SetWatchStyle", {n(static_cast<short>(o.watch))});
    if (o.watch == WatchStyle::Review)
        call("SetReviewFileName", {ay(review)});
    call("SetSubType", {n(kServiceType), n(kGameType), n(kSubType), n(kTermType)});
    call("SetAdvUrl", {ay(gameStr({})), ay(gameStr({}))});
    if (o.proxy) {
        const CHallProxy& p = *o.proxy;
        // A proxy counts as authenticated only with a non-empty user. Otherwise the user and
        // password go over as empty byte arrays rather than GAMESTRs.
        const bool auth = !p.user.empty();
        call("SetProxyStyle", {n(1), n(p.kind), n(auth ? 1 : 0)});
        call("SetProxy", {ay(gameStr(p.host)), n(static_cast<qint16>(p.port)),
                          ay(auth ? gameStr(utf8ToGbk(p.user)) : QByteArray()),
                          ay(auth ? gameStr(utf8ToGbk(p.password)) : QByteArray())});
    } else {
        call("SetProxyStyle", {n(0), n(0), n(0)});
        call("SetProxy", {ay(gameStr({})), n(0), ay({}), ay({})});
    }
    call("SetLevel", {i(kScorePerLevel)});
    // One AddLevelInfo is sent per name, lowest level first, after SetLevel gives the points per
    // level.
    for (const QString& name : defaultLevelNames())
        call("AddLevelInfo", {ay(gameStr(toGbk(name)))});
    call("SetPageUrl", {ay(gameStr({})), ay(gameStr({}))});
    call("SetDllFileName", {ay(gameFile)});
    call("SetCurrentDirectory", {ay(currentDir)});
    call("AddRoomInfo1", {n(o.desk), n(0), n(o.roomId)});
    // ShowWindow comes last, after every setter, and `calls` is assigned only here.
    call("ShowWindow");
    calls = std::move(out);
    return true;
}

HallCall joinTeamCall(const CHallInvite& invite) {
    return {QStringLiteral("Join_Team"), {ay(gameStr(utf8ToGbk(invite.name))), i(invite.id)}};
}

// Each call is added only when its option is set, so the result may be empty.
std::vector<HallCall> openTableCalls(const CHallOptions& o) {
    std::vector<HallCall> out;
    if (o.invite)
        out.push_back(joinTeamCall(*o.invite));
    if (o.adv) {
        const std::string link = utf8ToGbk(o.adv->link);
        // The first record carries the chat text format as it is, zeros and all.
        QByteArray chatinfo = chatFormat(kAdvColour);
        // The 44-byte format is padded with zeros to the 500 bytes of a BIG_GAMESTR. The next
        // argument tells the table how many of those bytes are the format.
        chatinfo.append(QByteArray(kBigGameStrSize - kChatFormatSize, '\0'));
        out.push_back(
            {QStringLiteral("SetAdvMessage"),
             {ay(chatinfo), n(kChatFormatSize), ay(link.empty() ? QByteArray() : gameStr(link)),
              ay(bigGameStr(utf8ToGbk(o.adv->text)))}});
    }
    if (o.message) {
        const std::string text = utf8ToGbk(*o.message);
        // The length is the GBK byte count of the text. For example, four Chinese characters give
        // 8.
        out.push_back({QStringLiteral("ShowInstantMessage"),
                       {i(0), i(o.me), ay(bigGameStr(text)), n(static_cast<int>(text.size()))}});
    }
    return out;
}

} // namespace hall
