// Length-prefixed strings of fixed capacity, as every text of the program is
// held: a length byte and up to N characters (CP437 bytes).  Assignment
// truncates to N.
#pragma once
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

template <std::size_t N>
class PString {
    static_assert(N >= 1 && N <= 255, "length byte holds 0-255");

public:
    PString() = default;
    PString(std::string_view s) { Assign(s); }  // NOLINT: implicit on purpose
    PString(const char* s) { Assign(s ? std::string_view(s) : std::string_view()); }  // NOLINT
    template <std::size_t M>
    PString(const PString<M>& other) { Assign(other.view()); }  // NOLINT

    PString& operator=(std::string_view s) { Assign(s); return *this; }
    PString& operator=(const char* s) { Assign(s ? std::string_view(s) : std::string_view()); return *this; }

    void Assign(std::string_view s) {
        len_ = static_cast<uint8_t>(std::min(s.size(), N));
        // An empty view may hold no pointer at all, which memcpy may not get.
        if (len_ > 0) std::memcpy(data_.data(), s.data(), len_);
    }
    // L characters known when compiled: one fixed-size move.
    template <std::size_t L>
    void AssignFixed(const char* s) {
        static_assert(L <= N);
        std::memcpy(data_.data(), s, L);
        len_ = static_cast<uint8_t>(L);
    }
    void Append(std::string_view s) {
        std::size_t n = std::min(s.size(), N - len_);
        if (n > 0) std::memcpy(data_.data() + len_, s.data(), n);
        len_ = static_cast<uint8_t>(len_ + n);
    }
    void Append(char c) { Append(std::string_view(&c, 1)); }
    void Clear() { len_ = 0; }
    void Resize(std::size_t n, char fill = ' ') {
        n = std::min(n, N);
        for (std::size_t i = len_; i < n; ++i) data_[i] = fill;
        len_ = static_cast<uint8_t>(n);
    }

    static constexpr std::size_t capacity() { return N; }
    std::size_t size() const { return len_; }
    std::size_t length() const { return len_; }
    bool empty() const { return len_ == 0; }
    char& operator[](std::size_t i) { return data_[i]; }
    char operator[](std::size_t i) const { return data_[i]; }
    const char* data() const { return data_.data(); }
    char* data() { return data_.data(); }
    std::string_view view() const { return std::string_view(data_.data(), len_); }
    std::string str() const { return std::string(view()); }
    operator std::string_view() const { return view(); }  // NOLINT

    bool operator==(std::string_view s) const { return view() == s; }
    template <std::size_t M>
    bool operator==(const PString<M>& o) const { return view() == o.view(); }

private:
    uint8_t len_ = 0;
    std::array<char, N> data_{};
};

using Str81 = PString<81>;
using Str41 = PString<41>;
using Str17 = PString<17>;
using Str65 = PString<65>;
