/*
 * Checks and reads the fields that the Fields templates name. TextFault holds each text kind's
 * rule, and each CJsonReader reader looks up a key, checks its JSON type, range and text rule, and
 * stores the value only when all of them hold. The first failure becomes the reader's error,
 * worded as the field's dotted path and what was wrong. Once an error is set, each later call sees
 * Ok() false and leaves its target as it was, so a message's Fields can run to the end with no
 * checks between fields. Nested records are read by an inner reader whose path carries the outer
 * key.
 */
#include "game/lobbyproto/JsonFields.h"

#include "game/lobbyproto/Limits.h"
#include "platform/text/Gbk.h"

#include <QJsonValue>
#include <cmath>

namespace lobbyproto {

namespace {

// Control characters are the C0 range below 0x20 plus DEL, so a tab or a newline in a chat line is
// refused.
bool HasControl(const QString& text) {
    for (QChar c : text)
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            return true;
    return false;
}

// Both bounds are inclusive: a length of 2 with lo 3 and hi 20 gives "must have 3 to 20
// characters". An empty result means the length fits.
QString LengthFault(qsizetype length, int lo, int hi, const char* unit) {
    if (length < lo || length > hi)
        return QStringLiteral("must have %1 to %2 %3").arg(lo).arg(hi).arg(QLatin1String(unit));
    return {};
}

// Characters, not UTF-16 units: a name of emoji counts as what it shows.
qsizetype Characters(const QString& text) {
    // toUcs4 joins each surrogate pair into one code point, so "a😀" is three UTF-16 units but
    // counts as two here.
    return text.toUcs4().size();
}

QString CharsFault(const QString& text, int lo, int hi) {
    QString fault = LengthFault(Characters(text), lo, hi, "characters");
    // The control-character test runs only when the length fits, so a text that breaks both rules
    // is reported for its length.
    if (fault.isEmpty() && HasControl(text))
        fault = QStringLiteral("holds a control character");
    return fault;
}

} // namespace

// These strings are the wire form of an outcome, and OutcomeFromName matches against them, so
// changing one changes both what is written and what is accepted.
QString OutcomeName(Outcome outcome) {
    switch (outcome) {
    case Outcome::Win:
        return QStringLiteral("win");
    case Outcome::Loss:
        return QStringLiteral("loss");
    case Outcome::Draw:
        return QStringLiteral("draw");
    case Outcome::Escape:
        return QStringLiteral("escape");
    }
    // Reached only for a value outside the four enumerators; the empty name matches nothing in
    // OutcomeFromName.
    return {};
}

// Matching is exact and case-sensitive, so "Win" gives nullopt.
std::optional<Outcome> OutcomeFromName(const QString& name) {
    for (Outcome o : {Outcome::Win, Outcome::Loss, Outcome::Draw, Outcome::Escape})
        if (OutcomeName(o) == name)
            return o;
    return std::nullopt;
}

// The phrase returned follows the field's path in the reader's error, as in "nick holds a control
// character".
QString TextFault(TextKind kind, const QString& text) {
    switch (kind) {
    case TextKind::User: {
        // User names are counted in UTF-16 units; the loop below admits only ASCII, so units and
        // characters agree for any name that passes.
        if (QString f = LengthFault(text.size(), kUserMin, kUserMax, "characters"); !f.isEmpty())
            return f;
        for (QChar c : text) {
            const char16_t u = c.unicode();
            // Any other unit, such as an accented letter or a space, refuses the whole name at the
            // first one found.
            const bool ok = (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') ||
                            (u >= '0' && u <= '9') || u == '_' || u == '.' || u == '-';
            if (!ok)
                return QStringLiteral("may hold only letters, digits, '_', '.' and '-'");
        }
        return {};
    }
    case TextKind::Nick: {
        if (QString f = CharsFault(text, kNickMin, kNickMax); !f.isEmpty())
            return f;
        // A nick must come back unchanged from a round trip through GBK; a character GBK cannot
        // encode comes back different and is refused here.
        const QByteArray gbk = platform::gbk::fromUnicode(text);
        if (platform::gbk::toUnicode(gbk) != text)
            return QStringLiteral("holds a character the table cannot show");
        // The byte limit applies to the encoded form, where a Chinese character takes two bytes,
        // so 16 of them make 32 bytes and fit.
        if (gbk.size() > kNickGbkBytes)
            return QStringLiteral("is too long for the table");
        return {};
    }
    case TextKind::Password:
        // The limit is on UTF-8 bytes, not characters: four characters of two bytes each already
        // reach the minimum of 8. No control-character test applies.
        return LengthFault(text.toUtf8().size(), kPasswordMinBytes, kPasswordMaxBytes, "bytes");
    case TextKind::TablePassword:
        return CharsFault(text, 1, kTablePasswordMax);
    case TextKind::Chat:
        return CharsFault(text, 1, kChatMax);
    case TextKind::Host:
        // Spaces are refused before the shared length and control-character checks.
        if (text.contains(QLatin1Char(' ')))
            return QStringLiteral("holds a space");
        return CharsFault(text, 1, kHostMax);
    case TextKind::ServerName:
        return CharsFault(text, 1, kServerNameMax);
    case TextKind::ResultId:
        return CharsFault(text, 1, kResultIdMax);
    case TextKind::Code: {
        // Codes are counted in UTF-16 units, capped at 64 here rather than by a constant from
        // Limits.h.
        if (QString f = LengthFault(text.size(), 1, 64, "characters"); !f.isEmpty())
            return f;
        for (QChar c : text)
            if (!((c >= QLatin1Char('a') && c <= QLatin1Char('z')) || c == QLatin1Char('-')))
                return QStringLiteral("may hold only a-z and '-'");
        return {};
    }
    case TextKind::ErrorText:
        // This is the only kind with a lower bound of 0, and control characters are not refused.
        return LengthFault(Characters(text), 0, kChatMax, "characters");
    }
    // Reached only for a value outside the enumerators, so such a field is refused rather than let
    // through.
    return QStringLiteral("has an unknown kind");
}

// toLower folds case, so "Ab_1" and "AB_1" give the same key.
QString UserKey(const QString& user) {
    return user.toLower();
}

// Once an error is set, this returns an undefined value without looking up the key. A missing key
// is recorded as "is missing" and its undefined value is still returned, so every caller tests
// Ok() before using it.
QJsonValue CJsonReader::Field(const char* key) {
    if (!Ok())
        return {};
    const QJsonValue v = m_object.value(QLatin1String(key));
    if (v.isUndefined())
        Fail(key, QStringLiteral("is missing"));
    return v;
}

// Later failures change nothing, so the error names the earliest broken field in Fields order.
void CJsonReader::Fail(const char* key, const QString& why) {
    if (Ok())
        m_error = Sub(key) + QLatin1Char(' ') + why;
}

// Inside a record read at "me", key "nick" gives "me.nick"; within an entry of Records it gives a
// path such as "rooms[2].name".
QString CJsonReader::Sub(const char* key) const {
    return m_path.isEmpty() ? QLatin1String(key) : m_path + QLatin1Char('.') + QLatin1String(key);
}

void CJsonReader::Text(const char* key, QString& value, TextKind kind) {
    const QJsonValue v = Field(key);
    if (!Ok())
        return;
    if (!v.isString())
        return Fail(key, QStringLiteral("is not a string"));
    const QString text = v.toString();
    if (const QString fault = TextFault(kind, text); !fault.isEmpty())
        return Fail(key, fault);
    // The target is written only after every check passes, so a refused field keeps its earlier
    // value.
    value = text;
}

// An absent key and JSON null both reset the optional. Any other value must pass Text's checks, so
// an empty table password is refused rather than taken as absent.
void CJsonReader::OptText(const char* key, std::optional<QString>& value, TextKind kind) {
    if (!Ok())
        return;
    if (m_object.value(QLatin1String(key)).isUndefined() ||
        m_object.value(QLatin1String(key)).isNull()) {
        value.reset();
        return;
    }
    QString text;
    Text(key, text, kind);
    if (Ok())
        value = text;
}

// JSON numbers arrive as doubles, and a value is taken only when it is finite, whole and within
// lo..hi; 2.5 and 1e300 are both refused.
void CJsonReader::Int(const char* key, int64_t& value, int64_t lo, int64_t hi) {
    const QJsonValue v = Field(key);
    if (!Ok())
        return;
    if (!v.isDouble())
        return Fail(key, QStringLiteral("is not a number"));
    const double d = v.toDouble();
    // Compared as doubles first: a huge value must not overflow the cast.
    if (!std::isfinite(d) || d != std::floor(d) || d < static_cast<double>(lo) ||
        d > static_cast<double>(hi))
        return Fail(key, QStringLiteral("must be a whole number from %1 to %2").arg(lo).arg(hi));
    value = static_cast<int64_t>(d);
}

void CJsonReader::Bool(const char* key, bool& value) {
    const QJsonValue v = Field(key);
    if (!Ok())
        return;
    if (!v.isBool())
        return Fail(key, QStringLiteral("is not true or false"));
    value = v.toBool();
}

void CJsonReader::Outcome(const char* key, lobbyproto::Outcome& value) {
    const QJsonValue v = Field(key);
    if (!Ok())
        return;
    const std::optional<lobbyproto::Outcome> o =
        v.isString() ? OutcomeFromName(v.toString()) : std::nullopt;
    if (!o)
        return Fail(key, QStringLiteral("is not win, loss, draw or escape"));
    value = *o;
}

// Exactly 2*size lower-case hex digits are accepted: with size 32 that is 64 digits decoding to 32
// bytes. Upper case such as "AB" is refused, so each byte string has only one accepted spelling.
void CJsonReader::Hex(const char* key, QByteArray& bytes, int size) {
    const QJsonValue v = Field(key);
    if (!Ok())
        return;
    const QString text = v.toString();
    bool hex = v.isString() && text.size() == 2 * size;
    for (QChar c : text)
        hex = hex && ((c >= QLatin1Char('0') && c <= QLatin1Char('9')) ||
                      (c >= QLatin1Char('a') && c <= QLatin1Char('f')));
    if (!hex)
        return Fail(key, QStringLiteral("must be %1 lower-case hex digits").arg(2 * size));
    bytes = QByteArray::fromHex(text.toLatin1());
}

void CJsonReader::Users(const char* key, QStringList& users, int min, int max) {
    if (!Ok())
        return;
    // Only with min 0 may the key be absent; with min 1, a missing list fails in Field as missing.
    if (min == 0 && m_object.value(QLatin1String(key)).isUndefined()) {
        users.clear(); // an absent list is an empty one
        return;
    }
    const QJsonValue v = Field(key);
    if (!Ok())
        return;
    if (!v.isArray())
        return Fail(key, QStringLiteral("is not a list"));
    const QJsonArray a = v.toArray();
    // Both bounds are checked before any entry, so an oversized list is refused without its names
    // being checked.
    if (a.size() > max)
        return Fail(key, QStringLiteral("has more than %1 entries").arg(max));
    if (a.size() < min)
        return Fail(key, QStringLiteral("has fewer than %1 entries").arg(min));
    QStringList out;
    for (const QJsonValue& e : a) {
        const QString fault =
            e.isString() ? TextFault(TextKind::User, e.toString()) : QStringLiteral("not a string");
        if (!fault.isEmpty())
            return Fail(key, QStringLiteral("entry %1 %2").arg(out.size()).arg(fault));
        out.append(e.toString());
    }
    users = out;
}

void CJsonReader::Ids(const char* key, std::vector<uint32_t>& ids, int count, int max) {
    const QJsonValue v = Field(key);
    if (!Ok())
        return;
    if (!v.isArray())
        return Fail(key, QStringLiteral("is not a list"));
    const QJsonArray a = v.toArray();
    // With count 2 and max 2, a list of one or three ids is refused with "must have 2 entries".
    if ((count > 0 && a.size() != count) || a.size() > max)
        return Fail(key, count > 0 ? QStringLiteral("must have %1 entries").arg(count)
                                   : QStringLiteral("has more than %1 entries").arg(max));
    std::vector<uint32_t> out;
    for (const QJsonValue& e : a) {
        const double d = e.toDouble(-1);
        if (!e.isDouble() || d != std::floor(d) || d < 0 || d > UINT32_MAX)
            return Fail(key, QStringLiteral("entry %1 is not a person id").arg(out.size()));
        out.push_back(static_cast<uint32_t>(d));
    }
    ids = std::move(out);
}

void CJsonReader::OptInts(const char* key, std::vector<int64_t>& values, int64_t lo, int64_t hi,
                          int max) {
    if (!Ok())
        return;
    // The target is cleared only once the reader is known to be ok, so an absent or null key
    // leaves an empty list. A failure partway leaves earlier entries in place, but OptNums checks
    // Ok() before copying any of them out.
    values.clear();
    const QJsonValue v = m_object.value(QLatin1String(key));
    if (v.isUndefined() || v.isNull())
        return;
    if (!v.isArray())
        return Fail(key, QStringLiteral("is not a list"));
    const QJsonArray a = v.toArray();
    if (a.size() > max)
        return Fail(key, QStringLiteral("has more than %1 entries").arg(max));
    for (const QJsonValue& e : a) {
        const double d = e.toDouble(-1);
        if (!e.isDouble() || d != std::floor(d) || d < static_cast<double>(lo) ||
            d > static_cast<double>(hi))
            return Fail(key, QStringLiteral("entry %1 must be a whole number from %2 to %3")
                                 .arg(values.size())
                                 .arg(lo)
                                 .arg(hi));
        values.push_back(static_cast<int64_t>(d));
    }
}

} // namespace lobbyproto
