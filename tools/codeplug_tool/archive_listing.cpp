/*
 * Lists the archive of a folder and, on request, tests each record's data file.
 * InstallFolderMachine comes first, because the C: paths used here mean the folder only once its
 * machine is in place; then OpenIndex gives the record count, ReadIndexPage the records page by
 * page, and CloseIndex ends the work. A record's line is printed at once, while the findings of
 * CheckDataFile are gathered and printed after the list. Text taken from the records goes through
 * PrintableText on its way to the listing.
 */
#include "tools/codeplug_tool/archive_listing.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "archive/data_file.h"
#include "archive/dbf_index.h"
#include "codeplug/image.h"
#include "codeplug/records.h"
#include "platform/dosfs.h"
#include "platform/machine.h"
#include "tools/codeplug_tool/codeplug_tool.h"
#include "tools/codeplug_tool/document.h"

namespace cptool {
namespace {

constexpr const char* kName = "qx71-codeplug";

// Takes off blanks at the end only; blanks in front stay, and an all-blank field becomes empty.
std::string Trim(std::string_view s) {
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return std::string(s);
}

// Only the program's files, with the folder as drive C: (names matched
// without regard to case, nothing outside the folder reached): the
// archive's own code needs no screen, keyboard or clock.
void InstallFolderMachine(const std::string& folder) {
    auto m = std::make_unique<platform::Machine>();
    m->fs = std::make_unique<platform::DosFs>();
    m->fs->MapDrive('C', folder);
    // Drives count from A: as 0, so 2 is C:, the drive mapped above.
    m->fs->SetCurrentDrive(2);
    platform::InstallMachine(std::move(m));
}

// Takes a name alone. A name from a record is tested with IsPlainDosName before it gets here,
// since one with a folder part would point elsewhere.
std::string DosPath(std::string_view name) { return "C:\\" + Trim(name); }

// Why the record's data file cannot be taken, or empty when it can.
std::string CheckDataFile(const archive::IndexEntry& e, Json& warnings) {
    // The tests run from the name to the content, and the first failure is the answer. warnings is
    // filled once the image decodes, so a record refused for its serial or model can still carry
    // warnings; after an earlier failure it stays as the caller passed it.
    const std::string name = Trim(e.fileName.view());
    if (!archive::IsPlainDosName(name)) return "the data file name \"" + PrintableText(name) + "\" is not a plain file name";
    std::vector<uint8_t> bytes;
    const int r = platform::Pc().fs->ReadWholeFile(DosPath(name), bytes, platform::DosFs::Links::Refuse);
    // Errors come back negative and 0 is success, so -r is the DOS error code that DosErrorText
    // takes.
    if (r == -platform::doserr::IsLink) return "data file " + name + " is a link, not a file (not followed)";
    if (r == -platform::doserr::FileNotFound || r == -platform::doserr::PathNotFound) return "data file " + name + " is missing";
    if (r != 0) return "data file " + name + " cannot be read (" + std::string(archive::DosErrorText(-r)) + ")";
    if (bytes.size() != static_cast<size_t>(codeplug::kImageSize))
        return "data file " + name + " has " + std::to_string(bytes.size()) + " bytes, not a codeplug image";
    Image image;
    // Gives any room in the buffer past the image a known value; the size test above keeps the
    // copy to exactly kImageSize bytes.
    image.fill(0xFF);
    std::memcpy(image.data(), bytes.data(), bytes.size());
    const Decoded d = DecodeImage(image);
    if (d.error != 0) return "data file " + name + " is refused by the codeplug checks (error " + std::to_string(d.error) + ")";
    warnings = d.warnings;
    const std::string imageSerial = std::string(d.codeplug.personality.serial.view());
    if (Trim(imageSerial) != Trim(e.serial.view()))
        return "data file " + name + " holds serial " + PrintableText(imageSerial) + ", not the record's";
    // The right serial over another model's codeplug is no more this
    // radio's data file than another serial is.
    const std::string imageModel = Trim(d.codeplug.personality.model.view());
    // A record with a blank model is not held against the file; the serial alone has to match
    // then.
    if (!Trim(e.model.view()).empty() && imageModel != Trim(e.model.view()))
        return "data file " + name + " holds model " + PrintableText(imageModel) + ", not the record's " +
               PrintableText(Trim(e.model.view()));
    return {};
}

}  // namespace

int ListArchive(const std::string& folder, bool check, std::ostream& out, std::ostream& err) {
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) {
        err << kName << ": " << folder << ": no such folder\n";
        return kExitBadInput;
    }
    InstallFolderMachine(folder);
    const std::string indexPath = DosPath(archive::kIndexFileName);
    uint32_t count = 0;
    // Needs the machine installed above. An index that could not be opened has a reason to print;
    // any other status but kOpen is reported as an index that is not valid.
    const int status = archive::OpenIndex(indexPath, count);
    if (status == archive::indexstatus::kNotOpened) {
        err << kName << ": " << folder << ": no archive index " << archive::kIndexFileName << " ("
            << PrintableText(Trim(archive::indexState.reason.view())) << ")\n";
        return kExitBadInput;
    }
    if (status != archive::indexstatus::kOpen) {
        err << kName << ": " << folder << ": " << archive::kIndexFileName << " is not a valid archive index\n";
        return kExitBadInput;
    }

    out << "Archive " << folder << ", " << count << (count == 1 ? " record\n" : " records\n");
    if (count > 0)
        out << "Serial      Model             Customer         Date        Data file     Present  Generations\n";
    int problems = 0;
    std::vector<std::string> report;
    archive::IndexPage page;
    // first advances by the number of records the page gave, so the page size is not assumed here.
    // A page of none ends the loop, which would otherwise ask for the same records without end.
    for (uint32_t first = 0; first < count;) {
        const int n = archive::ReadIndexPage(static_cast<int32_t>(first), page);
        if (n <= 0) break;
        for (int i = 0; i < n; ++i) {
            const archive::IndexEntry e = page.Entry(i);
            const std::string name = Trim(e.fileName.view());
            const bool plain = archive::IsPlainDosName(name);
            const bool present = plain && platform::Pc().fs->FileExists(DosPath(name));
            bool previous = false;
            // The previous generation has the same name with B as its first letter: A0001.DAT is
            // looked up as B0001.DAT. The test for an empty name protects b[0], which must not be
            // written in an empty string.
            if (plain && !name.empty()) {
                std::string b = name;
                b[0] = 'B';
                previous = platform::Pc().fs->FileExists(DosPath(b));
            }
            // Gives "A", "B", "A B" or "-"; a record of which only the B file exists shows MISSING
            // and B.
            std::string generations = present ? "A" : "";
            if (previous) generations += generations.empty() ? "B" : " B";
            if (generations.empty()) generations = "-";
            char line[200];
            std::snprintf(line, sizeof line, "%-10s  %-16s  %-15s  %-10s  %-12s  %-7s  %s\n",
                          PrintableText(Trim(e.serial.view())).c_str(), PrintableText(Trim(e.model.view())).c_str(),
                          PrintableText(Trim(e.customer.view())).c_str(), PrintableText(e.date.view()).c_str(),
                          PrintableText(name).c_str(), present ? "yes" : "MISSING", generations.c_str());
            out << line;
            if (check) {
                Json warnings = Json::array();
                const std::string why = CheckDataFile(e, warnings);
                // Records are numbered from 1 for the reader: the third record of a page that
                // starts at first = 10 is 10 + 2 + 1 = 13.
                const std::string who =
                    "record " + std::to_string(first + static_cast<uint32_t>(i) + 1) + " (" +
                    PrintableText(Trim(e.serial.view())) + "): ";
                if (!why.empty()) {
                    ++problems;
                    report.push_back(who + why);
                }
                // Warnings are reported but not counted in problems, so they alone leave the exit
                // status at kExitOk.
                for (const Json& w : warnings) {
                    std::string t = w["line1"].get<std::string>();
                    if (!w["line2"].get<std::string>().empty()) t += " " + w["line2"].get<std::string>();
                    report.push_back(who + "warning: " + t);
                }
            }
        }
        first += static_cast<uint32_t>(n);
    }
    // Records past the count are not in the archive (GET does not list
    // them); the next save adopts the ones whose data file is whole, or
    // writes the next new radio over them.
    for (const archive::UncountedRecord& u : archive::UncountedRecords()) {
        const std::string who = "record " + std::to_string(u.record + 1) + " (" +
                                PrintableText(Trim(u.entry.serial.view())) + "): ";
        report.push_back(who + (u.adoptable ? "past the record count; the next save counts it"
                                            : "past the record count, without its data file; not in the archive"));
    }
    archive::CloseIndex();
    if (!check) return kExitOk;
    out << "\nCheck\n";
    for (const std::string& r : report) out << "  " << r << "\n";
    if (problems == 0) {
        out << "  every record has a valid data file\n";
        return kExitOk;
    }
    out << "  " << problems << (problems == 1 ? " record has a problem\n" : " records have a problem\n");
    return kExitDiffer;
}

}  // namespace cptool
