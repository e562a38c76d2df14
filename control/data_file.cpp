/*
 * Saves and loads the whole model as a pair of files: a text file with one value per line, and a
 * number file of little-endian 32-bit integers named like the first plus "!". Writing always uses
 * the newest layout, walking the sections in a fixed order. Reading walks the same order, and the
 * file's version decides which values each section holds. Pisarz appends values, Czytelnik
 * consumes them and bounds every count by what is left, and Odczyt fills the global model, keeping
 * lookups for links given by name or identifier.
 */
#include "control/data_file.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <stdexcept>
#include <unordered_map>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "control/controller.h"
#include "util/atomic_file.h"
#include "control/globals.h"
#include "knowledge/criteria.h"
#include "model/calendars.h"
#include "model/production_program.h"
#include "model/production_system.h"
#include "util/text.h"
#include "util/timebase.h"

namespace zorv {

namespace {

// ------------------------------------------------------------------ value forms

std::string BezKoncowLinii(const std::string& s) {
    // A value holding a line end would be split into several lines on reading and shift every
    // later text value, so carriage returns and line feeds are removed.
    std::string w;
    w.reserve(s.size());
    for (char c : s)
        if (c != '\r' && c != '\n') w += c;
    return w;
}

// "yyyy-mm-dd hh:nn:ss", the time left out at exactly midnight.
std::string TekstDatyCzasu(DateTime dt) {
    // Milliseconds are dropped first, so 00:00:00.500 is written as the bare date.
    const DateParts p = DecodeDateTime(DropMilliseconds(dt));
    char b[40];
    if (p.hour == 0 && p.minute == 0 && p.second == 0)
        std::snprintf(b, sizeof b, "%04d-%02d-%02d", p.year, p.month, p.day);
    else
        std::snprintf(b, sizeof b, "%04d-%02d-%02d %02d:%02d:%02d", p.year, p.month, p.day, p.hour, p.minute, p.second);
    return b;
}

// The shortest text that reads back to the same double, with "." as the separator.
std::string TekstLiczby(double v) {
    // Infinity and NaN are written as 0, so the reader's Dec, which refuses non-finite values, can
    // read the line back.
    if (!std::isfinite(v)) v = 0;
    char b[64];
    auto r = std::to_chars(b, b + sizeof b, v);
    return std::string(b, r.ptr);
}

std::string TekstKoloru(Kolor k) {
    char b[16];
    // Only the low 24 bits are kept, as six upper-case hex digits after "#": 0x12ABCDEF is written
    // as #ABCDEF.
    std::snprintf(b, sizeof b, "#%06X", static_cast<unsigned>(k & 0xFFFFFFu));
    return b;
}

// A unit's position in this array is its number: Minute is 2 and Hour is 3.
const char* const kNazwyJednostek[] = {"mSec", "Second", "Minute", "Hour", "Day", "Week", "Month", "Year"};

// ------------------------------------------------------------------ the writer

class Pisarz {
   public:
    // Collects both outputs in memory; nothing reaches the disk until ZapiszPlikDanych writes
    // them.
    PlikDanych plik;

    void N(int64_t v) {
        // Values outside 32 bits are clamped before writing, so 5,000,000,000 is stored as
        // 2147483647.
        const int32_t x = static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
        const uint32_t u = static_cast<uint32_t>(x);
        // The least significant byte goes first, as Czytelnik::N reassembles it: 300 becomes the
        // bytes 2C 01 00 00, and -1 becomes four FF bytes.
        const char b[4] = {static_cast<char>(u & 0xFF), static_cast<char>((u >> 8) & 0xFF),
                           static_cast<char>((u >> 16) & 0xFF), static_cast<char>((u >> 24) & 0xFF)};
        plik.liczby.append(b, 4);
    }
    void T(const std::string& s) {
        plik.tekst += BezKoncowLinii(s);
        plik.tekst += '\n';
    }
    // Booleans are written as the text -1 or 0, both of which Czytelnik::B accepts.
    void B(bool v) { T(v ? "-1" : "0"); }
    void D(DateTime v) { T(TekstDatyCzasu(v)); }
    void Dec(double v) { T(TekstLiczby(v)); }
    void K(Kolor k) { T(TekstKoloru(k)); }
};

// Writes the layout Odczyt::Okres reads: identifier, name, two flags, start as an integer and as a
// date line, end likewise, two weekdays, and the efficiency as text. The reader skips the date
// lines because the integers rebuild them.
void PiszOkres(Pisarz& w, const TOkres& o) {
    w.T(o.Id);
    w.T(o.Nazwa);
    w.B(o.Pozytywny);
    w.B(o.Cykliczny);
    w.N(o.BgnDate);
    w.D(o.BgnDateDT);
    w.N(o.EndDate);
    w.D(o.EndDateDT);
    w.N(o.DzienTygodniaPocz);
    w.N(o.DzienTygodniaKon);
    w.T(CurrencyToString(o.Wydajnosc));
}

// Writes a count followed by that many periods; an empty list writes just 0.
void PiszListeOkresow(Pisarz& w, const ListaOkresow& l) {
    w.N(static_cast<int64_t>(l.size()));
    for (const auto& o : l) PiszOkres(w, *o);
}

// ------------------------------------------------------------------ the reader

// Bounds of what a data set may ask for beyond what its files hold.
constexpr size_t kMaksOperacjiZlecen = 4'000'000;
// Caps the expert count of a file, checked before any expert is added.
constexpr int32_t kMaksEkspertow = 1000;

// The failure of a read. Its message already carries the text and number position, so the final
// catch in CzytajDanePlikuDanych adds no position to it.
struct BladOdczytu : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class Czytelnik {
   public:
    // The text is cut into lines at each line feed, with a trailing carriage return removed, so
    // both line-end styles read alike. A final line feed gives no extra empty line. The lines and
    // the numbers are views into the caller's buffers, which must outlive the reader.
    Czytelnik(std::string_view tekst, std::string_view liczby) : liczby_(liczby) {
        // The three bytes of a UTF-8 byte-order mark are skipped, so the first line reads without
        // them.
        if (tekst.size() >= 3 && tekst.substr(0, 3) == "\xEF\xBB\xBF") tekst.remove_prefix(3);
        size_t p = 0;
        while (p < tekst.size()) {
            size_t e = tekst.find('\n', p);
            if (e == std::string_view::npos) e = tekst.size();
            std::string_view l = tekst.substr(p, e - p);
            if (!l.empty() && l.back() == '\r') l.remove_suffix(1);
            linie_.push_back(l);
            p = e + 1;
        }
    }

    int32_t N() {
        // Reading past the end throws instead of returning a default, so a short file fails with
        // the position it reached.
        if (ni_ + 4 > liczby_.size()) Blad("the number file ends early");
        const auto* b = reinterpret_cast<const unsigned char*>(liczby_.data() + ni_);
        ni_ += 4;
        // The bytes are assembled least significant first and cast back to signed, so FF FF FF FF
        // gives -1.
        const uint32_t u = uint32_t(b[0]) | (uint32_t(b[1]) << 8) | (uint32_t(b[2]) << 16) | (uint32_t(b[3]) << 24);
        return static_cast<int32_t>(u);
    }
    std::string T() {
        if (li_ >= linie_.size()) Blad("the text file ends early");
        return std::string(linie_[li_++]);
    }
    void PominT(int n = 1) {
        for (int i = 0; i < n; ++i) (void)T();
    }
    void PominN(int n = 1) {
        for (int i = 0; i < n; ++i) (void)N();
    }
    // Accepts -1, 1, true, 0 and false, ignoring spaces, tabs and case, so " TRUE " reads as true.
    // Anything else fails, quoting at most 40 of its characters.
    bool B() {
        const std::string s = T();
        std::string m;
        for (char c : s)
            if (c != ' ' && c != '\t') m += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (m == "-1" || m == "1" || m == "true") return true;
        if (m == "0" || m == "false") return false;
        BladPoprzedni("\"" + s.substr(0, 40) + "\" is not a Boolean");
    }
    // A Boolean in the number file is true only when it is exactly 1. The writer stores 1 or 0,
    // and any other number reads as false.
    bool BN() { return N() == 1; }
    double Dec() {
        std::string s = T();
        // A comma also serves as the decimal separator, so "12,5" and "12.5" both read as 12.5.
        // Surrounding spaces are ignored, but other trailing text, an empty line or a non-finite
        // value fails.
        std::replace(s.begin(), s.end(), ',', '.');
        const char* a = s.data();
        const char* e = s.data() + s.size();
        while (a < e && *a == ' ') ++a;
        while (e > a && e[-1] == ' ') --e;
        double v = 0;
        auto r = std::from_chars(a, e, v);
        if (r.ec != std::errc() || r.ptr != e || !std::isfinite(v))
            BladPoprzedni("\"" + s.substr(0, 40) + "\" is not a decimal number");
        return v;
    }
    Kolor K() {
        const std::string s = T();
        int64_t v = 0;
        // Hex may start with '#', as the writer uses, or with '$', which puts the blue byte first:
        // "$0000FF" gives 0xFF0000. Unreadable hex falls back to white instead of failing.
        if (!s.empty() && (s[0] == '#' || s[0] == '$')) {
            auto r = std::from_chars(s.data() + 1, s.data() + s.size(), v, 16);
            if (r.ec != std::errc()) return KolorBialy;
            if (s[0] == '$') v = ((v & 0xFF) << 16) | (v & 0xFF00) | ((v >> 16) & 0xFF);  // blue first
            return static_cast<Kolor>(v & 0xFFFFFF);
        }
        // Any other line is a decimal number, of which only the low 24 bits are kept; unreadable
        // text also reads as white.
        auto r = std::from_chars(s.data(), s.data() + s.size(), v);
        if (r.ec != std::errc()) return KolorBialy;
        return static_cast<Kolor>(v & 0xFFFFFF);
    }
    // A count of records, each of which takes at least `naT` text lines and `naN` numbers:
    // never more than what is left could hold.
    size_t Liczba(int naT, int naN) {
        // With 10 text lines left and four per record, at most two records fit, so a count of 3
        // fails before anything is allocated. A count of records that take no lines and no numbers
        // must be 0.
        const int32_t n = N();
        if (n < 0) BladPoprzedni("the count " + std::to_string(n) + " is negative");
        const size_t zostaloT = linie_.size() - li_, zostaloN = (liczby_.size() - ni_) / 4;
        if ((naT > 0 && size_t(n) > zostaloT / size_t(naT)) || (naN > 0 && size_t(n) > zostaloN / size_t(naN)) ||
            (naT == 0 && naN == 0 && n > 0))
            BladPoprzedni("the count " + std::to_string(n) + " is more than the files hold");
        return static_cast<size_t>(n);
    }

    // Fails unless n records of at least naT text lines and naN numbers each fit in what is
    // left.
    void Sprawdz(size_t n, int64_t naT, int64_t naN) const {
        // These are lower bounds only: a record may take more than naT lines, so passing here does
        // not promise that the rest will read.
        const size_t zostaloT = linie_.size() - li_, zostaloN = (liczby_.size() - ni_) / 4;
        if ((naT > 0 && n > zostaloT / size_t(naT)) || (naN > 0 && n > zostaloN / size_t(naN)))
            BladPoprzedni("the count " + std::to_string(n) + " is more than the files hold");
    }

    // The position reached so far, appended to messages of failures that are not BladOdczytu.
    std::string Pozycja() const {
        return "text line " + std::to_string(li_) + ", number " + std::to_string(ni_ / 4);
    }
    [[noreturn]] void Blad(const std::string& co) const {
        throw BladOdczytu(co + " (text line " + std::to_string(li_ + 1) + ", number " + std::to_string(ni_ / 4 + 1) +
                          ")");
    }
    // For a value just read.
    [[noreturn]] void BladPoprzedni(const std::string& co) const {
        throw BladOdczytu(co + " (text line " + std::to_string(li_) + ", number " + std::to_string(ni_ / 4) + ")");
    }
    // True only when every line and every number was consumed. Otherwise the caller notes that
    // trailing data was skipped.
    bool Koniec() const { return li_ >= linie_.size() && ni_ >= liczby_.size(); }

   private:
    std::vector<std::string_view> linie_;
    std::string_view liczby_;
    size_t li_ = 0, ni_ = 0;
};

// The date-time of a text line, or nothing.
std::optional<DateTime> DataZLinii(const std::string& s) { return CzytajDateCzasu(s); }

// Spaces around the number are removed. Text that TryStrToInt rejects gives the default, so a
// blank capacity line in Stanowiska reads as 1.
int32_t WartoscCalkowita(const std::string& s, int32_t domyslna) {
    int v = 0;
    std::string t = s;
    while (!t.empty() && t.back() == ' ') t.pop_back();
    while (!t.empty() && t.front() == ' ') t.erase(t.begin());
    return TryStrToInt(t, v) ? v : domyslna;
}

// Monday 00:00 of the current week.
DateTime PoczatekTygodnia(DateTime teraz) {
    // Counts Monday as day 1 of the week: a Wednesday (3) goes back two days to Monday 00:00.
    const DateTime dzien = std::floor(teraz);
    return dzien - (DayOfTheWeek(dzien) - 1);
}

// Holds the state of one load: the reader, the file's version v (already capped at the newest
// known), the controller, the four containers to fill, and the list of non-fatal messages. It
// lives only inside CzytajDanePlikuDanych.
struct Odczyt {
    Czytelnik& r;
    int32_t v;
    O_S& os;
    TBazaKalendarzy& kal;
    TSystemProdukcyjny& sys;
    TProgramProdukcji& prog;
    TBaza_Kryteriow& kryt;
    std::vector<std::string>& komunikaty;
    // Lookups of the links, first match in list order as the model's own searches (which
    // scan the lists: a plant of thousands of processes or groups would make the load
    // quadratic).
    std::unordered_map<std::string, TProcesTech*> procesy{};
    std::unordered_map<std::string, TGrupaKompetencji*> grupyWgNazwy{}, grupyWgId{};
    // Order operations made so far: every order process copies the operations of its
    // process (and an old order its whole predecessor tree), so a few lines can ask for many.
    size_t operacjeZlecen = 0;

    // Adds every operation the order holds across all its processes, and fails once the total over
    // all orders passes kMaksOperacjiZlecen.
    void PoliczOperacjeZlecenia(const TZlecenieProd& z) {
        size_t n = 0;
        for (const auto& pz : z.ListaProcesowZ) n += pz->ListaOperacjiZ.size();
        operacjeZlecen += n;
        if (operacjeZlecen > kMaksOperacjiZlecen)
            r.BladPoprzedni("the orders ask for more than " + std::to_string(kMaksOperacjiZlecen) + " order operations");
    }

    const PodstawaCzasu& pc() const { return os; }

    // New objects are appended to lists that start empty and only grow here, so the number
    // the adding operations would give (the smallest one not in use) is the position; they
    // are made directly with it, as the adding operations would make them, because those
    // search the list for a free number on every call (quadratic on a large file).
    static TOkres* NowyOkres(ListaOkresow& l, const char* prefiks) {
        // A list of two periods gets a third with NrInstancji 3 and Id "OC3". Callers that then
        // read an identifier overwrite that Id.
        auto o = std::make_unique<TOkres>();
        o->NrInstancji = static_cast<int32_t>(l.size()) + 1;
        o->Id = prefiks + std::to_string(o->NrInstancji);
        l.push_back(std::move(o));
        return l.back().get();
    }

    TProcesTech* Proces(const std::string& id) {
        auto it = procesy.find(id);
        // A link to a process not yet in the lookup fails the whole read. The first pass of
        // Procesy enters every process before any link is resolved.
        if (it == procesy.end()) r.BladPoprzedni("no technological process \"" + id.substr(0, 60) + "\"");
        return it->second;
    }

    void Okres(TOkres& o, bool zWydajnoscia) {
        o.Id = r.T();
        o.Nazwa = r.T();
        o.Pozytywny = r.B();
        o.Cykliczny = r.B();
        // The integer start and end are read and the date lines after them skipped, because
        // SetPoczatekInt and SetKoniecInt derive the dates from the integers and the time base.
        const int32_t p = r.N();
        r.PominT();
        const int32_t k = r.N();
        r.PominT();
        const int32_t dp = r.N(), dk = r.N();
        // Start and end through the integer writers (the date lines follow from them).
        o.SetPoczatekInt(p, pc());
        o.SetKoniecInt(k, pc());
        // Weekday values are clamped into 16 bits, so -1 becomes 0 and 70000 becomes 65535.
        o.DzienTygodniaPocz = static_cast<uint16_t>(std::clamp(dp, 0, 65535));
        o.DzienTygodniaKon = static_cast<uint16_t>(std::clamp(dk, 0, 65535));
        // Files before version 21 carry no efficiency, so their periods get 100.
        o.Wydajnosc = zWydajnoscia ? Currency::FromDouble(r.Dec()) : Currency::FromInt(100);
    }

    void ListaOkresowKalendarza(TKalendarz& k, ListaOkresow& l) {
        // Each period takes at least four lines and four numbers, so the count is bounded before
        // any period is made.
        const size_t n = r.Liczba(4, 4);
        for (size_t i = 0; i < n; ++i) {
            // Non-cyclic periods get the prefix ON and the others OC, chosen by which list of the
            // calendar is being filled.
            TOkres* o = NowyOkres(l, &l == &k.ListaOkresowNiecykl ? "ON" : "OC");
            Okres(*o, v >= 21);
        }
    }

    // Each part of a calendar fails alone, with its message; after a failing calendar the
    // rest are not read.
    void Kalendarze(size_t liczba) {
        for (size_t i = 0; i < liczba; ++i) {
            try {
                auto nowy = std::make_unique<TKalendarz>();
                nowy->wPodstawyCzasu = &kal.Podstawa;
                // The calendar is appended before its values are read, so a failure while reading
                // it leaves it in the list with whatever was read.
                nowy->NrInstancji = static_cast<int32_t>(kal.ListaKalendarzy.size()) + 1;
                nowy->Komentarz = "Ogólny";
                kal.ListaKalendarzy.push_back(std::move(nowy));
                TKalendarz* k = kal.ListaKalendarzy.back().get();
                k->Id = r.T();
                // From version 43 the instance number comes from the file and replaces the list
                // position.
                if (v >= 43) k->NrInstancji = r.N();
                k->Nazwa = r.T();
                k->Kod = r.T();
                // Skips the line and two numbers after the code, which the writer fills with "-",
                // 7 and 0.
                r.PominT();
                r.PominN(2);
                try {
                    // A failing period list is recorded as a message, and reading goes on with the
                    // next list from wherever the reader stopped.
                    ListaOkresowKalendarza(*k, k->ListaOkresowCyklicznych);
                } catch (const BladOdczytu& e) {
                    komunikaty.push_back(std::string("Błąd odczytu danych. Kalendarze wczytywanie Listy Okresow Cyklicznych: ") +
                                         e.what());
                }
                try {
                    ListaOkresowKalendarza(*k, k->ListaOkresowNiecykl);
                } catch (const BladOdczytu& e) {
                    komunikaty.push_back(
                        std::string("Błąd odczytu danych. Kalendarze wczytywanie Listy Okresow nieCyklicznych: ") + e.what());
                }
                // The efficiency list, present from version 27, has no handler of its own. Its
                // failure reaches the outer catch, which records it and stops reading calendars,
                // while the load goes on with the next section.
                if (v >= 27) ListaOkresowKalendarza(*k, k->ListaOkresowPozytywnych_Wydajnosci);
            } catch (const BladOdczytu& e) {
                komunikaty.push_back(std::string("Błąd odczytu danych. wczytywanie Listy Kalendarzy: ") + e.what());
                return;
            }
        }
    }

    void MacierzeTpz() {
        const size_t n = r.Liczba(4, 1);
        for (size_t m = 0; m < n; ++m) {
            const int32_t g = r.N();
            // g groups of four text lines and g relations each (a number and a line): checked
            // before any group is made
            if (g < 0 || int64_t(g) * g > int64_t(1) << 26) r.BladPoprzedni("setup matrix size " + std::to_string(g));
            r.Sprawdz(size_t(g) * size_t(g), 1, 1);
            r.Sprawdz(size_t(g), 4, 0);
            // The matrix with all its groups first: a group's relations exist once every
            // group does.
            auto nowa = std::make_unique<TMacierzTpz>();
            nowa->NrInstancji = static_cast<int32_t>(sys.ListaMacierzyTpz.size()) + 1;
            for (int32_t i = 0; i < g; ++i) nowa->DodajGrupeTpz();
            sys.ListaMacierzyTpz.push_back(std::move(nowa));
            TMacierzTpz* mt = sys.ListaMacierzyTpz.back().get();
            mt->Nazwa = r.T();
            mt->Id = r.T();
            mt->Symbol = r.T();
            mt->Komentarz = r.T();
            for (int32_t i = 0; i < g; ++i) {
                TGrupaTpz* gr = mt->ListaGrupTpz[size_t(i)].get();
                gr->Nazwa = r.T();
                gr->Id = r.T();
                gr->Symbol = r.T();
                gr->Komentarz = r.T();
                // its relations, in order
                auto& rel = gr->ListaRelacjiTpz;
                for (int32_t j = 0; j < g; ++j) {
                    const int32_t tpz = r.N();
                    const std::string id = r.T();
                    // Only relations the matrix made for the group are filled. Values for
                    // positions it lacks are read and dropped, so the reader stays in step.
                    if (size_t(j) < rel.size()) {
                        rel[size_t(j)]->Tpz = tpz;
                        rel[size_t(j)]->Id = id;
                    }
                }
            }
        }
    }

    void Stanowiska(size_t liczba) {
        // A workstation whose calendar identifier is unknown keeps the first calendar, as do all
        // workstations in files before version 14.
        TKalendarz* pierwszy = kal.ListaKalendarzy.empty() ? nullptr : kal.ListaKalendarzy.front().get();
        for (size_t i = 0; i < liczba; ++i) {
            auto nowe = std::make_unique<TStanowisko>(nullptr);
            nowe->wSystemu = &sys;
            nowe->wKalendarza = pierwszy;
            nowe->NrInstancji = static_cast<int32_t>(sys.ListaStanowisk.size()) + 1;
            sys.ListaStanowisk.push_back(std::move(nowe));
            TStanowisko* s = sys.ListaStanowisk.back().get();
            s->Id = r.T();
            if (v >= 43) s->NrInstancji = r.N();
            s->Nazwa = r.T();
            s->Kod = r.T();
            s->Workcenter = r.T();
            if (v >= 14)
                if (TKalendarz* k = kal.KalendarzById(r.T())) s->wKalendarza = k;
            // Capacity is at least 1: a blank or unreadable line and a 0 both give 1, and files
            // before version 17 always give 1.
            s->Pojemnosc = v >= 17 ? std::max(1, WartoscCalkowita(r.T(), 1)) : 1;
            if (v >= 48) {
                s->BuforWyjsciowy = r.N();
                s->BuforCzasowyPrzed = r.N();
                s->BuforCzasowyPo = r.N();
            }
            // Files before version 12 hold no breaks for workstations.
            if (v < 12) continue;
            // From version 16 each break takes at least six lines and two numbers; before that,
            // two lines and four numbers.
            const size_t n = v >= 16 ? r.Liczba(6, 2) : r.Liczba(2, 4);
            for (size_t j = 0; j < n; ++j) {
                TOkres* o = NowyOkres(s->ListaOkresowN, "Prz");
                o->Nazwa = "Przerwa " + std::to_string(o->NrInstancji);
                if (v >= 16) {
                    o->Id = r.T();
                    o->Nazwa = r.T();
                    o->Pozytywny = r.B();
                    o->Cykliczny = r.B();
                    const int32_t p = r.N();
                    r.PominT();
                    const int32_t k = r.N();
                    r.PominT();
                    o->SetPoczatekInt(p, pc());
                    o->SetKoniecInt(k, pc());
                    o->KolorNaGancie = r.K();
                } else {
                    // a break: start, duration, two numbers not used, description, colour
                    const int32_t p = r.N(), d = r.N();
                    r.PominN(2);
                    o->Nazwa = r.T();
                    o->SetPoczatekInt(p, pc());
                    // The end is start plus duration, clamped to 32 bits: a start of 100 and a
                    // duration of 30 give 130.
                    o->SetKoniecInt(static_cast<int32_t>(std::clamp<int64_t>(int64_t(p) + d, INT32_MIN, INT32_MAX)), pc());
                    o->KolorNaGancie = r.K();
                }
            }
        }
        // Called once, after all workstations were appended directly to the list, not once per
        // workstation.
        sys.UniewaznijIndeksy();
    }

    // A group by its name, else by its identifier.
    TGrupaKompetencji* Grupa(const std::string& nazwa) {
        // Names are searched before identifiers. Because emplace keeps the first group under a
        // duplicated key, the first group in list order wins.
        auto it = grupyWgNazwy.find(nazwa);
        if (it != grupyWgNazwy.end()) return it->second;
        it = grupyWgId.find(nazwa);
        if (it != grupyWgId.end()) return it->second;
        r.BladPoprzedni("no competence group \"" + nazwa.substr(0, 60) + "\"");
    }

    // The three buffers of the last worker read are also handed back through the references. Files
    // before version 48, or a file with no workers, leave them as passed.
    void GrupyIPracownicy(int32_t& buforWy, int32_t& buforPrzed, int32_t& buforPo) {
        const size_t ng = r.Liczba(3, 0);
        for (size_t i = 0; i < ng; ++i) {
            TGrupaKompetencji* g = sys.DodajGrupeKompetencji(nullptr);
            g->Id = r.T();
            if (v >= 43) g->NrInstancji = r.N();
            g->Nazwa = r.T();
            g->Kod = r.T();
            if (v >= 49) g->KolorNaGancie = r.K();
        }
        // The lookups are built only after every group is read, so a worker can name any group.
        for (const auto& g : sys.ListaGrupKompetencji) {
            grupyWgNazwy.emplace(g->Nazwa.str(), g.get());
            grupyWgId.emplace(g->Id, g.get());
        }
        TKalendarz* pierwszy = kal.ListaKalendarzy.empty() ? nullptr : kal.ListaKalendarzy.front().get();
        const size_t np = r.Liczba(4, 1);
        for (size_t i = 0; i < np; ++i) {
            auto nowy = std::make_unique<TPracownik>(nullptr);
            nowy->wSystemu = &sys;
            nowy->wKalendarza = pierwszy;
            nowy->NrInstancji = static_cast<int32_t>(sys.ListaPracownikow.size()) + 1;
            sys.ListaPracownikow.push_back(std::move(nowy));
            TPracownik* p = sys.ListaPracownikow.back().get();
            p->Id = r.T();
            if (v >= 43) p->NrInstancji = r.N();
            p->Nazwa = r.T();
            p->Kod = r.T();
            // An unknown or empty calendar identifier keeps the first calendar.
            if (TKalendarz* k = kal.KalendarzById(r.T())) p->wKalendarza = k;
            if (v >= 48) {
                buforWy = r.N();
                p->BuforCzasowyPrzed = buforPrzed = r.N();
                p->BuforCzasowyPo = buforPo = r.N();
            }
            const size_t nk = r.Liczba(4, 1);
            for (size_t j = 0; j < nk; ++j) {
                const std::string id = r.T();
                const int32_t nr = v >= 43 ? r.N() : 0;
                const std::string nazwa = r.T();
                TGrupaKompetencji* g = Grupa(r.T());
                const int32_t lp = r.N();
                // Older files fill the missing limits from the values before them: before version
                // 28 the minimum is the priority, and before version 25 the maximum is the
                // minimum.
                const int32_t lmin = v >= 28 ? r.N() : lp;
                const int32_t lmax = v >= 25 ? r.N() : lmin;
                TKompetencja* k = p->DodajKompetencje(p, g, lp);
                k->Id = id;
                if (v >= 43) k->NrInstancji = nr;
                k->Nazwa = nazwa;
                k->LiczbaLubPriorytetMin = lmin;
                k->LiczbaLubPriorytetMax = lmax;
                if (v >= 40) {
                    k->tWlasny = r.N();
                    k->tpzWlasny = r.N();
                    k->ZamianaZasobow = r.B();
                }
                // The competence is also added to its group's list, besides the worker's own.
                g->ListaKompetencji.push_back(k);
            }
        }
        sys.UniewaznijIndeksy();
    }

    // Reads in two passes. The first pass reads every process's header and operation count, so all
    // identifiers are known. The second pass, in the same order, reads every operation's details
    // and the predecessor links, which may name a process later in the file. ZapiszDanePlikuDanych
    // writes the same two passes.
    void Procesy(size_t liczba) {
        std::vector<TProcesTech*> lista;
        // The reservation is capped at 65536 so a large count cannot allocate before the lines
        // show it is real.
        lista.reserve(std::min<size_t>(liczba, 1 << 16));
        for (size_t i = 0; i < liczba; ++i) {
            TProcesTech* p = prog.DodajProcesT(nullptr, false, false, true);
            // The program's last process index is the default number. From version 36 the file's
            // number replaces it, and the index is raised to the largest number seen.
            p->NrInstancji = prog.IndexOstatniegoProcesu;
            p->Nazwa = r.T();
            p->Id = r.T();
            if (v >= 36) {
                p->NrInstancji = r.N();
                prog.IndexOstatniegoProcesu = std::max(prog.IndexOstatniegoProcesu, p->NrInstancji);
            }
            if (v >= 18) {
                p->Symbol = r.T();
                // Skips the line after the symbol, where the writer repeats the identifier.
                r.PominT();
            }
            p->KolorNaGancie = r.K();
            // Each operation takes at least two lines and three numbers. The operations are
            // created empty here and filled in the second pass.
            const size_t n = r.Liczba(2, 3);
            for (size_t j = 0; j < n; ++j) p->DodajOperacje(false);
            lista.push_back(p);
            procesy.emplace(p->Id, p);
        }
        // Called once, after every process has its operations and before any operation's details
        // are read.
        prog.ZmianaStrukturyOperacji();
        for (TProcesTech* p : lista) {
            for (auto& op : p->ListaOperacjiTechnol) Operacja(*op);
            // Predecessor links are kept both ways: the predecessor also lists this process among
            // its successors.
            const size_t np = r.Liczba(1, 0);
            for (size_t j = 0; j < np; ++j) {
                TProcesTech* q = Proces(r.T());
                p->ListaPoprzednikowProcesu.push_back(q);
                q->ListaNastepnikowProcesu.push_back(p);
            }
            if (v >= 46) {
                // Components not planned: read and not kept (the model holds none).
                const size_t nc = r.Liczba(6, 1);
                for (size_t j = 0; j < nc; ++j) {
                    r.PominN();
                    r.PominT(6);
                }
            }
        }
    }

    void Operacja(TOperacjaTech& op) {
        op.Nazwa = r.T();
        op.Kod = r.T();
        op.NrOperacji = r.N();
        op.Preemption = r.B();
        if (v >= 23) {
            op.LiczbaZasobowMin = r.N();
            op.LiczbaZasobowMax = r.N();
        }
        if (v >= 24) op.ZamianaZasobow = r.B();
        if (v >= 32) op.Nastepna_TypRelacji = r.N();
        if (v >= 33) op.Resumability = r.B();
        if (v >= 34) op.WydajnoscAuto = r.B();
        const size_t nw = r.Liczba(1, 4);
        // The existing variants are dropped only when the file has variants of its own; an
        // operation with none keeps its list unchanged.
        if (nw > 0) op.ListaWariantow.clear();
        for (size_t i = 0; i < nw; ++i) {
            const std::string id = r.T();
            const int32_t t = r.N(), tpz = r.N(), koszt = r.N(), proc = r.N();
            const int32_t opozn = v >= 30 ? r.N() : 0;
            TStanowisko* ws = sys.StanowiskoById(id);
            // A variant must name a workstation read earlier; otherwise the whole read fails.
            if (!ws) r.BladPoprzedni("a variant names no workstation \"" + id.substr(0, 60) + "\"");
            TWariantOperacji* w = op.DodajUsunWariant(ws, true);
            w->t = t;
            w->tpz = tpz;
            w->Koszt = koszt;
            w->NastepnaPoProcentach = proc;
            w->NastepnaOpoznienie = opozn;
        }
        const size_t nk = r.Liczba(3, 1);
        if (nk > 0) op.ListaKompetencji.clear();
        for (size_t i = 0; i < nk; ++i) {
            const std::string id = r.T();
            const std::string nazwa = r.T();
            TGrupaKompetencji* g = Grupa(r.T());
            int32_t lmin = r.N();
            const int32_t lmax = v >= 25 ? r.N() : lmin;
            // A minimum of 0 is read as 1; the maximum is left as read.
            if (lmin == 0) lmin = 1;
            op.ListaKompetencji.push_back(std::make_unique<TKompetencja>(nullptr));
            TKompetencja* k = op.ListaKompetencji.back().get();
            k->NrInstancji = static_cast<int32_t>(op.ListaKompetencji.size());
            k->wGrupyKompetencji = g;
            k->LiczbaLubPriorytetMin = k->LiczbaLubPriorytet = lmin;
            k->LiczbaLubPriorytetMax = lmax;
            // These defaults stand in older files: -1 for both own times and 0 for the start
            // correction, until versions 20 and 39 supply them.
            k->tWlasny = k->tpzWlasny = -1;
            k->korektaRozpoczecia = 0;
            k->Id = id;
            k->Nazwa = nazwa;
            if (v >= 20) k->tWlasny = r.N();
            if (v >= 39) k->tpzWlasny = r.N();
            if (v >= 20) k->korektaRozpoczecia = r.N();
            if (v >= 26) {
                k->ZamianaZasobow = r.B();
                k->WydajnoscAuto = r.B();
            }
        }
    }

    // A readable date line wins. Otherwise the integer is converted through the time base, so a
    // blank or "-" line still gives a date.
    DateTime DataLubCzas(const std::string& linia, int32_t t) {
        if (auto d = DataZLinii(linia)) return *d;
        return pc().IntToDT(t);
    }

    void Zlecenia(size_t liczba) {
        for (size_t i = 0; i < liczba; ++i) {
            std::string procesGl;
            // From version 14 the main process identifier comes first; older files give it only in
            // the later process line.
            if (v >= 14) procesGl = r.T();
            TZlecenieProd* z = prog.DodajZlecenieP(nullptr, nullptr, false);
            // The program's order counter is the default number, replaced from version 43 by the
            // file's.
            z->NrInstancji = prog.LiczbaInstancjiZlecen;
            z->Nazwa = r.T();
            z->Id = r.T();
            if (v >= 43) z->NrInstancji = r.N();
            z->Priorytet = r.N();
            z->LiczbaSztuk_wZleceniu = r.N();
            if (v >= 15) z->LiczbaSztuk_wPartii = r.N();
            const int32_t rel = r.N(), due = r.N();
            z->SetReleaseDate(rel, pc());
            z->SetDueDate(due, pc());
            if (v >= 11) {
                // The integer dates are set first, and a readable date line then replaces the
                // derived date-time.
                z->RelDateDT = DataLubCzas(r.T(), rel);
                z->DDateDT = DataLubCzas(r.T(), due);
            }
            z->Kara = r.N();
            const std::string proces = r.T();
            if (procesGl.empty()) procesGl = proces;
            z->KolorNaGancie = r.K();
            if (v >= 9) z->StrategiaHarm = r.T();
            if (v >= 15) z->RodzajPrzeplywu = static_cast<uint16_t>(std::clamp(r.N(), 0, 65535));
            if (v >= 16) {
                const std::string s = r.T();
                // Only the first character of the status line is kept; an empty line leaves the
                // status unchanged.
                if (!s.empty()) z->Status = s[0];
            }
            if (v >= 42) z->IdGrupyKryteriowOceny = r.N();
            // Files before version 10 hold one process per order, and the order's process list is
            // built from it. Its operations still count toward the limit.
            if (v < 10) {
                TProcesTech* p = Proces(procesGl);
                TProcesZlec* glowny = z->UtworzProcesZ(p);
                z->wProcesuZ = glowny;
                z->UtworzListeProcesowZ(glowny);
                PoliczOperacjeZlecenia(*z);
                continue;
            }
            // From version 10 each order lists its processes, each taking at least seven lines and
            // one number. The first one listed becomes the order's main process.
            const size_t npz = r.Liczba(7, 1);
            for (size_t j = 0; j < npz; ++j) {
                TProcesTech* p = Proces(r.T());
                TProcesZlec* pz = z->UtworzProcesZ(p);
                if (!z->wProcesuZ) z->wProcesuZ = pz;
                operacjeZlecen += pz->ListaOperacjiZ.size();
                if (operacjeZlecen > kMaksOperacjiZlecen)
                    r.BladPoprzedni("the orders ask for more than " + std::to_string(kMaksOperacjiZlecen) +
                                    " order operations");
                pz->Id = r.T();
                pz->Nazwa = r.T();
                // Skips the four lines the writer fills with "-".
                r.PominT(4);
                const int32_t prel = r.N();
                pz->SetReleaseDate(prel, pc());
                pz->RelDateDT = DataLubCzas(r.T(), prel);
                if (v >= 44) {
                    const int32_t pdue = r.N();
                    pz->SetDueDate(pdue, pc());
                    pz->DDateDT = DataLubCzas(r.T(), pdue);
                }
                if (v < 31) continue;
                // Files from version 31 carry at least seven numbers per operation.
                const size_t noz = r.Liczba(0, 7);
                // A count that differs from the operations the process created is noted but not
                // fatal. The first values go to the existing operations in order, and the rest are
                // read and dropped.
                if (noz != pz->ListaOperacjiZ.size())
                    komunikaty.push_back("błąd w zapisanej strukturze, poz. " + std::to_string(i + 1) + "/" +
                                         std::to_string(j + 1));
                for (size_t k = 0; k < noz; ++k) {
                    const int32_t dst = r.N(), dsm = r.N();
                    int32_t pk = -1;
                    bool kr = false;
                    if (v >= 47) {
                        pk = r.N();
                        kr = r.B();
                    }
                    // Skips five numbers the writer fills with 0.
                    r.PominN(5);
                    if (k < pz->ListaOperacjiZ.size()) {
                        TOperacjaZlec& oz = *pz->ListaOperacjiZ[k];
                        oz.SetDataStartMin(dst);
                        oz.DataStartMax = dsm;
                        if (v >= 47) {
                            oz.PunktKontrolny = pk;
                            oz.Krytyczna = kr;
                        }
                    }
                }
            }
        }
        // Runs for every order of the program, and only after all orders and their processes are
        // read.
        for (auto& z : prog.ListaZlecenP) z->UstalaniePowiazanProcesowZSkladowych();
    }

    void Eksperci() {
        // The section opens with the expert count and a single criteria count that every expert
        // shares.
        const int32_t e = r.N();
        const int32_t c = r.N();
        if (e < 0 || c < 0) r.BladPoprzedni("a negative count of experts or criteria");
        // every expert takes 2 + 2c text lines and carries sixteen criteria
        if (e > kMaksEkspertow) r.BladPoprzedni("more than " + std::to_string(kMaksEkspertow) + " experts");
        // Each expert takes a name, a weight and two lines per criterion, so the lines left bound
        // the count before any expert is added.
        r.Sprawdz(size_t(e), 2 + 2 * int64_t(c), 0);
        // With the single expert of a new structure, this makes e experts in all; a count of 0
        // leaves that one expert untouched.
        if (kryt.ListaEkspertow.empty()) kryt.DodajEksperta();
        for (int32_t i = 1; i < e; ++i) kryt.DodajEksperta();
        // Names and weights are read whatever the criterion count: the writer always writes
        // them (an expert without criteria would otherwise shift every later value).
        for (int32_t i = 0; i < e; ++i) {
            TEkspert& ek = *kryt.ListaEkspertow[size_t(i)];
            ek.Nazwa = r.T();
            ek.Waga = static_cast<float>(r.Dec());
            for (int32_t j = 0; j < c; ++j) {
                std::string n = r.T();
                const double waga = r.Dec();
                // Criteria beyond the expert's own list are read and dropped, which keeps the
                // reader in step.
                if (size_t(j) < ek.ListaWszystkichKryteriow.size()) {
                    ek.ListaWszystkichKryteriow[size_t(j)]->Nazwa = std::move(n);
                    ek.ListaWszystkichKryteriow[size_t(j)]->Waga = waga;
                }
            }
        }
    }

    void GrupyKryteriow() {
        auto& l = kryt.ListaGrupKryteriowOceny;
        const int32_t g = r.N();
        if (g < 0) r.BladPoprzedni("the count " + std::to_string(g) + " is negative");
        // The count includes the two fixed groups, which the file does not hold. Each stored group
        // takes 20 lines (four texts and sixteen flags) and two numbers.
        if (g > 2) r.Sprawdz(size_t(g) - 2, 20, 2);
        // The two groups of every new structure stay whatever the count says.
        const size_t cel = std::max<size_t>(size_t(g), 2);
        while (l.size() < cel)
            kryt.DodajGrupeKryteriowOceny("zzz", 0, false, false, false, false, false, false, false, false, false, false,
                                          false, false, false, false, false, false);
        // A longer list is cut back only when the target is two or three groups; a larger target
        // leaves extra groups in place.
        if (l.size() > cel && cel <= 3) l.resize(cel);
        // Groups named zzz are made as needed above, and are overwritten here from the third group
        // on.
        for (size_t i = 2; i < size_t(g); ++i) {
            TGrupaKryteriowOceny& gr = *l[i];
            gr.Id = r.T();
            gr.Nazwa = r.T();
            gr.Symbol = r.T();
            gr.Komentarz = r.T();
            gr.NrInstancji = r.N();
            gr.Idi = r.N();
            for (bool* b : {&gr.bCmax, &gr.bCsr, &gr.bFmax, &gr.bFsr, &gr.bLmax, &gr.bLsr, &gr.bTmax, &gr.bTsr, &gr.bEmax,
                            &gr.bEsr, &gr.bU, &gr.bKsum, &gr.bKlat, &gr.bKtar, &gr.bKear, &gr.bMzLpc})
                *b = r.B();
        }
    }

    void Zakonczenie() {
        Ustawienia_INI& ini = os.UstawieniaINI;
        Ustawienia_PlikZDanymi& f = os.UstawieniaPlikZDanymi;
        // Skips the leading number (written as 1), and below it the five numbers after the four
        // switches.
        r.PominN();
        os.AltMach = r.BN();
        os.Zaz_Operacji = r.BN();
        os.FlSh = r.BN();
        os.UstawieniaINI_MZ.InterfejsMZ = r.BN();
        r.PominN(5);
        if (v >= 19)
            for (bool* b : {&f.wybCmax, &f.wybCsr, &f.wybFmax, &f.wybFsr, &f.wybFsum, &f.wybLmax, &f.wybLsr, &f.wybTmax,
                            &f.wybTsr, &f.wybTsum, &f.wybEmax, &f.wybEsr, &f.wybU, &f.wybTSTD, &f.wybMovOp, &f.wybCrOp,
                            &f.wybmIddle, &f.wybKsum, &f.wybKLat, &f.wybKTar, &f.wybKEar, &f.wybMZLPC, &f.wybMZSumPC,
                            &f.wybMZSrPC})
                *b = r.BN();
        if (v >= 22) {
            ini.Algorithm_List = r.BN();
            // Version 35 added the operation-list switch; older files leave its current value.
            if (v >= 35) ini.Algorithm_List_OP = r.BN();
            for (bool* b : {&ini.Algorithm_revList, &ini.Algorithm_minPR, &ini.Algorithm_maxPR, &ini.Algorithm_EDD,
                            &ini.Algorithm_LDD, &ini.Algorithm_LPT, &ini.Algorithm_SPT, &ini.Algorithm_Gupta,
                            &ini.Algorithm_Palmer, &os.UstawieniaINI_MZ.Algorithm_MZ, &ini.Algorithm_Random,
                            &ini.RandomUsunIdentyczneRozwiazania, &ini.Random_Operacje})
                *b = r.BN();
            ini.RandomLiczbaIteracji = r.N();
            ini.UseHRPlanning = r.BN();
            ini.UseCalendars = r.BN();
            ini.UseSetupTimes = r.BN();
        }
        // From version 37 the last line names the sorting method for predecessor processes.
        if (v >= 37) ini.MetodaSortowaniaProcesowPoprzednikow = r.T();
    }
};

}  // namespace

// ------------------------------------------------------------------ writing

PlikDanych ZapiszDanePlikuDanych() {
    // Writes the newest layout from the global model. Every field that later versions added is
    // written, even when empty, so a reader of version kWersjaPlikuDanych finds each value where
    // it expects it.
    Pisarz w;
    O_S& os = OS();
    const TBazaKalendarzy& kal = BazaKalendarzy();
    const TSystemProdukcyjny& sys = SystemProdukcyjny();
    const TProgramProdukcji& prog = ProgramProdukcji();
    const TBaza_Kryteriow& kryt = BazaKryteriow();

    // 1. header
    w.N(kWersjaPlikuDanych);
    // The version goes into both files. The reader checks the number file's first integer and
    // skips the text line.
    w.T(std::to_string(kWersjaPlikuDanych));
    w.N(static_cast<int64_t>(kal.ListaKalendarzy.size()));
    w.N(static_cast<int64_t>(sys.ListaStanowisk.size()));
    w.N(static_cast<int64_t>(prog.ListaZlecenP.size()));
    w.N(static_cast<int64_t>(prog.ListaProcesowT.size()));
    w.N(os.jedn_czasu.Podstawowa);
    w.N(os.jedn_czasu.Krotnosc);
    w.D(os.czas_zero);
    // Time zero is written as a date line, which the reader parses, and again as its exact number.
    // From version 38 the number replaces the parsed date, which keeps only whole seconds.
    w.Dec(os.czas_zero);
    w.N(kal.LiczbaTygodni);
    // Three lines and three numbers of filler, which the reader skips after the week count.
    for (int i = 0; i < 3; ++i) w.T("-");
    for (int i = 0; i < 3; ++i) w.N(0);

    // 2. calendars
    for (const auto& k : kal.ListaKalendarzy) {
        w.T(k->Id);
        w.N(k->NrInstancji);
        w.T(k->Nazwa);
        w.T(k->Kod);
        w.T("-");
        // Filler numbers 7 and 0, which the reader skips.
        w.N(7);
        w.N(0);
        PiszListeOkresow(w, k->ListaOkresowCyklicznych);
        PiszListeOkresow(w, k->ListaOkresowNiecykl);
        PiszListeOkresow(w, k->ListaOkresowPozytywnych_Wydajnosci);
    }

    // 3. setup matrices
    w.N(static_cast<int64_t>(sys.ListaMacierzyTpz.size()));
    for (const auto& m : sys.ListaMacierzyTpz) {
        const size_t n = m->ListaGrupTpz.size();
        w.N(static_cast<int64_t>(n));
        w.T(m->Nazwa);
        w.T(m->Id);
        w.T(m->Symbol);
        w.T(m->Komentarz);
        for (const auto& g : m->ListaGrupTpz) {
            w.T(g->Nazwa);
            w.T(g->Id);
            w.T(g->Symbol);
            w.T(g->Komentarz);
            // Every group writes one relation per group of the matrix; a missing relation writes 0
            // and an empty identifier, so the reader's count of g relations per group holds.
            for (size_t j = 0; j < n; ++j) {
                const TRelacjaTpz* r = j < g->ListaRelacjiTpz.size() ? g->ListaRelacjiTpz[j].get() : nullptr;
                w.N(r ? r->Tpz : 0);
                w.T(r ? r->Id : std::string());
            }
        }
    }

    // 4. workstations
    for (const auto& s : sys.ListaStanowisk) {
        w.T(s->Id);
        w.N(s->NrInstancji);
        w.T(s->Nazwa);
        w.T(s->Kod);
        w.T(s->Workcenter);
        // A workstation without a calendar writes an empty identifier, which reads back as the
        // first calendar.
        w.T(s->wKalendarza ? s->wKalendarza->Id : std::string());
        // Capacity is written as text and read back through WartoscCalkowita.
        w.T(std::to_string(s->Pojemnosc));
        w.N(s->BuforWyjsciowy);
        w.N(s->BuforCzasowyPrzed);
        w.N(s->BuforCzasowyPo);
        w.N(static_cast<int64_t>(s->ListaOkresowN.size()));
        for (const auto& o : s->ListaOkresowN) {
            w.T(o->Id);
            w.T(o->Nazwa);
            w.B(o->Pozytywny);
            w.B(o->Cykliczny);
            w.N(o->BgnDate);
            w.D(o->BgnDateDT);
            w.N(o->EndDate);
            w.D(o->EndDateDT);
            w.K(o->KolorNaGancie);
        }
    }

    // 5. competence groups
    w.N(static_cast<int64_t>(sys.ListaGrupKompetencji.size()));
    for (const auto& g : sys.ListaGrupKompetencji) {
        w.T(g->Id);
        w.N(g->NrInstancji);
        w.T(g->Nazwa);
        w.T(g->Kod);
        w.K(g->KolorNaGancie);
    }

    // 6. workers (the three numbers after the calendar are the worker's own buffers; the
    //    first of them, an output buffer workers do not have, is written as 0)
    w.N(static_cast<int64_t>(sys.ListaPracownikow.size()));
    for (const auto& p : sys.ListaPracownikow) {
        w.T(p->Id);
        w.N(p->NrInstancji);
        w.T(p->Nazwa);
        w.T(p->Kod);
        w.T(p->wKalendarza ? p->wKalendarza->Id : std::string());
        w.N(0);
        w.N(p->BuforCzasowyPrzed);
        w.N(p->BuforCzasowyPo);
        w.N(static_cast<int64_t>(p->ListaKompetencji.size()));
        for (const auto& k : p->ListaKompetencji) {
            w.T(k->Id);
            w.N(k->NrInstancji);
            w.T(k->Nazwa);
            // The group is written by name, and the reader's Grupa searches names before
            // identifiers.
            w.T(k->wGrupyKompetencji ? k->wGrupyKompetencji->Nazwa.str() : std::string());
            w.N(k->LiczbaLubPriorytet);
            w.N(k->LiczbaLubPriorytetMin);
            w.N(k->LiczbaLubPriorytetMax);
            w.N(k->tWlasny);
            w.N(k->tpzWlasny);
            w.B(k->ZamianaZasobow);
        }
    }

    // 7. processes, first pass
    for (const auto& p : prog.ListaProcesowT) {
        w.T(p->Nazwa);
        w.T(p->Id);
        w.N(p->NrInstancji);
        w.T(p->Symbol);
        // The identifier is repeated in the line the reader skips after the symbol.
        w.T(p->Id);
        w.K(p->KolorNaGancie);
        w.N(static_cast<int64_t>(p->ListaOperacjiTechnol.size()));
    }

    // 8. processes, second pass
    for (const auto& p : prog.ListaProcesowT) {
        for (const auto& op : p->ListaOperacjiTechnol) {
            w.T(op->Nazwa);
            w.T(op->Kod);
            w.N(op->NrOperacji);
            w.B(op->Preemption);
            w.N(op->LiczbaZasobowMin);
            w.N(op->LiczbaZasobowMax);
            w.B(op->ZamianaZasobow);
            w.N(op->Nastepna_TypRelacji);
            w.B(op->Resumability);
            w.B(op->WydajnoscAuto);
            w.N(static_cast<int64_t>(op->ListaWariantow.size()));
            for (const auto& v : op->ListaWariantow) {
                w.T(v->wStanowiska ? v->wStanowiska->Id : std::string());
                w.N(v->t);
                w.N(v->tpz);
                w.N(v->Koszt);
                w.N(v->NastepnaPoProcentach);
                w.N(v->NastepnaOpoznienie);
            }
            w.N(static_cast<int64_t>(op->ListaKompetencji.size()));
            for (const auto& k : op->ListaKompetencji) {
                w.T(k->Id);
                w.T(k->Nazwa);
                w.T(k->wGrupyKompetencji ? k->wGrupyKompetencji->Nazwa.str() : std::string());
                w.N(k->LiczbaLubPriorytetMin);
                w.N(k->LiczbaLubPriorytetMax);
                w.N(k->tWlasny);
                w.N(k->tpzWlasny);
                w.N(k->korektaRozpoczecia);
                w.B(k->ZamianaZasobow);
                w.B(k->WydajnoscAuto);
            }
        }
        w.N(static_cast<int64_t>(p->ListaPoprzednikowProcesu.size()));
        for (const TProcesTech* q : p->ListaPoprzednikowProcesu) w.T(q ? q->Id : std::string());
        w.N(0);  // components not planned: the model holds none
    }

    // 9. production orders
    for (const auto& z : prog.ListaZlecenP) {
        // The main process identifier is written twice: first for readers of version 14 on, and
        // again in the process line every version reads. An order without a main process writes it
        // empty.
        const std::string procesGl =
            (z->wProcesuZ && z->wProcesuZ->wProcesuT) ? z->wProcesuZ->wProcesuT->Id : std::string();
        w.T(procesGl);
        w.T(z->Nazwa);
        w.T(z->Id);
        w.N(z->NrInstancji);
        w.N(z->Priorytet);
        w.N(z->LiczbaSztuk_wZleceniu);
        w.N(z->LiczbaSztuk_wPartii);
        w.N(z->RelDate);
        w.N(z->DDate);
        w.D(z->RelDateDT);
        w.D(z->DDateDT);
        w.N(z->Kara);
        w.T(procesGl);
        w.K(z->KolorNaGancie);
        w.T(z->StrategiaHarm);
        w.N(z->RodzajPrzeplywu);
        // The status is written as a one-character line.
        w.T(std::string(1, z->Status));
        w.N(z->IdGrupyKryteriowOceny);
        w.N(static_cast<int64_t>(z->ListaProcesowZ.size()));
        for (const auto& pz : z->ListaProcesowZ) {
            w.T(pz->wProcesuT ? pz->wProcesuT->Id : std::string());
            w.T(pz->Id);
            w.T(pz->Nazwa);
            for (int i = 0; i < 4; ++i) w.T("-");
            w.N(pz->RelDate);
            w.D(pz->RelDateDT);
            w.N(pz->DDate);
            w.D(pz->DDateDT);
            w.N(static_cast<int64_t>(pz->ListaOperacjiZ.size()));
            for (const auto& oz : pz->ListaOperacjiZ) {
                w.N(oz->DStMin);
                w.N(oz->DataStartMax);
                w.N(oz->PunktKontrolny);
                w.B(oz->Krytyczna);
                // Five unused numbers per operation.
                for (int i = 0; i < 5; ++i) w.N(0);
            }
        }
    }

    // 10. experts: every expert writes as many criteria as the first one has
    const size_t c = kryt.ListaEkspertow.empty() ? 0 : kryt.ListaEkspertow.front()->ListaWszystkichKryteriow.size();
    // Every expert writes c criteria, the length of the first expert's list. A shorter list is
    // padded with empty names and weight 0, and a longer one is cut to c.
    w.N(static_cast<int64_t>(kryt.ListaEkspertow.size()));
    w.N(static_cast<int64_t>(c));
    for (const auto& e : kryt.ListaEkspertow) {
        w.T(e->Nazwa);
        w.Dec(e->Waga);
        for (size_t i = 0; i < c; ++i) {
            const TKryterium_Oceny* k = i < e->ListaWszystkichKryteriow.size() ? e->ListaWszystkichKryteriow[i].get() : nullptr;
            w.T(k ? k->Nazwa : std::string());
            w.Dec(k ? k->Waga : 0.0);
        }
    }

    // 11. criteria groups from the third on (the first two are those of every new structure)
    const auto& grupy = kryt.ListaGrupKryteriowOceny;
    // The count includes the two fixed groups, but only groups from the third on are written.
    w.N(static_cast<int64_t>(grupy.size()));
    for (size_t i = 2; i < grupy.size(); ++i) {
        const TGrupaKryteriowOceny& g = *grupy[i];
        w.T(g.Id);
        w.T(g.Nazwa);
        w.T(g.Symbol);
        w.T(g.Komentarz);
        w.N(g.NrInstancji);
        w.N(g.Idi);
        for (bool b : {g.bCmax, g.bCsr, g.bFmax, g.bFsr, g.bLmax, g.bLsr, g.bTmax, g.bTsr, g.bEmax, g.bEsr, g.bU, g.bKsum,
                       g.bKlat, g.bKtar, g.bKear, g.bMzLpc})
            w.B(b);
    }

    // 12. trailer
    const Ustawienia_INI& ini = os.UstawieniaINI;
    const Ustawienia_PlikZDanymi& f = os.UstawieniaPlikZDanymi;
    // The trailer holds a leading 1, the four switches as 1 or 0, five zeros, then 24 selection
    // flags and 15 algorithm switches as numbers, three more switches, and the sorting method as
    // the last line.
    w.N(1);
    w.N(os.AltMach ? 1 : 0);
    w.N(os.Zaz_Operacji ? 1 : 0);
    w.N(os.FlSh ? 1 : 0);
    w.N(os.UstawieniaINI_MZ.InterfejsMZ ? 1 : 0);
    for (int i = 0; i < 5; ++i) w.N(0);
    for (bool b : {f.wybCmax, f.wybCsr, f.wybFmax, f.wybFsr, f.wybFsum, f.wybLmax, f.wybLsr, f.wybTmax, f.wybTsr,
                   f.wybTsum, f.wybEmax, f.wybEsr, f.wybU, f.wybTSTD, f.wybMovOp, f.wybCrOp, f.wybmIddle, f.wybKsum,
                   f.wybKLat, f.wybKTar, f.wybKEar, f.wybMZLPC, f.wybMZSumPC, f.wybMZSrPC})
        w.N(b ? 1 : 0);
    for (bool b : {ini.Algorithm_List, ini.Algorithm_List_OP, ini.Algorithm_revList, ini.Algorithm_minPR,
                   ini.Algorithm_maxPR, ini.Algorithm_EDD, ini.Algorithm_LDD, ini.Algorithm_LPT, ini.Algorithm_SPT,
                   ini.Algorithm_Gupta, ini.Algorithm_Palmer, os.UstawieniaINI_MZ.Algorithm_MZ, ini.Algorithm_Random,
                   ini.RandomUsunIdentyczneRozwiazania, ini.Random_Operacje})
        w.N(b ? 1 : 0);
    w.N(ini.RandomLiczbaIteracji);
    w.N(ini.UseHRPlanning ? 1 : 0);
    w.N(ini.UseCalendars ? 1 : 0);
    w.N(ini.UseSetupTimes ? 1 : 0);
    w.T(ini.MetodaSortowaniaProcesowPoprzednikow);
    return std::move(w.plik);
}

}  // namespace zorv

namespace zorv {

namespace {

// The unit of a version 11 to 28 file, by its name; an unknown name reads as minutes (the
// unit every host of the library uses) with a message.
int32_t JednostkaZNazwy(const std::string& nazwa, std::vector<std::string>& komunikaty) {
    // The name "Hour" gives 3.
    for (int32_t i = 0; i < 8; ++i)
        if (nazwa == kNazwyJednostek[i]) return i;
    komunikaty.push_back("nieznana jednostka czasu \"" + nazwa.substr(0, 40) + "\": przyjęto minuty");
    // Index 2 is Minute in kNazwyJednostek.
    return 2;
}

constexpr int32_t kMaksLiczbaTygodni = 1040;  // 20 years of calendar expansion

}  // namespace

// Reads a file pair already in memory and replaces the global model with it. The result holds the
// version as found, success, the fatal error text and the non-fatal messages, and a failure is
// also logged.
WynikOdczytuPlikuDanych CzytajDanePlikuDanych(std::string_view tekst, std::string_view liczby) {
    WynikOdczytuPlikuDanych wynik;
    O_S& os = OS();
    Czytelnik r(tekst, liczby);
    try {
        int32_t v = r.N();
        wynik.wersja = v;
        // Versions below 1 are rejected. A newer version is kept as found in wynik.wersja but read
        // as the newest known.
        if (v < 1) r.BladPoprzedni("version " + std::to_string(v) + " is not a data-file version");
        // A newer file is read as the newest version this reader knows.
        if (v > kWersjaPlikuDanych) v = kWersjaPlikuDanych;
        r.PominT();
        // Files up to version 13 have no calendar count.
        const int32_t nKal = v > 13 ? r.N() : 0;
        const int32_t nWs = r.N(), nZl = r.N(), nPr = r.N();
        if (nKal < 0 || nWs < 0 || nZl < 0 || nPr < 0) r.BladPoprzedni("a negative count in the header");

        // time base
        J_C jednostka{2, 1};
        DateTime zero = 0;
        if (v < 11) {
            // Before version 11 a file has no time base: minutes with multiplicity 1, and time
            // zero on the Monday of the current week.
            zero = PoczatekTygodnia(os.Clock());
        } else {
            // Versions 11 to 28 name the unit in text; later versions give its number.
            if (v < 29) jednostka.Podstawowa = JednostkaZNazwy(r.T(), wynik.komunikaty);
            else jednostka.Podstawowa = r.N();
            jednostka.Krotnosc = r.N();
            const std::string linia = r.T();
            auto d = DataZLinii(linia);
            // An unreadable date line falls back to now. From version 38 the exact number that
            // follows replaces it either way.
            zero = d ? *d : os.Clock();
            if (v > 37) zero = r.Dec();
            // These checks come before the model is touched, and use Blad, which names the next
            // position, since the value checked is not always the last one read.
            if (jednostka.Podstawowa < 0 || jednostka.Podstawowa > 7)
                r.Blad("time unit " + std::to_string(jednostka.Podstawowa) + " is none of 0..7");
            // A multiple below 1 would make every conversion of a time degenerate: read as 1.
            jednostka.Krotnosc = std::max(jednostka.Krotnosc, 1);
            // The bounds are the day numbers of years 1 and 9999, as the message says.
            if (!(zero > -693594.0 && zero < 2958466.0)) r.Blad("time zero is not a date between years 1 and 9999");
        }

        // a new, empty model structure
        os.QMX_LikwidacjaStrukturObiektowych();
        // The new structure, with its one expert and two fixed criteria groups, is built before
        // the time base is set, so SetJednostkaCzasu and SetCzasZero copy the base into the fresh
        // containers. From here on a failure leaves whatever was read in the model.
        os.QMX_TworzenieNowejStrukturyObiektowej(0, 0, 0, 0, 0, 0, 0, 0);
        os.SetJednostkaCzasu(jednostka);
        os.SetCzasZero(zero);

        TBazaKalendarzy& kal = BazaKalendarzy();
        Odczyt o{r, v, os, kal, SystemProdukcyjny(), ProgramProdukcji(), BazaKryteriow(), wynik.komunikaty};
        if (v >= 16) {
            try {
                // The week count is clamped to 1..1040, so 0 reads as 1. A failure here is only
                // noted, and reading goes on.
                kal.LiczbaTygodni = std::clamp(r.N(), 1, kMaksLiczbaTygodni);
                r.PominT(3);
                r.PominN(3);
            } catch (const BladOdczytu& e) {
                wynik.komunikaty.push_back(std::string("Błąd odczytu danych. Kalendarze - dane podstawowe: ") + e.what());
            }
        }
        // Each header count is bounded by what the files still hold before its section is read.
        r.Sprawdz(size_t(nKal), 5, 2);
        o.Kalendarze(size_t(nKal));
        if (v >= 45) o.MacierzeTpz();
        r.Sprawdz(size_t(nWs), 4, 0);
        o.Stanowiska(size_t(nWs));
        int32_t bw = 0, bp = 0, bk = 0;
        // Groups and workers carry their own counts; the buffers handed back are not used further
        // here.
        o.GrupyIPracownicy(bw, bp, bk);
        r.Sprawdz(size_t(nPr), 3, 1);
        o.Procesy(size_t(nPr));
        r.Sprawdz(size_t(nZl), 5, 5);
        o.Zlecenia(size_t(nZl));
        if (v >= 13) o.Eksperci();
        if (v >= 41) o.GrupyKryteriow();
        o.Zakonczenie();
        // Leftover data is noted, but the load still succeeds.
        if (!r.Koniec())
            wynik.komunikaty.push_back("dane za końcem zbioru zostały pominięte (" + r.Pozycja() + ")");
        wynik.ok = true;
    } catch (const BladOdczytu& e) {
        // BladOdczytu messages already carry their position; the other failures get the reader's
        // current position appended.
        wynik.blad = e.what();
    } catch (const BladDanych& e) {
        wynik.blad = std::string(e.what()) + " (" + r.Pozycja() + ")";
    } catch (const std::bad_alloc&) {
        wynik.blad = "out of memory (" + r.Pozycja() + ")";
    } catch (const std::exception& e) {
        wynik.blad = std::string(e.what()) + " (" + r.Pozycja() + ")";
    }
    if (!wynik.ok) os.LogAddText("Nie udalo sie pobrac wszystkich wymaganych danych z pliku: " + wynik.blad);
    return wynik;
}

namespace {

// Only regular files count, so a directory of that name counts as missing.
bool Istnieje(const std::string& p) {
    struct stat st{};
    return ::stat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool CzytajCalyPlik(const std::string& p, std::string& out, std::string& blad) {
    // Files over 2 GiB are refused before any allocation, and so is a failed tellg, which returns
    // -1.
    constexpr std::streamoff kMaks = std::streamoff(1) << 31;  // 2 GiB
    std::ifstream f(p, std::ios::binary);
    if (!f) {
        blad = "cannot open " + p;
        return false;
    }
    f.seekg(0, std::ios::end);
    const std::streamoff n = f.tellg();
    if (n < 0 || n > kMaks) {
        blad = p + " is too large";
        return false;
    }
    f.seekg(0);
    // The string is sized from the length found by seeking, then filled in one read; an empty file
    // reads as an empty string.
    out.resize(static_cast<size_t>(n));
    if (n > 0 && !f.read(out.data(), n)) {
        blad = "cannot read " + p;
        return false;
    }
    return true;
}

// Writes `p` whole through a temporary file renamed over it.
bool ZapiszAtomowo(const std::string& p, const std::string& tresc, std::string& blad) {
    // A non-zero return is an errno-style code, turned into text by strerror.
    if (const int kodBledu = ZapiszPlikAtomowo(p, tresc)) {
        blad = "cannot write " + p + ": " + std::strerror(kodBledu);
        return false;
    }
    return true;
}

}  // namespace

bool ZapiszPlikDanych(const std::string& sciezka, std::string* blad) {
    std::string b;
    try {
        const PlikDanych d = ZapiszDanePlikuDanych();
        // The text file is written before the number file; if the second write fails, false is
        // returned with the first file already replaced.
        if (ZapiszAtomowo(sciezka, d.tekst, b) && ZapiszAtomowo(sciezka + "!", d.liczby, b)) return true;
    } catch (const std::exception& e) {
        b = e.what();
    }
    // Failures are logged and, when the caller passed a pointer, also returned in blad.
    OS().LogAddText("can't save data to the file! " + b);
    if (blad) *blad = b;
    return false;
}

WynikOdczytuPlikuDanych WczytajPlikDanych(const std::string& sciezka) {
    WynikOdczytuPlikuDanych w;
    // Without either file of the pair nothing is read; the load still succeeds.
    if (!Istnieje(sciezka) || !Istnieje(sciezka + "!")) {
        w.ok = true;
        return w;
    }
    std::string tekst, liczby;
    // A pair that exists but cannot be read fails with the reason in w.blad, and the model is left
    // untouched.
    if (!CzytajCalyPlik(sciezka, tekst, w.blad) || !CzytajCalyPlik(sciezka + "!", liczby, w.blad)) return w;
    // Both strings live until CzytajDanePlikuDanych returns, as the reader's views of them
    // require.
    return CzytajDanePlikuDanych(tekst, liczby);
}

}  // namespace zorv
