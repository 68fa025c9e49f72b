/*
 * Turns help source text into the bytes of the help file in two phases. The first walks each
 * source line by line, tells directives from text and gathers topics with their pages; problems go
 * into an error list and the walk carries on, so one run can report many. The second starts only
 * when that list is empty: it encodes the pages in source order, noting where each topic begins,
 * then puts the size word and the sorted index in front. Topic numbers must be unique across all
 * sources, but a topic ends with the source it started in.
 */
#include "help/help_compiler.h"

#include <algorithm>
#include <charconv>
#include <map>

#include "help/help_file.h"

namespace help {

namespace {

struct Page {
    std::vector<std::string> lines;
    std::string where;  // name:line of the page's start, for messages
    bool tooLongReported = false;
};

// CompileHelp creates a topic together with its first page and never removes one, so pages.back()
// is valid for any topic.
struct Topic {
    uint16_t number = 0;
    std::vector<Page> pages;
    std::string where;
};

std::string Where(const HelpSource& src, int line) {
    return src.name + ":" + std::to_string(line);
}

// Empty lines between text lines stay. A page of nothing but empty lines ends up with no lines at
// all, which the later "has no text" check relies on.
void DropTrailingEmptyLines(Page& p) {
    while (!p.lines.empty() && p.lines.back().empty()) p.lines.pop_back();
}

std::string_view TrimLeft(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    return s;
}

}  // namespace

// Expects text CompileHelp has already checked: a byte from 0x80 up or a control byte would be
// copied as it stands and read back as blanks or as a mark. "A", three blanks, "B" becomes 41 83
// 42 0A.
void EncodeHelpLine(const std::string& line, std::vector<uint8_t>& out) {
    std::size_t i = 0;
    while (i < line.size()) {
        if (line[i] == ' ') {
            // A run stops at 127 blanks because 0x80 + 127 is the largest value a byte holds. 130
            // blanks give FF and then, on the next turn, 83.
            std::size_t j = i;
            while (j < line.size() && line[j] == ' ' && j - i < 0x7F) ++j;
            std::size_t run = j - i;
            if (run == 1)
                out.push_back(' ');
            else
                out.push_back(static_cast<uint8_t>(hlp::BlankRunBase + run));
            i = j;
        } else {
            out.push_back(static_cast<uint8_t>(line[i]));
            ++i;
        }
    }
    out.push_back(hlp::LineEnd);
}

HelpCompileResult CompileHelp(std::span<const HelpSource> sources) {
    HelpCompileResult result;
    std::vector<Topic> topics;
    std::map<uint16_t, std::string> seen;  // topic number -> where defined
    bool skipping = false;  // inside a topic refused for its number

    auto error = [&](const std::string& where, const std::string& what) {
        result.errors.push_back(where + ": " + what);
    };

    for (const HelpSource& src : sources) {
        // Cleared for each source, so text or "@page" at the top of a source is an error instead
        // of joining the previous source's last topic.
        Topic* current = nullptr;
        skipping = false;
        int lineNo = 0;
        std::size_t pos = 0;
        while (pos < src.text.size()) {
            std::size_t end = src.text.find('\n', pos);
            if (end == std::string::npos) end = src.text.size();
            std::string line = src.text.substr(pos, end - pos);
            // Steps over the line feed. After a last line without one, pos passes the end and the
            // loop stops; a final line feed adds no empty line.
            pos = end + 1;
            ++lineNo;
            if (!line.empty() && line.back() == '\r') line.pop_back();

            // "@@" is let through as text. A lone "@" counts as a directive and is reported as
            // unknown.
            if (!line.empty() && line[0] == '@' && !(line.size() > 1 && line[1] == '@')) {
                std::string_view rest(line);
                rest.remove_prefix(1);
                if (rest.substr(0, 1) == "#") continue;
                if (rest.substr(0, 5) == "topic" &&
                    (rest.size() == 5 || rest[5] == ' ' || rest[5] == '\t')) {
                    // Done before the number is checked, because a refused number clears current
                    // and the finished page would then keep its empty lines.
                    if (current) DropTrailingEmptyLines(current->pages.back());
                    std::string_view num = TrimLeft(rest.substr(5));
                    std::size_t digits = 0;
                    while (digits < num.size() && num[digits] >= '0' && num[digits] <= '9') ++digits;
                    unsigned long value = 0;
                    // Five digits at most keep the value small enough for the conversion; the
                    // range test then refuses, say, 70000. "12a" fails here because a blank, a tab
                    // or the line's end must follow the digits.
                    bool good = digits > 0 && digits <= 5 &&
                                (digits == num.size() || num[digits] == ' ' || num[digits] == '\t');
                    if (good) {
                        std::from_chars(num.data(), num.data() + digits, value);
                        good = value <= 0xFFFF;
                    }
                    if (!good) {
                        error(Where(src, lineNo), "\"@topic\" needs a topic number from 0 to 65535");
                        current = nullptr;
                        // The lines and pages of a refused topic are passed over quietly, so one
                        // bad number does not bring a string of follow-up errors. Unknown
                        // directives among them are still reported.
                        skipping = true;
                        continue;
                    }
                    auto number = static_cast<uint16_t>(value);
                    auto it = seen.find(number);
                    if (it != seen.end()) {
                        error(Where(src, lineNo), "topic " + std::to_string(number) +
                                                      " is already defined at " + it->second);
                        current = nullptr;
                        skipping = true;
                        continue;
                    }
                    seen[number] = Where(src, lineNo);
                    topics.push_back(Topic{number, {Page{{}, Where(src, lineNo), false}}, Where(src, lineNo)});
                    // The pointer goes into the vector, whose growth can move the topics, so it is
                    // set anew after each push_back.
                    current = &topics.back();
                    skipping = false;
                    continue;
                }
                if (rest == "page" || (rest.substr(0, 4) == "page" && TrimLeft(rest.substr(4)).empty())) {
                    if (skipping) continue;
                    if (!current) {
                        error(Where(src, lineNo), "\"@page\" before the first \"@topic\"");
                        continue;
                    }
                    DropTrailingEmptyLines(current->pages.back());
                    current->pages.push_back(Page{{}, Where(src, lineNo), false});
                    continue;
                }
                error(Where(src, lineNo), "unknown directive \"" + line +
                                              "\" (known: @topic, @page, @#; write @@ for a text line starting with @)");
                continue;
            }
            if (!line.empty() && line[0] == '@') line.erase(0, 1);  // "@@" -> "@"

            while (!line.empty() && line.back() == ' ') line.pop_back();
            if (skipping) continue;
            if (!current) {
                if (!line.empty()) error(Where(src, lineNo), "text before the first \"@topic\"");
                continue;
            }
            bool clean = true;
            // Unsigned, so that bytes from 0x80 up give valid indexes into the hex digits below.
            // Only the first bad character of a line is reported.
            for (unsigned char c : line) {
                if (c == '\t') {
                    error(Where(src, lineNo), "tab character: write blanks instead");
                    clean = false;
                    break;
                }
                if (c < 0x20 || c >= 0x7F) {
                    error(Where(src, lineNo), "character 0x" + std::string(1, "0123456789ABCDEF"[c >> 4]) +
                                                  std::string(1, "0123456789ABCDEF"[c & 15]) +
                                                  " is not plain ASCII text (bytes from 0x80 up mean blanks in the help file)");
                    clean = false;
                    break;
                }
            }
            if (clean && static_cast<int>(line.size()) > hlp::MaxLineLength) {
                error(Where(src, lineNo), "line is " + std::to_string(line.size()) +
                                              " characters long; a help line holds at most " +
                                              std::to_string(hlp::MaxLineLength));
            }
            Page& page = current->pages.back();
            // A faulty line is added too: the line count stays right and the page is not also
            // reported as having no text.
            page.lines.push_back(line);
            // Counted as written; trailing empty lines are dropped later, so
            // only a line with text can push a page over the limit.
            if (!line.empty()) {
                if (static_cast<int>(page.lines.size()) > hlp::MaxPageLines && !page.tooLongReported) {
                    page.tooLongReported = true;
                    error(Where(src, lineNo), "page started at " + page.where + " has more than " +
                                                  std::to_string(hlp::MaxPageLines) + " lines");
                }
            }
        }
        if (current) DropTrailingEmptyLines(current->pages.back());
    }

    for (const Topic& t : topics) {
        if (static_cast<int>(t.pages.size()) > hlp::MaxTopicPages)
            error(t.where, "topic " + std::to_string(t.number) + " has " + std::to_string(t.pages.size()) +
                               " pages; a topic holds at most " + std::to_string(hlp::MaxTopicPages));
        for (const Page& p : t.pages)
            if (p.lines.empty()) error(p.where, "page of topic " + std::to_string(t.number) + " has no text");
    }
    // Said only when no other error already explains why there are no topics.
    if (topics.empty() && result.errors.empty()) result.errors.push_back("no topics in the help source");
    if (!result.ok()) return result;

    // Text area in source order; the index sorted by topic number.
    std::vector<uint8_t> text;
    std::vector<HelpIndexEntry> index;
    for (const Topic& t : topics) {
        // The offset is taken before the topic's own pages are appended, so it counts from the
        // start of the text area and stays right when the index is sorted.
        index.push_back(HelpIndexEntry{t.number, static_cast<uint8_t>(t.pages.size()),
                                       static_cast<uint32_t>(text.size())});
        for (const Page& p : t.pages) {
            for (const std::string& l : p.lines) EncodeHelpLine(l, text);
            text.push_back(hlp::PageEnd);
            ++result.pages;
        }
    }
    std::sort(index.begin(), index.end(),
              [](const HelpIndexEntry& a, const HelpIndexEntry& b) { return a.topic < b.topic; });
    // 8191 topics give 65530 and fit; 8192 give 65538 and do not.
    std::size_t h = hlp::HeaderSizeBytes + hlp::EntrySize * index.size();
    if (h > 0xFFFF) {
        result.errors.push_back("too many topics for the help file's 2-byte header size");
        return result;
    }
    result.bytes.resize(h);
    // Low byte first: 300 topics make 2402, stored as 62 09.
    result.bytes[0] = static_cast<uint8_t>(h & 0xFF);
    result.bytes[1] = static_cast<uint8_t>(h >> 8);
    for (std::size_t i = 0; i < index.size(); ++i)
        EncodeIndexEntry(index[i], result.bytes.data() + hlp::HeaderSizeBytes + i * hlp::EntrySize);
    result.bytes.insert(result.bytes.end(), text.begin(), text.end());
    result.topics = static_cast<int>(topics.size());
    return result;
}

}  // namespace help
