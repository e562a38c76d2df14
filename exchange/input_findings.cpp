// The meaning check of an input document and the handling of values the engine cannot
// use as given (see the header).
#include "exchange/input_findings.h"

#include <algorithm>
#include <cctype>
#include <nlohmann/json.hpp>
#include <set>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "exchange/json_scan.h"

namespace zorv {

// Builds the working periods of a calendar record. It drops null items, periods without length
// (CzasDo <= CzasOd) and periods with efficiency raw <= 0. It then sorts the rest by start and
// trims overlaps, so the result is sorted and disjoint. Example: [0,10) and [5,20) give [0,10) and
// [10,20). [0,10) and [2,8) give only [0,10).
std::vector<OkresPracy> OkresyPracy(const TZasobKal& k) {
    std::vector<OkresPracy> v;
    v.reserve(ItemsOf(k.ZasobCzasyWolne).size());
    for (const auto& w : ItemsOf(k.ZasobCzasyWolne))
        if (w && w->CzasDo > w->CzasOd && w->Wydajnosc.raw > 0) v.push_back({w->CzasOd, w->CzasDo, w->Wydajnosc});
    // The sort is stable, so of two periods that start together the one earlier in the document is
    // kept first and its efficiency covers the shared time. This matches the rule that Calendars
    // states.
    std::stable_sort(v.begin(), v.end(), [](const OkresPracy& a, const OkresPracy& b) { return a.od < b.od; });
    std::vector<OkresPracy> out;
    out.reserve(v.size());
    for (OkresPracy p : v) {
        // Only the last kept period is compared. Each kept period ends after the one before it, so
        // the last end is the greatest and no earlier period can reach further.
        if (!out.empty() && p.od < out.back().doCzasu) {
            if (p.doCzasu <= out.back().doCzasu) continue;  // covered by the earlier period
            p.od = out.back().doCzasu;
        }
        out.push_back(p);
    }
    return out;
}

// A capacity of 0 or a negative capacity counts as 1, as Calendars reports.
int32_t PojemnoscZasobu(const TZasobKal& k) { return k.Pojemnosc < 1 ? 1 : k.Pojemnosc; }

// The least number of resources that work in a group is Min clamped to [1, n], where n is the
// number of distinct resource Ids, and a group without resources counts n as 1. Example: Min 5
// with resources 3, 3, 7 gives 2, and Min 0 gives 1.
int32_t NajmniejZasobowGrupy(const TGrupa& g) {
    std::unordered_set<int32_t> ids;
    for (const auto& z : ItemsOf(g.Zasoby)) ids.insert(z->Id);
    const int32_t n = std::max<int32_t>(1, static_cast<int32_t>(ids.size()));
    return std::clamp<int32_t>(g.Min, 1, n);
}

namespace {

// The cast to unsigned char keeps std::tolower defined for bytes above 127, since a negative char
// argument is undefined behaviour.
std::string Lower(std::string_view s) {
    std::string r(s);
    for (char& c : r) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return r;
}

// Levenshtein distance with two rolling rows. prev holds the distances from the first i−1
// characters of a to each prefix of b. Each cell takes the cheapest of a deletion, an insertion or
// a substitution, and a substitution costs 0 when the characters match. Example: "forwrd" against
// "forward" gives 1, one insertion.
size_t Edits(const std::string& a, const std::string& b) {
    std::vector<size_t> prev(b.size() + 1), cur(b.size() + 1);
    for (size_t j = 0; j <= b.size(); ++j) prev[j] = j;
    for (size_t i = 1; i <= a.size(); ++i) {
        cur[0] = i;
        for (size_t j = 1; j <= b.size(); ++j)
            cur[j] = std::min({prev[j] + 1, cur[j - 1] + 1, prev[j - 1] + (a[i - 1] == b[j - 1] ? 0 : 1)});
        // After the swap, prev holds row i. If a is empty the loop never runs and row 0 (j edits
        // for each j) is returned, which is the length of b.
        std::swap(prev, cur);
    }
    return prev[b.size()];
}

}  // namespace

// Picks the entry of kStrategie with the fewest edits from the text, with both sides lower-cased.
// Because the comparison is strict, a tie keeps the earlier entry. The entry is returned as
// spelled in kStrategie. Example: "BACKWRD" becomes "backwrd", one edit from "backward".
std::string NajblizszaStrategia(std::string_view tekst) {
    // Only the first 64 characters are compared, which bounds the quadratic cost of Edits for a
    // long text.
    const std::string t = Lower(tekst.substr(0, 64));  // a long text is far from both anyway
    std::string best = kStrategie[0];
    // Starting from the largest size_t makes the first entry win the first comparison, so best
    // always ends up as a real entry.
    size_t bestEdits = static_cast<size_t>(-1);
    for (const char* s : kStrategie) {
        const size_t e = Edits(t, Lower(s));
        if (e < bestEdits) {
            bestEdits = e;
            best = s;
        }
    }
    return best;
}

namespace {

std::string S(int64_t v) { return std::to_string(v); }
// Prints a half-open interval, the form the messages use for periods and occupations.
std::string Range(int64_t a, int64_t b) { return "[" + S(a) + ", " + S(b) + ")"; }

// The English ordinal suffix: numbers ending in 11 to 13 take "th" even when they end in 1 to 3.
// Examples: 1 gives "1st", 12 gives "12th", 22 gives "22nd", 113 gives "113th".
std::string Ordinal(size_t n) {
    const size_t m100 = n % 100, m10 = n % 10;
    const char* suf = (m100 >= 11 && m100 <= 13) ? "th" : m10 == 1 ? "st" : m10 == 2 ? "nd" : m10 == 3 ? "rd" : "th";
    return S(static_cast<int64_t>(n)) + suf;
}

// A text as the user wrote it, in quotes, cut short when long and without line breaks.
std::string Quoted(const std::string& s) {
    // Keeps the first 40 characters and adds "...". Line breaks and tabs become spaces, so each
    // finding stays on one line.
    std::string r = s.size() > 40 ? s.substr(0, 40) + "..." : s;
    for (char& c : r)
        if (c == '\n' || c == '\r' || c == '\t') c = ' ';
    return "\"" + r + "\"";
}

// ------------------------------------------------------------ fields left out of the text

using nlohmann::json;

// The records whose left-out fields matter, and those fields.
enum class Rekord { Inny, Wejscie, Zlecenie, Operacja, Grupa, Zasob, Zaplanowana, ZasobZaplanowany, Kalendarz };

// A record kind and its required fields. A field's position in pola is its bit in Ramka::obecne,
// so a kind can hold at most 32 fields.
struct Wymagane {
    Rekord rekord;
    std::vector<const char*> pola;
};

const std::vector<Wymagane>& Tabela() {
    // The table is a function-local static, built once on first use.
    static const std::vector<Wymagane> t = {
        {Rekord::Wejscie, {"DataStop"}},
        {Rekord::Zlecenie, {"Id", "DataStopMax"}},
        {Rekord::Operacja, {"Id", "DataStartMax", "DataStopMax"}},
        {Rekord::Grupa, {"Id"}},
        {Rekord::Zasob, {"Id", "Czas"}},
        {Rekord::Zaplanowana, {"Id"}},
        {Rekord::ZasobZaplanowany, {"Id", "DataStart", "DataStop"}},
        {Rekord::Kalendarz, {"Id"}},
    };
    return t;
}

// A linear lookup. Kinds missing from the table, such as Inny, get the empty list, so their
// "fields" objects never produce a Brak.
const std::vector<const char*>& PolaWymagane(Rekord r) {
    static const std::vector<const char*> none;
    for (const auto& w : Tabela())
        if (w.rekord == r) return w.pola;
    return none;
}

// The record type of the items of a list field (or of a record field) by its name.
Rekord RekordPola(const std::string& pole) {
    // Member names not listed here map to Inny. Records beneath them have no required fields, so
    // nothing under them is reported.
    if (pole == "ZleceniaDoPlan") return Rekord::Zlecenie;
    if (pole == "OperacjeDoPlanowania") return Rekord::Operacja;
    if (pole == "GrupyZasobow" || pole == "GrupaZalezna") return Rekord::Grupa;
    if (pole == "Zasoby") return Rekord::Zasob;
    if (pole == "OperacjeZaplanowane") return Rekord::Zaplanowana;
    if (pole == "ZasobyZaplanowane") return Rekord::ZasobZaplanowany;
    if (pole == "Kalendarz") return Rekord::Kalendarz;
    return Rekord::Inny;
}

// One record whose "fields" object leaves out required fields: where it is (the list
// index of each enclosing record, -1 for a dependent group) and what it leaves out.
struct Brak {
    // This is the place in the text of the innermost record that owns the fields, taken from
    // Ramka::kolejnosc, and the findings are sorted by it.
    size_t kolejnosc;              // the record's place in the text
    // Holds the indeks of each record frame open when the fields closed, outermost first. The top
    // record has 0. Example: an operation gives {0, order index, operation index}.
    std::vector<int64_t> sciezka;  // indices from the top record's lists down to this record
    Rekord rekord;
    std::vector<const char*> pola;
};

// A streaming walk over the text (no document tree is built): the kind of each object
// follows from the member that holds it, since the document form fixes where each record
// stands. "ref" objects have no "fields" and are not looked at.
class Zbieracz : public json::json_sax_t {
public:
    // Findings are added in the order their "fields" objects close, so inner records come before
    // outer ones. BrakujacePola sorts them back into text order.
    std::vector<Brak> braki;

    // Every scalar ends the member it belongs to. Value clears the frame's key, so a later object
    // or array is classified only by the member name read just before it.
    bool null() override { return Value(); }
    bool boolean(bool) override { return Value(); }
    bool number_integer(json::number_integer_t) override { return Value(); }
    bool number_unsigned(json::number_unsigned_t) override { return Value(); }
    bool number_float(json::number_float_t, const std::string&) override { return Value(); }
    bool string(json::string_t&) override { return Value(); }
    bool binary(json::binary_t&) override { return Value(); }

    // The comma operator runs Klucz and then returns true, so parsing continues.
    bool key(json::string_t& k) override { return Klucz(k), true; }

    // The same walk driven by SkanerJSON (exchange/json_scan.h).
    bool Otworz(bool obiekt) { return obiekt ? start_object(0) : start_array(0); }
    // The scanner's open and close map onto the same SAX callbacks. The size argument is unused,
    // so 0 is passed.
    void Zamknij(bool obiekt) { obiekt ? end_object() : end_array(); }
    void Tekst(std::string_view) { Value(); }
    void Calkowita(int64_t) { Value(); }
    void Naturalna(uint64_t) { Value(); }
    void Zmiennoprzecinkowa(std::string_view) { Value(); }
    void Prawda() { Value(); }
    void Falsz() { Value(); }
    void Nic() { Value(); }
    // Stores the member name on the current frame. In a Pola frame, a name equal to the i-th
    // required field sets bit i, and a repeated name only sets the same bit again. Example: an
    // operation's fields with "Id" and "DataStopMax" leave obecne = 0b101, so DataStartMax (bit 1)
    // is missing.
    void Klucz(std::string_view k) {
        Ramka& r = stos_.back();
        r.klucz = k;
        if (r.rola == Rola::Pola) {
            const auto& wym = PolaWymagane(r.rekord);
            for (size_t i = 0; i < wym.size(); ++i)
                if (k == wym[i]) r.obecne |= 1u << i;
        }
    }

    // Classifies a new object by its parent frame and the member it stands under. The outermost
    // object is the input record. A record's "fields" becomes Pola. Under Pola, "GrupaZalezna" is
    // itself a group record with index -1, and any other member is a list wrapper typed by
    // RekordPola. A wrapper's "fields" becomes PolaListy. Each object in its Items array becomes a
    // record numbered by its position. Everything else stays Inna, so nothing below it is
    // examined.
    bool start_object(std::size_t) override {
        Ramka n;
        if (stos_.empty()) {
            n.rola = Rola::Rekord;
            n.rekord = Rekord::Wejscie;
        } else {
            Ramka& p = stos_.back();
            if (p.rola == Rola::Rekord && p.klucz == "fields") {
                n.rola = Rola::Pola;
                n.rekord = p.rekord;
            } else if (p.rola == Rola::Pola && p.klucz == "GrupaZalezna") {
                n.rola = Rola::Rekord;
                n.rekord = Rekord::Grupa;
                n.indeks = -1;
            } else if (p.rola == Rola::Pola) {
                n.rola = Rola::Lista;
                n.rekord = RekordPola(p.klucz);
            } else if (p.rola == Rola::Lista && p.klucz == "fields") {
                n.rola = Rola::PolaListy;
                n.rekord = p.rekord;
            } else if (p.rola == Rola::Elementy) {
                n.rola = Rola::Rekord;
                n.rekord = p.rekord;
                n.indeks = p.licznik++;
            }
            // Clearing the parent's key stops a later value in the same parent from being taken as
            // the same member.
            p.klucz.clear();
        }
        // Records are numbered in the order their objects start, which gives the document order
        // used for the findings.
        if (n.rola == Rola::Rekord) n.kolejnosc = rekordow_++;
        stos_.push_back(std::move(n));
        return true;
    }

    // When a Pola frame closes, every required field whose bit is still unset is missing. The path
    // is collected from the record frames still on the stack. kolejnosc ends up as that of the
    // last one, the record that owns these fields.
    bool end_object() override {
        Ramka r = std::move(stos_.back());
        stos_.pop_back();
        if (r.rola == Rola::Pola) {
            const auto& wym = PolaWymagane(r.rekord);
            Brak b{0, {}, r.rekord, {}};
            for (size_t i = 0; i < wym.size(); ++i)
                if (!(r.obecne & (1u << i))) b.pola.push_back(wym[i]);
            if (!b.pola.empty()) {
                for (const Ramka& f : stos_)
                    if (f.rola == Rola::Rekord) {
                        b.sciezka.push_back(f.indeks);
                        b.kolejnosc = f.kolejnosc;
                    }
                braki.push_back(std::move(b));
            }
        }
        return Value();
    }

    // Only an array under "Items" of a list wrapper's fields becomes an Elementy frame. Any other
    // array pushes an Inna frame, so the stack stays balanced with end_array and its objects are
    // not taken as records.
    bool start_array(std::size_t) override {
        Ramka n;
        Ramka& p = stos_.back();
        if (p.rola == Rola::PolaListy && p.klucz == "Items") {
            n.rola = Rola::Elementy;
            n.rekord = p.rekord;
        }
        p.klucz.clear();
        stos_.push_back(std::move(n));
        return true;
    }

    bool end_array() override {
        stos_.pop_back();
        return Value();
    }

    // Returning false stops nlohmann's parser, and sax_parse then returns false.
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }

private:
    // Rekord is a record object, Pola is its "fields" object, Lista is a list wrapper object,
    // PolaListy is the wrapper's "fields" object, and Elementy is its "Items" array.
    enum class Rola { Inna, Rekord, Pola, Lista, PolaListy, Elementy };
    struct Ramka {
        Rola rola = Rola::Inna;
        Rekord rekord = Rekord::Inny;
        std::string klucz;     // the member being read
        uint32_t obecne = 0;   // Pola: the required fields present
        int64_t indeks = 0;    // Rekord: index in its list (-1: a dependent group)
        int64_t licznik = 0;   // Elementy: items so far
        size_t kolejnosc = 0;  // Rekord: place in the text
    };
    std::vector<Ramka> stos_;
    size_t rekordow_ = 0;

    // Always returns true, so no value stops the walk.
    bool Value() {
        if (!stos_.empty()) stos_.back().klucz.clear();
        return true;
    }
};

template <class T>
const T* Element(const List<T>& l, int64_t i) {
    const auto& v = ItemsOf(l);
    return i >= 0 && static_cast<size_t>(i) < v.size() ? v[static_cast<size_t>(i)].get() : nullptr;
}

// Names the record a finding is about, along the record tree, and writes the findings.
void BrakujacePola(const TDaneWejsciowe& in, std::string_view tekst, std::vector<std::string>& out) {
    // The scanner is tried first. If it rejects the text, z is reset so partial findings from the
    // first pass are dropped. If nlohmann's parser also fails, no missing-field findings are
    // written.
    Zbieracz z;
    if (!zorv::json::SkanerJSON<Zbieracz>(tekst, z).Czytaj()) {
        // A text the scanner does not take: nlohmann's parser walks it (from the start).
        z = Zbieracz();
        if (!json::sax_parse(tekst.begin(), tekst.end(), &z)) return;
    }
    if (z.braki.empty()) return;
    // A stable sort by each record's place in the text puts the findings back in document order,
    // even though inner records close before outer ones.
    std::stable_sort(z.braki.begin(), z.braki.end(), [](const Brak& a, const Brak& b) { return a.kolejnosc < b.kolejnosc; });
    for (const Brak& b : z.braki) {
        const auto& s = b.sciezka;  // s[0] is the top record, s[1] the item of a top list ...
        auto missing = [&](const char* pole) { return std::find(b.pola.begin(), b.pola.end(), std::string_view(pole)) != b.pola.end(); };
        // An index past the path gives -2, which Element treats as absent, so a path shorter than
        // the record kind expects produces no finding.
        auto idx = [&](size_t i) { return i < s.size() ? s[i] : -2; };
        switch (b.rekord) {
            case Rekord::Wejscie:
                out.push_back("the document has no DataStop: read as 0, so every schedule that ends later is marked not correct");
                break;
            case Rekord::Zlecenie: {
                const TZlecenie* zl = Element(in.ZleceniaDoPlan, idx(1));
                if (!zl) break;
                if (missing("Id")) out.push_back("the " + Ordinal(idx(1) + 1) + " order has no Id: read as 0");
                if (missing("DataStopMax"))
                    out.push_back("order " + S(zl->Id) + " has no DataStopMax: read as 0, so the order is late whenever it ends later");
                break;
            }
            case Rekord::Operacja: {
                const TZlecenie* zl = Element(in.ZleceniaDoPlan, idx(1));
                const TOperacja* o = zl ? Element(zl->OperacjeDoPlanowania, idx(2)) : nullptr;
                if (!o) break;
                if (missing("Id"))
                    out.push_back("the " + Ordinal(idx(2) + 1) + " operation of order " + S(zl->Id) + " has no Id: read as 0");
                const std::string op = "operation " + S(o->Id) + " (order " + S(zl->Id) + ")";
                if (missing("DataStartMax"))
                    out.push_back(op + " has no DataStartMax: read as 0, so any later start is reported as out of its window");
                if (missing("DataStopMax")) out.push_back(op + " has no DataStopMax: read as 0");
                break;
            }
            case Rekord::Grupa:
            case Rekord::Zasob: {
                // order, operation, group, then (resource, dependent group) pairs.
                const TZlecenie* zl = Element(in.ZleceniaDoPlan, idx(1));
                const TOperacja* o = zl ? Element(zl->OperacjeDoPlanowania, idx(2)) : nullptr;
                const TGrupa* g = o ? Element(o->GrupyZasobow, idx(3)) : nullptr;
                const TZasob* r = nullptr;
                size_t i = 4;
                for (; g && i + 1 < s.size(); i += 2) {
                    r = Element(g->Zasoby, s[i]);
                    g = r ? r->GrupaZalezna.get() : nullptr;
                }
                if (!g) break;
                const std::string where = "operation " + S(o->Id);
                if (b.rekord == Rekord::Grupa) {
                    // i == 4 means there was no descent, so the group is one of the operation's
                    // own groups and can be named by its position.
                    out.push_back(i == 4 ? where + ": its " + Ordinal(idx(3) + 1) + " group has no Id: read as 0"
                                         : where + ": a dependent group has no Id: read as 0");
                    break;
                }
                r = Element(g->Zasoby, idx(i));
                if (!r) break;
                const std::string res = where + ", group " + S(g->Id) + ": the " + Ordinal(idx(i) + 1) + " resource";
                if (missing("Id")) out.push_back(res + " has no Id: read as 0");
                if (missing("Czas")) out.push_back(res + " (" + S(r->Id) + ") has no Czas: read as 0, no work");
                break;
            }
            case Rekord::Zaplanowana:
                out.push_back("the " + Ordinal(idx(1) + 1) + " planned operation has no Id: read as 0");
                break;
            case Rekord::ZasobZaplanowany: {
                const TOperacjaZaplanowana* p = Element(in.OperacjeZaplanowane, idx(1));
                if (!p) break;
                const std::string where = "planned operation " + S(p->Id) + ", " + Ordinal(idx(2) + 1) + " resource";
                // Each missing field of a host-planned occupation gets its own finding, since Id,
                // DataStart and DataStop can each be absent.
                for (const char* pole : b.pola) out.push_back(where + ": no " + pole + ", read as 0");
                break;
            }
            case Rekord::Kalendarz:
                out.push_back("the " + Ordinal(idx(1) + 1) + " calendar record has no Id: read as 0, the calendar of resource 0");
                break;
            case Rekord::Inny:
                break;
        }
    }
}

// ------------------------------------------------------------ values

class Wartosci {
public:
    // Holds references: the input and out must outlive the object, and the findings are appended
    // to out.
    Wartosci(const TDaneWejsciowe& in, std::vector<std::string>& out) : in_(in), out_(out) {}

    // The Id sets must be filled before the checks: Operation reads calendars_, and Relations
    // reads known_ and planned_. The order of the calls below fixes the order of the findings.
    void Run() {
        for (const auto& k : ItemsOf(in_.Kalendarz)) calendars_.insert(k->Id);
        for (const auto& z : ItemsOf(in_.ZleceniaDoPlan))
            for (const auto& o : ItemsOf(z->OperacjeDoPlanowania)) known_.insert(o->Id);
        for (const auto& p : ItemsOf(in_.OperacjeZaplanowane)) {
            known_.insert(p->Id);
            planned_.insert(p->Id);
        }

        if (in_.DataStop < 0)
            Add("DataStop " + S(in_.DataStop) + " is before time zero: every schedule is marked not correct");
        Orders();
        Relations();
        Planned();
        Calendars();
    }

private:
    const TDaneWejsciowe& in_;
    std::vector<std::string>& out_;
    std::unordered_set<int32_t> calendars_;       // resources with a calendar record
    std::unordered_set<int32_t> known_;           // operations to plan and planned ones
    std::unordered_set<int32_t> planned_;         // operations planned by the host
    // Holds each resource already reported as lacking a calendar, so it is reported once, at its
    // first use in any operation.
    std::unordered_set<int32_t> reportedNoCalendar_;

    void Add(std::string s) { out_.push_back(std::move(s)); }

    // A repeated order Id is reported, but that order's operations are still checked. Operation
    // Ids are compared across all orders, the first use wins, and a later duplicate is reported
    // and skips Operation.
    void Orders() {
        std::unordered_map<int32_t, const TZlecenie*> orders;
        std::unordered_map<int32_t, int32_t> opOrder;  // operation Id -> order of its first use
        for (const auto& z : ItemsOf(in_.ZleceniaDoPlan)) {
            const std::string order = "order " + S(z->Id);
            if (!orders.emplace(z->Id, z.get()).second)
                Add(order + " is given again: the operations of the later one are planned with the Strategia, "
                            "DataStopMax and Priorytet of the first");
            // The match is exact, so a case-only difference is rejected. The suggestion from
            // NajblizszaStrategia ignores case, so for such a text it names the entry the text
            // only mis-cases.
            if (z->Strategia != kStrategie[0] && z->Strategia != kStrategie[1]) {
                const std::string what = z->Strategia.empty() ? "has no Strategia" : "has Strategia " + Quoted(z->Strategia);
                Add(order + " " + what + ", neither \"Forward\" nor \"Backward\": the order is not planned; did you mean \"" +
                    NajblizszaStrategia(z->Strategia) + "\"?");
            }
            if (z->DataStopMax < 0)
                Add(order + ": DataStopMax " + S(z->DataStopMax) + " is before time zero: the order is always late");
            for (const auto& o : ItemsOf(z->OperacjeDoPlanowania)) {
                const std::string op = "operation " + S(o->Id) + " (" + order + ")";
                auto [it, fresh] = opOrder.emplace(o->Id, z->Id);
                if (!fresh) {
                    Add(op + " has the Id of an earlier operation (of order " + S(it->second) +
                        "): it is left out, and relations with that Id refer to the earlier one");
                    continue;
                }
                Operation(*o, op);
            }
        }
    }

    // Checks the start window, then walks each group with all its dependent groups on an explicit
    // stack, so deep nesting cannot exhaust the call stack. main is true only for the first group
    // itself and not for its dependent groups, matching how a negative time is read.
    void Operation(const TOperacja& o, const std::string& op) {
        if (o.DataStartMin < 0)
            Add(op + ": DataStartMin " + S(o.DataStartMin) + " is before time zero, which counts instead");
        // This is an if/else, so a negative DataStartMax gives one window finding even when it is
        // also below DataStartMin.
        if (o.DataStartMax < 0)
            Add(op + ": DataStartMax " + S(o.DataStartMax) +
                " is before time zero: the operation cannot start in its window, and its schedule says so");
        else if (o.DataStartMax < o.DataStartMin)
            Add(op + ": DataStartMax " + S(o.DataStartMax) + " is before DataStartMin " + S(o.DataStartMin) +
                ": the operation cannot start in its window, and its schedule says so");
        const auto& gs = ItemsOf(o.GrupyZasobow);
        // Covers both an operation with no groups and a first group with an empty resource list.
        if (gs.empty() || ItemsOf(gs.front()->Zasoby).empty())
            Add(op + " has no resource in its first group: it cannot be planned");
        for (size_t gi = 0; gi < gs.size(); ++gi) {
            // The group and its dependent groups, without recursion.
            std::vector<std::pair<const TGrupa*, bool>> stack{{gs[gi].get(), gi == 0}};
            while (!stack.empty()) {
                auto [g, main] = stack.back();
                stack.pop_back();
                for (const auto& r : ItemsOf(g->Zasoby)) {
                    const std::string res =
                        "operation " + S(o.Id) + ", group " + S(g->Id) + ", resource " + S(r->Id);
                    if (!calendars_.count(r->Id) && reportedNoCalendar_.insert(r->Id).second)
                        Add(res + ": the resource has no calendar record, so it is never available");
                    for (auto [name, v] : {std::pair<const char*, int32_t>{"Czas", r->Czas}, {"CzasTpz", r->CzasTpz}})
                        if (v < 0)
                            Add(res + ": " + name + " " + S(v) + " is negative: " +
                                (main ? "it counts as 0" : "the workstation's time counts instead"));
                    if (r->GrupaZalezna) stack.push_back({r->GrupaZalezna.get(), false});
                }
                // The clamp falls below Min only when Min exceeds the number of distinct
                // resources. Example: Min 4 with three resources reports that 3 counts instead.
                // Otherwise Min above Max is reported only when Max is at least 1. Example: Min 3
                // and Max 2 with four resources means 3 resources work.
                if (NajmniejZasobowGrupy(*g) < g->Min)
                    Add("operation " + S(o.Id) + ", group " + S(g->Id) + ": Min " + S(g->Min) +
                        " is more than the group's " + S(static_cast<int64_t>(ItemsOf(g->Zasoby).size())) +
                        " resources: " + S(NajmniejZasobowGrupy(*g)) + " counts instead");
                else if (g->Max >= 1 && g->Min > g->Max)
                    Add("operation " + S(o.Id) + ", group " + S(g->Id) + ": Min " + S(g->Min) + " is more than Max " +
                        S(g->Max) + ": " + S(g->Min) + " resources work");
            }
        }
    }

    // An operation joined to itself is reported as self-waiting only when it is known, and it is
    // listed once in unknown. Both ends are then tested against planned_ in turn, but at most one
    // host-planned finding is made per relation, because of the break. A negative delay is noted
    // whatever else applies.
    void Relations() {
        for (const auto& r : ItemsOf(in_.Relacje)) {
            const std::string rel = "relation " + S(r->OperacjaPod) + " -> " + S(r->OperacjaNad);
            std::vector<int32_t> unknown;
            if (!known_.count(r->OperacjaPod)) unknown.push_back(r->OperacjaPod);
            if (!known_.count(r->OperacjaNad) && r->OperacjaNad != r->OperacjaPod) unknown.push_back(r->OperacjaNad);
            if (r->OperacjaPod == r->OperacjaNad && unknown.empty())
                Add(rel + " joins operation " + S(r->OperacjaPod) + " to itself: it waits for itself and is not planned");
            if (unknown.size() == 1)
                Add(rel + ": operation " + S(unknown[0]) + " is not in the input, so the relation is ignored");
            else if (unknown.size() == 2)
                Add(rel + ": operations " + S(unknown[0]) + " and " + S(unknown[1]) +
                    " are not in the input, so the relation is ignored");
            // A relation to or from an operation the host planned binds nothing: the planned
            // operation is fixed, and the other end is planned as if the relation were not there.
            if (r->OperacjaPod != r->OperacjaNad)
                for (int32_t id : {r->OperacjaPod, r->OperacjaNad})
                    if (planned_.count(id)) {
                        Add(rel + ": operation " + S(id) + " is planned by the host, so the relation is ignored");
                        break;
                    }
            if (r->Opoznienie < 0)
                Add(rel + ": the delay " + S(r->Opoznienie) + " is negative: the successor may start that much earlier");
        }
    }

    void Planned() {
        // Only reversed intervals are reported. An occupation whose DataStop equals its DataStart
        // gives no finding here.
        for (const auto& p : ItemsOf(in_.OperacjeZaplanowane))
            for (const auto& z : ItemsOf(p->ZasobyZaplanowane))
                if (z->DataStop < z->DataStart)
                    Add("planned operation " + S(p->Id) + ", resource " + S(z->Id) + ": " +
                        Range(z->DataStart, z->DataStop) + " ends before it starts, so it blocks nothing");
    }

    // Mirrors OkresyPracy. Periods that are empty, reversed or have zero efficiency are skipped
    // before the order tests. lastStart and lastEnd track the latest start among the periods in
    // order and the greatest end among them. Only the first out-of-order period and the first
    // overlap of each record are reported. Example: [0,10) then [5,20) reports an overlap, and
    // [10,20) then [0,5) reports the order.
    void Calendars() {
        std::unordered_set<int32_t> seen;
        for (const auto& k : ItemsOf(in_.Kalendarz)) {
            const std::string cal = "calendar of resource " + S(k->Id);
            if (!seen.insert(k->Id).second) Add(cal + " is given again: the later record counts");
            if (k->Pojemnosc < 1) Add(cal + ": Pojemnosc " + S(k->Pojemnosc) + " counts as 1");
            bool unordered = false, overlap = false;
            int32_t lastStart = 0, lastEnd = 0;
            bool any = false;
            for (const auto& w : ItemsOf(k->ZasobCzasyWolne)) {
                const std::string per = cal + ": the period " + Range(w->CzasOd, w->CzasDo);
                if (w->CzasDo <= w->CzasOd) {
                    Add(per + (w->CzasDo == w->CzasOd ? " is empty" : " ends before it starts") + ", so it is left out");
                    continue;
                }
                if (w->Wydajnosc.raw <= 0) {
                    Add(per + " has efficiency " + CurrencyToString(w->Wydajnosc) +
                        ", so it does no work: it counts as non-working time");
                    continue;
                }
                if (any && w->CzasOd < lastStart && !unordered) {
                    unordered = true;
                    Add(per + " comes after the later period starting at " + S(lastStart) +
                        ": the periods are taken in time order");
                } else if (any && w->CzasOd >= lastStart && w->CzasOd < lastEnd && !overlap) {
                    overlap = true;
                    Add(per + " overlaps the period before it, which ends at " + S(lastEnd) +
                        ": a time covered twice counts once, at the efficiency of the period that starts first");
                }
                // An out-of-order period moves neither lastStart nor lastEnd, so later periods are
                // still compared with the latest period that came in order.
                if (!any || w->CzasOd >= lastStart) {
                    lastStart = w->CzasOd;
                    lastEnd = any ? std::max(lastEnd, w->CzasDo) : w->CzasDo;
                }
                any = true;
            }
        }
    }
};

}  // namespace

// Missing-field findings come first, and only when the text is given. The value findings follow,
// taken from the parsed input, so they are made even when the text is empty.
std::vector<std::string> SprawdzZnaczenieWejscia(const TDaneWejsciowe& in, std::string_view tekst) {
    std::vector<std::string> out;
    if (!tekst.empty()) BrakujacePola(in, tekst, out);
    Wartosci(in, out).Run();
    return out;
}

}  // namespace zorv
