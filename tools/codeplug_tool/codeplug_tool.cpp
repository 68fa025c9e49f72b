/*
 * Runs the commands of the codeplug tool: show, diff, export, import and archive. RunCodeplugTool
 * picks the command by the first argument; the commands that take an image load it through Load,
 * and each returns the exit status. Results go to out and complaints to err, and Usage answers a
 * bad command line. Import is the longest path: it parses, loads, tests checksums, applies the CSV
 * or JSON values, encodes, tests again, and only then writes. Files are written through
 * WriteFileAtomic, once the command's tests have passed.
 */
#include "tools/codeplug_tool/codeplug_tool.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <algorithm>
#include <fstream>
#include <iterator>
#include <optional>
#include <string_view>

#include "codeplug/changes.h"
#include "codeplug/encoder.h"
#include "codeplug/image.h"
#include "codeplug/mode_csv.h"
#include "codeplug/mode_edits.h"
#include "codeplug/model_table.h"
#include "codeplug/radio_error.h"
#include "codeplug/records.h"
#include "tools/codeplug_tool/archive_listing.h"
#include "tools/codeplug_tool/document.h"
#include "tools/codeplug_tool/json_import.h"

#ifndef QX71_VERSION
#define QX71_VERSION "unknown"
#endif

namespace cptool {
namespace {

constexpr const char* kName = "qx71-codeplug";

// Printed on out by --help and on err by Usage. The option loops below do not read it, so a new
// option has to be added in both places.
const char* kUsage =
    "usage: qx71-codeplug show FILE [--json] [--strict]\n"
    "       qx71-codeplug diff A B [--fields] [--strict]\n"
    "       qx71-codeplug export FILE --csv [-o CSV] [--strict]\n"
    "       qx71-codeplug import FILE (--csv CSV | --json DOC [--new-serial]) -o OUT [--repair] [--strict]\n"
    "       qx71-codeplug archive DIR [--check]\n"
    "       qx71-codeplug --help | --version\n";

// The image size and the exit statuses are written out as plain text here, while the code takes
// them from kImageSize and the kExit constants; a change there needs a change here.
const char* kHelp =
    "FILE is a codeplug image of 2560 bytes: an archive data file or a virtual\n"
    "radio's image (qx71 --com1 sim:FILE, qx71-radio --image FILE).\n"
    "\n"
    "  show FILE        check the image as the program does, list its warnings and\n"
    "                   print the decoded codeplug; --json prints it as JSON\n"
    "  diff A B         every byte that differs, with the decoded field that holds\n"
    "                   it; --fields lists the decoded fields that differ instead\n"
    "  export FILE --csv [-o CSV]\n"
    "                   the modes, squelch pairs and scan lists as CSV, the file\n"
    "                   of the editor's mode utility\n"
    "  import FILE --csv CSV -o OUT\n"
    "  import FILE --json DOC -o OUT\n"
    "                   the image with the values of CSV (or of the JSON document\n"
    "                   show --json writes), encoded anew, written to OUT; FILE is\n"
    "                   never changed; an image with a bad checksum is refused\n"
    "                   unless --repair is given, a document with another serial\n"
    "                   number unless --new-serial is given\n"
    "  archive DIR      list the archive index of folder DIR; --check reports the\n"
    "                   records whose data file is missing or not a valid image\n"
    "\n"
    "The warnings of the program's checks go to stderr (show lists them in its\n"
    "output); --strict makes any warning end the command with exit status 3.\n"
    "\n"
    "Exit status: 0 done (diff: the images are equal); 1 the images differ, or\n"
    "the archive check found a problem; 2 a bad command line; 3 a file that\n"
    "cannot be read or written, that is not a codeplug image or that the\n"
    "program's checks refuse, a bad CSV row or JSON value, a bad checksum\n"
    "without --repair, a warning with --strict, or a folder without a valid\n"
    "archive index.\n";

// The file as an image buffer, or the reason it is not one.
std::optional<Image> ReadImage(const std::string& path, std::string& why) {
    std::error_code ec;
    // Asked first because some systems let a folder be opened as a stream, and a later test would
    // then give a misleading reason.
    if (std::filesystem::is_directory(path, ec)) {
        why = path + ": is a folder, not a codeplug image";
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        why = "cannot read " + path + ": " + std::strerror(errno);
        return std::nullopt;
    }
    // The extra brackets around the first iterator are needed: without them the line declares a
    // function instead of a vector.
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) {
        why = "cannot read " + path + ": " + std::strerror(errno);
        return std::nullopt;
    }
    if (bytes.size() != static_cast<size_t>(codeplug::kImageSize)) {
        why = path + ": " + std::to_string(bytes.size()) + " bytes, not a codeplug image (an image has " +
              std::to_string(codeplug::kImageSize) + " bytes)";
        return std::nullopt;
    }
    Image image;
    // Gives any room in the buffer past the image a fixed content, so two buffers do not differ
    // there by chance.
    image.fill(0xFF);
    std::memcpy(image.data(), bytes.data(), bytes.size());
    return image;
}

std::string WarningText(const Json& w) {
    std::string s = w["line1"].get<std::string>();
    const std::string l2 = w["line2"].get<std::string>();
    if (!l2.empty()) s += " " + l2;
    return s;
}

// Reads and decodes FILE; on failure prints why to err and returns nullopt.
// The image read goes to *imageOut when given.
std::optional<Decoded> Load(const std::string& path, std::ostream& err, Image* imageOut = nullptr) {
    std::string why;
    const std::optional<Image> image = ReadImage(path, why);
    if (!image) {
        err << kName << ": " << why << "\n";
        return std::nullopt;
    }
    Decoded d = DecodeImage(*image);
    if (d.error != 0) {
        // The caller gets no Decoded on this path, so the warnings have to be printed here; on
        // success they are left to the caller, which calls ReportWarnings or, in Show, lists them
        // itself.
        for (const Json& w : d.warnings) err << kName << ": " << path << ": warning: " << WarningText(w) << "\n";
        char code[8];
        std::snprintf(code, sizeof code, "0x%02X", (*image)[codeplug::off::kModelCode]);
        err << kName << ": " << path << ": not a codeplug the program accepts: ";
        if (d.error == codeplug::kErrUnknownModel)
            err << "the model code byte " << code << " is not in the model table";
        else
            err << codeplug::RadioErrorText(d.error);
        err << " (error " << d.error << ")\n";
        return std::nullopt;
    }
    // Written only on success, so a failed Load leaves the caller's buffer as it was.
    if (imageOut) *imageOut = *image;
    return d;
}

// The warnings of an image on stderr, one line each.  True when --strict
// makes them end the command.
bool ReportWarnings(const std::string& path, const Decoded& d, bool strict, std::ostream& err) {
    for (const Json& w : d.warnings) err << kName << ": " << path << ": warning: " << WarningText(w) << "\n";
    if (strict && !d.warnings.empty()) {
        err << kName << ": " << path << ": --strict: " << d.warnings.size()
            << (d.warnings.size() == 1 ? " warning" : " warnings") << "\n";
        return true;
    }
    return false;
}

// Writes the bytes to path through a new file beside it renamed over it, so
// that a failed write leaves what was there.  Empty on success, else why.
std::string WriteFileAtomic(const std::string& path, const char* data, size_t size) {
    // In the same folder as path, so the rename stays within one file system. A .new file left
    // there before is overwritten.
    const std::string temp = path + ".new";
    {
        // The block ends the stream's life before the rename; some systems refuse to rename a file
        // that is still open.
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out) return "cannot create " + temp + ": " + std::strerror(errno);
        out.write(data, static_cast<std::streamsize>(size));
        // Pushes the buffered bytes out so that a full disk shows in the stream state tested next;
        // an error in the destructor would go unseen.
        out.flush();
        if (!out) {
            std::error_code ec;
            std::filesystem::remove(temp, ec);
            return "cannot write " + temp + ": " + std::strerror(errno);
        }
    }
    std::error_code ec;
    std::filesystem::rename(temp, path, ec);
    if (ec) {
        std::filesystem::remove(temp, ec);
        return "cannot write " + path + ": " + ec.message();
    }
    return {};
}

bool SameFile(const std::string& a, const std::string& b) {
    std::error_code ec;
    // Compares the files, not the spelling: x.img and ./x.img are the same, and so is a link to
    // it. A path that does not exist gives an error and counts as different, which is what lets a
    // new output name through.
    return std::filesystem::equivalent(a, b, ec) && !ec;
}

int Usage(std::ostream& err, const std::string& why) {
    if (!why.empty()) err << kName << ": " << why << "\n";
    err << kUsage;
    return kExitUsage;
}

int Show(const std::vector<std::string>& a, std::ostream& out, std::ostream& err) {
    std::string file;
    bool json = false, strict = false;
    // a[0] is the command name, so options start at 1 and may stand on either side of FILE.
    // Anything else that begins with a dash is refused, not taken as a file name.
    for (size_t i = 1; i < a.size(); ++i) {
        if (a[i] == "--json") json = true;
        else if (a[i] == "--strict") strict = true;
        else if (!a[i].empty() && a[i][0] == '-') return Usage(err, "show: unknown option " + a[i]);
        else if (file.empty()) file = a[i];
        else return Usage(err, "show: one FILE");
    }
    if (file.empty()) return Usage(err, "show: which FILE?");
    const std::optional<Decoded> d = Load(file, err);
    if (!d) return kExitBadInput;
    if (json) {
        // The warnings go into the document instead of onto err, so out holds one complete JSON
        // value.
        Json j;
        j["format"] = kDocumentFormat;
        j["file"] = file;
        j["warnings"] = d->warnings;
        j["codeplug"] = d->document;
        // Bytes of the image that are not UTF-8 (an erased serial) come out
        // as U+FFFD rather than stopping the output.
        out << j.dump(2, ' ', false, Json::error_handler_t::replace) << "\n";
    } else {
        out << "File             " << file << "\n";
        if (d->warnings.empty()) {
            out << "Warnings         none\n";
        } else {
            for (const Json& w : d->warnings) out << "Warning          " << WarningText(w) << "\n";
        }
        out << DocumentText(d->document);
    }
    // Tested after the output, so --strict still shows the whole codeplug; it adds the count on
    // err and changes the exit status. ReportWarnings is not used, as it would print the warnings
    // a second time.
    if (strict && !d->warnings.empty()) {
        err << kName << ": " << file << ": --strict: " << d->warnings.size()
            << (d->warnings.size() == 1 ? " warning" : " warnings") << "\n";
        return kExitBadInput;
    }
    return kExitOk;
}

// The fields that differ, as the core lists them for the technician
// ("MODE 02 RX MHZ: 420.0125 -> 420.0250", "(none)" for a blank field or
// one only one codeplug has); the count.  Text from the image (a squelch
// code) is made safe for a terminal.
int FieldDifferences(const codeplug::Codeplug& a, const codeplug::Codeplug& b, std::ostream& out) {
    auto shown = [](const std::string& v) { return v.empty() ? std::string("(none)") : PrintableText(v); };
    const std::vector<codeplug::FieldChange> changes = codeplug::ListChanges(a, b);
    for (const codeplug::FieldChange& c : changes)
        out << c.where << ' ' << c.what << ": " << shown(c.before) << " -> " << shown(c.after) << "\n";
    return static_cast<int>(changes.size());
}

int Diff(const std::vector<std::string>& a, std::ostream& out, std::ostream& err) {
    std::vector<std::string> files;
    bool fields = false, strict = false;
    for (size_t i = 1; i < a.size(); ++i) {
        if (a[i] == "--fields") fields = true;
        else if (a[i] == "--strict") strict = true;
        else if (!a[i].empty() && a[i][0] == '-') return Usage(err, "diff: unknown option " + a[i]);
        else files.push_back(a[i]);
    }
    if (files.size() != 2) return Usage(err, "diff: two files, A and B");
    Image ia, ib;
    const std::optional<Decoded> first = Load(files[0], err, &ia);
    if (!first) return kExitBadInput;
    const int slotsA = first->codeplug.personality.slotCount;
    const std::optional<Decoded> second = Load(files[1], err, &ib);
    if (!second) return kExitBadInput;
    const int slotsB = second->codeplug.personality.slotCount;
    // Both calls are made before either result is tested; joined by || in one expression, the
    // second file's warnings would be skipped when the first one stops.
    const bool stopA = ReportWarnings(files[0], *first, strict, err);
    const bool stopB = ReportWarnings(files[1], *second, strict, err);
    if (stopA || stopB) return kExitBadInput;
    const bool same = std::equal(ia.begin(), ia.begin() + codeplug::kImageSize, ib.begin());
    if (fields) {
        const int n = FieldDifferences(first->codeplug, second->codeplug, out);
        if (n > 0) out << n << (n == 1 ? " field differs\n" : " fields differ\n");
        else if (!same) out << "no editable field differs, but the bytes do (diff without --fields shows them)\n";
        // The status follows the bytes, not the number of fields: two images that differ only in a
        // byte no field holds list no field and still end with kExitDiffer.
        return same ? kExitOk : kExitDiffer;
    }
    // Byte by byte: a byte a decoded field holds is named by that field (a
    // slot past one image's count counts for both), any other by its place
    // alone.
    const int slots = std::max(slotsA, slotsB);
    int bytes = 0;
    char line[64];
    for (int at = 0; at < codeplug::kImageSize; ++at) {
        const uint8_t x = ia[static_cast<size_t>(at)], y = ib[static_cast<size_t>(at)];
        if (x == y) continue;
        ++bytes;
        // For offset 26 this can give "byte 0x01A (26): 0x00 -> 0xFF". The longest line, at offset
        // 2559, has 31 characters, well inside the buffer.
        std::snprintf(line, sizeof line, "byte 0x%03X (%d): 0x%02X -> 0x%02X", at, at, x, y);
        // With 3 slots in A and 5 in B, slots is 5, so a byte in slot 4 or 5 is looked up as part
        // of a mode although A does not use it.
        const std::string field = FieldOfByte(at, slots);
        out << line << (field.empty() ? "  (no decoded field)" : "  " + field) << "\n";
    }
    if (bytes == 0) return kExitOk;
    out << bytes << (bytes == 1 ? " byte differs\n" : " bytes differ\n");
    return kExitDiffer;
}

// export FILE --csv [-o CSV]
int Export(const std::vector<std::string>& a, std::ostream& out, std::ostream& err) {
    std::string file, output;
    bool csv = false, strict = false;
    // -o counts only with a value after it: as the last argument it falls through to the test for
    // a dash and is refused as an unknown option.
    for (size_t i = 1; i < a.size(); ++i) {
        if (a[i] == "--csv") csv = true;
        else if (a[i] == "--strict") strict = true;
        else if (a[i] == "-o" && i + 1 < a.size()) output = a[++i];
        else if (!a[i].empty() && a[i][0] == '-') return Usage(err, "export: unknown option " + a[i]);
        else if (file.empty()) file = a[i];
        else return Usage(err, "export: one FILE");
    }
    if (file.empty()) return Usage(err, "export: which FILE?");
    if (!csv) return Usage(err, "export: --csv (show --json writes the JSON document)");
    // Tested before anything is read or written, because the rename would put the CSV in the place
    // of the image.
    if (!output.empty() && SameFile(file, output)) {
        err << kName << ": export: " << output << " is the image itself\n";
        return kExitUsage;
    }
    const std::optional<Decoded> d = Load(file, err);
    if (!d) return kExitBadInput;
    if (ReportWarnings(file, *d, strict, err)) return kExitBadInput;
    const std::string text = codeplug::WriteModeCsv(d->codeplug);
    if (output.empty()) {
        out << text;
        return kExitOk;
    }
    const std::string why = WriteFileAtomic(output, text.data(), text.size());
    if (!why.empty()) {
        err << kName << ": " << why << "\n";
        return kExitBadInput;
    }
    return kExitOk;
}

// A whole small input file, or why not (the reader takes at most `limit`
// bytes; one more is read so that a longer file is refused, not cut).
bool ReadSmallFile(const std::string& path, const char* what, size_t limit, std::string& bytes, std::ostream& err) {
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) {
        err << kName << ": " << path << ": is a folder, not a " << what << " file\n";
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        err << kName << ": cannot read " << path << ": " << std::strerror(errno) << "\n";
        return false;
    }
    // With a limit of 10, a file of 12 bytes comes back as 11: more than the limit, so the caller
    // can tell that it is too long without the whole file being read.
    bytes.assign(limit + 1, '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Reaching the end before the buffer is full sets eof and fail, the usual case here, so only
    // bad counts as an error.
    if (in.bad()) {
        err << kName << ": cannot read " << path << ": " << std::strerror(errno) << "\n";
        return false;
    }
    bytes.resize(static_cast<size_t>(in.gcount()));
    return true;
}

// import FILE (--csv CSV | --json DOC [--new-serial]) -o OUT [--repair] [--strict]
struct ImportRequest {
    std::string file, csvPath, jsonPath, output;
    bool repair = false, strict = false, newSerial = false;
    // Relies on ParseImport having accepted the command line: then exactly one of csvPath and
    // jsonPath is set, and file and output are not empty.
    const std::string& Input() const { return csvPath.empty() ? jsonPath : csvPath; }
};

// The command line; kExitOk, or the exit status after saying why not.
int ParseImport(const std::vector<std::string>& a, ImportRequest& r, std::ostream& err) {
    // --csv, --json and -o take the next argument whatever it looks like, and if one is given
    // twice the last value counts.
    for (size_t i = 1; i < a.size(); ++i) {
        if (a[i] == "--csv" && i + 1 < a.size()) r.csvPath = a[++i];
        else if (a[i] == "--json" && i + 1 < a.size()) r.jsonPath = a[++i];
        else if (a[i] == "-o" && i + 1 < a.size()) r.output = a[++i];
        else if (a[i] == "--repair") r.repair = true;
        else if (a[i] == "--new-serial") r.newSerial = true;
        else if (a[i] == "--strict") r.strict = true;
        else if (!a[i].empty() && a[i][0] == '-') return Usage(err, "import: unknown option " + a[i]);
        else if (r.file.empty()) r.file = a[i];
        else return Usage(err, "import: one FILE");
    }
    if (r.file.empty()) return Usage(err, "import: which FILE?");
    // The two sides are equal when both are missing and when both are given, so this one test
    // refuses both cases.
    if (r.csvPath.empty() == r.jsonPath.empty()) return Usage(err, "import: --csv CSV or --json DOC (one of them)");
    if (r.output.empty()) return Usage(err, "import: -o OUT (FILE itself is never changed)");
    if (r.newSerial && r.jsonPath.empty()) return Usage(err, "import: --new-serial goes with --json DOC");
    // Input() can be used here because the test above left exactly one source. The output is held
    // against both inputs by file identity, so another spelling of the same path is caught.
    if (SameFile(r.file, r.output) || SameFile(r.Input(), r.output)) {
        err << kName << ": import: " << r.output << " is one of the input files; they are never changed\n";
        return kExitUsage;
    }
    return kExitOk;
}

// The new image is encoded afresh, so every checksum comes out right: a bad
// one in the image read is said, and only repaired when asked.  False when
// the import must stop.
bool CheckChecksums(const ImportRequest& r, const Image& image, std::ostream& err) {
    // Looks at the image as it was read, so Import calls this before the encoder writes over it;
    // afterwards the stored sums would be the new ones.
    const std::vector<BadChecksum> bad = BadChecksums(image);
    for (const BadChecksum& c : bad) {
        char t[96];
        std::snprintf(t, sizeof t, "%s at 0x%03X: 0x%02X, the bytes give 0x%02X", c.name.c_str(), c.offset,
                      c.stored, c.computed);
        err << kName << ": " << r.file << ": " << (r.repair ? "repaired: " : "bad ") << t << "\n";
    }
    // Reached after the whole list, so one run without --repair names every checksum that
    // BadChecksums found.
    if (!bad.empty() && !r.repair) {
        err << kName << ": " << r.file << ": " << bad.size() << (bad.size() == 1 ? " bad checksum" : " bad checksums")
            << "; --repair writes the new image with them repaired (nothing written)\n";
        return false;
    }
    return true;
}

// The CSV file into cp; false (after saying why) when it is refused.
bool ImportCsv(const ImportRequest& r, codeplug::Codeplug& cp, std::ostream& err) {
    std::string bytes;
    if (!ReadSmallFile(r.csvPath, "CSV", codeplug::kModeCsvMaxBytes, bytes, err)) return false;
    codeplug::ModeCsvPlan plan;
    // Works in two steps: ReadModeCsv reads the file and fills plan, and ApplyModeCsv runs only
    // when the result is ok. The bounds on the number of modes come from the codeplug being
    // changed.
    const codeplug::ModeCsvResult result =
        codeplug::ReadModeCsv(cp, bytes, cp.radioWide.bandCode, codeplug::ModeCountMinimum(cp),
                              codeplug::ModeCountMaximum(cp), plan);
    if (!result.ok) {
        err << kName << ": " << r.csvPath;
        if (result.row > 0) err << ": row " << result.row;
        if (!result.column.empty()) err << ", column " << PrintableText(result.column);
        err << ": " << result.reason << " (nothing written)\n";
        return false;
    }
    codeplug::ApplyModeCsv(cp, plan);
    return true;
}

// The JSON document into cp, checked against the image it came from.
bool ImportJson(const ImportRequest& r, const Image& image, codeplug::Codeplug& cp, std::ostream& err) {
    std::string bytes;
    if (!ReadSmallFile(r.jsonPath, "JSON", kDocumentMaxBytes, bytes, err)) return false;
    // ReadSmallFile hands back one byte more than the limit for a longer file, and this is where
    // that is refused; the parser would otherwise see a document cut short.
    if (bytes.size() > kDocumentMaxBytes) {
        err << kName << ": " << r.jsonPath << ": too large for a codeplug document (nothing written)\n";
        return false;
    }
    // With false as the last argument the parser does not throw; a text that is not JSON gives a
    // discarded value, tested next.
    const Json doc = Json::parse(bytes, nullptr, false);
    if (doc.is_discarded()) {
        err << kName << ": " << r.jsonPath << ": not a JSON document (nothing written)\n";
        return false;
    }
    // The image goes along so that the document can be held against the one it is applied to;
    // newSerial allows another serial number. A reason returned here goes through PrintableText
    // before it reaches the terminal.
    const std::string why = ApplyDocument(cp, doc, image, r.newSerial);
    if (!why.empty()) {
        err << kName << ": " << r.jsonPath << ": " << PrintableText(why) << " (nothing written)\n";
        return false;
    }
    return true;
}

// cp encoded into the image as read, as PROGRAM encodes into the image in
// hand, then checked once more as the program would check it.
bool EncodeChecked(const ImportRequest& r, codeplug::Codeplug& cp, Image& image, std::ostream& err) {
    uint16_t error = 0;
    // Writes over the image that was read, so bytes the encoder leaves alone keep their old value.
    // image is therefore input and output, and a caller that still needs the old bytes has to copy
    // them first.
    codeplug::EncodeCodeplug(cp, image.data(), error);
    if (error != 0) {
        err << kName << ": " << r.Input() << ": the codeplug cannot be encoded: " << codeplug::RadioErrorText(error)
            << " (error " << error << "; nothing written)\n";
        return false;
    }
    // Decoding the result catches values that can be encoded but that the program's checks would
    // refuse on reading.
    const Decoded again = DecodeImage(image);
    if (again.error != 0) {
        err << kName << ": the new image does not pass the checks (error " << again.error << "; nothing written)\n";
        return false;
    }
    return true;
}

// A byte no decoded value holds that the encoder wrote otherwise (an
// identification text, a byte of fixed value) is a repair too; the
// checksums were dealt with before, and new mode slots are new.  False when
// such bytes stop the import.
bool CheckRewrittenBytes(const ImportRequest& r, const Image& before, const Image& image, std::ostream& err) {
    // The count is a byte taken from the image and may be larger than the number of slots there
    // are; a value above kMaxModeSlots is cut to it before it is used for offsets.
    const int oldSlots = std::min<int>(before[codeplug::off::kModeCount], codeplug::off::kMaxModeSlots);
    const int newSlots = std::min<int>(image[codeplug::off::kModeCount], codeplug::off::kMaxModeSlots);
    const int slots = std::max(oldSlots, newSlots);
    int rewritten = 0;
    for (int at = 0; at < codeplug::kImageSize; ++at) {
        const uint8_t was = before[static_cast<size_t>(at)], now = image[static_cast<size_t>(at)];
        // Bytes that may change without being a repair: those of a field, which hold imported
        // values, and checksums, which CheckChecksums has dealt with.
        if (was == now || !FieldOfByte(at, slots).empty() || IsChecksumByte(at, slots)) continue;
        // Slots count from 1. Going from 3 modes to 5 passes over slots 4 and 5, from the start of
        // 4 up to the start of 6; with the same number of modes or fewer the range is empty.
        if (at >= codeplug::ModeSlotOffset(oldSlots + 1) && at < codeplug::ModeSlotOffset(newSlots + 1)) continue;
        char t[96];
        std::snprintf(t, sizeof t, "byte 0x%03X (%d): 0x%02X, the encoder writes 0x%02X", at, at, was, now);
        err << kName << ": " << r.file << ": " << (r.repair ? "repaired: " : "") << t << "\n";
        ++rewritten;
    }
    if (rewritten > 0 && !r.repair) {
        err << kName << ": " << r.file << ": " << rewritten
            << (rewritten == 1 ? " byte" : " bytes")
            << " of fixed value not as the encoder writes them; --repair writes the new image with them repaired "
               "(nothing written)\n";
        return false;
    }
    return true;
}

int Import(const std::vector<std::string>& a, std::ostream& err) {
    ImportRequest r;
    if (const int status = ParseImport(a, r, err); status != kExitOk) return status;
    Image image;
    std::optional<Decoded> d = Load(r.file, err, &image);
    if (!d) return kExitBadInput;
    if (ReportWarnings(r.file, *d, r.strict, err)) return kExitBadInput;
    if (!CheckChecksums(r, image, err)) return kExitBadInput;
    // A reference into d, so the import changes the decoded codeplug in place, and d has to live
    // until the encoding is done.
    codeplug::Codeplug& cp = d->codeplug;
    if (!(r.csvPath.empty() ? ImportJson(r, image, cp, err) : ImportCsv(r, cp, err))) return kExitBadInput;
    // Copied here because EncodeChecked overwrites image, while CheckRewrittenBytes needs both
    // states.
    const Image before = image;
    if (!EncodeChecked(r, cp, image, err)) return kExitBadInput;
    if (!CheckRewrittenBytes(r, before, image, err)) return kExitBadInput;
    // The last step, so a refusal in any step before it leaves an existing OUT as it was. Only
    // kImageSize bytes are written, without any rest of the buffer.
    const std::string why =
        WriteFileAtomic(r.output, reinterpret_cast<const char*>(image.data()), static_cast<size_t>(codeplug::kImageSize));
    if (!why.empty()) {
        err << kName << ": " << why << "\n";
        return kExitBadInput;
    }
    return kExitOk;
}

}  // namespace

// args starts with the command, without the program's name. Each command reads its own options, so
// --help counts only in first place: "show --help" is an unknown option.
int RunCodeplugTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (args.empty()) return Usage(err, "");
    const std::string& command = args[0];
    if (command == "--help" || command == "-h" || command == "help") {
        out << kUsage << "\n" << kHelp;
        return kExitOk;
    }
    if (command == "--version") {
        out << kName << " " << QX71_VERSION << "\n";
        return kExitOk;
    }
    if (command == "show") return Show(args, out, err);
    if (command == "diff") return Diff(args, out, err);
    if (command == "export") return Export(args, out, err);
    if (command == "import") return Import(args, err);
    if (command == "archive") {
        std::string folder;
        bool check = false;
        for (size_t i = 1; i < args.size(); ++i) {
            if (args[i] == "--check") check = true;
            else if (!args[i].empty() && args[i][0] == '-') return Usage(err, "archive: unknown option " + args[i]);
            else if (folder.empty()) folder = args[i];
            else return Usage(err, "archive: one DIR");
        }
        if (folder.empty()) return Usage(err, "archive: which DIR?");
        return ListArchive(folder, check, out, err);
    }
    return Usage(err, "unknown command " + command);
}

}  // namespace cptool
