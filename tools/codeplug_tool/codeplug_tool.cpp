#include "tools/codeplug_tool/codeplug_tool.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string_view>

#include "codeplug/image.h"
#include "codeplug/model_table.h"
#include "codeplug/radio_error.h"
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
    "program's checks refuse, or a bad CSV row.\n";

struct Failure {
    std::string message;
};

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
std::optional<Decoded> Load(const std::string& path, std::ostream& err) {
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
    return d;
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
        out << j.dump(2) << "\n";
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
    auto text = [](const Json& v) { return v.is_string() ? v.get<std::string>() : v.dump(); };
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

int NotInThisRelease(const std::string& command, std::ostream& err) {
    err << kName << ": " << command << " is not in this release\n";
    return kExitUsage;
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
    if (command == "export" || command == "import" || command == "archive") return NotInThisRelease(command, err);
    return Usage(err, "unknown command " + command);
}

}  // namespace cptool
