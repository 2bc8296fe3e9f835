// Conversion speed of whole decks, with a host whose routines do nothing,
// so that the figure is the filter's own cost per byte of input.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>

#include "filter/entry_points.h"
#include "quarnel/quarnel_control.h"
#include "wmlhost/streams/memory_stream.h"

namespace {

// The size is tested only before a card is begun, so the deck ends on a whole card and comes out
// somewhat longer than bytes, never shorter.
std::string TextDeck(size_t bytes) {
    std::string d = "<?xml version=\"1.0\"?>\n<wml>\n";
    int card = 0;
    while (d.size() < bytes) {
        d += "<card id=\"c" + std::to_string(card) + "\" title=\"Card " + std::to_string(card) + "\">\n";
        for (int p = 0; p < 20; ++p)
            d += "<p align=\"left\">Some plain text with <b>bold</b> and <i>italic</i> words, "
                 "a <a href=\"#c1\">link</a>, an entity &amp; and a number &#65;.<br/>More   text\n"
                 "on a second line.</p>\n";
        d += "</card>\n";
        ++card;
    }
    return d + "</wml>\n";
}

// Each iteration is a full conversion with its own stream and record, so set-up and teardown are
// timed along with the reading.
void Convert(benchmark::State& state, const std::string& deck, int16_t type) {
    QuarnelSetOption(WML_OPTION_INPUT_BUFFER_KB, 8);
    for (auto _ : state) {
        MemoryStream stream(deck);
        // Allocated first and freed last, because the calls from VwLocalUp to VwStreamClose are
        // all handed this record.
        ProcRecord* rec = VwAllocProc();
        InputStream* in = nullptr;
        VwLocalUp(stream.Host(), &in, rec);
        FileTypeInfo info;
        VwStreamOpen(in, type, nullptr, &info, rec);
        VwStreamSection(in, rec);
        // One call with no loop around it: no routine is installed here that could answer a break
        // with 1 and end the read early.
        VwStreamRead(in, rec);
        VwStreamClose(in, rec);
        HostStream* back = nullptr;
        VwLocalDown(in, &back);
        VwFreeProc(rec);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(deck.size()));
}

void BM_TextDeck(benchmark::State& state) {
    // Static, because the library may call this function several times while it settles the
    // iteration count; the deck is built once, outside the timed loop.
    static const std::string deck = TextDeck(1 << 20);
    Convert(state, deck, 1151);
}
BENCHMARK(BM_TextDeck)->Unit(benchmark::kMillisecond);

void BM_ShiftJisDeck(benchmark::State& state) {
    static const std::string deck = [] {
        std::string body;
        // 13 bytes, so a paragraph below is 3 + 26 + 5 = 34 bytes, and 30841 of them first reach
        // 1048576.
        const char kana[] = "\x82\xa0\x82\xa2\x82\xa4\x93\xfa\x96\x7b\x8c\xea ";
        while (body.size() < (1 << 20)) body += "<p>" + std::string(kana) + std::string(kana) + "</p>\n";
        return "<wml><card>" + body + "</card></wml>";
    }();
    Convert(state, deck, 1160);
}
BENCHMARK(BM_ShiftJisDeck)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
