#pragma once
// A stand-in for the table program's automation object: answers every call
// to /StartGame with an empty reply and records it, so that a test sees what
// the hall sent and in which order.

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QStringList>
#include <vector>

namespace hall::testing {

struct RecordedCall {
    QString method;
    QVariantList args;
};

class CFakeStartGame : public QDBusVirtualObject {
public:
    static constexpr const char* kService = "Billiards.StartGame";
    static constexpr const char* kPath = "/StartGame";
    static constexpr const char* kInterface = "Billiards.IStartGame";

    QString introspect(const QString&) const override {
        return QStringLiteral("<interface name=\"Billiards.IStartGame\"/>");
    }
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
        if (message.interface() != QLatin1String(kInterface))
            return false;
        m_calls.push_back({message.member(), message.arguments()});
        connection.send(message.createReply());
        return true;
    }

    const std::vector<RecordedCall>& Calls() const { return m_calls; }
    QStringList Methods() const {
        QStringList out;
        for (const RecordedCall& c : m_calls)
            out << c.method;
        return out;
    }

    static void EmitAgreeOrNot(const QDBusConnection& bus, short roomno, short isagree, int id) {
        QDBusMessage signal = QDBusMessage::createSignal(
            QLatin1String(kPath), QLatin1String(kInterface), QStringLiteral("AgreeOrNot"));
        signal << QVariant::fromValue(roomno) << QVariant::fromValue(isagree)
               << QVariant::fromValue(id);
        bus.send(signal);
    }

private:
    std::vector<RecordedCall> m_calls;
};

} // namespace hall::testing
