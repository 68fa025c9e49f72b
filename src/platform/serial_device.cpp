// termios2 is used directly (not <termios.h>), since only it carries an
// arbitrary rate: 115200 / 121 = 952 baud is no standard speed.
#include "platform/serial_device.h"

#include <asm/termbits.h>
#include <fcntl.h>
#include <linux/serial.h>
#include <poll.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <climits>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/exit_guard.h"
#include "platform/machine.h"

namespace platform {

namespace {

uint64_t HostMicros() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<uint64_t>(ts.tv_sec) * 1000000u + static_cast<uint64_t>(ts.tv_nsec) / 1000u;
}

uint32_t RateOf(uint16_t divisor) { return divisor ? 115200u / divisor : 0; }

// Within 1%: the bus needs both ends close together, and an adapter that
// rounds 952 to 1200 or 7680 to 9600 is far outside that.
bool RateClose(uint32_t got, uint32_t wanted) {
    uint32_t diff = got > wanted ? got - wanted : wanted - got;
    return wanted && diff * 100u <= wanted;
}

void MakeTermios(termios2& t, uint32_t rate, uint8_t lcr) {
    t.c_iflag = INPCK | PARMRK;  // errors marked 0xFF 0x00 ch; a real 0xFF doubled
    t.c_oflag = 0;
    t.c_lflag = 0;
    tcflag_t size = CS8;
    switch (lcr & 0x03) {
    case 0: size = CS5; break;
    case 1: size = CS6; break;
    case 2: size = CS7; break;
    default: size = CS8; break;
    }
    t.c_cflag = CREAD | CLOCAL | BOTHER | size;
    if (lcr & 0x04) t.c_cflag |= CSTOPB;
    if (lcr & 0x08) {
        t.c_cflag |= PARENB;
        if (!(lcr & 0x10)) t.c_cflag |= PARODD;
    }
    t.c_ispeed = rate;
    t.c_ospeed = rate;
    t.c_cc[VMIN] = 0;
    t.c_cc[VTIME] = 0;
}

// Sets each bus rate in the bus format, reads back what the driver made,
// and puts `original` back.  Empty when both rates are made.
std::string BusRateProblem(int fd, const termios2& original) {
    std::string note;
    for (uint32_t rate : {952u, 7680u}) {
        termios2 t = original, back{};
        MakeTermios(t, rate, 0x1A);
        if (ioctl(fd, TCSETS2, &t) != 0 || ioctl(fd, TCGETS2, &back) != 0) continue;
        if (RateClose(back.c_ospeed, rate)) continue;
        if (!note.empty()) note += "; ";
        note += "the driver makes " + std::to_string(back.c_ospeed) + " baud for " + std::to_string(rate);
    }
    ioctl(fd, TCSETS2, &original);
    if (!note.empty()) note += " (check the adapter with --check-port; --slow-bus if only 7680 fails)";
    return note;
}

// The port's lock, as serial programs on Linux take it, so that two programs
// (or the port check and a program) never share a bus: a UUCP lock file
// LCK..NAME in the system's lock folder holding the owner's process number,
// and flock on the device itself.  A lock file whose process is gone is
// stale and taken over; a lock folder the user may not write in leaves the
// flock alone to guard the port.
class PortLock {
public:
    ~PortLock() { Release(); }

    // Empty when the port is ours now; else why not ("in use by process N").
    std::string Take(const std::string& path, int fd) {
        Release();
        char real[PATH_MAX];
        const std::string device = realpath(path.c_str(), real) ? std::string(real) : path;
        std::string name = device.rfind("/dev/", 0) == 0 ? device.substr(5) : device;
        for (char& c : name)
            if (c == '/') c = '_';
        const std::string dir = access("/run/lock", W_OK) == 0 ? "/run/lock" : "/var/lock";
        lockFile_ = dir + "/LCK.." + name;
        for (int tries = 0; tries < 3; ++tries) {
            const int holder = Holder(lockFile_);
            if (holder > 0 && holder != getpid()) {
                lockFile_.clear();
                return "in use by process " + std::to_string(holder);
            }
            if (holder == getpid()) break;  // ours already (opened again)
            if (holder < 0) unlink(lockFile_.c_str());  // stale
            const std::string mine = lockFile_ + "." + std::to_string(getpid());
            const int lf = open(mine.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
            if (lf < 0) {
                lockFile_.clear();  // no lock files here: the flock guards alone
                break;
            }
            char text[16];
            const int n = std::snprintf(text, sizeof text, "%10d\n", static_cast<int>(getpid()));
            const bool written = write(lf, text, static_cast<size_t>(n)) == n;
            close(lf);
            const bool linked = written && link(mine.c_str(), lockFile_.c_str()) == 0;
            unlink(mine.c_str());
            if (linked) {
                ownFile_ = true;
                // Kept as plain characters for a signal handler.
                const size_t n = lockFile_.size() < sizeof lockPath_ - 1 ? lockFile_.size() : sizeof lockPath_ - 1;
                std::memcpy(lockPath_, lockFile_.data(), n);
                lockPath_[n] = 0;
                break;
            }
            if (!written) {
                lockFile_.clear();
                break;
            }
        }
        if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
            Release();
            const int holder = FlockHolder(fd);
            return holder > 0 ? "in use by process " + std::to_string(holder) : "in use by another program";
        }
        return {};
    }

    void Release() {
        if (ownFile_ && Holder(lockFile_) == getpid()) unlink(lockFile_.c_str());
        ownFile_ = false;
        lockFile_.clear();
        lockPath_[0] = 0;
    }

    // From a signal handler: only the lock file this process made goes,
    // by the path kept when it was made (no strings, no reading it back).
    void ReleaseForSignal() {
        if (ownFile_ && lockPath_[0]) unlink(lockPath_);
        ownFile_ = false;
    }

private:
    // The process named in a lock file: > 0 alive, -1 gone (stale), 0 none.
    static int Holder(const std::string& file) {
        const int lf = open(file.c_str(), O_RDONLY | O_CLOEXEC);
        if (lf < 0) return 0;
        char text[64] = {0};
        const ssize_t n = read(lf, text, sizeof text - 1);
        close(lf);
        if (n <= 0) return -1;
        const long pid = std::strtol(text, nullptr, 10);
        if (pid <= 0) return -1;
        return kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM ? static_cast<int>(pid) : -1;
    }

    // Who holds the flock of the device, from /proc/locks (0 when unknown).
    static int FlockHolder(int fd) {
        struct stat st {};
        if (fstat(fd, &st) != 0) return 0;
        std::FILE* f = std::fopen("/proc/locks", "r");
        if (!f) return 0;
        char line[256];
        int found = 0;
        while (!found && std::fgets(line, sizeof line, f)) {
            char kind[16], mode[16], access[16], where[64];
            int pid = 0;
            if (std::sscanf(line, "%*s %15s %15s %15s %d %63s", kind, mode, access, &pid, where) != 5) continue;
            const char* inode = std::strrchr(where, ':');
            if (std::strcmp(kind, "FLOCK") == 0 && inode &&
                std::strtoull(inode + 1, nullptr, 10) == static_cast<unsigned long long>(st.st_ino))
                found = pid;
        }
        std::fclose(f);
        return found;
    }

    std::string lockFile_;
    char lockPath_[PATH_MAX] = {};
    bool ownFile_ = false;
};

// Opens a device for the bus, or says why it is not ours to take: missing,
// in use (another program holds its lock or its exclusive open), no
// permission.
// `exclusiveSet` tells whether this open set the exclusive mode (only then
// is it cleared again).
int OpenForBus(const std::string& path, PortLock& lock, std::string& why, bool& inUse, bool& exclusiveSet) {
    inUse = exclusiveSet = false;
    const int fd = open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        inUse = errno == EBUSY;
        why = inUse ? "in use by another program" : std::strerror(errno);
        return -1;
    }
    why = lock.Take(path, fd);
    if (!why.empty()) {
        inUse = true;
        close(fd);
        return -1;
    }
    // Exclusive: nobody else opens the bus in the middle of a transfer.  A
    // port found exclusive already, while nobody holds its lock, was left
    // so by a program that could not clear it (killed with SIGKILL): it is
    // used as it is, and its exclusive mode, not set here, is left alone.
    int exclusive = 0;
    if (ioctl(fd, TIOCGEXCL, &exclusive) == 0 && exclusive) return fd;
    exclusiveSet = ioctl(fd, TIOCEXCL) == 0;
    return fd;
}

class DeviceLine : public SerialLine {
public:
    explicit DeviceLine(std::string path) : path_(std::move(path)) { Open(); }
    ~DeviceLine() override { Restore(); }

    bool Present() override {
        if (fd_ >= 0) return true;
        const uint64_t now = HostMicros();
        // A missing adapter is looked for again at most once a second.
        if (lastTry_ != 0 && now - lastTry_ < 1000000u) return false;
        Open();
        return fd_ >= 0;
    }

    void Configure(uint16_t divisor, uint8_t lcr) override {
        divisor_ = divisor;
        lcr_ = static_cast<uint8_t>(lcr & 0x7F);
        configured_ = true;
        Apply();
    }

    // Never blocks: a character the driver will not take now ("try again")
    // waits in `pending_` and goes out while the program waits on the line,
    // so the caller's own deadline (the echo window) still ends the wait.
    void Transmit(uint8_t ch) override {
        if (fd_ < 0 || !rateOk_) return;  // nothing goes out: no echo either
        pending_.push_back(ch);
        Flush();
    }

    bool Receive(uint8_t& ch, uint8_t& errors) override {
        Fill();
        if (queue_.empty()) return false;
        ch = queue_.front().ch;
        errors = queue_.front().errors;
        lastArrival_ = queue_.front().time;
        queue_.pop_front();
        return true;
    }

    uint64_t LastArrivalMicros() const override { return lastArrival_; }

    bool WaitForInput(uint64_t deadline) override {
        Flush();
        Fill();
        if (!queue_.empty()) return true;
        Clock& clock = *Pc().clock;
        if (fd_ < 0 || clock.IsVirtual()) {
            clock.WaitUntil(deadline);
            Flush();
            Fill();
            return !queue_.empty();
        }
        for (;;) {
            const uint64_t now = clock.NowMicros();
            if (deadline <= now || fd_ < 0) break;
            const uint64_t us = deadline - now;
            timespec ts{static_cast<time_t>(us / 1000000u), static_cast<long>(us % 1000000u) * 1000};
            pollfd p{fd_, static_cast<short>(POLLIN | (pending_.empty() ? 0 : POLLOUT)), 0};
            const int n = ppoll(&p, 1, &ts, nullptr);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            if ((p.revents & (POLLHUP | POLLERR | POLLNVAL)) && !(p.revents & (POLLIN | POLLOUT))) {
                Lost(EIO);
                break;
            }
            if (p.revents & POLLOUT) Flush();
            if (p.revents & POLLIN) break;
        }
        Fill();
        // Let the program's time listeners see the time that went by.
        clock.WaitUntil(clock.NowMicros());
        return !queue_.empty();
    }

    void Restore() override {
        if (fd_ < 0) return;
        if (haveOriginal_) ioctl(fd_, TCSETS2, &original_);
        if (lowLatencySet_) ioctl(fd_, TIOCSSERIAL, &originalSerial_);
        if (exclusiveSet_) ioctl(fd_, TIOCNXCL);
        exclusiveSet_ = false;
        close(fd_);
        lock_.Release();
        fd_ = -1;
        pending_.clear();
        lastTry_ = 0;  // opened again at once if the program goes on
    }

    // Async-signal-safe: write(2), poll(2), read(2), ioctl(2), close(2),
    // unlink(2) and clock_gettime on members prepared earlier.
    void EndForSignal(const uint8_t* frame, int length, int waitMillis) override {
        // The program's own clean-up, should it still run, finds it closed.
        const int fd = fd_.exchange(-1);
        if (fd < 0) return;
        if (frame && length > 0 && rateOk_) SendAndAwaitAnswer(fd, frame, length, waitMillis);
        if (haveOriginal_) ioctl(fd, TCSETS2, &original_);
        if (lowLatencySet_) ioctl(fd, TIOCSSERIAL, &originalSerial_);
        if (exclusiveSet_) ioctl(fd, TIOCNXCL);
        close(fd);
        lock_.ReleaseForSignal();
    }

    std::string Problem() override { return problem_.empty() ? rateNote_ : problem_; }
    bool InUse() const override { return fd_ < 0 && inUse_; }

private:
    struct Rx {
        uint8_t ch, errors;
        uint64_t time;  // when the driver gave it to us (not earlier than its arrival)
    };

    void Open() {
        lastTry_ = HostMicros();
        if (lastTry_ == 0) lastTry_ = 1;
        std::string why;
        const int fd = OpenForBus(path_, lock_, why, inUse_, exclusiveSet_);
        if (fd < 0) {
            problem_ = path_ + ": " + why;
            return;
        }
        haveOriginal_ = ioctl(fd, TCGETS2, &original_) == 0;
        // Many adapters round 952 and 7680 baud to standard rates; learn it
        // now, so the launcher can say so before a radio is at stake rather
        // than the bus failing later with no echo.
        rateNote_ = haveOriginal_ ? BusRateProblem(fd, original_) : std::string();
        if (!rateNote_.empty()) rateNote_ = path_ + ": " + rateNote_;
        lowLatencySet_ = false;
        if (ioctl(fd, TIOCGSERIAL, &originalSerial_) == 0) {
            serial_struct s = originalSerial_;
            s.flags |= ASYNC_LOW_LATENCY;
            lowLatencySet_ = ioctl(fd, TIOCSSERIAL, &s) == 0;
        }
        fd_ = fd;
        problem_.clear();
        markState_ = 0;
        queue_.clear();
        pending_.clear();
        if (configured_) Apply();
    }

    void Apply() {
        if (fd_ < 0) return;
        termios2 t = original_;
        const uint32_t rate = RateOf(divisor_);
        MakeTermios(t, rate, lcr_);
        parity_ = (lcr_ & 0x08) != 0;
        if (ioctl(fd_, TCSETS2, &t) != 0) {
            problem_ = path_ + ": the driver refuses the line settings";
            rateOk_ = false;
            return;
        }
        termios2 back{};
        rateOk_ = ioctl(fd_, TCGETS2, &back) == 0 && RateClose(back.c_ospeed, rate);
        if (!rateOk_) {
            problem_ = path_ + ": the driver makes " + std::to_string(back.c_ospeed) + " baud for " +
                       std::to_string(rate) + "; check the adapter with --check-port";
        } else {
            problem_.clear();
        }
    }

    static int64_t MonotonicMillis() {
        timespec ts{};
        clock_gettime(CLOCK_MONOTONIC, &ts);
        return static_cast<int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
    }

    // The frame out at the rate the line is at, then its echo and the
    // radio's answer in (a response start character and the characters
    // after it), or the time runs out.  What comes back is not judged: the
    // program is ending either way.  Before it, what the program had
    // handed the driver goes out and the bus is quiet for as long as
    // before every frame: the signal may have come in the middle of a
    // frame or of the radio's answer, and a reset close behind either is
    // not heard.
    static void SendAndAwaitAnswer(int fd, const uint8_t* frame, int length, int waitMillis) {
        uint8_t scratch[128];
        const int64_t quietDeadline = MonotonicMillis() + kSignalQuietBudgetMillis;
        for (;;) {
            int queued = 0;
            if (ioctl(fd, TIOCOUTQ, &queued) != 0 || queued <= 0) break;
            if (MonotonicMillis() >= quietDeadline) break;
            const timespec tick{0, 2000000};
            nanosleep(&tick, nullptr);
            while (read(fd, scratch, sizeof scratch) > 0) {
            }
        }
        int64_t quietSince = MonotonicMillis();
        for (;;) {
            const int64_t now = MonotonicMillis();
            if (now - quietSince >= kSignalQuietMillis || now >= quietDeadline) break;
            pollfd p{fd, POLLIN, 0};
            const int r = poll(&p, 1, static_cast<int>(kSignalQuietMillis - (now - quietSince)));
            if (r < 0 && errno == EINTR) continue;
            if (r < 0) break;
            if (r > 0 && (p.revents & POLLIN)) {
                if (read(fd, scratch, sizeof scratch) > 0) quietSince = MonotonicMillis();
                else break;
            } else if (r > 0) {
                break;  // hung up or in error: nothing to wait for
            }
        }
        while (read(fd, scratch, sizeof scratch) > 0) {
        }  // what the program had not read yet
        const int64_t deadline = MonotonicMillis() + waitMillis;
        int sent = 0;
        while (sent < length) {
            const ssize_t n = write(fd, frame + sent, static_cast<size_t>(length - sent));
            if (n > 0) {
                sent += static_cast<int>(n);
                continue;
            }
            if (n < 0 && errno != EINTR && errno != EAGAIN) return;
            const int64_t left = deadline - MonotonicMillis();
            if (left <= 0) return;
            pollfd p{fd, POLLOUT, 0};
            poll(&p, 1, static_cast<int>(left));
        }
        // Echo (length characters) and an answer of one data byte (15).
        const int wanted = length + 15;
        int got = 0;
        while (got < wanted) {
            const int64_t left = deadline - MonotonicMillis();
            if (left <= 0) return;
            pollfd p{fd, POLLIN, 0};
            const int r = poll(&p, 1, static_cast<int>(left));
            if (r < 0 && errno == EINTR) continue;
            if (r <= 0 || !(p.revents & POLLIN)) return;
            const ssize_t n = read(fd, scratch, sizeof scratch);
            if (n <= 0) return;
            got += static_cast<int>(n);
        }
    }

    void Lost(int err) {
        problem_ = path_ + ": " + std::strerror(err);
        // Unplugged: nothing to put back; the next use looks for it again.
        close(fd_);
        lock_.Release();
        exclusiveSet_ = false;
        fd_ = -1;
        haveOriginal_ = false;
        lowLatencySet_ = false;
        queue_.clear();
        pending_.clear();
    }

    // Hands what is waiting to the driver, as far as it takes it.
    void Flush() {
        while (fd_ >= 0 && !pending_.empty()) {
            const ssize_t n = write(fd_, pending_.data(), pending_.size());
            if (n > 0) {
                pending_.erase(0, static_cast<size_t>(n));
                continue;
            }
            if (n < 0 && errno == EINTR) continue;
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
            Lost(errno);
            return;
        }
    }

    void Fill() {
        if (fd_ < 0) return;
        uint8_t buf[256];
        for (;;) {
            ssize_t n = read(fd_, buf, sizeof buf);
            if (n > 0) {
                takenAt_ = Pc().clock->NowMicros();
                for (ssize_t i = 0; i < n; ++i) Take(buf[i]);
                if (n < static_cast<ssize_t>(sizeof buf)) return;
                continue;
            }
            // A tty in raw mode with no character waiting reads 0 bytes: that
            // is no data, not the end.  A device that went away shows as a
            // hang-up (see WaitForInput) or a read or write error.
            if (n == 0) return;
            if (n < 0 && (errno == EINTR)) continue;
            if (n < 0 && errno == EAGAIN) return;
            Lost(errno);
            return;
        }
    }

    // Undo the driver's marks: 0xFF 0xFF is a 0xFF; 0xFF 0x00 c is c with a
    // parity or framing error (the driver does not say which: with parity on
    // it counts as a parity error); 0xFF 0x00 0x00 is a break.
    void Take(uint8_t b) {
        if (queue_.size() > 4096) queue_.pop_front();  // nobody reads: keep the newest
        switch (markState_) {
        case 0:
            if (b == 0xFF) markState_ = 1;
            else queue_.push_back({b, 0, takenAt_});
            return;
        case 1:
            if (b == 0xFF) {
                queue_.push_back({0xFF, 0, takenAt_});
                markState_ = 0;
            } else if (b == 0x00) {
                markState_ = 2;
            } else {
                queue_.push_back({0xFF, 0, takenAt_});
                queue_.push_back({b, 0, takenAt_});
                markState_ = 0;
            }
            return;
        default:
            markState_ = 0;
            if (b == 0x00) queue_.push_back({0x00, static_cast<uint8_t>(lsr::FramingError | lsr::BreakInterrupt), takenAt_});
            else queue_.push_back({b, parity_ ? lsr::ParityError : lsr::FramingError, takenAt_});
            return;
        }
    }

    std::string path_;
    // Taken by a signal handler (EndForSignal) at any moment: one atomic
    // exchange, so the handler and the program never both own it.
    std::atomic<int> fd_{-1};
    static_assert(std::atomic<int>::is_always_lock_free);
    PortLock lock_;
    bool inUse_ = false, exclusiveSet_ = false;
    uint64_t lastTry_ = 0;
    termios2 original_{};
    bool haveOriginal_ = false;
    serial_struct originalSerial_{};
    bool lowLatencySet_ = false;
    uint16_t divisor_ = 12;
    uint8_t lcr_ = 0x03;
    bool configured_ = false;
    bool rateOk_ = true;
    bool parity_ = false;
    int markState_ = 0;
    std::deque<Rx> queue_;
    uint64_t takenAt_ = 0, lastArrival_ = 0;
    std::string pending_;  // sent by the program, not yet taken by the driver
    std::string problem_;
    std::string rateNote_;  // a bus rate the driver cannot make, found at open
};

}  // namespace

std::unique_ptr<SerialLine> OpenSerialDevice(const std::string& path) {
    return std::make_unique<DeviceLine>(path);
}

PortCheck CheckSerialDevice(const std::string& path) {
    PortCheck c;
    struct stat st {};
    if (stat(path.c_str(), &st) != 0) {
        c.openError = std::strerror(errno);
        c.missing = errno == ENOENT || errno == ENOTDIR;
        return c;
    }
    if (!S_ISCHR(st.st_mode)) {
        c.notSerial = true;
        return c;
    }
    PortLock lock;
    std::string why;
    bool inUse = false, exclusiveSet = false;
    const int fd = OpenForBus(path, lock, why, inUse, exclusiveSet);
    if (fd < 0) {
        c.inUse = inUse;
        c.openError = why;
        return c;
    }
    termios2 original{};
    const bool haveOriginal = ioctl(fd, TCGETS2, &original) == 0;
    if (!haveOriginal || !isatty(fd)) {
        // /dev/null and the like: a character device without line settings.
        c.notSerial = true;
        if (exclusiveSet) ioctl(fd, TIOCNXCL);
        close(fd);
        return c;
    }
    c.opened = true;
    int exclusive = 0;
    c.exclusive = ioctl(fd, TIOCGEXCL, &exclusive) == 0 && exclusive;
    char real[PATH_MAX];
    const std::string device = realpath(path.c_str(), real) ? std::string(real) : path;
    c.isPty = device.rfind("/dev/pts/", 0) == 0 || major(st.st_rdev) == 136;
    auto tryRate = [&](uint32_t rate, uint32_t& got) {
        termios2 t = original;
        MakeTermios(t, rate, 0x1A);
        termios2 back{};
        if (ioctl(fd, TCSETS2, &t) == 0 && ioctl(fd, TCGETS2, &back) == 0) {
            got = back.c_ospeed;
            c.sevenEven = (back.c_cflag & CSIZE) == CS7 && (back.c_cflag & PARENB) && !(back.c_cflag & PARODD);
            c.errorMarks = (back.c_iflag & (INPCK | PARMRK)) == (INPCK | PARMRK) && !(back.c_iflag & (IGNPAR | ISTRIP));
        }
    };
    tryRate(952, c.slowRate);
    tryRate(7680, c.fastRate);
    serial_struct original_s{};
    if (ioctl(fd, TIOCGSERIAL, &original_s) == 0) {
        c.hasSerialSettings = true;
        serial_struct s = original_s;
        s.flags |= ASYNC_LOW_LATENCY;
        serial_struct back{};
        if (ioctl(fd, TIOCSSERIAL, &s) == 0 && ioctl(fd, TIOCGSERIAL, &back) == 0) {
            c.lowLatency = (back.flags & ASYNC_LOW_LATENCY) != 0;
            if (!c.lowLatency) c.lowLatencyNote = "the driver ignores the switch";
        } else {
            c.lowLatencyNote = std::strerror(errno);
        }
        ioctl(fd, TIOCSSERIAL, &original_s);
    } else {
        c.lowLatencyNote = "the driver has no serial settings (" + std::string(std::strerror(errno)) + ")";
    }
    ioctl(fd, TCSETS2, &original);
    if (exclusiveSet) ioctl(fd, TIOCNXCL);
    close(fd);
    return c;
}

}  // namespace platform
