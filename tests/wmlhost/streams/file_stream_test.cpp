// The host's file object over a file on disk, as the filter uses it: whole
// reads with their counts, both seek/tell pairs, query 24, and a file that
// grows after its end was read.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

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
    std::FILE* w = std::fopen(path.c_str(), "ab");
    ASSERT_NE(w, nullptr);
    std::fputs("cd", w);
    std::fclose(w);
    EXPECT_EQ(h->Read(h, buf, 8, &got), 0);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buf), got), "cd");
}

TEST(FileStream, OpenFailsForMissingFilesAndDirectories) {
    FileStream f;
    std::string error;
    EXPECT_FALSE(f.Open(BuildPath("no-such-file"), &error));
    EXPECT_FALSE(error.empty());
    error.clear();
    EXPECT_FALSE(f.Open(WML_BUILD_DIR, &error));
    EXPECT_EQ(error, "is a directory");
    EXPECT_EQ(f.File(), nullptr);
}

TEST(FileStream, HeadLeavesTheFileAtItsStart) {
    std::string path = TempFile("head.bin", "<?xml version='1.0'?><wml/>");
    FileStream f;
    std::string error;
    ASSERT_TRUE(f.Open(path, &error));
    EXPECT_EQ(f.Head(5), "<?xml");
    EXPECT_EQ(f.Head(1000), "<?xml version='1.0'?><wml/>");
    HostStream* h = f.Host();
    uint32_t pos = 99;
    h->Tell(h, &pos);
    EXPECT_EQ(pos, 0u);
}

} // namespace
