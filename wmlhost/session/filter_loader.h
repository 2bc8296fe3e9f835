/*
** filter_loader.h: loading the filter library at run time, the way an
** engine loads one of its filters, and finding its VwGetRtns.
**
** Everything that differs between platforms in dynamic loading lives in
** platform/: dlopen/dlsym here, LoadLibrary/GetProcAddress on Windows, and
** how the program finds the directory it was started from.
*/
#ifndef WMLHOST_SESSION_FILTER_LOADER_H
#define WMLHOST_SESSION_FILTER_LOADER_H

#include <string>

#include "host/filter_api.h"

class FilterLibrary {
public:
    FilterLibrary() = default;
    ~FilterLibrary();
    FilterLibrary(const FilterLibrary&) = delete;
    FilterLibrary& operator=(const FilterLibrary&) = delete;

    /* Loads the library at path and looks up VwGetRtns. False with a
    ** one-line reason in *error when either fails. */
    bool Load(const std::string& path, std::string* error);
    void Unload();

    VwGetRtnsFn GetRtns() const { return getRtns_; }
    /* Any exported name, null when the library has none. */
    void* Symbol(const char* name) const;

    /* The filter next to the running program (libwmlfilter.so in the
    ** program's directory, as in the build tree), else the one in the
    ** library directory of an installed program (bin/../lib); the first
    ** when neither is there. Empty when the program's path is unknown. */
    static std::string DefaultPath();

private:
    void* handle_ = nullptr;
    VwGetRtnsFn getRtns_ = nullptr;
};

#endif
