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

FileId IdOfHandle(HANDLE h) {
    FileId id;
    BY_HANDLE_FILE_INFORMATION info;
    if (h == INVALID_HANDLE_VALUE || h == nullptr || ::GetFileInformationByHandle(h, &info) == 0) return id;
    id.known = true;
    id.device = info.dwVolumeSerialNumber;
    id.file = (static_cast<uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
    return id;
}

bool Exists(const std::string& path) { return ::GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

} // namespace

FileId IdentityOf(const std::string& path, bool follow) {
    DWORD flags = FILE_FLAG_BACKUP_SEMANTICS | (follow ? 0 : FILE_FLAG_OPEN_REPARSE_POINT);
    HANDLE h = ::CreateFileA(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                             OPEN_EXISTING, flags, nullptr);
    if (h == INVALID_HANDLE_VALUE) return FileId();
    FileId id = IdOfHandle(h);
    ::CloseHandle(h);
    return id;
}

FileId IdentityOfStandardInput() {
    HANDLE h = ::GetStdHandle(STD_INPUT_HANDLE);
    return ::GetFileType(h) == FILE_TYPE_DISK ? IdOfHandle(h) : FileId();
}

Placed PlaceFile(const std::string& dir, const std::string& name, const std::string& bytes, bool replace,
                 std::string* error) {
    std::string prefix = dir.empty() || dir.back() == '\\' || dir.back() == '/' ? dir : dir + "\\";
    std::string target = prefix + name;
    std::string temp;
    HANDLE h = INVALID_HANDLE_VALUE;
    /* A name no other file has: CREATE_NEW fails on one that exists, and
    ** the next is tried. */
    for (unsigned attempt = 0; attempt < 100 && h == INVALID_HANDLE_VALUE; ++attempt) {
        temp = prefix + ".wmlhost." + std::to_string(::GetCurrentProcessId()) + "." +
               std::to_string(::GetTickCount64() + attempt) + ".tmp";
        h = ::CreateFileA(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (h == INVALID_HANDLE_VALUE && ::GetLastError() != ERROR_FILE_EXISTS) break;
    }
    if (h == INVALID_HANDLE_VALUE) {
        *error = Reason(::GetLastError());
        return Placed::FAILED;
    }
    bool ok = true;
    DWORD code = 0;
    for (size_t done = 0; ok && done < bytes.size();) {
        DWORD piece = bytes.size() - done > 0x40000000 ? 0x40000000 : static_cast<DWORD>(bytes.size() - done);
        DWORD wrote = 0;
        ok = ::WriteFile(h, bytes.data() + done, piece, &wrote, nullptr) != 0 && wrote == piece;
        if (!ok) code = ::GetLastError();
        done += wrote;
    }
    if (::CloseHandle(h) == 0 && ok) {
        ok = false;
        code = ::GetLastError();
    }
    if (ok) {
        bool was = replace && Exists(target);
        if (::MoveFileExA(temp.c_str(), target.c_str(), replace ? MOVEFILE_REPLACE_EXISTING : 0) != 0)
            return was ? Placed::REPLACED : Placed::NEW;
        code = ::GetLastError();
    }
    ::DeleteFileA(temp.c_str());
    if (ok && !replace && (code == ERROR_ALREADY_EXISTS || code == ERROR_FILE_EXISTS)) return Placed::EXISTS;
    *error = Reason(code);
    return Placed::FAILED;
}

} // namespace platform
