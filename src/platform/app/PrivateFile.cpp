#include "platform/app/PrivateFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace diceboard::platform::app {
namespace {

std::string ErrnoText(int error) {
    // A link where a file should be is what O_NOFOLLOW reports as ELOOP.
    return error == ELOOP ? std::string("a symbolic link") : std::string(std::strerror(error));
}

bool WriteAll(int fd, std::string_view data) {
    while (!data.empty()) {
        ssize_t n = ::write(fd, data.data(), data.size());
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        data.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// Opens without following a link and without blocking on a planted FIFO; -1 for
// anything that is not a regular file.
int OpenRegular(const std::filesystem::path& file, int flags, mode_t mode, int& error) {
    int fd = ::open(file.c_str(), flags | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, mode);
    if (fd < 0) {
        error = errno;
        return -1;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        error = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
        ::close(fd);
        return -1;
    }
    return fd;
}

}  // namespace

PrivateFile::ReadResult PrivateFile::Read(const std::filesystem::path& file,
                                          std::size_t maxBytes) {
    ReadResult result;
    int error = 0;
    int fd = OpenRegular(file, O_RDONLY, 0, error);
    if (fd < 0) {
        result.status = error == ENOENT ? Status::Missing : Status::Unreadable;
        result.error = error == EINVAL ? "not a regular file" : ErrnoText(error);
        return result;
    }
    char buffer[16 * 1024];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n == 0) {
            break;
        }
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            result.status = Status::Unreadable;
            result.error = ErrnoText(errno);
            result.text.clear();
            ::close(fd);
            return result;
        }
        result.text.append(buffer, static_cast<std::size_t>(n));
        if (result.text.size() > maxBytes) {
            // Counted while reading: no more than the bound and a buffer is ever held.
            result.status = Status::TooLarge;
            result.error = "larger than " + std::to_string(maxBytes) + " bytes";
            result.text.clear();
            ::close(fd);
            return result;
        }
    }
    ::close(fd);
    result.status = Status::Ok;
    return result;
}

std::string PrivateFile::Replace(const std::filesystem::path& file, std::string_view data) {
    auto failed = [](const char* step) { return std::string(step) + " failed: " + ErrnoText(errno); };
    std::string temp = file.string() + ".XXXXXX";
    // mkostemp creates the name exclusively (O_EXCL), readable by its owner only.
    int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) {
        return failed("open");
    }
    if (::fchmod(fd, kMode) != 0 || !WriteAll(fd, data) || ::fsync(fd) != 0) {
        int saved = errno;
        ::close(fd);
        ::unlink(temp.c_str());
        errno = saved;
        return failed("write");
    }
    if (::close(fd) != 0) {
        int saved = errno;
        ::unlink(temp.c_str());
        errno = saved;
        return failed("close");
    }
    // rename replaces a link planted under the name, never what it points to.
    if (::rename(temp.c_str(), file.c_str()) != 0) {
        int saved = errno;
        ::unlink(temp.c_str());
        errno = saved;
        return failed("rename");
    }
    // The rename itself is durable once the folder is synced.
    std::filesystem::path dir = file.parent_path();
    int dfd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return {};
}

int PrivateFile::OpenForAppend(const std::filesystem::path& file, std::string& error) {
    int code = 0;
    int fd = OpenRegular(file, O_WRONLY | O_APPEND | O_CREAT, kMode, code);
    if (fd < 0) {
        error = code == EINVAL ? "not a regular file" : ErrnoText(code);
        return -1;
    }
    // A file left by an older client may be readable by others; this one is not.
    if (::fchmod(fd, kMode) != 0) {
        error = "cannot make it owner-only: " + ErrnoText(errno);
        ::close(fd);
        return -1;
    }
    return fd;
}

std::string PrivateFile::SetAside(const std::filesystem::path& file,
                                  const std::filesystem::path& aside) {
    if (::rename(file.c_str(), aside.c_str()) != 0) {
        return ErrnoText(errno);
    }
    // Through a descriptor that did not follow a link: a planted link is moved, not
    // what it points to re-moded.
    int error = 0;
    int fd = OpenRegular(aside, O_RDONLY, 0, error);
    if (fd >= 0) {
        ::fchmod(fd, kMode);
        ::close(fd);
    }
    return {};
}

}  // namespace diceboard::platform::app
