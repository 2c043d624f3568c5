/*
 * Chooses the client's data folder and holds it through an flock on a file in it. Claim makes the
 * folder, checks who may write to it and only then opens and locks the file; a failing step leaves
 * its reason in error_. The lock lasts as long as the descriptor in fd_ stays open.
 */
#include "platform/settings/DataDirectory.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <system_error>

namespace diceboard::platform::settings {

std::filesystem::path DataDirectory::Default() {
    // A relative or empty value is ignored, as the XDG base directory specification asks.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && xdg[0] == '/') {
        return std::filesystem::path(xdg) / "diceboard";
    }
    const char* home = std::getenv("HOME");
    if (home == nullptr || home[0] == '\0') {
        // Without HOME the user's password entry gives the home; a user with no entry ends in the
        // empty path, which Claim refuses.
        const passwd* entry = ::getpwuid(::getuid());
        home = entry != nullptr ? entry->pw_dir : nullptr;
    }
    if (home == nullptr || home[0] == '\0') {
        return {};
    }
    return std::filesystem::path(home) / ".local" / "share" / "diceboard";
}

DataDirectory::~DataDirectory() {
    if (fd_ >= 0) {
        ::close(fd_);
    }
}

bool DataDirectory::CheckOwnerOnly(const std::filesystem::path& dir) {
    // As ssh treats a key folder: whoever else may write here may plant a link or a file
    // under one of the client's names, or swap the files between two of its reads.
    struct stat st {};
    if (::stat(dir.c_str(), &st) != 0) {
        error_ = "cannot read the data directory " + dir.string() + ": " + std::strerror(errno);
        return false;
    }
    if (st.st_uid != ::geteuid()) {
        unsafe_ = true;
        error_ = "the data directory " + dir.string() + " is not owned by this user (owner uid " +
                 std::to_string(st.st_uid) + "); refusing it";
        return false;
    }
    // Mode 0775 has the group write bit and is refused; 0755 passes, since others may read but not
    // write.
    if ((st.st_mode & (S_IWGRP | S_IWOTH)) != 0) {
        unsafe_ = true;
        char mode[8];
        std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(st.st_mode & 07777));
        error_ = "the data directory " + dir.string() + " may be written by group or others (mode " +
                 mode + "); refusing it (chmod go-w makes it usable)";
        return false;
    }
    return true;
}

bool DataDirectory::Claim(const std::filesystem::path& dir) {
    path_ = dir;
    unsafe_ = false;
    if (dir.empty()) {
        error_ = "no data directory: set --data-dir (no home directory is known)";
        return false;
    }
    std::error_code ec;
    if (dir.has_parent_path()) {
        std::filesystem::create_directories(dir.parent_path(), ec);
    }
    // The mode given to mkdir makes the last folder private from the start. An existing one goes
    // on to the checks below.
    if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) {
        error_ = "cannot create the data directory " + dir.string() + ": " + std::strerror(errno);
        return false;
    }
    if (!std::filesystem::is_directory(dir, ec)) {
        error_ = "the data directory " + dir.string() + " is not a directory";
        return false;
    }
    if (!CheckOwnerOnly(dir)) {
        return false;
    }
    std::filesystem::path lock = dir / kLockFile;
    // O_NOFOLLOW makes open fail with ELOOP on a symbolic link. O_CLOEXEC keeps the descriptor out
    // of programs started by exec, which would otherwise go on holding the lock.
    int fd = ::open(lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
    if (fd < 0) {
        error_ = "cannot open the lock file " + lock.string() + ": " +
                 (errno == ELOOP ? "a symbolic link" : std::strerror(errno));
        return false;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        error_ = "cannot open the lock file " + lock.string() + ": not a regular file";
        return false;
    }
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR) {
            continue;
        }
        // close may change errno, so the reason is saved first.
        int saved = errno;
        ::close(fd);
        error_ =
            saved == EWOULDBLOCK
                ? "the data directory " + dir.string() +
                      " is in use by another diceboard client (--data-dir chooses another)"
                : "cannot lock the data directory " + dir.string() + ": " + std::strerror(saved);
        return false;
    }
    // The earlier lock is released only once the new one is held, so a failed Claim leaves it in
    // place.
    if (fd_ >= 0) {
        ::close(fd_);
    }
    fd_ = fd;
    return true;
}

}  // namespace diceboard::platform::settings
