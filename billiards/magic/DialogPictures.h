#pragma once
// What the magic action's pop-ups share: their pictures, read from the
// table's image folder (a missing one is a null image and the pop-up draws
// plain), and the flags of their windows of their own.

#include <QDir>
#include <QImage>
#include <QString>

namespace billiards::magic::dialogs {

inline QImage picture(const QString& dir, const char* name) {
    return QImage(QDir(dir).filePath(QLatin1String(name)));
}

inline Qt::WindowFlags popupFlags() {
    return Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint;
}

inline QString u(const char* utf8) {
    return QString::fromUtf8(utf8);
}

} // namespace billiards::magic::dialogs
