/*
** input_stream_test.cpp: the buffered stream's contract with the host's file
** object, call for call: buffer size, fills, end of input, step-backs,
** repositioning inside and outside the buffer, tell and seek for the host,
** the 32-bit-only host, positions past 2 GB, and running out of memory.
*/
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/heap.h"
#include "core/host_call.h"
#include "tests/input/stream_rig.h"

using namespace wml;

namespace {

// Offset i holds PatternByte(i) whatever n is, so a shorter pattern is a prefix of a longer one.
// That lets a test compare the first byte of a 5000-byte file with Pattern(1), and lets the
// large-file test call PatternByte directly.
std::string Pattern(size_t n) {
    std::string s(n, '\0');
    for (size_t i = 0; i < n; ++i) s[i] = static_cast<char>(PatternByte(i));
    return s;
}

// The cast through uint8_t stops sign extension where char is signed: byte 0xE9 has to compare as
// 0x00E9, the way StreamGetByte returns it, and not as 0xFFE9.
uint16_t At(const std::string& s, size_t i) { return static_cast<uint8_t>(s[i]); }

WmlSoProc Dummy() { return reinterpret_cast<WmlSoProc>(&SODummy); }

/* Every slot a routine id names holds SODummy; the two slots no id names
** (127 and 128) still hold `unnamed`. */
void ExpectRoutineTableReset(const wml::ProcRecord* rec, WmlSoProc unnamed) {
    for (int slot = 0; slot < ROUTINE_SLOTS; ++slot) {
        WmlSoProc want = (slot == 127 || slot == 128) ? unnamed : Dummy();
        EXPECT_EQ(rec->routines[slot], want) << "slot " << slot;
    }
}

// Pairs a label for SCOPED_TRACE with one way of denying the 64-bit calls. Inside the struct its
// own name hides the enum's, hence the qualified RecordingStream::Refusal.
struct Refusal {
    const char* name;
    RecordingStream::Refusal how;
};
// One refusal of the three is enough to send the stream to the 32-bit Tell and Seek. Seek64
// without Tell64, or the reverse, is not used by halves.
const Refusal kNarrowHosts[] = {
    {"GetInfo refuses", RecordingStream::GET_INFO_FAILS},
    {"no Seek64", RecordingStream::NO_SEEK64},
    {"no Tell64", RecordingStream::NO_TELL64},
};

/* ---- VwLocalUp and VwLocalDown ---- */

TEST(LocalUp, BufferSizeComesFromOption112InKilobytes) {
    struct Case {
        const char* name;
        bool set;
        uint32_t kb;
        uint32_t bytes; /* 0: no stream */
    };
    // The sizes are kilobytes times 1024. 0x200000 KB is 2^31, one more than a signed 32-bit count
    // holds; 0x400000 KB is 2^32, which is 0 in 32 bits; 0x400001 KB would wrap to 1024 and pass
    // for an ordinary 1 KB buffer.
    const Case cases[] = {
        {"4 KB", true, 4, 4096},
        {"1 KB", true, 1, 1024},
        {"option call fails", false, 0, 2048},
        /* Too large for the stream's signed counts: the allocation fails
        ** rather than wrapping to a smaller buffer. */
        {"2 GB", true, 0x200000, 0},
        {"4 GB, 0 in 32 bits", true, 0x400000, 0},
        {"4 GB + 1 KB, 1 KB in 32 bits", true, 0x400001, 0},
        {"largest option value", true, 0xFFFFFFFF, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Options outlive a row. Without the clearing, the row that sets nothing would see the
        // previous row's 1 KB in place of the 2048-byte default.
        QuarnelClearOptions();
        if (c.set) QuarnelSetOption(WML_OPTION_INPUT_BUFFER_KB, c.kb);
        RecordingStream file(Pattern(5000));
        wml::ProcRecord* rec = RecordOf(VwAllocProc());
        // Counted after VwAllocProc, so the record is part of the baseline and only what VwLocalUp
        // allocates can change the number.
        long live = HeapLiveBlocks();
        ::InputStream* in = reinterpret_cast<::InputStream*>(&live); /* must be overwritten */
        VwLocalUp(file.Host(), &in, rec);
        // The record is fresh, so the two slots without an id are expected to be null still.
        ExpectRoutineTableReset(rec, nullptr);
        if (c.bytes == 0) {
            EXPECT_EQ(in, nullptr);
            EXPECT_EQ(HeapLiveBlocks(), live);
        } else {
            // ASSERT and not EXPECT, because the lines below read through the handle.
            ASSERT_NE(in, nullptr);
            EXPECT_EQ(StreamOf(in)->bufSize, c.bytes);
            EXPECT_EQ(StreamGetByte(StreamOf(in)), At(Pattern(1), 0));
            // Nothing took the log since the file was created, so it covers VwLocalUp too: the
            // first host call comes with the first byte wanted. The read asks for the whole buffer
            // size, not for one byte.
            EXPECT_EQ(file.TakeLog(), "GetInfo 24 0; Tell64; Read " + std::to_string(c.bytes));
            HostStream* back = nullptr;
            VwLocalDown(in, &back);
            // VwLocalDown hands the host its own file object back through the second argument, and
            // releases just the stream's blocks.
            EXPECT_EQ(back, file.Host());
            EXPECT_EQ(HeapLiveBlocks(), live);
        }
        VwFreeProc(rec);
    }
}

// The rig drops the calls of its own setup, so the empty log at the end speaks for the Tell. With
// remaining and filled both 0, the first StreamGetByte has to fill the buffer.
TEST(LocalUp, StartsAtPositionZeroWithoutAskingTheHost) {
    StreamRig r("abc");
    wml::InputStream* in = r.in;
    EXPECT_EQ(in->remaining, 0);
    EXPECT_EQ(in->filled, 0u);
    EXPECT_EQ(in->bufStart, 0);
    EXPECT_EQ(in->next, nullptr);
    EXPECT_EQ(in->host, r.file.Host());
    EXPECT_EQ(in->self, in);
    // Checks the whole buffer, bufSize bytes, since zeroing is part of what VwLocalUp promises
    // before any fill.
    EXPECT_TRUE(std::all_of(in->buffer, in->buffer + in->bufSize, [](uint8_t b) { return b == 0; }));
    EXPECT_EQ(r.Tell(), 0u);
    EXPECT_EQ(r.file.TakeLog(), "");
}

TEST(LocalUp, ResetsEveryNamedRoutineSlotEvenOverInstalledRoutines) {
    QuarnelSetOption(WML_OPTION_INPUT_BUFFER_KB, 1);
    RecordingStream file("x");
    wml::ProcRecord* rec = RecordOf(VwAllocProc());
    // VwDoSpecial serves only as an address that is neither null nor SODummy. Slots 127 and 128
    // must keep it, which shows that VwLocalUp leaves them untouched and does not merely clear
    // them.
    WmlSoProc stale = reinterpret_cast<WmlSoProc>(&VwDoSpecial);
    for (WmlSoProc& p : rec->routines) p = stale;
    ::InputStream* in = nullptr;
    VwLocalUp(file.Host(), &in, rec);
    ExpectRoutineTableReset(rec, stale);
    HostStream* back = nullptr;
    VwLocalDown(in, &back);
    VwFreeProc(rec);
}

TEST(LocalUp, OutOfMemoryGivesNullHandleLeaksNothingAndStillResetsRoutines) {
    // The number says which allocation inside VwLocalUp fails. With 2 the stream record already
    // exists and has to be given back, or the live count would end one too high.
    const struct {
        const char* name;
        unsigned long failing;
    } cases[] = {{"record", 1}, {"buffer", 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QuarnelSetOption(WML_OPTION_INPUT_BUFFER_KB, 1);
        RecordingStream file("x");
        wml::ProcRecord* rec = RecordOf(VwAllocProc());
        WmlSoProc stale = reinterpret_cast<WmlSoProc>(&VwDoSpecial);
        for (WmlSoProc& p : rec->routines) p = stale;
        long live = HeapLiveBlocks();
        ::InputStream* in = reinterpret_cast<::InputStream*>(&live);
        // Armed only after VwAllocProc, so that its allocations do not use up the count, and
        // disarmed with 0 straight after the call so that nothing later fails.
        HeapFailNth(c.failing);
        VwLocalUp(file.Host(), &in, rec);
        HeapFailNth(0);
        EXPECT_EQ(in, nullptr);
        EXPECT_EQ(HeapLiveBlocks(), live);
        ExpectRoutineTableReset(rec, stale);
        EXPECT_EQ(file.TakeLog(), "");
        // Tidying up with the null handle releases nothing and leaves the
        // host's variable alone.
        HostStream* back = file.Host();
        VwLocalDown(in, &back);
        EXPECT_EQ(back, file.Host());
        EXPECT_EQ(HeapLiveBlocks(), live);
        VwFreeProc(rec);
    }
}

/* ---- Fills ---- */

TEST(StreamFill, AsksThePositionThenReadsWholeBuffersUntilAnEmptyRead) {
    const std::string data = Pattern(2100);
    StreamRig r(data);
    // One byte more than the file holds. The 2100 bytes arrive as 1024, 1024 and 52, and the extra
    // call causes a fourth fill that finds nothing.
    std::vector<uint16_t> got = r.Bytes(data.size() + 1);
    std::vector<uint16_t> want(data.begin(), data.end());
    // The copy from char may have sign-extended bytes from 0x80 up; the mask brings them back to
    // 0..255. END_OF_INPUT is added afterwards so that it is not masked.
    for (uint16_t& w : want) w &= 0xFF;
    want.push_back(END_OF_INPUT);
    EXPECT_EQ(got, want);
    const std::string fill = "GetInfo 24 0; Tell64; Read 1024";
    // Four equal fills with no seek between them: each read leaves the host where the next buffer
    // starts. GetInfo is asked again on every fill, not remembered.
    EXPECT_EQ(r.file.TakeLog(), fill + "; " + fill + "; " + fill + "; " + fill);
}

TEST(StreamFill, SeeksOnlyWhenTheHostIsNotWhereTheBufferContinues) {
    const std::string data = Pattern(2100);
    const struct {
        const char* name;
        RecordingStream::Refusal how;
        const char* untouched;
        const char* moved;
    } cases[] = {
        {"64-bit host", RecordingStream::NONE, "GetInfo 24 0; Tell64; Read 1024",
         "GetInfo 24 0; Tell64; Seek64 0 1024; Read 1024"},
        {"GetInfo refuses", RecordingStream::GET_INFO_FAILS, "GetInfo 24 0; Tell; Read 1024",
         "GetInfo 24 0; Tell; Seek 0 1024; Read 1024"},
        {"no Seek64", RecordingStream::NO_SEEK64, "GetInfo 24 0; Tell; Read 1024",
         "GetInfo 24 0; Tell; Seek 0 1024; Read 1024"},
        {"no Tell64", RecordingStream::NO_TELL64, "GetInfo 24 0; Tell; Read 1024",
         "GetInfo 24 0; Tell; Seek 0 1024; Read 1024"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StreamRig r(data);
        // Refusing after the rig is built is early enough, because the stream first asks the host
        // about its abilities in a fill.
        r.file.Refuse64(c.how);
        EXPECT_EQ(StreamGetByte(r.in), At(data, 0));
        EXPECT_EQ(r.file.TakeLog(), c.untouched);
        // With the byte above this makes 1024, so the first buffer is used up and the next call
        // must fill.
        r.Skip(1023);
        r.file.pos = 7; /* someone else moved the host's file */
        EXPECT_EQ(StreamGetByte(r.in), At(data, 1024));
        // The fill wants offset 1024 but is told 7, so it seeks before it reads. A stream that
        // trusted the host's position would return byte 7 as byte 1024.
        EXPECT_EQ(r.file.TakeLog(), c.moved);
        EXPECT_EQ(r.Tell(), 1025u);
    }
}

TEST(StreamFill, NarrowHostIsNeverAskedForTheWidePair) {
    const std::string data = Pattern(1500);
    for (const Refusal& h : kNarrowHosts) {
        SCOPED_TRACE(h.name);
        StreamRig r(data);
        r.file.Refuse64(h.how);
        // The steps take different paths on purpose: 600 and the step-back stay in the first
        // buffer, 1400 lies past it, 3 lies before the buffer that starts at 1400, pos = 0 makes
        // the fill itself seek, and skipping 2000 from offset 4 runs over the end at 1500 into
        // repeated empty fills.
        r.Skip(600);
        StreamStepBack(r.in, 2);
        SeekRecord far{0, 1400};
        EXPECT_EQ(VwStreamSeek(r.in, &far), 0u);
        EXPECT_EQ(StreamGetByte(r.in), At(data, 1400));
        SeekRecord back{0, 3};
        EXPECT_EQ(VwStreamSeek(r.in, &back), 0u);
        r.file.pos = 0;
        EXPECT_EQ(StreamGetByte(r.in), At(data, 3));
        r.Skip(2000);
        std::string log = r.file.TakeLog();
        EXPECT_EQ(log.find("Seek64"), std::string::npos) << log;
        EXPECT_EQ(log.find("Tell64"), std::string::npos) << log;
    }
}

TEST(StreamFill, FailedSeekBeforeTheReadIsEndOfInputAndIsTriedAgain) {
    const std::string data = Pattern(2000);
    StreamRig r(data);
    r.Skip(1024);
    r.file.TakeCalls();
    r.file.pos = 3;
    // Only the next seek fails, so the second StreamGetByte can succeed without any reset.
    r.file.FailSeeks(1);
    EXPECT_EQ(StreamGetByte(r.in), END_OF_INPUT);
    // No Read follows the failed seek: the host still stands at 3, and its bytes would be taken
    // for those at 1024.
    EXPECT_EQ(r.file.TakeLog(), "GetInfo 24 0; Tell64; Seek64 0 1024");
    // The position does not move on end of input, which is what lets the retry aim at 1024 again.
    EXPECT_EQ(r.Tell(), 1024u);
    EXPECT_EQ(StreamGetByte(r.in), At(data, 1024));
    EXPECT_EQ(r.file.TakeLog(), "GetInfo 24 0; Tell64; Seek64 0 1024; Read 1024");
}

TEST(StreamFill, EmptyOrFailedReadIsEndOfInputAndTheNextCallAsksAgain) {
    const std::string data = Pattern(1100);
    const struct {
        const char* name;
        size_t size;
        size_t before; /* bytes read first */
        bool failRead; /* else the read finds no bytes */
    } cases[] = {
        {"empty file", 0, 0, false},
        {"failed first read", 1100, 0, true},
        {"end of a file", 1100, 1100, false},
        {"failed read past the first buffer", 1100, 1024, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StreamRig r(data.substr(0, c.size));
        r.Skip(c.before);
        r.file.TakeCalls();
        if (c.failRead) r.file.FailReads(1);
        EXPECT_EQ(StreamGetByte(r.in), END_OF_INPUT);
        EXPECT_EQ(r.file.TakeLog(), "GetInfo 24 0; Tell64; Read 1024");
        /* A failed read's count is not believed. */
        EXPECT_EQ(r.in->filled, 0u);
        // Both counts at 0 force the next StreamGetByte into a new fill; there is no lasting
        // end-of-input state in the stream.
        EXPECT_EQ(r.in->remaining, 0);
        EXPECT_EQ(r.Tell(), c.before);
        if (c.failRead) {
            EXPECT_EQ(StreamGetByte(r.in), At(data, c.before));
        } else {
            EXPECT_EQ(StreamGetByte(r.in), END_OF_INPUT);
            // A file that grows after its end was reported is read on from the same position.
            r.file.Append("Zq");
            EXPECT_EQ(StreamGetByte(r.in), 'Z');
            EXPECT_EQ(StreamGetByte(r.in), 'q');
        }
        std::string fill = "GetInfo 24 0; Tell64; Read 1024";
        // After a failed read one fill brings the data. In the other rows there are two: one more
        // empty one, then one that fetches both appended bytes, so 'q' costs no call.
        EXPECT_EQ(r.file.TakeLog(), c.failRead ? fill : fill + "; " + fill);
    }
}

/* ---- Step-backs and repositioning ---- */

TEST(StepBack, InsideTheBufferCostsNoHostCall) {
    const std::string data = Pattern(100);
    StreamRig r(data);
    r.Skip(5);
    r.file.TakeCalls();
    // Position 5 goes back to 4, and the read returns it to 5; two back from there is 3, and the
    // read ends at 4.
    StreamStepBack(r.in, 1);
    EXPECT_EQ(StreamGetByte(r.in), At(data, 4));
    StreamStepBack(r.in, 2);
    EXPECT_EQ(StreamGetByte(r.in), At(data, 3));
    EXPECT_EQ(r.Tell(), 4u);
    EXPECT_EQ(r.file.TakeLog(), "");
}

TEST(StepBack, RightAfterAFillOneByteStaysTwoBytesGoBeforeTheBuffer) {
    const std::string data = Pattern(2000);
    // After 1025 bytes the buffer starts at 1024. One back is 1024, still inside; two back is
    // 1023, which needs a seek and a new buffer from 1023. That seek is the plain Seek on the
    // 64-bit host too; Seek64 appears only inside fills.
    const struct {
        const char* name;
        RecordingStream::Refusal how;
        uint32_t back;
        const char* log;
    } cases[] = {
        {"one byte", RecordingStream::NONE, 1, ""},
        {"two bytes", RecordingStream::NONE, 2, "Seek 0 1023; GetInfo 24 0; Tell64; Read 1024"},
        {"two bytes, narrow host", RecordingStream::GET_INFO_FAILS, 2, "Seek 0 1023; GetInfo 24 0; Tell; Read 1024"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StreamRig r(data);
        r.file.Refuse64(c.how);
        r.Skip(1025); /* the new buffer's first byte */
        r.file.TakeCalls();
        StreamStepBack(r.in, c.back);
        // The new position already counts before any byte is read at it.
        EXPECT_EQ(r.Tell(), 1025u - c.back);
        EXPECT_EQ(StreamGetByte(r.in), At(data, 1025 - c.back));
        EXPECT_EQ(r.file.TakeLog(), c.log);
        // The byte after it must follow on, which shows that the refilled buffer continues in the
        // right place.
        EXPECT_EQ(StreamGetByte(r.in), At(data, 1026 - c.back));
    }
}

TEST(Reposition, InsideTheBufferCostsNoHostCallAndOutsideSeeksThere) {
    const std::string data = Pattern(3000);
    // The first buffer covers 0 to 1023, so these are its two edges, a neighbour and a point in
    // the middle. StreamSeek, VwStreamSeek and StreamSetPos must agree on them, though the last
    // returns the position and the others return 0 for success.
    for (uint32_t target : {0u, 1u, 700u, 1023u}) {
        SCOPED_TRACE(target);
        StreamRig r(data);
        r.Skip(10);
        r.file.TakeCalls();
        EXPECT_EQ(StreamSeek(r.in, target, SEEK_FROM_START), 0);
        EXPECT_EQ(StreamGetByte(r.in), At(data, target));
        SeekRecord rec{0, target};
        EXPECT_EQ(VwStreamSeek(r.in, &rec), 0u);
        EXPECT_EQ(StreamGetByte(r.in), At(data, target));
        EXPECT_EQ(StreamSetPos(target, r.rec), target);
        EXPECT_EQ(StreamGetByte(r.in), At(data, target));
        EXPECT_EQ(r.file.TakeLog(), "");
    }
    StreamRig r(data);
    r.Skip(10);
    r.file.TakeCalls();
    // 1024 is the first offset outside. The host is moved at once, so the fill finds it in place
    // and does not seek a second time.
    EXPECT_EQ(StreamSeek(r.in, 1024, SEEK_FROM_START), 0);
    EXPECT_EQ(r.Tell(), 1024u);
    EXPECT_EQ(StreamGetByte(r.in), At(data, 1024));
    EXPECT_EQ(r.file.TakeLog(), "Seek 0 1024; GetInfo 24 0; Tell64; Read 1024");
    // Relative to the bytes taken, not to the host's position, which is already at the buffer's
    // end: 1025 + 5 = 1030.
    EXPECT_EQ(StreamSeek(r.in, 5, SEEK_RELATIVE), 0);
    EXPECT_EQ(StreamGetByte(r.in), At(data, 1030));
    EXPECT_EQ(r.file.TakeLog(), "");
}

TEST(Reposition, TellAndSeekRoundTripAtEveryOffset) {
    const std::string data = Pattern(2600);
    const size_t n = data.size();
    for (RecordingStream::Refusal how : {RecordingStream::NONE, RecordingStream::GET_INFO_FAILS}) {
        SCOPED_TRACE(how == RecordingStream::NONE ? "64-bit host" : "32-bit host");
        StreamRig r(data);
        r.file.Refuse64(how);
        std::vector<SeekRecord> marks(n + 1);
        for (size_t k = 0; k <= n; ++k) {
            // A marker value: VwStreamTell writes the position only and leaves the host's word as
            // it was.
            marks[k].hostWord = 0x1234;
            ASSERT_EQ(VwStreamTell(r.in, &marks[k]), 0);
            ASSERT_EQ(marks[k].position, k);
            ASSERT_EQ(marks[k].hostWord, 0x1234u);
            (void)StreamGetByte(r.in);
        }
        /* Come back to every mark, in an order that jumps across buffers. */
        for (size_t i = 0; i <= n; ++i) {
            // 977 has no common factor with 2601, so each mark comes up exactly once, in the order
            // 0, 977, 1954, 330 and so on. Changing the data size means checking this again.
            size_t k = (i * 977) % (n + 1);
            ASSERT_EQ(VwStreamSeek(r.in, &marks[k]), 0u) << k;
            ASSERT_EQ(r.Tell(), k);
            // The last mark, k == n, is the end of the file, and coming back to it must report the
            // end again.
            ASSERT_EQ(StreamGetByte(r.in), k < n ? At(data, k) : uint16_t{END_OF_INPUT}) << k;
        }
    }
}

TEST(Reposition, FailedHostSeekStillTakesTheTargetAndTheNextFillSeeksAgain) {
    const std::string data = Pattern(3000);
    const struct {
        const char* name;
        bool viaHostEntry;
    } cases[] = {{"VwStreamSeek", true}, {"StreamSeek", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StreamRig r(data);
        r.Skip(10);
        r.file.TakeCalls();
        // The failure hits the seek made by the repositioning call. The host stays at 1024 while
        // the stream already counts from 2000, so the next fill notices the difference and sends
        // Seek64 itself.
        r.file.FailSeeks(1);
        if (c.viaHostEntry) {
            SeekRecord rec{0, 2000};
            EXPECT_EQ(VwStreamSeek(r.in, &rec), 0xFFFFFFFFu);
        } else {
            EXPECT_EQ(StreamSeek(r.in, 2000, SEEK_FROM_START), -1);
        }
        EXPECT_EQ(r.Tell(), 2000u);
        EXPECT_EQ(StreamGetByte(r.in), At(data, 2000));
        EXPECT_EQ(r.file.TakeLog(), "Seek 0 2000; GetInfo 24 0; Tell64; Seek64 0 2000; Read 1024");
    }
    /* Inside the buffer the host is not asked, so its failure cannot show. */
    StreamRig r(data);
    r.Skip(10);
    r.file.TakeCalls();
    r.file.FailSeeks(1);
    SeekRecord rec{0, 3};
    EXPECT_EQ(VwStreamSeek(r.in, &rec), 0u);
    EXPECT_EQ(StreamGetByte(r.in), At(data, 3));
    EXPECT_EQ(r.file.TakeLog(), "");
}

TEST(StreamSeek, FromTheEndAsksTheHostThenRepositions) {
    const std::string data = Pattern(100);
    StreamRig r(data);
    r.Skip(1);
    r.file.TakeCalls();
    // 0u - 3u is 4294967293, the 32-bit form of -3. The host resolves it to 100 - 3 = 97, and Tell
    // brings that number back, since the stream does not know the file's length.
    EXPECT_EQ(StreamSeek(r.in, 0u - 3u, SEEK_FROM_END), 0);
    EXPECT_EQ(r.file.TakeLog(), "Seek 2 4294967293; Tell"); /* 97 is in the buffer */
    EXPECT_EQ(r.Tell(), 97u);
    EXPECT_EQ(StreamGetByte(r.in), At(data, 97));

    const struct {
        const char* name;
        bool failSeek, failTell;
        const char* log;
    } failures[] = {{"Seek fails", true, false, "Seek 2 4294967293"},
                    {"Tell fails", false, true, "Seek 2 4294967293; Tell"}};
    for (const auto& f : failures) {
        SCOPED_TRACE(f.name);
        StreamRig q(data);
        q.Skip(5);
        q.file.TakeCalls();
        q.file.FailSeeks(f.failSeek ? 1 : 0);
        q.file.FailTells(f.failTell);
        EXPECT_EQ(StreamSeek(q.in, 0u - 3u, SEEK_FROM_END), -1);
        EXPECT_EQ(q.file.TakeLog(), f.log);
        // Unlike a failed seek from the start, the old position stays: without both answers there
        // is no target to take. Bytes 5 onward are still buffered, so reading goes on without a
        // host call even where the host did move.
        EXPECT_EQ(q.Tell(), 5u);
        EXPECT_EQ(StreamGetByte(q.in), At(data, 5));
        EXPECT_EQ(q.file.TakeLog(), "");
    }
}

TEST(StreamSetPos, NoPositionChangesNothing) {
    const std::string data = Pattern(2000);
    StreamRig r(data);
    // Six bytes into the second buffer, so that offset 4 further down lies outside it and needs
    // the host.
    r.Skip(1030);
    r.file.TakeCalls();
    const wml::InputStream before = *r.in;
    EXPECT_EQ(StreamSetPos(NO_POSITION, r.rec), NO_POSITION);
    EXPECT_EQ(r.in->remaining, before.remaining);
    EXPECT_EQ(r.in->filled, before.filled);
    EXPECT_EQ(r.in->bufStart, before.bufStart);
    EXPECT_EQ(r.in->next, before.next);
    EXPECT_EQ(r.file.TakeLog(), "");
    EXPECT_EQ(StreamGetByte(r.in), At(data, 1030));
    /* Outside the buffer a failed host seek is not looked at either. */
    r.file.FailSeeks(1);
    // The return value is the target even though the host's seek failed; the fill that follows
    // seeks to 4 again.
    EXPECT_EQ(StreamSetPos(4, r.rec), 4u);
    EXPECT_EQ(r.Tell(), 4u);
    EXPECT_EQ(StreamGetByte(r.in), At(data, 4));
}

TEST(StreamPosOrNone, IsNoPositionOnlyOnceTheEndWasReported) {
    StreamRig r(Pattern(50));
    r.Skip(7);
    // Only the READ_END_OF_INPUT bit decides, alone or together with others. The other stop
    // reasons leave a position that can be resumed from, here 7.
    const struct {
        uint16_t status;
        uint32_t want;
    } cases[] = {{0, 7},
                 {READ_STOP_REQUESTED, 7},
                 {READ_OUT_OF_MEMORY, 7},
                 {READ_END_OF_INPUT, NO_POSITION},
                 {READ_END_OF_INPUT | READ_STOP_REQUESTED, NO_POSITION}};
    for (const auto& c : cases) {
        r.rec->readStatus = c.status;
        EXPECT_EQ(StreamPosOrNone(r.rec), c.want) << c.status;
    }
}

TEST(StreamTell, CountsBytesTakenNotBytesBufferedAndAsksNothing) {
    // After ten bytes the buffer holds 10, 100 or 1024 bytes: just used up, partly used, and full
    // with more in the file. The answer is 10 each time.
    for (size_t size : {10u, 100u, 3000u}) {
        SCOPED_TRACE(size);
        StreamRig r(Pattern(size));
        r.Skip(10);
        r.file.TakeCalls();
        EXPECT_EQ(r.Tell(), 10u);
        EXPECT_EQ(r.file.TakeLog(), "");
    }
}

/* Positions are unsigned: 2 GB and beyond is an ordinary offset, for the
** wide host as much as for the narrow one. */
TEST(Positions, BeyondTwoGigabytesAreReadFromTheRightOffset) {
    // 2^31 + 16, or 2147483664 in the logs. Held in a signed 32-bit integer it would be negative
    // and look like an offset before the buffer.
    const uint32_t far = 0x80000010u;
    const struct {
        const char* name;
        RecordingStream::Refusal how;
        const char* log;
    } cases[] = {
        {"64-bit host", RecordingStream::NONE, "Seek 0 2147483664; GetInfo 24 0; Tell64; Read 1024"},
        {"32-bit host", RecordingStream::GET_INFO_FAILS, "Seek 0 2147483664; GetInfo 24 0; Tell; Read 1024"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A file of 3 GB, so the offsets used lie well within it. Expected bytes come from
        // PatternByte by offset, and no string of that size is built for comparison.
        StreamRig r(RecordingStream::Virtual(0xC0000000u), 1);
        r.file.Refuse64(c.how);
        SeekRecord rec{0, far};
        EXPECT_EQ(VwStreamSeek(r.in, &rec), 0u);
        EXPECT_EQ(StreamGetByte(r.in), PatternByte(far));
        EXPECT_EQ(r.file.TakeLog(), c.log);
        // Uses up the buffer that began at far, so the next byte comes from a fill at far + 1024.
        r.Skip(1023);
        EXPECT_EQ(StreamGetByte(r.in), PatternByte(far + 1024u));
        EXPECT_EQ(r.Tell(), far + 1025u);
        // From far + 1025 two back is far + 1023, one before the current buffer, so the step-back
        // also has to seek above 2 GB.
        StreamStepBack(r.in, 2);
        EXPECT_EQ(StreamGetByte(r.in), PatternByte(far + 1023u));
        r.file.TakeCalls();
        /* Back below 2 GB and up again. */
        StreamSetPos(5, r.rec);
        EXPECT_EQ(StreamGetByte(r.in), PatternByte(5));
        StreamSetPos(far, r.rec);
        EXPECT_EQ(StreamGetByte(r.in), PatternByte(far));
    }
}

} // namespace
