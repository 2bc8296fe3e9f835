/*
** trace_recorder.cpp: one trace line per host routine call.
*/
#include "wmlhost/trace/trace_recorder.h"

#include <array>
#include <cstdio>
#include <cstring>
#include <utility>

namespace {

// Turns each host routine call into one line of text for a recorder's sink. The routines are plain
// functions with no object to refer to, so they find their recorder through gActive, which Install
// sets and the destructor clears. A traced call goes through Guarded into its routine, which
// formats the arguments, and on through Emit and Add, where the user words are checked, to Put,
// which counts and writes the line. Object information begun and added by earlier calls waits in
// the recorder's registry until a graphic or hyperlink takes it.
TraceRecorder* gActive = nullptr;

std::string Dec(uint32_t v) { return std::to_string(v); }

/* A routine called while no recorder is active (the record outlived its
** recorder) has nowhere to write: it is answered 0 and otherwise ignored. */
DiscardSink gDiscard;
// It is built on gDiscard and so must stay declared after it: objects of one file are constructed
// in the order of their declarations.
TraceRecorder gNowhere(gDiscard);

TraceRecorder& Active() { return gActive != nullptr ? *gActive : gNowhere; }

void Emit(std::string line, uint64_t u1, uint64_t u2) { Active().Add(std::move(line), u1, u2); }

/* ---- the routines ---- */

uint32_t EmitChar(uint16_t ch, uint64_t u1, uint64_t u2) {
    Emit("SOEmitChar " + TraceHex(ch, 4), u1, u2);
    return 0;
}
uint32_t EmitSpecialChar(uint32_t code, uint64_t u1, uint64_t u2) {
    Emit("SOEmitSpecialChar " + Dec(code), u1, u2);
    return 0;
}
uint32_t SetCharHeight(uint32_t h, uint64_t u1, uint64_t u2) {
    Emit("SOSetCharHeight " + Dec(h), u1, u2);
    return 0;
}
uint32_t EmitBreak(uint32_t kind, uint32_t arg, uint64_t u1, uint64_t u2) {
    Emit("SOEmitBreak " + Dec(kind) + " " + Dec(arg), u1, u2);
    return 0; /* GuardedBreak answers */
}
uint32_t SetSectionKind(uint32_t a, uint32_t b, uint32_t c, uint64_t u1, uint64_t u2) {
    Emit("SOSetSectionKind " + Dec(a) + " " + Dec(b) + " " + Dec(c), u1, u2);
    return 0;
}
uint32_t Abort(uint32_t code, uint64_t u1, uint64_t u2) {
    // The line goes out before the abort is noted, so the trace shows the call whatever the noting
    // changes.
    Emit("SOAbort " + Dec(code), u1, u2);
    Active().NoteAbort();
    return 0;
}
uint32_t SelectFontByIndex(uint32_t f, uint64_t u1, uint64_t u2) {
    Emit("SOSelectFontByIndex " + Dec(f), u1, u2);
    return 0;
}
uint32_t FontTableBegin(uint64_t u1, uint64_t u2) {
    Emit("SOFontTableBegin", u1, u2);
    return 0;
}
uint32_t FontTableAdd(uint32_t id, uint32_t kind, const char* name, uint64_t u1, uint64_t u2) {
    Emit("SOFontTableAdd " + Dec(id) + " " + Dec(kind) + " " + TraceBytes(name), u1, u2);
    return 0;
}
uint32_t FontTableEnd(uint64_t u1, uint64_t u2) {
    Emit("SOFontTableEnd", u1, u2);
    return 0;
}
uint32_t TableBegin(uint64_t u1, uint64_t u2) {
    Emit("SOTableBegin", u1, u2);
    return 0;
}
uint32_t TableEnd(uint64_t u1, uint64_t u2) {
    Emit("SOTableEnd", u1, u2);
    return 0;
}

// Empty parts are left out along with their space, so a record without nonzero words leaves no
// gap: "SOEmitGraphic", "" and "info=none" give "SOEmitGraphic info=none".
std::string Join(std::initializer_list<std::string> parts) {
    std::string out;
    for (const std::string& p : parts) {
        if (p.empty()) continue;
        if (!out.empty()) out += ' ';
        out += p;
    }
    return out;
}

uint32_t EmitGraphic(const WmlGraphicRecord* r, uint64_t u1, uint64_t u2) {
    /* Without a record there is no field the information could have named. */
    std::string info = Active().TakeInfo(r != nullptr ? static_cast<const void*>(&r->objectInfo) : nullptr);
    Emit(Join({"SOEmitGraphic", TraceRecord(r, sizeof(WmlGraphicRecord)), info}), u1, u2);
    return 0;
}
// Each kind deals with the registry before its line is put: a hyperlink takes the waiting object
// information, and every other kind drops it. Only the first four bytes of a card's record are
// read, so it shows one word at most.
uint32_t MarkBegin(uint32_t kind, uint32_t id, void* record, uint64_t u1, uint64_t u2) {
    std::string head = "SOMarkBegin " + TraceHex(kind, 8) + " " + TraceHex(id, 8);
    if (kind == WML_MARK_CARD) {
        Active().Registry().DropInfo();
        Emit(Join({head, "card", TraceRecord(record, 4)}), u1, u2);
    } else if (kind == WML_MARK_HYPERLINK) {
        auto* link = static_cast<WmlLinkMarkRecord*>(record);
        // The address of the objectInfo field is passed, not its content, to be matched with the
        // field pointer that ObjectInfoBegin registered.
        std::string info = Active().TakeInfo(link != nullptr ? static_cast<const void*>(&link->objectInfo) : nullptr);
        Emit(Join({head, "link", TraceRecord(record, sizeof(WmlLinkMarkRecord)), info}), u1, u2);
    } else if (kind == WML_MARK_FIELD) {
        /* The actions mode's (ours): the record's words, as for the others. */
        Active().Registry().DropInfo();
        Emit(Join({head, "field", TraceRecord(record, sizeof(WmlFieldMarkRecord))}), u1, u2);
    } else {
        Active().Registry().DropInfo();
        Emit(head, u1, u2);
    }
    return 0;
}
uint32_t MarkEnd(uint32_t kind, uint32_t id, uint64_t u1, uint64_t u2) {
    Emit("SOMarkEnd " + TraceHex(kind, 8) + " " + TraceHex(id, 8), u1, u2);
    return 0;
}
// The string is read up to its zero unit; length is only written to the trace and bounds nothing.
// The id is stored before the line is made, so a failure in the formatting still leaves the filter
// its answer.
uint32_t StringToId(const uint16_t* text, uint32_t flags, uint16_t length, uint32_t* id, uint64_t u1, uint64_t u2) {
    std::u16string s;
    for (const uint16_t* p = text; *p != 0; ++p) s.push_back(static_cast<char16_t>(*p));
    uint32_t answer = Active().IdOf(s);
    *id = answer;
    Emit("SOStringToId " + TraceUnits(text) + " " + TraceHex(flags, 8) + " " + Dec(length) + " -> " + Dec(answer), u1,
         u2);
    return 0;
}
uint32_t TableRowDescribe(const WmlRowRecord* r, uint64_t u1, uint64_t u2) {
    Emit(Join({"SOTableRowDescribe", TraceRecord(r, sizeof(WmlRowRecord))}), u1, u2);
    return 0;
}
uint32_t SetTextColor(uint32_t zero, uint32_t color, uint64_t u1, uint64_t u2) {
    Emit("SOSetTextColor " + Dec(zero) + " " + TraceHex(color, 6), u1, u2);
    return 0;
}
uint32_t SetCharset(uint32_t cs, uint64_t u1, uint64_t u2) {
    Emit("SOSetCharset " + TraceHex(cs, 8), u1, u2);
    return 0;
}
uint32_t ObjectInfoBegin(uint32_t* field, uint64_t u1, uint64_t u2) {
    Active().Registry().BeginInfo(field);
    Emit("SOObjectInfoBegin", u1, u2);
    return 0;
}
uint32_t TableCellDescribe(const WmlCellRecord* r, uint64_t u1, uint64_t u2) {
    Emit(Join({"SOTableCellDescribe", TraceRecord(r, sizeof(WmlCellRecord))}), u1, u2);
    return 0;
}
uint32_t SetProperty(uint32_t a, uint32_t b, uint32_t c, uint32_t d, uint64_t u1, uint64_t u2) {
    Emit("SOSetProperty " + Dec(a) + " " + Dec(b) + " " + Dec(c) + " " + Dec(d), u1, u2);
    return 0;
}
uint32_t SetSectionOptions(uint32_t o, uint64_t u1, uint64_t u2) {
    Emit("SOSetSectionOptions " + TraceHex(o, 8), u1, u2);
    return 0;
}
uint32_t ObjectInfoAdd(uint32_t code, uint32_t value, uint32_t zero, uint64_t u1, uint64_t u2) {
    Active().Registry().AddInfo(code, value);
    Emit("SOObjectInfoAdd " + Dec(code) + " " + TraceHex(value, 8) + " " + Dec(zero), u1, u2);
    return 0;
}
uint32_t ObjectInfoEnd(uint64_t u1, uint64_t u2) {
    Emit("SOObjectInfoEnd", u1, u2);
    return 0;
}

/* A routine as the filter calls it: its work shielded (nothing unwinds
** into the filter; a failure halts the recorder, and once it failed the
** rest of the trace is not made), and the break answered in any case. */
template <auto Routine> struct Guarded;
// The parameter types are deduced from the routine itself, so Call has exactly the signature of
// the routine it wraps and a new routine needs no wrapper of its own.
template <typename... A, uint32_t (*Routine)(A...)> struct Guarded<Routine> {
    static uint32_t Call(A... args) noexcept {
        TraceRecorder& trace = Active();
        uint32_t answer = 0;
        if (!trace.Failed()) answer = Shielded(trace, uint32_t{0}, [&] { return Routine(args...); });
        return answer;
    }
};

/* The break's answer must come even when its line could not be made. */
uint32_t GuardedBreak(uint32_t kind, uint32_t arg, uint64_t u1, uint64_t u2) noexcept {
    Guarded<&EmitBreak>::Call(kind, arg, u1, u2);
    return Active().AnswerBreak(kind);
}

struct Installed {
    int16_t id;
    WmlSoProc fn;
};
// The cast drops the signature, so the compiler cannot tell whether an id in kRoutines is paired
// with a routine of the right parameters; that pairing has to be kept by hand.
template <typename F> WmlSoProc P(F f) { return reinterpret_cast<WmlSoProc>(f); }
template <auto Routine> WmlSoProc G() { return P(&Guarded<Routine>::Call); }
const Installed kRoutines[] = {
    {WML_RTN_EMIT_CHAR, G<&EmitChar>()},
    {WML_RTN_EMIT_SPECIAL_CHAR, G<&EmitSpecialChar>()},
    {WML_RTN_SET_CHAR_HEIGHT, G<&SetCharHeight>()},
    {WML_RTN_EMIT_BREAK, P(&GuardedBreak)},
    {WML_RTN_SET_SECTION_KIND, G<&SetSectionKind>()},
    {WML_RTN_ABORT, G<&Abort>()},
    {WML_RTN_SELECT_FONT_BY_INDEX, G<&SelectFontByIndex>()},
    {WML_RTN_FONT_TABLE_BEGIN, G<&FontTableBegin>()},
    {WML_RTN_FONT_TABLE_ADD, G<&FontTableAdd>()},
    {WML_RTN_FONT_TABLE_END, G<&FontTableEnd>()},
    {WML_RTN_TABLE_BEGIN, G<&TableBegin>()},
    {WML_RTN_TABLE_END, G<&TableEnd>()},
    {WML_RTN_EMIT_GRAPHIC, G<&EmitGraphic>()},
    {WML_RTN_MARK_BEGIN, G<&MarkBegin>()},
    {WML_RTN_MARK_END, G<&MarkEnd>()},
    {WML_RTN_STRING_TO_ID, G<&StringToId>()},
    {WML_RTN_TABLE_ROW_DESCRIBE, G<&TableRowDescribe>()},
    {WML_RTN_SET_TEXT_COLOR, G<&SetTextColor>()},
    {WML_RTN_SET_CHARSET, G<&SetCharset>()},
    {WML_RTN_OBJECT_INFO_BEGIN, G<&ObjectInfoBegin>()},
    {WML_RTN_TABLE_CELL_DESCRIBE, G<&TableCellDescribe>()},
    {WML_RTN_SET_PROPERTY, G<&SetProperty>()},
    {WML_RTN_SET_SECTION_OPTIONS, G<&SetSectionOptions>()},
    {WML_RTN_OBJECT_INFO_ADD, G<&ObjectInfoAdd>()},
    {WML_RTN_OBJECT_INFO_END, G<&ObjectInfoEnd>()},
};
static_assert(sizeof(kRoutines) / sizeof(kRoutines[0]) == 25);

/* The catch-all of one routine id. Its arguments are unknown, so it takes
** none (like SODummy) and cannot check the user words. */
template <int Id> uint32_t Unexpected(void) noexcept {
    // The call does not say which routine was meant, so every id has its own instance with the
    // number compiled in.
    TraceRecorder& trace = Active();
    if (trace.Failed()) return 0;
    return Shielded(trace, uint32_t{0}, [&] {
        trace.AddUnchecked("SO? " + std::to_string(Id));
        return uint32_t{0};
    });
}

enum : int { kFirstRoutineId = 1, kLastRoutineId = 150 };

template <int... I> auto MakeCatchAlls(std::integer_sequence<int, I...>) {
    return std::array<WmlSoProc, sizeof...(I)>{P(&Unexpected<I + kFirstRoutineId>)...};
}
// Entry 0 serves id 1 and entry 149 serves id 150. The length equals the last id only because the
// first is 1; with another first id it would have to be last - first + 1.
const auto kCatchAlls = MakeCatchAlls(std::make_integer_sequence<int, kLastRoutineId>{});

bool IsTraced(int id) {
    for (const Installed& r : kRoutines)
        if (r.id == id) return true;
    return false;
}

} // namespace

// digits is a minimum, padded with zeros: 0x41 with 4 gives 0x0041, while 0x12345 with 4 keeps all
// five digits. The buffer holds up to 13 digits.
std::string TraceHex(uint32_t v, int digits) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "0x%0*x", digits, v);
    return buf;
}

// Shows the record as 32-bit words in the machine's byte order, each with its decimal offset, and
// leaves out zeros: the words 0, 31, 0 give "@4=0x1f". A null record and one of zeros both give an
// empty string, and a tail shorter than four bytes is not shown.
std::string TraceRecord(const void* record, size_t bytes) {
    std::string out;
    if (record == nullptr) return out;
    const auto* b = static_cast<const uint8_t*>(record);
    for (size_t off = 0; off + 4 <= bytes; off += 4) {
        uint32_t w;
        // Copied rather than read through a cast pointer, which would break the aliasing rules and
        // could be misaligned.
        std::memcpy(&w, b + off, 4);
        if (w == 0) continue;
        char buf[32];
        std::snprintf(buf, sizeof buf, "@%zu=0x%x", off, w);
        if (!out.empty()) out += ' ';
        out += buf;
    }
    return out;
}

namespace {
void AppendPrintable(std::string& out, uint32_t u, bool wide) {
    if (u >= 0x20 && u <= 0x7E) {
        if (u == '"' || u == '\\') out += '\\';
        out += static_cast<char>(u);
        return;
    }
    char buf[16];
    if (wide)
        std::snprintf(buf, sizeof buf, "\\u%04x", u);
    else
        std::snprintf(buf, sizeof buf, "\\x%02x", u);
    out += buf;
}
} // namespace

std::string TraceBytes(const char* s) {
    std::string out = "\"";
    // The cast to uint8_t matters where char is signed: 0xE9 would otherwise widen to 0xffffffe9.
    // A null string prints like an empty one.
    for (const char* p = s; p != nullptr && *p != 0; ++p) AppendPrintable(out, static_cast<uint8_t>(*p), false);
    return out + "\"";
}

std::string TraceUnits(const uint16_t* s) {
    std::string out = "\"";
    for (const uint16_t* p = s; p != nullptr && *p != 0; ++p) AppendPrintable(out, *p, true);
    return out + "\"";
}

// The recorder is made active first, so that any call made from here on reaches it. Every id from
// 1 to 150 that has no traced routine gets its catch-all, which makes an unforeseen call show up
// in the trace as "SO?" and its id.
void TraceRecorder::Install(VwSetSoRtnFn setSoRtn, VwSetUserFn setUser, ProcRecord* rec) {
    Activate();
    for (int id = kFirstRoutineId; id <= kLastRoutineId; ++id)
        if (!IsTraced(id))
            setSoRtn(static_cast<int16_t>(id), kCatchAlls[static_cast<size_t>(id - kFirstRoutineId)], rec);
    for (const Installed& r : kRoutines) setSoRtn(static_cast<int16_t>(r.id), r.fn, rec);
    // Add expects these two words back with each traced call.
    setUser(kUser1, kUser2, rec);
}

TraceRecorder::~TraceRecorder() {
    // Another recorder may have become active since; it must stay so when this one goes.
    if (gActive == this) gActive = nullptr;
}

// The installed routines look up gActive at every call, so this alone redirects them, without
// installing anything again.
void TraceRecorder::Activate() { gActive = this; }

// The "= " prefix is what WithoutReannouncements tells markers from host calls by. A marker has no
// user words to check, so it goes straight to Put.
void TraceRecorder::Marker(const std::string& text) { Put("= " + text); }

std::string TraceRecorder::Text() const {
    std::string out;
    for (const std::string& l : Lines()) {
        out += l;
        out += '\n';
    }
    return out;
}

void TraceRecorder::Add(std::string line, uint64_t u1, uint64_t u2) {
    // A wrong user word marks the line but does not stop the trace, so the call can still be seen
    // with its arguments.
    if (u1 != kUser1 || u2 != kUser2) line += " !user-data";
    Put(std::move(line));
}

void TraceRecorder::Put(std::string line) {
    ++count_;
    line += '\n';
    out_->Write(line);
    // Asked after every write, so that the recorder halts at the first line that finds the sink
    // closed.
    if (out_->Closed()) Halt();
}

// Only the match is reported, since the ObjectInfoAdd lines already show the values. OTHER leaves
// the switch for the last return, so every path yields a string.
std::string TraceRecorder::TakeInfo(const void* field) {
    switch (strings_.TakeInfo(field).match) {
    case StringRegistry::InfoMatch::NONE: return "info=none";
    case StringRegistry::InfoMatch::FIELD: return "info=ok";
    case StringRegistry::InfoMatch::OTHER: break;
    }
    return "info=other";
}
