#include "platform/printer.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sys/syscall.h>
#include <time.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>

#if __has_include(<linux/lp.h>)
#include <linux/lp.h>
#endif

namespace platform {

namespace {

// A printer that takes no byte for this long is off line: the BIOS time-out.
constexpr int kWriteTimeoutMs = 10000;

// A write to a job program's pipe: a program that has ended must not take
// this one with it (SIGPIPE).  SIGPIPE is blocked on this thread for the
// write alone, and one that the write raised is taken off again, so that the
// rest of the program keeps the default disposition.
ssize_t WriteWithoutSigpipe(int fd, const void* data, size_t length) {
    sigset_t pipeSet, old, pending;
    sigemptyset(&pipeSet);
    sigaddset(&pipeSet, SIGPIPE);
    sigemptyset(&pending);
    sigpending(&pending);
    const bool pendingBefore = sigismember(&pending, SIGPIPE) == 1;
    pthread_sigmask(SIG_BLOCK, &pipeSet, &old);
    const ssize_t n = write(fd, data, length);
    const int err = errno;
    if (n < 0 && err == EPIPE && !pendingBefore) {
        const timespec none{0, 0};
        while (sigtimedwait(&pipeSet, nullptr, &none) < 0 && errno == EINTR) {
        }
    }
    pthread_sigmask(SIG_SETMASK, &old, nullptr);
    errno = err;
    return n;
}

bool WriteByteWithin(int fd, uint8_t ch, int timeoutMs) {
    for (;;) {
        const ssize_t n = WriteWithoutSigpipe(fd, &ch, 1);
        if (n == 1) return true;
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            struct pollfd p {fd, POLLOUT, 0};
            if (poll(&p, 1, timeoutMs) <= 0) return false;
            continue;
        }
        return false;
    }
}

std::vector<std::string> SplitWords(const std::string& s) {
    std::vector<std::string> words;
    std::string word;
    for (char c : s) {
        if (c == ' ' || c == '\t') {
            if (!word.empty()) words.push_back(word);
            word.clear();
        } else {
            word += c;
        }
    }
    if (!word.empty()) words.push_back(word);
    return words;
}

bool IsExecutable(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(path.c_str(), X_OK) == 0;
}

// Whether execvp would find PROGRAM (a path, or a name on PATH).
bool ProgramFound(const std::string& program) {
    if (program.find('/') != std::string::npos) return IsExecutable(program);
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/bin:/bin";
    std::size_t start = 0;
    while (start <= dirs.size()) {
        std::size_t end = dirs.find(':', start);
        if (end == std::string::npos) end = dirs.size();
        std::string dir = dirs.substr(start, end - start);
        if (dir.empty()) dir = ".";
        if (IsExecutable(dir + "/" + program)) return true;
        start = end + 1;
    }
    return false;
}

bool IsDir(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

uint64_t MonotonicMillis() {
    struct timespec ts {};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<uint64_t>(ts.tv_sec) * 1000u + static_cast<uint64_t>(ts.tv_nsec) / 1000000u;
}

}  // namespace

// --- capture ---------------------------------------------------------------

uint8_t CapturePrinter::PrintByte(uint8_t ch) {
    if (failAfter >= 0 && static_cast<long>(bytes.size()) >= failAfter) return failStatus;
    bytes.push_back(ch);
    return Status();
}

uint8_t CapturePrinter::Status() {
    if (failAfter >= 0 && static_cast<long>(bytes.size()) >= failAfter) return failStatus;
    return status;
}

// --- file: -----------------------------------------------------------------

FilePrinter::~FilePrinter() { EndJob(); }

void FilePrinter::Failed(int err) {
    failed_ = true;
    const auto slash = path_.rfind('/');
    problem_ = (slash == std::string::npos ? path_ : path_.substr(slash + 1)) + ": " + std::strerror(err);
}

uint8_t FilePrinter::PrintByte(uint8_t ch) {
    if (fd_ < 0 && !failed_) {
        problem_.clear();  // a new job
        fd_ = open(path_.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
        if (fd_ < 0) Failed(errno);
    }
    if (failed_) return prn::IoError;
    if (!WriteByteWithin(fd_, ch, kWriteTimeoutMs)) {
        Failed(errno ? errno : EIO);
        return prn::IoError;
    }
    return prn::Ready;
}

uint8_t FilePrinter::EndJob() {
    uint8_t result = failed_ ? prn::IoError : 0;
    // The file system may report a failed write only at the close (a full
    // disk, a network folder): the job has not been printed then.
    if (fd_ >= 0 && close(fd_) != 0 && !failed_) {
        Failed(errno);
        result = prn::IoError;
    }
    fd_ = -1;
    failed_ = false;  // the next job tries the file again
    return result;
}

// --- device: ---------------------------------------------------------------

DevicePrinter::~DevicePrinter() { EndJob(); }

bool DevicePrinter::OpenDevice() {
    if (fd_ < 0) fd_ = open(path_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    return fd_ >= 0;
}

uint8_t DevicePrinter::Status() {
    if (!OpenDevice()) return prn::TimeOut | prn::IoError;
#ifdef LPGETSTATUS
    int st = 0;
    if (ioctl(fd_, LPGETSTATUS, &st) == 0) {
        // The port's status register as the BIOS reports it: the error and
        // acknowledge lines are active low on the wire.
        return static_cast<uint8_t>((st & 0xF8) ^ 0x48);
    }
#endif
    return prn::Ready;  // a driver without status (USB printer class)
}

uint8_t DevicePrinter::PrintByte(uint8_t ch) {
    if (!OpenDevice()) return prn::TimeOut | prn::IoError;
    if (!WriteByteWithin(fd_, ch, kWriteTimeoutMs)) return prn::TimeOut | Status();
    return Status();
}

uint8_t DevicePrinter::EndJob() {
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
    return 0;
}

// --- cmd: ------------------------------------------------------------------

CommandPrinter::~CommandPrinter() { EndJob(); }

bool CommandPrinter::Start() {
    if (argv_.empty()) return false;
    int data[2];
    int report[2];  // closed by exec; an errno comes through it if exec fails
    if (pipe2(data, O_CLOEXEC) != 0) return false;
    if (pipe2(report, O_CLOEXEC) != 0) {
        close(data[0]);
        close(data[1]);
        return false;
    }
    // A job program that dies must not take the program with it: the
    // writes to it block SIGPIPE for themselves (WriteWithoutSigpipe).
    std::vector<char*> args;
    for (std::string& a : argv_) args.push_back(a.data());
    args.push_back(nullptr);

    const pid_t pid = fork();
    if (pid < 0) {
        close(data[0]);
        close(data[1]);
        close(report[0]);
        close(report[1]);
        return false;
    }
    if (pid == 0) {
        // Child: the job on stdin; its chatter ("request id is ...") must
        // not land on the program's screen.
        dup2(data[0], 0);
        const int devnull = open("/dev/null", O_WRONLY);
        if (devnull >= 0) {
            dup2(devnull, 1);
            dup2(devnull, 2);
        }
        execvp(args[0], args.data());
        const int err = errno;
        ssize_t ignored = write(report[1], &err, sizeof err);
        (void)ignored;
        _exit(127);
    }
    close(data[0]);
    close(report[1]);
    int err = 0;
    ssize_t got;
    do {
        got = read(report[0], &err, sizeof err);
    } while (got < 0 && errno == EINTR);
    close(report[0]);
    if (got > 0) {  // exec failed
        close(data[1]);
        int status = 0;
        waitpid(pid, &status, 0);
        return false;
    }
    // Without it a job program that stops reading would hang the program
    // on a full pipe instead of timing out: no job then.
    const int flags = fcntl(data[1], F_GETFL);
    if (flags < 0 || fcntl(data[1], F_SETFL, flags | O_NONBLOCK) != 0) {
        close(data[1]);  // the program sees the end of its input
        kill(pid, SIGTERM);
        int status = 0;
        waitpid(pid, &status, 0);
        return false;
    }
    pipe_ = data[1];
    pid_ = pid;
    return true;
}

uint8_t CommandPrinter::Status() {
    if (pipe_ < 0 && !failed_)
        return !argv_.empty() && ProgramFound(argv_[0]) ? prn::Ready : (prn::IoError | prn::TimeOut);
    return status_;
}

uint8_t CommandPrinter::PrintByte(uint8_t ch) {
    if (failed_) return status_;
    if (pipe_ < 0) {
        problem_.clear();  // a new job
        if (!Start()) {
            failed_ = true;
            status_ = prn::IoError | prn::TimeOut;
            problem_ = argv_.empty() ? "no print command" : argv_[0] + " cannot be started";
            return status_;
        }
    }
    if (!WriteByteWithin(pipe_, ch, kWriteTimeoutMs)) {
        // The program stopped reading (it ended, or hangs): the job fails.
        failed_ = true;
        const bool ended = errno == EPIPE;
        status_ = ended ? prn::IoError : (prn::IoError | prn::TimeOut);
        problem_ = argv_[0] + (ended ? " stopped reading the job" : " takes no more of the job");
        // A command that ended on its own (a queue that does not exist)
        // tells why by its exit status, which the end of the job reports.
        stoppedReading_ = ended;
        return status_;
    }
    status_ = prn::Ready;
    return status_;
}

uint8_t CommandPrinter::EndJob() {
    // A job that failed while it was fed has said so already.
    uint8_t result = failed_ ? status_ : 0;
    if (pipe_ >= 0) close(pipe_);
    pipe_ = -1;
    if (pid_ > 0) {
        // The program sees the end of its input and finishes.  Waited for on
        // a process descriptor, so the wait ends the moment it does.
        lastExit_ = -1;
        const int pidfd = static_cast<int>(syscall(SYS_pidfd_open, pid_, 0));
        int status = 0;
        pid_t done = waitpid(pid_, &status, WNOHANG);
        const uint64_t deadline = MonotonicMillis() + static_cast<uint64_t>(jobDeadlineMs_);
        while (done == 0) {
            const uint64_t now = MonotonicMillis();
            if (now >= deadline) break;
            const int left = static_cast<int>(std::min<uint64_t>(deadline - now, 10000));
            if (pidfd >= 0) {
                struct pollfd p {pidfd, POLLIN, 0};
                poll(&p, 1, left);
            } else {
                const struct timespec step {0, 10 * 1000 * 1000};
                nanosleep(&step, nullptr);
            }
            done = waitpid(pid_, &status, WNOHANG);
        }
        if (pidfd >= 0) close(pidfd);
        if (done == 0) {
            // Still running: the printer (its command) is at fault.  It is
            // stopped and reaped, so no child is left behind.
            kill(pid_, SIGTERM);
            const uint64_t grace = MonotonicMillis() + 1000;
            while ((done = waitpid(pid_, &status, WNOHANG)) == 0 && MonotonicMillis() < grace) {
                const struct timespec step {0, 10 * 1000 * 1000};
                nanosleep(&step, nullptr);
            }
            if (done == 0) {
                kill(pid_, SIGKILL);
                waitpid(pid_, &status, 0);
            }
            problem_ = argv_[0] + " did not finish the job within " + std::to_string(jobDeadlineMs_ / 1000) +
                       " s; stopped";
            result = prn::IoError | prn::TimeOut;
        } else if (done == pid_) {
            lastExit_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            // Only a program that ended well has taken the job (`lp` to a
            // queue that does not exist reads it and then fails).
            if (lastExit_ != 0 && (result == 0 || stoppedReading_)) {
                problem_ = argv_[0] + (WIFEXITED(status) ? " failed with exit status " + std::to_string(lastExit_)
                                                         : std::string(" was killed"));
                result = prn::IoError;
            }
        }
        pid_ = -1;
    }
    failed_ = false;
    stoppedReading_ = false;
    status_ = prn::Ready;
    return result;
}

// --- the DEST of the machine options -----------------------------------------

std::unique_ptr<Printer> MakePrinter(const std::string& dest, std::string& error, std::string* startWarning) {
    error.clear();
    if (startWarning) startWarning->clear();
    if (dest == "none") return std::make_unique<NoPrinter>();
    if (dest.rfind("file:", 0) == 0) {
        const std::string path = dest.substr(5);
        if (path.empty()) {
            error = "file: needs a path";
            return nullptr;
        }
        const auto slash = path.rfind('/');
        const std::string dir = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
        if (!IsDir(dir)) {
            error = "no such folder: " + dir;
            return nullptr;
        }
        if (IsDir(path)) {
            error = path + " is a folder";
            return nullptr;
        }
        // Appended to: the file must open for writing, or be made in its
        // folder.  Tried here (a file made only for the try is removed
        // again), so a destination that cannot work is caught at start, not
        // at the first print.
        struct stat st {};
        const bool exists = stat(path.c_str(), &st) == 0;
        const int fd = open(path.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC | (exists ? 0 : O_CREAT | O_EXCL), 0666);
        if (fd < 0) {
            const int err = errno;
            // The default printer file in a bench folder the user may not
            // write: the program still starts (its jobs fail, each with
            // the file's error), and the caller says so once.
            if (startWarning) {
                const auto name = path.rfind('/');
                *startWarning = (name == std::string::npos ? path : path.substr(name + 1)) + ": " + std::strerror(err);
                return std::make_unique<FilePrinter>(path);
            }
            error = path + " cannot be written: " + std::strerror(err);
            return nullptr;
        }
        close(fd);
        if (!exists) unlink(path.c_str());
        return std::make_unique<FilePrinter>(path);
    }
    if (dest.rfind("device:", 0) == 0) {
        const std::string path = dest.substr(7);
        struct stat st {};
        if (path.empty() || stat(path.c_str(), &st) != 0) {
            error = "no such device: " + path;
            return nullptr;
        }
        if (S_ISDIR(st.st_mode)) {
            error = path + " is a folder";
            return nullptr;
        }
        return std::make_unique<DevicePrinter>(path);
    }
    if (dest.rfind("cmd:", 0) == 0) {
        std::vector<std::string> argv = SplitWords(dest.substr(4));
        if (argv.empty()) {
            error = "cmd: needs a program";
            return nullptr;
        }
        if (!ProgramFound(argv[0])) {
            error = "no such program: " + argv[0];
            return nullptr;
        }
        return std::make_unique<CommandPrinter>(std::move(argv));
    }
    error = "unknown printer \"" + dest + "\" (file:PATH, device:PATH, cmd:PROGRAM ARGS or none)";
    return nullptr;
}

}  // namespace platform
