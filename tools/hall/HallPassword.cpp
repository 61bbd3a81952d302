/*
 * Reads the lobby password from a file or from the terminal and checks it against the lobby's
 * password rule through lobbyproto::TextFault. Both ways keep only the first line and drop a
 * trailing carriage return. Each one then zeroes its working buffer once the line has been copied
 * into the QString. CFd and CEchoOff are scope guards: the first closes the descriptor and the
 * second puts back the terminal settings, on every return.
 */
#include "tools/hall/HallPassword.h"

#include "game/lobbyproto/JsonFields.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <string_view>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

namespace hall {

namespace {

// The first line of `text`, without its "\n" or "\r\n".
std::string_view firstLine(std::string_view text) {
    // With no '\n', find returns npos and substr keeps the whole text.
    text = text.substr(0, text.find('\n'));
    if (!text.empty() && text.back() == '\r')
        text.remove_suffix(1);
    return text;
}

bool keepsRule(const QString& password, const std::string& where, std::string& error) {
    const QString fault = lobbyproto::TextFault(lobbyproto::TextKind::Password, password);
    if (fault.isEmpty())
        return true;
    error = "the password " + where + " is refused: " + fault.toStdString();
    return false;
}

// Closes a descriptor when the reading ends, however it ends.
struct CFd {
    int fd;
    ~CFd() {
        if (fd >= 0)
            ::close(fd);
    }
};

// Puts the terminal's echo back however the reading ends.
class CEchoOff {
public:
    explicit CEchoOff(int fd) : m_fd(fd) {
        // If tcgetattr fails, echo is left as it is and the destructor puts nothing back.
        m_bOn = ::tcgetattr(fd, &m_saved) == 0;
        if (!m_bOn)
            return;
        termios quiet = m_saved;
        quiet.c_lflag &= ~tcflag_t(ECHO);
        // ECHONL still echoes the newline, so the cursor moves on after the hidden password.
        quiet.c_lflag |= ECHONL;
        m_bOn = ::tcsetattr(fd, TCSAFLUSH, &quiet) == 0;
    }
    ~CEchoOff() {
        if (m_bOn)
            ::tcsetattr(m_fd, TCSAFLUSH, &m_saved);
    }
    CEchoOff(const CEchoOff&) = delete;
    CEchoOff& operator=(const CEchoOff&) = delete;

private:
    int m_fd;
    termios m_saved{};
    bool m_bOn = false;
};

} // namespace

bool ReadPasswordFile(const std::string& path, QString& password, std::string& error) {
    // Opened once and checked through the descriptor, so that what is
    // checked is what is read.
    const CFd file{::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK)};
    struct stat st {};
    if (file.fd < 0 || ::fstat(file.fd, &st) != 0) {
        error = "cannot read the password file " + path + ": " + std::strerror(errno);
        return false;
    }
    if (!S_ISREG(st.st_mode)) {
        error = "the password file " + path + " is not a regular file";
        return false;
    }
    // Any group or other permission bit refuses the file, whether read, write or execute. So 0600
    // and 0400 pass, but 0640 does not.
    if ((st.st_mode & (S_IRWXG | S_IRWXO)) != 0) {
        error = "the password file " + path +
                " may be read or changed by others; allow its owner alone (chmod 600)";
        return false;
    }
    if (st.st_size > kMaxPasswordFileBytes) {
        error = "the password file " + path + " is larger than " +
                std::to_string(kMaxPasswordFileBytes) + " bytes";
        return false;
    }
    // The buffer is sized to the limit, so a file that grew after fstat is cut at
    // kMaxPasswordFileBytes bytes.
    std::string text(std::size_t(kMaxPasswordFileBytes), '\0');
    std::size_t used = 0;
    for (;;) {
        const ssize_t got = ::read(file.fd, text.data() + used, text.size() - used);
        if (got < 0) {
            error = "cannot read the password file " + path + ": " + std::strerror(errno);
            return false;
        }
        // Stops at end of file or once the buffer is full; a short read just loops for the rest.
        if (got == 0 || (used += std::size_t(got)) == text.size())
            break;
    }
    const std::string_view line = firstLine(std::string_view(text.data(), used));
    password = QString::fromUtf8(line.data(), qsizetype(line.size()));
    std::fill(text.begin(), text.end(), '\0');
    return keepsRule(password, "in " + path, error);
}

bool ReadPasswordFromTerminal(const std::string& user, QString& password, std::string& error) {
    if (!::isatty(STDIN_FILENO)) {
        error = "no --password-file and standard input is not a terminal to ask the password on";
        return false;
    }
    std::fprintf(stderr, "password of %s: ", user.c_str());
    std::fflush(stderr);
    std::string line;
    {
        const CEchoOff quiet(STDIN_FILENO);
        // The block ends CEchoOff's life, so echo is back on before the rule check below.
        for (int c = std::getchar(); c != EOF && c != '\n'; c = std::getchar())
            line.push_back(char(c));
    }
    // The loop already stopped at the first '\n', so firstLine here only drops a trailing '\r'.
    password = QString::fromUtf8(firstLine(line).data(), qsizetype(firstLine(line).size()));
    std::fill(line.begin(), line.end(), '\0');
    return keepsRule(password, "typed", error);
}

} // namespace hall
