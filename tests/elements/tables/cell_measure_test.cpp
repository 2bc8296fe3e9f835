/*
** cell_measure_test.cpp: a run of text measured by MeasureRunChar and
** EndRun leaves a cell's figures exactly as MeasureCellChar leaves them one
** character at a time, for every kind of character (letters, blanks,
** controls, code 0, bytes above ASCII, pairs), at every point size, with
** or without pairs and UTF-8, and from figures at the edge of counting.
*/
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "elements/cell_measure.h"

using namespace wml;

namespace {

std::string Show(const CellLine& l) {
    return "line " + std::to_string(l.line) + " word " + std::to_string(l.word) + " max " + std::to_string(l.maxWidth) +
           " min " + std::to_string(l.minWidth) + " previous " + std::to_string(l.previous);
}

struct Settings {
    uint32_t size;
    bool multiByte;
    bool utf8;
};

CellLine OneByOne(CellLine l, const std::vector<uint16_t>& codes, const Settings& s) {
    for (uint16_t c : codes) MeasureCellChar(l, c, s.size, s.multiByte, s.utf8);
    return l;
}

CellLine AsARun(CellLine l, const std::vector<uint16_t>& codes, const Settings& s) {
    for (uint16_t c : codes) MeasureRunChar(l, c, s.size, s.multiByte, s.utf8);
    EndRun(l);
    return l;
}

std::vector<uint16_t> Codes(const std::string& bytes) { return std::vector<uint16_t>(bytes.begin(), bytes.end()); }

const Settings kSettings[] = {
    {12, false, false}, {1, false, false}, {20, false, false}, {255, false, false},
    {12, true, false},  {12, false, true}, {255, true, false},
};

/* Figures a run may start from: a fresh cell, a line after a space, and
** figures a few letters short of counting's end or at it. */
const CellLine kStarts[] = {
    {0, 0, 0, 0, 0},
    {900, 300, 4000, 2000, 0x20},
    {UINT32_MAX - 700, UINT32_MAX - 2000, UINT32_MAX - 700, 50, 'x'},
    {UINT32_MAX, UINT32_MAX, UINT32_MAX, UINT32_MAX, 'x'},
};

TEST(CellMeasure, RunGivesTheFiguresOfOneByOne) {
    const std::vector<std::vector<uint16_t>> runs = {
        Codes("Hello"),
        Codes("two words, and  two spaces"),
        Codes(" leading and trailing blanks "),
        Codes("a \nb\n c\t\td\r\re"),
        Codes("~!{}|@W\x7f"),
        Codes(std::string(40, 'W')),
        {'a', 0, 'b', 0x01, 'c', 0x1F, 0x20, 0x20, 'd'},
        {'a', 0x80, 0xBF, 0xC3, 0xA9, 'b', 0xFF, 0xE4, 0xB8, 0xAD},
        {'a', 0x82A0, 0x889F, 'b', 0x20, 0x82A0, 'c'},
        {},
    };
    for (const Settings& s : kSettings) {
        for (const CellLine& start : kStarts) {
            for (const std::vector<uint16_t>& run : runs) {
                EXPECT_EQ(Show(AsARun(start, run, s)), Show(OneByOne(start, run, s)))
                    << "size " << s.size << " pairs " << s.multiByte << " utf8 " << s.utf8 << ", from " << Show(start)
                    << ", a run of " << run.size();
            }
        }
    }
}

TEST(CellMeasure, RandomRunsGiveTheFiguresOfOneByOne) {
    /* Mostly letters, as cells hold, among every other kind of code. */
    const uint16_t others[] = {0,    0x01, 0x09, 0x0A, 0x0D, 0x1F, 0x20, 0x21,
                               0x7E, 0x7F, 0x80, 0xA0, 0xBF, 0xC0, 0xFF, 0x82A0};
    std::mt19937 rng(7);
    for (int i = 0; i < 3000; ++i) {
        const Settings s{static_cast<uint32_t>(rng() % 256), (rng() & 1) != 0, (rng() & 2) != 0};
        std::vector<uint16_t> run(rng() % 40);
        for (uint16_t& c : run)
            c = rng() % 4 == 0 ? others[rng() % (sizeof others / sizeof others[0])]
                               : static_cast<uint16_t>(0x21 + rng() % 94);
        CellLine start = kStarts[rng() % (sizeof kStarts / sizeof kStarts[0])];
        EXPECT_EQ(Show(AsARun(start, run, s)), Show(OneByOne(start, run, s))) << "round " << i;
    }
}

} // namespace
