// Reading the host's XML exchange file into records.
#include "exchange/xml_input.h"

#include <pugixml.hpp>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <cctype>
#include <new>

#include "util/text.h"

namespace zorv {

namespace {

// Thrown by the reading helpers to leave the whole read at once; CzytajDaneXML catches it and
// returns its error as the result.
struct Przerwij {
    BladXML blad;
};

// A null pointer gives an empty text, and any text longer than kNajdluzszyTekst bytes is cut to
// that length.
std::string Tekst(const char* s) {
    std::string t(s ? s : "");
    if (t.size() > kNajdluzszyTekst) t.resize(kNajdluzszyTekst);
    return t;
}

// Only space, tab, CR and LF are stripped from both ends; a text of nothing but these becomes
// empty.
std::string Przyciety(const char* s) {
    std::string t = Tekst(s);
    const auto a = t.find_first_not_of(" \t\r\n");
    if (a == std::string::npos) return {};
    const auto b = t.find_last_not_of(" \t\r\n");
    return t.substr(a, b - a + 1);
}

// A decimal integer within 32 bits (blanks around allowed), or nothing.
std::optional<int32_t> Liczba(const std::string& t) {
    // Twelve characters hold any 32-bit value with its sign, so a longer text is refused before
    // parsing. Checking every character as a digit first means strtoll never skips blanks or stops
    // early. For example, "+2147483648" passes the digit check but exceeds INT32_MAX, so it gives
    // nothing.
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

// The ID attribute, trimmed; a missing attribute gives an empty text.
std::string Id(const pugi::xml_node& n) { return Przyciety(n.attribute("ID").value()); }

// The element's path for messages: parent path + "/" + name, with its ID when it has one.
std::string Sciezka(const std::string& rodzic, const pugi::xml_node& n) {
    // For example, Sciezka("Kalendarz", z) for a Zasob with ID " M1 " gives
    // "Kalendarz/Zasob[ID=M1]". The ID is cut to 64 bytes so messages stay short.
    std::string s = rodzic.empty() ? n.name() : rodzic + "/" + n.name();
    if (n.attribute("ID")) s += "[ID=" + Id(n).substr(0, 64) + "]";
    return s;
}

int32_t LiczbaTekstu(const pugi::xml_node& n, const std::string& miejsce) {
    const std::string t = Przyciety(n.child_value());
    if (auto v = Liczba(t)) return *v;
    // An empty text and a non-integer text get different messages, and the bad text is quoted only
    // up to 64 bytes.
    throw Przerwij{{miejsce, t.empty() ? "brak liczby" : "\"" + t.substr(0, 64) + "\" nie jest liczbą całkowitą"}};
}

// The required child `nazwa` of n, as an integer.
int32_t WymaganaLiczba(const pugi::xml_node& n, const char* nazwa, const std::string& miejsce) {
    // A missing child is reported at the parent's path, and a bad value at the child's own path.
    const pugi::xml_node c = n.child(nazwa);
    if (!c) throw Przerwij{{miejsce, std::string("brak elementu ") + nazwa}};
    return LiczbaTekstu(c, miejsce + "/" + nazwa);
}

// An optional child as an integer: absent or empty gives nothing.
std::optional<int32_t> OpcjonalnaLiczba(const pugi::xml_node& n, const char* nazwa, const std::string& miejsce) {
    const pugi::xml_node c = n.child(nazwa);
    // Only an absent or blank child gives nothing; a child holding a non-integer text is still an
    // error.
    if (!c || Przyciety(c.child_value()).empty()) return std::nullopt;
    return LiczbaTekstu(c, miejsce + "/" + nazwa);
}

// Operation IDs must be integers; other identifiers are kept as text.
int32_t IdOperacji(const pugi::xml_node& n, const std::string& miejsce) {
    if (auto v = Liczba(Id(n))) return *v;
    throw Przerwij{{miejsce, "ID operacji \"" + Id(n).substr(0, 64) + "\" nie jest liczbą całkowitą"}};
}

// Only element children count, so an element holding just text or comments is treated as empty,
// and the readers skip it.
bool MaDzieci(const pugi::xml_node& n) {
    for (const pugi::xml_node c : n.children())
        if (c.type() == pugi::node_element) return true;
    return false;
}

void CzytajKalendarz(const pugi::xml_node& k, TDaneXML& d) {
    // Set even when the section lists no workstation, so an empty Kalendarz still counts as
    // present.
    d.MaKalendarz = true;
    for (const pugi::xml_node z : k.children("Zasob")) {
        if (!MaDzieci(z)) continue;
        const std::string m = Sciezka("Kalendarz", z);
        TDaneXML::Zasob r;
        r.Id = Id(z);
        // Rodzaj is cut but not trimmed; a missing child gives an empty text.
        r.Rodzaj = Tekst(z.child_value("Rodzaj"));
        r.Pojemnosc = WymaganaLiczba(z, "Pojemnosc", m);
        r.Wydajnosc = OpcjonalnaLiczba(z, "Wydajnosc", m);
        for (const pugi::xml_node w : z.children("CzasWolny")) {
            const std::string mw = m + "/CzasWolny";
            // A missing Od or Do attribute gives an empty text, which Liczba refuses, so both must
            // be present.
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
            // Only the workstations of the first Grupa must carry Czas. In later groups Czas is
            // neither read nor required, so their ZasobGrupy keep an empty Czas.
            bool pierwsza = true;
            for (const pugi::xml_node g : o.children("Grupa")) {
                const std::string mg = Sciezka(mo, g);
                TDaneXML::Grupa gr;
                gr.Id = Id(g);
                for (const pugi::xml_node s : g.children("Zasob")) {
                    TDaneXML::ZasobGrupy zg;
                    zg.Id = Id(s);
                    // The path of a workstation inside a group reads, for example,
                    // "ZleceniaDoPlanowania/Zlecenie[ID=Z1]/Operacja[ID=7]/Grupa/Zasob[ID=M1]".
                    if (pierwsza) zg.Czas = WymaganaLiczba(s, "Czas", Sciezka(mg, s));
                    gr.Zasoby.push_back(std::move(zg));
                }
                op.Grupy.push_back(std::move(gr));
                // Cleared after the first group even when that group lists no Zasob, so the first
                // Grupa element always decides which group needs times.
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
            // Only the first Zasob child is read; DataStart and DataStop are required only when it
            // exists.
            r.Zasob = Id(z);
            const std::string mz = Sciezka(m, z);
            r.DataStart = WymaganaLiczba(z, "DataStart", mz);
            r.DataStop = WymaganaLiczba(z, "DataStop", mz);
        }
        d.Zaplanowane.push_back(std::move(r));
    }
}

void CzytajRelacje(const pugi::xml_node& rel, TDaneXML& d) {
    // Counts every Relacja, including the skipped empty ones, so "Relacja[3]" is the third Relacja
    // element in the document.
    size_t i = 0;
    for (const pugi::xml_node r : rel.children("Relacja")) {
        ++i;
        if (!MaDzieci(r)) continue;
        const std::string m = "Relacje/Relacja[" + std::to_string(i) + "]";
        // A braced list evaluates its elements left to right, so a missing OperacjaNad is reported
        // before OperacjaPod and Procent.
        d.Relacje.push_back(
            {WymaganaLiczba(r, "OperacjaNad", m), WymaganaLiczba(r, "OperacjaPod", m), WymaganaLiczba(r, "Procent", m)});
    }
}

// ---------------------------------------------------------------- declared encodings

// Code points of the bytes 0x80..0xBF of windows-1250 (U+FFFD where it assigns none) and
// of ISO-8859-2 (from 0xA0; 0x80..0x9F are the C1 controls), and of 0xC0..0xFF, where the
// two agree.
constexpr uint16_t kCp1250_80[64] = {
    0x20AC, 0xFFFD, 0x201A, 0xFFFD, 0x201E, 0x2026, 0x2020, 0x2021,
    0xFFFD, 0x2030, 0x0160, 0x2039, 0x015A, 0x0164, 0x017D, 0x0179,
    0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0xFFFD, 0x2122, 0x0161, 0x203A, 0x015B, 0x0165, 0x017E, 0x017A,
    0x00A0, 0x02C7, 0x02D8, 0x0141, 0x00A4, 0x0104, 0x00A6, 0x00A7,
    0x00A8, 0x00A9, 0x015E, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x017B,
    0x00B0, 0x00B1, 0x02DB, 0x0142, 0x00B4, 0x00B5, 0x00B6, 0x00B7,
    0x00B8, 0x0105, 0x015F, 0x00BB, 0x013D, 0x02DD, 0x013E, 0x017C,
};
// Indexed by byte − 0xA0 and used only for ISO-8859-2 bytes 0xA0..0xBF.
constexpr uint16_t kLatin2_A0[32] = {
    0x00A0, 0x0104, 0x02D8, 0x0141, 0x00A4, 0x013D, 0x015A, 0x00A7,
    0x00A8, 0x0160, 0x015E, 0x0164, 0x0179, 0x00AD, 0x017D, 0x017B,
    0x00B0, 0x0105, 0x02DB, 0x0142, 0x00B4, 0x013E, 0x015B, 0x02C7,
    0x00B8, 0x0161, 0x015F, 0x0165, 0x017A, 0x02DD, 0x017E, 0x017C,
};
// Indexed by byte − 0xC0 for either code page; for example, byte 0xC5 reads entry 5.
constexpr uint16_t kWspolne_C0[64] = {
    0x0154, 0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7,
    0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD, 0x00CE, 0x010E,
    0x0110, 0x0143, 0x0147, 0x00D3, 0x00D4, 0x0150, 0x00D6, 0x00D7,
    0x0158, 0x016E, 0x00DA, 0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF,
    0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7,
    0x010D, 0x00E9, 0x0119, 0x00EB, 0x011B, 0x00ED, 0x00EE, 0x010F,
    0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4, 0x0151, 0x00F6, 0x00F7,
    0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9,
};

std::string MaleLitery(std::string s) {
    // The cast to unsigned char is needed because std::tolower is undefined for negative values
    // other than EOF.
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// The encoding named by the XML declaration at the start of the text (without a byte-order
// mark), lower case; empty without one.
std::string KodowanieDeklaracji(std::string_view t) {
    // The declaration must start at byte 0, so a text with a byte-order mark or leading blanks
    // gives an empty name and is left to the parser.
    if (t.substr(0, 5) != "<?xml") return {};
    const size_t koniec = t.find("?>");
    // Without a closing "?>", at most the first 256 bytes are searched for the encoding.
    const std::string_view dekl = t.substr(0, koniec == std::string_view::npos ? std::min<size_t>(t.size(), 256) : koniec);
    size_t i = dekl.find("encoding");
    if (i == std::string_view::npos) return {};
    // This skips past "encoding", then any blanks and '=', and expects a quote of either kind. The
    // value ends at the next quote of the same kind: encoding='CP1250' gives "cp1250".
    i += 8;
    while (i < dekl.size() && (dekl[i] == ' ' || dekl[i] == '=' || dekl[i] == '\t')) ++i;
    if (i >= dekl.size() || (dekl[i] != '"' && dekl[i] != '\'')) return {};
    const size_t j = dekl.find(dekl[i], i + 1);
    if (j == std::string_view::npos) return {};
    return MaleLitery(std::string(dekl.substr(i + 1, j - i - 1)));
}

// The text in UTF-8 when it is declared in one of the Polish code pages (the parser then
// reads it as UTF-8: `kodowanie`); empty when the parser reads the text as it is; an error
// for an encoding neither can read.
std::variant<std::string, BladXML> TekstWUTF8(std::string_view tekst, pugi::xml_encoding& kodowanie) {
    // This stays at encoding_auto unless the text is converted here.
    kodowanie = pugi::encoding_auto;
    const std::string nazwa = KodowanieDeklaracji(tekst);
    if (nazwa.empty() || nazwa == "utf-8" || nazwa == "utf8" || nazwa == "utf-16" || nazwa == "utf-16le" ||
        nazwa == "utf-16be" || nazwa == "utf-32" || nazwa == "iso-8859-1" || nazwa == "latin1" || nazwa == "us-ascii")
        return std::string();  // the parser reads these itself
    const bool cp1250 = nazwa == "windows-1250" || nazwa == "cp1250" || nazwa == "x-cp1250";
    const bool latin2 = nazwa == "iso-8859-2" || nazwa == "latin2" || nazwa == "iso8859-2";
    if (!cp1250 && !latin2)
        return BladXML{"", "kodowanie \"" + nazwa.substr(0, 40) +
                               "\" nie jest obsługiwane (UTF-8, UTF-16, ISO-8859-1, ISO-8859-2, windows-1250)"};
    std::string u;
    // Each byte at 0x80 or above needs two or three UTF-8 bytes, so the reserve is only an
    // estimate; the string grows as needed.
    u.reserve(tekst.size() + tekst.size() / 8);
    for (const char c : tekst) {
        const auto b = static_cast<unsigned char>(c);
        uint32_t cp = b;
        // Each byte becomes one code point. Bytes below 0x80 stay as they are; latin2 bytes
        // 0x80..0x9F also stay as they are. For example, 0x8A reads kCp1250_80[0x0A] in
        // windows-1250 but stays 0x8A in ISO-8859-2, and 0xA5 in ISO-8859-2 reads kLatin2_A0[5].
        if (b >= 0xC0) cp = kWspolne_C0[b - 0xC0];
        else if (b >= 0x80) cp = cp1250 ? kCp1250_80[b - 0x80] : (b >= 0xA0 ? kLatin2_A0[b - 0xA0] : b);
        DopiszUtf8(u, cp);
    }
    // The converted text still declares the old code page, so the parser is told to read it as
    // UTF-8 rather than follow the declaration.
    kodowanie = pugi::encoding_utf8;
    return u;
}

}  // namespace

std::optional<int32_t> LiczbaCalkowita(std::string_view tekst) {
    // A long text is refused whole, rather than being cut to its first kNajdluzszyTekst bytes,
    // which could leave a valid number followed only by blanks.
    if (tekst.size() > kNajdluzszyTekst) return std::nullopt;
    return Liczba(Przyciety(std::string(tekst).c_str()));
}

std::variant<TDaneXML, BladXML> CzytajDaneXML(std::string_view tekst) {
    try {
        pugi::xml_encoding kodowanie;
        // An empty string means the parser reads the original bytes itself.
        auto przekodowany = TekstWUTF8(tekst, kodowanie);
        if (auto* b = std::get_if<BladXML>(&przekodowany)) return *b;
        const std::string& utf8 = std::get<std::string>(przekodowany);
        // The view then points into utf8, which lives until the end of the try block; load_buffer
        // copies the buffer it is given.
        if (!utf8.empty()) tekst = utf8;
        pugi::xml_document doc;
        // A document type declaration is parsed only to be refused.
        const unsigned opcje = pugi::parse_default | pugi::parse_doctype;
        const pugi::xml_parse_result wynik = doc.load_buffer(tekst.data(), tekst.size(), opcje, kodowanie);
        if (!wynik)
            return BladXML{"", std::string("to nie jest poprawny XML (") + wynik.description() + ", bajt " +
                                   std::to_string(wynik.offset) + ")"};
        // Only top-level nodes are scanned, which is where a document type declaration can stand.
        for (const pugi::xml_node n : doc.children())
            if (n.type() == pugi::node_doctype) return BladXML{"", "deklaracja DOCTYPE nie jest dozwolona"};
        const pugi::xml_node korzen = doc.document_element();
        if (!korzen) return BladXML{"", "brak elementu głównego"};
        TDaneXML d;
        const pugi::xml_node ds = korzen.child("DataStart");
        if (!ds) return BladXML{korzen.name(), "brak elementu DataStart"};
        // DataStart is kept as trimmed text and is not parsed as a number here.
        d.DataStart = Przyciety(ds.child_value());
        // Each section is optional, and only the first child of each name is read; a later section
        // of the same name is ignored.
        if (const pugi::xml_node k = korzen.child("Kalendarz")) CzytajKalendarz(k, d);
        if (const pugi::xml_node z = korzen.child("ZleceniaDoPlanowania")) CzytajZlecenia(z, d);
        if (const pugi::xml_node o = korzen.child("OperacjeZaplanowane")) CzytajZaplanowane(o, d);
        if (const pugi::xml_node r = korzen.child("Relacje")) CzytajRelacje(r, d);
        return d;
    } catch (const Przerwij& p) {
        // Helper errors carry the path of the element that failed; running out of memory while
        // building strings, vectors or the tree gives a message with no path.
        return p.blad;
    } catch (const std::bad_alloc&) {
        return BladXML{"", "za mało pamięci na odczyt pliku"};
    }
}

}  // namespace zorv
