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

namespace {

// The source files one line at a time, into topics of pages; the errors
// collected with their place.  Each directive has a function of its own.
class Compiler {
public:
    explicit Compiler(HelpCompileResult& result) : result_(result) {}

    void Source(const HelpSource& src) {
        src_ = &src;
        current_ = nullptr;
        skipping_ = false;
        lineNo_ = 0;
        std::size_t pos = 0;
        while (pos < src.text.size()) {
            std::size_t end = src.text.find('\n', pos);
            if (end == std::string::npos) end = src.text.size();
            std::string line = src.text.substr(pos, end - pos);
            pos = end + 1;
            ++lineNo_;
            if (!line.empty() && line.back() == '\r') line.pop_back();
            Line(std::move(line));
        }
        if (current_) DropTrailingEmptyLines(current_->pages.back());
    }

    // The limits only the whole topic shows.
    void CheckTopics() {
        for (const Topic& t : topics_) {
            if (static_cast<int>(t.pages.size()) > hlp::MaxTopicPages)
                Error(t.where, "topic " + std::to_string(t.number) + " has " + std::to_string(t.pages.size()) +
                                   " pages; a topic holds at most " + std::to_string(hlp::MaxTopicPages));
            for (const Page& p : t.pages)
                if (p.lines.empty()) Error(p.where, "page of topic " + std::to_string(t.number) + " has no text");
        }
        if (topics_.empty() && result_.errors.empty()) result_.errors.push_back("no topics in the help source");
    }

    // The file: header size, the index sorted by topic number, then the
    // text area in source order.
    void Write() {
        std::vector<uint8_t> text;
        std::vector<HelpIndexEntry> index;
        for (const Topic& t : topics_) {
            index.push_back(HelpIndexEntry{t.number, static_cast<uint8_t>(t.pages.size()),
                                           static_cast<uint32_t>(text.size())});
            for (const Page& p : t.pages) {
                for (const std::string& l : p.lines) EncodeHelpLine(l, text);
                text.push_back(hlp::PageEnd);
                ++result_.pages;
            }
        }
        std::sort(index.begin(), index.end(),
                  [](const HelpIndexEntry& a, const HelpIndexEntry& b) { return a.topic < b.topic; });
        std::size_t h = hlp::HeaderSizeBytes + hlp::EntrySize * index.size();
        if (h > 0xFFFF) {
            result_.errors.push_back("too many topics for the help file's 2-byte header size");
            return;
        }
        result_.bytes.resize(h);
        result_.bytes[0] = static_cast<uint8_t>(h & 0xFF);
        result_.bytes[1] = static_cast<uint8_t>(h >> 8);
        for (std::size_t i = 0; i < index.size(); ++i)
            EncodeIndexEntry(index[i], result_.bytes.data() + hlp::HeaderSizeBytes + i * hlp::EntrySize);
        result_.bytes.insert(result_.bytes.end(), text.begin(), text.end());
        result_.topics = static_cast<int>(topics_.size());
    }

private:
    // A directive's function gets what follows its name on the line; false
    // when that makes the line no directive it knows.
    using Directive = bool (Compiler::*)(std::string_view after);
    struct DirectiveEntry {
        std::string_view name;
        Directive run;
    };

    std::string Here() const { return Where(*src_, lineNo_); }
    void Error(const std::string& where, const std::string& what) { result_.errors.push_back(where + ": " + what); }

    void Line(std::string line) {
        if (!line.empty() && line[0] == '@' && !(line.size() > 1 && line[1] == '@')) {
            const std::string_view rest = std::string_view(line).substr(1);
            for (const DirectiveEntry& d : kDirectives) {
                if (rest.substr(0, d.name.size()) != d.name) continue;
                const std::string_view after = rest.substr(d.name.size());
                // A comment's text may follow at once; a word directive ends
                // at a blank.
                if (d.name != "#" && !after.empty() && after[0] != ' ' && after[0] != '\t') continue;
                if ((this->*d.run)(after)) return;
            }
            Error(Here(), "unknown directive \"" + line +
                              "\" (known: @topic, @page, @#; write @@ for a text line starting with @)");
            return;
        }
        if (!line.empty() && line[0] == '@') line.erase(0, 1);  // "@@" -> "@"
        TextLine(std::move(line));
    }

    bool Comment(std::string_view) { return true; }

    // "@topic N [words]": a new topic with its first page, unless the number
    // is bad or taken; the lines up to the next topic are then passed over.
    bool TopicDirective(std::string_view after) {
        if (current_) DropTrailingEmptyLines(current_->pages.back());
        std::string_view num = TrimLeft(after);
        std::size_t digits = 0;
        while (digits < num.size() && num[digits] >= '0' && num[digits] <= '9') ++digits;
        unsigned long value = 0;
        bool good = digits > 0 && digits <= 5 && (digits == num.size() || num[digits] == ' ' || num[digits] == '\t');
        if (good) {
            std::from_chars(num.data(), num.data() + digits, value);
            good = value <= 0xFFFF;
        }
        if (!good) {
            Error(Here(), "\"@topic\" needs a topic number from 0 to 65535");
            return Skip();
        }
        const auto number = static_cast<uint16_t>(value);
        if (auto it = seen_.find(number); it != seen_.end()) {
            Error(Here(), "topic " + std::to_string(number) + " is already defined at " + it->second);
            return Skip();
        }
        seen_[number] = Here();
        topics_.push_back(Topic{number, {Page{{}, Here(), false}}, Here()});
        current_ = &topics_.back();
        skipping_ = false;
        return true;
    }

    bool Skip() {
        current_ = nullptr;
        skipping_ = true;
        return true;
    }

    // "@page": the next page of the current topic.
    bool PageDirective(std::string_view after) {
        if (!TrimLeft(after).empty()) return false;
        if (skipping_) return true;
        if (!current_) {
            Error(Here(), "\"@page\" before the first \"@topic\"");
            return true;
        }
        DropTrailingEmptyLines(current_->pages.back());
        current_->pages.push_back(Page{{}, Here(), false});
        return true;
    }

    // A line of the current page: plain ASCII without tabs, within the
    // width of a help line, on a page within its number of lines.
    void TextLine(std::string line) {
        while (!line.empty() && line.back() == ' ') line.pop_back();
        if (skipping_) return;
        if (!current_) {
            if (!line.empty()) Error(Here(), "text before the first \"@topic\"");
            return;
        }
        bool clean = true;
        for (unsigned char c : line) {
            if (c == '\t') {
                Error(Here(), "tab character: write blanks instead");
                clean = false;
                break;
            }
            if (c < 0x20 || c >= 0x7F) {
                Error(Here(), "character 0x" + std::string(1, "0123456789ABCDEF"[c >> 4]) +
                                  std::string(1, "0123456789ABCDEF"[c & 15]) +
                                  " is not plain ASCII text (bytes from 0x80 up mean blanks in the help file)");
                clean = false;
                break;
            }
        }
        if (clean && static_cast<int>(line.size()) > hlp::MaxLineLength) {
            Error(Here(), "line is " + std::to_string(line.size()) + " characters long; a help line holds at most " +
                              std::to_string(hlp::MaxLineLength));
        }
        Page& page = current_->pages.back();
        page.lines.push_back(line);
        // Counted as written; trailing empty lines are dropped later, so
        // only a line with text can push a page over the limit.
        if (!line.empty() && static_cast<int>(page.lines.size()) > hlp::MaxPageLines && !page.tooLongReported) {
            page.tooLongReported = true;
            Error(Here(), "page started at " + page.where + " has more than " + std::to_string(hlp::MaxPageLines) +
                              " lines");
        }
    }

    static constexpr DirectiveEntry kDirectives[] = {
        {"#", &Compiler::Comment},
        {"topic", &Compiler::TopicDirective},
        {"page", &Compiler::PageDirective},
    };

    HelpCompileResult& result_;
    std::vector<Topic> topics_;
    std::map<uint16_t, std::string> seen_;  // topic number -> where defined
    const HelpSource* src_ = nullptr;
    int lineNo_ = 0;
    Topic* current_ = nullptr;
    bool skipping_ = false;  // inside a topic refused for its number
};

}  // namespace

HelpCompileResult CompileHelp(std::span<const HelpSource> sources) {
    HelpCompileResult result;
    Compiler compiler(result);
    for (const HelpSource& src : sources) compiler.Source(src);
    compiler.CheckTopics();
    if (result.ok()) compiler.Write();
    return result;
}

}  // namespace help
