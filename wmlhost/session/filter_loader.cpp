/*
** filter_loader.cpp: dlopen and dlsym, or LoadLibrary and GetProcAddress.
*/
#include "wmlhost/session/filter_loader.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <dlfcn.h>
#include <unistd.h>
#include <climits>
#endif

namespace {

#if defined(_WIN32)
const char kLibraryName[] = "libwmlfilter.dll";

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
    return n == 0 || n >= sizeof buf ? std::string() : std::string(buf, n);
}
std::string DirectoryOf(const std::string& path) {
    size_t slash = path.find_last_of("\\/");
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}
const char kSeparator = '\\';
#else
const char kLibraryName[] = "libwmlfilter.so";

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
const char kSeparator = '/';
#endif

} // namespace

FilterLibrary::~FilterLibrary() { Unload(); }

bool FilterLibrary::Load(const std::string& path, std::string* error) {
    Unload();
    handle_ = OpenLibrary(path, error);
    if (handle_ == nullptr) return false;
    void* p = FindSymbol(handle_, "VwGetRtns");
    if (p == nullptr) {
        *error = path + " has no VwGetRtns: not a filter library";
        Unload();
        return false;
    }
    getRtns_ = reinterpret_cast<VwGetRtnsFn>(p);
    return true;
}

void FilterLibrary::Unload() {
    if (handle_ != nullptr) CloseLibrary(handle_);
    handle_ = nullptr;
    getRtns_ = nullptr;
}

void* FilterLibrary::Symbol(const char* name) const {
    return handle_ == nullptr ? nullptr : FindSymbol(handle_, name);
}

std::string FilterLibrary::DefaultPath() {
    std::string program = ProgramPath();
    if (program.empty()) return std::string();
    std::string dir = DirectoryOf(program);
    if (!dir.empty() && dir.back() == kSeparator) return dir + kLibraryName;
    return dir + kSeparator + kLibraryName;
}
