// Text helpers of the field editors: padding and alignment of values, the
// choice-list lookup and the tenths text.
#include <algorithm>
#include <string>

#include "ui/field_editor.h"

namespace ui {

Str31 PadRight(const Str31& text, int width) {
    Str31 out = text;
    if (width > static_cast<int>(out.size())) out.Resize(static_cast<std::size_t>(width), ' ');
    return out;
}

Str17 RightAlign(const Str17& text, int width) {
    std::string_view v = text.view();
    while (!v.empty() && v.back() == ' ') v.remove_suffix(1);
    Str17 out;
    for (int k = static_cast<int>(v.size()); k < width; ++k) out.Append(' ');
    out.Append(v);
    return out;
}

Str17 LeftAlign(const Str17& text, int width) {
    std::string_view v = text.view();
    while (!v.empty() && v.front() == ' ') v.remove_prefix(1);
    Str17 out = v;
    if (width > static_cast<int>(out.size())) out.Resize(static_cast<std::size_t>(width), ' ');
    return out;
}

namespace {

// Exactly width characters: the text's non-blank characters from the left,
// lower case (code 0x61 and above) moved down by 0x20, blanks after them.
std::string Normalised(std::string_view text, int width) {
    std::string out(static_cast<std::size_t>(std::max(width, 0)), ' ');
    std::size_t k = 0;
    for (char ch : text) {
        if (k >= out.size()) break;
        auto c = static_cast<uint8_t>(ch);
        if (c == ' ') continue;
        if (c >= 0x61) c = static_cast<uint8_t>(c - 0x20);
        out[k++] = static_cast<char>(c);
    }
    return out;
}

}  // namespace

int FindChoice(Str17& text, int width, std::span<const Str17> list, int first, int last) {
    first = std::max(first, 1);
    last = std::min<int>(last, static_cast<int>(list.size()));
    const std::string wanted = Normalised(text.view(), width);
    for (int n = first; n <= last; ++n) {
        const Str17& entry = list[static_cast<std::size_t>(n - 1)];
        if (Normalised(entry.view(), width) == wanted) {
            text = entry;
            return n - first + 1;
        }
    }
    return 0;
}

Str17 TenthsText(uint16_t value, int width, char fill) {
    width = std::clamp(width, 0, static_cast<int>(Str17::capacity()));
    Str17 out;
    out.Resize(static_cast<std::size_t>(width), fill);
    if (width < 2) return out;  // no room for a point and a digit
    // Digits from position width-1 leftwards; position 1 is never written.
    // A zero still shows its digit (".0"), so the text never ends in a bare point.
    unsigned v = value;
    int pos = width - 1;
    if (pos >= 2) {
        do {
            out[static_cast<std::size_t>(pos - 1)] = static_cast<char>('0' + v % 10);
            v /= 10;
            --pos;
        } while (v != 0 && pos >= 2);
    }
    // The last digit moves one place right and the point takes its place.
    out[static_cast<std::size_t>(width - 1)] = out[static_cast<std::size_t>(width - 2)];
    out[static_cast<std::size_t>(width - 2)] = '.';
    return out;
}

}  // namespace ui
