/*
 * Tries a TCP connection to the options' game server through the proxy the options carry. It
 * returns the socket's error text when no connection is made within the timeout.
 */
#include "tools/hall/ServerProbe.h"

#include <QNetworkProxy>
#include <QTcpSocket>

namespace hall {

namespace {

QNetworkProxy proxyOf(const CHallOptions& o) {
    if (!o.proxy)
        return QNetworkProxy(QNetworkProxy::NoProxy);
    const CHallProxy& p = *o.proxy;
    // Any proxy kind other than Socks5 is used as an HTTP proxy.
    const auto type =
        p.kind == ProxyKind::Socks5 ? QNetworkProxy::Socks5Proxy : QNetworkProxy::HttpProxy;
    return QNetworkProxy(type, QString::fromStdString(p.host), p.port,
                         QString::fromStdString(p.user), QString::fromStdString(p.password));
}

} // namespace

QString serverUnreachable(const CHallOptions& options, int timeoutMs) {
    QTcpSocket socket;
    socket.setProxy(proxyOf(options));
    socket.connectToHost(QString::fromStdString(options.host), options.port);
    if (socket.waitForConnected(timeoutMs)) {
        socket.abort();
        return {};
    }
    const QString why = socket.errorString();
    socket.abort();
    // An empty error string is replaced, so an empty result only ever means the server was
    // reached.
    return why.isEmpty() ? QStringLiteral("no answer") : why;
}

} // namespace hall
