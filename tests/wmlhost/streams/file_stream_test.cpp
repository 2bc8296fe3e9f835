// The host's file object over a file on disk, as the filter uses it: whole
// reads with their counts, both seek/tell pairs, query 24, and a file that
// grows after its end was read.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "tests/wmlhost/program_runner.h"
#include "wmlhost/streams/file_stream.h"

namespace {

TEST(FileStream, ReadsSeeksAndTellsInBothWidths) {
    std::string path = TempFile("stream.bin", "0123456789abcdef");
    FileStream f;
    std::string error;
    ASSERT_TRUE(f.Open(path, &error)) << error;
    HostStream* h = f.Host();
    EXPECT_EQ(h->GetInfo(h, WML_HOST_INFO_SEEK64, nullptr), 0);
    EXPECT_NE(h->GetInfo(h, 23, nullptr), 0);

    uint8_t buf[10];
    uint32_t got = 99;
    EXPECT_EQ(h->Read(h, buf, 10, &got), 0);
    EXPECT_EQ(got, 10u);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buf), 10), "0123456789");
    uint32_t pos = 0;
    EXPECT_EQ(h->Tell(h, &pos), 0);
    EXPECT_EQ(pos, 10u);
    EXPECT_EQ(h->Read(h, buf, 10, &got), 0);
    EXPECT_EQ(got, 6u);
    EXPECT_EQ(h->Read(h, buf, 10, &got), 0); // at the end: status 0, no bytes
    EXPECT_EQ(got, 0u);

    EXPECT_EQ(h->Seek(h, 0, 3), 0);
    EXPECT_EQ(h->Read(h, buf, 2, &got), 0);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buf), got), "34");
    EXPECT_EQ(h->Seek(h, 2, 0xFFFFFFFCu), 0); // four bytes before the end
    EXPECT_EQ(h->Tell(h, &pos), 0);
    EXPECT_EQ(pos, 12u);
    EXPECT_NE(h->Seek(h, 2, 0xFFFFFF00u), 0); // before the start
    EXPECT_NE(h->Seek(h, 1, 0), 0);           // no relative seeks

    EXPECT_EQ(h->Seek64(h, 0, 14), 0);
    int64_t pos64 = 0;
    EXPECT_EQ(h->Tell64(h, &pos64), 0);
    EXPECT_EQ(pos64, 14);
    EXPECT_EQ(h->Read(h, buf, 10, &got), 0);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buf), got), "ef");
    EXPECT_NE(h->Seek64(h, 0, -1), 0);
}

// The second read has to meet the end before the file grows; otherwise the test would not show
// that reaching the end is not remembered.
TEST(FileStream, BytesAppendedAfterTheEndAreRead) {
    std::string path = TempFile("growing.bin", "ab");
    FileStream f;
    std::string error;
    ASSERT_TRUE(f.Open(path, &error)) << error;
    HostStream* h = f.Host();
    uint8_t buf[8];
    uint32_t got = 0;
    h->Read(h, buf, 8, &got);
    EXPECT_EQ(got, 2u);
    h->Read(h, buf, 8, &got);
    EXPECT_EQ(got, 0u);
    // The append goes through a separate handle, and closing it flushes the buffered bytes to disk
    // before the stream reads again.
    std::FILE* w = std::fopen(path.c_str(), "ab");
    ASSERT_NE(w, nullptr);
    std::fputs("cd", w);
    std::fclose(w);
    EXPECT_EQ(h->Read(h, buf, 8, &got), 0);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buf), got), "cd");
}

TEST(FileStream, ReadsAcrossItsWindowsWhereverTheFilterSeeks) {
    // Three windows and a piece of a fourth, read as the filter reads:
    // through the edges, back across them, several windows back, past the
    // end, larger than a window; and the file moved by others in between.
    std::string bytes;
    std::mt19937 rng(7);
    for (size_t k = 0; k < 3 * 65536 + 123; ++k) bytes += static_cast<char>(rng() & 0xFF);
    std::string path = TempFile("windows.bin", bytes);
    FileStream f;
    std::string error;
    ASSERT_TRUE(f.Open(path, &error)) << error;
    HostStream* h = f.Host();
    const struct {
        int64_t at; /* -1: go on from where the last read ended */
        uint32_t count;
    } reads[] = {
        {0, 2048},      {-1, 65536},   {65535, 2},    {65000, 2048},  {-1, 2048},   {60000, 10000},
        {131071, 1},    {131072, 1},   {10, 100},     {196600, 2048}, {-1, 2048},   {0, 200000},
        {65536, 70000}, {196608, 123}, {196608, 124}, {196731, 10},   {300000, 10}, {131000, 65536},
    };
    std::vector<uint8_t> buf(200000);
    int64_t pos = 0;
    for (const auto& r : reads) {
        if (r.at >= 0) {
            ASSERT_EQ(h->Seek64(h, 0, r.at), 0);
            pos = r.at;
        }
        uint32_t got = 0;
        EXPECT_EQ(h->Read(h, buf.data(), r.count, &got), 0);
        size_t from = std::min<size_t>(static_cast<size_t>(pos), bytes.size());
        std::string expected = bytes.substr(from, r.count);
        EXPECT_EQ(std::string(reinterpret_cast<char*>(buf.data()), got), expected) << "at " << pos;
        pos += got;
        int64_t told = -1;
        EXPECT_EQ(h->Tell64(h, &told), 0);
        EXPECT_EQ(told, pos);
        // Someone else reads the file elsewhere: the stream's place stays.
        std::fseek(f.File(), static_cast<long>(rng() % bytes.size()), SEEK_SET);
        std::fgetc(f.File());
    }
}

TEST(FileStream, OpenFailsForMissingFilesAndDirectories) {
    FileStream f;
    std::string error;
    EXPECT_FALSE(f.Open(BuildPath("no-such-file"), &error));
    EXPECT_FALSE(error.empty());
    error.clear();
    // On Linux fopen can open a directory for reading and only the reads fail, hence the check for
    // this exact message.
    EXPECT_FALSE(f.Open(WML_BUILD_DIR, &error));
    EXPECT_EQ(error, "is a directory");
    EXPECT_EQ(f.File(), nullptr);
}

TEST(FileStream, HeadLeavesTheFileAtItsStart) {
    std::string path = TempFile("head.bin", "<?xml version='1.0'?><wml/>");
    FileStream f;
    std::string error;
    ASSERT_TRUE(f.Open(path, &error));
    // The second call must begin at the first byte again, not after the five already returned.
    // Asking for 1000 bytes of a 27-byte file gives just those 27.
    EXPECT_EQ(f.Head(5), "<?xml");
    EXPECT_EQ(f.Head(1000), "<?xml version='1.0'?><wml/>");
    HostStream* h = f.Host();
    uint32_t pos = 99;
    h->Tell(h, &pos);
    EXPECT_EQ(pos, 0u);
}

} // namespace
