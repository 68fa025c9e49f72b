#include "tools/codeplug_tool/codeplug_tool.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string_view>

#include "codeplug/encoder.h"
#include "codeplug/image.h"
#include "codeplug/mode_csv.h"
#include "codeplug/mode_edits.h"
#include "codeplug/model_table.h"
#include "codeplug/radio_error.h"
#include "codeplug/records.h"
#include "tools/codeplug_tool/archive_listing.h"
#include "tools/codeplug_tool/document.h"

#ifndef QX71_VERSION
#define QX71_VERSION "unknown"
#endif

namespace cptool {
namespace {

constexpr const char* kName = "qx71-codeplug";

const char* kUsage =
    "usage: qx71-codeplug show FILE [--json]\n"
    "       qx71-codeplug diff A B\n"
    "       qx71-codeplug export FILE --csv [-o CSV]\n"
    "       qx71-codeplug import FILE --csv CSV -o OUT\n"
    "       qx71-codeplug archive DIR [--check]\n"
    "       qx71-codeplug --help | --version\n";

const char* kHelp =
    "FILE is a codeplug image of 2560 bytes: an archive data file or a virtual\n"
    "radio's image (qx71 --com1 sim:FILE, qx71-radio --image FILE).\n"
    "\n"
    "  show FILE        check the image as the program does, list its warnings and\n"
    "                   print the decoded codeplug; --json prints it as JSON\n"
    "  diff A B         the decoded fields that differ between two images\n"
    "  export FILE --csv [-o CSV]\n"
    "                   the modes as CSV, the columns of the editor's mode utility\n"
    "  import FILE --csv CSV -o OUT\n"
    "                   the image with the modes of CSV, encoded anew, written to\n"
    "                   OUT; FILE is never changed\n"
    "  archive DIR      list the archive index of folder DIR; --check reports the\n"
    "                   records whose data file is missing or not a valid image\n"
    "\n"
    "Exit status: 0 done (diff: the images are equal); 1 the images differ, or\n"
    "the archive check found a problem; 2 a bad command line; 3 a file that\n"
    "cannot be read or written, that is not a codeplug image or that the\n"
    "program's checks refuse, a bad CSV row, or a folder without a valid\n"
    "archive index.\n";

// The file as an image buffer, or the reason it is not one.
std::optional<Image> ReadImage(const std::string& path, std::string& why) {
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) {
        why = path + ": is a folder, not a codeplug image";
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        why = "cannot read " + path + ": " + std::strerror(errno);
        return std::nullopt;
    }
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
    if (imageOut) *imageOut = *image;
    return d;
}

// Writes the bytes to path through a new file beside it renamed over it, so
// that a failed write leaves what was there.  Empty on success, else why.
std::string WriteFileAtomic(const std::string& path, const char* data, size_t size) {
    const std::string temp = path + ".new";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out) return "cannot create " + temp + ": " + std::strerror(errno);
        out.write(data, static_cast<std::streamsize>(size));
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
    return std::filesystem::equivalent(a, b, ec) && !ec;
}

int Usage(std::ostream& err, const std::string& why) {
    if (!why.empty()) err << kName << ": " << why << "\n";
    err << kUsage;
    return kExitUsage;
}

int Show(const std::vector<std::string>& a, std::ostream& out, std::ostream& err) {
    std::string file;
    bool json = false;
    for (size_t i = 1; i < a.size(); ++i) {
        if (a[i] == "--json") json = true;
        else if (!a[i].empty() && a[i][0] == '-') return Usage(err, "show: unknown option " + a[i]);
        else if (file.empty()) file = a[i];
        else return Usage(err, "show: one FILE");
    }
    if (file.empty()) return Usage(err, "show: which FILE?");
    const std::optional<Decoded> d = Load(file, err);
    if (!d) return kExitBadInput;
    if (json) {
        Json j;
        j["file"] = file;
        j["warnings"] = d->warnings;
        j["codeplug"] = d->document;
        // Bytes of the image that are not UTF-8 (an erased serial) come out
        // as U+FFFD rather than stopping the output.
        out << j.dump(2, ' ', false, Json::error_handler_t::replace) << "\n";
        return kExitOk;
    }
    out << "File             " << file << "\n";
    if (d->warnings.empty()) {
        out << "Warnings         none\n";
    } else {
        for (const Json& w : d->warnings) out << "Warning          " << WarningText(w) << "\n";
    }
    out << DocumentText(d->document);
    return kExitOk;
}

int Diff(const std::vector<std::string>& a, std::ostream& out, std::ostream& err) {
    if (a.size() != 3) return Usage(err, "diff: two files, A and B");
    for (size_t i = 1; i < 3; ++i)
        if (!a[i].empty() && a[i][0] == '-') return Usage(err, "diff: unknown option " + a[i]);
    const std::optional<Decoded> first = Load(a[1], err);
    if (!first) return kExitBadInput;
    const Json fa = FlattenForDiff(first->document);
    const std::optional<Decoded> second = Load(a[2], err);
    if (!second) return kExitBadInput;
    const Json fb = FlattenForDiff(second->document);
    // Values as JSON: texts quoted (an empty code shows as ""), a blank
    // frequency as null.
    auto text = [](const Json& v) { return v.dump(-1, ' ', true, Json::error_handler_t::replace); };
    int differences = 0;
    for (auto it = fa.begin(); it != fa.end(); ++it) {
        const auto other = fb.find(it.key());
        if (other == fb.end()) {
            out << it.key() << ": " << text(it.value()) << " -> (none)\n";
            ++differences;
        } else if (*other != it.value()) {
            out << it.key() << ": " << text(it.value()) << " -> " << text(*other) << "\n";
            ++differences;
        }
    }
    for (auto it = fb.begin(); it != fb.end(); ++it) {
        if (fa.find(it.key()) == fa.end()) {
            out << it.key() << ": (none) -> " << text(it.value()) << "\n";
            ++differences;
        }
    }
    if (differences == 0) return kExitOk;
    out << differences << (differences == 1 ? " field differs\n" : " fields differ\n");
    return kExitDiffer;
}

// export FILE --csv [-o CSV]
int Export(const std::vector<std::string>& a, std::ostream& out, std::ostream& err) {
    std::string file, output;
    bool csv = false;
    for (size_t i = 1; i < a.size(); ++i) {
        if (a[i] == "--csv") csv = true;
        else if (a[i] == "-o" && i + 1 < a.size()) output = a[++i];
        else if (!a[i].empty() && a[i][0] == '-') return Usage(err, "export: unknown option " + a[i]);
        else if (file.empty()) file = a[i];
        else return Usage(err, "export: one FILE");
    }
    if (file.empty()) return Usage(err, "export: which FILE?");
    if (!csv) return Usage(err, "export: --csv (the one export form)");
    if (!output.empty() && SameFile(file, output)) {
        err << kName << ": export: " << output << " is the image itself\n";
        return kExitUsage;
    }
    if (!Load(file, err)) return kExitBadInput;
    const std::string text = codeplug::WriteModeCsv();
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

// import FILE --csv CSV -o OUT
int Import(const std::vector<std::string>& a, std::ostream& err) {
    std::string file, csvPath, output;
    for (size_t i = 1; i < a.size(); ++i) {
        if (a[i] == "--csv" && i + 1 < a.size()) csvPath = a[++i];
        else if (a[i] == "-o" && i + 1 < a.size()) output = a[++i];
        else if (!a[i].empty() && a[i][0] == '-') return Usage(err, "import: unknown option " + a[i]);
        else if (file.empty()) file = a[i];
        else return Usage(err, "import: one FILE");
    }
    if (file.empty()) return Usage(err, "import: which FILE?");
    if (csvPath.empty()) return Usage(err, "import: --csv CSV");
    if (output.empty()) return Usage(err, "import: -o OUT (FILE itself is never changed)");
    if (SameFile(file, output) || SameFile(csvPath, output)) {
        err << kName << ": import: " << output << " is one of the input files; FILE and CSV are never changed\n";
        return kExitUsage;
    }
    Image image;
    if (!Load(file, err, &image)) return kExitBadInput;

    std::error_code ec;
    if (std::filesystem::is_directory(csvPath, ec)) {
        err << kName << ": " << csvPath << ": is a folder, not a CSV file\n";
        return kExitBadInput;
    }
    std::ifstream in(csvPath, std::ios::binary);
    if (!in) {
        err << kName << ": cannot read " << csvPath << ": " << std::strerror(errno) << "\n";
        return kExitBadInput;
    }
    // One byte more than the reader takes, so that a longer file is refused
    // as too large rather than cut.
    std::string bytes(codeplug::kModeCsvMaxBytes + 1, '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (in.bad()) {
        err << kName << ": cannot read " << csvPath << ": " << std::strerror(errno) << "\n";
        return kExitBadInput;
    }
    bytes.resize(static_cast<size_t>(in.gcount()));

    std::vector<codeplug::ModeCsvRow> rows;
    const codeplug::ModeCsvResult r =
        codeplug::ReadModeCsv(bytes, codeplug::radioWide.bandCode, codeplug::ModeCountMinimum(),
                              codeplug::ModeCountMaximum(), rows);
    if (!r.ok) {
        err << kName << ": " << csvPath;
        if (r.row > 0) err << ": row " << r.row;
        err << ": " << r.reason << " (nothing written)\n";
        return kExitBadInput;
    }
    codeplug::ApplyModeCsv(rows);
    // Encoded into the image as read, as PROGRAM encodes into the image in
    // hand, then checked once more as the program would check it.
    uint16_t error = 0;
    codeplug::EncodeCodeplug(image.data(), error);
    if (error != 0) {
        err << kName << ": " << csvPath << ": the modes cannot be encoded: " << codeplug::RadioErrorText(error)
            << " (error " << error << "; nothing written)\n";
        return kExitBadInput;
    }
    const Decoded again = DecodeImage(image);
    if (again.error != 0) {
        err << kName << ": the new image does not pass the checks (error " << again.error << "; nothing written)\n";
        return kExitBadInput;
    }
    const std::string why =
        WriteFileAtomic(output, reinterpret_cast<const char*>(image.data()), static_cast<size_t>(codeplug::kImageSize));
    if (!why.empty()) {
        err << kName << ": " << why << "\n";
        return kExitBadInput;
    }
    return kExitOk;
}


}  // namespace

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
