// Record files on disk. Writing goes through a temporary file in the same
// folder and a rename, so that a reader (or a server killed mid-write) never
// leaves half a record under the final name.
#include "game/gamerecord/FileLayout.h"
#include "game/gamerecord/GameRecord.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace gamerecord {

namespace {

std::string Describe(const std::string& what, const std::filesystem::path& path, int err) {
    return what + " " + path.string() + ": " + std::strerror(err);
}

// Closes a descriptor and removes the temporary file unless released.
class CTempFile {
public:
    CTempFile(int fd, std::string path) : m_nFd(fd), m_sPath(std::move(path)) {}
    CTempFile(const CTempFile&) = delete;
    CTempFile& operator=(const CTempFile&) = delete;
    ~CTempFile() {
        CloseFd();
        if (!m_bKept)
            ::unlink(m_sPath.c_str());
    }
    int Fd() const { return m_nFd; }
    const std::string& Path() const { return m_sPath; }
    bool CloseFd() {
        const int fd = m_nFd;
        m_nFd = -1;
        return fd < 0 || ::close(fd) == 0;
    }
    void Keep() { m_bKept = true; }

private:
    int m_nFd;
    std::string m_sPath;
    bool m_bKept = false;
};

bool WriteAll(int fd, std::span<const std::byte> bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        bytes = bytes.subspan(static_cast<std::size_t>(n));
    }
    return true;
}

bool SetError(std::string* error, std::string text) {
    if (error)
        *error = std::move(text);
    return false;
}

} // namespace

bool WriteFile(const std::filesystem::path& path, const GameRecord& record, std::string* error) {
    return WriteFile(path, record, error, Flush::ToDisk);
}

bool WriteFile(const std::filesystem::path& path, const GameRecord& record, std::string* error,
               Flush flush) {
    const std::vector<std::byte> bytes = Encode(record);
    std::filesystem::path temp = path;
    temp.replace_filename("." + path.filename().string() + ".XXXXXX");
    std::string pattern = temp.string();
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0)
        return SetError(error, Describe("cannot create a temporary file for", path, errno));
    CTempFile file(fd, pattern);
    // mkstemp makes the file private; a record is for anyone who may read the
    // folder. (Asking for the umask would change it for every thread.)
    ::fchmod(file.Fd(), 0644);
    if (!WriteAll(file.Fd(), bytes) || (flush == Flush::ToDisk && ::fsync(file.Fd()) != 0))
        return SetError(error, Describe("cannot write", file.Path(), errno));
    if (!file.CloseFd())
        return SetError(error, Describe("cannot close", file.Path(), errno));
    if (::rename(file.Path().c_str(), path.c_str()) != 0)
        return SetError(error, Describe("cannot rename the temporary file to", path, errno));
    file.Keep();
    return true;
}

ReadResult ReadFile(const std::filesystem::path& path) {
    ReadResult out;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        out.error = Describe("cannot open", path, errno);
        return out;
    }
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        out.error = Describe("cannot read", path, errno);
        return out;
    }
    if (!S_ISREG(st.st_mode)) {
        out.error = path.string() + " is not a regular file";
        return out;
    }
    // Refused before reading: a huge file is never loaded whole.
    if (static_cast<uint64_t>(st.st_size) > kMaxFileBytes) {
        out.error = layout::TooLargeError(static_cast<uint64_t>(st.st_size));
        return out;
    }
    std::vector<std::byte> bytes(static_cast<std::size_t>(st.st_size));
    std::size_t got = 0;
    while (got < bytes.size()) {
        const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            out.error = Describe("cannot read", path, errno);
            return out;
        }
        if (n == 0)
            break; // shrank while reading: decode what is there, which refuses it
        got += static_cast<std::size_t>(n);
    }
    bytes.resize(got);
    return Decode(bytes);
}

} // namespace gamerecord
