// server-table-memory: what one racked table of two logged-in players costs
// the table server in memory. Each server named is started as a process of
// its own; for every table two clients connect, log in, agree, and wait for
// the rack (605); the server's resident memory is read before the first
// table and after the last one. Its own memory is all that is measured: the
// clients live in this process.
//
//   server-table-memory [--tables N] [--rounds R] SERVER...
//
// With several servers (an old build and a new one) the rounds alternate
// between them, so that both see the same machine; the median of the rounds
// is printed per server, in bytes per table.

#include "game/protocol/BilliardsMessages.h"
#include "game/protocol/CFrameDecoder.h"
#include "game/protocol/Framing.h"
#include "game/protocol/MessageTable.h"
#include "game/protocol/TableMessages.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <algorithm>
#include <arpa/inet.h>
#include <cstdio>
#include <map>
#include <memory>
#include <netinet/in.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace {

using namespace protocol;

// One player's connection, blocking with a deadline: the bench waits for
// each step of each table in turn.
class CPlayer {
public:
    explicit CPlayer(quint16 port) : m_fd(::socket(AF_INET, SOCK_STREAM, 0)) {
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_port = htons(port);
        to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        m_bOk =
            m_fd >= 0 && ::connect(m_fd, reinterpret_cast<const sockaddr*>(&to), sizeof to) == 0;
    }
    ~CPlayer() {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    CPlayer(const CPlayer&) = delete;
    CPlayer& operator=(const CPlayer&) = delete;

    bool Ok() const { return m_bOk; }

    template <class M> void Send(const M& m) {
        const uint16_t type = M::kType;
        const std::vector<uint8_t> body = m.Build();
        const std::vector<uint8_t> bytes = m_sender.Next(type, body, ClientTrailerKind(type));
        std::size_t done = 0;
        while (m_bOk && done < bytes.size()) {
            const ssize_t n = ::send(m_fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
            if (n <= 0)
                m_bOk = false;
            else
                done += static_cast<std::size_t>(n);
        }
    }

    // Reads until a frame of `type` came; false on a closed connection or
    // after 10 s.
    bool WaitFor(uint16_t type) {
        for (;;) {
            CFrame f;
            while (m_decoder.Next(f) == CFrameDecoder::Status::Frame) {
                if (f.header.type == msg::Connection_Key_Server) {
                    CConnection_Key_Server key;
                    if (key.Parse(f.body)) {
                        m_sender.SetKey(key.m_nKey);
                        m_sender.SetCounter(key.m_nSendCounter);
                    }
                }
                if (f.header.type == type)
                    return true;
            }
            pollfd p{m_fd, POLLIN, 0};
            if (!m_bOk || ::poll(&p, 1, 10000) <= 0)
                return false;
            uint8_t buf[4096];
            const ssize_t n = ::recv(m_fd, buf, sizeof buf, 0);
            if (n <= 0)
                return m_bOk = false;
            m_decoder.Feed({buf, static_cast<std::size_t>(n)});
        }
    }

private:
    int m_fd;
    bool m_bOk = false;
    CFrameSender m_sender;
    CFrameDecoder m_decoder;
};

struct Table {
    std::unique_ptr<CPlayer> seats[2];
};

// The server's resident memory in bytes.
long long residentBytes(qint64 pid) {
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').front().toLongLong() * 1024;
    return -1;
}

bool rackTable(quint16 port, uint16_t desk, Table& t) {
    for (uint16_t s = 0; s < 2; ++s) {
        t.seats[s] = std::make_unique<CPlayer>(port);
        CTable_Login login;
        login.m_nPersonId = 100000u + desk * 2u + s;
        login.m_nDeskNo = desk;
        login.m_nSeatNo = s;
        login.m_nWatchNo = -1;
        t.seats[s]->Send(login);
        if (!t.seats[s]->WaitFor(msg::Connection_Key_Server))
            return false;
    }
    for (uint16_t s = 0; s < 2; ++s) {
        if (!t.seats[s]->WaitFor(msg::Game_Start_Server))
            return false;
        CAgree_Start agree;
        agree.m_nSeatNo = s;
        t.seats[s]->Send(agree);
    }
    for (auto& seat : t.seats)
        if (!seat->WaitFor(msg::OneHand_Start_Server))
            return false;
    return true;
}

// One round against one server: bytes per table, −1 on failure.
double measure(const QString& server, int tables, const QString& configFile) {
    QProcess p;
    p.setProgram(server);
    p.setArguments(
        {QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--config"), configFile});
    p.setProcessChannelMode(QProcess::SeparateChannels);
    p.setStandardErrorFile(QProcess::nullDevice());
    p.start();
    if (!p.waitForStarted(10000))
        return -1;
    // "listening HOST:PORT" (a wrapper around the server may say more first).
    quint16 port = 0;
    while (port == 0 && (p.canReadLine() || p.waitForReadyRead(10000))) {
        const QByteArray line = p.readLine().trimmed();
        if (line.startsWith("listening "))
            port = static_cast<quint16>(line.split(':').last().toUInt());
    }
    if (port == 0)
        return -1;
    const long long before = residentBytes(p.processId());
    std::vector<Table> racked(static_cast<std::size_t>(tables));
    bool ok = true;
    for (int k = 0; k < tables && ok; ++k)
        ok = rackTable(port, static_cast<uint16_t>(k + 1), racked[static_cast<std::size_t>(k)]);
    const long long after = residentBytes(p.processId());
    p.terminate();
    p.waitForFinished(10000);
    if (!ok || before < 0 || after < 0)
        return -1;
    return static_cast<double>(after - before) / tables;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    int tables = 2000;
    int rounds = 3;
    QStringList servers;
    const QStringList args = app.arguments().mid(1);
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--tables") && i + 1 < args.size())
            tables = args[++i].toInt();
        else if (args[i] == QLatin1String("--rounds") && i + 1 < args.size())
            rounds = args[++i].toInt();
        else
            servers << args[i];
    }
    if (servers.isEmpty() || tables < 1 || tables > 30000 || rounds < 1) {
        std::fprintf(stderr, "usage: server-table-memory [--tables N] [--rounds R] SERVER...\n");
        return 2;
    }
    // Two connections per table here and two there.
    rlimit files{};
    ::getrlimit(RLIMIT_NOFILE, &files);
    files.rlim_cur = files.rlim_max;
    ::setrlimit(RLIMIT_NOFILE, &files);

    QTemporaryDir dir;
    const QString configFile = dir.filePath(QStringLiteral("config.json"));
    QFile config(configFile);
    if (!config.open(QIODevice::WriteOnly))
        return 1;
    config.write(QStringLiteral("{\"maxConnections\": %1, \"maxTables\": %2, \"seed\": 5}")
                     .arg(2 * tables + 16)
                     .arg(tables)
                     .toUtf8());
    config.close();

    std::map<QString, std::vector<double>> results;
    for (int r = 0; r < rounds; ++r)
        for (const QString& server : servers) {
            const double bytes = measure(server, tables, configFile);
            std::printf("round %d %s: %.0f bytes per table\n", r + 1, qPrintable(server), bytes);
            std::fflush(stdout);
            results[server].push_back(bytes);
        }
    for (const QString& server : servers) {
        std::vector<double>& v = results[server];
        std::sort(v.begin(), v.end());
        std::printf("median %s: %.0f bytes per table (%d tables, %d rounds, min %.0f max %.0f)\n",
                    qPrintable(server), v[v.size() / 2], tables, rounds, v.front(), v.back());
    }
    return 0;
}
