/*
** filter_loader.cpp: the filter library loaded and asked for VwGetRtns; the
** system calls that do it are in platform/.
*/
#include "wmlhost/session/filter_loader.h"

#include "wmlhost/platform/platform.h"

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
    const char separator = platform::PathSeparator();
    const char* name = platform::FilterLibraryName();
    if (!dir.empty() && dir.back() == separator) return dir + name;
    return dir + separator + name;
}
