/*
 * Reads Linux /proc files for a process's resident memory, CPU time and run-queue wait, and uses
 * getrusage for this process's own CPU time. Each /proc reader opens its file afresh and parses
 * the one field it needs. They return -1 when the file cannot be opened or its expected field is
 * not found. The functions share no state.
 */
#include "bench/load/ProcessFigures.h"

#include <QFile>
#include <QList>
#include <sys/resource.h>
#include <unistd.h>

namespace load {

int64_t ResidentKb(int64_t pid) {
    QFile f(QStringLiteral("/proc/%1/status").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

double CpuSeconds(int64_t pid) {
    QFile f(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray all = f.readAll();
    // The command name may hold spaces: the fields count from its ')'.
    const qsizetype close = all.lastIndexOf(')');
    if (close < 0)
        return -1;
    // Adding 2 to the index of ')' skips it and the space after it, so fields[0] is the state
    // letter.
    const QList<QByteArray> fields = all.mid(close + 2).split(' ');
    if (fields.size() < 13)
        return -1;
    const double ticks = static_cast<double>(sysconf(_SC_CLK_TCK));
    // utime and stime: fields 14 and 15 of the line, 11 and 12 after the name.
    return (fields[11].toDouble() + fields[12].toDouble()) / ticks;
}

double RunQueueWaitSeconds(int64_t pid) {
    QFile f(QStringLiteral("/proc/%1/schedstat").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> fields = f.readAll().trimmed().split(' ');
    bool ok = false;
    const double ns = fields.value(1).toDouble(&ok);
    return ok ? ns / 1e9 : -1;
}

double OwnCpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    const auto s = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
    };
    return s(u.ru_utime) + s(u.ru_stime);
}

} // namespace load
