/*
** posix_file.cpp: 64-bit file positions with fseeko and ftello, what a
** stream is open on, temporary files from mkstemp in TMPDIR, and files a
** deck names read without following a link or waiting on a pipe.
*/
#include "wmlhost/platform/platform.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace platform {

int SeekFile(std::FILE* file, int64_t offset, int origin) { return fseeko(file, offset, origin); }

int64_t TellFile(std::FILE* file) { return ftello(file); }

bool FactsOf(std::FILE* file, FileFacts* facts) {
    struct stat st;
    if (::fstat(fileno(file), &st) != 0) return false;
    facts->regular = S_ISREG(st.st_mode);
    facts->directory = S_ISDIR(st.st_mode);
    facts->size = facts->regular ? static_cast<int64_t>(st.st_size) : 0;
    return true;
}

std::string TemporaryDirectory() {
    const char* dir = std::getenv("TMPDIR");
    return dir != nullptr && dir[0] != '\0' ? std::string(dir) : std::string("/tmp");
}

/* tmpfile would ignore TMPDIR. mkstemp makes the file with a random name,
** only if no such file exists, readable by this user alone; the name goes
** at once, so nothing is left behind whatever ends the program. */
std::FILE* TemporaryFile() {
    std::string path = TemporaryDirectory();
    if (path.back() != '/') path += '/';
    path += "wmlhost-XXXXXX";
    int fd = ::mkstemp(path.data());
    if (fd < 0) return nullptr;
    ::unlink(path.c_str());
    std::FILE* f = ::fdopen(fd, "w+b");
    if (f == nullptr) {
        int error = errno;
        ::close(fd);
        errno = error;
    }
    return f;
}

ReadFileResult ReadRegularFile(const std::string& path, uint64_t maxSize, std::string* bytes, std::string* error) {
    int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT || errno == ENOTDIR) return ReadFileResult::MISSING;
        *error = errno == ELOOP ? std::string("a symbolic link; not followed") : std::string(std::strerror(errno));
        return ReadFileResult::NOT_READ;
    }
    struct stat st;
    ReadFileResult result = ReadFileResult::READ;
    if (::fstat(fd, &st) != 0) {
        *error = std::strerror(errno);
        result = ReadFileResult::NOT_READ;
    } else if (!S_ISREG(st.st_mode)) {
        *error = S_ISDIR(st.st_mode) ? "a directory" : "not a regular file; not read";
        result = ReadFileResult::NOT_READ;
    } else if (static_cast<uint64_t>(st.st_size) > maxSize) {
        *error = "larger than " + std::to_string(maxSize) + " bytes; not read";
        result = ReadFileResult::NOT_READ;
    }
    /* Read to the end, and no further than the limit should the file grow
    ** while it is read. */
    char buffer[65536];
    while (result == ReadFileResult::READ) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            *error = std::strerror(errno);
            result = ReadFileResult::NOT_READ;
        } else if (n == 0) {
            break;
        } else if (static_cast<uint64_t>(bytes->size()) + static_cast<uint64_t>(n) > maxSize) {
            *error = "larger than " + std::to_string(maxSize) + " bytes; not read";
            result = ReadFileResult::NOT_READ;
        } else {
            bytes->append(buffer, static_cast<size_t>(n));
        }
    }
    ::close(fd);
    if (result != ReadFileResult::READ) bytes->clear();
    return result;
}

} // namespace platform
