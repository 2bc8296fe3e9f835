// One deck through three hosts, each driven by the same host sequence the
// program runs: a counting host (every routine installed, each only counts
// its call), which is the filter's own cost as an engine sees it; the text
// renderer; and the trace recorder. The renderer and the recorder write
// to a sink that keeps nothing, so the figures are theirs and the
// filter's, not the disk's.
//
// The text renderer is meant to convert at least half as fast as the
// counting host.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "core/routine_sigs.h"
#include "filter/entry_points.h"
#include "wmlhost/session/host_driver.h"
#include "wmlhost/streams/memory_stream.h"
#include "wmlhost/streams/output_sink.h"
#include "wmlhost/text/text_renderer.h"
#include "wmlhost/trace/trace_recorder.h"

using namespace wml;

namespace {

/* Cards of paragraphs with styles, links, entities and an image; a small
** table in each of the first thousand cards. */
std::string Deck(size_t bytes) {
    const std::string para = "<p align=\"left\">Some plain text with <b>bold</b> and <i>italic</i> words, "
                             "a <a href=\"#c1\">link</a>, an entity &amp; and a number &#65;.<br/>More   text\n"
                             "on a second line.</p>\n";
    const std::string table = "<p><table columns=\"3\"><tr><td>Fruit</td><td>Price</td><td>Note</td></tr>"
                              "<tr><td>Apple</td><td>0.40</td><td>crisp</td></tr></table></p>\n";
    std::string d = "<?xml version=\"1.0\"?>\n<wml>\n";
    for (int card = 0; d.size() < bytes; ++card) {
        d += "<card id=\"c" + std::to_string(card) + "\" title=\"Card " + std::to_string(card) + "\">\n";
        for (int p = 0; p < 20; ++p) d += para;
        if (card < 1000) d += table;
        d += "<p><img src=\"logo.png\" alt=\"Logo\"/></p>\n</card>\n";
    }
    return d + "</wml>\n";
}

const std::string& TheDeck() {
    static const std::string deck = Deck(4 << 20);
    return deck;
}

uint64_t gCalls = 0;

/* A routine of type Fn that counts its call and answers 0. */
template <typename Fn> struct Counter;
template <typename... A> struct Counter<uint32_t (*)(A...)> {
    static uint32_t Call(A...) {
        ++gCalls;
        return 0;
    }
};

/* A host whose routines count their calls and answer 0, but for what the
** host sequence needs: the break notes the end of the document, and a
** string gets an id. */
class CountingHost : public HostSide {
public:
    void Install(VwSetSoRtnFn setSoRtn, VwSetUserFn setUser, ::ProcRecord* rec) override {
        gActive = this;
        Put<WML_RTN_EMIT_CHAR, WML_RTN_EMIT_SPECIAL_CHAR, WML_RTN_SET_CHAR_HEIGHT, WML_RTN_SET_SECTION_KIND,
            WML_RTN_ABORT, WML_RTN_SELECT_FONT_BY_INDEX, WML_RTN_FONT_TABLE_BEGIN, WML_RTN_FONT_TABLE_ADD,
            WML_RTN_FONT_TABLE_END, WML_RTN_TABLE_BEGIN, WML_RTN_TABLE_END, WML_RTN_EMIT_GRAPHIC, WML_RTN_MARK_BEGIN,
            WML_RTN_MARK_END, WML_RTN_TABLE_ROW_DESCRIBE, WML_RTN_SET_TEXT_COLOR, WML_RTN_SET_CHARSET,
            WML_RTN_OBJECT_INFO_BEGIN, WML_RTN_TABLE_CELL_DESCRIBE, WML_RTN_SET_PROPERTY, WML_RTN_SET_SECTION_OPTIONS,
            WML_RTN_OBJECT_INFO_ADD, WML_RTN_OBJECT_INFO_END>(setSoRtn, rec);
        setSoRtn(WML_RTN_EMIT_BREAK, reinterpret_cast<WmlSoProc>(&Break), rec);
        setSoRtn(WML_RTN_STRING_TO_ID, reinterpret_cast<WmlSoProc>(&StringToId), rec);
        setUser(0, 0, rec);
    }

private:
    template <uint16_t... Id> static void Put(VwSetSoRtnFn setSoRtn, ::ProcRecord* rec) {
        (setSoRtn(static_cast<int16_t>(Id), reinterpret_cast<WmlSoProc>(&Counter<typename RoutineSig<Id>::Fn>::Call),
                  rec),
         ...);
    }
    static uint32_t Break(uint32_t kind, uint32_t, uint64_t, uint64_t) {
        ++gCalls;
        return gActive->AnswerBreak(kind);
    }
    static uint32_t StringToId(const uint16_t*, uint32_t, uint16_t, uint32_t* id, uint64_t, uint64_t) {
        ++gCalls;
        *id = 1;
        return 0;
    }

    static inline CountingHost* gActive = nullptr;
};

void Bytes(benchmark::State& state) {
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(TheDeck().size()));
}

void BM_CountingHost(benchmark::State& state) {
    for (auto _ : state) {
        CountingHost host;
        MemoryStream stream(TheDeck());
        DriveDocument(&VwGetRtns, host, stream.Host(), DriveOptions{});
    }
    benchmark::DoNotOptimize(gCalls);
    Bytes(state);
}
BENCHMARK(BM_CountingHost)->Unit(benchmark::kMillisecond);

void BM_TextRenderer(benchmark::State& state) {
    for (auto _ : state) {
        DiscardSink out;
        TextRenderer renderer(TextOptions{}, out);
        MemoryStream stream(TheDeck());
        DriveDocument(&VwGetRtns, renderer, stream.Host(), DriveOptions{});
        renderer.Finish();
    }
    Bytes(state);
}
BENCHMARK(BM_TextRenderer)->Unit(benchmark::kMillisecond);

void BM_TraceRecorder(benchmark::State& state) {
    for (auto _ : state) {
        DiscardSink out;
        TraceRecorder trace(out);
        MemoryStream stream(TheDeck());
        DriveDocument(&VwGetRtns, trace, stream.Host(), DriveOptions{});
    }
    Bytes(state);
}
BENCHMARK(BM_TraceRecorder)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
