// Reading the host's XML exchange file into records.
#include "exchange/xml_input.h"

#include <pugixml.hpp>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <new>

namespace zorv {

namespace {

struct Przerwij {
    BladXML blad;
};

std::string Tekst(const char* s) {
    std::string t(s ? s : "");
    if (t.size() > kNajdluzszyTekst) t.resize(kNajdluzszyTekst);
    return t;
}

std::string Przyciety(const char* s) {
    std::string t = Tekst(s);
    const auto a = t.find_first_not_of(" \t\r\n");
    if (a == std::string::npos) return {};
    const auto b = t.find_last_not_of(" \t\r\n");
    return t.substr(a, b - a + 1);
}

// A decimal integer within 32 bits (blanks around allowed), or nothing.
std::optional<int32_t> Liczba(const std::string& t) {
    if (t.empty() || t.size() > 12) return std::nullopt;
    size_t i = (t[0] == '-' || t[0] == '+') ? 1 : 0;
    if (i == t.size()) return std::nullopt;
    for (size_t k = i; k < t.size(); ++k)
        if (t[k] < '0' || t[k] > '9') return std::nullopt;
    errno = 0;
    const long long v = std::strtoll(t.c_str(), nullptr, 10);
    if (errno != 0 || v < INT32_MIN || v > INT32_MAX) return std::nullopt;
    return static_cast<int32_t>(v);
}

std::string Id(const pugi::xml_node& n) { return Przyciety(n.attribute("ID").value()); }

// The element's path for messages: parent path + "/" + name, with its ID when it has one.
std::string Sciezka(const std::string& rodzic, const pugi::xml_node& n) {
    std::string s = rodzic.empty() ? n.name() : rodzic + "/" + n.name();
    if (n.attribute("ID")) s += "[ID=" + Id(n).substr(0, 64) + "]";
    return s;
}

int32_t LiczbaTekstu(const pugi::xml_node& n, const std::string& miejsce) {
    const std::string t = Przyciety(n.child_value());
    if (auto v = Liczba(t)) return *v;
    throw Przerwij{{miejsce, t.empty() ? "brak liczby" : "\"" + t.substr(0, 64) + "\" nie jest liczbą całkowitą"}};
}

// The required child `nazwa` of n, as an integer.
int32_t WymaganaLiczba(const pugi::xml_node& n, const char* nazwa, const std::string& miejsce) {
    const pugi::xml_node c = n.child(nazwa);
    if (!c) throw Przerwij{{miejsce, std::string("brak elementu ") + nazwa}};
    return LiczbaTekstu(c, miejsce + "/" + nazwa);
}

// An optional child as an integer: absent or empty gives nothing.
std::optional<int32_t> OpcjonalnaLiczba(const pugi::xml_node& n, const char* nazwa, const std::string& miejsce) {
    const pugi::xml_node c = n.child(nazwa);
    if (!c || Przyciety(c.child_value()).empty()) return std::nullopt;
    return LiczbaTekstu(c, miejsce + "/" + nazwa);
}

int32_t IdOperacji(const pugi::xml_node& n, const std::string& miejsce) {
    if (auto v = Liczba(Id(n))) return *v;
    throw Przerwij{{miejsce, "ID operacji \"" + Id(n).substr(0, 64) + "\" nie jest liczbą całkowitą"}};
}

bool MaDzieci(const pugi::xml_node& n) {
    for (const pugi::xml_node c : n.children())
        if (c.type() == pugi::node_element) return true;
    return false;
}

void CzytajKalendarz(const pugi::xml_node& k, TDaneXML& d) {
    d.MaKalendarz = true;
    for (const pugi::xml_node z : k.children("Zasob")) {
        if (!MaDzieci(z)) continue;
        const std::string m = Sciezka("Kalendarz", z);
        TDaneXML::Zasob r;
        r.Id = Id(z);
        r.Rodzaj = Tekst(z.child_value("Rodzaj"));
        r.Pojemnosc = WymaganaLiczba(z, "Pojemnosc", m);
        r.Wydajnosc = OpcjonalnaLiczba(z, "Wydajnosc", m);
        for (const pugi::xml_node w : z.children("CzasWolny")) {
            const std::string mw = m + "/CzasWolny";
            auto od = Liczba(Przyciety(w.attribute("Od").value()));
            auto doCzasu = Liczba(Przyciety(w.attribute("Do").value()));
            if (!od || !doCzasu) throw Przerwij{{mw, "atrybuty Od i Do muszą być liczbami całkowitymi"}};
            r.Wolne.push_back({*od, *doCzasu});
        }
        d.Zasoby.push_back(std::move(r));
    }
}

void CzytajZlecenia(const pugi::xml_node& zl, TDaneXML& d) {
    d.MaZlecenia = true;
    for (const pugi::xml_node z : zl.children("Zlecenie")) {
        if (!MaDzieci(z)) continue;
        const std::string m = Sciezka("ZleceniaDoPlanowania", z);
        TDaneXML::Zlecenie r;
        r.Id = Id(z);
        r.Strategia = Przyciety(z.child_value("Strategia"));
        r.DataStartMin = OpcjonalnaLiczba(z, "DataStartMin", m);
        r.DataStopMax = OpcjonalnaLiczba(z, "DataStopMax", m);
        for (const pugi::xml_node o : z.children("Operacja")) {
            if (!MaDzieci(o)) continue;
            const std::string mo = Sciezka(m, o);
            TDaneXML::Operacja op;
            op.Id = IdOperacji(o, mo);
            bool pierwsza = true;
            for (const pugi::xml_node g : o.children("Grupa")) {
                const std::string mg = Sciezka(mo, g);
                TDaneXML::Grupa gr;
                gr.Id = Id(g);
                for (const pugi::xml_node s : g.children("Zasob")) {
                    TDaneXML::ZasobGrupy zg;
                    zg.Id = Id(s);
                    if (pierwsza) zg.Czas = WymaganaLiczba(s, "Czas", Sciezka(mg, s));
                    gr.Zasoby.push_back(std::move(zg));
                }
                op.Grupy.push_back(std::move(gr));
                pierwsza = false;
            }
            r.Operacje.push_back(std::move(op));
        }
        d.Zlecenia.push_back(std::move(r));
    }
}

void CzytajZaplanowane(const pugi::xml_node& oz, TDaneXML& d) {
    for (const pugi::xml_node o : oz.children("Operacja")) {
        if (!MaDzieci(o)) continue;
        const std::string m = Sciezka("OperacjeZaplanowane", o);
        TDaneXML::Zaplanowana r;
        r.Id = IdOperacji(o, m);
        // Without a Zasob the operation has no workstation (and no times).
        if (const pugi::xml_node z = o.child("Zasob")) {
            r.Zasob = Id(z);
            const std::string mz = Sciezka(m, z);
            r.DataStart = WymaganaLiczba(z, "DataStart", mz);
            r.DataStop = WymaganaLiczba(z, "DataStop", mz);
        }
        d.Zaplanowane.push_back(std::move(r));
    }
}

void CzytajRelacje(const pugi::xml_node& rel, TDaneXML& d) {
    size_t i = 0;
    for (const pugi::xml_node r : rel.children("Relacja")) {
        ++i;
        if (!MaDzieci(r)) continue;
        const std::string m = "Relacje/Relacja[" + std::to_string(i) + "]";
        d.Relacje.push_back(
            {WymaganaLiczba(r, "OperacjaNad", m), WymaganaLiczba(r, "OperacjaPod", m), WymaganaLiczba(r, "Procent", m)});
    }
}

}  // namespace

std::optional<int32_t> LiczbaCalkowita(std::string_view tekst) {
    if (tekst.size() > kNajdluzszyTekst) return std::nullopt;
    return Liczba(Przyciety(std::string(tekst).c_str()));
}

std::variant<TDaneXML, BladXML> CzytajDaneXML(std::string_view tekst) {
    try {
        pugi::xml_document doc;
        // A document type declaration is parsed only to be refused.
        const unsigned opcje = pugi::parse_default | pugi::parse_doctype;
        const pugi::xml_parse_result wynik = doc.load_buffer(tekst.data(), tekst.size(), opcje, pugi::encoding_auto);
        if (!wynik)
            return BladXML{"", std::string("to nie jest poprawny XML (") + wynik.description() + ", bajt " +
                                   std::to_string(wynik.offset) + ")"};
        for (const pugi::xml_node n : doc.children())
            if (n.type() == pugi::node_doctype) return BladXML{"", "deklaracja DOCTYPE nie jest dozwolona"};
        const pugi::xml_node korzen = doc.document_element();
        if (!korzen) return BladXML{"", "brak elementu głównego"};
        TDaneXML d;
        const pugi::xml_node ds = korzen.child("DataStart");
        if (!ds) return BladXML{korzen.name(), "brak elementu DataStart"};
        d.DataStart = Przyciety(ds.child_value());
        if (const pugi::xml_node k = korzen.child("Kalendarz")) CzytajKalendarz(k, d);
        if (const pugi::xml_node z = korzen.child("ZleceniaDoPlanowania")) CzytajZlecenia(z, d);
        if (const pugi::xml_node o = korzen.child("OperacjeZaplanowane")) CzytajZaplanowane(o, d);
        if (const pugi::xml_node r = korzen.child("Relacje")) CzytajRelacje(r, d);
        return d;
    } catch (const Przerwij& p) {
        return p.blad;
    } catch (const std::bad_alloc&) {
        return BladXML{"", "za mało pamięci na odczyt pliku"};
    }
}

}  // namespace zorv
