// LPT1 as the BIOS printer service offers it: print a byte, read the status.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {

// BIOS printer status bits the program tests.
namespace prn {
constexpr uint8_t TimeOut = 0x01, IoError = 0x08, Selected = 0x10, OutOfPaper = 0x20;
constexpr uint8_t Ack = 0x40, NotBusy = 0x80;
constexpr uint8_t Ready = Selected | NotBusy;  // 0x90
}  // namespace prn

class Printer {
public:
    virtual ~Printer() = default;
    // Print one byte; the status after it.
    virtual uint8_t PrintByte(uint8_t ch) = 0;
    virtual uint8_t Status() = 0;
    // The program's print job is over (a `cmd:` printer ends its job here).
    // 0 when the job went through; status bits (I/O error, time-out) when
    // it failed only at its end (a file that would not close, a print
    // command that failed or hung).
    virtual uint8_t EndJob() { return 0; }
    // Why the last job failed, in the host's words ("QX71.PRN: No space
    // left on device"); empty when it did not.
    virtual std::string Problem() const { return {}; }
};

// Test backend: keeps the bytes; the status can be scripted (e.g. out of
// paper after N bytes).
class CapturePrinter : public Printer {
public:
    uint8_t PrintByte(uint8_t ch) override;
    uint8_t Status() override;
    uint8_t EndJob() override {
        ++jobs;
        return jobEndStatus;
    }
    std::string Problem() const override { return problem; }

    std::vector<uint8_t> bytes;
    uint8_t status = prn::Ready;
    // When >= 0: after this many bytes the status becomes failStatus.
    long failAfter = -1;
    uint8_t failStatus = prn::OutOfPaper;
    uint8_t jobEndStatus = 0;  // what EndJob reports
    int jobs = 0;
    std::string problem;       // what Problem reports
};

// No printer at all ("none"): every byte is refused with the status of a
// port with nothing on it, so a report is never said to have printed.
class NoPrinter : public Printer {
public:
    uint8_t PrintByte(uint8_t) override { return Status(); }
    uint8_t Status() override { return prn::TimeOut | prn::IoError; }
};

// "file:PATH": bytes appended to a host file, opened at the first byte of
// a job and closed at its end.
class FilePrinter : public Printer {
public:
    explicit FilePrinter(std::string path) : path_(std::move(path)) {}
    ~FilePrinter() override;
    uint8_t PrintByte(uint8_t ch) override;
    uint8_t Status() override { return failed_ ? prn::IoError : prn::Ready; }
    uint8_t EndJob() override;
    std::string Problem() const override { return problem_; }

private:
    void Failed(int err);
    std::string path_;
    int fd_ = -1;
    bool failed_ = false;
    std::string problem_;
};

// "device:PATH": a printer device; the status from LPGETSTATUS where the
// driver has it.
class DevicePrinter : public Printer {
public:
    explicit DevicePrinter(std::string path) : path_(std::move(path)) {}
    ~DevicePrinter() override;
    uint8_t PrintByte(uint8_t ch) override;
    uint8_t Status() override;
    uint8_t EndJob() override;

private:
    bool OpenDevice();
    std::string path_;
    int fd_ = -1;
};

// "cmd:PROGRAM ARGS": one run of PROGRAM (without a shell) per print job,
// fed the job's bytes on its standard input.  A program that cannot start
// gives an error status at once, never a hang.
class CommandPrinter : public Printer {
public:
    explicit CommandPrinter(std::vector<std::string> argv) : argv_(std::move(argv)) {}
    ~CommandPrinter() override;
    uint8_t PrintByte(uint8_t ch) override;
    // Between jobs: ready only while the program can be started, so a
    // printer command that is gone is "not ready" before a job begins.
    uint8_t Status() override;
    // Waits for the job's program (at most the job deadline below); one
    // still running then is stopped and counts as the printer's fault, and
    // one that fails (exit status not 0) fails the job.  Never leaves a
    // child behind.
    uint8_t EndJob() override;
    std::string Problem() const override { return problem_; }
    // Exit status of the last finished job's program (-1 none or killed).
    int LastExitStatus() const { return lastExit_; }
    // How long EndJob waits for the job's program (tests shorten it).
    void SetJobDeadline(int milliseconds) { jobDeadlineMs_ = milliseconds; }

private:
    bool Start();
    std::string problem_;
    int jobDeadlineMs_ = 5000;
    std::vector<std::string> argv_;
    int pipe_ = -1;
    int pid_ = -1;
    bool failed_ = false;
    uint8_t status_ = prn::Ready;
    int lastExit_ = -1;
    bool stoppedReading_ = false;  // the command closed its input before the job's end
};

// The printer for a DEST of the machine options: file:PATH | device:PATH |
// cmd:PROGRAM ARGS... | none.  nullptr with `error` set for one that cannot
// work (unknown form, a missing folder, device or program).  With
// `startWarning`, a file printer whose file cannot be written (a folder
// without write access) is made all the same and the reason ("QX71.PRN:
// Permission denied") goes into *startWarning; its jobs then fail.
std::unique_ptr<Printer> MakePrinter(const std::string& dest, std::string& error,
                                     std::string* startWarning = nullptr);

}  // namespace platform
