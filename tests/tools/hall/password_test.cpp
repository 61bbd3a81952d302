/*
 * Tests ReadPasswordFile, which takes the first line of a file and refuses the file when its group
 * or other permission bits are set, when the line is too short or too long, when the file is over
 * 4096 bytes, or when it is missing, a directory or a pipe. It also tests
 * ReadPasswordFromTerminal, which refuses when standard input is not a terminal. For each case,
 * written() lays down a fresh file with exactly the bytes and mode that case asks for. Refusal
 * messages are also checked never to quote the file's contents.
 */
#include "tools/hall/HallPassword.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace hall;

namespace {

// Removing the file first makes each case start from a new file. The chmod after writing sets the
// exact mode the case names, whatever mode the umask gave the file when it was created.
std::string written(const QTemporaryDir& dir, const QByteArray& bytes, mode_t mode) {
    const QString path = dir.filePath(QStringLiteral("password"));
    QFile::remove(path);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();
    EXPECT_EQ(::chmod(QFile::encodeName(path).constData(), mode), 0);
    return path.toStdString();
}

} // namespace

TEST(HallPassword, TheFirstLineOfAFileOnlyItsOwnerReaches) {
    QTemporaryDir dir;
    struct Case {
        QByteArray bytes;
        mode_t mode;
        const char* password; // nullptr: refused
        const char* error;
    };
    const Case cases[] = {
        {"correct horse\n", 0600, "correct horse", ""},
        {"correct horse", 0400, "correct horse", ""},
        {"correct horse\r\nsecond line\n", 0600, "correct horse", ""},
        {"  spaced  out  \n", 0600, "  spaced  out  ", ""},
        {"密码是八个字\n", 0600, "密码是八个字", ""},
        {"correct horse\n", 0640, nullptr, "may be read or changed by others"},
        {"correct horse\n", 0604, nullptr, "may be read or changed by others"},
        {"correct horse\n", 0620, nullptr, "may be read or changed by others"},
        {"short\n", 0600, nullptr, "the password in "},
        {"", 0600, nullptr, "the password in "},
        {QByteArray(129, 'x'), 0600, nullptr, "the password in "},
        {QByteArray(5000, 'x'), 0600, nullptr, "larger than 4096 bytes"},
    };
    for (const Case& c : cases) {
        const std::string path = written(dir, c.bytes, c.mode);
        QString password;
        std::string error;
        const bool read = ReadPasswordFile(path, password, error);
        EXPECT_EQ(read, c.password != nullptr) << c.bytes.left(20).toStdString() << ": " << error;
        if (c.password) {
            EXPECT_EQ(password, QString::fromUtf8(c.password));
        } else {
            EXPECT_NE(error.find(c.error), std::string::npos) << error;
            // What is wrong is said, never the password itself.
            if (c.bytes.size() > 4) {
                EXPECT_EQ(error.find(c.bytes.left(5).toStdString()), std::string::npos) << error;
            }
        }
    }
}

TEST(HallPassword, NoFileNoDirectoryNoPipe) {
    QTemporaryDir dir;
    QString password;
    std::string error;
    EXPECT_FALSE(
        ReadPasswordFile(dir.filePath(QStringLiteral("none")).toStdString(), password, error));
    EXPECT_NE(error.find("cannot read the password file"), std::string::npos) << error;
    const QString sub = dir.filePath(QStringLiteral("sub"));
    ASSERT_TRUE(QDir().mkdir(sub));
    ASSERT_EQ(::chmod(QFile::encodeName(sub).constData(), 0700), 0);
    EXPECT_FALSE(ReadPasswordFile(sub.toStdString(), password, error));
    EXPECT_NE(error.find("not a regular file"), std::string::npos) << error;
    const QByteArray fifo = QFile::encodeName(dir.filePath(QStringLiteral("fifo")));
    ASSERT_EQ(::mkfifo(fifo.constData(), 0600), 0);
    // Opening a pipe for reading can block until some writer appears, so a pipe must be refused
    // without the hall waiting on it.
    EXPECT_FALSE(ReadPasswordFile(fifo.toStdString(), password, error))
        << "a pipe nobody writes to must not hang the hall";
    EXPECT_NE(error.find("not a regular file"), std::string::npos) << error;
}

TEST(HallPassword, TheTerminalIsAskedOnlyWhenThereIsOne) {
    // The tests' standard input is never a terminal.
    QString password;
    std::string error;
    EXPECT_FALSE(ReadPasswordFromTerminal("lee", password, error));
    EXPECT_NE(error.find("standard input is not a terminal"), std::string::npos) << error;
}
