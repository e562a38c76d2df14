// The system's own XML dialect: the writer of a data set and the reader into a fresh model
// structure (the value forms and the reader's rules are in control/own_xml.h).
#include "control/own_xml.h"

#include <pugixml.hpp>


#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <optional>
#include <unordered_map>
#include <unordered_set>

#include "control/controller.h"
#include "control/globals.h"
#include "exchange/xml_input.h"
#include "knowledge/criteria.h"
#include "model/calendars.h"
#include "model/production_program.h"
#include "model/production_system.h"
#include "util/arith.h"
#include "util/atomic_file.h"
#include "util/text.h"
#include "util/timebase.h"

namespace zorv {

namespace {

constexpr const char* kKorzen = "ZORV_XML_dane_we";
constexpr const char* kWywlaszczalna = "Wywłaszczalna";
constexpr const char* kZnakZastepczy = "\xEF\xBF\xBD";  // U+FFFD in UTF-8

// Bounds of what one document may ask for. The planning horizon multiplies every cyclic
// period when a generation expands the calendars; each expert carries sixteen criteria;
// an order copies the whole predecessor tree of its process with every operation and
// variant, so the orders of a document share one budget of such copies.
constexpr int32_t kNajwiecejTygodni = 520;
constexpr size_t kNajwiecejEkspertow = 1000;
constexpr int64_t kNajwiecejObiektowZlecen = 4'000'000;

// ================================================================ writing

// Appends `s` as the content of an attribute value between double quotes: the five
// characters with a meaning in markup (and tab, line feed, carriage return, which a reader
// would turn into blanks) as references; the text checked as UTF-8, where a malformed
// sequence, a surrogate, U+FFFE, U+FFFF and every other control character below U+0020
// (none of which an XML document can hold) becomes U+FFFD.
void DopiszWartosc(std::string& out, std::string_view s) {
    size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        if (c < 0x80) {
            switch (c) {
                case '&': out += "&amp;"; break;
                case '<': out += "&lt;"; break;
                case '>': out += "&gt;"; break;
                case '"': out += "&quot;"; break;
                case '\t': out += "&#9;"; break;
                case '\n': out += "&#10;"; break;
                case '\r': out += "&#13;"; break;
                default:
                    if (c < 0x20) out += kZnakZastepczy;
                    else out += static_cast<char>(c);
            }
            ++i;
            continue;
        }
        size_t n = 0;
        uint32_t cp = 0;
        if (c >= 0xC2 && c <= 0xDF) n = 2, cp = c & 0x1Fu;
        else if (c >= 0xE0 && c <= 0xEF) n = 3, cp = c & 0x0Fu;
        else if (c >= 0xF0 && c <= 0xF4) n = 4, cp = c & 0x07u;
        bool dobry = n > 0 && i + n <= s.size();
        for (size_t k = 1; dobry && k < n; ++k) {
            const auto d = static_cast<unsigned char>(s[i + k]);
            if ((d & 0xC0u) != 0x80u) dobry = false;
            else cp = (cp << 6) | (d & 0x3Fu);
        }
        if (dobry) {
            const bool zaKrotko = (n == 3 && cp < 0x800) || (n == 4 && cp < 0x10000);
            const bool zakazany = (cp >= 0xD800 && cp <= 0xDFFF) || cp == 0xFFFE || cp == 0xFFFF || cp > 0x10FFFF;
            dobry = !zaKrotko && !zakazany;
        }
        if (!dobry) {
            out += kZnakZastepczy;
            ++i;
            continue;
        }
        out.append(s.data() + i, n);
        i += n;
    }
}

std::string TekstLogiczny(bool b) { return b ? "-1" : "0"; }

// Shortest text that reads back to the same value.
template <typename T>
std::string TekstDziesietny(T v) {
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

std::string TekstKoloru(Kolor k) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "#%06X", static_cast<unsigned>(k & 0xFFFFFFu));
    return buf;
}

// "yyyy-mm-dd", with " hh:nn:ss" unless exactly midnight and ".zzz" when there are
// milliseconds; empty outside the years 1 to 9999 (no such text exists there).
std::string TekstDaty(DateTime dt) {
    constexpr DateTime kPierwszyDzien = -693593;  // 0001-01-01
    constexpr DateTime kPoOstatnim = 2958466;     // 10000-01-01
    if (!std::isfinite(dt) || dt < kPierwszyDzien || dt >= kPoOstatnim) return {};
    const DateParts p = DecodeDateTime(dt);
    if (p.year < 1 || p.year > 9999) return {};
    char buf[40];
    int n = std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", p.year, p.month, p.day);
    if (p.hour || p.minute || p.second || p.ms)
        n += std::snprintf(buf + n, sizeof buf - static_cast<size_t>(n), " %02d:%02d:%02d", p.hour, p.minute, p.second);
    if (p.ms) std::snprintf(buf + n, sizeof buf - static_cast<size_t>(n), ".%03d", p.ms);
    return buf;
}

// The document as it is built: one element per line, two blanks of indentation a level.
class Pisarz {
   public:
    // Opens a start tag; attributes follow, then Pusty() or Otwarty().
    Pisarz& Element(const char* nazwa) {
        t_.append(2 * static_cast<size_t>(poziom_), ' ');
        t_ += '<';
        t_ += nazwa;
        return *this;
    }
    Pisarz& Atr(const char* nazwa, std::string_view wartosc) {
        t_ += ' ';
        t_ += nazwa;
        t_ += "=\"";
        DopiszWartosc(t_, wartosc);
        t_ += '"';
        return *this;
    }
    Pisarz& Liczba(const char* nazwa, int64_t v) { return Atr(nazwa, std::to_string(v)); }
    Pisarz& Logiczna(const char* nazwa, bool v) { return Atr(nazwa, TekstLogiczny(v)); }
    Pisarz& Data(const char* nazwa, DateTime v) { return Atr(nazwa, TekstDaty(v)); }
    Pisarz& Barwa(const char* nazwa, Kolor v) { return Atr(nazwa, TekstKoloru(v)); }
    // Closes the start tag of an element without content.
    void Pusty() { t_ += "/>\n"; }
    // Closes the start tag of an element whose children follow (ended by Koniec).
    void Otwarty() {
        t_ += ">\n";
        ++poziom_;
    }
    void Koniec(const char* nazwa) {
        --poziom_;
        t_.append(2 * static_cast<size_t>(poziom_), ' ');
        t_ += "</";
        t_ += nazwa;
        t_ += ">\n";
    }
    // A container element: empty, or opened for its children.
    bool Lista(const char* nazwa, bool pusta) {
        Element(nazwa);
        if (pusta) Pusty();
        else Otwarty();
        return !pusta;
    }
    void Surowy(std::string_view s) { t_ += s; }
    std::string& Tekst() { return t_; }

   private:
    std::string t_;
    int poziom_ = 0;
};

// The common attributes of a calendar period and of a workstation's own period.
void ZapiszCzasOkresu(Pisarz& w, const TOkres& o) {
    w.Atr("Id", o.Id)
        .Atr("Nazwa", o.Nazwa.str())
        .Logiczna("Pozytywny", o.Pozytywny)
        .Logiczna("Cykliczny", o.Cykliczny)
        .Liczba("PoczatekInt", o.BgnDate)
        .Data("PoczatekDT", o.BgnDateDT)
        .Liczba("KoniecInt", o.EndDate)
        .Data("KoniecDT", o.EndDateDT);
}

void ZapiszOkresyKalendarza(Pisarz& w, const char* lista, const char* element, const ListaOkresow& okresy) {
    if (!w.Lista(lista, okresy.empty())) return;
    for (const auto& o : okresy) {
        w.Element(element);
        ZapiszCzasOkresu(w, *o);
        w.Liczba("DzienTygodniaPocz", o->DzienTygodniaPocz)
            .Liczba("DzienTygodniaKon", o->DzienTygodniaKon)
            .Atr("Wydajnosc", CurrencyToString(o->Wydajnosc))
            .Pusty();
    }
    w.Koniec(lista);
}

// A competence names its group by the group's name, or by its identifier when the name is
// empty (the reader looks the text up by name first, then by identifier).
std::string NazwaGrupy(const TGrupaKompetencji* g) {
    if (!g) return {};
    return g->Nazwa.empty() ? g->Id : g->Nazwa.str();
}

std::string IdKalendarza(const TKalendarz* k) { return k ? k->Id : std::string(); }

}  // namespace

std::string TekstDanychXMLWlasnych() {
    if (!LibraryInitialised()) return {};
    const O_S& os = OS();
    const TBazaKalendarzy& kal = BazaKalendarzy();
    const TSystemProdukcyjny& sys = SystemProdukcyjny();
    const TProgramProdukcji& prog = ProgramProdukcji();
    const TBaza_Kryteriow& kr = BazaKryteriow();
    const Ustawienia_INI& ini = os.UstawieniaINI;

    Pisarz w;
    w.Surowy("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n");
    w.Element(kKorzen).Otwarty();
    w.Element("Wersja");
    w.Surowy(">1</Wersja>\n");

    w.Element("DaneOgolne")
        .Liczba("Wersja", 21)
        .Atr("JednostkaCzasuPodstawowa", NazwaJednostki(os.jedn_czasu.Podstawowa))
        .Liczba("JednostkaCzasuKrotnosc", os.jedn_czasu.Krotnosc)
        .Data("CzasZero", os.czas_zero)
        .Pusty();

    w.Element("BazaKalendarzy").Liczba("LiczbaTygodni", kal.LiczbaTygodni);
    if (kal.ListaKalendarzy.empty()) {
        w.Pusty();
    } else {
        w.Otwarty();
        for (const auto& k : kal.ListaKalendarzy) {
            w.Element("Kalendarz").Atr("Id", k->Id).Atr("Nazwa", k->Nazwa.str()).Atr("Kod", k->Kod).Liczba("DniWOkresie", 7);
            w.Otwarty();
            ZapiszOkresyKalendarza(w, "OkresyCykliczne", "OkresCykliczny", k->ListaOkresowCyklicznych);
            ZapiszOkresyKalendarza(w, "OkresyNiecykliczne", "OkresNiecykliczny", k->ListaOkresowNiecykl);
            w.Koniec("Kalendarz");
        }
        w.Koniec("BazaKalendarzy");
    }

    w.Element("SystemProdukcyjny").Otwarty();
    if (w.Lista("Stanowiska", sys.ListaStanowisk.empty())) {
        for (const auto& s : sys.ListaStanowisk) {
            w.Element("Stanowisko")
                .Atr("Id", s->Id)
                .Atr("Nazwa", s->Nazwa.str())
                .Atr("Kod", s->Kod)
                .Atr("Workcenter", s->Workcenter)
                .Atr("IdKalendarza", IdKalendarza(s->wKalendarza))
                .Liczba("Pojemnosc", s->Pojemnosc)
                .Otwarty();
            if (w.Lista("Przerwy", s->ListaOkresowN.empty())) {
                for (const auto& o : s->ListaOkresowN) {
                    w.Element("Przerwa");
                    ZapiszCzasOkresu(w, *o);
                    w.Barwa("KolorNaGancie", o->KolorNaGancie).Pusty();
                }
                w.Koniec("Przerwy");
            }
            w.Koniec("Stanowisko");
        }
        w.Koniec("Stanowiska");
    }
    if (w.Lista("GrupyKompetencji", sys.ListaGrupKompetencji.empty())) {
        for (const auto& g : sys.ListaGrupKompetencji)
            w.Element("GrupaKompetencji").Atr("Id", g->Id).Atr("Nazwa", g->Nazwa.str()).Atr("Kod", g->Kod).Pusty();
        w.Koniec("GrupyKompetencji");
    }
    if (w.Lista("Pracownicy", sys.ListaPracownikow.empty())) {
        for (const auto& p : sys.ListaPracownikow) {
            w.Element("Pracownik")
                .Atr("Id", p->Id)
                .Atr("Nazwa", p->Nazwa.str())
                .Atr("Kod", p->Kod)
                .Atr("IdKalendarza", IdKalendarza(p->wKalendarza));
            if (p->ListaKompetencji.empty()) {
                w.Pusty();
                continue;
            }
            w.Otwarty();
            for (const auto& k : p->ListaKompetencji)
                w.Element("Kompetencja")
                    .Atr("Id", k->Id)
                    .Atr("Nazwa", k->Nazwa.str())
                    .Atr("NazwaGrupyKompetencji", NazwaGrupy(k->wGrupyKompetencji))
                    .Liczba("LiczbaLubPriorytet", k->LiczbaLubPriorytet)
                    .Pusty();
            w.Koniec("Pracownik");
        }
        w.Koniec("Pracownicy");
    }
    w.Koniec("SystemProdukcyjny");

    bool saRelacje = false;
    for (const auto& p : prog.ListaProcesowT) saRelacje = saRelacje || !p->ListaPoprzednikowProcesu.empty();
    if (w.Lista("Technologia", prog.ListaProcesowT.empty() && !saRelacje)) {
        for (const auto& p : prog.ListaProcesowT) {
            w.Element("Proces")
                .Atr("Id", p->Id)
                .Atr("Nazwa", p->Nazwa.str())
                .Atr("Symbol", p->Symbol.str())
                .Barwa("KolorNaGancie", p->KolorNaGancie);
            if (p->ListaOperacjiTechnol.empty()) {
                w.Pusty();
                continue;
            }
            w.Otwarty();
            for (const auto& op : p->ListaOperacjiTechnol) {
                w.Element("Operacja")
                    .Atr("Id", op->Id)
                    .Atr("Nazwa", op->Nazwa.str())
                    .Atr("Kod", op->Kod)
                    .Liczba("NrOperacji", op->NrOperacji)
                    .Logiczna(kWywlaszczalna, op->Preemption);
                if (op->ListaWariantow.empty() && op->ListaKompetencji.empty()) {
                    w.Pusty();
                    continue;
                }
                w.Otwarty();
                for (const auto& v : op->ListaWariantow)
                    w.Element("Wariant")
                        .Atr("Id", v->wStanowiska ? v->wStanowiska->Id : std::string())
                        .Liczba("t", v->t)
                        .Liczba("tpz", v->tpz)
                        .Liczba("koszt", v->Koszt)
                        .Liczba("NastepnaPoProcentach", v->NastepnaPoProcentach)
                        .Pusty();
                for (const auto& k : op->ListaKompetencji)
                    w.Element("Kompetencja")
                        .Atr("Id", k->Id)
                        .Atr("Nazwa", k->Nazwa.str())
                        .Atr("NazwaGrupyKompetencji", NazwaGrupy(k->wGrupyKompetencji))
                        .Liczba("LiczbaLubPriorytet", k->LiczbaLubPriorytet)
                        .Liczba("tWlasny", k->tWlasny)
                        .Liczba("korektaRozpoczecia", k->korektaRozpoczecia)
                        .Pusty();
                w.Koniec("Operacja");
            }
            w.Koniec("Proces");
        }
        for (const auto& p : prog.ListaProcesowT)
            for (const TProcesTech* q : p->ListaPoprzednikowProcesu)
                if (q) w.Element("Relacja").Atr("Poprzednik_Id", q->Id).Atr("Nastepnik_Id", p->Id).Pusty();
        w.Koniec("Technologia");
    }

    if (w.Lista("Zlecenia", prog.ListaZlecenP.empty())) {
        for (const auto& z : prog.ListaZlecenP) {
            const TProcesTech* glowny = z->wProcesuZ ? z->wProcesuZ->wProcesuT : nullptr;
            w.Element("Zlecenie")
                .Atr("Id", z->Id)
                .Atr("Nazwa", z->Nazwa.str())
                .Atr("ProcesGl", glowny ? glowny->Id : std::string())
                .Liczba("Priorytet", z->Priorytet)
                .Liczba("BatchSize", z->LiczbaSztuk_wZleceniu)
                .Liczba("LotSize", z->LiczbaSztuk_wPartii)
                .Liczba("ReleaseDate", z->RelDate)
                .Liczba("DueDate", z->DDate)
                .Data("ReleaseDateDT", z->RelDateDT)
                .Data("DueDateDT", z->DDateDT)
                .Liczba("Kara", z->Kara)
                .Barwa("KolorNaGancie", z->KolorNaGancie)
                .Atr("StrategiaHarm", z->StrategiaHarm)
                .Liczba("RodzajPrzeplywu", z->RodzajPrzeplywu)
                .Atr("Status", std::string(1, z->Status))
                .Pusty();
        }
        w.Koniec("Zlecenia");
    }

    if (w.Lista("Ocena", kr.ListaEkspertow.empty())) {
        const size_t liczbaKryteriow = kr.ListaEkspertow.front()->ListaWszystkichKryteriow.size();
        for (const auto& e : kr.ListaEkspertow) {
            const size_t n = std::min(liczbaKryteriow, e->ListaWszystkichKryteriow.size());
            w.Element("Ekspert").Atr("Nazwa", e->Nazwa).Atr("Waga", TekstDziesietny(e->Waga));
            if (n == 0) {
                w.Pusty();
                continue;
            }
            w.Otwarty();
            for (size_t i = 0; i < n; ++i) {
                const TKryterium_Oceny& k = *e->ListaWszystkichKryteriow[i];
                w.Element("Kryterium").Atr("Nazwa", k.Nazwa).Atr("Waga", TekstDziesietny(k.Waga)).Pusty();
            }
            w.Koniec("Ekspert");
        }
        w.Koniec("Ocena");
    }

    w.Element("Ustawienia").Otwarty();
    w.Element("Algorytmy")
        .Logiczna("wgListy", ini.Algorithm_List)
        .Logiczna("WgListyOdKonca", ini.Algorithm_revList)
        .Logiczna("MinPriorytetu", ini.Algorithm_minPR)
        .Logiczna("MaxPriorytetu", ini.Algorithm_maxPR)
        .Logiczna("EDD", ini.Algorithm_EDD)
        .Logiczna("LDD", ini.Algorithm_LDD)
        .Logiczna("LPT", ini.Algorithm_LPT)
        .Logiczna("SPT", ini.Algorithm_SPT)
        .Logiczna("RegGupty", ini.Algorithm_Gupta)
        .Logiczna("RegPalmera", ini.Algorithm_Palmer)
        .Logiczna("Random", ini.Algorithm_Random)
        .Pusty();
    w.Element("AlgorytmRandom")
        .Logiczna("NaPoziomieOperacji", ini.Random_Operacje)
        .Liczba("LiczbaIteracji", ini.RandomLiczbaIteracji)
        .Logiczna("UsuwajIdentyczne", ini.RandomUsunIdentyczneRozwiazania)
        .Pusty();
    w.Element("WyborWariantow")
        .Liczba("Waga_t", ini.WyborWariantu_t)
        .Liczba("Waga_tpz", ini.WyborWariantu_tpz)
        .Liczba("Waga_koszt", ini.WyborWariantu_koszt)
        .Liczba("SposobPrzeszukiwania", os.WyszukiwanieWariantow)
        .Pusty();
    w.Element("Opcje")
        .Logiczna("ZasobyDodatkowe", ini.UseHRPlanning)
        .Logiczna("Tpz", ini.UseSetupTimes)
        .Logiczna("Kalendarze", ini.UseCalendars)
        .Logiczna("PoprawaTerminow", os.Force_backward)
        .Pusty();
    w.Koniec("Ustawienia");
    w.Koniec(kKorzen);
    return std::move(w.Tekst());
}

bool ZapiszDaneXMLWlasne(const std::string& sciezka, std::string* blad) {
    auto porazka = [&](const std::string& powod) {
        if (blad) *blad = powod;
        return false;
    };
    std::string tekst;
    try {
        tekst = TekstDanychXMLWlasnych();
    } catch (const std::exception& e) {
        return porazka(std::string("nie można utworzyć dokumentu: ") + e.what());
    }
    if (tekst.empty()) return porazka("biblioteka nie jest zainicjowana");
    if (sciezka.empty()) return porazka("pusta ścieżka pliku");

    if (const int kodBledu = ZapiszPlikAtomowo(sciezka, tekst))
        return porazka(sciezka + ": " + std::strerror(kodBledu));
    return true;
}

// ================================================================ reading

namespace {

// A value or reference that does not fit: its section fails.
struct BladOdczytu {};

[[noreturn]] void Odrzuc() { throw BladOdczytu{}; }

std::string_view BezOdstepow(std::string_view t) {
    while (!t.empty() && (t.front() == ' ' || t.front() == '\t' || t.front() == '\r' || t.front() == '\n'))
        t.remove_prefix(1);
    while (!t.empty() && (t.back() == ' ' || t.back() == '\t' || t.back() == '\r' || t.back() == '\n'))
        t.remove_suffix(1);
    return t;
}

std::string Tekst(const pugi::xml_node& n, const char* nazwa) { return n.attribute(nazwa).value(); }

int32_t Calkowita(const pugi::xml_node& n, const char* nazwa) {
    const auto v = LiczbaCalkowita(n.attribute(nazwa).value());
    if (!v) Odrzuc();
    return *v;
}

int32_t CalkowitaWZakresie(const pugi::xml_node& n, const char* nazwa, int32_t od, int32_t doWlacznie) {
    const int32_t v = Calkowita(n, nazwa);
    if (v < od || v > doWlacznie) Odrzuc();
    return v;
}

bool Logiczna(const pugi::xml_node& n, const char* nazwa) {
    std::string t(BezOdstepow(n.attribute(nazwa).value()));
    for (char& c : t) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (t == "-1" || t == "1" || t == "true") return true;
    if (t == "0" || t == "false") return false;
    Odrzuc();
}

// A finite decimal number, "." or "," before the fraction.
double Dziesietna(const pugi::xml_node& n, const char* nazwa) {
    std::string t(BezOdstepow(n.attribute(nazwa).value()));
    if (t.empty() || t.size() > 64) Odrzuc();
    if (t.find('.') == std::string::npos) {
        const size_t przecinek = t.find(',');
        if (przecinek != std::string::npos) t[przecinek] = '.';
    }
    double v = 0;
    const auto r = std::from_chars(t.data(), t.data() + t.size(), v);
    if (r.ec != std::errc() || r.ptr != t.data() + t.size() || !std::isfinite(v)) Odrzuc();
    return v;
}

float DziesietnaPojedyncza(const pugi::xml_node& n, const char* nazwa) {
    const double v = Dziesietna(n, nazwa);
    if (std::fabs(v) > std::numeric_limits<float>::max()) Odrzuc();
    return static_cast<float>(v);
}

// Four decimal places; the value must leave room in the fixed point.
Currency Waluta(const pugi::xml_node& n, const char* nazwa) {
    const double v = Dziesietna(n, nazwa);
    if (std::fabs(v) > 1e11) Odrzuc();
    return Currency::FromDouble(v);
}

// "#RRGGBB" or a decimal number from 0 to 0xFFFFFF.
Kolor Barwa(const pugi::xml_node& n, const char* nazwa) {
    const std::string_view t = BezOdstepow(n.attribute(nazwa).value());
    if (t.size() == 7 && t[0] == '#') {
        uint32_t v = 0;
        const auto r = std::from_chars(t.data() + 1, t.data() + t.size(), v, 16);
        if (r.ec == std::errc() && r.ptr == t.data() + t.size()) return v;
        Odrzuc();
    }
    const auto v = LiczbaCalkowita(t);
    if (!v || *v < 0 || *v > 0xFFFFFF) Odrzuc();
    return static_cast<Kolor>(*v);
}

// A date-time; nothing when the attribute is empty or absent; a text that is no date
// fails.
std::optional<DateTime> Data(const pugi::xml_node& n, const char* nazwa) {
    const std::string_view t = BezOdstepow(n.attribute(nazwa).value());
    if (t.empty()) return std::nullopt;
    const auto d = CzytajDateCzasu(t);
    if (!d) Odrzuc();
    return d;
}

// The base unit by its display name or its index.
int32_t JednostkaPodstawowa(const pugi::xml_node& n, const char* nazwa) {
    const std::string_view t = BezOdstepow(n.attribute(nazwa).value());
    for (int i = 0; i <= 7; ++i)
        if (!t.empty() && t == NazwaJednostki(i)) return i;
    const auto v = LiczbaCalkowita(t);
    if (!v || *v < 0 || *v > 7) Odrzuc();
    return *v;
}

// Time units whose arithmetic stays within 64 bits for every 32-bit count of them: the
// fixed-length units up to 2^31 ms (about 24.8 days) a unit, the calendar units (month,
// year) up to 1200 base units.
bool JednostkaDozwolona(const J_C& u) {
    static const int64_t kMsBazowej[6] = {1, 1000, 60'000, 3'600'000, 86'400'000, 604'800'000};
    if (u.Podstawowa < 0 || u.Podstawowa > 7 || u.Krotnosc < 1) return false;
    if (u.Podstawowa >= 6) return u.Krotnosc <= 1200;
    return kMsBazowej[u.Podstawowa] * u.Krotnosc <= (int64_t{1} << 31);
}

bool Element(const pugi::xml_node& n) { return n.type() == pugi::node_element; }

// windows-1250 code points of the bytes 0x80 to 0xFF (U+FFFD where the page has none).
constexpr uint16_t kWindows1250[128] = {
    0x20AC, 0xFFFD, 0x201A, 0xFFFD, 0x201E, 0x2026, 0x2020, 0x2021, 0xFFFD, 0x2030, 0x0160, 0x2039, 0x015A,
    0x0164, 0x017D, 0x0179, 0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0xFFFD, 0x2122,
    0x0161, 0x203A, 0x015B, 0x0165, 0x017E, 0x017A, 0x00A0, 0x02C7, 0x02D8, 0x0141, 0x00A4, 0x0104, 0x00A6,
    0x00A7, 0x00A8, 0x00A9, 0x015E, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x017B, 0x00B0, 0x00B1, 0x02DB, 0x0142,
    0x00B4, 0x00B5, 0x00B6, 0x00B7, 0x00B8, 0x0105, 0x015F, 0x00BB, 0x013D, 0x02DD, 0x013E, 0x017C, 0x0154,
    0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7, 0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD,
    0x00CE, 0x010E, 0x0110, 0x0143, 0x0147, 0x00D3, 0x00D4, 0x0150, 0x00D6, 0x00D7, 0x0158, 0x016E, 0x00DA,
    0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF, 0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7,
    0x010D, 0x00E9, 0x0119, 0x00EB, 0x011B, 0x00ED, 0x00EE, 0x010F, 0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4,
    0x0151, 0x00F6, 0x00F7, 0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9,
};

// The encoding the declaration names, lower case (empty without a declaration or name).
std::string KodowanieZDeklaracji(std::string_view t) {
    if (t.substr(0, 5) != "<?xml") return {};
    const size_t koniec = t.find("?>");
    if (koniec == std::string_view::npos || koniec > 1024) return {};
    const std::string_view d = t.substr(0, koniec);
    size_t i = d.find("encoding");
    if (i == std::string_view::npos) return {};
    i += 8;
    while (i < d.size() && (d[i] == ' ' || d[i] == '\t' || d[i] == '\r' || d[i] == '\n' || d[i] == '=')) ++i;
    if (i >= d.size() || (d[i] != '"' && d[i] != '\'')) return {};
    const size_t j = d.find(d[i], i + 1);
    if (j == std::string_view::npos) return {};
    std::string nazwa(d.substr(i + 1, j - i - 1));
    for (char& c : nazwa) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return nazwa;
}

// Parses the text as a document of this dialect; false when it is none.
bool Parsuj(std::string_view tekst, pugi::xml_document& doc) {
    if (tekst.size() > kNajwiekszyDokumentXMLWlasny) return false;
    pugi::xml_encoding kodowanie = pugi::encoding_auto;
    std::string utf8;
    const bool bom = tekst.substr(0, 3) == "\xEF\xBB\xBF";
    const std::string nazwa = bom ? std::string() : KodowanieZDeklaracji(tekst);
    if (nazwa == "windows-1250" || nazwa == "cp1250" || nazwa == "x-cp1250") {
        utf8.reserve(tekst.size() + tekst.size() / 4);
        for (const char c : tekst) {
            const auto b = static_cast<unsigned char>(c);
            if (b < 0x80) utf8 += c;
            else DopiszUtf8(utf8, kWindows1250[b - 0x80]);
        }
        tekst = utf8;
        kodowanie = pugi::encoding_utf8;
    } else if (!nazwa.empty() && nazwa != "utf-8" && nazwa != "utf8") {
        return false;
    }
    // A document type declaration is parsed only to be refused: no entity of the document
    // is ever expanded.
    const pugi::xml_parse_result r =
        doc.load_buffer(tekst.data(), tekst.size(), pugi::parse_default | pugi::parse_doctype, kodowanie);
    if (!r) return false;
    for (const pugi::xml_node n : doc.children())
        if (n.type() == pugi::node_doctype) return false;
    return std::strcmp(doc.document_element().name(), kKorzen) == 0;
}

// Reads the sections of one parsed document into the library's state.
class Czytnik {
   public:
    explicit Czytnik(std::vector<std::string>* komunikaty)
        : os_(OS()),
          kal_(BazaKalendarzy()),
          sys_(SystemProdukcyjny()),
          prog_(ProgramProdukcji()),
          kr_(BazaKryteriow()),
          komunikaty_(komunikaty) {}

    bool Czytaj(const pugi::xml_node& korzen) {
        bool ok = true;
        auto sekcja = [&](const char* komunikat, auto&& odczyt) {
            try {
                odczyt();
            } catch (...) {
                ok = false;
                os_.LogAddText(komunikat);
                if (komunikaty_) komunikaty_->push_back(komunikat);
            }
        };
        os_.Stop = false;
        os_.wDaneWejsciowe.reset();
        os_.Uwagi.clear();
        os_.UwagiPlikuWyjsciowego.clear();
        sekcja(kBladSekcji1, [&] { PodstawaCzasuDokumentu(korzen); });
        // The fresh structure is made whether or not the time base read: a document is
        // never read into the previous data set.
        os_.QMX_LikwidacjaStrukturObiektowych();
        os_.QMX_TworzenieNowejStrukturyObiektowej(0, 0, 0, 0, 0, 0, 0, 0);
        const pugi::xml_node system = korzen.child("SystemProdukcyjny");
        sekcja(kBladSekcji2, [&] { Kalendarze(korzen.child("BazaKalendarzy")); });
        sekcja(kBladSekcji3, [&] { Stanowiska(system.child("Stanowiska")); });
        sekcja(kBladSekcji4, [&] { ZasobyDodatkowe(system); });
        sekcja(kBladSekcji5, [&] { Technologia(korzen.child("Technologia")); });
        sekcja(kBladSekcji6, [&] { Zlecenia(korzen.child("Zlecenia")); });
        sekcja(kBladSekcji7, [&] { Ocena(korzen.child("Ocena")); });
        sekcja(kBladSekcji8, [&] { Ustawienia(korzen.child("Ustawienia")); });
        // Identifiers were set after the objects were appended: the lookups of the system
        // and the program index them anew.
        sys_.UniewaznijIndeksy();
        prog_.ZmianaStrukturyOperacji();
        os_.AltMach = true;
        os_.Zaz_Operacji = true;
        os_.FlSh = false;
        os_.UstawieniaINI_MZ.InterfejsMZ = false;
        return ok;
    }

   private:
    // ---------------------------------------------------------------- 1: time base
    void PodstawaCzasuDokumentu(const pugi::xml_node& korzen) {
        const pugi::xml_node d = korzen.child("DaneOgolne");
        if (!d) Odrzuc();
        const auto zero = Data(d, "CzasZero");
        if (!zero) Odrzuc();
        J_C u;
        u.Podstawowa = JednostkaPodstawowa(d, "JednostkaCzasuPodstawowa");
        u.Krotnosc = Calkowita(d, "JednostkaCzasuKrotnosc");
        if (!JednostkaDozwolona(u)) Odrzuc();
        os_.SetCzasZero(*zero);
        os_.SetJednostkaCzasu(u);
    }

    // ---------------------------------------------------------------- periods
    // Start and end: first the integers, then the date-times, which decide. A date-time
    // naming the very instant of its integer leaves the integer as it is (for calendar
    // units the way back from a date to an integer is not exact); an empty one leaves the
    // integer to decide.
    static void CzasOkresu(const pugi::xml_node& n, TOkres& o, const PodstawaCzasu& pc) {
        o.Id = Tekst(n, "Id");
        o.Nazwa = Tekst(n, "Nazwa");
        o.Pozytywny = Logiczna(n, "Pozytywny");
        o.Cykliczny = Logiczna(n, "Cykliczny");
        o.SetPoczatekInt(Calkowita(n, "PoczatekInt"), pc);
        o.SetKoniecInt(Calkowita(n, "KoniecInt"), pc);
        const auto p = Data(n, "PoczatekDT");
        const auto k = Data(n, "KoniecDT");
        if (p && DateTimeToMs(*p) != DateTimeToMs(o.BgnDateDT)) o.SetPoczatekDT(*p, pc);
        if (k && DateTimeToMs(*k) != DateTimeToMs(o.EndDateDT)) o.SetKoniecDT(*k, pc);
    }

    // A period appended to a list that only this reader fills, numbered by its position
    // (the number the adding operations give on such a list, without their search).
    static TOkres* NowyOkres(ListaOkresow& lista, const std::string& prefiks) {
        auto o = std::make_unique<TOkres>();
        o->NrInstancji = static_cast<int32_t>(lista.size()) + 1;
        o->Id = prefiks + std::to_string(o->NrInstancji);
        lista.push_back(std::move(o));
        return lista.back().get();
    }

    // ---------------------------------------------------------------- 2: calendars
    void Kalendarze(const pugi::xml_node& b) {
        if (!b) return;
        kal_.LiczbaTygodni = CalkowitaWZakresie(b, "LiczbaTygodni", 0, kNajwiecejTygodni);
        const PodstawaCzasu& pc = kal_.Podstawa;
        for (const pugi::xml_node k : b.children("Kalendarz")) {
            // As the base's adding operation makes a calendar, numbered by position: the
            // base is fresh, and a search for a free number per calendar would be
            // quadratic over a document of many calendars.
            auto nowy = std::make_unique<TKalendarz>();
            nowy->wPodstawyCzasu = &kal_.Podstawa;
            nowy->NrInstancji = static_cast<int32_t>(kal_.ListaKalendarzy.size()) + 1;
            nowy->Komentarz = "Ogólny";
            kal_.ListaKalendarzy.push_back(std::move(nowy));
            TKalendarz* wk = kal_.ListaKalendarzy.back().get();
            wk->Id = Tekst(k, "Id");
            wk->Nazwa = Tekst(k, "Nazwa");
            wk->Kod = Tekst(k, "Kod");
            kalendarze_.emplace(wk->Id, wk);
            for (const pugi::xml_node o : k.child("OkresyCykliczne").children()) {
                if (!Element(o)) continue;
                OkresKalendarza(o, *NowyOkres(wk->ListaOkresowCyklicznych, "OC"), pc);
            }
            for (const pugi::xml_node o : k.child("OkresyNiecykliczne").children()) {
                if (!Element(o)) continue;
                OkresKalendarza(o, *NowyOkres(wk->ListaOkresowNiecykl, "ON"), pc);
            }
        }
    }

    static void OkresKalendarza(const pugi::xml_node& n, TOkres& o, const PodstawaCzasu& pc) {
        CzasOkresu(n, o, pc);
        o.DzienTygodniaPocz = static_cast<uint16_t>(CalkowitaWZakresie(n, "DzienTygodniaPocz", 0, 65535));
        o.DzienTygodniaKon = static_cast<uint16_t>(CalkowitaWZakresie(n, "DzienTygodniaKon", 0, 65535));
        o.Wydajnosc = Waluta(n, "Wydajnosc");
    }

    // ---------------------------------------------------------------- lookups
    // By identifier, the first object of the list with it. A text that finds nothing
    // fails the section, unless it is empty: that is no reference (nullptr).
    template <typename T>
    static T* Znajdz(const std::unordered_map<std::string, T*>& mapa, const std::string& id) {
        const auto it = mapa.find(id);
        if (it != mapa.end()) return it->second;
        if (!id.empty()) Odrzuc();
        return nullptr;
    }

    // A competence group by name, else by identifier; an empty text is no group (the
    // writer names a group by its identifier when its name is empty).
    TGrupaKompetencji* Grupa(const std::string& tekst) const {
        if (tekst.empty()) return nullptr;
        if (const auto it = grupyWgNazwy_.find(tekst); it != grupyWgNazwy_.end()) return it->second;
        return Znajdz(grupyWgId_, tekst);
    }

    // ---------------------------------------------------------------- 3: workstations
    void Stanowiska(const pugi::xml_node& lista) {
        if (!lista) return;
        const PodstawaCzasu& pc = sys_.Podstawa;
        for (const pugi::xml_node s : lista.children("Stanowisko")) {
            TKalendarz* k = Znajdz(kalendarze_, Tekst(s, "IdKalendarza"));
            // As the system's adding operation makes a workstation, numbered by position
            // (see the calendars).
            auto nowe = std::make_unique<TStanowisko>(nullptr);
            nowe->wSystemu = &sys_;
            nowe->wKalendarza = k;
            nowe->NrInstancji = static_cast<int32_t>(sys_.ListaStanowisk.size()) + 1;
            sys_.ListaStanowisk.push_back(std::move(nowe));
            TStanowisko* ws = sys_.ListaStanowisk.back().get();
            ws->Id = Tekst(s, "Id");
            ws->Nazwa = Tekst(s, "Nazwa");
            ws->Kod = Tekst(s, "Kod");
            ws->Workcenter = Tekst(s, "Workcenter");
            stanowiska_.emplace(ws->Id, ws);
            // A capacity below 1 would leave the workstation unable to carry anything: it
            // counts as 1, as in every other input.
            ws->Pojemnosc = std::max(1, Calkowita(s, "Pojemnosc"));
            for (const pugi::xml_node p : s.child("Przerwy").children()) {
                if (!Element(p)) continue;
                TOkres* o = NowyOkres(ws->ListaOkresowN, "Prz");
                CzasOkresu(p, *o, pc);
                o->KolorNaGancie = Barwa(p, "KolorNaGancie");
            }
        }
    }

    // ---------------------------------------------------------------- 4: competence groups, workers
    void ZasobyDodatkowe(const pugi::xml_node& system) {
        for (const pugi::xml_node g : system.child("GrupyKompetencji").children("GrupaKompetencji")) {
            TGrupaKompetencji* gk = sys_.DodajGrupeKompetencji(nullptr);
            gk->Id = Tekst(g, "Id");
            gk->Nazwa = Tekst(g, "Nazwa");
            gk->Kod = Tekst(g, "Kod");
            grupyWgNazwy_.emplace(gk->Nazwa.str(), gk);
            grupyWgId_.emplace(gk->Id, gk);
        }
        for (const pugi::xml_node p : system.child("Pracownicy").children("Pracownik")) {
            TKalendarz* k = Znajdz(kalendarze_, Tekst(p, "IdKalendarza"));
            // As the system's adding operation makes a worker, numbered by position.
            auto nowy = std::make_unique<TPracownik>(nullptr);
            nowy->wSystemu = &sys_;
            nowy->wKalendarza = k;
            nowy->NrInstancji = static_cast<int32_t>(sys_.ListaPracownikow.size()) + 1;
            sys_.ListaPracownikow.push_back(std::move(nowy));
            TPracownik* pr = sys_.ListaPracownikow.back().get();
            pr->Id = Tekst(p, "Id");
            pr->Nazwa = Tekst(p, "Nazwa");
            pr->Kod = Tekst(p, "Kod");
            for (const pugi::xml_node c : p.children()) {
                if (!Element(c)) continue;
                TGrupaKompetencji* g = Grupa(Tekst(c, "NazwaGrupyKompetencji"));
                TKompetencja* komp = pr->DodajKompetencje(pr, g, Calkowita(c, "LiczbaLubPriorytet"));
                komp->Id = Tekst(c, "Id");
                komp->Nazwa = Tekst(c, "Nazwa");
                if (g) g->ListaKompetencji.push_back(komp);
            }
        }
    }

    // ---------------------------------------------------------------- 5: processes
    void Technologia(const pugi::xml_node& t) {
        if (!t) return;
        for (const pugi::xml_node p : t.children("Proces")) {
            TProcesTech* pt = prog_.DodajProcesT(nullptr, false, false, true);
            pt->NrInstancji = prog_.IndexOstatniegoProcesu;
            pt->Id = Tekst(p, "Id");
            pt->Nazwa = Tekst(p, "Nazwa");
            pt->Symbol = Tekst(p, "Symbol");
            procesy_.emplace(pt->Id, pt);
            pt->KolorNaGancie = Barwa(p, "KolorNaGancie");
            for (const pugi::xml_node o : p.children("Operacja")) {
                TOperacjaTech* op = pt->DodajOperacje(false);
                op->Id = Tekst(o, "Id");
                op->Nazwa = Tekst(o, "Nazwa");
                op->Kod = Tekst(o, "Kod");
                op->NrOperacji = Calkowita(o, "NrOperacji");
                op->Preemption = Logiczna(o, kWywlaszczalna);
                for (const pugi::xml_node w : o.children("Wariant")) {
                    // A variant names its workstation; one without a workstation cannot
                    // be made and is left out.
                    TStanowisko* ws = Znajdz(stanowiska_, Tekst(w, "Id"));
                    TWariantOperacji* v = op->DodajUsunWariant(ws, true);
                    if (!v) continue;
                    v->t = Calkowita(w, "t");
                    v->tpz = Calkowita(w, "tpz");
                    v->Koszt = Calkowita(w, "koszt");
                    v->NastepnaPoProcentach = Calkowita(w, "NastepnaPoProcentach");
                }
                for (const pugi::xml_node k : o.children("Kompetencja")) Wymaganie(k, *op);
            }
        }
        for (const pugi::xml_node r : t.children("Relacja")) {
            TProcesTech* poprzednik = Znajdz(procesy_, Tekst(r, "Poprzednik_Id"));
            TProcesTech* nastepnik = Znajdz(procesy_, Tekst(r, "Nastepnik_Id"));
            if (!poprzednik || !nastepnik) Odrzuc();
            nastepnik->ListaPoprzednikowProcesu.push_back(poprzednik);
            poprzednik->ListaNastepnikowProcesu.push_back(nastepnik);
        }
    }

    // A competence requirement as the operation's adding operation makes it (least and
    // most count 1, own times -1, start correction 0), numbered by position: the list is
    // filled only here, and a search for a free number per requirement would be quadratic.
    void Wymaganie(const pugi::xml_node& k, TOperacjaTech& op) const {
        TGrupaKompetencji* g = Grupa(Tekst(k, "NazwaGrupyKompetencji"));
        auto w = std::make_unique<TKompetencja>(nullptr);
        w->NrInstancji = static_cast<int32_t>(op.ListaKompetencji.size()) + 1;
        w->Id = "Kp" + std::to_string(w->NrInstancji);
        w->wGrupyKompetencji = g;
        w->LiczbaLubPriorytetMin = 1;
        w->LiczbaLubPriorytet = 1;
        w->LiczbaLubPriorytetMax = 1;
        w->tWlasny = -1;
        w->tpzWlasny = -1;
        w->korektaRozpoczecia = 0;
        op.ListaKompetencji.push_back(std::move(w));
        TKompetencja* r = op.ListaKompetencji.back().get();
        r->Id = Tekst(k, "Id");
        r->Nazwa = Tekst(k, "Nazwa");
        r->LiczbaLubPriorytet = Calkowita(k, "LiczbaLubPriorytet");
        r->tWlasny = Calkowita(k, "tWlasny");
        r->korektaRozpoczecia = Calkowita(k, "korektaRozpoczecia");
    }

    // ---------------------------------------------------------------- 6: orders
    // What an order for process p builds: one order process per process of p's
    // predecessor tree (p included), one order operation per operation and one order
    // variant per variant, plus the links the walk follows. The walk stops once it passes
    // `limit` (the result is then above it), so that checking a document costs no more
    // than the budget it checks.
    static int64_t KosztZlecenia(const TProcesTech* p, int64_t limit) {
        int64_t koszt = 0;
        std::unordered_set<const TProcesTech*> odwiedzone{p};
        std::vector<const TProcesTech*> stos{p};
        while (!stos.empty() && koszt <= limit) {
            const TProcesTech* q = stos.back();
            stos.pop_back();
            koszt += 1;
            for (const auto& op : q->ListaOperacjiTechnol) koszt += 1 + static_cast<int64_t>(op->ListaWariantow.size());
            koszt += static_cast<int64_t>(q->ListaPoprzednikowProcesu.size());
            for (const TProcesTech* r : q->ListaPoprzednikowProcesu)
                if (r && odwiedzone.insert(r).second) stos.push_back(r);
        }
        return koszt;
    }

    void Zlecenia(const pugi::xml_node& lista) {
        if (!lista) return;
        const PodstawaCzasu& pc = prog_.Podstawa;
        std::unordered_map<const TProcesTech*, int64_t> koszty;
        int64_t pozostalo = kNajwiecejObiektowZlecen;
        for (const pugi::xml_node z : lista.children("Zlecenie")) {
            TProcesTech* p = Znajdz(procesy_, Tekst(z, "ProcesGl"));
            if (p) {
                auto it = koszty.find(p);
                if (it == koszty.end()) it = koszty.emplace(p, KosztZlecenia(p, pozostalo)).first;
                if (it->second > pozostalo) Odrzuc();
                pozostalo -= it->second;
            }
            TZlecenieProd* zl = prog_.DodajZlecenieP(p, nullptr, false);
            zl->NrInstancji = prog_.LiczbaInstancjiZlecen;
            zl->Id = Tekst(z, "Id");
            zl->Nazwa = Tekst(z, "Nazwa");
            zl->Priorytet = Calkowita(z, "Priorytet");
            zl->LiczbaSztuk_wZleceniu = Calkowita(z, "BatchSize");
            zl->LiczbaSztuk_wPartii = Calkowita(z, "LotSize");
            zl->SetReleaseDate(Calkowita(z, "ReleaseDate"), pc);
            zl->SetDueDate(Calkowita(z, "DueDate"), pc);
            // The date forms as written; one that is no date falls back on time zero
            // advanced by the integer date.
            zl->RelDateDT = CzytajDateCzasu(BezOdstepow(z.attribute("ReleaseDateDT").value()))
                                .value_or(pc.IntToDT(zl->RelDate));
            zl->DDateDT =
                CzytajDateCzasu(BezOdstepow(z.attribute("DueDateDT").value())).value_or(pc.IntToDT(zl->DDate));
            zl->Kara = Calkowita(z, "Kara");
            zl->KolorNaGancie = Barwa(z, "KolorNaGancie");
            zl->StrategiaHarm = Tekst(z, "StrategiaHarm");
            zl->RodzajPrzeplywu = static_cast<uint16_t>(CalkowitaWZakresie(z, "RodzajPrzeplywu", 0, 65535));
            const std::string status = Tekst(z, "Status");
            if (!status.empty()) zl->Status = status[0];
        }
    }

    // ---------------------------------------------------------------- 7: experts
    // The first expert of the document is the one every fresh structure holds; each
    // further one is added after it, so that a written data set reads back with as many
    // experts as it had.
    void Ocena(const pugi::xml_node& o) {
        if (!o) return;
        size_t i = 0;
        for (const pugi::xml_node e : o.children("Ekspert")) {
            if (i >= kNajwiecejEkspertow) Odrzuc();
            TEkspert* ex = i < kr_.ListaEkspertow.size() ? kr_.ListaEkspertow[i].get() : kr_.DodajEksperta();
            ++i;
            ex->Nazwa = Tekst(e, "Nazwa");
            ex->Waga = DziesietnaPojedyncza(e, "Waga");
            size_t j = 0;
            for (const pugi::xml_node k : e.children("Kryterium")) {
                if (j >= ex->ListaWszystkichKryteriow.size()) break;
                TKryterium_Oceny& kryterium = *ex->ListaWszystkichKryteriow[j++];
                kryterium.Nazwa = Tekst(k, "Nazwa");
                kryterium.Waga = Dziesietna(k, "Waga");
            }
        }
    }

    // ---------------------------------------------------------------- 8: settings
    void Ustawienia(const pugi::xml_node& u) {
        if (!u) return;
        Ustawienia_INI& ini = os_.UstawieniaINI;
        if (const pugi::xml_node a = u.child("Algorytmy")) {
            ini.Algorithm_List = Logiczna(a, "wgListy");
            ini.Algorithm_revList = Logiczna(a, "WgListyOdKonca");
            ini.Algorithm_minPR = Logiczna(a, "MinPriorytetu");
            ini.Algorithm_maxPR = Logiczna(a, "MaxPriorytetu");
            ini.Algorithm_EDD = Logiczna(a, "EDD");
            ini.Algorithm_LDD = Logiczna(a, "LDD");
            ini.Algorithm_LPT = Logiczna(a, "LPT");
            ini.Algorithm_SPT = Logiczna(a, "SPT");
            ini.Algorithm_Gupta = Logiczna(a, "RegGupty");
            ini.Algorithm_Palmer = Logiczna(a, "RegPalmera");
            ini.Algorithm_Random = Logiczna(a, "Random");
        }
        if (const pugi::xml_node r = u.child("AlgorytmRandom")) {
            ini.Random_Operacje = Logiczna(r, "NaPoziomieOperacji");
            ini.RandomLiczbaIteracji = Calkowita(r, "LiczbaIteracji");
            ini.RandomUsunIdentyczneRozwiazania = Logiczna(r, "UsuwajIdentyczne");
        }
        if (const pugi::xml_node w = u.child("WyborWariantow")) {
            ini.WyborWariantu_t = Calkowita(w, "Waga_t");
            ini.WyborWariantu_tpz = Calkowita(w, "Waga_tpz");
            ini.WyborWariantu_koszt = Calkowita(w, "Waga_koszt");
            os_.WyszukiwanieWariantow = static_cast<uint16_t>(CalkowitaWZakresie(w, "SposobPrzeszukiwania", 0, 65535));
        }
        if (const pugi::xml_node o = u.child("Opcje")) {
            ini.UseHRPlanning = Logiczna(o, "ZasobyDodatkowe");
            ini.UseSetupTimes = Logiczna(o, "Tpz");
            ini.UseCalendars = Logiczna(o, "Kalendarze");
            os_.SetForceBackward(Logiczna(o, "PoprawaTerminow"));
        }
    }

    O_S& os_;
    TBazaKalendarzy& kal_;
    TSystemProdukcyjny& sys_;
    TProgramProdukcji& prog_;
    TBaza_Kryteriow& kr_;
    std::vector<std::string>* komunikaty_;
    // First object of each identifier (name for groups), as the linear lookups find them.
    std::unordered_map<std::string, TKalendarz*> kalendarze_;
    std::unordered_map<std::string, TStanowisko*> stanowiska_;
    std::unordered_map<std::string, TGrupaKompetencji*> grupyWgNazwy_;
    std::unordered_map<std::string, TGrupaKompetencji*> grupyWgId_;
    std::unordered_map<std::string, TProcesTech*> procesy_;
};

}  // namespace

bool CzytajDaneXMLWlasne(std::string_view tekst, std::vector<std::string>* komunikaty) {
    auto niedokument = [&] {
        if (komunikaty) komunikaty->push_back(kBladDokumentuXMLWlasnego);
        return false;
    };
    if (!LibraryInitialised()) return niedokument();
    try {
        pugi::xml_document doc;
        if (!Parsuj(tekst, doc)) return niedokument();
        return Czytnik(komunikaty).Czytaj(doc.document_element());
    } catch (...) {
        // Only running out of memory outside a section reaches here.
        return niedokument();
    }
}

bool WczytajDaneXMLWlasne(const std::string& sciezka, std::vector<std::string>* komunikaty) {
    std::string tekst;
    std::FILE* f = std::fopen(sciezka.c_str(), "rb");
    bool czytelny = f != nullptr;
    if (f) {
        char buf[1 << 16];
        size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) {
            tekst.append(buf, n);
            if (tekst.size() > kNajwiekszyDokumentXMLWlasny) break;
        }
        czytelny = !std::ferror(f);
        std::fclose(f);
    }
    if (!czytelny || tekst.size() > kNajwiekszyDokumentXMLWlasny) {
        if (komunikaty) komunikaty->push_back(kBladDokumentuXMLWlasnego);
        return false;
    }
    return CzytajDaneXMLWlasne(tekst, komunikaty);
}

}  // namespace zorv
