#pragma once
// A hall folder of a test's own: files written under a temporary folder by
// their path in the hall ("config/actionconfig.ini", "kvshow/m3.gif").

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <string>

namespace test_support {

class CTempHall {
public:
    // The folder as the program names it: bytes of the file system.
    std::string Path() const { return QFile::encodeName(m_Dir.path()).toStdString(); }
    // Writes `text` to `relative`, making the folders on the way; false
    // when it cannot.
    bool Write(const char* relative, const char* text) const {
        const QString path = m_Dir.filePath(QString::fromLatin1(relative));
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        return f.open(QIODevice::WriteOnly) && f.write(text) >= 0;
    }

private:
    QTemporaryDir m_Dir;
};

} // namespace test_support
