// The host's file object over memory: the plain one the program and the
// tests read decks through, and the faults the fuzzer's hosts have.
#include <gtest/gtest.h>

#include <string>

#include "wmlhost/streams/memory_stream.h"

namespace {

std::string ReadAll(HostStream* h, uint32_t ask, int* failedAt) {
    std::string out;
    *failedAt = 0;
    for (int n = 1; n < 64; ++n) {
        uint8_t buf[16];
        uint32_t got = 99;
        if (h->Read(h, buf, ask, &got) != 0) {
            EXPECT_EQ(got, 0u);
            *failedAt = n;
            return out;
        }
        if (got == 0) return out;
        out.append(reinterpret_cast<char*>(buf), got);
    }
    return out;
}

TEST(MemoryStream, SeeksAndTellsInBothWidthsOverItsBytes) {
    MemoryStream m("0123456789");
    HostStream* h = m.Host();
    EXPECT_EQ(h->GetInfo(h, WML_HOST_INFO_SEEK64, nullptr), 0);
    EXPECT_NE(h->GetInfo(h, 23, nullptr), 0);
    EXPECT_EQ(h->Seek(h, 2, static_cast<uint32_t>(-3)), 0); /* from the end, a signed distance */
    uint32_t pos = 0;
    EXPECT_EQ(h->Tell(h, &pos), 0);
    EXPECT_EQ(pos, 7u);
    EXPECT_EQ(h->Seek64(h, 0, 4), 0);
    int64_t wide = 0;
    EXPECT_EQ(h->Tell64(h, &wide), 0);
    EXPECT_EQ(wide, 4);
    EXPECT_NE(h->Seek64(h, 2, -11), 0); /* before the start */
    EXPECT_NE(h->Seek64(h, 1, 0), 0);   /* no such whence */
    int failedAt = 0;
    EXPECT_EQ(ReadAll(h, 16, &failedAt), "456789");
    EXPECT_EQ(failedAt, 0);
}

TEST(MemoryStream, FaultsMakeTheHostsTheFuzzerNeeds) {
    const std::string bytes = "abcdefghijklmnopqrstuvwxyz";
    {
        StreamFaults f;
        f.readMax = 3; /* short reads still give every byte */
        MemoryStream m(bytes, f);
        int failedAt = 0;
        EXPECT_EQ(ReadAll(m.Host(), 16, &failedAt), bytes);
        EXPECT_EQ(m.reads, 10u);
    }
    {
        StreamFaults f;
        f.failRead = 2; /* the second read fails, and every one after it */
        MemoryStream m(bytes, f);
        int failedAt = 0;
        EXPECT_EQ(ReadAll(m.Host(), 5, &failedAt), "abcde");
        EXPECT_EQ(failedAt, 2);
        uint8_t buf[4];
        uint32_t got = 0;
        EXPECT_NE(m.Host()->Read(m.Host(), buf, 4, &got), 0);
    }
    {
        StreamFaults f;
        f.failSeek = 2;
        f.failSeekEvery = 3; /* seeks 2, 5, 8 fail, of either width */
        MemoryStream m(bytes, f);
        HostStream* h = m.Host();
        std::string failed;
        for (int n = 1; n <= 9; ++n) {
            int32_t r = n % 2 == 0 ? h->Seek(h, 0, 1) : h->Seek64(h, 0, 1);
            if (r != 0) failed += std::to_string(n);
        }
        EXPECT_EQ(failed, "258");
        EXPECT_FALSE(f.WellBehaved());
    }
    {
        StreamFaults f;
        f.wide = false; /* a 32-bit host, which still says it has the pair */
        MemoryStream m(bytes, f);
        EXPECT_EQ(m.Host()->Seek64, nullptr);
        EXPECT_EQ(m.Host()->Tell64, nullptr);
        EXPECT_EQ(m.Host()->GetInfo(m.Host(), WML_HOST_INFO_SEEK64, nullptr), 0);
        f.wide = true;
        f.claimsWide = false; /* and one that has it but denies it */
        MemoryStream denies(bytes, f);
        EXPECT_NE(denies.Host()->Seek64, nullptr);
        EXPECT_NE(denies.Host()->GetInfo(denies.Host(), WML_HOST_INFO_SEEK64, nullptr), 0);
    }
}

} // namespace
