/*
** counting_host.cpp: the filter driven by a host whose routines only count.
**
** What an engine costs on top of the filter is its own business; this host
** costs as little as a host can: every routine adds one to a counter and
** answers 0, so the run time is the filter's own. It loads the library at
** run time, as an engine does, reads the deck through a file object over a
** file descriptor (so the deck is never held in memory and the peak memory
** of the process is the filter's), and follows the engine's sequence:
** open, section, read until the document is finished, close.
**
**   counting_host [--filter PATH] [--type ID] [--buffer-kb N]
**                 [--stop-every N] [--threads N] FILE
**
** --stop-every N answers 1 to every Nth paragraph or row break and resumes
** where the read stopped, taking the stopping point (VwStreamTell,
** VwGetData) each time as a host that keeps them would. --threads N converts
** the deck N times at once, one document per thread. The last line printed
** sums up what the host received.
*/
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "host/filter_api.h"
#include "host/quarnel.h"
#include "wmlhost/streams/seek_rules.h"

namespace {

/* ---- the file object: a descriptor and our own position ---- */

struct FileStream {
    HostStream ops; /* first: the filter's HostStream* is this record */
    int fd = -1;
    uint64_t size = 0;
    uint64_t pos = 0;

    uint64_t Size() const { return size; }
    bool SeekFails() const { return false; }
    bool ClaimsWide() const { return true; }
};

using FileOps = PositionedStream<FileStream>;

int32_t Read(HostStream* h, uint8_t* buffer, uint32_t count, uint32_t* got) {
    FileStream* f = FileOps::Self(h);
    uint32_t n = 0;
    while (n < count) {
        ssize_t r = pread(f->fd, buffer + n, count - n, static_cast<off_t>(f->pos + n));
        if (r < 0) return -1;
        if (r == 0) break;
        n += static_cast<uint32_t>(r);
    }
    f->pos += n;
    *got = n;
    return 0;
}

/* ---- the routines: one counter each ---- */

/* One per document; a cache line each, so that threads counting side by
** side do not slow each other down through a shared line. Each routine
** adds one to one counter, no more: a character costs the host what a
** call of the floor (call_floor.cpp) costs it. */
struct alignas(64) Counts {
    uint64_t chars = 0;  /* SOEmitChar */
    uint64_t breaks = 0; /* SOEmitBreak */
    uint64_t others = 0; /* every other routine */
    uint64_t tables = 0; /* SOTableBegin, also counted in others */
    uint64_t reads = 0;
    uint32_t stopEvery = 0;
    uint32_t breaksSeen = 0;
    bool finished = false;
    bool stopAnswered = false;
    bool aborted = false;
};

Counts& Of(WmlUserWord u) { return *reinterpret_cast<Counts*>(static_cast<uintptr_t>(u)); }

uint32_t EmitChar(uint16_t, WmlUserWord u, WmlUserWord) {
    Of(u).chars++;
    return 0;
}
uint32_t EmitBreak(uint32_t kind, uint32_t, WmlUserWord u, WmlUserWord) {
    Counts& c = Of(u);
    c.breaks++;
    if (kind == WML_BREAK_END_OF_DOCUMENT) {
        c.finished = true;
        return 0;
    }
    if ((kind == WML_BREAK_PARAGRAPH || kind == WML_BREAK_TABLE_ROW) && c.stopEvery != 0 &&
        ++c.breaksSeen % c.stopEvery == 0) {
        c.stopAnswered = true;
        return 1;
    }
    return 0;
}
uint32_t Abort(uint32_t, WmlUserWord u, WmlUserWord) {
    Of(u).others++;
    Of(u).aborted = true;
    return 0;
}
uint32_t StringToId(const uint16_t*, uint32_t, uint16_t, uint32_t* id, WmlUserWord u, WmlUserWord) {
    Counts& c = Of(u);
    *id = static_cast<uint32_t>(c.others++);
    return 0;
}
/* Every other routine: the arguments are not looked at, only counted. */
uint32_t Count1(uint32_t, WmlUserWord u, WmlUserWord) {
    ++Of(u).others;
    return 0;
}
uint32_t Count0(WmlUserWord u, WmlUserWord) {
    ++Of(u).others;
    return 0;
}
uint32_t TableBegin(WmlUserWord u, WmlUserWord) {
    ++Of(u).others;
    ++Of(u).tables;
    return 0;
}
uint32_t Count2(uint32_t, uint32_t, WmlUserWord u, WmlUserWord) {
    ++Of(u).others;
    return 0;
}
uint32_t Count3(uint32_t, uint32_t, uint32_t, WmlUserWord u, WmlUserWord) {
    ++Of(u).others;
    return 0;
}
uint32_t Count4(uint32_t, uint32_t, uint32_t, uint32_t, WmlUserWord u, WmlUserWord) {
    ++Of(u).others;
    return 0;
}
uint32_t CountPtr(const void*, WmlUserWord u, WmlUserWord) {
    ++Of(u).others;
    return 0;
}
uint32_t CountFont(uint32_t, uint32_t, const char*, WmlUserWord u, WmlUserWord) {
    ++Of(u).others;
    return 0;
}
uint32_t CountMark(uint32_t, uint32_t, void*, WmlUserWord u, WmlUserWord) {
    ++Of(u).others;
    return 0;
}

template <typename F> WmlSoProc AsRoutine(F f) { return reinterpret_cast<WmlSoProc>(f); }

struct Routine {
    int16_t id;
    WmlSoProc fn;
};

const std::vector<Routine>& Routines() {
    static const std::vector<Routine> all = {
        {WML_RTN_EMIT_CHAR, AsRoutine(&EmitChar)},
        {WML_RTN_EMIT_SPECIAL_CHAR, AsRoutine(&Count1)},
        {WML_RTN_SET_CHAR_HEIGHT, AsRoutine(&Count1)},
        {WML_RTN_EMIT_BREAK, AsRoutine(&EmitBreak)},
        {WML_RTN_SET_SECTION_KIND, AsRoutine(&Count3)},
        {WML_RTN_ABORT, AsRoutine(&Abort)},
        {WML_RTN_SELECT_FONT_BY_INDEX, AsRoutine(&Count1)},
        {WML_RTN_FONT_TABLE_BEGIN, AsRoutine(&Count0)},
        {WML_RTN_FONT_TABLE_ADD, AsRoutine(&CountFont)},
        {WML_RTN_FONT_TABLE_END, AsRoutine(&Count0)},
        {WML_RTN_TABLE_BEGIN, AsRoutine(&TableBegin)},
        {WML_RTN_TABLE_END, AsRoutine(&Count0)},
        {WML_RTN_EMIT_GRAPHIC, AsRoutine(&CountPtr)},
        {WML_RTN_MARK_BEGIN, AsRoutine(&CountMark)},
        {WML_RTN_MARK_END, AsRoutine(&Count2)},
        {WML_RTN_STRING_TO_ID, AsRoutine(&StringToId)},
        {WML_RTN_TABLE_ROW_DESCRIBE, AsRoutine(&CountPtr)},
        {WML_RTN_SET_TEXT_COLOR, AsRoutine(&Count2)},
        {WML_RTN_SET_CHARSET, AsRoutine(&Count1)},
        {WML_RTN_OBJECT_INFO_BEGIN, AsRoutine(&CountPtr)},
        {WML_RTN_TABLE_CELL_DESCRIBE, AsRoutine(&CountPtr)},
        {WML_RTN_SET_PROPERTY, AsRoutine(&Count4)},
        {WML_RTN_SET_SECTION_OPTIONS, AsRoutine(&Count1)},
        {WML_RTN_OBJECT_INFO_ADD, AsRoutine(&Count3)},
        {WML_RTN_OBJECT_INFO_END, AsRoutine(&Count0)},
    };
    return all;
}

/* ---- the engine's sequence ---- */

struct Options {
    std::string filter;
    std::string file;
    int16_t type = WML_FILE_TYPE_WML;
    uint32_t bufferKb = 0; /* 0: leave the utility option unset (the filter's default) */
    uint32_t stopEvery = 0;
    unsigned threads = 1;
};

template <typename Fn> Fn Entry(const FilterEntryTable& t, int slot) { return reinterpret_cast<Fn>(t.slot[slot]); }

/* Converts the deck once; false when the filter refused it or a read ended
** without finishing the document or stopping at a break. */
bool Convert(const FilterEntryTable& t, const Options& o, Counts* counts) {
    FileStream file;
    FileOps::Install(&file.ops, &Read, true);
    file.fd = open(o.file.c_str(), O_RDONLY);
    if (file.fd < 0) return false;
    off_t end = lseek(file.fd, 0, SEEK_END);
    file.size = end > 0 ? static_cast<uint64_t>(end) : 0;

    counts->stopEvery = o.stopEvery;
    ProcRecord* rec = Entry<VwAllocProcFn>(t, WML_ENTRY_ALLOC_PROC)();
    InputStream* in = nullptr;
    Entry<VwLocalUpFn>(t, WML_ENTRY_LOCAL_UP)(&file.ops, &in, rec);
    bool ok = in != nullptr;
    if (ok) {
        for (const Routine& r : Routines()) Entry<VwSetSoRtnFn>(t, WML_ENTRY_SET_SO_RTN)(r.id, r.fn, rec);
        Entry<VwSetUserFn>(t, WML_ENTRY_SET_USER)(static_cast<uint64_t>(reinterpret_cast<uintptr_t>(counts)), 0, rec);
        FileTypeInfo info;
        std::memset(&info, 0, sizeof info);
        Entry<VwStreamOpenFn>(t, WML_ENTRY_STREAM_OPEN)(in, o.type, nullptr, &info, rec);
        ok = !counts->aborted;
        if (ok) Entry<VwStreamSectionFn>(t, WML_ENTRY_STREAM_SECTION)(in, rec);
        while (ok && !counts->finished) {
            counts->stopAnswered = false;
            counts->reads++;
            Entry<VwStreamReadFn>(t, WML_ENTRY_STREAM_READ)(in, rec);
            if (counts->finished) break;
            if (!counts->stopAnswered) ok = false;
            SeekRecord seek{};
            uint8_t save[WML_SAVE_DATA_SIZE];
            Entry<VwStreamTellFn>(t, WML_ENTRY_STREAM_TELL)(in, &seek);
            Entry<VwGetDataFn>(t, WML_ENTRY_GET_DATA)(save, rec);
        }
        Entry<VwStreamCloseFn>(t, WML_ENTRY_STREAM_CLOSE)(in, rec);
        HostStream* back = nullptr;
        Entry<VwLocalDownFn>(t, WML_ENTRY_LOCAL_DOWN)(in, &back);
    }
    Entry<VwFreeProcFn>(t, WML_ENTRY_FREE_PROC)(rec);
    close(file.fd);
    return ok && !counts->aborted;
}

/* The process's peak resident size in KB, from the kernel's own account of
** this program's memory (not counting what a parent held before the exec,
** as the rusage figure does); -1 where that is not to be had. */
long PeakKb() {
    FILE* f = std::fopen("/proc/self/status", "r");
    if (f == nullptr) return -1;
    char line[256];
    long kb = -1;
    while (std::fgets(line, sizeof line, f) != nullptr)
        if (std::strncmp(line, "VmHWM:", 6) == 0) kb = std::strtol(line + 6, nullptr, 10);
    std::fclose(f);
    return kb;
}

bool ParseNumber(const char* s, uint32_t* out) {
    char* end = nullptr;
    unsigned long v = std::strtoul(s, &end, 10);
    if (end == s || *end != 0 || v > 0xFFFFFFFFul) return false;
    *out = static_cast<uint32_t>(v);
    return true;
}

int Usage() {
    std::fprintf(stderr, "usage: counting_host [--filter PATH] [--type ID] [--buffer-kb N] [--stop-every N] "
                         "[--threads N] FILE\n");
    return 2;
}

/* The library beside the bench folder: build/bench/counting_host loads
** build/libwmlfilter.so. */
std::string DefaultFilter(const char* argv0) {
    std::string self = argv0;
    size_t cut = self.rfind('/');
    std::string dir = cut == std::string::npos ? "." : self.substr(0, cut);
    return dir + "/../libwmlfilter.so";
}

} // namespace

int main(int argc, char** argv) {
    Options o;
    o.filter = DefaultFilter(argv[0]);
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        uint32_t v = 0;
        bool hasValue = i + 1 < argc;
        if (a == "--filter" && hasValue)
            o.filter = argv[++i];
        else if (a == "--type" && hasValue && ParseNumber(argv[++i], &v) && v <= 0x7FFF)
            o.type = static_cast<int16_t>(v);
        else if (a == "--buffer-kb" && hasValue && ParseNumber(argv[++i], &v) && v != 0)
            o.bufferKb = v;
        else if (a == "--stop-every" && hasValue && ParseNumber(argv[++i], &v))
            o.stopEvery = v;
        else if (a == "--threads" && hasValue && ParseNumber(argv[++i], &v) && v >= 1 && v <= 256)
            o.threads = v;
        else if (!a.empty() && a[0] != '-' && o.file.empty())
            o.file = a;
        else
            return Usage();
    }
    if (o.file.empty()) return Usage();

    void* lib = dlopen(o.filter.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (lib == nullptr) {
        std::fprintf(stderr, "counting_host: %s\n", dlerror());
        return 2;
    }
    auto getRtns = reinterpret_cast<VwGetRtnsFn>(dlsym(lib, "VwGetRtns"));
    if (getRtns == nullptr) {
        std::fprintf(stderr, "counting_host: no VwGetRtns in %s\n", o.filter.c_str());
        return 2;
    }
    if (o.bufferKb != 0) {
        /* The utility library came in with the filter; its option store is
        ** ours to set, as an engine's configuration would. */
        using SetOptionFn = void (*)(int32_t, uint32_t);
        auto set = reinterpret_cast<SetOptionFn>(dlsym(RTLD_DEFAULT, "QuarnelSetOption"));
        if (set == nullptr) {
            std::fprintf(stderr, "counting_host: cannot set the buffer size\n");
            return 2;
        }
        set(WML_OPTION_INPUT_BUFFER_KB, o.bufferKb);
    }
    FilterEntryTable table;
    std::memset(&table, 0, sizeof table);
    getRtns(&table, 30);

    std::vector<Counts> counts(o.threads);
    std::vector<char> ok(o.threads, 0);
    if (o.threads == 1) {
        ok[0] = Convert(table, o, &counts[0]);
    } else {
        std::vector<std::thread> pool;
        for (unsigned i = 0; i < o.threads; ++i) pool.emplace_back([&, i] { ok[i] = Convert(table, o, &counts[i]); });
        for (std::thread& t : pool) t.join();
    }

    Counts sum;
    bool allOk = true;
    for (unsigned i = 0; i < o.threads; ++i) {
        sum.others += counts[i].others;
        sum.tables += counts[i].tables;
        sum.chars += counts[i].chars;
        sum.breaks += counts[i].breaks;
        sum.reads += counts[i].reads;
        allOk = allOk && ok[i] != 0;
    }
    std::printf("documents %u calls %llu chars %llu breaks %llu tables %llu reads %llu peak-kb %ld%s\n", o.threads,
                static_cast<unsigned long long>(sum.chars + sum.breaks + sum.others),
                static_cast<unsigned long long>(sum.chars), static_cast<unsigned long long>(sum.breaks),
                static_cast<unsigned long long>(sum.tables), static_cast<unsigned long long>(sum.reads), PeakKb(),
                allOk ? "" : " FAILED");
    return allOk ? 0 : 1;
}
