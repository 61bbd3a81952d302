#pragma once
// The two sides of a message's field list. Every message and record names its
// fields once, in a `Fields(s, io)` template; CJsonWriter turns them into a
// JSON object and CJsonReader reads them back, checking each field's type
// and range, so what is sent and what is accepted cannot drift apart.

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <vector>

namespace lobbyproto {

// How a finished game ended for one player.
enum class Outcome { Win, Loss, Draw, Escape };
QString OutcomeName(Outcome);
std::optional<Outcome> OutcomeFromName(const QString&);

// The kinds of text a field may hold, each with its own rule (Limits.h).
enum class TextKind {
    User,          // 3–20 of A–Z a–z 0–9 _ . -
    Nick,          // 1–16 characters, GBK within 33 bytes, no control characters
    Password,      // 8–128 bytes
    TablePassword, // 1–32 characters
    Chat,          // 1–200 characters, no control characters
    Host,          // 1–255 characters, no control characters or spaces
    ServerName,    // 1–64 characters, no control characters
    ResultId,      // 1–64 characters, no control characters
    Code,          // an error code: 1–64 of a–z and -
    ErrorText,     // 0–200 characters
};

// Why `text` breaks the rule of `kind`, or an empty string when it keeps it.
QString TextFault(TextKind kind, const QString& text);

// User names are compared without case; this is the form they are keyed by.
QString UserKey(const QString& user);

class CJsonWriter {
public:
    const QJsonObject& Object() const { return m_object; }

    void Text(const char* key, const QString& value, TextKind) {
        m_object.insert(QLatin1String(key), value);
    }
    void OptText(const char* key, const std::optional<QString>& value, TextKind) {
        if (value)
            m_object.insert(QLatin1String(key), *value);
    }
    void Int(const char* key, int64_t value, int64_t, int64_t) {
        m_object.insert(QLatin1String(key), static_cast<double>(value));
    }
    template <class T> void Num(const char* key, T& value, int64_t lo, int64_t hi) {
        Int(key, static_cast<int64_t>(value), lo, hi);
    }
    void Bool(const char* key, bool value) { m_object.insert(QLatin1String(key), value); }
    void Outcome(const char* key, lobbyproto::Outcome value) {
        m_object.insert(QLatin1String(key), OutcomeName(value));
    }
    void Hex(const char* key, const QByteArray& bytes, int) {
        m_object.insert(QLatin1String(key), QString::fromLatin1(bytes.toHex()));
    }
    void Users(const char* key, const QStringList& users, int, int) {
        m_object.insert(QLatin1String(key), QJsonArray::fromStringList(users));
    }
    void Ids(const char* key, const std::vector<uint32_t>& ids, int, int) {
        QJsonArray a;
        for (uint32_t id : ids)
            a.append(static_cast<double>(id));
        m_object.insert(QLatin1String(key), a);
    }
    template <class T>
    void OptNums(const char* key, const std::vector<T>& values, int64_t, int64_t, int) {
        QJsonArray a;
        for (T v : values)
            a.append(static_cast<double>(v));
        m_object.insert(QLatin1String(key), a);
    }
    template <class R> void Record(const char* key, const R& record) {
        m_object.insert(QLatin1String(key), Write(record));
    }
    template <class R> void OptRecord(const char* key, const std::optional<R>& record) {
        m_object.insert(QLatin1String(key), record ? QJsonValue(Write(*record)) : QJsonValue());
    }
    template <class R> void Records(const char* key, const std::vector<R>& records, int) {
        QJsonArray a;
        for (const R& r : records)
            a.append(Write(r));
        m_object.insert(QLatin1String(key), a);
    }

    template <class R> static QJsonObject Write(const R& record) {
        CJsonWriter w;
        R::Fields(record, w);
        return w.m_object;
    }

private:
    QJsonObject m_object;
};

class CJsonReader {
public:
    explicit CJsonReader(const QJsonObject& object, QString path = {})
        : m_object(object), m_path(std::move(path)) {}

    bool Ok() const { return m_error.isEmpty(); }
    const QString& Error() const { return m_error; }

    void Text(const char* key, QString& value, TextKind kind);
    void OptText(const char* key, std::optional<QString>& value, TextKind kind);
    void Int(const char* key, int64_t& value, int64_t lo, int64_t hi);
    template <class T> void Num(const char* key, T& value, int64_t lo, int64_t hi) {
        int64_t v = 0;
        Int(key, v, lo, hi);
        if (Ok())
            value = static_cast<T>(v);
    }
    void Bool(const char* key, bool& value);
    void Outcome(const char* key, lobbyproto::Outcome& value);
    void Hex(const char* key, QByteArray& bytes, int size);
    // `min` to `max` user names; with `min` 0 an absent list is an empty one.
    void Users(const char* key, QStringList& users, int min, int max);
    // Exactly `count` ids when count > 0, else at most `max`; 0 stands for nobody.
    void Ids(const char* key, std::vector<uint32_t>& ids, int count, int max);
    // At most `max` whole numbers from lo to hi; an absent list is an empty one.
    template <class T>
    void OptNums(const char* key, std::vector<T>& values, int64_t lo, int64_t hi, int max) {
        std::vector<int64_t> read;
        OptInts(key, read, lo, hi, max);
        if (!Ok())
            return;
        values.clear();
        for (int64_t v : read)
            values.push_back(static_cast<T>(v));
    }
    template <class R> void Record(const char* key, R& record) {
        const QJsonValue v = Field(key);
        if (!Ok())
            return;
        if (!v.isObject())
            return Fail(key, QStringLiteral("is not an object"));
        ReadInto(v.toObject(), Sub(key), record);
    }
    template <class R> void OptRecord(const char* key, std::optional<R>& record) {
        if (!Ok())
            return;
        const QJsonValue v = m_object.value(QLatin1String(key));
        if (v.isUndefined() || v.isNull()) {
            record.reset();
            return;
        }
        if (!v.isObject())
            return Fail(key, QStringLiteral("is not an object"));
        R r{};
        ReadInto(v.toObject(), Sub(key), r);
        if (Ok())
            record = std::move(r);
    }
    template <class R> void Records(const char* key, std::vector<R>& records, int max) {
        const QJsonValue v = Field(key);
        if (!Ok())
            return;
        if (!v.isArray())
            return Fail(key, QStringLiteral("is not a list"));
        const QJsonArray a = v.toArray();
        if (a.size() > max)
            return Fail(key, QStringLiteral("has more than %1 entries").arg(max));
        records.clear();
        for (qsizetype i = 0; i < a.size() && Ok(); ++i) {
            if (!a[i].isObject())
                return Fail(key, QStringLiteral("entry %1 is not an object").arg(i));
            R r{};
            ReadInto(a[i].toObject(), Sub(key) + QStringLiteral("[%1]").arg(i), r);
            records.push_back(std::move(r));
        }
    }

    // Reads a whole record, or nothing with `error` set.
    template <class R> static std::optional<R> Read(const QJsonObject& object, QString& error) {
        R r{};
        CJsonReader reader(object);
        R::Fields(r, reader);
        if (!reader.Ok()) {
            error = reader.Error();
            return std::nullopt;
        }
        return r;
    }

private:
    void OptInts(const char* key, std::vector<int64_t>& values, int64_t lo, int64_t hi, int max);
    QJsonValue Field(const char* key);
    void Fail(const char* key, const QString& why);
    QString Sub(const char* key) const;
    template <class R> void ReadInto(const QJsonObject& object, const QString& path, R& record) {
        CJsonReader inner(object, path);
        R::Fields(record, inner);
        if (!inner.Ok())
            m_error = inner.m_error;
    }

    QJsonObject m_object;
    QString m_path;
    QString m_error;
};

} // namespace lobbyproto
