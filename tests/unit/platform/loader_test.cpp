#include <dlfcn.h>
#include <elf.h>
#include <gnu/libc-version.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/loader.h"

namespace {

namespace fs = std::filesystem;

std::vector<char> ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<char>(std::istreambuf_iterator<char>(in), {});
}

void WriteAll(const std::string& path, const std::vector<char>& bytes) {
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A real shared object of this machine that has no module entry table: the
// C library the test itself runs on.  Found through a function that no
// sanitizer runtime intercepts, so a sanitized build gets the C library too,
// not the runtime (which must never be loaded twice).
std::string SomeSharedObject() {
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&gnu_get_libc_version), &info) && info.dli_fname)
        return info.dli_fname;
    return {};
}

class LoaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/qx71-loader-XXXXXX";
        dir_ = mkdtemp(pattern);
        loader_.SetProgramFolders({});
    }
    void TearDown() override { fs::remove_all(dir_); }
    std::string Module(int n) { return dir_ + "/" + platform::Loader::FileName(n); }

    std::string dir_;
    platform::Loader loader_;
};

TEST_F(LoaderTest, ErrorCodesOfBadModuleFiles) {
    const std::string so = SomeSharedObject();
    ASSERT_FALSE(so.empty());
    const std::vector<char> good = ReadAll(so);
    ASSERT_GT(good.size(), 4096u);

    Elf64_Ehdr eh{};
    std::memcpy(&eh, good.data(), sizeof eh);
    std::vector<char> headerOnly(good.begin(), good.begin() + sizeof eh);
    std::vector<char> sectionsCut(good.begin(), good.begin() + static_cast<long>(eh.e_shoff));
    std::vector<char> halfFile(good.begin(), good.begin() + static_cast<long>(good.size() / 2));
    std::vector<char> tiny(good.begin(), good.begin() + 10);  // "\x7fELF" and a few bytes

    struct Case {
        const char* what;
        std::vector<char> bytes;
        int code;
    } cases[] = {
        {"not ELF at all", std::vector<char>{'M', 'Z', 'h', 'i', 0, 0, 0, 0}, 5},
        {"empty file", {}, 5},
        {"ELF header cut short", tiny, 3},
        {"only the ELF header", headerOnly, 3},
        {"section table missing", sectionsCut, 3},
        {"cut in half", halfFile, 3},
        {"a library without the entry symbol", good, 5},
    };
    for (const Case& c : cases) {
        WriteAll(Module(1), c.bytes);
        platform::Loader fresh;
        EXPECT_EQ(fresh.Load(1, Module(1)), c.code) << c.what;
        EXPECT_EQ(fresh.Entries(1), nullptr) << c.what;
    }
}

TEST_F(LoaderTest, MissingFileAndModuleNumbers) {
    EXPECT_EQ(loader_.Load(1), 1);
    EXPECT_EQ(loader_.Load(2, Module(2)), 1);
    EXPECT_EQ(loader_.Load(0, Module(1)), 1);
    EXPECT_EQ(loader_.Load(7), 1);
    EXPECT_EQ(platform::Loader::FileName(2), "QX71OVL2.OVL");
}

TEST_F(LoaderTest, ProgramFolderIsSearchedWhenNoFileIsGiven) {
    const std::string other = dir_ + "/installed";
    fs::create_directories(other);
    WriteAll(other + "/QX71OVL2.OVL", {'n', 'o', 'p', 'e'});
    loader_.SetProgramFolders({other});
    EXPECT_EQ(loader_.Load(2), 5);  // found there (and judged), not "missing"
    // A file given is the one judged, wherever the program folder points.
    WriteAll(Module(2), {'\x7f', 'E', 'L', 'F', 1, 1, 1, 0, 0, 0});
    EXPECT_EQ(loader_.Load(2, Module(2)), 3);
    EXPECT_EQ(platform::Loader::CheckFile(Module(2)), 3);
    EXPECT_EQ(platform::Loader::CheckFile(dir_ + "/none"), 1);
}

}  // namespace

namespace {

// A module loaded once is checked again on every load: the same file
// unchanged is ready at once, a file that vanished is missing, a file that
// changed is judged anew (and a good new file loaded).
TEST_F(LoaderTest, ChangedOrVanishedFileIsCheckedAgain) {
    const std::vector<char> stub = ReadAll(QX71_STUB_MODULE);
    ASSERT_GT(stub.size(), 1024u);
    const std::string file = Module(1);
    WriteAll(file, stub);
    ASSERT_EQ(loader_.Load(1, file), 0);
    const void* table = loader_.Entries(1);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(loader_.Load(1, file), 0);
    EXPECT_EQ(loader_.Entries(1), table) << "the same file is not loaded twice";

    fs::remove(file);
    EXPECT_EQ(loader_.Load(1, file), 1);
    EXPECT_EQ(loader_.Entries(1), nullptr);

    WriteAll(file, {'h', 'e', 'l', 'l', 'o'});
    EXPECT_EQ(loader_.Load(1, file), 5);
    EXPECT_EQ(loader_.Entries(1), nullptr);

    fs::remove(file);  // a new file, as a copy over it would give
    WriteAll(file, stub);
    EXPECT_EQ(loader_.Load(1, file), 0);
    EXPECT_NE(loader_.Entries(1), nullptr);
}

}  // namespace
