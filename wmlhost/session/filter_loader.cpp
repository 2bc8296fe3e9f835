/*
** filter_loader.cpp: the filter library loaded and asked for VwGetRtns; the
** system calls that do it are in platform/.
*/
#include "wmlhost/session/filter_loader.h"

#include <filesystem>
#include <system_error>

#include "wmlhost/platform/platform.h"

/* Where an installed program finds the installed filter, from the
** program's own directory: the build knows the two install directories. */
#ifndef WML_LIBDIR_FROM_BINDIR
#  define WML_LIBDIR_FROM_BINDIR "../lib"
#endif

namespace {
bool Exists(const std::string& path) {
    std::error_code ignored;
    return std::filesystem::is_regular_file(path, ignored);
}

std::string Join(const std::string& dir, const std::string& name) {
    const char separator = platform::PathSeparator();
    if (!dir.empty() && dir.back() == separator) return dir + name;
    return dir + separator + name;
}
} // namespace

FilterLibrary::~FilterLibrary() { Unload(); }

bool FilterLibrary::Load(const std::string& path, std::string* error) {
    Unload();
    handle_ = platform::OpenLibrary(path, error);
    if (handle_ == nullptr) return false;
    void* p = platform::FindSymbol(handle_, "VwGetRtns");
    if (p == nullptr) {
        *error = path + " has no VwGetRtns: not a filter library";
        Unload();
        return false;
    }
    getRtns_ = reinterpret_cast<VwGetRtnsFn>(p);
    return true;
}

void FilterLibrary::Unload() {
    if (handle_ != nullptr) platform::CloseLibrary(handle_);
    handle_ = nullptr;
    getRtns_ = nullptr;
}

void* FilterLibrary::Symbol(const char* name) const {
    return handle_ == nullptr ? nullptr : platform::FindSymbol(handle_, name);
}

std::string FilterLibrary::DefaultPath() {
    std::string program = platform::ProgramPath();
    if (program.empty()) return std::string();
    std::string dir = platform::DirectoryOf(program);
    const char* name = platform::FilterLibraryName();
    std::string beside = Join(dir, name);
    if (Exists(beside)) return beside;
    std::string installed = Join(Join(dir, WML_LIBDIR_FROM_BINDIR), name);
    if (Exists(installed)) return installed;
    return beside;
}
