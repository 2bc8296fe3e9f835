/*
** windows_file.cpp: 64-bit file positions with _fseeki64 and _ftelli64
** (the C runtime's fseek and ftell stop at 2 GB), what a stream is open
** on, temporary files in the user's temporary directory, and files a deck
** names read without following a reparse point or opening a device.
*/
#include "wmlhost/platform/platform.h"

#include <sys/stat.h>
#include <windows.h>

#include <cerrno>
#include <cstdio>
#include <string>

namespace platform {

int SeekFile(std::FILE* file, int64_t offset, int origin) { return _fseeki64(file, offset, origin); }

int64_t TellFile(std::FILE* file) { return _ftelli64(file); }

bool FactsOf(std::FILE* file, FileFacts* facts) {
    struct _stat64 st;
    if (_fstat64(_fileno(file), &st) != 0) return false;
    facts->regular = (st.st_mode & _S_IFMT) == _S_IFREG;
    facts->directory = (st.st_mode & _S_IFMT) == _S_IFDIR;
    facts->size = facts->regular ? static_cast<int64_t>(st.st_size) : 0;
    return true;
}

/* GetTempPathW reads TMP, TEMP and USERPROFILE, in that order. */
std::string TemporaryDirectory() {
    wchar_t dir[MAX_PATH + 1];
    DWORD n = ::GetTempPathW(MAX_PATH + 1, dir);
    if (n == 0 || n > MAX_PATH) return std::string();
    int size = ::WideCharToMultiByte(CP_UTF8, 0, dir, static_cast<int>(n), nullptr, 0, nullptr, nullptr);
    if (size <= 0) return std::string();
    std::string out(static_cast<size_t>(size), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, dir, static_cast<int>(n), out.data(), size, nullptr, nullptr);
    return out;
}

/* The C runtime's tmpfile writes to the root of the current drive, which
** an ordinary user often may not; this one goes to the temporary
** directory. GetTempFileNameW makes the file, only if no such file
** exists, so no one else holds it; "D" has the system delete it when it is
** closed. */
std::FILE* TemporaryFile() {
    wchar_t dir[MAX_PATH + 1];
    wchar_t name[MAX_PATH + 1];
    DWORD n = ::GetTempPathW(MAX_PATH + 1, dir);
    if (n == 0 || n > MAX_PATH || ::GetTempFileNameW(dir, L"wml", 0, name) == 0) {
        errno = EACCES;
        return nullptr;
    }
    std::FILE* f = ::_wfopen(name, L"w+bD");
    if (f == nullptr) ::DeleteFileW(name);
    return f;
}

ReadFileResult ReadRegularFile(const std::string& path, uint64_t maxSize, std::string* bytes, std::string* error) {
    HANDLE h = ::CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                             FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        DWORD code = ::GetLastError();
        if (code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND) return ReadFileResult::MISSING;
        /* A directory does not open without backup semantics: say what it is. */
        DWORD attributes = ::GetFileAttributesA(path.c_str());
        *error = attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0
                     ? std::string("a directory")
                     : "Windows error " + std::to_string(code);
        return ReadFileResult::NOT_READ;
    }
    ReadFileResult result = ReadFileResult::READ;
    BY_HANDLE_FILE_INFORMATION info;
    /* A device name (NUL, CON, COM1) opens the device: GetFileType tells. */
    if (::GetFileType(h) != FILE_TYPE_DISK || ::GetFileInformationByHandle(h, &info) == 0 ||
        (info.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) != 0) {
        *error = "not a regular file; not read";
        result = ReadFileResult::NOT_READ;
    } else if (((static_cast<uint64_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow) > maxSize) {
        *error = "larger than " + std::to_string(maxSize) + " bytes; not read";
        result = ReadFileResult::NOT_READ;
    }
    char buffer[65536];
    while (result == ReadFileResult::READ) {
        DWORD n = 0;
        if (::ReadFile(h, buffer, sizeof buffer, &n, nullptr) == 0) {
            *error = "Windows error " + std::to_string(::GetLastError());
            result = ReadFileResult::NOT_READ;
        } else if (n == 0) {
            break;
        } else if (static_cast<uint64_t>(bytes->size()) + n > maxSize) {
            *error = "larger than " + std::to_string(maxSize) + " bytes; not read";
            result = ReadFileResult::NOT_READ;
        } else {
            bytes->append(buffer, n);
        }
    }
    ::CloseHandle(h);
    if (result != ReadFileResult::READ) bytes->clear();
    return result;
}

} // namespace platform
