// Time base: date-times as day counts since 1899-12-30 with the time of day as a
// fraction, the eight time units, and conversions between integer times and dates.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zorv {

// Date-time: whole days since 1899-12-30 plus the time of day as a fraction.
using DateTime = double;

constexpr int64_t MsPerDay = 86400000;

// Time unit: base unit index (0 ms, 1 s, 2 min, 3 h, 4 day, 5 week, 6 month, 7 year)
// and how many base units make one time unit.
struct J_C {
    int32_t Podstawowa = 0;
    int32_t Krotnosc = 0;
};

// User-facing names of the base units, indexed by Podstawowa.
const char* NazwaJednostki(int podstawowa);

// Milliseconds since 1899-12-30 00:00 for a date-time (rounded to whole ms) and back.
int64_t DateTimeToMs(DateTime dt);
DateTime MsToDateTime(int64_t ms);

// Calendar date and time of day of a date-time.
struct DateParts {
    int year = 1899, month = 12, day = 30, hour = 0, minute = 0, second = 0, ms = 0;
};
DateParts DecodeDateTime(DateTime dt);
DateTime EncodeDateTime(const DateParts& p);

// The same instant with the milliseconds dropped (whole seconds).
DateTime DropMilliseconds(DateTime dt);

// Weekday of a date-time, 1 = Monday ... 7 = Sunday.
int DayOfTheWeek(DateTime dt);

// Adds calendar months, keeping the day of the month and clipping it to the last day
// of a shorter month.
DateTime IncMonth(DateTime dt, int64_t months);

// d advanced by n time units of unit u (n = 0 returns d unchanged, whatever the unit).
DateTime IncJednostkeCzasu(const J_C& u, DateTime d, int32_t n);

// Distance between a and b in time units of u; never negative.
double JednostekCzasuBetween(const J_C& u, DateTime a, DateTime b);

// Duration in minutes written for people: "0" for 0 or less, else
// "[<d> dni ]<h>h <m>m".
std::string MinutyToCzas(int32_t minutes);

// Formats used by the run log: "yyyy.mm.dd_hh.nn.ss.zzz" and "hh.nn.ss.zzz".
std::string FormatStamp(DateTime dt);
std::string FormatClock(DateTime dt);

// The current local date-time.
DateTime NowDateTime();

// A date and time written as text, in one of the two forms hosts write: ISO 8601
// "2026-03-02", "2026-03-02T06:00", "2026-03-02 06:00:30" (a trailing "Z" or fraction of a
// second is accepted; a zone offset is not, since time zero is a local time), or day first
// "02.03.2026 06:00[:30]" (also with "/" or "-" between the date's parts). Blanks around the
// text are allowed. Nothing for any other text or an impossible date.
std::optional<DateTime> CzytajDateCzasu(std::string_view tekst);

// The time base of a plant: time zero and the time unit. Integer times of the model
// count time units from time zero.
struct PodstawaCzasu {
    DateTime czas_zero = 0;
    J_C jedn_czasu;

    // dt advanced by `liczba` time units.
    DateTime IncJednostkeCzasu(DateTime dt, int32_t liczba) const;
    // Distance between two instants in time units; never negative.
    double JednostekCzasuBetween(DateTime dtBazowa, DateTime data) const;
    // Integer time -> date-time from time zero, and back (truncated, negative before time
    // zero, clamped to the 32-bit range).
    DateTime IntToDT(int32_t t) const { return IncJednostkeCzasu(czas_zero, t); }
    int32_t DTToInt(DateTime dt) const;
};

}  // namespace zorv
