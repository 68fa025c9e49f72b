/*
 * Turns the text of the options file into fields of the settings record. ReadOptionsFile puts the
 * default back, fetches the file in one bounded read and passes the bytes to ApplyOptionsText,
 * which cuts them into lines and gives the meaningful ones to ApplyLine. A bad line does not end
 * the run: the first one is worded for the caller and the lines after it still apply.
 */
#include "services/options_file.h"

#include <cctype>
#include <vector>

#include "platform/dosfs.h"
#include "platform/machine.h"

namespace services {

namespace {

// A carriage return is dropped at the back only, so lines ending in CR LF read the same as lines
// ending in LF.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

std::string Upper(std::string_view s) {
    std::string out(s);
    // std::toupper is undefined for negative values other than EOF, hence the cast to unsigned
    // char first.
    for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

bool Printable(std::string_view s) {
    for (char c : s)
        if (static_cast<unsigned char>(c) < 0x20 && c != '\t') return false;
        else if (static_cast<unsigned char>(c) > 0x7E) return false;
    return true;
}

// The line as the box shows it: what a technician typed, never a control
// character from a damaged file.
std::string Shown(std::string_view line) {
    std::string out;
    for (char c : line) {
        const auto u = static_cast<unsigned char>(c);
        out += u >= 0x20 && u <= 0x7E ? c : '?';
        // At most 24 characters are kept. A tab passes Printable but comes out here as '?'.
        if (out.size() >= 24) break;
    }
    return out;
}

// One NAME=VALUE line; false when it is not understood.
bool ApplyLine(std::string_view line, settings::Settings& s) {
    const auto eq = line.find('=');
    if (eq == std::string_view::npos) return false;
    const std::string name = Upper(Trim(line.substr(0, eq)));
    const std::string value = Upper(Trim(line.substr(eq + 1)));
    if (name == "VERIFY") {
        if (value == "ON") s.verifyAfterProgram = true;
        else if (value == "OFF") s.verifyAfterProgram = false;
        // A value not understood: the setting as if the line were not there
        // at all, whatever an earlier line said.
        else s.verifyAfterProgram = settings::Settings{}.verifyAfterProgram;
        return value == "ON" || value == "OFF";
    }
    return false;
}

}  // namespace

std::string ApplyOptionsText(std::string_view text, settings::Settings& s) {
    std::string problem;
    int number = 0;
    while (!text.empty()) {
        const auto nl = text.find('\n');
        const std::string_view raw = text.substr(0, nl);
        text = nl == std::string_view::npos ? std::string_view() : text.substr(nl + 1);
        // Blank and comment lines are counted too, so the number agrees with what a text editor
        // shows.
        ++number;
        const std::string_view line = Trim(raw);
        if (line.empty() || line.front() == ';' || line.front() == '#') continue;
        if (Printable(line) && ApplyLine(line, s)) continue;
        if (problem.empty()) problem = "Line " + std::to_string(number) + ": " + Shown(line);
    }
    return problem;
}

std::string ReadOptionsFile() {
    settings::settings.verifyAfterProgram = true;
    auto& fs = platform::Pc().fs;
    if (!fs) return {};
    const int handle = fs->Open(kOptionsFileName, platform::DosFs::Mode::Read);
    if (handle == -platform::doserr::FileNotFound || handle == -platform::doserr::PathNotFound) return {};
    if (handle < 0) return "Cannot Be Read";
    // One byte beyond the limit is asked for: a file of 4096 bytes gives 4096 and is accepted, a
    // longer one can fill all 4097 and is refused.
    std::vector<char> bytes(kOptionsFileLimit + 1);
    const int got = fs->Read(handle, bytes.data(), static_cast<int>(bytes.size()));
    fs->Close(handle);
    if (got < 0) return "Cannot Be Read";
    if (got > kOptionsFileLimit) return "Longer Than " + std::to_string(kOptionsFileLimit) + " Bytes";
    return ApplyOptionsText(std::string_view(bytes.data(), static_cast<std::size_t>(got)), settings::settings);
}

}  // namespace services
