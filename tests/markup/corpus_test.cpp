/*
** corpus_test.cpp: every real deck of the shared corpus scanned token by
** token to its end, in every file type's encoding, with every recorded
** attribute value fetched on the way.
*/
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/heap.h"
#include "markup/attr_values.h"
#include "markup/name_tables.h"
#include "tests/markup/markup_rig.h"

using namespace wml;

namespace {

std::vector<std::filesystem::path> CorpusFiles() {
    std::vector<std::filesystem::path> files;
    const char* shared = std::getenv("WML_SHARED_DIR");
    if (shared == nullptr) return files;
    std::filesystem::path dir = std::filesystem::path(shared) / "corpus";
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec))
        if (entry.is_regular_file() && entry.path().filename() != "SOURCES.md") files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

std::string ReadFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(Corpus, EveryDeckScansToItsEnd) {
    std::vector<std::filesystem::path> files = CorpusFiles();
    if (files.empty()) GTEST_SKIP() << "WML_SHARED_DIR is not set or holds no corpus";

    const int16_t fileTypes[] = {1151, 1154, 1155, 1156, 1157, 1158, 1159, 1160, 1161, 1162, 1163};
    size_t tags = 0;
    for (const auto& path : files) {
        const std::string deck = ReadFile(path);
        for (int16_t type : fileTypes) {
            SCOPED_TRACE(path.filename().string() + " as " + std::to_string(type));
            ProcFixture f(deck, type);
            long live = HeapLiveBlocks();
            /* every token consumes input, so the count is bounded by the size */
            size_t tokens = 0;
            for (; tokens <= deck.size() + 1; tokens++) {
                ReadResult r = ReadOne(f);
                if (f.rec->readStatus & READ_END_OF_INPUT) break;
                ASSERT_EQ(f.rec->readStatus, 0);
                ASSERT_LE(Pos(f), deck.size());
                bool tag = !(r.token.flags & (TOKEN_CHAR | TOKEN_ENTITY | TOKEN_NUMREF)) && r.token.flags != 0;
                if (!tag) continue;
                tags++;
                /* fetch every recorded value; the input must not move */
                uint32_t at = Pos(f);
                uint16_t count = f.rec->attrs.attrCount;
                ASSERT_LE(count, ATTR_POS_MAX);
                for (uint16_t i = 0; i < count; i++) {
                    const AttrPos& a = f.rec->attrs.entries[i];
                    ASSERT_TRUE(a.valuePos == 0 || a.valuePos <= at);
                    uint8_t buf[1024];
                    GetAttrValue(a.attrId, buf, sizeof buf, f.rec);
                    ASSERT_LE(std::strlen(reinterpret_cast<char*>(buf)), 1023u);
                    ASSERT_EQ(Pos(f), at);
                }
            }
            EXPECT_LE(tokens, deck.size() + 1);
            EXPECT_EQ(HeapLiveBlocks(), live);
        }
    }
    EXPECT_GT(tags, files.size()); /* the decks were really scanned as markup */
}

} // namespace
