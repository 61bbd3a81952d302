#pragma once
// One message on the wire: a JSON object in one text frame, with its `type`
// and an optional `seq` that a reply repeats. ParseEnvelope checks what
// every message must be; Decode<M> checks the fields of one kind.

#include "game/lobbyproto/JsonFields.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>
#include <cstdint>
#include <optional>

namespace lobbyproto {

struct Envelope {
    QString type;
    std::optional<int64_t> seq;
    QJsonObject body;
};

// The frame as an envelope, or nothing with `error` saying why: too large,
// not a JSON object, no string `type`, or a `seq` out of range.
std::optional<Envelope> ParseEnvelope(QByteArrayView text, QString& error);

QByteArray EncodeObject(const char* type, QJsonObject body, std::optional<int64_t> seq);

template <class M> QByteArray Encode(const M& message, std::optional<int64_t> seq = {}) {
    return EncodeObject(M::kType, CJsonWriter::Write(message), seq);
}

template <class M> std::optional<M> Decode(const Envelope& envelope, QString& error) {
    return CJsonReader::Read<M>(envelope.body, error);
}

} // namespace lobbyproto
