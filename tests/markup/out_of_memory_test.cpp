/*
** out_of_memory_test.cpp: every allocation of the markup scanners failing
** in turn. Each failure is reported in the status and nothing else is lost:
** no block is left behind, and no more input is consumed than the failure
** explains.
*/
#include <gtest/gtest.h>

#include <cstring>

#include "core/heap.h"
#include "markup/attr_values.h"
#include "markup/name_tables.h"
#include "tests/markup/markup_rig.h"

using namespace wml;

namespace {

class OutOfMemory : public ::testing::Test {
protected:
    void TearDown() override { HeapFailNth(0); }
};

TEST_F(OutOfMemory, WordBuffer) {
    ProcFixture f("<p align=left>x");
    long live = HeapLiveBlocks();
    HeapFailNth(1);
    ReadResult r = ReadOne(f);
    HeapFailNth(0);
    EXPECT_EQ(f.rec->readStatus, READ_OUT_OF_MEMORY);
    EXPECT_EQ(r.token.elementId, 0);
    EXPECT_EQ(r.token.flags, 0);
    EXPECT_EQ(f.rec->attrs.attrCount, 0);
    EXPECT_EQ(Pos(f), 1u); /* only the '<' was read */
    EXPECT_EQ(HeapLiveBlocks(), live);
    /* and the scanners stay quiet from now on */
    EXPECT_EQ(Describe(ReadOne(f)), "-");
    EXPECT_EQ(Pos(f), 1u);
}

TEST_F(OutOfMemory, MetaCopies) {
    /* allocation 1 is the word buffer; 2 is the copy of the first value checked */
    const char* decks[] = {
        "<meta http-equiv=content-type content=\"charset=koi8-r\">x",
        "<meta content=\"charset=koi8-r\" http-equiv=content-type>x",
    };
    for (const char* deck : decks) {
        ProcFixture f(deck);
        f.TakeLines();
        long live = HeapLiveBlocks();
        HeapFailNth(2);
        ReadOne(f);
        HeapFailNth(0);
        EXPECT_EQ(f.rec->readStatus, READ_OUT_OF_MEMORY) << deck;
        EXPECT_EQ(f.rec->save.charset, 0x9000) << deck;
        EXPECT_TRUE(f.TakeLines().empty()) << deck;
        EXPECT_EQ(f.rec->attrs.attrCount, 1) << deck; /* the attribute in hand is still recorded */
        EXPECT_EQ(HeapLiveBlocks(), live) << deck;
    }
}

TEST_F(OutOfMemory, SecondMetaCopy) {
    ProcFixture f("<meta http-equiv=content-type content=\"charset=koi8-r\">x");
    long live = HeapLiveBlocks();
    HeapFailNth(3);
    ReadOne(f);
    HeapFailNth(0);
    EXPECT_EQ(f.rec->readStatus, READ_OUT_OF_MEMORY);
    EXPECT_EQ(f.rec->save.charset, 0x9000);
    EXPECT_EQ(f.rec->attrs.attrCount, 2);
    EXPECT_EQ(HeapLiveBlocks(), live);
}

TEST_F(OutOfMemory, ReferenceScratchInTheScan) {
    ProcFixture f("<p title=a&amp;b id=2>x");
    long live = HeapLiveBlocks();
    HeapFailNth(2);
    ReadResult r = ReadOne(f);
    HeapFailNth(0);
    EXPECT_EQ(f.rec->readStatus, READ_OUT_OF_MEMORY);
    EXPECT_EQ(Describe(r), "<p>");
    EXPECT_EQ(AttrList(f.rec), "28@9"); /* the scan ends after the attribute in hand */
    EXPECT_EQ(HeapLiveBlocks(), live);
}

TEST_F(OutOfMemory, ReferenceScratchInAValueKeepsTheAmpersand) {
    ProcFixture f("<p title=\"a&amp;b\">rest");
    ReadOne(f);
    long live = HeapLiveBlocks();
    uint8_t buf[64];
    HeapFailNth(1);
    EXPECT_EQ(GetAttrValue(ATTRID_TITLE, buf, 64, f.rec), 1);
    HeapFailNth(0);
    EXPECT_STREQ(reinterpret_cast<char*>(buf), "a&amp;b");
    EXPECT_EQ(f.rec->readStatus, READ_OUT_OF_MEMORY);
    EXPECT_EQ(HeapLiveBlocks(), live);
    f.rec->readStatus = 0;
    EXPECT_EQ(Peek(f, 5), "rest");
}

TEST_F(OutOfMemory, OutputModeBuffer) {
    ProcFixture f("<card title=Menu>rest");
    ReadOne(f);
    f.TakeLines();
    long live = HeapLiveBlocks();
    HeapFailNth(1);
    EXPECT_EQ(GetAttrValue(ATTRID_TITLE, nullptr, 0, f.rec), 0);
    HeapFailNth(0);
    EXPECT_EQ(f.rec->readStatus, READ_OUT_OF_MEMORY);
    EXPECT_TRUE(f.TakeLines().empty());
    EXPECT_EQ(HeapLiveBlocks(), live);
    f.rec->readStatus = 0;
    EXPECT_EQ(Peek(f, 5), "rest");
}

TEST_F(OutOfMemory, EveryAllocationOfARichTag) {
    /* Fail each allocation in turn: a failure is always reported, never a
    ** leak, and the input never runs past the tag. */
    const std::string deck = "<meta http-equiv=\"Content-Type\" title=\"a&lt;b&gt;\" "
                             "content=\"text/x; charset=koi8-r\"/>rest";
    for (unsigned long n = 1; n <= 8; n++) {
        ProcFixture f(deck);
        long live = HeapLiveBlocks();
        HeapFailNth(n);
        ReadOne(f);
        HeapFailNth(0);
        EXPECT_EQ(HeapLiveBlocks(), live) << n;
        EXPECT_LE(Pos(f), deck.size() - 4) << n;
        if (f.rec->readStatus == 0) {
            /* the allocation was never made: the tag came through whole */
            EXPECT_EQ(f.rec->save.charset, 0x800B) << n;
            EXPECT_GE(n, 6u);
        } else {
            EXPECT_EQ(f.rec->readStatus, READ_OUT_OF_MEMORY) << n;
            EXPECT_EQ(f.rec->save.charset, 0x9000) << n;
        }
    }
}

} // namespace
