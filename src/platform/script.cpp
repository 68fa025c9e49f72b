/*
 * Turns the text of a test script into a list of commands, then runs a program under that list and
 * reports whether it behaved as the script says. Parsing checks every line before anything runs,
 * so the steps can rely on the ranges and non-empty texts it let through. A run puts the program
 * on a second thread and hooks the scripted keyboard and the clock. Those hooks drive one Session,
 * which keeps its place in the list and either moves on, hands over keys or tries the same line
 * again. The session and the waiting runner share a small locked record that says when the run is
 * over and how it ended.
 */
#include "platform/script.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <condition_variable>
#include <cstdlib>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>

#include <unistd.h>

#include "platform/cp437.h"
#include "platform/exit_guard.h"
#include "platform/keyboard.h"
#include "platform/machine.h"

namespace platform {

namespace {

// Used by an until line that gives no limit of its own: 60 seconds, held in microseconds like the
// other times here.
constexpr uint64_t kDefaultUntilMicros = 60u * 1000000u;
constexpr long kDefaultAdjustPresses = 200;

// What the bench instruments read for the radio on COM1 (empty without one).
std::string BenchReading() {
    SerialLine* line = Pc().com[0].Line();
    return line ? line->BenchReading() : std::string();
}

// The quoted flag keeps a key name apart from a text: F1 is the function key, while "F1" is two
// characters. A quoted token may be empty, an unquoted one never is.
struct Token {
    std::string text;
    bool quoted = false;
};

// Words, and double-quoted texts with \" and \\ inside.  An unquoted word
// starting with '#' ends the line.
bool Tokenize(std::string_view line, std::vector<Token>& out, std::string& error) {
    std::size_t i = 0;
    while (i < line.size()) {
        const char c = line[i];
        if (c == ' ' || c == '\t') {
            ++i;
            continue;
        }
        // Only reached at the start of a word, so a # inside a word, as in a#b, or inside quotes
        // is an ordinary character.
        if (c == '#') break;
        Token t;
        if (c == '"') {
            t.quoted = true;
            ++i;
            bool closed = false;
            while (i < line.size()) {
                char d = line[i++];
                // A backslash escapes only a quote or another backslash. Before anything else it
                // stands for itself, so \n in a script gives two characters, not a line end.
                if (d == '\\' && i < line.size() && (line[i] == '"' || line[i] == '\\')) {
                    t.text += line[i++];
                } else if (d == '"') {
                    closed = true;
                    break;
                } else {
                    t.text += d;
                }
            }
            if (!closed) {
                error = "a text in quotes is not closed";
                return false;
            }
            // Without this, "ab"c would silently split into two tokens. A quote in the middle of
            // an unquoted word is just a character of that word.
            if (i < line.size() && line[i] != ' ' && line[i] != '\t') {
                error = "no space after a text in quotes";
                return false;
            }
        } else {
            while (i < line.size() && line[i] != ' ' && line[i] != '\t') t.text += line[i++];
        }
        out.push_back(std::move(t));
    }
    return true;
}

// Takes plain digits only, so signs and spaces are refused. When the number is out of range, value
// has already been overwritten, so callers use it only after a true result.
bool ParseInt(const Token& t, long lo, long hi, long& value) {
    if (t.quoted || t.text.empty()) return false;
    for (char c : t.text)
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    // At most nine digits, leading zeros counted: 999999999 still fits a 32-bit long, so strtol
    // cannot overflow.
    if (t.text.size() > 9) return false;
    value = std::strtol(t.text.c_str(), nullptr, 10);
    return value >= lo && value <= hi;
}

bool ParseSeconds(const Token& t, uint64_t& micros) {
    if (t.quoted || t.text.empty()) return false;
    // Digits and dots only, because strtod by itself would also accept forms such as 1e3, inf or
    // -1.
    for (char c : t.text)
        if (!std::isdigit(static_cast<unsigned char>(c)) && c != '.') return false;
    errno = 0;
    char* end = nullptr;
    const double s = std::strtod(t.text.c_str(), &end);
    // strtod must have used the whole word: for 1.2.3 it stops at the second dot, and for a lone
    // dot it converts nothing, so *end is not the terminator in either case. The upper limit of
    // one year keeps the rounding to microseconds well within 64 bits; 0.25 becomes 250000.
    if (errno || !end || *end || !std::isfinite(s) || s < 0 || s > 86400.0 * 365) return false;
    micros = static_cast<uint64_t>(std::llround(s * 1e6));
    return true;
}

bool ParseHexByte(const Token& t, int& value) {
    if (t.quoted) return false;
    std::string_view s = t.text;
    // The prefix goes only when something follows it. A bare 0x keeps both characters and fails
    // below at the x. With 0x1F the loop gives 1, then 1 * 16 + 15 = 31.
    if (s.size() > 2 && (s.substr(0, 2) == "0x" || s.substr(0, 2) == "0X")) s.remove_prefix(2);
    if (s.empty() || s.size() > 2) return false;
    value = 0;
    for (char c : s) {
        const int d = std::isdigit(static_cast<unsigned char>(c)) ? c - '0'
                      : (c >= 'a' && c <= 'f')                    ? c - 'a' + 10
                      : (c >= 'A' && c <= 'F')                    ? c - 'A' + 10
                                                                   : -1;
        if (d < 0) return false;
        value = value * 16 + d;
    }
    return true;
}

// The result of DecodeUtf8 is dropped here, so this only counts. ParseKeys relies on Utf8ToCp437
// as well before it accepts the text.
std::size_t CodePoints(std::string_view utf8) {
    std::u32string cps;
    DecodeUtf8(utf8, cps);
    return cps.size();
}

// The commands of a script, each with its number of arguments and what it
// makes of them.  The line's tokens are checked against the table first
// (a known command, the right number of arguments), then the command's own
// parse reads them into `cmd`.
using Tokens = std::vector<Token>;
using ArgumentParse = bool (*)(const Tokens& tok, ScriptCommand& cmd, std::string& error);

// A double-quoted, non-empty text, or `error` "NAME: the WHAT must be in
// double quotes".
bool QuotedText(const Token& t, const std::string& name, const char* what, std::string& error) {
    if (t.quoted && !t.text.empty()) return true;
    error = name + ": the " + what + " must be in double quotes";
    return false;
}

// Joins all the keys of the line into one byte string, in their order, so key Down "x" Enter is
// handed over in one go at a single key wait.
bool ParseKeys(const Tokens& tok, ScriptCommand& cmd, std::string& error) {
    if (tok.size() == 1) {
        error = "key: no key named";
        return false;
    }
    for (std::size_t i = 1; i < tok.size(); ++i) {
        if (tok[i].quoted) {
            std::string cp;
            // The order of the tests matters: cp[0] is read only after the text has proved to be
            // one character and has been converted. Codes below 0x20 are refused in quotes; keys
            // such as Enter or Esc are given by name.
            if (CodePoints(tok[i].text) != 1 || !Utf8ToCp437(tok[i].text, cp) ||
                static_cast<uint8_t>(cp[0]) < 0x20) {
                error = "key: \"" + tok[i].text + "\" is not one printable character";
                return false;
            }
            cmd.keys += cp;
        } else {
            const std::string bytes = KeyBytesOfName(tok[i].text);
            if (bytes.empty()) {
                error = "key: unknown key " + tok[i].text;
                return false;
            }
            cmd.keys += bytes;
        }
    }
    return true;
}

// Fills the same keys field as ParseKeys, which is why one step of the session serves both kinds
// of line.
bool ParseType(const Tokens& tok, ScriptCommand& cmd, std::string& error) {
    if (!QuotedText(tok[1], "type", "text", error)) return false;
    if (!Utf8ToCp437(tok[1].text, cmd.keys)) {
        error = "type: the text has a character the PC cannot type";
        return false;
    }
    return true;
}

bool ParseWait(const Tokens& tok, ScriptCommand& cmd, std::string& error) {
    if (ParseSeconds(tok[1], cmd.micros)) return true;
    error = "wait: not a number of seconds: " + tok[1].text;
    return false;
}

bool ParseUntil(const Tokens& tok, ScriptCommand& cmd, std::string& error) {
    if (!QuotedText(tok[1], "until", "text", error)) return false;
    cmd.text = tok[1].text;
    cmd.micros = kDefaultUntilMicros;
    if (tok.size() == 3 && !ParseSeconds(tok[2], cmd.micros)) {
        error = "until: not a number of seconds: " + tok[2].text;
        return false;
    }
    return true;
}

// expect and expect-attr: a cell first, then the text or the attribute.
bool ParseCell(const Tokens& tok, ScriptCommand& cmd, std::string& error) {
    // Script cells count from 1, as the message says, and are stored that way. The session's steps
    // subtract 1 when they read the screen.
    long col = 0, row = 0;
    if (!ParseInt(tok[1], 1, kScreenCols, col) || !ParseInt(tok[2], 1, kScreenRows, row)) {
        error = tok[0].text + ": column 1-80 and row 1-25 expected";
        return false;
    }
    cmd.col = static_cast<int>(col);
    cmd.row = static_cast<int>(row);
    return true;
}

bool ParseExpect(const Tokens& tok, ScriptCommand& cmd, std::string& error) {
    if (!ParseCell(tok, cmd, error) || !QuotedText(tok[3], "expect", "text", error)) return false;
    std::u32string cps;
    if (!DecodeUtf8(tok[3].text, cps)) {
        error = "expect: the text is not UTF-8";
        return false;
    }
    // Keeps the session's Expect from reading beyond the end of the row. Three characters at
    // column 78 give 77 + 3 = 80 and pass; a fourth gives 81 and is refused. Characters are
    // counted, not UTF-8 bytes.
    if (cmd.col - 1 + static_cast<int>(cps.size()) > kScreenCols) {
        error = "expect: the text runs past column 80";
        return false;
    }
    cmd.text = tok[3].text;
    return true;
}

bool ParseExpectAttr(const Tokens& tok, ScriptCommand& cmd, std::string& error) {
    if (!ParseCell(tok, cmd, error)) return false;
    if (ParseHexByte(tok[3], cmd.value)) return true;
    error = "expect-attr: not a hex byte: " + tok[3].text;
    return false;
}

bool ParseBeeps(const Tokens& tok, ScriptCommand& cmd, std::string& error) {
    long n = 0;
    if (!ParseInt(tok[1], 0, 1000000, n)) {
        error = "beeps: not a count: " + tok[1].text;
        return false;
    }
    cmd.value = static_cast<int>(n);
    return true;
}

bool ParseMonitor(const Tokens& tok, ScriptCommand& cmd, std::string& error) {
    if (!QuotedText(tok[1], "monitor", "reading", error)) return false;
    cmd.text = tok[1].text;
    return true;
}

bool ParseAdjust(const Tokens& tok, ScriptCommand& cmd, std::string& error) {
    // The key must be given by name. A quoted character is turned into an empty string here, so it
    // ends in the same error as an unknown name.
    cmd.keys = tok[1].quoted ? std::string() : KeyBytesOfName(tok[1].text);
    if (cmd.keys.empty()) {
        error = "adjust: unknown key " + tok[1].text;
        return false;
    }
    if (!QuotedText(tok[2], "adjust", "reading", error)) return false;
    cmd.text = tok[2].text;
    long most = kDefaultAdjustPresses;
    if (tok.size() == 4 && !ParseInt(tok[3], 1, 100000, most)) {
        error = "adjust: not a count of key presses: " + tok[3].text;
        return false;
    }
    cmd.value = static_cast<int>(most);
    return true;
}

struct CommandRow {
    std::string_view name;
    ScriptCommand::Kind kind;
    // Counted without the command word itself. A parse function may index tok up to leastArgs
    // without a check and must test tok.size() for what lies beyond.
    std::size_t leastArgs, mostArgs;
    ArgumentParse parse;  // nullptr: the command takes no arguments
};

// The largest size_t, so the test for too many arguments can never be true.
constexpr std::size_t kAnyNumber = static_cast<std::size_t>(-1);

// Looked up by name, so the order of the rows is free, unlike that of kSteps further down. A new
// command needs a row in both tables.
constexpr CommandRow kCommands[] = {
    {"key", ScriptCommand::Kind::Key, 0, kAnyNumber, ParseKeys},  // says itself when none is named
    {"type", ScriptCommand::Kind::Type, 1, 1, ParseType},
    {"wait", ScriptCommand::Kind::Wait, 1, 1, ParseWait},
    {"until", ScriptCommand::Kind::Until, 1, 2, ParseUntil},
    {"snap", ScriptCommand::Kind::Snap, 0, 0, nullptr},
    {"quit", ScriptCommand::Kind::Quit, 0, 0, nullptr},
    {"expect", ScriptCommand::Kind::Expect, 3, 3, ParseExpect},
    {"expect-attr", ScriptCommand::Kind::ExpectAttr, 3, 3, ParseExpectAttr},
    {"beeps", ScriptCommand::Kind::Beeps, 1, 1, ParseBeeps},
    {"monitor", ScriptCommand::Kind::Monitor, 1, 1, ParseMonitor},
    {"adjust", ScriptCommand::Kind::Adjust, 2, 3, ParseAdjust},
};

// Needs at least one token, since tok[0] is read at once; ParseScript skips empty lines before it
// calls this.
bool ParseLine(const Tokens& tok, ScriptCommand& cmd, std::string& error) {
    if (tok[0].quoted) {
        error = "a line starts with a command, not a text";
        return false;
    }
    const std::string& name = tok[0].text;
    for (const CommandRow& row : kCommands) {
        if (row.name != name) continue;
        cmd.kind = row.kind;
        const std::size_t args = tok.size() - 1;
        if (args < row.leastArgs || args > row.mostArgs) {
            error = name + ": wrong number of arguments";
            return false;
        }
        // Reached only with a checked number of arguments. A row without a parse function is
        // complete as soon as its kind is set.
        return !row.parse || row.parse(tok, cmd, error);
    }
    error = "unknown command " + name;
    return false;
}

// The program runs on a thread of its own while the runner waits.  When the
// script ends (or a check fails) in the middle of the program, in its key
// wait or in a clock listener, the session is over: the runner is told and
// returns the session's status, and the program's thread stops where it is
// for good.  Nothing unwinds through the program's or the modules' frames.
struct Handover {
    // Guards the two flags, which End sets together under one lock, so a runner that sees over
    // also sees the right value of abandoned.
    std::mutex mutex;
    std::condition_variable changed;
    bool over = false;       // the runner may return
    bool abandoned = false;  // the program was stopped, not finished
    // Written by the program's thread before it sets over, and read by the runner after the join.
    std::exception_ptr failure;
};

// Holds the place in the script and the small state of the line being tried. Script lines can end
// the session from inside Starved or TimePassed, and then the call never returns to whoever made
// it.
class Session {
public:
    Session(const std::vector<ScriptCommand>& script, std::FILE* out, std::shared_ptr<Handover> handover)
        : script_(script), out_(out), handover_(std::move(handover)) {}

    void Starved() { Step(true); }
    // Only an until line is tried as time passes, because its text may appear and vanish between
    // two key waits. Once it is met, the lines after it run at the same moment: an expect or snap
    // sees that very screen, while a key line stays put until the next key wait.
    void TimePassed() {
        if (idx_ < script_.size() && script_[idx_].kind == ScriptCommand::Kind::Until) Step(false);
    }
    std::size_t Next() const { return idx_; }
    int Status() const { return status_; }

    // Records and prints the failure but does not stop anything; FailAndEnd adds that. A line of 0
    // means the failure belongs to no script line, as when the program returned too early.
    void Fail(int line, const std::string& message) {
        status_ = 1;
        if (line > 0)
            std::fprintf(out_, "script line %d: %s\n", line, message.c_str());
        else
            std::fprintf(out_, "%s\n", message.c_str());
        PrintScreen(out_, Pc().video, "screen");
        std::fflush(out_);
    }

private:
    // On the program's thread: hands the status to the runner, then never
    // returns into the program.
    [[noreturn]] void End() {
        // The runner may return (and this session go) the moment it is
        // told: keep what is still needed here.
        const std::shared_ptr<Handover> handover = handover_;
        {
            std::lock_guard<std::mutex> lock(handover->mutex);
            handover->over = true;
            handover->abandoned = true;
        }
        handover->changed.notify_all();
        // pause returns after a signal has been handled, so it takes a loop to hold the thread
        // here.
        for (;;) pause();
    }

    uint64_t Now() { return Pc().clock->NowMicros(); }

    // Each row is searched by itself, so a text that wraps from one row to the next is not found.
    bool ScreenHas(const std::string& text) {
        for (int row = 0; row < kScreenRows; ++row)
            if (ScreenRowText(Pc().video, row).find(text) != std::string::npos) return true;
        return false;
    }

    // What a command's step did: done, so the next line runs at once (On);
    // done, with keys for the program to take before the next line (Taken);
    // or not yet, so the same line is tried again later (Later).
    enum class Go { On, Taken, Later };
    using StepOf = Go (Session::*)(const ScriptCommand& c, bool atKeyWait);

    // The lines run from here whenever the program waits for a key
    // (atKeyWait) or program time passes; a check that fails ends the
    // session with the screen printed.
    void Step(bool atKeyWait) {
        for (;;) {
            // Running out of lines ends the session like quit does. If the last line handed over
            // keys, Step has returned first, so the program still takes them and is stopped at its
            // next key wait.
            if (idx_ >= script_.size()) End();
            const ScriptCommand& c = script_[idx_];
            switch ((this->*StepFor(c.kind))(c, atKeyWait)) {
                case Go::On: ++idx_; break;
                case Go::Taken: ++idx_; return;
                case Go::Later: return;
            }
        }
    }

    [[noreturn]] void FailAndEnd(const ScriptCommand& c, const std::string& message) {
        Fail(c.line, message);
        End();
    }

    void Push(const std::string& keys) {
        // The unchecked cast rests on RunScriptSession, which refuses to start unless the keyboard
        // is a QueueKeyboard.
        auto* kb = static_cast<QueueKeyboard*>(Pc().keyboard.get());
        for (char ch : keys) kb->PushChar(static_cast<uint8_t>(ch));
    }

    // A limit on program time that starts when the line is first tried.
    bool TimeIsUp(const ScriptCommand& c) {
        // The deadline is fixed on the first try and kept over the later ones: a line with 1.5
        // seconds first tried at 2000000 gets 3500000. Wait and Until share this state, so each
        // must clear timing_ when it is done, or the next timed line would inherit an old
        // deadline.
        if (!timing_) {
            timing_ = true;
            deadline_ = Now() + c.micros;
        }
        return Now() > deadline_;
    }

    Go Keys(const ScriptCommand& c, bool atKeyWait) {
        if (!atKeyWait) return Go::Later;
        Push(c.keys);
        return Go::Taken;  // the program takes them before the next line runs
    }

    Go Wait(const ScriptCommand& c, bool atKeyWait) {
        if (!atKeyWait) return Go::Later;
        // Called only to start the deadline; its result is not needed. The time therefore runs
        // from the first key wait that reaches this line, and wait 0 goes on at once.
        TimeIsUp(c);
        if (Now() < deadline_) return Go::Later;
        timing_ = false;
        return Go::On;
    }

    Go Until(const ScriptCommand& c, bool) {
        // The screen is looked at before the clock, so a text that is there on a late try still
        // counts, even with the limit already past.
        if (ScreenHas(c.text)) {
            timing_ = false;
            return Go::On;
        }
        if (TimeIsUp(c))
            FailAndEnd(c, "until \"" + c.text + "\": not on the screen within " +
                              std::to_string(c.micros / 1000000.0).substr(0, 6) + " s");
        return Go::Later;
    }

    Go Snap(const ScriptCommand&, bool) {
        PrintScreen(out_, Pc().video, "snap " + std::to_string(++snaps_));
        std::fflush(out_);
        return Go::On;
    }

    Go Expect(const ScriptCommand& c, bool) {
        std::u32string cps;
        DecodeUtf8(c.text, cps);
        std::string found;
        // Compares what the cells show as UTF-8 text, over exactly as many cells as the expected
        // text has characters. ParseExpect has made sure they lie in one row.
        for (std::size_t i = 0; i < cps.size(); ++i)
            AppendUtf8(found, kCp437Unicode[Pc().video.Read(c.col - 1 + static_cast<int>(i), c.row - 1).ch]);
        if (found != c.text)
            FailAndEnd(c, "expect " + std::to_string(c.col) + " " + std::to_string(c.row) + " \"" + c.text +
                              "\": found \"" + found + "\"");
        return Go::On;
    }

    Go ExpectAttr(const ScriptCommand& c, bool) {
        const int attr = Pc().video.Read(c.col - 1, c.row - 1).attr;
        if (attr != c.value) {
            char msg[96];
            std::snprintf(msg, sizeof msg, "expect-attr %d %d %02X: found %02X", c.col, c.row, c.value, attr);
            FailAndEnd(c, msg);
        }
        return Go::On;
    }

    Go Beeps(const ScriptCommand& c, bool) {
        const uint64_t now = Pc().speaker.Count();
        // Counts the beeps since the previous beeps line, or from a count of 0 for the first one.
        // If the speaker stood at 3 then and stands at 5 now, only beeps 2 passes.
        const uint64_t since = now - beepMark_;
        beepMark_ = now;
        if (since != static_cast<uint64_t>(c.value))
            FailAndEnd(c, "beeps " + std::to_string(c.value) + ": " + std::to_string(since) + " sounded");
        return Go::On;
    }

    Go Monitor(const ScriptCommand& c, bool) {
        const std::string reading = BenchReading();
        // The script's text is never empty, so an empty reading, as without a radio, always fails
        // here.
        if (reading.find(c.text) == std::string::npos)
            FailAndEnd(c, "monitor \"" + c.text + "\": the monitor reads \"" + reading + "\"");
        return Go::On;
    }

    // One press per key wait, as a technician watching the monitor would,
    // until it reads the text.
    Go Adjust(const ScriptCommand& c, bool atKeyWait) {
        if (!atKeyWait) return Go::Later;
        const std::string reading = BenchReading();
        // The reading is checked before each press, so nothing is pressed when it already fits,
        // and the effect of the last permitted press still counts. With a limit of 3, the failure
        // comes at the fourth key wait without a match.
        if (reading.find(c.text) != std::string::npos) {
            presses_ = 0;
            return Go::On;
        }
        if (presses_ >= c.value)
            FailAndEnd(c, "adjust: the monitor reads \"" + reading + "\", not \"" + c.text + "\", after " +
                              std::to_string(presses_) + " presses");
        ++presses_;
        Push(c.keys);
        // Later keeps the script on this line, so the next key wait checks the reading again.
        // presses_ carries the count between those tries and goes back to 0 on success for the
        // next adjust line.
        return Go::Later;
    }

    Go Quit(const ScriptCommand&, bool) {
        ++idx_;
        // End does not come back, so there is no Go to return; the return type is there to fit the
        // table of steps.
        End();
    }

    struct StepEntry {
        ScriptCommand::Kind kind;
        StepOf step;
    };
    // In the order of the kinds, so a kind finds its step by its number.
    static constexpr StepEntry kSteps[] = {
        {ScriptCommand::Kind::Key, &Session::Keys},
        {ScriptCommand::Kind::Type, &Session::Keys},
        {ScriptCommand::Kind::Wait, &Session::Wait},
        {ScriptCommand::Kind::Until, &Session::Until},
        {ScriptCommand::Kind::Snap, &Session::Snap},
        {ScriptCommand::Kind::Expect, &Session::Expect},
        {ScriptCommand::Kind::ExpectAttr, &Session::ExpectAttr},
        {ScriptCommand::Kind::Beeps, &Session::Beeps},
        {ScriptCommand::Kind::Monitor, &Session::Monitor},
        {ScriptCommand::Kind::Adjust, &Session::Adjust},
        {ScriptCommand::Kind::Quit, &Session::Quit},
    };
    // Each row's kind must equal its index, and the row count must be one more than the number of
    // Quit: eleven rows, with Quit at 10. Quit therefore has to stay the last kind, and new kinds
    // go before it in both the enum and the table.
    static constexpr bool StepsInKindOrder() {
        std::size_t i = 0;
        for (const StepEntry& s : kSteps)
            if (static_cast<std::size_t>(s.kind) != i++) return false;
        return i == static_cast<std::size_t>(ScriptCommand::Kind::Quit) + 1;
    }
    static StepOf StepFor(ScriptCommand::Kind kind) {
        // The check stands inside a member function because StepsInKindOrder can be evaluated at
        // compile time only where the class is complete.
        static_assert(StepsInKindOrder(), "one step for each kind of line, in the kinds' order");
        return kSteps[static_cast<std::size_t>(kind)].step;
    }

    // A reference, not a copy: the caller's script must stay alive until RunScriptSession returns.
    const std::vector<ScriptCommand>& script_;
    std::FILE* out_;
    std::size_t idx_ = 0;
    bool timing_ = false;
    uint64_t deadline_ = 0;
    int snaps_ = 0;
    uint64_t beepMark_ = 0;
    int presses_ = 0;
    int status_ = 0;
    // Shared ownership, because the stopped thread may still be using the mutex and the condition
    // variable when the runner has returned and this session is gone.
    std::shared_ptr<Handover> handover_;
};

}  // namespace

// Gives the bytes a program reads for a key: one byte for an ordinary key, a zero and then the
// scan code for an extended one. Enter gives 0D, F1 gives 00 3B. Names are case-sensitive, and an
// unknown one gives an empty string.
std::string KeyBytesOfName(std::string_view name) {
    struct Named {
        std::string_view name;
        bool extended;
        uint8_t code;
    };
    static constexpr Named kNamed[] = {
        {"F1", true, 0x3B},      {"F2", true, 0x3C},        {"F3", true, 0x3D},
        {"F4", true, 0x3E},      {"F5", true, 0x3F},        {"F6", true, 0x40},
        {"F7", true, 0x41},      {"F8", true, 0x42},        {"F9", true, 0x43},
        {"F10", true, 0x44},     {"S-F1", true, scan::ShiftF1}, {"Enter", false, 13},
        {"Esc", false, 27},      {"Tab", false, 9},         {"S-Tab", true, scan::ShiftTab},
        {"Up", true, scan::Up},  {"Down", true, scan::Down}, {"Left", true, scan::Left},
        {"Right", true, scan::Right}, {"Home", true, scan::Home}, {"End", true, scan::End},
        {"PgUp", true, scan::PgUp}, {"PgDn", true, scan::PgDn}, {"Ins", true, scan::Ins},
        {"Del", true, scan::Del}, {"Bksp", false, 8},
    };
    for (const Named& k : kNamed) {
        if (k.name == name) {
            if (!k.extended) return std::string(1, static_cast<char>(k.code));
            // Built with a count, since a string made from the literal "\0" would be empty.
            std::string s(1, '\0');
            s += static_cast<char>(k.code);
            return s;
        }
    }
    return {};
}

// Stops at the first bad line and reports its number, counted from 1. On failure, out still holds
// the commands of the lines before it.
bool ParseScript(std::string_view text, std::vector<ScriptCommand>& out, ScriptError& error) {
    out.clear();
    int lineNo = 0;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        // For a last line without a line end this goes past the size and ends the loop; a line end
        // at the very end of the text adds no further line.
        start = end + 1;
        ++lineNo;
        // Otherwise the carriage return of a CR LF file would stick to the last word, and a bare
        // snap would be an unknown command.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        std::vector<Token> tok;
        std::string message;
        if (!Tokenize(line, tok, message)) {
            error = {lineNo, message};
            return false;
        }
        // Blank and comment lines give no command but have been counted, so the numbers in
        // messages match the script as an editor shows it.
        if (tok.empty()) continue;
        ScriptCommand cmd;
        cmd.line = lineNo;
        if (!ParseLine(tok, cmd, message)) {
            error = {lineNo, message};
            return false;
        }
        out.push_back(std::move(cmd));
    }
    return true;
}

// Here row counts from 0. The result has one character for each of the row's cells, which can be
// more bytes than cells, so byte offsets in it are not columns.
std::string ScreenRowText(const Video& video, int row) {
    std::string s;
    for (int col = 0; col < kScreenCols; ++col) AppendUtf8(s, kCp437Unicode[video.Read(col, row).ch]);
    return s;
}

void PrintScreen(std::FILE* out, const Video& video, const std::string& title) {
    std::fprintf(out, "--- %s ---\n", title.c_str());
    for (int row = 0; row < kScreenRows; ++row) std::fprintf(out, "%s\n", ScreenRowText(video, row).c_str());
}

int RunScriptSession(const std::vector<ScriptCommand>& script, int (*program)(), std::FILE* out) {
    auto* kb = dynamic_cast<QueueKeyboard*>(Pc().keyboard.get());
    if (!kb) {
        std::fprintf(out, "a scripted session needs the scripted keyboard\n");
        return 1;
    }
    auto handover = std::make_shared<Handover>();
    Session session(script, out, handover);
    // Both hooks are in place before the thread starts, so the program's first key wait already
    // finds the script. They hold a reference to the local session, which is why they are removed
    // again before this function returns.
    kb->SetStarvedHook([&session] { session.Starved(); });
    Pc().clock->AddTimeListener([&session] { session.TimePassed(); });
    // A signal that ends the program (its handler resets a keyed radio on
    // the port) is taken by the program's thread alone, the one that owns
    // the port: this thread, which only waits for it, blocks them.
    BlockGuardedSignals(true);
    // A new thread inherits the signal mask of the one that creates it. Blocking before this line
    // leaves no moment when the runner could take such a signal, and the program's thread then
    // lifts the block for itself.
    std::thread programThread([&session, &script, program, handover] {
        BlockGuardedSignals(false);
        try {
            program();
            // Lines left over make a normal return of the program a failure. If all lines have
            // run, the program may end by itself and the status stays 0; its own return value is
            // not used.
            if (session.Next() < script.size())
                session.Fail(0, "the program ended before script line " +
                                    std::to_string(script[session.Next()].line) + " ran");
        } catch (...) {
            // An exception that left the thread's function would terminate the process, so it is
            // carried over and thrown again on the caller's thread.
            handover->failure = std::current_exception();
        }
        {
            std::lock_guard<std::mutex> lock(handover->mutex);
            handover->over = true;
        }
        handover->changed.notify_all();
    });
    {
        std::unique_lock<std::mutex> lock(handover->mutex);
        // The condition covers a program that was over before the runner began to wait, as well as
        // wakeups without cause.
        handover->changed.wait(lock, [&handover] { return handover->over; });
    }
    // A program stopped in the middle stays stopped until the process ends.
    if (handover->abandoned)
        programThread.detach();
    else
        programThread.join();
    BlockGuardedSignals(false);
    kb->SetStarvedHook(nullptr);
    Pc().clock->ClearTimeListeners();
    // Comes last, so the signal mask and the hooks are restored even when the program ended with
    // an exception.
    if (handover->failure) std::rethrow_exception(handover->failure);
    return session.Status();
}

}  // namespace platform
