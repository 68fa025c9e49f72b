// The bus driver's per-frame timestamps (serial::FrameTimes) as a file and
// as the per-block breakdown of where a transfer's time goes: the wait for
// a quiet bus, the request with its echoes, the wait for the answer, the
// answer, and the program's own turn-around after the answer's last byte,
// each against what the line itself needs.
#pragma once
#include <cstdio>
#include <string>
#include <vector>

#include "serial/bus_driver.h"
#include "tests/bench/line_meter.h"

namespace bench {

inline void WriteFrameTrace(const std::string& path, const std::vector<serial::FrameTimes>& frames) {
    std::FILE* f = std::fopen(path.c_str(), "w");
    if (!f) return;
    std::fprintf(f, "# command status begin quiet sent start answered last_arrival request_chars answer_chars (us)\n");
    for (const auto& t : frames)
        std::fprintf(f, "%02X %u %llu %llu %llu %llu %llu %llu %d %d\n", t.command, t.status,
                     static_cast<unsigned long long>(t.begin), static_cast<unsigned long long>(t.quiet),
                     static_cast<unsigned long long>(t.sent), static_cast<unsigned long long>(t.startChar),
                     static_cast<unsigned long long>(t.answered), static_cast<unsigned long long>(t.lastArrival),
                     t.requestChars, t.answerChars);
    std::fclose(f);
}

// Averages over the blocks of one transfer: every frame of `command` that
// follows one of the same command (the block loop's steady state).
inline void PrintBlockBreakdown(const char* name, const std::vector<serial::FrameTimes>& frames, uint8_t command,
                                uint16_t divisor) {
    const double ch = CharacterMicros(divisor);
    double cycle = 0, turn = 0, quiet = 0, request = 0, wait = 0, answer = 0, lag = 0;
    int n = 0, reqChars = 0, ansChars = 0;
    for (size_t i = 0; i + 1 < frames.size(); ++i) {
        const auto& a = frames[i];
        const auto& b = frames[i + 1];
        if (a.command != command || b.command != command || a.status != 0 || b.status != 0) continue;
        cycle += static_cast<double>(b.begin - a.begin);
        turn += static_cast<double>(b.begin - a.answered);
        quiet += static_cast<double>(b.quiet - b.begin);
        request += static_cast<double>(b.sent - b.quiet);
        wait += static_cast<double>(b.startChar - b.sent);
        answer += static_cast<double>(b.answered - b.startChar);
        lag += static_cast<double>(b.answered - b.lastArrival);
        reqChars = b.requestChars;
        ansChars = b.answerChars;
        ++n;
    }
    if (n == 0) return;
    const double ideal = kQuietMicros + (reqChars + ansChars) * ch;
    std::printf("%s per block (mean of %d blocks, us; the line needs %.0f: 35 units quiet + %d characters)\n", name,
                n, ideal, reqChars + ansChars);
    std::printf("  %-44s %9.0f  (line %7.0f)\n", "whole block, start to start", cycle / n, ideal);
    std::printf("  %-44s %9.0f\n", "program's turn-around after the last byte", turn / n);
    std::printf("  %-44s %9.0f  (line %7.0f, counted from the call)\n", "wait for a quiet bus", quiet / n,
                kQuietMicros);
    std::printf("  %-44s %9.0f  (line %7.0f, %d characters)\n", "request with its echoes", request / n,
                reqChars * ch, reqChars);
    std::printf("  %-44s %9.0f  (line %7.0f)\n", "last echo to the answer's start character", wait / n, ch);
    std::printf("  %-44s %9.0f  (line %7.0f, %d characters)\n", "answer after its start character", answer / n,
                (ansChars - 1) * ch, ansChars - 1);
    std::printf("  %-44s %9.0f\n", "last byte's arrival to the program taking it", lag / n);
}

}  // namespace bench
