// The archive index at 100,000 records: FindSerial (a serial number that is
// not there, so the whole file is scanned) and ReadIndexPage over every
// page, walked both ways the selection screen walks them (PgUp from the
// first page to the last, PgDn from the last back to the first), each
// against one plain sequential read of the same file through the same
// virtual PC files (64 KiB reads).  A page points into the window it was
// read with and decodes a record when asked, so two more walks show what
// taking from the pages costs: the 40 serial numbers of each (what the
// selection screen draws) and every field of every record (what the
// printed list takes).  The file is read once first, so every figure comes
// from the page cache.  The runs of each kind take turns, so a busy moment
// of the shared machine falls on all of them alike; the median and the best
// run are printed, the limits hold for the best (the run least disturbed by
// others).  Memory: the peak resident size must not grow when the same
// work runs on 100,000 records after 1,000.
//
// Limits (exit status 1 outside them; the figures are printed either way):
// FindSerial at most 2 x the read; opening the index and reading the page of
// its last record at most 2 x the read; each walk of 2,500 pages at most
// 2 x the read (the target is 1.5 x; the window reads are about 1 x);
// taking the serial numbers too at most 4 x, decoding every field at most
// 8 x (a decoder gone slow, not a figure to meet); the peak resident size
// grows by less than 1 MiB.
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "archive/data_file.h"
#include "archive/dbf_index.h"
#include "platform/dosfs.h"
#include "platform/machine.h"
#include "support/test_machine.h"
#include "ui/ui_state.h"

namespace {

using Clock = std::chrono::steady_clock;

// An index of n records written straight from the layout (appending them
// one by one would flush the file 200,000 times).
void WriteIndex(const std::string& dosPath, int n) {
    auto& fs = *platform::Pc().fs;
    if (archive::CreateIndex(dosPath) != 0) std::exit(3);
    const int h = fs.Open(dosPath, platform::DosFs::Mode::ReadWrite);
    if (h < 0) std::exit(3);
    uint8_t count[4];
    for (int k = 0; k < 4; ++k) count[k] = static_cast<uint8_t>(static_cast<uint32_t>(n) >> (8 * k));
    fs.Seek(h, archive::dbf::kCountOffset, SEEK_SET);
    fs.Write(h, count, 4);
    fs.Seek(h, archive::dbf::kHeaderLength, SEEK_SET);
    std::string chunk;
    for (int k = 0; k < n; ++k) {
        char r[80];
        std::snprintf(r, sizeof r, " R%09dK71R5WJN1C      AR%06d.%03d19900704CUSTOMER %06d", k, k / 1000, k % 1000,
                      k % 1000000);
        chunk.append(r, archive::dbf::kRecordLength);
        if (chunk.size() > 60000 || k == n - 1) {
            fs.Write(h, chunk.data(), static_cast<int>(chunk.size()));
            chunk.clear();
        }
    }
    fs.Close(h);
}

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

template <typename F>
double Timed(F f) {
    const auto t0 = Clock::now();
    f();
    return Seconds(Clock::now() - t0);
}

long SequentialRead(const std::string& dosPath) {
    auto& fs = *platform::Pc().fs;
    static std::vector<uint8_t> buffer(64 * 1024);
    const int h = fs.Open(dosPath, platform::DosFs::Mode::Read);
    long total = 0;
    for (;;) {
        const int got = fs.Read(h, buffer.data(), static_cast<int>(buffer.size()));
        if (got <= 0) break;
        total += got;
    }
    fs.Close(h);
    return total;
}

// The runs of one kind of work: the median and the best.
struct Runs {
    std::vector<double> seconds;
    double Best() const { return *std::min_element(seconds.begin(), seconds.end()); }
    double Median() const {
        std::vector<double> s = seconds;
        std::sort(s.begin(), s.end());
        return s[s.size() / 2];
    }
};

constexpr int kRuns = 15;

struct Work {
    Runs sequential, find, forward, backward, serials, decoded, lastPage;
    long bytes = 0;
    int pagesRead = 0;
    unsigned long taken = 0;  // what the walks took from the pages, so none is left out
};

// What the selection screen takes from a page it draws: its serial numbers.
unsigned long TakeSerials(archive::IndexPage& page, int n) {
    unsigned long sum = 0;
    for (int k = 0; k < n; ++k) {
        const std::string_view serial = page.Serial(k);
        sum += static_cast<unsigned char>(serial[0]) + static_cast<unsigned char>(serial[9]);
    }
    return sum;
}

Work Measure(const std::string& dosPath) {
    Work w;
    w.bytes = SequentialRead(dosPath);  // into the page cache
    static archive::IndexPage page;
    for (int run = 0; run < kRuns; ++run) {
        w.sequential.seconds.push_back(Timed([&] { SequentialRead(dosPath); }));
        uint32_t count = 0;
        if (archive::OpenIndex(dosPath, count) != archive::indexstatus::kOpen) std::exit(3);
        const auto last = static_cast<int32_t>(count) - 1;
        w.find.seconds.push_back(Timed([&] {
            int32_t record = 0;
            PString<12> name;
            if (archive::FindSerial("NOT THERE ", record, name) != 1) std::exit(3);
        }));
        // PgUp: the next page, from the first to the last.
        w.forward.seconds.push_back(Timed([&] {
            w.pagesRead = 0;
            for (int32_t first = 0; first <= last; first += archive::kPageEntries) {
                if (archive::ReadIndexPage(first, page) <= 0) std::exit(3);
                ++w.pagesRead;
            }
        }));
        // PgDn: the page before, from the page of the last record back to
        // record 0, as the screen steps back 40 records at a time.
        w.backward.seconds.push_back(Timed([&] {
            int32_t first = last - last % archive::kPageEntries;
            for (;;) {
                if (archive::ReadIndexPage(first, page) <= 0) std::exit(3);
                if (first == 0) break;
                first = std::max(0, first - archive::kPageEntries);
            }
        }));
        // PgUp again, each page's serial numbers taken (the screen).
        w.serials.seconds.push_back(Timed([&] {
            for (int32_t first = 0; first <= last; first += archive::kPageEntries) {
                const int n = archive::ReadIndexPage(first, page);
                if (n <= 0) std::exit(3);
                w.taken += TakeSerials(page, n);
            }
        }));
        // PgUp again, every field of every entry decoded (the printed list).
        w.decoded.seconds.push_back(Timed([&] {
            for (int32_t first = 0; first <= last; first += archive::kPageEntries) {
                const int n = archive::ReadIndexPage(first, page);
                if (n <= 0) std::exit(3);
                for (int k = 0; k < n; ++k) {
                    const archive::IndexEntry e = page.Entry(k);
                    w.taken += static_cast<unsigned char>(e.customer[14]) + static_cast<unsigned char>(e.date[9]);
                }
            }
        }));
        archive::CloseIndex();
        // The selection screen jumping to the last radio: the index opened
        // and one page read there (no window left from before).
        w.lastPage.seconds.push_back(Timed([&] {
            uint32_t n = 0;
            archive::OpenIndex(dosPath, n);
            if (archive::ReadIndexPage(static_cast<int32_t>(n) - 1, page) != 1) std::exit(3);
            archive::CloseIndex();
        }));
    }
    return w;
}

long PeakKiB() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

}  // namespace

int main() {
    platform::InstallMachine(platform::MakeTestMachine());
    ui::ResetUi();
    WriteIndex("C:\\SMALL.DBF", 1000);
    WriteIndex("C:\\LARGE.DBF", 100000);

    Measure("C:\\SMALL.DBF");
    const long peakSmall = PeakKiB();
    const Work large = Measure("C:\\LARGE.DBF");
    const long peakLarge = PeakKiB();

    const double read = large.sequential.Best();
    const double findRatio = large.find.Best() / read;
    const double forwardRatio = large.forward.Best() / read;
    const double backwardRatio = large.backward.Best() / read;
    const double lastRatio = large.lastPage.Best() / read;
    const double serialsRatio = large.serials.Best() / read;
    const double decodedRatio = large.decoded.Best() / read;
    auto line = [&](const char* what, const Runs& r, const char* limit) {
        std::printf("  %-34s median %7.3f ms (%.2f x)  best %7.3f ms (%.2f x)%s\n", what, r.Median() * 1e3,
                    r.Median() / large.sequential.Median(), r.Best() * 1e3, r.Best() / read, limit);
    };
    std::printf("archive index of 100,000 records (%ld bytes), %d runs; x = times the read:\n", large.bytes, kRuns);
    line("one sequential read (64 KiB)", large.sequential, "");
    line("FindSerial (not found)", large.find, "  (limit 2)");
    char forward[64], backward[64];
    std::snprintf(forward, sizeof forward, "ReadIndexPage, %d pages by PgUp", large.pagesRead);
    std::snprintf(backward, sizeof backward, "ReadIndexPage, %d pages by PgDn", large.pagesRead);
    line(forward, large.forward, "  (limit 2, target 1.5)");
    line(backward, large.backward, "  (limit 2, target 1.5)");
    line("by PgUp, the 40 serials taken", large.serials, "  (limit 4)");
    line("by PgUp, every field decoded", large.decoded, "  (limit 8)");
    line("OpenIndex + page of the last record", large.lastPage, "  (limit 2)");
    std::printf("  peak resident size after 1,000 records %ld KiB, after 100,000 %ld KiB (growth %ld KiB, limit 1024)\n",
                peakSmall, peakLarge, peakLarge - peakSmall);
    const bool ok = findRatio <= 2.0 && forwardRatio <= 2.0 && backwardRatio <= 2.0 && lastRatio <= 2.0 &&
                    serialsRatio <= 4.0 && decodedRatio <= 8.0 &&
                    peakLarge - peakSmall < 1024;
    if (large.taken == 0) std::exit(3);  // the walks took nothing from the pages
    std::printf("%s\n", ok ? "within the limits" : "OUTSIDE THE LIMITS");
    return ok ? 0 : 1;
}
