/*
** out_of_memory_test.cpp: every allocation of the markup scanners failing
** in turn. Each failure is reported in the status and nothing else is lost:
** no block is left behind, and no more input is consumed than the failure
** explains. Tags take no memory of their own once the document has its
** buffers: only META copies remain, and the buffers' first need.
*/
#include <gtest/gtest.h>

#include <cstring>

#include "core/heap.h"
#include "core/stream_buffers.h"
#include "markup/attr_values.h"
#include "markup/name_tables.h"
#include "tests/markup/markup_rig.h"

using namespace wml;

namespace {

class OutOfMemory : public ::testing::Test {
protected:
    void TearDown() override { HeapFailNth(0); }
};

TEST_F(OutOfMemory, TheDocumentsBuffersFirstNeededByATag) {
    ProcFixture f("<p align=left>x");
    ReleaseStreamBuffers(f.rec); /* as before the document's first read */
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
    /* allocation 1 is the copy of the first value checked */
    const char* decks[] = {
        "<meta http-equiv=content-type content=\"charset=koi8-r\">x",
        "<meta content=\"charset=koi8-r\" http-equiv=content-type>x",
    };
    for (const char* deck : decks) {
        ProcFixture f(deck);
        f.TakeLines();
        long live = HeapLiveBlocks();
        HeapFailNth(1);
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
    HeapFailNth(2);
    ReadOne(f);
    HeapFailNth(0);
    EXPECT_EQ(f.rec->readStatus, READ_OUT_OF_MEMORY);
    EXPECT_EQ(f.rec->save.charset, 0x9000);
    EXPECT_EQ(f.rec->attrs.attrCount, 2);
    EXPECT_EQ(HeapLiveBlocks(), live);
}

/* What a tag with references in its words leaves, and the values read back
** from it, into a buffer and in output mode. */
std::string TagWithReferences(bool failEverything) {
    ProcFixture f("<card title=\"a&amp;b\" id=x&lt;y>rest");
    if (failEverything) HeapFailFrom(1);
    ReadResult r = ReadOne(f);
    uint8_t buf[64];
    const uint16_t got = GetAttrValue(ATTRID_TITLE, buf, 64, f.rec);
    f.TakeLines();
    const uint16_t shown = GetAttrValue(ATTRID_TITLE, nullptr, 0, f.rec);
    HeapFailNth(0);
    std::string out = Describe(r) + " " + AttrList(f.rec) + " " + std::to_string(got) + " " +
                      reinterpret_cast<char*>(buf) + " " + std::to_string(shown) + " status " +
                      std::to_string(f.rec->readStatus) + " at " + Peek(f, 4);
    for (const std::string& l : f.TakeLines()) out += "\n" + l;
    return out;
}

TEST_F(OutOfMemory, ReferencesAndValuesShownNeedNoMemory) {
    /* The reference scratch is the scanner's own, and the value shown in
    ** output mode is read into the document's buffers: with every
    ** allocation failing, the tag reads exactly as with memory enough. */
    const std::string withMemory = TagWithReferences(false);
    EXPECT_NE(withMemory.find("status 0"), std::string::npos) << withMemory;
    EXPECT_EQ(TagWithReferences(true), withMemory);
}

TEST_F(OutOfMemory, OutputModeBufferFirstNeeded) {
    ProcFixture f("<card title=Menu>rest");
    ReadOne(f);
    f.TakeLines();
    ReleaseStreamBuffers(f.rec);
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
    /* Fail each allocation the tag makes in turn: a failure is always
    ** reported, never a leak, and the input never runs past the tag. */
    const std::string deck = "<meta http-equiv=\"Content-Type\" title=\"a&lt;b&gt;\" "
                             "content=\"text/x; charset=koi8-r\"/>rest";
    unsigned long total = 0;
    {
        ProcFixture f(deck);
        const unsigned long before = HeapCallCount();
        ReadOne(f);
        total = HeapCallCount() - before;
        ASSERT_EQ(f.rec->save.charset, 0x800B);
    }
    ASSERT_GE(total, 1u);
    for (unsigned long n = 1; n <= total; n++) {
        ProcFixture f(deck);
        long live = HeapLiveBlocks();
        HeapFailNth(n);
        ReadOne(f);
        HeapFailNth(0);
        EXPECT_EQ(HeapLiveBlocks(), live) << n;
        EXPECT_LE(Pos(f), deck.size() - 4) << n;
        EXPECT_EQ(f.rec->readStatus, READ_OUT_OF_MEMORY) << n;
        EXPECT_EQ(f.rec->save.charset, 0x9000) << n;
    }
}

} // namespace
