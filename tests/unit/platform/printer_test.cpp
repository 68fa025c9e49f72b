#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/printer.h"

namespace {

namespace fs = std::filesystem;

std::string Get(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class PrinterTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/qx71-prn-XXXXXX";
        dir_ = mkdtemp(pattern);
    }
    void TearDown() override { fs::remove_all(dir_); }
    std::string dir_;
};

TEST_F(PrinterTest, CaptureKeepsBytesAndFailsOnCue) {
    platform::CapturePrinter p;
    p.failAfter = 2;
    EXPECT_EQ(p.PrintByte('A'), platform::prn::Ready);
    EXPECT_EQ(p.PrintByte('B'), platform::prn::OutOfPaper);  // the status after the second byte
    EXPECT_EQ(p.PrintByte('C'), platform::prn::OutOfPaper);  // refused
    EXPECT_EQ(std::string(p.bytes.begin(), p.bytes.end()), "AB");
    p.EndJob();
    EXPECT_EQ(p.jobs, 1);
}

TEST_F(PrinterTest, FileAppendsJobAfterJob) {
    std::string error;
    auto p = platform::MakePrinter("file:" + dir_ + "/QX71.PRN", error);
    ASSERT_TRUE(p) << error;
    for (char c : std::string("one\n")) EXPECT_EQ(p->PrintByte(static_cast<uint8_t>(c)), platform::prn::Ready);
    p->EndJob();
    for (char c : std::string("two\n")) p->PrintByte(static_cast<uint8_t>(c));
    p->EndJob();
    EXPECT_EQ(Get(dir_ + "/QX71.PRN"), "one\ntwo\n");
}

TEST_F(PrinterTest, CommandGetsTheJobOnItsInput) {
    const std::string out = dir_ + "/job.txt";
    platform::CommandPrinter p({"tee", out});
    EXPECT_EQ(p.Status(), platform::prn::Ready);
    for (char c : std::string("page 1\f")) EXPECT_EQ(p.PrintByte(static_cast<uint8_t>(c)), platform::prn::Ready);
    EXPECT_EQ(p.EndJob(), 0);
    EXPECT_EQ(p.LastExitStatus(), 0);
    EXPECT_EQ(Get(out), "page 1\f");
}

TEST_F(PrinterTest, CommandThatTakesTheJobAndThenFailsFailsTheJob) {
    // As `lp -d` to a queue that does not exist: the whole job is read,
    // then the program says no.
    platform::CommandPrinter p({"sh", "-c", "cat >/dev/null; exit 3"});
    for (char c : std::string("page 1\f")) EXPECT_EQ(p.PrintByte(static_cast<uint8_t>(c)), platform::prn::Ready);
    EXPECT_EQ(p.EndJob(), platform::prn::IoError);
    EXPECT_EQ(p.LastExitStatus(), 3);
    // The next job starts afresh.
    EXPECT_EQ(p.Status(), platform::prn::Ready);
}

TEST_F(PrinterTest, CommandThatCannotStartFailsAtOnce) {
    platform::CommandPrinter p({dir_ + "/no-such-program", "-x"});
    // Before the job: not ready, so the program says so before printing.
    EXPECT_NE(p.Status() & platform::prn::IoError, 0);
    const auto start = std::chrono::steady_clock::now();
    const uint8_t st = p.PrintByte('A');
    EXPECT_EQ(st, platform::prn::IoError | platform::prn::TimeOut);
    EXPECT_EQ(p.PrintByte('B'), st);  // the whole job fails, no second start
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    p.EndJob();
}

TEST_F(PrinterTest, CommandThatQuitsEarlyIsAnErrorNotAHang) {
    platform::CommandPrinter p({"true"});
    uint8_t st = platform::prn::Ready;
    // `true` never reads: once it is gone the pipe breaks.
    for (int i = 0; i < 200000 && st == platform::prn::Ready; ++i) st = p.PrintByte('x');
    EXPECT_NE(st & platform::prn::IoError, 0);
    p.EndJob();
    // The broken pipe cost the job, nothing more: SIGPIPE keeps its default
    // action for the rest of the program, and none is left pending.
    struct sigaction sa {};
    ASSERT_EQ(sigaction(SIGPIPE, nullptr, &sa), 0);
    EXPECT_EQ(sa.sa_handler, SIG_DFL);
    sigset_t pending;
    sigemptyset(&pending);
    sigpending(&pending);
    EXPECT_EQ(sigismember(&pending, SIGPIPE), 0);
    sigset_t mask;
    pthread_sigmask(SIG_SETMASK, nullptr, &mask);
    EXPECT_EQ(sigismember(&mask, SIGPIPE), 0);
}

TEST_F(PrinterTest, DestinationsThatCannotWork) {
    struct Case {
        std::string dest;
        bool ok;
    } cases[] = {
        {"none", true},
        {"file:" + dir_ + "/x.prn", true},
        {"file:" + dir_ + "/missing/x.prn", false},
        {"file:/proc/qx71.prn", false},  // a folder nobody can write in, root included
        {"file:/dev/full", true},        // opens; its writes fail (below)
        {"file:", false},
        {"file:" + dir_, false},  // a folder
        {"device:" + dir_ + "/lp9", false},
        {"device:/dev/null", true},
        {"cmd:", false},
        {"cmd:no-such-program-qx71 -d x", false},
        {"cmd:cat", true},
        {"lpt:1", false},
        {"", false},
    };
    for (const Case& c : cases) {
        std::string error;
        auto p = platform::MakePrinter(c.dest, error);
        EXPECT_EQ(p != nullptr, c.ok) << c.dest << ": " << error;
        EXPECT_EQ(error.empty(), c.ok) << c.dest;
    }
    // The check at start makes no file of its own.
    std::string error;
    ASSERT_TRUE(platform::MakePrinter("file:" + dir_ + "/fresh.prn", error));
    EXPECT_FALSE(fs::exists(dir_ + "/fresh.prn"));
    if (geteuid() != 0) {
        fs::create_directory(dir_ + "/ro");
        fs::permissions(dir_ + "/ro", fs::perms::owner_read | fs::perms::owner_exec);
        EXPECT_FALSE(platform::MakePrinter("file:" + dir_ + "/ro/x.prn", error));
        EXPECT_NE(error.find("cannot be written"), std::string::npos) << error;
        fs::permissions(dir_ + "/ro", fs::perms::owner_all);
    }
    auto none = platform::MakePrinter("none", error);
    EXPECT_NE(none->PrintByte('x') & platform::prn::IoError, 0);  // nothing printed is not success
}

// A job that fails says why, in the file's or the command's words, and a
// job is never reported as printed when its end failed.
TEST_F(PrinterTest, FailedJobsSayWhy) {
    platform::FilePrinter full("/dev/full");
    EXPECT_EQ(full.PrintByte('x'), platform::prn::IoError);
    EXPECT_EQ(full.EndJob(), platform::prn::IoError);
    EXPECT_EQ(full.Problem(), "full: No space left on device");

    platform::FilePrinter good(dir_ + "/ok.prn");
    EXPECT_EQ(good.PrintByte('x'), platform::prn::Ready);
    EXPECT_EQ(good.EndJob(), 0);
    EXPECT_EQ(good.Problem(), "");

    // A command that fails: whether it has ended before the first byte
    // reaches it or only at the end of the job, the job fails and the
    // reason is its exit status.
    for (int pause : {0, 50}) {
        SCOPED_TRACE(pause);
        platform::CommandPrinter failing({"false"});
        const uint8_t first = failing.PrintByte('x');
        EXPECT_TRUE(first == platform::prn::Ready || first == platform::prn::IoError) << int(first);
        usleep(static_cast<useconds_t>(pause * 1000));  // it has ended by now
        failing.PrintByte('y');
        EXPECT_EQ(failing.EndJob(), platform::prn::IoError);
        EXPECT_EQ(failing.LastExitStatus(), 1);
        EXPECT_EQ(failing.Problem(), "false failed with exit status 1");
    }
}

// A print command that never finishes is waited for up to the deadline,
// then stopped and reaped: the printer's fault, no child left behind.
TEST_F(PrinterTest, CommandStillRunningAtTheDeadlineIsStoppedAndReaped) {
    platform::CommandPrinter p({"sleep", "30"});
    p.SetJobDeadline(300);
    EXPECT_EQ(p.PrintByte('x'), platform::prn::Ready);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(p.EndJob(), platform::prn::IoError | platform::prn::TimeOut);
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_GE(took, std::chrono::milliseconds(280));
    EXPECT_LT(took, std::chrono::seconds(3));
    EXPECT_NE(p.Problem().find("sleep did not finish the job"), std::string::npos) << p.Problem();
    int status = 0;
    errno = 0;
    EXPECT_EQ(waitpid(-1, &status, WNOHANG), -1) << "a child was left unreaped";
    EXPECT_EQ(errno, ECHILD);
    // A quick job ends the wait at once, not at the deadline.
    platform::CommandPrinter quick({"cat"});
    quick.SetJobDeadline(5000);
    quick.PrintByte('x');
    const auto t0 = std::chrono::steady_clock::now();
    EXPECT_EQ(quick.EndJob(), 0);
    EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::milliseconds(1000));
}

}  // namespace
