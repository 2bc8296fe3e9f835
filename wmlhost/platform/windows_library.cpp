/*
** windows_library.cpp: loading the filter with LoadLibrary and
** GetProcAddress, and the program's own path from GetModuleFileName.
*/
#include "wmlhost/platform/platform.h"

#include <windows.h>

namespace platform {

// Puts the Win32 loader calls behind the platform functions; the module handle travels as a void*
// from OpenLibrary through FindSymbol to CloseLibrary.
const char* FilterLibraryName() { return "libwmlfilter.dll"; }

void* OpenLibrary(const std::string& path, std::string* error) {
    HMODULE m = ::LoadLibraryA(path.c_str());
    if (m == nullptr) *error = "cannot load " + path + " (error " + std::to_string(::GetLastError()) + ")";
    return reinterpret_cast<void*>(m);
}

void* FindSymbol(void* handle, const char* name) {
    return reinterpret_cast<void*>(::GetProcAddress(static_cast<HMODULE>(handle), name));
}

void CloseLibrary(void* handle) { ::FreeLibrary(static_cast<HMODULE>(handle)); }

std::string ProgramPath() {
    char buf[MAX_PATH];
    DWORD n = ::GetModuleFileNameA(nullptr, buf, sizeof buf);
    // A path too long for buf is cut and n comes back as the buffer size, so that case gives an
    // empty string, not a partial path.
    return n == 0 || n >= sizeof buf ? std::string() : std::string(buf, n);
}

std::string DirectoryOf(const std::string& path) {
    // Windows takes both slashes, so the last of either kind splits: "a/b\c" gives "a/b".
    size_t slash = path.find_last_of("\\/");
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

char PathSeparator() { return '\\'; }

} // namespace platform
