// A deck's pictures: which sources are looked for beside the deck, what a
// file is by its first bytes, and the html command writing them out with
// the page (WBMP as PNG, decoded back here; the rest copied byte for byte),
// refusing whatever would lead out of the deck's directory, read anything
// but a regular file, or write over a file that was there.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "tests/wmlhost/html/chromium.h" /* ReadElements */
#include "tests/wmlhost/html/wbmp_fixtures.h"
#include "tests/wmlhost/program_runner.h"
#include "wmlhost/charset/code_converter.h"
#include "wmlhost/html/deck_images.h"

namespace fs = std::filesystem;

namespace {

TEST(DeckImages, OnlyAPathUnderTheDecksDirectoryIsLookedFor) {
    struct Case {
        const char32_t* src;
        const char* path; /* null: not looked for */
        const char* why;  /* a part of the reason, null when none is given */
        const char* name;
    };
    const Case kCases[] = {
        {U"logo.wbmp", "logo.wbmp", nullptr, "logo.wbmp"},
        {U"./images/logo.wbmp", "images/logo.wbmp", nullptr, "logo.wbmp"},
        {U"img//a/./b.gif", "img/a/b.gif", nullptr, "b.gif"},
        {U"a%20b.gif?size=2#top", "a b.gif", nullptr, "a b.gif"},
        {U"caf%C3%A9.gif", "caf\xC3\xA9.gif", nullptr, "caf\xC3\xA9.gif"},
        {U"100%.gif", "100%.gif", nullptr, "100%.gif"}, /* no escape: the '%' itself */
        {U"../secret.gif", nullptr, "out of the deck's directory", "secret.gif"},
        {U"a/../../secret.gif", nullptr, "out of the deck's directory", "secret.gif"},
        {U"a/%2e%2E/%2E%2e/secret.gif", nullptr, "out of the deck's directory", "secret.gif"},
        {U"/etc/passwd", nullptr, "absolute", "passwd"},
        {U"a%2Fb.gif", nullptr, "separator", "a/b.gif"},
        {U"a%5cb.gif", nullptr, "separator", "a\\b.gif"},
        {U"a%00.gif", nullptr, "control", nullptr},
        {U"c%3A/x.gif", nullptr, "':'", "x.gif"},
        {U"a/b:stream.gif", nullptr, "':'", "b:stream.gif"},
        {U"?query", nullptr, nullptr, nullptr},
        {U"#fragment", nullptr, nullptr, nullptr},
        {U"", nullptr, nullptr, nullptr},
        {U".", nullptr, nullptr, nullptr},
    };
    for (const Case& c : kCases) {
        ImagePath p = LocalImagePath(c.src);
        std::string label = ToUtf8(c.src);
        EXPECT_EQ(p.local, c.path != nullptr) << label;
        if (c.path != nullptr) {
            EXPECT_EQ(p.path, c.path) << label;
        }
        if (c.why == nullptr) {
            EXPECT_EQ(p.why, "") << label;
        } else {
            EXPECT_NE(p.why.find(c.why), std::string::npos) << label << ": " << p.why;
        }
        if (c.name != nullptr) {
            EXPECT_EQ(p.name, c.name) << label;
        }
    }
}

TEST(DeckImages, AFileIsWhatItsFirstBytesSay) {
    const std::pair<std::string, ImageFormat> kFiles[] = {
        {"GIF89a\x01\x00", ImageFormat::GIF},
        {"GIF87a", ImageFormat::GIF},
        {"GIF88a", ImageFormat::NONE},
        {"\x89PNG\r\n\x1A\n\0\0", ImageFormat::PNG},
        {"\x89PNG\r\n", ImageFormat::NONE},
        {"\xFF\xD8\xFF\xE0", ImageFormat::JPEG},
        {"\xFF\xD8", ImageFormat::NONE},
        {std::string("\0\0\x08\x01\xFF", 5), ImageFormat::WBMP},
        {"<svg onload=alert(1)>", ImageFormat::NONE},
        {"BM", ImageFormat::NONE},
        {"", ImageFormat::NONE},
    };
    for (const auto& [bytes, format] : kFiles) EXPECT_EQ(FormatOf(bytes), format) << bytes;
}

/* A fresh directory for one test's decks and pictures. */
std::string FreshDir(const std::string& name) {
    std::string dir = fs::path(TempFile(name + ".keep", "")).parent_path().string() + "/" + name;
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

void Put(const std::string& path, const std::string& bytes) {
    fs::create_directories(fs::path(path).parent_path());
    std::FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr) << path;
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

/* A deck of one card, a paragraph of the images given as WML. */
std::string Deck(const std::string& images) { return "<wml><card id=\"c\"><p>" + images + "</p></card></wml>"; }

/* What stands for each image on a page, in order: "img SRC" for a picture,
** "placeholder TEXT" for one that is not; a WBMP's PNG is scaled without
** smoothing. */
std::vector<std::string> ImagesOf(const std::string& page) {
    std::vector<std::string> out;
    size_t at = 0;
    for (const DomElement& e : ReadElements(page)) {
        if (e.name == "img") {
            const std::string* src = e.Attribute("src");
            const std::string* c = e.Attribute("class");
            out.push_back("img " + (src != nullptr ? *src : std::string("(none)")) +
                          (c != nullptr && *c == "px" ? " (unsmoothed)" : ""));
        } else if (e.name == "span" && e.Attribute("class") != nullptr && *e.Attribute("class") == "noimage") {
            at = page.find("<span class=\"noimage\"", at);
            size_t open = page.find('>', at) + 1;
            out.push_back("placeholder " + page.substr(open, page.find("</span>", open) - open));
            at = open;
        }
    }
    return out;
}

std::set<std::string> FilesIn(const std::string& dir) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) names.insert(entry.path().filename().string());
    return names;
}

bool Says(const std::string& err, const std::string& what) { return err.find(what) != std::string::npos; }

/* A 1x1 GIF. */
const std::string kGif("GIF89a\x01\x00\x01\x00\x80\x00\x00\xFF\xFF\xFF\x00\x00\x00!\xF9\x04\x01\x00\x00\x00\x00,"
                       "\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02"
                       "D\x01\x00;",
                       43);
const std::string kPng("\x89PNG\r\n\x1A\n(the rest is the browser's to judge)");
const std::string kJpeg("\xFF\xD8\xFF\xE0(a JPEG as far as its signature goes)");

bool Checker(uint32_t x, uint32_t y) { return (x + y) % 2 == 0; }

TEST(DeckImagesWritten, PicturesBesideTheDeckGoWithItsPage) {
    std::string dir = FreshDir("pictures-beside");
    Put(dir + "/logo.wbmp", WbmpFile(13, 5, Checker));
    Put(dir + "/black.wbmp", WbmpFile(8, 2, [](uint32_t, uint32_t) { return false; }));
    Put(dir + "/sub/white.wbmp", WbmpFile(3, 3, [](uint32_t, uint32_t) { return true; }));
    Put(dir + "/photo.gif", kPng); /* named GIF, a PNG by its bytes */
    Put(dir + "/pic.jpg", kJpeg);
    Put(dir + "/anim.gif", kGif);
    Put(dir + "/a b+c.gif", kGif);
    Put(dir + "/con.gif", kGif); /* a device's name on Windows */
    Put(dir + "/cut.wbmp", WbmpFile(13, 5, Checker).substr(0, 9));
    Put(dir + "/notes.gif", "just text");
    Put(dir + "/deck.wml",
        Deck("<img src=\"logo.wbmp\" alt=\"Logo\"/><img src=\"./logo.wbmp\" alt=\"again\"/>"
             "<img src=\"black.wbmp\" alt=\"\"/><img src=\"sub/white.wbmp\" alt=\"\"/>"
             "<img src=\"photo.gif\" alt=\"p\"/><img src=\"pic.jpg\" alt=\"j\"/><img src=\"anim.gif\" alt=\"g\"/>"
             "<img src=\"a%20b+c.gif\" alt=\"s\"/><img src=\"con.gif\" alt=\"d\"/>"
             "<img src=\"cut.wbmp\" alt=\"\"/><img src=\"notes.gif\" alt=\"n\"/>"
             "<img src=\"missing.wbmp\" alt=\"\"/><img src=\"missing.gif\" alt=\"Gone &amp; lost\"/>"));
    std::string out = dir + "/out";
    ProgramResult r = RunHost({"html", "-o", out, dir + "/deck.wml"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(ImagesOf(ReadFileBytes(out + "/deck.html")),
              (std::vector<std::string>{"img logo.png (unsmoothed)", "img logo.png (unsmoothed)",
                                        "img black.png (unsmoothed)", "img white.png (unsmoothed)", "img photo.png",
                                        "img pic.jpg", "img anim.gif", "img a-b-c.gif", "img con-image.gif",
                                        "placeholder cut.wbmp", "placeholder n", "placeholder missing.wbmp",
                                        "placeholder Gone &amp; lost"}));
    EXPECT_EQ(FilesIn(out), (std::set<std::string>{"deck.html", "index.html", "logo.png", "black.png", "white.png",
                                                   "photo.png", "pic.jpg", "anim.gif", "a-b-c.gif", "con-image.gif"}));
    // Copies are the very bytes; WBMP decodes back to its pixels.
    EXPECT_EQ(ReadFileBytes(out + "/photo.png"), kPng);
    EXPECT_EQ(ReadFileBytes(out + "/pic.jpg"), kJpeg);
    EXPECT_EQ(ReadFileBytes(out + "/con-image.gif"), kGif);
#if WML_HAVE_PNG
    DecodedPng logo = DecodePng(ReadFileBytes(out + "/logo.png"));
    ASSERT_TRUE(logo.ok) << logo.error;
    ASSERT_EQ(logo.grey.size(), 13u * 5u);
    for (uint32_t y = 0; y < 5; ++y)
        for (uint32_t x = 0; x < 13; ++x) EXPECT_EQ(logo.grey[y * 13 + x], Checker(x, y) ? 255 : 0) << x << "," << y;
    DecodedPng black = DecodePng(ReadFileBytes(out + "/black.png"));
    EXPECT_EQ(black.grey, std::vector<uint8_t>(16, 0));
    DecodedPng white = DecodePng(ReadFileBytes(out + "/white.png"));
    EXPECT_EQ(white.grey, std::vector<uint8_t>(9, 255));
#endif
    // What was there and could not be used is said; what is missing is not.
    std::string deck = dir + "/deck.wml";
    EXPECT_TRUE(Says(r.err, deck + ": image cut.wbmp: a truncated WBMP")) << r.err;
    EXPECT_TRUE(Says(r.err, deck + ": image notes.gif: not a GIF, JPEG, PNG or WBMP image")) << r.err;
    EXPECT_FALSE(Says(r.err, "missing")) << r.err;
    EXPECT_EQ(SplitLines(r.err).size(), 2u) << r.err;
}

TEST(DeckImagesWritten, NothingOutsideTheDecksDirectoryIsRead) {
    std::string dir = FreshDir("pictures-hostile");
    std::string outside = FreshDir("pictures-outside");
    Put(outside + "/secret.gif", kGif);
    Put(dir + "/deck/inside.gif", kGif);
    fs::create_symlink(outside + "/secret.gif", dir + "/deck/link-out.gif");
    fs::create_symlink(outside, dir + "/deck/dir-out");
    fs::create_symlink("inside.gif", dir + "/deck/link-in.gif");
    fs::create_symlink("/dev/zero", dir + "/deck/zero.gif");
    ASSERT_EQ(::mkfifo((dir + "/deck/fifo.gif").c_str(), 0600), 0);
    fs::create_directories(dir + "/deck/folder.gif");
    Put(dir + "/deck/big.gif", kGif);
    fs::resize_file(dir + "/deck/big.gif", kImageBytesMax + 1);
    Put(dir + "/deck/deck.wml",
        Deck("<img src=\"../../pictures-outside/secret.gif\" alt=\"up\"/>"
             "<img src=\"" +
             outside +
             "/secret.gif\" alt=\"abs\"/>"
             "<img src=\"link-out.gif\" alt=\"link\"/><img src=\"dir-out/secret.gif\" alt=\"dir\"/>"
             "<img src=\"zero.gif\" alt=\"zero\"/><img src=\"fifo.gif\" alt=\"fifo\"/>"
             "<img src=\"folder.gif\" alt=\"folder\"/><img src=\"big.gif\" alt=\"big\"/>"
             "<img src=\"%2e%2e/deck.wml\" alt=\"dots\"/><img src=\"link-in.gif\" alt=\"in\"/>"));
    std::string out = dir + "/out";
    RunOptions options;
    options.limitSeconds = 30; /* a read that waited on the pipe would hang */
    ProgramResult r = RunHost({"html", "-o", out, dir + "/deck/deck.wml"}, options);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(ImagesOf(ReadFileBytes(out + "/deck.html")),
              (std::vector<std::string>{"placeholder up", "placeholder abs", "placeholder link", "placeholder dir",
                                        "placeholder zero", "placeholder fifo", "placeholder folder", "placeholder big",
                                        "placeholder dots", "img link-in.gif"}));
    EXPECT_EQ(FilesIn(out), (std::set<std::string>{"deck.html", "index.html", "link-in.gif"}));
    for (const char* said : {"image ../../pictures-outside/secret.gif: leads out of the deck's directory",
                             "/secret.gif: an absolute path", "image link-out.gif: a link that leads out",
                             "image dir-out/secret.gif: a link that leads out", "image zero.gif: a link that leads out",
                             "image fifo.gif: not a regular file", "image folder.gif: a directory",
                             "image big.gif: larger than 16777216 bytes", "image %2e%2e/deck.wml: leads out"})
        EXPECT_TRUE(Says(r.err, said)) << said << "\n" << r.err;
}

TEST(DeckImagesWritten, FilesAreWrittenByThePagesRules) {
    std::string dir = FreshDir("pictures-rules");
    Put(dir + "/one/deck.wml", Deck("<img src=\"logo.wbmp\" alt=\"1\"/>"));
    Put(dir + "/one/logo.wbmp", WbmpFile(8, 1, Checker));
    Put(dir + "/two/deck.wml", Deck("<img src=\"logo.wbmp\" alt=\"2\"/><img src=\"../one/logo.wbmp\" alt=\"\"/>"));
    Put(dir + "/two/logo.wbmp", WbmpFile(8, 1, [](uint32_t, uint32_t) { return true; }));

    // Two pictures of one name in a run of several decks: two files, each
    // named for its source as well, so that the order the decks are
    // converted in (-j) changes nothing.
    std::string out = dir + "/out";
    ProgramResult r = RunHost({"html", "-o", out, dir + "/one/deck.wml", dir + "/two/deck.wml"});
    EXPECT_EQ(r.status, 0) << r.err;
    std::vector<std::string> one = ImagesOf(ReadFileBytes(out + "/deck.html"));
    std::vector<std::string> two = ImagesOf(ReadFileBytes(out + "/deck-2.html"));
    ASSERT_EQ(one.size(), 1u);
    ASSERT_EQ(two.size(), 2u);
    const std::regex qualified("img (logo-[0-9a-f]{12}\\.png) \\(unsmoothed\\)");
    std::smatch a, b;
    ASSERT_TRUE(std::regex_match(one[0], a, qualified)) << one[0];
    ASSERT_TRUE(std::regex_match(two[0], b, qualified)) << two[0];
    EXPECT_NE(a[1].str(), b[1].str());
    EXPECT_EQ(two[1], "placeholder logo.wbmp");
    EXPECT_NE(ReadFileBytes(out + "/" + a[1].str()), ReadFileBytes(out + "/" + b[1].str()));

    // One deck, run again: its picture is there, and replaced only with
    // --force; without, the run fails and the page keeps its placeholder.
    std::string single = dir + "/single";
    EXPECT_EQ(RunHost({"html", "-o", single, dir + "/one/deck.wml"}).status, 0);
    EXPECT_EQ(ImagesOf(ReadFileBytes(single + "/deck.html")), std::vector<std::string>{"img logo.png (unsmoothed)"});
    ProgramResult again = RunHost({"html", "-o", single, "--force", dir + "/one/deck.wml"});
    EXPECT_EQ(again.status, 0) << again.err;
    EXPECT_TRUE(Says(again.err, single + "/logo.png: replaced the file that was there (--force)")) << again.err;
    Put(single + "/logo.png", "someone else's");
    fs::remove(single + "/deck.html");
    ProgramResult refused = RunHost({"html", "-o", single, dir + "/one/deck.wml"});
    EXPECT_EQ(refused.status, 1);
    EXPECT_TRUE(Says(refused.err, single + "/logo.png: exists; not replaced without --force")) << refused.err;
    EXPECT_EQ(ReadFileBytes(single + "/logo.png"), "someone else's");
    EXPECT_EQ(ImagesOf(ReadFileBytes(single + "/deck.html")), std::vector<std::string>{"placeholder 1"});

    // Into the deck's own directory: a picture there already is used where
    // it is, and no picture read is ever written over, even with --force
    // (a WBMP misnamed .png would become a PNG of that very name).
    std::string own = dir + "/own";
    Put(own + "/deck.wml", Deck("<img src=\"pic.gif\" alt=\"g\"/><img src=\"odd.png\" alt=\"w\"/>"));
    Put(own + "/pic.gif", kGif);
    std::string odd = WbmpFile(8, 1, Checker);
    Put(own + "/odd.png", odd);
    ProgramResult inPlace = RunHost({"html", "-o", own, "--force", own + "/deck.wml"});
    EXPECT_EQ(inPlace.status, 1) << inPlace.err;
    EXPECT_TRUE(Says(inPlace.err, own + "/odd.png: is one of the files read")) << inPlace.err;
    EXPECT_EQ(ImagesOf(ReadFileBytes(own + "/deck.html")), (std::vector<std::string>{"img pic.gif", "placeholder w"}));
    EXPECT_EQ(ReadFileBytes(own + "/odd.png"), odd);
    EXPECT_EQ(ReadFileBytes(own + "/pic.gif"), kGif);
}

TEST(DeckImagesWritten, DecksConvertedAtOnceShareTheirPictures) {
    // Eight decks on four threads, each with a picture of its own and one
    // they all use: the files and pages are those of one thread.
    std::string dir = FreshDir("pictures-jobs");
    std::vector<std::string> decks;
    Put(dir + "/common.wbmp", WbmpFile(9, 2, Checker));
    for (int n = 0; n < 8; ++n) {
        std::string own = "own" + std::to_string(n) + ".wbmp";
        Put(dir + "/" + own, WbmpFile(static_cast<uint32_t>(n + 1), 3, Checker));
        decks.push_back(dir + "/deck" + std::to_string(n) + ".wml");
        Put(decks.back(), Deck("<img src=\"common.wbmp\" alt=\"c\"/><img src=\"" + own + "\" alt=\"o\"/>"));
    }
    std::map<std::string, std::string> results[2];
    for (int run = 0; run < 2; ++run) {
        std::string out = dir + "/out" + std::to_string(run);
        std::vector<std::string> args = {"html", "-j", run == 0 ? "1" : "4", "-o", out};
        args.insert(args.end(), decks.begin(), decks.end());
        ProgramResult r = RunHost(args);
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.err, "");
        for (const std::string& name : FilesIn(out)) results[run][name] = ReadFileBytes(out + "/" + name);
    }
    EXPECT_EQ(results[0].size(), 8u + 1u + 8u + 1u); /* pages, index, own pictures, the common one */
    EXPECT_EQ(results[0], results[1]);
}

TEST(DeckImagesWritten, APageOnStandardOutputWritesNoFile) {
    std::string dir = FreshDir("pictures-stdout");
    Put(dir + "/pic.gif", kGif);
    Put(dir + "/logo.wbmp", WbmpFile(8, 1, Checker));
    std::string deck = Deck("<img src=\"./pic.gif\" alt=\"g\"/><img src=\"logo.wbmp\" alt=\"\"/>"
                            "<img src=\"missing.gif\" alt=\"m\"/>");
    Put(dir + "/deck.wml", deck);
    // The deck's own file by the deck's own path; a WBMP, which needs its PNG
    // written, keeps its placeholder, and that is no news.
    ProgramResult r = RunHost({"html", dir + "/deck.wml"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(ImagesOf(r.out), (std::vector<std::string>{"img ./pic.gif", "placeholder logo.wbmp", "placeholder m"}));
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(FilesIn(dir), (std::set<std::string>{"deck.wml", "logo.wbmp", "pic.gif"}));
    // A deck on standard input has no directory to look in.
    RunOptions in;
    in.inputGiven = true;
    in.input = deck;
    ProgramResult piped = RunHost({"html", "-"}, in);
    EXPECT_EQ(piped.status, 0) << piped.err;
    EXPECT_EQ(ImagesOf(piped.out),
              (std::vector<std::string>{"placeholder g", "placeholder logo.wbmp", "placeholder m"}));
    EXPECT_EQ(piped.err, "");
}

} // namespace
