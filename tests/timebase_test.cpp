// Time base and run log of the controller: time zero, time units, the conversions
// between integer times and date-times, the duration text and the timed log lines.
#include "util/timebase.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "control/controller.h"

namespace zorv {
namespace {

// Hour to millisecond default to zero, so a call with only a date gives midnight of that day.
DateTime At(int y, int mo, int d, int h = 0, int mi = 0, int s = 0, int ms = 0) {
    DateParts p;
    p.year = y; p.month = mo; p.day = d; p.hour = h; p.minute = mi; p.second = s; p.ms = ms;
    return EncodeDateTime(p);
}

// FormatStamp writes year.month.day_hour.minute.second.millisecond with zero padding, so
// expectations compare whole instants to the millisecond as text.
std::string Show(DateTime dt) { return FormatStamp(dt); }

// Unit index 2, which NazwaJednostki names as minutes, with multiple 1; the integer-time tests use
// it as their axis.
constexpr J_C kMinute{2, 1};

// ---------------------------------------------------------------- date-time basics

TEST(TimeBase, DayZeroIs18991230AndWeekdaysStartOnMonday) {
    // Date-times count days from 1899-12-30, so 1900-01-01 is 2 and 2024-01-01 is 45292; weekdays
    // run from 1 for Monday to 7 for Sunday, and neither the time of day nor a date before day
    // zero shifts them.
    EXPECT_EQ(At(1899, 12, 30), 0.0);
    EXPECT_EQ(At(1900, 1, 1), 2.0);
    EXPECT_EQ(At(2024, 1, 1), 45292.0);
    EXPECT_EQ(DayOfTheWeek(At(1899, 12, 30)), 6);  // Saturday
    EXPECT_EQ(DayOfTheWeek(At(2024, 1, 1, 23, 59)), 1);  // Monday
    EXPECT_EQ(DayOfTheWeek(At(2024, 1, 7)), 7);  // Sunday
    EXPECT_EQ(DayOfTheWeek(At(1899, 12, 29, 12)), 5);  // before day zero: Friday
}

TEST(TimeBase, EncodeDecodeRoundTripsCivilDates) {
    // The cases reach a leap day, day zero, a pre-1900 date with 1 ms, year 9999 and a negative
    // year, so encoding and decoding must agree far from day zero and keep milliseconds exact.
    static const DateParts cases[] = {
        {2024, 2, 29, 23, 59, 59, 999}, {1899, 12, 30, 0, 0, 0, 0}, {1600, 3, 1, 12, 0, 0, 1},
        {9999, 12, 31, 23, 59, 59, 999}, {-2000, 1, 1, 0, 0, 0, 0}, {2100, 2, 28, 6, 7, 8, 9},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.year);
        DateParts p = DecodeDateTime(EncodeDateTime(c));
        EXPECT_EQ(p.year, c.year);
        EXPECT_EQ(p.month, c.month);
        EXPECT_EQ(p.day, c.day);
        EXPECT_EQ(p.hour, c.hour);
        EXPECT_EQ(p.minute, c.minute);
        EXPECT_EQ(p.second, c.second);
        EXPECT_EQ(p.ms, c.ms);
    }
}

TEST(TimeBase, UnitNames) {
    static const char* want[] = {"ms (milisekunda)", "s (sekunda)", "min (minuta)", "h (godzina)",
                                 "d (dzień)",        "tydzień",     "mc (miesiąc)", "y (rok)"};
    // Indices 0 to 7 name the eight units used as the first field of a time unit throughout these
    // tests; any other index gets an empty name.
    for (int i = 0; i < 8; ++i) EXPECT_STREQ(NazwaJednostki(i), want[i]);
    EXPECT_STREQ(NazwaJednostki(8), "");
    EXPECT_STREQ(NazwaJednostki(-1), "");
}

// ---------------------------------------------------------------- SetCzasZero

TEST(TimeBase, SetCzasZeroDropsMilliseconds) {
    O_S os;
    // The milliseconds are cut off, not rounded: 56.789 s becomes 56 s in both the stamp and the
    // stored value.
    os.SetCzasZero(At(2024, 5, 6, 12, 34, 56, 789));
    EXPECT_EQ(Show(os.czas_zero), "2024.05.06_12.34.56.000");
    EXPECT_EQ(os.czas_zero, At(2024, 5, 6, 12, 34, 56));

    os.SetCzasZero(At(2024, 5, 6, 23, 59, 59, 999));  // never rounds up into the next day
    EXPECT_EQ(Show(os.czas_zero), "2024.05.06_23.59.59.000");

    os.SetCzasZero(At(2024, 5, 6, 1, 2, 3));
    EXPECT_EQ(os.czas_zero, At(2024, 5, 6, 1, 2, 3));
}

TEST(TimeBase, SetJednostkaCzasuStoresTheUnit) {
    O_S os;
    EXPECT_EQ(os.jedn_czasu.Podstawowa, 0);
    EXPECT_EQ(os.jedn_czasu.Krotnosc, 0);
    os.SetJednostkaCzasu({3, 2});
    EXPECT_EQ(os.jedn_czasu.Podstawowa, 3);
    EXPECT_EQ(os.jedn_czasu.Krotnosc, 2);
}

// ---------------------------------------------------------------- IncJednostkeCzasu

TEST(TimeBase, IncByZeroReturnsTheArgumentForEveryUnit) {
    // A date-time that is not a whole millisecond: n = 0 must not even round it.
    const DateTime d = At(2023, 1, 31, 10, 0) + 1e-10;
    for (int u = 0; u <= 7; ++u) {
        SCOPED_TRACE(u);
        // The comparison is exact, so even rounding to whole milliseconds would fail; n = 0 must
        // hand back the very same double, with multiple 1 or 5.
        EXPECT_EQ(IncJednostkeCzasu({u, 1}, d, 0), d);
        EXPECT_EQ(IncJednostkeCzasu({u, 5}, d, 0), d);
    }
}

TEST(TimeBase, IncByUnits) {
    const DateTime d = At(2024, 1, 31, 10, 20, 30, 400);
    struct Case { J_C u; int32_t n; const char* want; };
    // Each unit adds n times its multiple: {0,3} with n = -1 takes 3 ms off .400 leaving .397,
    // {2,15} with n = 4 adds 60 minutes, and 14 hours from 10:20 cross midnight into February 1;
    // months and years start from the original day and clip it to the target month.
    static const Case cases[] = {
        {{0, 1}, 600, "2024.01.31_10.20.31.000"},
        {{0, 3}, -1, "2024.01.31_10.20.30.397"},
        {{1, 1}, 30, "2024.01.31_10.21.00.400"},
        {{1, 60}, 1, "2024.01.31_10.21.30.400"},
        {{2, 1}, 90, "2024.01.31_11.50.30.400"},  // 90 minutes = 1 h 30 min
        {{2, 1}, -90, "2024.01.31_08.50.30.400"},
        {{2, 15}, 4, "2024.01.31_11.20.30.400"},
        {{3, 1}, 14, "2024.02.01_00.20.30.400"},
        {{3, 2}, 1, "2024.01.31_12.20.30.400"},
        {{4, 1}, 29, "2024.02.29_10.20.30.400"},
        {{5, 1}, 1, "2024.02.07_10.20.30.400"},
        {{5, 2}, -1, "2024.01.17_10.20.30.400"},
        {{6, 1}, 1, "2024.02.29_10.20.30.400"},  // Jan 31 + 1 month: clipped, leap year
        {{6, 1}, 2, "2024.03.31_10.20.30.400"},  // the day is kept, not the clipped one
        {{6, 1}, -2, "2023.11.30_10.20.30.400"},
        {{6, 3}, 1, "2024.04.30_10.20.30.400"},
        {{6, 1}, 13, "2025.02.28_10.20.30.400"},
        {{7, 1}, 1, "2025.01.31_10.20.30.400"},
        {{7, 1}, -125, "1899.01.31_10.20.30.400"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.u.Podstawowa << "x" << c.u.Krotnosc << " n=" << c.n);
        EXPECT_EQ(Show(IncJednostkeCzasu(c.u, d, c.n)), c.want);
    }
}

TEST(TimeBase, MonthAdditionClipsTheDay) {
    // Clipping follows the Gregorian leap rule: 2023 and 2100 clip to the 28th, 2024 and 2000 to
    // the 29th, and a leap day plus one year lands on February 28 while plus four years finds
    // February 29 again.
    EXPECT_EQ(Show(IncJednostkeCzasu({6, 1}, At(2023, 1, 31), 1)), "2023.02.28_00.00.00.000");
    EXPECT_EQ(Show(IncJednostkeCzasu({6, 1}, At(2024, 1, 31), 1)), "2024.02.29_00.00.00.000");
    EXPECT_EQ(Show(IncJednostkeCzasu({6, 1}, At(2024, 3, 31), -1)), "2024.02.29_00.00.00.000");
    EXPECT_EQ(Show(IncJednostkeCzasu({6, 1}, At(2024, 5, 31), 1)), "2024.06.30_00.00.00.000");
    EXPECT_EQ(Show(IncJednostkeCzasu({7, 1}, At(2024, 2, 29, 8), 1)), "2025.02.28_08.00.00.000");
    EXPECT_EQ(Show(IncJednostkeCzasu({7, 4}, At(2024, 2, 29, 8), 1)), "2028.02.29_08.00.00.000");
    EXPECT_EQ(Show(IncJednostkeCzasu({6, 1}, At(2099, 12, 15), 1)), "2100.01.15_00.00.00.000");
    EXPECT_EQ(Show(IncJednostkeCzasu({6, 1}, At(2100, 1, 31), 1)), "2100.02.28_00.00.00.000");  // 2100 is no leap year
    EXPECT_EQ(Show(IncMonth(At(2000, 1, 31), 1)), "2000.02.29_00.00.00.000");  // 2000 is one
}

// ---------------------------------------------------------------- JednostekCzasuBetween

TEST(TimeBase, BetweenHoursWithMultiplicity) {
    const DateTime a = At(2024, 3, 1, 8);
    const DateTime b = At(2024, 3, 1, 15);
    // Seven hours in units of two hours give 3.5, whichever argument comes first.
    EXPECT_DOUBLE_EQ(JednostekCzasuBetween({3, 2}, a, b), 3.5);
    EXPECT_DOUBLE_EQ(JednostekCzasuBetween({3, 2}, b, a), 3.5);
}

TEST(TimeBase, BetweenIsSymmetricAndNeverNegative) {
    // The pairs include millisecond rounding edges, a span across day zero, a thousand-year span
    // and two equal instants, each tried for every unit with multiples 1 and 3.
    const DateTime pairs[][2] = {
        {At(2024, 3, 1, 8), At(2024, 3, 1, 15, 59, 59, 400)},
        {At(2024, 1, 31), At(2024, 2, 29, 0, 0, 0, 1)},
        {At(1899, 12, 29, 6), At(1899, 12, 30, 18)},
        {At(1500, 6, 1), At(2500, 6, 1)},
        {At(2024, 3, 1, 8, 0, 0, 499), At(2024, 3, 1, 8, 0, 0, 500)},
        {At(2024, 3, 1), At(2024, 3, 1)},
    };
    for (int u = 0; u <= 7; ++u) {
        for (int k : {1, 3}) {
            for (const auto& p : pairs) {
                SCOPED_TRACE(testing::Message() << u << "x" << k << " " << Show(p[0]) << " " << Show(p[1]));
                double ab = JednostekCzasuBetween({u, k}, p[0], p[1]);
                double ba = JednostekCzasuBetween({u, k}, p[1], p[0]);
                // Swapping the arguments must give the very same double, and the result is a
                // distance, never negative.
                EXPECT_EQ(ab, ba);
                EXPECT_GE(ab, 0.0);
            }
        }
    }
}

TEST(TimeBase, BetweenTruncatesWholeUnitsOfRoundedSeconds) {
    const DateTime a = At(2024, 3, 1, 8, 0, 0, 400);  // rounds to 08:00:00
    struct Case { J_C u; DateTime b; double want; };
    const Case cases[] = {
        {{1, 1}, At(2024, 3, 1, 8, 0, 59, 600), 60},   // 08:01:00 after rounding
        {{2, 1}, At(2024, 3, 1, 8, 0, 59, 600), 1},
        {{2, 1}, At(2024, 3, 1, 8, 0, 59, 400), 0},    // 59 s: no whole minute
        {{2, 1}, At(2024, 3, 1, 9, 30, 59), 90},
        {{2, 4}, At(2024, 3, 1, 9, 30, 59), 22.5},
        {{3, 1}, At(2024, 3, 1, 10, 59, 59), 2},
        {{4, 1}, At(2024, 3, 3, 7, 59, 59), 1},
        {{5, 1}, At(2024, 3, 15, 8), 2},
        {{0, 1}, At(2024, 3, 1, 8, 0, 1, 650), 1250},
        {{0, 10}, At(2024, 3, 1, 8, 0, 1, 650), 125},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.u.Podstawowa << " " << Show(c.b));
        EXPECT_DOUBLE_EQ(JednostekCzasuBetween(c.u, a, c.b), c.want);
    }
}

TEST(TimeBase, BetweenMonthsAndYearsUseMeanLengths) {
    const DateTime a = At(2024, 1, 1);
    // A month counts as 365.25 / 12 = 30.4375 days and a year as 365.25 days; 91.3125 days are
    // three months, 1.5 in two-month units.
    EXPECT_DOUBLE_EQ(JednostekCzasuBetween({6, 1}, a, a + 30.4375), 1.0);
    EXPECT_DOUBLE_EQ(JednostekCzasuBetween({6, 2}, a, a + 91.3125), 1.5);
    EXPECT_DOUBLE_EQ(JednostekCzasuBetween({7, 1}, a, a + 365.25 * 2), 2.0);
    EXPECT_DOUBLE_EQ(JednostekCzasuBetween({7, 1}, a + 365.25 * 2, a), 2.0);
}

// ---------------------------------------------------------------- integer times <-> dates

// Every minute of the 32-bit range must come back unchanged through the date form, and
// the date must be exactly time zero plus that many minutes.
TEST(TimeBase, MinutesRoundTripOverTheWhole32BitRange) {
    const DateTime zeros[] = {At(2024, 3, 15, 10, 20, 30), At(1899, 12, 30), At(2100, 2, 28, 23, 59, 59),
                              At(1970, 1, 1, 0, 0, 1)};
    // The fixed values cover both 32-bit limits and the minute counts of an hour, a day and a year
    // on both sides of zero.
    std::vector<int32_t> ts = {std::numeric_limits<int32_t>::min(),
                               std::numeric_limits<int32_t>::min() + 1,
                               -1000000000, -525600, -1441, -1440, -61, -60, -1, 0, 1, 59, 60, 1439, 1440,
                               525600, 1000000000,
                               std::numeric_limits<int32_t>::max() - 1,
                               std::numeric_limits<int32_t>::max()};
    std::mt19937 rng(12345);
    std::uniform_int_distribution<int32_t> any(std::numeric_limits<int32_t>::min(),
                                               std::numeric_limits<int32_t>::max());
    for (int i = 0; i < 50000; ++i) ts.push_back(any(rng));
    // Dense runs near both ends and near powers of two.
    for (int64_t base : {int64_t(std::numeric_limits<int32_t>::min()), int64_t(-(1 << 30)), int64_t(-(1 << 20)),
                         int64_t(-500), int64_t(1 << 20), int64_t(1 << 30),
                         int64_t(std::numeric_limits<int32_t>::max()) - 999}) {
        // Adding k in 64 bits before narrowing keeps each run in range: the top run starts at the
        // maximum minus 999 and ends exactly at the maximum.
        for (int64_t k = 0; k < 1000; ++k) ts.push_back(static_cast<int32_t>(base + k));
    }

    for (DateTime z : zeros) {
        O_S os;
        os.SetCzasZero(z);
        os.SetJednostkaCzasu(kMinute);
        // The reference is in whole milliseconds from the stored time zero; t * 60000 reaches
        // about 1.29e14 at the 32-bit limits, so it is done in 64 bits.
        const int64_t zms = DateTimeToMs(os.czas_zero);
        int failures = 0;
        for (int32_t t : ts) {
            DateTime d = os.IntToDT(t);
            int64_t want = zms + int64_t(t) * 60000;
            if (DateTimeToMs(d) != want || os.DTToInt(d) != t) {
                ADD_FAILURE() << "time zero " << Show(z) << ", minute " << t << ": date " << Show(d)
                              << " (ms " << DateTimeToMs(d) << ", want " << want << "), back "
                              << os.DTToInt(d);
                // Returning ends the whole test after eleven failures, so one systematic error
                // does not produce thousands of reports.
                if (++failures > 10) return;
            }
        }
    }
}

TEST(TimeBase, WholeMillisecondsRoundTripThroughDateTimes) {
    std::mt19937_64 rng(7);
    // About +-4100 years around day zero: the range the minute axis reaches.
    std::uniform_int_distribution<int64_t> any(-int64_t(1) << 47, int64_t(1) << 47);
    for (int i = 0; i < 100000; ++i) {
        int64_t ms = any(rng);
        ASSERT_EQ(DateTimeToMs(MsToDateTime(ms)), ms) << ms;
    }
}

TEST(TimeBase, DTToIntTruncatesTowardTimeZero) {
    O_S os;
    os.SetCzasZero(At(2024, 3, 15, 10, 0));
    os.SetJednostkaCzasu(kMinute);
    // Conversion truncates toward zero: 1 min 59 s after time zero gives 1, 1 min 59 s before
    // gives -1, and 30 s before gives 0.
    EXPECT_EQ(os.DTToInt(At(2024, 3, 15, 10, 1, 59)), 1);
    EXPECT_EQ(os.DTToInt(At(2024, 3, 15, 9, 58, 1)), -1);
    EXPECT_EQ(os.DTToInt(At(2024, 3, 15, 9, 59, 30)), 0);
    EXPECT_EQ(os.DTToInt(At(2024, 3, 16, 10, 0)), 1440);
    // Far beyond the axis: clamped, not wrapped.
    EXPECT_EQ(os.DTToInt(At(9999, 1, 1)), std::numeric_limits<int32_t>::max());
    EXPECT_EQ(os.DTToInt(At(-9999, 1, 1)), std::numeric_limits<int32_t>::min());
}

TEST(TimeBase, HourUnitsRoundTripToo) {
    O_S os;
    os.SetCzasZero(At(2024, 3, 15, 10, 0, 5));
    os.SetJednostkaCzasu({3, 2});
    for (int32_t t : {-1000000, -7, -1, 0, 1, 7, 1000000}) {
        SCOPED_TRACE(t);
        EXPECT_EQ(os.DTToInt(os.IntToDT(t)), t);
    }
    // With time zero at 10:00:05 and two-hour units, 3 units are 6 hours, giving 16:00:05.
    EXPECT_EQ(Show(os.IntToDT(3)), "2024.03.15_16.00.05.000");
}

// ---------------------------------------------------------------- MinutyToCzas

TEST(TimeBase, MinutyToCzas) {
    struct Case { int32_t m; const char* want; };
    static const Case cases[] = {
        {std::numeric_limits<int32_t>::min(), "0"}, {-5, "0"}, {0, "0"}, {1, "0h 1m"}, {59, "0h 59m"},
        {60, "1h 0m"}, {61, "1h 1m"}, {1439, "23h 59m"}, {1440, "1 dni 0h 0m"}, {1441, "1 dni 0h 1m"},
        {1505, "1 dni 1h 5m"}, {2880, "2 dni 0h 0m"}, {10079, "6 dni 23h 59m"},
        {std::numeric_limits<int32_t>::max(), "1491308 dni 2h 7m"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.m);
        EXPECT_EQ(MinutyToCzas(c.m), c.want);
    }
}

// ---------------------------------------------------------------- run log

// A clock the test moves by hand; each read can also advance it.
struct FakeClock {
    DateTime now = 0;
    int64_t stepMs = 0;  // added after every read
    int reads = 0;
    DateTime operator()() {
        ++reads;
        DateTime r = now;
        // The step is applied after the value is taken, so a read returns the old time and the
        // next read sees it moved.
        now = MsToDateTime(DateTimeToMs(now) + stepMs);
        return r;
    }
};

TEST(TimeBaseLog, SwitchedOffNothingChanges) {
    O_S os;
    // The shared_ptr lets the lambda stored in Clock and the test share one clock that the test
    // moves between calls.
    auto clock = std::make_shared<FakeClock>();
    clock->now = At(2024, 1, 3, 5, 6, 7, 890);
    os.Clock = [clock] { return (*clock)(); };
    ASSERT_FALSE(os.Log_Rejestracja);
    const DateTime before = At(2024, 1, 2, 3, 4, 5, 6);
    os.LogDT = before;
    os.LogAddText("a");
    os.LogAddTime("b");
    os.LogAddTime_2({"c", "d"});
    os.LogAddRoznica(At(2024, 1, 1), "e");
    os.LogSetDTNow();
    EXPECT_TRUE(os.Log.empty());
    // With Log_Rejestracja false no call adds a line, and LogSetDTNow leaves LogDT alone too.
    EXPECT_EQ(os.LogDT, before);
}

TEST(TimeBaseLog, CreationStampsLogDTWithTheClockAndLogIsOff) {
    O_S os;
    EXPECT_FALSE(os.Log_Rejestracja);
    EXPECT_TRUE(os.Log.empty());
    // LogDT is the creation instant: within a minute of now.
    EXPECT_LT(std::fabs(os.LogDT - NowDateTime()), 1.0 / 1440);
}

TEST(TimeBaseLog, LineFormats) {
    O_S os;
    auto clock = std::make_shared<FakeClock>();
    os.Clock = [clock] { return (*clock)(); };
    os.Log_Rejestracja = true;
    os.LogDT = At(2024, 1, 2, 3, 4, 5, 6);
    clock->now = At(2024, 1, 3, 5, 6, 7, 890);

    os.LogAddText("zwykły tekst");
    ASSERT_EQ(os.Log.size(), 1u);
    EXPECT_EQ(os.Log[0], "zwykły tekst");

    os.LogAddTime("Start Generatora");
    ASSERT_EQ(os.Log.size(), 2u);
    // The bracket shows the gap since LogDT as days,hours.minutes.seconds.milliseconds: from
    // 2024-01-02 03:04:05.006 to 2024-01-03 05:06:07.890 is 1 day, 2 h, 2 min, 2 s and 884 ms;
    // LogDT then moves to the stamp.
    EXPECT_EQ(os.Log[1], "2024.01.03_05.06.07.890  (+ 1,02.02.02.884)   Start Generatora");
    EXPECT_EQ(os.LogDT, At(2024, 1, 3, 5, 6, 7, 890));

    clock->now = At(2024, 1, 3, 5, 6, 8, 0);
    os.LogAddTime_2({"linia 1", "", "linia 3"});
    ASSERT_EQ(os.Log.size(), 6u);
    // One stamped header ending in a colon, 110 ms after the previous stamp, precedes each given
    // text on its own line, the empty one included.
    EXPECT_EQ(os.Log[2], "2024.01.03_05.06.08.000  (+ 0,00.00.00.110):");
    EXPECT_EQ(os.Log[3], "linia 1");
    EXPECT_EQ(os.Log[4], "");
    EXPECT_EQ(os.Log[5], "linia 3");
    EXPECT_EQ(os.LogDT, At(2024, 1, 3, 5, 6, 8, 0));

    clock->now = At(2024, 1, 5, 0, 0, 0, 1);
    os.LogAddRoznica(At(2024, 1, 3, 23, 0, 0, 0), "koniec (całkowity czas trwania");
    ASSERT_EQ(os.Log.size(), 7u);
    // The gap is measured from the argument, not LogDT: from 2024-01-03 23:00 to 2024-01-05
    // 00:00:00.001 is 1 day, 1 h and 1 ms.
    EXPECT_EQ(os.Log[6], "2024.01.05_00.00.00.001  (+ 1,01.00.00.001) - koniec (całkowity czas trwania");
    EXPECT_EQ(os.LogDT, At(2024, 1, 3, 5, 6, 8, 0));  // unchanged

    clock->now = At(2024, 1, 6, 1, 2, 3, 4);
    os.LogSetDTNow();
    EXPECT_EQ(os.LogDT, At(2024, 1, 6, 1, 2, 3, 4));
    EXPECT_EQ(os.Log.size(), 7u);
}

TEST(TimeBaseLog, ZeroElapsedAndManyDays) {
    O_S os;
    auto clock = std::make_shared<FakeClock>();
    os.Clock = [clock] { return (*clock)(); };
    os.Log_Rejestracja = true;
    clock->now = At(2024, 2, 29, 23, 59, 59, 999);
    os.LogDT = clock->now;
    os.LogAddTime("x");
    EXPECT_EQ(os.Log.back(), "2024.02.29_23.59.59.999  (+ 0,00.00.00.000)   x");
    clock->now = At(2025, 3, 1, 0, 0, 0, 0);
    os.LogAddTime("y");
    // A leap day at 23:59:59.999 to 2025-03-01 00:00 is 365 days and 1 ms; a zero gap prints every
    // field as zero.
    EXPECT_EQ(os.Log.back(), "2025.03.01_00.00.00.000  (+ 365,00.00.00.001)   y");
}

// The stamp and the new LogDT are one instant, even when the clock moves between reads.
TEST(TimeBaseLog, StampAndNewLogDTAreTheSameInstant) {
    O_S os;
    auto clock = std::make_shared<FakeClock>();
    clock->now = At(2024, 1, 3, 5, 6, 7, 0);
    clock->stepMs = 7;
    os.Clock = [clock] { return (*clock)(); };
    os.Log_Rejestracja = true;
    os.LogDT = At(2024, 1, 3, 5, 6, 0, 0);
    os.LogAddTime("a");
    // The first 23 characters are the stamp; with the clock moving 7 ms per read, the check passes
    // only if the stamp and the new LogDT come from one read.
    EXPECT_EQ(os.Log.back().substr(0, 23), FormatStamp(os.LogDT));
    os.LogAddTime_2({"b"});
    EXPECT_EQ(os.Log[1].substr(0, 23), FormatStamp(os.LogDT));
}

}  // namespace
}  // namespace zorv
