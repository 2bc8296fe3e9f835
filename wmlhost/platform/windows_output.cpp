/*
** windows_output.cpp: files written beside nothing: a temporary file made
** with CREATE_NEW in the same directory, then MoveFileEx to the name,
** which without MOVEFILE_REPLACE_EXISTING fails on any name that exists
** and with it replaces a link itself rather than its target.
*/
#include "wmlhost/platform/platform.h"

#include <windows.h>

#include <string>

namespace platform {

namespace {

std::string Reason(DWORD code) { return "Windows error " + std::to_string(code); }

// The result stays a default FileId unless the handle is valid and can be queried; known is set
// only once both succeed.
FileId IdOfHandle(HANDLE h) {
    FileId id;
    BY_HANDLE_FILE_INFORMATION info;
    if (h == INVALID_HANDLE_VALUE || h == nullptr || ::GetFileInformationByHandle(h, &info) == 0) return id;
    id.known = true;
    id.device = info.dwVolumeSerialNumber;
    // The high half is widened before the shift because a DWORD has 32 bits: high 1 and low 2 give
    // 0x100000002.
    id.file = (static_cast<uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
    return id;
}

bool Exists(const std::string& path) { return ::GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

} // namespace

FileId IdentityOf(const std::string& path, bool follow) {
    // Backup semantics let a directory be opened too; without follow, a link is identified itself
    // rather than its target.
    DWORD flags = FILE_FLAG_BACKUP_SEMANTICS | (follow ? 0 : FILE_FLAG_OPEN_REPARSE_POINT);
    HANDLE h = ::CreateFileA(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                             OPEN_EXISTING, flags, nullptr);
    if (h == INVALID_HANDLE_VALUE) return FileId();
    FileId id = IdOfHandle(h);
    ::CloseHandle(h);
    return id;
}

// The handle belongs to the process, so it is not closed here; a pipe or console yields a default
// FileId.
FileId IdentityOfStandardInput() {
    HANDLE h = ::GetStdHandle(STD_INPUT_HANDLE);
    return ::GetFileType(h) == FILE_TYPE_DISK ? IdOfHandle(h) : FileId();
}

namespace {

HANDLE HandleOf(intptr_t h) { return reinterpret_cast<HANDLE>(h); }

} // namespace

// Open, Write, then Place or Discard is the order; open_ means a temporary file exists that still
// has to be moved or deleted.
bool NewFile::Open(const std::string& dir, std::string* error) {
    Discard();
    dir_ = dir.empty() || dir.back() == '\\' || dir.back() == '/' ? dir : dir + "\\";
    HANDLE h = INVALID_HANDLE_VALUE;
    /* A name no other file has: CREATE_NEW fails on one that exists, and
    ** the next is tried. */
    for (unsigned attempt = 0; attempt < 100 && h == INVALID_HANDLE_VALUE; ++attempt) {
        temp_ = dir_ + ".wmlhost." + std::to_string(::GetCurrentProcessId()) + "." +
                std::to_string(::GetTickCount64() + attempt) + ".tmp";
        h = ::CreateFileA(temp_.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        // Only a name collision is worth another try; another error, such as a missing directory,
        // ends the loop.
        if (h == INVALID_HANDLE_VALUE && ::GetLastError() != ERROR_FILE_EXISTS) break;
    }
    if (h == INVALID_HANDLE_VALUE) {
        *error = Reason(::GetLastError());
        return false;
    }
    handle_ = reinterpret_cast<intptr_t>(h);
    open_ = true;
    error_ = 0;
    return true;
}

bool NewFile::Write(const char* bytes, size_t n) {
    if (!open_ || error_ != 0 || handle_ == -1) return false;
    for (size_t done = 0; done < n;) {
        // WriteFile takes a 32-bit count, so 0x90000000 bytes go out as two pieces of 0x40000000
        // and one of 0x10000000.
        DWORD piece = n - done > 0x40000000 ? 0x40000000 : static_cast<DWORD>(n - done);
        DWORD wrote = 0;
        if (::WriteFile(HandleOf(handle_), bytes + done, piece, &wrote, nullptr) == 0 || wrote != piece) {
            // The error sticks: later writes are refused and Place will not move the file.
            error_ = ::GetLastError();
            if (error_ == 0) error_ = ERROR_WRITE_FAULT;
            return false;
        }
        done += wrote;
    }
    return true;
}

bool NewFile::CloseFile() {
    // Place may close before Discard does, so a second call just repeats the outcome.
    if (handle_ == -1) return error_ == 0;
    if (::CloseHandle(HandleOf(handle_)) == 0 && error_ == 0) error_ = ::GetLastError();
    handle_ = -1;
    return error_ == 0;
}

Placed NewFile::Place(const std::string& name, bool replace, std::string* error) {
    if (!open_) {
        *error = Reason(ERROR_INVALID_HANDLE);
        return Placed::FAILED;
    }
    std::string target = dir_ + name;
    // The file was opened with no sharing, so it must be closed before it can be moved.
    bool ok = CloseFile();
    DWORD code = error_;
    if (ok) {
        // Asked before the move, since afterwards the name exists either way.
        bool was = replace && Exists(target);
        if (::MoveFileExA(temp_.c_str(), target.c_str(), replace ? MOVEFILE_REPLACE_EXISTING : 0) != 0) {
            open_ = false;
            return was ? Placed::REPLACED : Placed::NEW;
        }
        // Saved before Discard, whose own calls can change the last error.
        code = ::GetLastError();
    }
    Discard();
    // The caller's error text is left untouched for EXISTS.
    if (ok && !replace && (code == ERROR_ALREADY_EXISTS || code == ERROR_FILE_EXISTS)) return Placed::EXISTS;
    *error = Reason(code);
    return Placed::FAILED;
}

void NewFile::Discard() {
    if (!open_) return;
    CloseFile();
    ::DeleteFileA(temp_.c_str());
    open_ = false;
}

} // namespace platform
