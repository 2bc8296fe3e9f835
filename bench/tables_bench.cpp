/*
** tables_bench.cpp: converting decks of many small tables. Each table is
** measured when it is first met and looked up again by its position, so
** the time per table must stay the same whether a deck holds a thousand
** tables or sixty thousand.
**
** Two hosts: one that provides no routines (every call lands in SODummy
** and the whole deck is one read), which shows the filter alone; and the
** recording host, which writes the full call trace as tests see it.
*/
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>

#include "filter/entry_points.h"
#include "quarnel/quarnel_control.h"
#include "wmlhost/streams/memory_stream.h"
#include "wmlhost/trace/trace_deck.h"

using namespace wml;

namespace {

std::string TablesDeck(int64_t tables) {
    const std::string table = "<table columns=2><tr><td>cell one</td><td>two</td></tr></table>";
    std::string deck = "<wml><card>";
    deck.reserve(deck.size() + static_cast<size_t>(tables) * table.size() + 16);
    for (int64_t i = 0; i < tables; ++i) deck += table;
    return deck + "</card></wml>";
}

void ConvertWithoutRoutines(const std::string& deck) {
    MemoryStream stream(deck);
    wml::ProcRecord* rec = RecordOf(VwAllocProc());
    QuarnelSetOption(WML_OPTION_INPUT_BUFFER_KB, 2);
    ::InputStream* in = nullptr;
    VwLocalUp(stream.Host(), &in, rec);
    FileTypeInfo info;
    std::memset(&info, 0, sizeof info);
    VwStreamOpen(in, 1151, nullptr, &info, rec);
    VwStreamSection(in, rec);
    VwStreamRead(in, rec); /* no host answers a break with 1: one read */
    benchmark::DoNotOptimize(rec->tableStore.count);
    VwStreamClose(in, rec);
    HostStream* back = nullptr;
    VwLocalDown(in, &back);
    VwFreeProc(rec);
}

void PerTable(benchmark::State& state) {
    state.counters["tables"] = static_cast<double>(state.range(0));
    state.counters["per_table"] = benchmark::Counter(static_cast<double>(state.range(0)),
                                                     benchmark::Counter::kIsIterationInvariantRate |
                                                         benchmark::Counter::kInvert);
}

void BM_TablesFilterOnly(benchmark::State& state) {
    const std::string deck = TablesDeck(state.range(0));
    for (auto _ : state) ConvertWithoutRoutines(deck);
    PerTable(state);
}

void BM_TablesTraced(benchmark::State& state) {
    const std::string deck = TablesDeck(state.range(0));
    for (auto _ : state) benchmark::DoNotOptimize(TraceDeck(&VwGetRtns, deck).size());
    PerTable(state);
}

} // namespace

BENCHMARK(BM_TablesFilterOnly)->Arg(1000)->Arg(10000)->Arg(60000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TablesTraced)->Arg(1000)->Arg(10000)->Arg(60000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
