/*
 * Turns one text frame into an Envelope after checking the rules that every message shares. It
 * also builds outgoing frames as compact JSON with the type and an optional seq added. Parsing
 * stops at the first fault, sets error and returns nothing.
 */
#include "game/lobbyproto/Envelope.h"

#include "game/lobbyproto/Limits.h"

#include <QJsonParseError>
#include <cmath>

namespace lobbyproto {

std::optional<Envelope> ParseEnvelope(QByteArrayView text, QString& error) {
    // The size is checked before parsing, so an oversized frame is never handed to the JSON
    // parser.
    if (text.size() > kMaxMessageBytes) {
        error = QStringLiteral("message longer than %1 bytes").arg(kMaxMessageBytes);
        return std::nullopt;
    }
    QJsonParseError parse{};
    const QJsonDocument doc = QJsonDocument::fromJson(text.toByteArray(), &parse);
    if (parse.error != QJsonParseError::NoError) {
        error = QStringLiteral("not JSON: ") + parse.errorString();
        return std::nullopt;
    }
    if (!doc.isObject()) {
        error = QStringLiteral("not a JSON object");
        return std::nullopt;
    }
    Envelope e;
    e.body = doc.object();
    const QJsonValue type = e.body.value(QLatin1String("type"));
    // The type must be a non-empty string of at most 32 UTF-16 units; "" or a number is refused.
    if (!type.isString() || type.toString().isEmpty() || type.toString().size() > 32) {
        error = QStringLiteral("type is missing or not a short string");
        return std::nullopt;
    }
    e.type = type.toString();
    const QJsonValue seq = e.body.value(QLatin1String("seq"));
    if (!seq.isUndefined()) {
        // The -1 default, isDouble and the floor test together refuse non-numbers, negatives and
        // fractions. For example, 7 passes, while 3.5 and "7" are refused.
        const double d = seq.toDouble(-1);
        if (!seq.isDouble() || d != std::floor(d) || d < 0 || d > 2147483647.0) {
            error = QStringLiteral("seq must be a whole number from 0 to 2147483647");
            return std::nullopt;
        }
        e.seq = static_cast<int64_t>(d);
    }
    return e;
}

QByteArray EncodeObject(const char* type, QJsonObject body, std::optional<int64_t> seq) {
    // The type and seq are inserted after the body's fields, so they replace any keys of the same
    // name.
    body.insert(QLatin1String("type"), QLatin1String(type));
    if (seq)
        body.insert(QLatin1String("seq"), static_cast<double>(*seq));
    return QJsonDocument(body).toJson(QJsonDocument::Compact);
}

} // namespace lobbyproto
