/*
 * Checks the arithmetic helpers: half-to-even rounding, integer ceiling, saturating 32-bit add and
 * subtract, and the shortest text of currency values held as raw ten-thousandths.
 */
#include "util/arith.h"

#include <gtest/gtest.h>

namespace zorv {
namespace {

TEST(Arith, RoundIsHalfToEven) {
    struct Case { double v; int64_t want; };
    // Exact halves go to the even neighbour (2.5 gives 2, -1.5 gives -2).
    static const Case cases[] = {{0.5, 0}, {1.5, 2}, {2.5, 2}, {-0.5, 0}, {-1.5, -2}, {0.49, 0}, {0.51, 1}, {3.0, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.v);
        EXPECT_EQ(RoundHalfEven(c.v), c.want);
    }
}

TEST(Arith, CeilAndSaturation) {
    EXPECT_EQ(CeilI(-1.5), -1);
    EXPECT_EQ(CeilI(1.0001), 2);
    EXPECT_EQ(SatAdd(MaxInt, 5), MaxInt);
    EXPECT_EQ(SatAdd(MaxInt - 3, 2), MaxInt - 1);
    // Written as a difference because the literal 2147483648 does not fit int.
    EXPECT_EQ(SatSub(-2147483647, 10), -2147483647 - 1);
}

TEST(Arith, CurrencyShortestText) {
    struct Case { int64_t raw; const char* want; };
    static const Case cases[] = {
        {10000, "1"}, {5000, "0.5"}, {123333, "12.3333"}, {3333, "0.3333"}, {0, "0"}, {-22500, "-2.25"},
        {1, "0.0001"}, {1000000, "100"},
        // 17 significant digits are cut to 15.
        {12345678901234567LL, "1234567890123.46"},
        {INT64_MAX, "922337203685478"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.raw);
        EXPECT_EQ(CurrencyToString(Currency::FromRaw(c.raw)), c.want);
    }
    // Raw counts ten-thousandths: 50.5 becomes 505000, one third 3333.
    EXPECT_EQ(Currency::FromDouble(1.0 / 3).raw, 3333);
    EXPECT_EQ(Currency::FromDouble(50.5).raw, 505000);
}

}  // namespace
}  // namespace zorv
