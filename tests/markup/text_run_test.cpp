/*
** text_run_test.cpp: a run of plain text read straight from the buffer
** gives exactly the character tokens ReadToken gives one by one, at the
** same input positions, whatever the code, wherever the buffer ends, and
** wherever the run is cut short.
**
** Two readers go over the same bytes: one with ReadTextRun followed by one
** ReadToken (as the read loop does), the other with ReadToken alone. Both
** list every token; the lists must be the same, and so must the positions
** wherever the run reader knows its own (after each run and each token).
*/
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "core/charset.h"
#include "input/input_stream.h"
#include "markup/token_reader.h"
#include "tests/markup/markup_rig.h"

using namespace wml;

namespace {

struct Seen {
    std::string token;
    uint32_t pos; /* after the token; kUnknown inside a run */
};
constexpr uint32_t kUnknown = 0xFFFFFFFFu;

std::string TokenText(uint8_t elementId, uint8_t flags, uint16_t ch) {
    return std::to_string(elementId) + " " + std::to_string(flags) + " " + std::to_string(ch);
}

/* How the run reader goes: every run is cut after cutEvery characters
** (0: never), as a stop or a code change cuts it in the read loop. The
** stream's position is known after a run, not inside it. */
std::vector<Seen> WithRuns(const std::string& bytes, uint16_t charset, uint32_t bufferKb, int cutEvery, int* runChars) {
    ProcFixture f(bytes, 1151, bufferKb);
    f.rec->save.charset = charset;
    f.rec->save.baseCharset = charset;
    f.rec->readStatus = 0;
    std::vector<Seen> out;
    for (int guard = 0; guard < 200000 && f.rec->readStatus == 0; ++guard) {
        int n = 0;
        size_t first = out.size();
        ReadTextRun(f.rec, [&](uint16_t ch) {
            out.push_back({TokenText(0, TOKEN_CHAR, ch), kUnknown});
            ++*runChars;
            return cutEvery == 0 || ++n % cutEvery != 0;
        });
        if (out.size() > first) out.back().pos = StreamPos(f.stream);
        ReadResult r = ReadOne(f);
        if (f.rec->readStatus != 0) break;
        out.push_back({TokenText(r.token.elementId, r.token.flags, r.ch), StreamPos(f.stream)});
    }
    return out;
}

std::vector<Seen> TokenByToken(const std::string& bytes, uint16_t charset, uint32_t bufferKb) {
    ProcFixture f(bytes, 1151, bufferKb);
    f.rec->save.charset = charset;
    f.rec->save.baseCharset = charset;
    f.rec->readStatus = 0;
    std::vector<Seen> out;
    for (int guard = 0; guard < 200000; ++guard) {
        ReadResult r = ReadOne(f);
        if (f.rec->readStatus != 0) break;
        out.push_back({TokenText(r.token.elementId, r.token.flags, r.ch), StreamPos(f.stream)});
    }
    return out;
}

/* The same tokens, and the same position wherever the run reader knows it. */
void ExpectSame(const std::vector<Seen>& runs, const std::vector<Seen>& tokens, const std::string& what) {
    ASSERT_EQ(runs.size(), tokens.size()) << what;
    for (size_t i = 0; i < runs.size(); ++i) {
        ASSERT_EQ(runs[i].token, tokens[i].token) << what << " token " << i;
        if (runs[i].pos != kUnknown) {
            ASSERT_EQ(runs[i].pos, tokens[i].pos) << what << " token " << i;
        }
    }
}

/* Text with pairs, controls, markup and references in it, the kinds of byte
** each family treats apart drawn more often than the rest. */
std::string RandomText(std::mt19937& rng, size_t size) {
    static const char* const pieces[] = {"<b>",    "</b>",    "&amp;", "&#65;", "$$",    "$x", "a/b",  "/>", "\x1b$B",
                                         "\x1b(B", "\x1b$)C", "\x0e",  "\x0f",  "\x1bN", "  ", "\r\n", "\t"};
    std::string s;
    while (s.size() < size) {
        unsigned r = rng() % 16;
        if (r == 0)
            s += pieces[rng() % (sizeof pieces / sizeof pieces[0])];
        else if (r < 6)
            s.push_back(static_cast<char>(0x80 + rng() % 0x80)); /* leads, trails, C1 bytes */
        else if (r == 6)
            s.push_back(static_cast<char>(rng() % 0x20)); /* NUL and the controls */
        else
            s.push_back(static_cast<char>(0x20 + rng() % 0x5F));
    }
    return s;
}

TEST(TextRun, GivesWhatReadTokenGivesInEveryCode) {
    const uint16_t codes[] = {CHARSET_US_ASCII,    CHARSET_UNKNOWN_NAME, CHARSET_WINDOWS_1250, CHARSET_KOI8_R,
                              CHARSET_UTF8_WHOLE,  CHARSET_NONE,         CHARSET_JIS_ROMAN,    CHARSET_SHIFT_JIS,
                              CHARSET_BIG5,        CHARSET_GB2312,       CHARSET_EUC_KR,       CHARSET_EUC_JP,
                              CHARSET_CHINESE_EUC, CHARSET_ISO_2022_KR,  CHARSET_ISO_2022_JP,  CHARSET_JIS_X0208};
    std::mt19937 rng(2005);
    for (uint16_t code : codes) {
        for (int round = 0; round < 6; ++round) {
            const std::string bytes = RandomText(rng, 2500 + rng() % 2000); /* several 1 KB buffers */
            const uint32_t kb = 1 + round % 2;
            const int cut = round < 2 ? 0 : 1 + static_cast<int>(rng() % 7);
            int runChars = 0;
            std::vector<Seen> runs = WithRuns(bytes, code, kb, cut, &runChars);
            std::vector<Seen> tokens = TokenByToken(bytes, code, kb);
            ExpectSame(runs, tokens, "code " + std::to_string(code) + " round " + std::to_string(round));
            if (code != CHARSET_JIS_X0208) {
                EXPECT_GT(runChars, 100) << "code 0x" << std::hex << code;
            }
        }
    }
}

TEST(TextRun, StopsAtThePairThatTheBufferCuts) {
    /* A Shift-JIS pair across the end of the first 1 KB buffer: the run
    ** ends before its lead byte, and ReadToken takes the pair over the
    ** refill. */
    std::string bytes(1023, 'a');
    bytes += "\x82\xa0z";
    ProcFixture f(bytes, 1160, 1);
    /* Nothing is in the buffer before the first read fills it. */
    ReadTextRun(f.rec, [](uint16_t) { return true; });
    EXPECT_EQ(StreamPos(f.stream), 0u);
    EXPECT_EQ(ReadOne(f).ch, 'a');
    std::string seen;
    ReadTextRun(f.rec, [&](uint16_t ch) {
        seen.push_back(static_cast<char>(ch));
        return true;
    });
    EXPECT_EQ(seen, std::string(1022, 'a'));
    EXPECT_EQ(StreamPos(f.stream), 1023u);
    ReadResult r = ReadOne(f);
    EXPECT_EQ(r.ch, 0x82A0);
    EXPECT_EQ(StreamPos(f.stream), 1025u);
}

} // namespace
