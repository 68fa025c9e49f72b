#ifndef NCURSES_WIDECHAR
#define NCURSES_WIDECHAR 1
#endif
#include "platform/terminal.h"

#include <curses.h>
#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <term.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>

#include "platform/bus_priority.h"
#include "platform/clock.h"
#include "platform/cp437.h"
#include "platform/exit_guard.h"
#include "platform/machine.h"

namespace platform {

namespace {

// Line-drawing set letters (the VT100 alternate character set) for the
// CP437 glyphs a terminal without UTF-8 can still draw.  Double and mixed
// lines become single lines of the same shape.
struct AcsGlyph {
    uint8_t code;
    char acs;
};
constexpr AcsGlyph kAcsGlyphs[] = {
    {0xB3, 'x'}, {0xBA, 'x'}, {0xC4, 'q'}, {0xCD, 'q'},                           // lines
    {0xDA, 'l'}, {0xC9, 'l'}, {0xD5, 'l'}, {0xD6, 'l'},                           // top left
    {0xBF, 'k'}, {0xBB, 'k'}, {0xB8, 'k'}, {0xB7, 'k'},                           // top right
    {0xC0, 'm'}, {0xC8, 'm'}, {0xD4, 'm'}, {0xD3, 'm'},                           // bottom left
    {0xD9, 'j'}, {0xBC, 'j'}, {0xBE, 'j'}, {0xBD, 'j'},                           // bottom right
    {0xC3, 't'}, {0xCC, 't'}, {0xC6, 't'}, {0xC7, 't'},                           // left tee
    {0xB4, 'u'}, {0xB9, 'u'}, {0xB5, 'u'}, {0xB6, 'u'},                           // right tee
    {0xC2, 'w'}, {0xCB, 'w'}, {0xD1, 'w'}, {0xD2, 'w'},                           // top tee
    {0xC1, 'v'}, {0xCA, 'v'}, {0xCF, 'v'}, {0xD0, 'v'},                           // bottom tee
    {0xC5, 'n'}, {0xCE, 'n'}, {0xD8, 'n'}, {0xD7, 'n'},                           // cross
    {0xDB, '0'}, {0xDC, '0'}, {0xDD, '0'}, {0xDE, '0'}, {0xDF, '0'}, {0xB2, '0'},  // blocks
    {0xB0, 'a'}, {0xB1, 'a'},                                                     // shades
    {0xF8, 'f'}, {0xF1, 'g'}, {0xF3, 'y'}, {0xF2, 'z'}, {0xE3, '{'}, {0x9C, '}'},
    {0xF9, '~'}, {0xFA, '~'}, {0x07, '~'}, {0x04, '`'},
    {0x18, '-'}, {0x1E, '-'}, {0x19, '.'}, {0x1F, '.'}, {0x1A, '+'}, {0x10, '+'},
    {0x1B, ','}, {0x11, ','},
};

class CursesRenderer : public VideoRenderer {
public:
    void Present(const Video& video) override;
    void Invalidate() { valid_ = false; }

private:
    void DrawCell(int row, int col, Cell cell);
    void PaintBorder(uint8_t colour);
    void ShowTooSmall(int rows, int cols);

    std::array<Cell, kScreenCols * kScreenRows> shown_{};
    bool valid_ = false;
    uint64_t generation_ = 0;
    int border_ = -1;
    bool small_ = false;
    int smallRows_ = 0, smallCols_ = 0;
    int cursorMode_ = -1;
};

struct TerminalState {
    bool open = false;
    struct termios saved {};
    bool savedValid = false;
    int wake[2] = {-1, -1};
    bool utf8 = true;
    ColourDepth depth = ColourDepth::None;
    char exitSeq[128] = {0};  // what endwin would send, for a signal handler
    std::size_t exitLen = 0;
    SCREEN* screen = nullptr;
    CursesRenderer renderer;
    struct sigaction oldWinch {};
};
TerminalState& Term() {
    static TerminalState state;
    return state;
}

void OnWinch(int) {
    const int saved = errno;
    const char b = 'w';
    if (Term().wake[1] >= 0) {
        ssize_t ignored = write(Term().wake[1], &b, 1);
        (void)ignored;
    }
    errno = saved;
}

attr_t CursesAttrs(unsigned style) {
    attr_t a = A_NORMAL;
    if (style & kStyleBold) a |= A_BOLD;
    if (style & kStyleBlink) a |= A_BLINK;
    if (style & kStyleReverse) a |= A_REVERSE;
    if (style & kStyleUnderline) a |= A_UNDERLINE;
    if (style & kStyleInvisible) a |= A_INVIS;
    return a;
}

void CursesRenderer::DrawCell(int row, int col, Cell cell) {
    const CellStyle st = StyleOfAttribute(cell.attr, Term().depth);
    const attr_t attrs = CursesAttrs(st.attrs);
    const auto pair = static_cast<short>(st.pair);
    if (!Term().utf8) {
        for (const AcsGlyph& g : kAcsGlyphs) {
            if (g.code == cell.ch) {
                mvwaddch(stdscr, row, col, NCURSES_ACS(g.acs) | attrs | COLOR_PAIR(pair));
                return;
            }
        }
        if (cell.ch < 0x20 || cell.ch >= 0x80) {
            // Anything else the locale cannot show is a '?', never garbage.
            wchar_t wc = static_cast<wchar_t>(kCp437Unicode[cell.ch]);
            char mb[MB_LEN_MAX];
            std::mbstate_t ms{};
            if (cell.ch == 0 || std::wcrtomb(mb, wc, &ms) == static_cast<std::size_t>(-1)) {
                mvwaddch(stdscr, row, col, (cell.ch == 0 ? ' ' : '?') | attrs | COLOR_PAIR(pair));
                return;
            }
        }
    }
    wchar_t text[2] = {static_cast<wchar_t>(kCp437Unicode[cell.ch]), 0};
    cchar_t cc;
    setcchar(&cc, text, attrs, pair, nullptr);
    mvwadd_wch(stdscr, row, col, &cc);
}

void CursesRenderer::PaintBorder(uint8_t colour) {
    CellStyle st;
    if (Term().depth == ColourDepth::Sixteen)
        st.pair = 129 + (colour & 0x0F);
    else
        st = StyleOfAttribute(static_cast<uint8_t>((colour & 0x07) << 4), Term().depth);
    const chtype blank = ' ' | CursesAttrs(st.attrs & ~kStyleInvisible) | COLOR_PAIR(st.pair);
    for (int row = 0; row < LINES; ++row)
        for (int col = row < kScreenRows ? kScreenCols : 0; col < COLS; ++col)
            mvwaddch(stdscr, row, col, blank);
}

void CursesRenderer::ShowTooSmall(int rows, int cols) {
    if (small_ && rows == smallRows_ && cols == smallCols_) return;
    small_ = true;
    smallRows_ = rows;
    smallCols_ = cols;
    valid_ = false;
    wattrset(stdscr, A_NORMAL);
    werase(stdscr);
    char line[96];
    std::snprintf(line, sizeof line, "QX71 needs a terminal of 80x25; this one is %dx%d.", cols, rows);
    mvwaddnstr(stdscr, 0, 0, line, cols);
    if (rows > 1) mvwaddnstr(stdscr, 1, 0, "Please make it larger.", cols);
    curs_set(0);
    cursorMode_ = 0;
    wnoutrefresh(stdscr);
    doupdate();
}

void TakeResize();

void CursesRenderer::Present(const Video& video) {
    if (!Term().open) return;
    // A size change is acted on at every flush, not only while a key is
    // awaited: during a transfer the counter comes back the moment the
    // terminal is large enough again.
    TakeResize();
    if (LINES < kScreenRows || COLS < kScreenCols) {
        ShowTooSmall(LINES, COLS);
        return;
    }
    if (small_) {
        small_ = false;
        valid_ = false;
        werase(stdscr);
    }
    if (valid_ && video.Generation() == generation_) return;  // nothing changed since
    generation_ = video.Generation();
    const bool full = !valid_;
    const auto& cells = video.Cells();
    for (int row = 0; row < kScreenRows; ++row) {
        for (int col = 0; col < kScreenCols; ++col) {
            const int i = row * kScreenCols + col;
            if (full || !(shown_[i] == cells[i])) {
                DrawCell(row, col, cells[i]);
                shown_[i] = cells[i];
            }
        }
    }
    if (full || video.Border() != border_) {
        border_ = video.Border();
        PaintBorder(static_cast<uint8_t>(border_));
    }
    valid_ = true;
    int mode = 0;
    if (video.CursorVisible()) {
        // A cursor from the top scan lines down is the PC's block cursor.
        mode = video.CursorStart() <= 2 && video.CursorEnd() >= 6 ? 2 : 1;
    }
    if (mode != cursorMode_) {
        curs_set(mode);
        cursorMode_ = mode;
    }
    if (mode) {
        int r = video.CursorRow(), c = video.CursorCol();
        if (r >= 0 && r < kScreenRows && c >= 0 && c < kScreenCols) wmove(stdscr, r, c);
    }
    wnoutrefresh(stdscr);
    doupdate();
}

void InitColours() {
    TerminalState& t = Term();
    t.depth = ColourDepth::None;
    if (!has_colors() || start_color() == ERR) return;
    if (COLORS >= 16 && COLOR_PAIRS >= 145) {
        t.depth = ColourDepth::Sixteen;
        for (int fg = 0; fg < 16; ++fg)
            for (int bg = 0; bg < 8; ++bg)
                init_pair(static_cast<short>(1 + fg * 8 + bg), static_cast<short>(AnsiColourOfPc(fg)),
                          static_cast<short>(AnsiColourOfPc(bg)));
        for (int b = 0; b < 16; ++b)
            init_pair(static_cast<short>(129 + b), static_cast<short>(AnsiColourOfPc(b)),
                      static_cast<short>(AnsiColourOfPc(b)));
    } else if (COLORS >= 8 && COLOR_PAIRS >= 64) {
        t.depth = ColourDepth::Eight;
        assume_default_colors(COLOR_WHITE, COLOR_BLACK);  // pair 0: grey on black
        for (int fg = 0; fg < 8; ++fg)
            for (int bg = 0; bg < 8; ++bg) {
                const int idx = fg * 8 + bg;
                if (idx == 0 || idx == 56) continue;
                init_pair(static_cast<short>(idx), static_cast<short>(AnsiColourOfPc(fg)),
                          static_cast<short>(AnsiColourOfPc(bg)));
            }
        init_pair(56, COLOR_BLACK, COLOR_BLACK);
    }
}

void AppendCap(const char* name) {
    TerminalState& t = Term();
    char* s = tigetstr(const_cast<char*>(name));
    if (!s || s == reinterpret_cast<char*>(-1)) return;
    // Only plain strings: padding and parameters do not matter here.
    const std::size_t n = std::strlen(s);
    if (t.exitLen + n >= sizeof t.exitSeq) return;
    std::memcpy(t.exitSeq + t.exitLen, s, n);
    t.exitLen += n;
}

void HandleResize() {
    struct winsize ws {};
    if (ioctl(1, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0) {
        resize_term(ws.ws_row, ws.ws_col);
        wclear(stdscr);
        Term().renderer.Invalidate();
    }
}

// The SIGWINCH handler only writes to the wake pipe; whoever finds it
// there (a flush of the screen, a wait for a key) takes the new size.
void TakeResize() {
    if (Term().wake[0] < 0) return;
    char drain[16];
    bool resized = false;
    while (read(Term().wake[0], drain, sizeof drain) > 0) resized = true;
    if (resized) HandleResize();
}

bool TooSmall() { return Term().open && (LINES < kScreenRows || COLS < kScreenCols); }

uint64_t MonotonicMicros() {
    struct timespec ts {};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<uint64_t>(ts.tv_sec) * 1000000u + static_cast<uint64_t>(ts.tv_nsec) / 1000u;
}

}  // namespace

int AnsiColourOfPc(int pc) {
    static constexpr int kAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};
    return kAnsi[pc & 7] + (pc & 8);
}

CellStyle StyleOfAttribute(uint8_t attr, ColourDepth depth) {
    const int fg = attr & 0x0F;
    const int bg = (attr >> 4) & 0x07;
    CellStyle st;
    if (attr & 0x80) st.attrs |= kStyleBlink;
    switch (depth) {
        case ColourDepth::Sixteen:
            st.pair = 1 + fg * 8 + bg;
            break;
        case ColourDepth::Eight: {
            const int idx = (fg & 7) * 8 + bg;
            st.pair = idx == 0 ? 56 : idx == 56 ? 0 : idx;
            if (fg & 8) st.attrs |= kStyleBold;
            break;
        }
        case ColourDepth::None:
            // The monochrome adapter's rules: nothing on nothing is hidden,
            // dark on light is reverse video, blue on black is underlined,
            // the intensity bit is bold.
            if ((fg & 7) == 0 && bg == 0) {
                st.attrs |= kStyleInvisible;
            } else if (bg == 7 || ((fg & 7) == 0 && bg != 0)) {
                st.attrs |= kStyleReverse;
            } else if ((fg & 7) == 1 && bg == 0) {
                st.attrs |= kStyleUnderline;
            }
            if (fg & 8) st.attrs |= kStyleBold;
            break;
    }
    return st;
}

bool StartTerminal(std::string& error) {
    TerminalState& t = Term();
    if (t.open) return true;
    if (!isatty(0) || !isatty(1)) {
        error = "the screen needs a terminal (use --script FILE to run without one)";
        return false;
    }
    if (tcgetattr(0, &t.saved) == 0) t.savedValid = true;
    if (pipe2(t.wake, O_NONBLOCK | O_CLOEXEC) != 0) {
        error = std::string("cannot make the resize pipe: ") + std::strerror(errno);
        return false;
    }
    struct sigaction sa {};
    sa.sa_handler = OnWinch;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    sigaction(SIGWINCH, &sa, &t.oldWinch);

    // Most terminals open at 80x24: ask once for 80x25 with the standard
    // window-size request, and give the terminal a moment to answer.
    struct winsize ws {};
    if (ioctl(1, TIOCGWINSZ, &ws) == 0 && (ws.ws_row < kScreenRows || ws.ws_col < kScreenCols)) {
        static const char kResize[] = "\x1b[8;25;80t";
        ssize_t ignored = write(1, kResize, sizeof kResize - 1);
        (void)ignored;
        struct pollfd p {t.wake[0], POLLIN, 0};
        poll(&p, 1, 200);
        char drain[16];
        while (read(t.wake[0], drain, sizeof drain) > 0) {
        }
    }

    std::setlocale(LC_ALL, "");
    const char* codeset = nl_langinfo(CODESET);
    t.utf8 = codeset && (std::strcmp(codeset, "UTF-8") == 0 || std::strcmp(codeset, "utf8") == 0);

    t.screen = newterm(nullptr, stdout, stdin);
    if (!t.screen) {
        // An unknown TERM: every terminal this runs in speaks xterm's basics.
        t.screen = newterm("xterm", stdout, stdin);
    }
    if (!t.screen) {
        error = "cannot open the terminal (TERM unknown?)";
        sigaction(SIGWINCH, &t.oldWinch, nullptr);
        return false;
    }
    set_term(t.screen);
    raw();
    noecho();
    nonl();
    intrflush(stdscr, FALSE);
    keypad(stdscr, FALSE);  // the key decoder reads the raw bytes itself
    leaveok(stdscr, FALSE);
    scrollok(stdscr, FALSE);
    InitColours();

    t.exitLen = 0;
    AppendCap("sgr0");
    AppendCap("cnorm");
    AppendCap("rmcup");
    t.renderer = CursesRenderer();
    t.open = true;
    return true;
}

void StopTerminal() {
    TerminalState& t = Term();
    if (!t.open) return;
    t.open = false;
    curs_set(1);
    endwin();
    delscreen(t.screen);
    t.screen = nullptr;
    if (t.savedValid) tcsetattr(0, TCSANOW, &t.saved);
    sigaction(SIGWINCH, &t.oldWinch, nullptr);
    close(t.wake[0]);
    close(t.wake[1]);
    t.wake[0] = t.wake[1] = -1;
}

void EmergencyRestoreTerminal() {
    TerminalState& t = Term();
    if (!t.open) return;
    t.open = false;
    if (t.exitLen) {
        ssize_t ignored = write(1, t.exitSeq, t.exitLen);
        (void)ignored;
    }
    static const char kNewline[] = "\r\n";
    ssize_t ignored = write(1, kNewline, 2);
    (void)ignored;
    if (t.savedValid) tcsetattr(0, TCSANOW, &t.saved);
}

VideoRenderer* TerminalRenderer() { return Term().open ? &Term().renderer : nullptr; }

bool TerminalHasColours() { return Term().open && Term().depth != ColourDepth::None; }

// --- keyboard ----------------------------------------------------------------

TerminalKeyboard::TerminalKeyboard(Clock* clock, Video* video, int fd)
    : clock_(clock), video_(video), fd_(fd) {}

int TerminalKeyboard::EscapeWaitMs() {
    if (!decoder_.Pending()) return -1;
    const uint64_t due = lastByteMicros_ + kEscapeTimeoutMicros;
    const uint64_t now = MonotonicMicros();
    return now >= due ? 0 : static_cast<int>((due - now + 999) / 1000);
}

void TerminalKeyboard::Pump(int timeoutMs) {
    struct pollfd fds[2] = {{fd_, POLLIN, 0}, {Term().wake[0], POLLIN, 0}};
    const int n = poll(fds, Term().wake[0] >= 0 ? 2 : 1, timeoutMs);
    if (n > 0 && (fds[1].revents & POLLIN)) {
        TakeResize();
        if (video_) video_->Present();
    }
    if (n > 0 && (fds[0].revents & (POLLIN | POLLHUP | POLLERR))) {
        uint8_t buf[256];
        const ssize_t got = read(fd_, buf, sizeof buf);
        if (got > 0) {
            for (ssize_t i = 0; i < got; ++i) decoder_.Feed(buf[i], decoded_);
            lastByteMicros_ = MonotonicMicros();
        } else if (got == 0 || (errno != EINTR && errno != EAGAIN)) {
            // The terminal went away: leave the way a closed terminal does.
            raise(SIGHUP);
        }
    }
    if (decoder_.Pending() && EscapeWaitMs() == 0) decoder_.Timeout(decoded_);
    if (TooSmall()) {
        // The notice covers the screen: a key would act on a screen the
        // technician cannot see (F8 F8 would program the radio).  Each one
        // beeps and goes nowhere, and so do keys typed ahead.
        keys_.clear();
        for (std::size_t i = 0; i < decoded_.size(); ++i) {
            if (decoded_[i] == 0) ++i;  // an extended key is one key
            Pc().speaker.Beep();
        }
        decoded_.clear();
    }
    for (char c : decoded_) keys_.push_back(static_cast<uint8_t>(c));
    decoded_.clear();
    (void)clock_;
}

bool TerminalKeyboard::KeyReady() {
    // Nothing typed: the screen is shown and the terminal slept on for at
    // most one DOS clock tick, so a polling loop costs no CPU.
    return WaitForKey(10);
}

bool TerminalKeyboard::WaitForKey(int timeoutMs) {
    // A key wait is a safe point for an end asked for (SIGTERM, SIGHUP)
    // while the radio was in service mode.  The bus work is over when the
    // program waits for a key.
    EndIfAsked();
    if (!keys_.empty()) return true;
    Pump(0);
    if (!keys_.empty()) return true;
    EndBusWork();
    if (video_) video_->Present();
    const uint64_t due = timeoutMs < 0 ? 0 : MonotonicMicros() + static_cast<uint64_t>(timeoutMs) * 1000u;
    for (;;) {
        int wait = -1;
        if (timeoutMs >= 0) {
            const uint64_t now = MonotonicMicros();
            if (now >= due) return false;
            wait = static_cast<int>((due - now + 999) / 1000);
        }
        const int esc = EscapeWaitMs();
        if (esc >= 0 && (wait < 0 || esc < wait)) wait = esc;
        Pump(wait);
        EndIfAsked();
        if (!keys_.empty()) return true;
    }
}

uint8_t TerminalKeyboard::ReadChar() {
    while (keys_.empty()) {
        EndIfAsked();
        EndBusWork();
        if (video_) video_->Present();
        Pump(EscapeWaitMs());
    }
    const uint8_t ch = keys_.front();
    keys_.pop_front();
    return ch;
}

bool TerminalKeyboard::DiscardKey() {
    Pump(0);
    if (keys_.empty()) return false;
    const bool extended = keys_.front() == 0 && keys_.size() >= 2;
    keys_.pop_front();
    if (extended) keys_.pop_front();
    return true;
}

}  // namespace platform
