/*
** posix_library.cpp: loading the filter with dlopen and dlsym, and the
** program's own path from /proc/self/exe.
*/
#include "wmlhost/platform/platform.h"

#include <climits>
#include <dlfcn.h>
#include <unistd.h>

#include "host/version.h"

namespace platform {

#define WML_NUMBER_TEXT(n) #n
#define WML_NUMBER(n) WML_NUMBER_TEXT(n)

/* The library by its SONAME, as the runtime package installs it: the
** development symlink libwmlfilter.so belongs to the -dev package only. */
const char* FilterLibraryName() { return "libwmlfilter.so." WML_NUMBER(WMLFILTER_VERSION_MAJOR); }

void* OpenLibrary(const std::string& path, std::string* error) {
    void* h = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (h == nullptr) {
        const char* why = ::dlerror();
        *error = why != nullptr ? why : "cannot load " + path;
    }
    return h;
}

/* dlsym hands back an object pointer; the entry points are functions, and
** POSIX guarantees the conversion between the two works. */
void* FindSymbol(void* handle, const char* name) { return ::dlsym(handle, name); }

void CloseLibrary(void* handle) { ::dlclose(handle); }

std::string ProgramPath() {
    char buf[PATH_MAX];
    ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf);
    return n <= 0 || static_cast<size_t>(n) >= sizeof buf ? std::string() : std::string(buf, static_cast<size_t>(n));
}

std::string DirectoryOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

char PathSeparator() { return '/'; }

} // namespace platform
