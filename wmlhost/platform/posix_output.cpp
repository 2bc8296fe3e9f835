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

bool WriteAll(int fd, const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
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

Placed PlaceFile(const std::string& dir, const std::string& name, const std::string& bytes, bool replace,
                 std::string* error) {
    std::string prefix = dir.empty() || dir.back() == '/' ? dir : dir + "/";
    std::string target = prefix + name;
    /* Hidden, and short: a page's name may be as long as a name can be. */
    std::string pattern = prefix + ".wmlhost.XXXXXX";
    std::vector<char> temp(pattern.begin(), pattern.end());
    temp.push_back('\0');
    int fd = ::mkstemp(temp.data());
    if (fd < 0) {
        *error = std::strerror(errno);
        return Placed::FAILED;
    }
    /* mkstemp makes the file for its owner alone; a page gets the mode any
    ** new file of the user's would. */
    mode_t mask = ::umask(0);
    ::umask(mask);
    bool ok = ::fchmod(fd, static_cast<mode_t>(0666 & ~mask)) == 0 && WriteAll(fd, bytes);
    int saved = errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        saved = errno;
    }
    Placed placed = Placed::FAILED;
    if (ok && !replace) {
        if (::link(temp.data(), target.c_str()) == 0) {
            placed = Placed::NEW;
        } else if (errno == EEXIST) {
            placed = Placed::EXISTS;
        } else if (errno == EPERM || errno == ENOTSUP || errno == EMLINK) {
            /* A file system without hard links: look first, then rename. A
            ** name made by someone else between the two is replaced; the
            ** rename still never writes through a link. */
            if (Exists(target))
                placed = Placed::EXISTS;
            else if (::rename(temp.data(), target.c_str()) == 0)
                return Placed::NEW;
            else
                saved = errno;
        } else {
            saved = errno;
        }
    } else if (ok) {
        bool was = Exists(target);
        if (::rename(temp.data(), target.c_str()) == 0) return was ? Placed::REPLACED : Placed::NEW;
        saved = errno;
    }
    ::unlink(temp.data());
    if (placed == Placed::FAILED) *error = std::strerror(saved);
    return placed;
}

} // namespace platform
