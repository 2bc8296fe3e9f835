/*
** file_stream.cpp: read, seek and tell over a stdio file. The 64-bit file
** positioning calls are the only thing that differs between platforms; they
** come from platform/.
*/
#include "wmlhost/streams/file_stream.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <new>
#include <sys/stat.h>
#include <type_traits>

#include "wmlhost/platform/platform.h"

/* The filter is handed &ops_, the first member, and the routines turn it
** back into the FileStream. */
static_assert(std::is_standard_layout_v<FileStream>);

namespace {

FileStream* StreamOf(HostStream* h) { return reinterpret_cast<FileStream*>(h); }

int32_t Read(HostStream* h, uint8_t* buffer, uint32_t count, uint32_t* got) {
    return StreamOf(h)->ReadBytes(buffer, count, got);
}

int32_t Seek64(HostStream* h, int32_t whence, int64_t offset) {
    if (whence == 0) return StreamOf(h)->SeekTo(offset);
    if (whence != 2) return -1;
    int64_t size = StreamOf(h)->FileSize();
    if (size < 0 || (offset < 0 && -offset > size)) return -1;
    return StreamOf(h)->SeekTo(size + offset);
}

int32_t Seek(HostStream* h, int32_t whence, uint32_t offset) {
    /* From the start the offset is a position; from the end a signed distance. */
    int64_t off = whence == 2 ? static_cast<int64_t>(static_cast<int32_t>(offset)) : static_cast<int64_t>(offset);
    return Seek64(h, whence, off);
}

int32_t Tell64(HostStream* h, int64_t* pos) {
    *pos = StreamOf(h)->Position();
    return 0;
}

int32_t Tell(HostStream* h, uint32_t* pos) {
    int64_t p = StreamOf(h)->Position();
    if (p > static_cast<int64_t>(UINT32_MAX)) return -1;
    *pos = static_cast<uint32_t>(p);
    return 0;
}

int32_t GetInfo(HostStream*, int32_t query, void*) { return query == WML_HOST_INFO_SEEK64 ? 0 : -1; }

} // namespace

FileStream::FileStream() {
    std::memset(&ops_, 0, sizeof ops_);
    ops_.Read = &Read;
    ops_.Seek = &Seek;
    ops_.Tell = &Tell;
    ops_.GetInfo = &GetInfo;
    ops_.Seek64 = &Seek64;
    ops_.Tell64 = &Tell64;
}

FileStream::~FileStream() {
    Close();
    for (Window& w : windows_) delete[] w.bytes;
}

void FileStream::Close() {
    if (file_ != nullptr && owned_) std::fclose(file_);
    file_ = nullptr;
    for (Window& w : windows_) w.length = 0;
    position_ = 0;
    owned_ = false;
    readError_ = 0;
}

namespace {

/* "1 GiB", "64 KiB", "1000-byte": the limit as it was most likely given. */
std::string LimitText(uint64_t bytes) {
    const char* const units[] = {"GiB", "MiB", "KiB"};
    for (int i = 0; i < 3; ++i) {
        uint64_t unit = uint64_t(1) << (10 * (3 - i));
        if (bytes >= unit && bytes % unit == 0) return std::to_string(bytes / unit) + " " + units[i];
    }
    return std::to_string(bytes) + "-byte";
}

std::string TooLarge(uint64_t maxSize) { return "larger than the " + LimitText(maxSize) + " limit (--max-size)"; }

} // namespace

bool FileStream::OpenDeck(const std::string& name, std::string* error, uint64_t maxSize) {
    return name == "-" ? OpenStandardInput(error, maxSize) : Open(name, error, maxSize);
}

bool FileStream::OpenStandardInput(std::string* error, uint64_t maxSize) {
    Close();
    /* A file read in place must be read from its start, as the filter seeks
    ** to positions in the deck; one already partly read is copied from
    ** where it stands. */
    if (platform::TellFile(stdin) != 0) {
        bool copied = Spool(stdin, maxSize, error);
        std::clearerr(stdin);
        return copied;
    }
    bool taken = Take(stdin, false, maxSize, error);
    std::clearerr(stdin);
    return taken;
}

bool FileStream::Open(const std::string& path, std::string* error, uint64_t maxSize) {
    Close();
    std::FILE* in = std::fopen(path.c_str(), "rb");
    if (in == nullptr) {
        int why = errno;
        /* Some systems refuse to open a directory at all; it is said the same
        ** way everywhere. */
        struct stat st;
        *error = ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) ? "is a directory" : std::strerror(why);
        return false;
    }
    return Take(in, true, maxSize, error);
}

bool FileStream::Take(std::FILE* in, bool owned, uint64_t maxSize, std::string* error) {
    platform::FileFacts facts;
    if (!platform::FactsOf(in, &facts)) {
        *error = std::strerror(errno);
        if (owned) std::fclose(in);
        return false;
    }
    if (facts.directory) {
        *error = "is a directory";
        if (owned) std::fclose(in);
        return false;
    }
    if (!facts.regular) {
        bool copied = Spool(in, maxSize, error);
        if (owned) std::fclose(in);
        return copied;
    }
    if (facts.size < 0 || static_cast<uint64_t>(facts.size) > maxSize) {
        *error = TooLarge(maxSize);
        if (owned) std::fclose(in);
        return false;
    }
    /* The filter reads a few kilobytes at a time; the system is asked for
    ** more at once. */
    if (owned) std::setvbuf(in, nullptr, _IOFBF, 1 << 16);
    file_ = in;
    owned_ = owned;
    return true;
}

bool FileStream::Spool(std::FILE* in, uint64_t maxSize, std::string* error) {
    std::FILE* copy = platform::TemporaryFile();
    if (copy == nullptr) {
        *error = "cannot make a temporary file in " + platform::TemporaryDirectory() +
                 " to read it from: " + std::strerror(errno);
        return false;
    }
    char chunk[65536];
    uint64_t total = 0;
    for (;;) {
        errno = 0;
        size_t n = std::fread(chunk, 1, sizeof chunk, in);
        if (n == 0) break;
        total += n;
        if (total > maxSize) {
            *error = TooLarge(maxSize);
            std::fclose(copy);
            return false;
        }
        if (std::fwrite(chunk, 1, n, copy) != n) {
            *error = std::string("cannot keep it in a temporary file: ") + std::strerror(errno);
            std::fclose(copy);
            return false;
        }
    }
    if (std::ferror(in) != 0) {
        *error = std::strerror(errno != 0 ? errno : EIO);
        std::fclose(copy);
        return false;
    }
    if (std::fflush(copy) != 0 || platform::SeekFile(copy, 0, SEEK_SET) != 0) {
        *error = std::string("cannot keep it in a temporary file: ") + std::strerror(errno);
        std::fclose(copy);
        return false;
    }
    file_ = copy;
    owned_ = true;
    return true;
}

std::string FileStream::Head(size_t n) {
    std::string bytes(n, '\0');
    if (file_ == nullptr || platform::SeekFile(file_, 0, SEEK_SET) != 0) return std::string();
    errno = 0;
    size_t got = std::fread(bytes.data(), 1, n, file_);
    bytes.resize(got);
    if (got < n && std::ferror(file_) != 0) NoteReadError(errno);
    std::clearerr(file_);
    platform::SeekFile(file_, 0, SEEK_SET);
    position_ = 0;
    return bytes;
}

void FileStream::Rewind() {
    if (file_ == nullptr) return;
    std::clearerr(file_);
    std::rewind(file_);
    position_ = 0;
}

int32_t FileStream::SeekTo(int64_t position) {
    if (position < 0) return -1;
    position_ = position;
    return 0;
}

int64_t FileStream::FileSize() {
    if (platform::SeekFile(file_, 0, SEEK_END) != 0) return -1;
    return platform::TellFile(file_);
}

const FileStream::Window* FileStream::WindowAt(int64_t position) {
    for (Window& w : windows_)
        if (w.length != 0 && position >= w.start && position - w.start < static_cast<int64_t>(w.length)) {
            w.used = ++uses_;
            return &w;
        }
    /* The one used longer ago takes the piece of the file that holds the
    ** position, on a grid of whole windows. */
    Window& w = windows_[windows_[0].used <= windows_[1].used ? 0 : 1];
    w.length = 0;
    if (w.bytes == nullptr) {
        w.bytes = new (std::nothrow) uint8_t[kWindow];
        if (w.bytes == nullptr) {
            NoteReadError(ENOMEM);
            failed_ = true;
            return nullptr;
        }
    }
    int64_t start = position - position % static_cast<int64_t>(kWindow);
    errno = 0;
    size_t n = 0;
    if (platform::SeekFile(file_, start, SEEK_SET) == 0) {
        n = std::fread(w.bytes, 1, kWindow, file_);
        if (std::ferror(file_) != 0) {
            NoteReadError(errno);
            failed_ = true;
            n = 0;
        }
    }
    /* An end of file is not kept: bytes appended since are read next time. */
    std::clearerr(file_);
    w.start = start;
    w.length = n;
    w.used = ++uses_;
    if (n == 0 || position - start >= static_cast<int64_t>(n)) return nullptr;
    return &w;
}

int32_t FileStream::ReadBytes(uint8_t* buffer, uint32_t count, uint32_t* got) {
    uint32_t done = 0;
    failed_ = false;
    while (done < count) {
        const Window* w = WindowAt(position_);
        if (w == nullptr) break;
        size_t at = static_cast<size_t>(position_ - w->start);
        size_t n = std::min<size_t>(count - done, w->length - at);
        std::memcpy(buffer + done, w->bytes + at, n);
        done += static_cast<uint32_t>(n);
        position_ += static_cast<int64_t>(n);
    }
    *got = done;
    return failed_ ? -1 : 0;
}
