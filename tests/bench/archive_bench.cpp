// The archive index at 100,000 records: FindSerial (a serial number that is
// not there, so the whole file is scanned) and ReadIndexPage (every page
// from the first to the last, as a technician paging through), each against
// one plain sequential read of the same file through the same virtual PC
// files (64 KiB reads).  The file is read once first, so every figure comes
// from the page cache.  Memory: the peak resident size must not grow when
// the same work runs on 100,000 records after 1,000.
//
// Limits (exit status 1 outside them; the figures are printed either way):
// FindSerial at most 2 x the read; opening the index and reading the page of
// its last record at most 2 x the read; the whole walk of 2,500 pages at
// most 4 x the read (it builds 100,000 entries of five fields each, where
// the read only copies bytes: about 3 x here); the peak resident size grows
// by less than 1 MiB.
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

// Best of a few runs: the machine is shared, the best run is the one least
// disturbed by others.
template <typename F>
double Best(F f, int runs = 5) {
    double best = 1e9;
    for (int k = 0; k < runs; ++k) {
        const auto t0 = Clock::now();
        f();
        best = std::min(best, Seconds(Clock::now() - t0));
    }
    return best;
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

struct Work {
    double sequential = 0, find = 0, pages = 0, lastPage = 0;
    long bytes = 0;
    int pagesRead = 0;
};

Work Measure(const std::string& dosPath) {
    Work w;
    w.bytes = SequentialRead(dosPath);  // into the page cache
    w.sequential = Best([&] { SequentialRead(dosPath); });
    uint32_t count = 0;
    if (archive::OpenIndex(dosPath, count) != archive::indexstatus::kOpen) std::exit(3);
    static archive::IndexEntry page[archive::kPageEntries];
    w.find = Best([&] {
        int32_t record = 0;
        PString<12> name;
        if (archive::FindSerial("NOT THERE ", record, name) != 1) std::exit(3);
    });
    w.pages = Best([&] {
        w.pagesRead = 0;
        for (int32_t first = 0; first < static_cast<int32_t>(count); first += archive::kPageEntries) {
            if (archive::ReadIndexPage(first, page) <= 0) std::exit(3);
            ++w.pagesRead;
        }
    });
    archive::CloseIndex();
    // The selection screen jumping to the last radio: the index opened and
    // one page read there (no window left from before).
    w.lastPage = Best([&] {
        uint32_t n = 0;
        archive::OpenIndex(dosPath, n);
        if (archive::ReadIndexPage(static_cast<int32_t>(n) - 1, page) != 1) std::exit(3);
        archive::CloseIndex();
    });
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

    const double findRatio = large.find / large.sequential;
    const double pagesRatio = large.pages / large.sequential;
    std::printf("archive index of 100,000 records (%ld bytes), best of 5:\n", large.bytes);
    std::printf("  one sequential read     %8.3f ms\n", large.sequential * 1e3);
    std::printf("  FindSerial (not found)  %8.3f ms  = %.2f x the read (limit 2)\n", large.find * 1e3, findRatio);
    std::printf("  ReadIndexPage, %d pages %8.3f ms  = %.2f x the read (limit 4)\n", large.pagesRead,
                large.pages * 1e3, pagesRatio);
    std::printf("  OpenIndex + ReadIndexPage of the last record %7.3f ms = %.3f x the read (limit 2)\n", large.lastPage * 1e3,
                large.lastPage / large.sequential);
    std::printf("  peak resident size after 1,000 records %ld KiB, after 100,000 %ld KiB (growth %ld KiB, limit 1024)\n",
                peakSmall, peakLarge, peakLarge - peakSmall);
    const bool ok = findRatio <= 2.0 && pagesRatio <= 4.0 && large.lastPage / large.sequential <= 2.0 &&
                    peakLarge - peakSmall < 1024;
    std::printf("%s\n", ok ? "within the limits" : "OUTSIDE THE LIMITS");
    return ok ? 0 : 1;
}
