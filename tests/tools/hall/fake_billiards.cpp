// A table program for the hall's tests: what billiards-hall starts when the
// bus cannot. It takes the bus name, writes its command line and every call
// it receives to $FAKE_BILLIARDS_LOG (one line each) and leaves the bus
// shortly after ShowWindow, as a table that was closed at once would.
// FAKE_BILLIARDS_MODE=silent never takes the name; =fail ends with code 3.

#include "tests/tools/hall/CFakeStartGame.h"

#include <QCoreApplication>
#include <QFile>
#include <QTimer>

namespace {

class CLoggingStartGame : public hall::testing::CFakeStartGame {
public:
    explicit CLoggingStartGame(QFile& log) : m_log(log) {}
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
        if (!CFakeStartGame::handleMessage(message, connection))
            return false;
        m_log.write(message.member().toUtf8() + '\n');
        m_log.flush();
        if (message.member() == QLatin1String("ShowWindow"))
            QTimer::singleShot(200, qApp, &QCoreApplication::quit);
        return true;
    }

private:
    QFile& m_log;
};

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QByteArray mode = qgetenv("FAKE_BILLIARDS_MODE");
    if (mode == "fail")
        return 3;
    QFile log(QString::fromLocal8Bit(qgetenv("FAKE_BILLIARDS_LOG")));
    if (!log.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return 4;
    log.write("argv:" + QCoreApplication::arguments().mid(1).join(QLatin1Char(' ')).toUtf8() +
              '\n');
    log.flush();
    if (mode == "silent") {
        QTimer::singleShot(30000, &app, &QCoreApplication::quit);
        return app.exec();
    }
    QDBusConnection bus = QDBusConnection::sessionBus();
    CLoggingStartGame object(log);
    if (!bus.registerVirtualObject(QLatin1String(object.kPath), &object) ||
        !bus.registerService(QLatin1String(object.kService)))
        return 5;
    const int code = app.exec();
    bus.unregisterService(QLatin1String(object.kService));
    return code;
}
