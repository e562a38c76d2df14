/*
 * Handles date-times stored as fractional days since 1899-12-30. Most arithmetic goes through
 * whole milliseconds (DateTimeToMs, MsToDateTime). Calendar dates are converted through day counts
 * from 1970-01-01, shifted by kUnixEpochDays. Time units J_C are added with IncJednostkeCzasu and
 * measured with JednostekCzasuBetween. CzytajDateCzasu parses host date texts. PodstawaCzasu maps
 * the model's integer times to dates and back, counting from its time zero.
 */
#include "util/timebase.h"

#include "util/arith.h"

#include <chrono>
#include <cmath>
#include <ctime>

#include <fmt/format.h>

namespace zorv {

namespace {

// Days between 1970-01-01 and 1899-12-30.
constexpr int64_t kUnixEpochDays = 25569;

// Civil date <-> days since 1970-01-01 (proleptic Gregorian calendar).
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
    // Months are counted from March, so the leap day falls at the end of a year, and the date is
    // split into 400-year eras of 146097 days. The last constant moves the origin so that
    // 1970-01-01 gives 0.
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

// Inverse of DaysFromCivil. The era is found with floor division, so negative day counts (dates
// before 1970) still give valid dates.
void CivilFromDays(int64_t z, int& y, int& m, int& d) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t yy = static_cast<int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = static_cast<int>(yy + (m <= 2));
}

bool IsLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

// m must be 1..12; it indexes kDays directly.
int DaysInMonth(int y, int m) {
    static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return (m == 2 && IsLeap(y)) ? 29 : kDays[m - 1];
}

// Rounds toward minus infinity, unlike the / operator. Example: FloorDiv(-1, 1000) is -1, not 0.
int64_t FloorDiv(int64_t a, int64_t b) {
    int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return q;
}

}  // namespace

const char* NazwaJednostki(int podstawowa) {
    static const char* kNames[] = {"ms (milisekunda)", "s (sekunda)", "min (minuta)", "h (godzina)",
                                   "d (dzień)",        "tydzień",     "mc (miesiąc)", "y (rok)"};
    // An index outside 0..7 gives an empty name.
    if (podstawowa < 0 || podstawowa > 7) return "";
    return kNames[podstawowa];
}

int64_t DateTimeToMs(DateTime dt) {
    // NaN or infinity maps to 0, which is 1899-12-30 00:00.
    if (!std::isfinite(dt)) return 0;
    return static_cast<int64_t>(std::llround(dt * static_cast<double>(MsPerDay)));
}

DateTime MsToDateTime(int64_t ms) { return static_cast<double>(ms) / static_cast<double>(MsPerDay); }

DateParts DecodeDateTime(DateTime dt) {
    int64_t ms = DateTimeToMs(dt);
    // Floor division keeps rest in [0, MsPerDay) for dates before 1899-12-30. Example: -0.25 gives
    // ms -21600000, days -1 and rest 64800000, which is 1899-12-29 18:00.
    int64_t days = FloorDiv(ms, MsPerDay);
    int64_t rest = ms - days * MsPerDay;
    DateParts p;
    CivilFromDays(days - kUnixEpochDays, p.year, p.month, p.day);
    p.hour = static_cast<int>(rest / 3600000);
    p.minute = static_cast<int>(rest / 60000 % 60);
    p.second = static_cast<int>(rest / 1000 % 60);
    p.ms = static_cast<int>(rest % 1000);
    return p;
}

DateTime EncodeDateTime(const DateParts& p) {
    // The time fields are added linearly, so an hour of 25 simply moves into the next day.
    int64_t days = DaysFromCivil(p.year, static_cast<unsigned>(p.month), static_cast<unsigned>(p.day)) + kUnixEpochDays;
    int64_t ms = days * MsPerDay + int64_t(p.hour) * 3600000 + int64_t(p.minute) * 60000 +
                 int64_t(p.second) * 1000 + p.ms;
    return MsToDateTime(ms);
}

DateTime DropMilliseconds(DateTime dt) {
    int64_t ms = DateTimeToMs(dt);
    return MsToDateTime(FloorDiv(ms, 1000) * 1000);
}

int DayOfTheWeek(DateTime dt) {
    int64_t days = FloorDiv(DateTimeToMs(dt), MsPerDay);
    // 1899-12-30 was a Saturday (6).
    int64_t w = ((days % 7) + 7 + 5) % 7;  // 0 = Monday
    return static_cast<int>(w) + 1;
}

DateTime IncMonth(DateTime dt, int64_t months) {
    DateParts p = DecodeDateTime(dt);
    // Months are counted on one scale so that both carry and borrow across years work. Example:
    // 2024-01-31 plus 1 month gives February 2024, and the day is clipped to 29. The time of day
    // is kept.
    int64_t total = int64_t(p.year) * 12 + (p.month - 1) + months;
    int64_t y = FloorDiv(total, 12);
    int m = static_cast<int>(total - y * 12) + 1;
    p.year = static_cast<int>(y);
    p.month = m;
    int dim = DaysInMonth(p.year, p.month);
    if (p.day > dim) p.day = dim;
    return EncodeDateTime(p);
}

DateTime IncJednostkeCzasu(const J_C& u, DateTime d, int32_t n) {
    if (n == 0) return d;
    // The product is taken in 64 bits. Example: unit {3,2} with n=5 gives 10 hours, or 36,000,000
    // ms.
    int64_t m = int64_t(n) * u.Krotnosc;
    int64_t ms = DateTimeToMs(d);
    switch (u.Podstawowa) {
        case 0: return MsToDateTime(ms + m);
        case 1: return MsToDateTime(ms + m * 1000);
        case 2: return MsToDateTime(ms + m * 60 * 1000);
        case 3: return MsToDateTime(ms + m * 60 * 60 * 1000);
        case 4: return MsToDateTime(ms + m * 24 * 3600 * 1000);
        case 5: return MsToDateTime(ms + m * 7 * 24 * 3600 * 1000);
        // Months and years go through IncMonth, so real month lengths apply. A year is 12 months,
        // so Feb 29 plus one year gives Feb 28.
        case 6: return IncMonth(d, m);
        case 7: return IncMonth(d, m * 12);
        default: return d;
    }
}

double JednostekCzasuBetween(const J_C& u, DateTime a, DateTime b) {
    int64_t ma = DateTimeToMs(a), mb = DateTimeToMs(b);
    // Each instant is rounded to the nearest whole second. Units from seconds to weeks then
    // truncate to whole base units, so 119 s is 1 minute. Milliseconds use the exact difference.
    // Months and years divide the day difference by average lengths and keep the fraction.
    int64_t sa = FloorDiv(ma + 500, 1000), sb = FloorDiv(mb + 500, 1000);  // whole seconds
    int64_t s = sa > sb ? sa - sb : sb - sa;
    double v;
    switch (u.Podstawowa) {
        case 0: v = std::fabs(static_cast<double>(ma - mb)); break;
        case 1: v = static_cast<double>(s); break;
        case 2: v = static_cast<double>(s / 60); break;
        case 3: v = static_cast<double>(s / 3600); break;
        case 4: v = static_cast<double>(s / 86400); break;
        case 5: v = static_cast<double>(s / 604800); break;
        case 6: v = std::fabs(a - b) / 30.4375; break;
        case 7: v = std::fabs(a - b) / 365.25; break;
        default: v = 0; break;
    }
    // A multiplicity of 0 counts as 1, which avoids dividing by zero. Example: unit {2,15} over 3
    // hours gives 180 minutes / 15 = 12.
    int k = u.Krotnosc == 0 ? 1 : u.Krotnosc;
    return v / k;
}

std::string MinutyToCzas(int32_t minutes) {
    if (minutes <= 0) return "0";
    // Example: 1500 minutes gives d=1, h=25-24=1, m=0, so "1 dni 1h 0m".
    int d = minutes / 1440;
    int h = minutes / 60 - 24 * d;
    int m = minutes % 60;
    std::string s;
    if (d > 0) s = fmt::format("{} dni ", d);
    s += fmt::format("{}h {}m", h, m);
    return s;
}

std::string FormatStamp(DateTime dt) {
    DateParts p = DecodeDateTime(dt);
    return fmt::format("{:04}.{:02}.{:02}_{:02}.{:02}.{:02}.{:03}", p.year, p.month, p.day, p.hour, p.minute,
                       p.second, p.ms);
}

std::string FormatClock(DateTime dt) {
    DateParts p = DecodeDateTime(dt);
    return fmt::format("{:02}.{:02}.{:02}.{:03}", p.hour, p.minute, p.second, p.ms);
}

DateTime NowDateTime() {
    using namespace std::chrono;
    auto now = system_clock::now();
    int64_t ms = duration_cast<milliseconds>(now.time_since_epoch()).count();
    // Whole seconds (rounded down) are enough to find the local UTC offset.
    std::time_t t = static_cast<std::time_t>(FloorDiv(ms, 1000));
    std::tm lt{};
    localtime_r(&t, &lt);
    // tm_gmtoff is in seconds east of UTC. Adding it gives the local wall-clock time, and the
    // epoch shift then moves the origin to 1899-12-30.
    int64_t offset = lt.tm_gmtoff;  // local time is what the host's clock shows
    return MsToDateTime(ms + offset * 1000 + kUnixEpochDays * MsPerDay);
}

// ---------------------------------------------------------------- dates written as text

namespace {

// A run of exactly `n` digits at s[i], advancing i.
bool Cyfry(std::string_view s, size_t& i, size_t n, int& v) {
    // On failure i is left where it was, though v may already hold some of the digits.
    if (i + n > s.size()) return false;
    v = 0;
    for (size_t k = 0; k < n; ++k) {
        const char c = s[i + k];
        if (c < '0' || c > '9') return false;
        v = v * 10 + (c - '0');
    }
    i += n;
    return true;
}

// One or two digits (a day or month of the day-first form, an hour).
bool JednaLubDwieCyfry(std::string_view s, size_t& i, int& v) {
    // Two digits are tried first. In "2.03" that fails at '.', so one digit is read instead.
    if (Cyfry(s, i, 2, v)) return true;
    return Cyfry(s, i, 1, v);
}

bool DzienMiesiaca(int rok, int miesiac, int dzien) {
    static const int kDni[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (rok < 1 || rok > 9999 || miesiac < 1 || miesiac > 12 || dzien < 1) return false;
    const bool przestepny = (rok % 4 == 0 && rok % 100 != 0) || rok % 400 == 0;
    return dzien <= kDni[miesiac - 1] + (miesiac == 2 && przestepny ? 1 : 0);
}

}  // namespace

std::optional<DateTime> CzytajDateCzasu(std::string_view t) {
    while (!t.empty() && (t.front() == ' ' || t.front() == '\t' || t.front() == '\r' || t.front() == '\n')) t.remove_prefix(1);
    while (!t.empty() && (t.back() == ' ' || t.back() == '\t' || t.back() == '\r' || t.back() == '\n')) t.remove_suffix(1);
    DateParts p;
    p.year = p.month = p.day = 0;
    size_t i = 0;
    bool iso = false;
    int rok = 0;
    size_t j = 0;
    // The ISO form is probed with a separate index j, so the day-first branch starts again from 0.
    // "02-03-2026" fails the four-digit probe at '-'.
    if (Cyfry(t, j, 4, rok) && j < t.size() && t[j] == '-') {  // yyyy-mm-dd
        iso = true;
        if (!Cyfry(t, i, 4, p.year) || t[i++] != '-' || !Cyfry(t, i, 2, p.month) || i >= t.size() || t[i++] != '-' ||
            !Cyfry(t, i, 2, p.day))
            return std::nullopt;
    } else {  // dd.mm.yyyy, dd/mm/yyyy, dd-mm-yyyy
        if (!JednaLubDwieCyfry(t, i, p.day) || i >= t.size()) return std::nullopt;
        // The separator read here must appear again after the month, so "02.03/2026" is rejected.
        const char sep = t[i++];
        if (sep != '.' && sep != '/' && sep != '-') return std::nullopt;
        if (!JednaLubDwieCyfry(t, i, p.month) || i >= t.size() || t[i++] != sep || !Cyfry(t, i, 4, p.year))
            return std::nullopt;
    }
    // The date is checked before any time is read. A bare date means midnight, because the time
    // fields keep their zero defaults.
    if (!DzienMiesiaca(p.year, p.month, p.day)) return std::nullopt;
    if (i < t.size()) {
        const char sep = t[i++];
        // 'T' is accepted only after an ISO date. Further blanks are allowed only after a space
        // separator.
        if (sep != ' ' && !(iso && sep == 'T')) return std::nullopt;
        while (sep == ' ' && i < t.size() && t[i] == ' ') ++i;
        if (!JednaLubDwieCyfry(t, i, p.hour) || i >= t.size() || t[i++] != ':' || !Cyfry(t, i, 2, p.minute))
            return std::nullopt;
        if (i < t.size() && t[i] == ':') {
            ++i;
            if (!Cyfry(t, i, 2, p.second)) return std::nullopt;
            if (iso && i < t.size() && (t[i] == '.' || t[i] == ',')) {
                ++i;
                const size_t od = i;
                int cyfra = 0, ms = 0, waga = 100;
                // The digit weights go 100, 10, 1, then 0, so digits past the third are read but
                // dropped. ".1234" gives 123 ms.
                while (i < t.size() && Cyfry(t, i, 1, cyfra)) {
                    ms += cyfra * waga;
                    waga /= 10;
                }
                if (i == od) return std::nullopt;
                p.ms = ms;
            }
        }
        // 'Z' is accepted only as the last character and does not change the time, so the result
        // is still read as local time.
        if (iso && i + 1 == t.size() && t[i] == 'Z') ++i;
        if (i != t.size()) return std::nullopt;
        // Ranges are checked after parsing, so "24:00" and "12:60" are rejected.
        if (p.hour > 23 || p.minute > 59 || p.second > 59) return std::nullopt;
    }
    return EncodeDateTime(p);
}

// ---------------------------------------------------------------- time base of a plant

DateTime PodstawaCzasu::IncJednostkeCzasu(DateTime dt, int32_t liczba) const {
    return zorv::IncJednostkeCzasu(jedn_czasu, dt, liczba);
}

double PodstawaCzasu::JednostekCzasuBetween(DateTime dtBazowa, DateTime data) const {
    return zorv::JednostekCzasuBetween(jedn_czasu, dtBazowa, data);
}

int32_t PodstawaCzasu::DTToInt(DateTime dt) const {
    // The distance has no sign, so the sign comes from comparing dt with czas_zero. Example: unit
    // {3,1} and dt 90 minutes before time zero give 5400 s, that is 1 hour, so the result is -1.
    double v = JednostekCzasuBetween(czas_zero, dt);
    if (dt < czas_zero) v = -v;
    return Clamp32(TruncI(v));
}

}  // namespace zorv
