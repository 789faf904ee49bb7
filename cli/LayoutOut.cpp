#include "cli/LayoutOut.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace pel::cli {

int ParseBlockNumber(const std::string& text)
{
    if (text.empty() || text.size() > 2 || text.find_first_not_of("0123456789") != std::string::npos)
        return 0;
    const int n = std::stoi(text);
    return n >= 1 && n <= kBlockCount ? n : 0;
}

void WriteFileReplacing(const std::string& path, const std::string& bytes)
{
    const auto fail = [&](const std::string& what) {
        throw std::runtime_error("cannot write '" + path + "': " + what);
    };
    std::string temp = path + ".XXXXXX";
    const int fd = mkstemp(temp.data());
    if (fd < 0)
        fail(std::strerror(errno));
    // mkstemp makes the file private; give it the mode a plain new file gets.
    const mode_t mask = umask(0);
    umask(mask);
    fchmod(fd, 0666 & ~mask);
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            const std::string reason = std::strerror(errno);
            close(fd);
            unlink(temp.c_str());
            fail(reason);
        }
        done += static_cast<size_t>(n);
    }
    const bool synced = fsync(fd) == 0;
    const int syncErrno = errno;
    const bool closed = close(fd) == 0;
    if (!synced)
        errno = syncErrno;
    if (!synced || !closed || std::rename(temp.c_str(), path.c_str()) != 0) {
        const std::string reason = std::strerror(errno);
        unlink(temp.c_str());
        fail(reason);
    }
}

} // namespace pel::cli
