/*
** posix_output.cpp: files written beside nothing: a temporary file from
** mkstemp in the same directory, then a hard link to the name (which
** fails on any name that exists, a dangling link included) or, to
** replace, rename, which replaces a link rather than writing through it.
*/
#include "wmlhost/platform/platform.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

namespace platform {

namespace {

FileId IdOf(const struct stat& st) {
    FileId id;
    id.known = true;
    id.device = static_cast<uint64_t>(st.st_dev);
    id.file = static_cast<uint64_t>(st.st_ino);
    return id;
}

bool WriteAll(int fd, const char* bytes, size_t size) {
    size_t done = 0;
    while (done < size) {
        ssize_t n = ::write(fd, bytes + done, size - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n == 0) errno = EIO;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

bool Exists(const std::string& path) {
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0;
}

} // namespace

FileId IdentityOf(const std::string& path, bool follow) {
    struct stat st;
    int got = follow ? ::stat(path.c_str(), &st) : ::lstat(path.c_str(), &st);
    return got == 0 ? IdOf(st) : FileId();
}

FileId IdentityOfStandardInput() {
    struct stat st;
    return ::fstat(STDIN_FILENO, &st) == 0 && S_ISREG(st.st_mode) ? IdOf(st) : FileId();
}

bool NewFile::Open(const std::string& dir, std::string* error) {
    Discard();
    dir_ = dir.empty() || dir.back() == '/' ? dir : dir + "/";
    /* Hidden, and short: a page's name may be as long as a name can be. */
    std::string pattern = dir_ + ".wmlhost.XXXXXX";
    std::vector<char> temp(pattern.begin(), pattern.end());
    temp.push_back('\0');
    int fd = ::mkstemp(temp.data());
    if (fd < 0) {
        *error = std::strerror(errno);
        return false;
    }
    temp_ = temp.data();
    handle_ = fd;
    open_ = true;
    error_ = 0;
    /* mkstemp makes the file for its owner alone; a page gets the mode any
    ** new file of the user's would. */
    mode_t mask = ::umask(0);
    ::umask(mask);
    if (::fchmod(fd, static_cast<mode_t>(0666 & ~mask)) != 0) error_ = static_cast<uint32_t>(errno);
    return true;
}

bool NewFile::Write(const char* bytes, size_t n) {
    if (!open_ || error_ != 0) return false;
    if (!WriteAll(static_cast<int>(handle_), bytes, n)) error_ = static_cast<uint32_t>(errno);
    return error_ == 0;
}

bool NewFile::CloseFile() {
    if (handle_ < 0) return error_ == 0;
    if (::close(static_cast<int>(handle_)) != 0 && error_ == 0) error_ = static_cast<uint32_t>(errno);
    handle_ = -1;
    return error_ == 0;
}

Placed NewFile::Place(const std::string& name, bool replace, std::string* error) {
    if (!open_) {
        *error = std::strerror(EBADF);
        return Placed::FAILED;
    }
    std::string target = dir_ + name;
    bool ok = CloseFile();
    int saved = static_cast<int>(error_);
    Placed placed = Placed::FAILED;
    if (ok && !replace) {
        if (::link(temp_.c_str(), target.c_str()) == 0) {
            placed = Placed::NEW;
        } else if (errno == EEXIST) {
            placed = Placed::EXISTS;
        } else if (errno == EPERM || errno == ENOTSUP || errno == EMLINK) {
            /* A file system without hard links: look first, then rename. A
            ** name made by someone else between the two is replaced; the
            ** rename still never writes through a link. */
            if (Exists(target)) {
                placed = Placed::EXISTS;
            } else if (::rename(temp_.c_str(), target.c_str()) == 0) {
                open_ = false;
                return Placed::NEW;
            } else {
                saved = errno;
            }
        } else {
            saved = errno;
        }
    } else if (ok) {
        bool was = Exists(target);
        if (::rename(temp_.c_str(), target.c_str()) == 0) {
            open_ = false;
            return was ? Placed::REPLACED : Placed::NEW;
        }
        saved = errno;
    }
    Discard();
    if (placed == Placed::FAILED) *error = std::strerror(saved);
    return placed;
}

void NewFile::Discard() {
    if (!open_) return;
    CloseFile();
    ::unlink(temp_.c_str());
    open_ = false;
}

} // namespace platform
