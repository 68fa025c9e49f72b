// qx71-helpc: compiles the help source into the help file.
//
//   qx71-helpc -o QX71.HLP SOURCE...
//
// A SOURCE is a text file or a folder, of which every *.txt file is read in
// name order.  Errors name the file and line; with any error nothing is
// written and the exit status is 1 (2 for a wrong command line).
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include "help/help_compiler.h"

namespace fs = std::filesystem;

namespace {

int Usage() {
    std::fprintf(stderr, "usage: qx71-helpc -o OUTPUT SOURCE...  (SOURCE: a .txt file or a folder of them)\n");
    return 2;
}

bool ReadFile(const fs::path& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream ss;
    ss << in.rdbuf();
    text = ss.str();
    return !in.bad();
}

}  // namespace

int main(int argc, char** argv) {
    std::string output;
    std::vector<fs::path> inputs;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "-o") {
            if (++i >= argc) return Usage();
            output = argv[i];
        } else if (a == "-h" || a == "--help") {
            Usage();
            return 0;
        } else if (!a.empty() && a[0] == '-') {
            return Usage();
        } else {
            inputs.emplace_back(a);
        }
    }
    if (output.empty() || inputs.empty()) return Usage();

    std::vector<help::HelpSource> sources;
    for (const fs::path& in : inputs) {
        std::error_code ec;
        if (fs::is_directory(in, ec)) {
            std::vector<fs::path> files;
            for (const auto& e : fs::directory_iterator(in, ec))
                if (e.is_regular_file() && e.path().extension() == ".txt") files.push_back(e.path());
            std::sort(files.begin(), files.end());
            if (files.empty()) {
                std::fprintf(stderr, "qx71-helpc: %s: no .txt files in this folder\n", in.c_str());
                return 1;
            }
            for (const fs::path& f : files) sources.push_back({f.string(), {}});
        } else {
            sources.push_back({in.string(), {}});
        }
    }
    for (help::HelpSource& s : sources) {
        if (!ReadFile(s.name, s.text)) {
            std::fprintf(stderr, "qx71-helpc: %s: cannot read this file\n", s.name.c_str());
            return 1;
        }
    }

    help::HelpCompileResult r = help::CompileHelp(sources);
    if (!r.ok()) {
        for (const std::string& e : r.errors) std::fprintf(stderr, "%s\n", e.c_str());
        std::fprintf(stderr, "qx71-helpc: %zu error(s); %s not written\n", r.errors.size(), output.c_str());
        return 1;
    }

    // Written beside the target and renamed over it, so a failed write never
    // leaves a half help file behind.
    std::string tmp = output + ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(r.bytes.data()), static_cast<std::streamsize>(r.bytes.size()));
        out.close();
        if (!out) {
            std::fprintf(stderr, "qx71-helpc: %s: cannot write\n", tmp.c_str());
            std::error_code ec;
            fs::remove(tmp, ec);
            return 1;
        }
    }
    std::error_code ec;
    fs::rename(tmp, output, ec);
    if (ec) {
        std::fprintf(stderr, "qx71-helpc: %s: %s\n", output.c_str(), ec.message().c_str());
        fs::remove(tmp, ec);
        return 1;
    }
    std::printf("qx71-helpc: %s: %d topics, %d pages, %zu bytes\n", output.c_str(), r.topics, r.pages,
                r.bytes.size());
    return 0;
}
