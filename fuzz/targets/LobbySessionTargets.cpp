#include "FuzzTargets.h"

#include "game/lobbyproto/Dispatch.h"
#include "tests/support/tools/lobby/CFakeLobbyStore.h"
#include "tools/lobby/service/CControlSession.h"
#include "tools/lobby/service/CLobbyHub.h"
#include "tools/lobby/service/CPlayerSession.h"
#include "tools/lobby/service/LobbyLog.h"

#include <QCoreApplication>
#include <cstdlib>

namespace fuzz {

namespace {

// Every frame the lobby sends must be a message of the list its peer reads,
// and nothing may follow the close.
template <class List> class CCheckingSink : public lobby::IFrameSink {
public:
    void SendFrame(const QByteArray& text) override {
        if (m_closed)
            std::abort();
        QString error;
        const auto envelope = lobbyproto::ParseEnvelope(text, error);
        if (!envelope ||
            lobbyproto::Dispatch(
                List{}, *envelope, [](auto) {}, error) != lobbyproto::DispatchFault::None)
            std::abort();
    }
    void CloseLink() override { m_closed = true; }
    QString PeerAddress() const override { return QStringLiteral("192.0.2.1"); }

private:
    bool m_closed = false;
};

class CNoBots : public lobby::IBotRunner {
public:
    bool Start(const lobby::CBotStart&) override { return true; }
    void Stop(const QByteArray&) override {}
};

void Feed(lobby::CSession& session, const QByteArray& frame) {
    if (frame.startsWith('\x01'))
        session.ReceiveBinary();
    else
        session.ReceiveText(frame);
}

} // namespace

// Frames, one a line (a line starting with byte 1 stands for a binary
// frame), fed to a player's session and a table server's session of one
// lobby, while another player signed in to the same room listens.
int LobbySession(const uint8_t* data, std::size_t size) {
    if (!QCoreApplication::instance()) {
        static int argc = 1;
        static char name[] = "fuzz";
        static char* argv[] = {name, nullptr};
        static QCoreApplication app(argc, argv);
    }
    lobby::SetLogToStderr(false);
    lobby::CLobbyConfig config;
    config.secret = "fuzz";
    config.rooms = {{1, QStringLiteral("新手球房"), 3}};
    lobby::test::CFakeLobbyStore store;
    CNoBots bots;
    lobby::CLobbyHub hub(config, store, bots);
    // A registered table server without a connection: every grant fails at
    // once, after the model has placed it.
    hub.Model().Servers().Register(QStringLiteral("east"), QStringLiteral("127.0.0.1"), 7100, 2);

    CCheckingSink<lobbyproto::PlayerEvents> listenerSink, playerSink;
    CCheckingSink<lobbyproto::ServerOrders> controlSink;
    lobby::CPlayerSession listener(listenerSink, hub);
    // Sign-ups and sign-ins are answered from the event loop once their
    // password work is done on a worker thread.
    const auto settle = [&store](int finished) {
        while (store.finished < finished)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    };
    listener.ReceiveText(R"({"type":"signup","user":"ear","password":"password1","nick":"耳",)"
                         R"("sex":0,"head":0})");
    settle(1);
    listener.ReceiveText(R"({"type":"signin","user":"ear","password":"password1"})");
    settle(2);
    listener.ReceiveText(R"({"type":"enter","room":1})");
    lobby::CPlayerSession player(playerSink, hub);
    lobby::CControlSession control(controlSink, hub);
    control.Start();

    const QByteArray input(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    for (const QByteArray& frame : input.split('\n')) {
        Feed(player, frame);
        Feed(control, frame);
    }
    return 0;
}

} // namespace fuzz
