// Arithmetic shared by the whole engine: the 32-bit time axis with its open end,
// rounding the way the scheduling rules expect it, and the four-decimal fixed point.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

namespace zorv {

// 32-bit signed time in time units; MaxInt stands for an open end / no limit.
constexpr int32_t MaxInt = 2147483647;

// Round to nearest, halves to even (0.5 -> 0, 1.5 -> 2, -0.5 -> 0).
inline int64_t RoundHalfEven(double v) {
    double r = std::nearbyint(v);  // default rounding mode is to-nearest-even
    return static_cast<int64_t>(r);
}

// Ceiling as an integer (-1.5 -> -1).
inline int64_t CeilI(double v) { return static_cast<int64_t>(std::ceil(v)); }

// Truncation toward zero.
inline int64_t TruncI(double v) { return static_cast<int64_t>(std::trunc(v)); }

// Clamps a 64-bit intermediate into the 32-bit Integer range.
inline int32_t Clamp32(int64_t v) {
    if (v > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    if (v < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(v);
}

// Addition that saturates at MaxInt (and at the negative end), computed in 64 bits.
inline int32_t SatAdd(int32_t a, int64_t b) { return Clamp32(static_cast<int64_t>(a) + b); }
inline int32_t SatSub(int32_t a, int64_t b) { return Clamp32(static_cast<int64_t>(a) - b); }

// A nominal time scaled by an efficiency in percent (czas * wydajnosc / 100), to the
// nearest integer with halves to even; never below 0.
inline int32_t CzasZWydajnoscia(int32_t czas, int32_t wydajnosc) {
    const int64_t iloczyn = int64_t(czas) * wydajnosc;
    int64_t q = iloczyn / 100, r = iloczyn % 100;
    if (r < 0) {
        r += 100;
        --q;
    }
    if (r > 50 || (r == 50 && (q & 1))) ++q;
    return q < 0 ? 0 : Clamp32(q);
}

// Fixed-point decimal with four decimal places held as a 64-bit count of
// ten-thousandths (1.5 -> 15000). Efficiencies, relation percentages and criteria
// weights use it.
struct Currency {
    int64_t raw = 0;  // ten-thousandths

    static constexpr int64_t Scale = 10000;

    constexpr Currency() = default;
    static constexpr Currency FromRaw(int64_t r) { Currency c; c.raw = r; return c; }
    static constexpr Currency FromInt(int64_t v) { return FromRaw(v * Scale); }
    // Nearest representable value, halves to even.
    static Currency FromDouble(double v) { return FromRaw(RoundHalfEven(v * Scale)); }

    double ToDouble() const { return static_cast<double>(raw) / Scale; }

    friend constexpr bool operator==(Currency a, Currency b) { return a.raw == b.raw; }
    friend constexpr auto operator<=>(Currency a, Currency b) { return a.raw <=> b.raw; }
};

// Shortest decimal text of a Currency value ("1", "0.5", "12.3333", "-2.25").
std::string CurrencyToString(Currency c);

}  // namespace zorv
