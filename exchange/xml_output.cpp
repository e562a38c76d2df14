// The planned-times document of the XML exchange path.
#include "exchange/xml_output.h"

#include <pugixml.hpp>

#include <new>
#include <utility>

namespace zorv {

namespace {

// Text escaped for an attribute value in double quotes.
std::string Atrybut(std::string_view s) {
    // Bytes at 0x80 and above pass unchanged, so UTF-8 sequences survive. The cast keeps them from
    // testing as negative and being dropped.
    std::string o;
    o.reserve(s.size());
    for (char c : s) {
        switch (c) {
            case '&': o += "&amp;"; break;
            case '<': o += "&lt;"; break;
            case '>': o += "&gt;"; break;
            case '"': o += "&quot;"; break;
            // Newline, CR and tab are written as character references because a reader normalizes
            // literal whitespace in an attribute value to spaces.
            case '\n': o += "&#10;"; break;
            case '\r': o += "&#13;"; break;
            case '\t': o += "&#9;"; break;
            default:
                // Control characters have no place in XML 1.0 text: left out.
                if (static_cast<unsigned char>(c) >= 0x20) o += c;
        }
    }
    return o;
}

}  // namespace

std::string ZapiszWynikXML(const std::vector<WpisWynikuXML>& wpisy) {
    // The document is always declared as UTF-8, at version 1, with one Operacja holding one Zasob
    // per entry, in the order of wpisy.
    std::string s = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<APS>\n<NumerWersjiXML>1</NumerWersjiXML>\n";
    // The 120 bytes per entry is an estimate; longer identifiers only make the string grow.
    s.reserve(s.size() + wpisy.size() * 120);
    for (const WpisWynikuXML& w : wpisy) {
        s += "<Operacja ID=\"" + Atrybut(w.Operacja) + "\">\n";
        s += "<Zasob ID=\"" + Atrybut(w.Zasob) + "\">\n";
        s += "<DataStart>" + std::to_string(w.DataStart) + "</DataStart>\n";
        s += "<DataStop>" + std::to_string(w.DataStop) + "</DataStop>\n";
        s += "</Zasob>\n</Operacja>\n";
    }
    s += "</APS>\n";
    return s;
}

std::variant<std::vector<WpisWynikuXML>, BladXML> CzytajWynikXML(std::string_view tekst) {
    try {
        pugi::xml_document doc;
        // As in CzytajDaneXML, DOCTYPE is kept only so that the loop below can refuse it.
        const pugi::xml_parse_result wynik =
            doc.load_buffer(tekst.data(), tekst.size(), pugi::parse_default | pugi::parse_doctype, pugi::encoding_auto);
        if (!wynik)
            return BladXML{"", std::string("to nie jest poprawny XML (") + wynik.description() + ", bajt " +
                                   std::to_string(wynik.offset) + ")"};
        for (const pugi::xml_node n : doc.children())
            if (n.type() == pugi::node_doctype) return BladXML{"", "deklaracja DOCTYPE nie jest dozwolona"};
        const pugi::xml_node aps = doc.document_element();
        // A document without elements gives an empty root name, which fails this test with an
        // empty Miejsce.
        if (std::string_view(aps.name()) != "APS") return BladXML{aps.name(), "element główny nie jest APS"};
        std::vector<WpisWynikuXML> wpisy;
        size_t i = 0;
        // Unlike the input reader, an empty Operacja is not skipped; it fails for lack of a Zasob.
        for (const pugi::xml_node op : aps.children("Operacja")) {
            ++i;
            const std::string m = "APS/Operacja[" + std::to_string(i) + "]";
            const pugi::xml_node z = op.child("Zasob");
            if (!z) return BladXML{m, "brak elementu Zasob"};
            WpisWynikuXML w;
            // The IDs are taken as written, without trimming, and a missing attribute gives an
            // empty text.
            w.Operacja = op.attribute("ID").value();
            w.Zasob = z.attribute("ID").value();
            if (w.Operacja.size() > kNajdluzszyTekst) w.Operacja.resize(kNajdluzszyTekst);
            if (w.Zasob.size() > kNajdluzszyTekst) w.Zasob.resize(kNajdluzszyTekst);
            // DataStart is checked before DataStop, so when both are missing the error names
            // DataStart.
            for (auto [nazwa, cel] : {std::pair{"DataStart", &w.DataStart}, std::pair{"DataStop", &w.DataStop}}) {
                const pugi::xml_node c = z.child(nazwa);
                // LiczbaCalkowita allows blanks around the number; a missing child and a
                // non-integer text get different messages.
                auto v = c ? LiczbaCalkowita(c.child_value()) : std::nullopt;
                if (!v) return BladXML{m + "/Zasob/" + nazwa, c ? "wartość nie jest liczbą całkowitą" : "brak elementu"};
                *cel = *v;
            }
            wpisy.push_back(std::move(w));
        }
        return wpisy;
    } catch (const std::bad_alloc&) {
        return BladXML{"", "za mało pamięci na odczyt pliku"};
    }
}

}  // namespace zorv
