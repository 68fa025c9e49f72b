// The help compiler: turns the plain-text help source (data/help/*.txt) into
// the bytes of QX71.HLP.  Used by the qx71-helpc tool and by the tests.
//
// Source format, one directive or text line a line:
//   @topic N [words]   starts topic N (0-65535) and its first page; the
//                      words after the number are a note for the writer
//   @page              starts the next page of the current topic
//   @# anything        a comment
//   @@text             a text line that starts with "@text"
//   any other line     a text line of the current page, as it stands
// Blank lines at the end of a page are dropped, so topics may be separated
// by blank lines; blanks at the end of a line are dropped too.  Text is plain
// ASCII (the file format has no room for bytes from 0x80 up: they mean
// blanks).  A page holds at most 15 lines of at most 77 characters and a
// topic at most 10 pages; each topic number may be used once.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace help {

struct HelpSource {
    std::string name;  // shown in messages ("data/help/main.txt")
    std::string text;
};

struct HelpCompileResult {
    std::vector<uint8_t> bytes;       // the file; empty when there are errors
    std::vector<std::string> errors;  // "name:line: what is wrong"
    int topics = 0;
    int pages = 0;
    bool ok() const { return errors.empty(); }
};

HelpCompileResult CompileHelp(std::span<const HelpSource> sources);

// One page line in the file's form: runs of two or more blanks become
// 0x80 + n, then 0x0A.  Appended to out.
void EncodeHelpLine(const std::string& line, std::vector<uint8_t>& out);

}  // namespace help
