// The help compiler and the page decoder: what goes into QX71.HLP comes back
// out as the viewer reads it, and bad sources are refused with their place.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "help/help_compiler.h"
#include "help/help_file.h"
#include "help/help_reader.h"

namespace {

using help::HelpSource;

help::HelpCompileResult Compile(const std::string& text, const std::string& name = "t.txt") {
    std::vector<HelpSource> src{{name, text}};
    return help::CompileHelp(src);
}

std::string Lines(int n, const std::string& prefix = "line") {
    std::string s;
    for (int i = 1; i <= n; ++i) s += prefix + std::to_string(i) + "\n";
    return s;
}

// Reads page `page` (from 1) of a topic out of compiled bytes.
help::HelpPage ReadPage(const std::vector<uint8_t>& file, uint16_t topic, int page,
                        int* pagesOut = nullptr) {
    help::HelpPage p;
    if (file.size() < 2) return p;
    std::size_t h = file[0] | (file[1] << 8);
    auto e = help::FindHelpTopic(file.data() + 2, h - 2, topic);
    EXPECT_TRUE(e.has_value()) << "topic " << topic;
    if (!e) return p;
    if (pagesOut) *pagesOut = e->pages;
    help::MemoryByteSource src(file.data(), file.size(), h + e->offset);
    for (int i = 0; i < page; ++i) help::DecodeHelpPage(src, p);
    return p;
}

TEST(HelpCompiler, RoundTripsTopicsPagesAndBlankRuns) {
    auto r = Compile(
        "@# a comment\n"
        "@topic 3000 menu\n"
        "first   page\n"
        "\n"
        "second line\n"
        "\n\n"
        "@page\n"
        "@@ at sign\n"
        "@topic 1000\n"
        "index    \n");
    ASSERT_TRUE(r.ok()) << r.errors.front();
    EXPECT_EQ(r.topics, 2);
    EXPECT_EQ(r.pages, 3);
    // Header: 2 + 8 per topic, low byte first; the index sorted by topic.
    ASSERT_GE(r.bytes.size(), 18u);
    EXPECT_EQ(r.bytes[0], 18);
    EXPECT_EQ(r.bytes[1], 0);
    EXPECT_EQ(help::DecodeIndexEntry(&r.bytes[2]).topic, 1000);
    EXPECT_EQ(help::DecodeIndexEntry(&r.bytes[10]).topic, 3000);
    EXPECT_EQ(help::DecodeIndexEntry(&r.bytes[10]).pages, 2);
    // The text area starts with topic 3000 (source order): three blanks
    // are one byte 0x83.
    const std::vector<uint8_t> start(r.bytes.begin() + 18, r.bytes.begin() + 29);
    const std::vector<uint8_t> want{'f', 'i', 'r', 's', 't', 0x83, 'p', 'a', 'g', 'e', 0x0A};
    EXPECT_EQ(start, want);

    int pages = 0;
    help::HelpPage p1 = ReadPage(r.bytes, 3000, 1, &pages);
    EXPECT_EQ(pages, 2);
    ASSERT_EQ(p1.lineCount, 3);  // the empty lines before "@page" are dropped
    EXPECT_EQ(p1.lines[0].view(), " first   page");
    EXPECT_EQ(p1.lines[1].view(), " ");
    EXPECT_EQ(p1.lines[2].view(), " second line");
    EXPECT_TRUE(p1.endedByPageEnd);
    help::HelpPage p2 = ReadPage(r.bytes, 3000, 2);
    ASSERT_EQ(p2.lineCount, 1);
    EXPECT_EQ(p2.lines[0].view(), " @ at sign");
    help::HelpPage idx = ReadPage(r.bytes, 1000, 1);
    ASSERT_EQ(idx.lineCount, 1);
    EXPECT_EQ(idx.lines[0].view(), " index");  // trailing blanks dropped
}

TEST(HelpCompiler, TakesPagesAtTheirLimits) {
    std::string text = "@topic 1\n" + Lines(15) + "\n\n\n";  // trailing empty lines do not count
    text += "@page\n" + std::string(77, 'x') + "\n";
    for (int i = 3; i <= 10; ++i) text += "@page\np" + std::to_string(i) + "\n";
    auto r = Compile(text);
    ASSERT_TRUE(r.ok()) << r.errors.front();
    int pages = 0;
    EXPECT_EQ(ReadPage(r.bytes, 1, 1, &pages).lineCount, 15);
    EXPECT_EQ(pages, 10);
    EXPECT_EQ(ReadPage(r.bytes, 1, 2).lines[0].size(), 78u);  // the blank in front + 77
}

TEST(HelpCompiler, RefusesBadSourcesNamingFileAndLine) {
    struct Case {
        const char* what;
        std::string text;
        std::string message;  // expected in the first error
    };
    std::string eleven = "@topic 5\n";
    for (int i = 1; i <= 11; ++i) eleven += (i > 1 ? "@page\n" : "") + std::string("p\n");
    const Case cases[] = {
        {"16 lines", "@topic 1\n" + Lines(16), "t.txt:17: page started at t.txt:1 has more than 15 lines"},
        {"16th line after blank", "@topic 1\n" + Lines(15) + "\nmore\n", "t.txt:18: page started"},
        {"78 characters", "@topic 1\nok\n" + std::string(78, 'y') + "\n", "t.txt:3: line is 78 characters long"},
        {"11 pages", eleven, "t.txt:1: topic 5 has 11 pages"},
        {"duplicate", "@topic 7\na\n@topic 7\nb\n", "t.txt:3: topic 7 is already defined at t.txt:1"},
        {"no number", "@topic x\na\n", "t.txt:1: \"@topic\" needs a topic number"},
        {"too big", "@topic 65536\na\n", "t.txt:1: \"@topic\" needs a topic number"},
        {"text first", "hello\n@topic 1\na\n", "t.txt:1: text before the first \"@topic\""},
        {"tab", "@topic 1\na\tb\n", "t.txt:2: tab character"},
        {"not ASCII", "@topic 1\n\xC4\xC4\n", "t.txt:2: character 0xC4"},
        {"page end byte", "@topic 1\na\x04z\n", "t.txt:2: character 0x04"},
        {"unknown directive", "@topic 1\n@pages\n", "t.txt:2: unknown directive"},
        {"empty page", "@topic 1\na\n@page\n\n@topic 2\nb\n", "t.txt:3: page of topic 1 has no text"},
        {"nothing", "@# only a comment\n", "no topics"},
    };
    for (const Case& c : cases) {
        auto r = Compile(c.text);
        EXPECT_FALSE(r.ok()) << c.what;
        EXPECT_TRUE(r.bytes.empty()) << c.what;
        if (r.errors.empty()) continue;
        EXPECT_NE(r.errors.front().find(c.message), std::string::npos)
            << c.what << ": got \"" << r.errors.front() << "\"";
    }
}

// A directive is its word and a blank (or the line's end) after it; a
// comment's text may follow "@#" at once.  Anything else starting with one
// "@" is refused as a directive nobody knows.
TEST(HelpCompiler, TellsDirectivesByTheirWholeWord) {
    struct Case {
        const char* what;
        std::string text;
        std::string error;  // the only error; empty: compiles
        int pages;
    };
    const Case cases[] = {
        {"comment text at once", "@#note\n@topic 1\na\n", "", 1},
        {"page with blanks after it", "@topic 1\na\n@page \t \nb\n", "", 2},
        {"topic with a tab before the number", "@topic\t1\na\n", "", 1},
        {"a word run into topic", "@topic1\n", "t.txt:1: unknown directive \"@topic1\"", 0},
        {"a word after page", "@topic 1\na\n@page 2\nb\n", "t.txt:3: unknown directive \"@page 2\"", 0},
        {"a lone at sign", "@topic 1\na\n@\n", "t.txt:3: unknown directive \"@\"", 0},
        {"a word of its own", "@topic 1\na\n@index\n", "t.txt:3: unknown directive \"@index\"", 0},
        {"page before any topic", "@page\n@topic 1\na\n", "t.txt:1: \"@page\" before the first \"@topic\"", 0},
        // The lines of a topic refused for its number are passed over, its
        // pages too, up to the next topic.
        {"pages of a refused topic", "@topic 1\na\n@topic 1\n@page\nb\n@page\n@topic 2\nc\n",
         "t.txt:3: topic 1 is already defined at t.txt:1", 0},
    };
    for (const Case& c : cases) {
        auto r = Compile(c.text);
        if (c.error.empty()) {
            ASSERT_TRUE(r.ok()) << c.what << ": " << r.errors.front();
            EXPECT_EQ(r.pages, c.pages) << c.what;
            continue;
        }
        ASSERT_EQ(r.errors.size(), 1u) << c.what << ": " << (r.errors.empty() ? "" : r.errors.front());
        EXPECT_EQ(r.errors[0].substr(0, c.error.size()), c.error) << c.what << ": " << r.errors[0];
    }
}

TEST(HelpCompiler, DuplicateAcrossFilesNamesBoth) {
    std::vector<HelpSource> src{{"a.txt", "@topic 9000\nx\n"}, {"b.txt", "@# c\n@topic 9000\ny\n"}};
    auto r = help::CompileHelp(src);
    ASSERT_EQ(r.errors.size(), 1u);
    EXPECT_EQ(r.errors[0], "b.txt:2: topic 9000 is already defined at a.txt:1");
}

TEST(HelpPageDecoder, HandlesWhatADamagedFileHolds) {
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        int lines;
        std::string first;  // line 1 as kept
        bool pageEnd;
    };
    std::vector<uint8_t> longLine(300, 'L');
    longLine.push_back(0x0A);
    std::vector<uint8_t> many;
    for (int i = 0; i < 20; ++i) { many.push_back('a' + i); many.push_back(0x0A); }
    many.push_back(0x04);
    const Case cases[] = {
        {"CR ignored, blank run", {'a', 0x0D, 0x85, 'b', 0x0A, 0x04}, 1, " a     b", true},
        {"no page end: ends at the file's end, last line kept", {'x', 0x0A, 'y', 'z'}, 2, " x", false},
        {"empty page", {0x04, 'n'}, 0, "", true},
        {"huge blank runs are cut at the buffer", {0xFF, 0xFF, 'q', 0x0A}, 1, " " + std::string(97, ' '), false},
        {"long line cut at the buffer", longLine, 1, " " + std::string(97, 'L'), false},
        {"lines past fifteen are dropped", many, 15, " a", true},
    };
    for (const Case& c : cases) {
        help::MemoryByteSource src(c.bytes.data(), c.bytes.size());
        help::HelpPage p;
        help::DecodeHelpPage(src, p);
        EXPECT_EQ(p.lineCount, c.lines) << c.what;
        if (c.lines > 0) {
            EXPECT_EQ(p.lines[0].view(), c.first) << c.what;
        }
        EXPECT_EQ(p.endedByPageEnd, c.pageEnd) << c.what;
    }
    // The page ends right after its 0x04: the next page starts there.
    std::vector<uint8_t> two{'a', 0x0A, 0x04, 'b', 0x0A, 0x04};
    help::MemoryByteSource src(two.data(), two.size());
    help::HelpPage p;
    help::DecodeHelpPage(src, p);
    EXPECT_EQ(src.Position(), 3u);
    help::DecodeHelpPage(src, p);
    EXPECT_EQ(p.lines[0].view(), " b");
}

TEST(HelpIndex, IgnoresAPartEntryAndClampsPageCounts) {
    std::vector<uint8_t> index(8 + 5, 0);
    help::EncodeIndexEntry({1000, 3, 0x01020304}, index.data());
    index[8] = 0xD0;  // a part entry that would be topic 2000
    index[9] = 0x07;
    EXPECT_EQ(help::FindHelpTopic(index.data(), index.size(), 1000)->offset, 0x01020304u);
    EXPECT_FALSE(help::FindHelpTopic(index.data(), index.size(), 2000).has_value());
    EXPECT_FALSE(help::FindHelpTopic(nullptr, 0, 1000).has_value());
    EXPECT_EQ(help::UsablePageCount(0), 1);
    EXPECT_EQ(help::UsablePageCount(10), 10);
    EXPECT_EQ(help::UsablePageCount(200), 10);
}

// --- the help texts the product ships ---------------------------------------

help::HelpCompileResult CompileShipped() {
    std::vector<HelpSource> src;
    std::vector<std::filesystem::path> files;
    for (const auto& e : std::filesystem::directory_iterator(QX71_SOURCE_DIR "/data/help"))
        if (e.path().extension() == ".txt") files.push_back(e.path());
    std::sort(files.begin(), files.end());
    for (const auto& f : files) {
        std::ifstream in(f, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        src.push_back({f.filename().string(), ss.str()});
    }
    return help::CompileHelp(src);
}

TEST(ShippedHelp, CompilesAndHasEveryContextTheProgramPasses) {
    auto r = CompileShipped();
    ASSERT_TRUE(r.ok()) << r.errors.front();
    const uint16_t contexts[] = {1000, 1300, 1901, 2000, 2001, 2100, 2110, 2200, 2300, 2660, 3000, 3300,
                                 3301, 3302, 3700, 3701, 3710, 3711, 4000, 4100, 4200, 4210, 4300, 4310, 4320,
                                 4400, 4500, 4600, 4700, 4710, 5000, 9000, 9301, 9302, 9303, 9304,
                                 9701, 9702, 9703, 9704, 9705, 9706, 9707};
    std::size_t h = r.bytes[0] | (r.bytes[1] << 8);
    for (uint16_t t : contexts)
        EXPECT_TRUE(help::FindHelpTopic(r.bytes.data() + 2, h - 2, t).has_value()) << "topic " << t;

    // The create path needs a codeplug in memory before CHANGE/VIEW opens:
    // the topics of the main menu (F4) and of the CHANGE/VIEW menu (F8)
    // say how a blank board is reached.
    for (uint16_t topic : {1000, 4100}) {
        help::HelpPage p = ReadPage(r.bytes, topic, 1);
        std::string all;
        for (int i = 0; i < p.lineCount; ++i) all += p.lines[i].str() + " ";
        EXPECT_NE(all.find("READ or GET any codeplug"), std::string::npos) << topic;
        EXPECT_NE(all.find("blank board"), std::string::npos) << topic;
        EXPECT_NE(all.find("radio port"), std::string::npos) << topic;
    }
}

// Topic numbers are the program's own business: a technician cannot type
// one, so no page shows one ("the backup path (9302)", "see 3701").  A
// number of four digits that is a topic of the file counts, unless it is
// part of a longer number (155.0250).
TEST(ShippedHelp, PagesShowNoTopicNumbers) {
    auto r = CompileShipped();
    ASSERT_TRUE(r.ok());
    const std::size_t h = r.bytes[0] | (r.bytes[1] << 8);
    std::vector<std::pair<uint16_t, int>> topics;
    for (std::size_t at = 2; at + 8 <= h; at += 8)
        topics.emplace_back(static_cast<uint16_t>(r.bytes[at] | (r.bytes[at + 1] << 8)), r.bytes[at + 2]);
    ASSERT_GT(topics.size(), 40u);
    auto isTopic = [&](int n) {
        for (const auto& t : topics)
            if (t.first == n) return true;
        return false;
    };
    auto digit = [](char c) { return c >= '0' && c <= '9'; };
    for (const auto& [topic, pages] : topics) {
        for (int page = 1; page <= pages; ++page) {
            help::HelpPage p = ReadPage(r.bytes, topic, page);
            for (int i = 0; i < p.lineCount; ++i) {
                const std::string line = p.lines[i].str();
                for (std::size_t k = 0; k + 4 <= line.size(); ++k) {
                    if (k > 0 && (digit(line[k - 1]) || line[k - 1] == '.')) continue;
                    if (!(digit(line[k]) && digit(line[k + 1]) && digit(line[k + 2]) && digit(line[k + 3])))
                        continue;
                    if (k + 4 < line.size() && (digit(line[k + 4]) || line[k + 4] == '.')) continue;
                    EXPECT_FALSE(isTopic(std::stoi(line.substr(k, 4))))
                        << "topic " << topic << " page " << page << " shows a topic number: \"" << line << "\"";
                }
            }
        }
    }
}

TEST(ShippedHelp, ProgramInformationLeavesRoomForTheFields) {
    auto r = CompileShipped();
    ASSERT_TRUE(r.ok());
    help::HelpPage p = ReadPage(r.bytes, 1901, 1);
    // The program writes over page rows 5-7 from work-area column 22 (build,
    // version, release date: up to 9 characters) and over rows 3-5 and 7
    // from column 60 (model number, serial, software, band: up to 17).
    struct Field { int row, column, width; };
    const Field fields[] = {{5, 22, 9}, {6, 22, 9}, {7, 22, 9}, {3, 60, 17}, {4, 60, 17}, {5, 60, 17}, {7, 60, 17}};
    for (const Field& f : fields) {
        ASSERT_GE(p.lineCount, f.row);
        std::string line = p.lines[f.row - 1].str();
        line.resize(80, ' ');
        // One blank before the field too, so a label never runs into it.
        EXPECT_EQ(line.substr(f.column - 2, f.width + 1), std::string(f.width + 1, ' '))
            << "row " << f.row << " column " << f.column << ": \"" << line << "\"";
        // ... and a label in front of it.
        EXPECT_NE(line.substr(0, f.column - 2).find(':'), std::string::npos) << "row " << f.row;
    }
}

}  // namespace
