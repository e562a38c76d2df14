// Fuzz harness of the own XML dialect: the input is read as a document; when it reads, the
// data set is written, and the written document must be UTF-8 that an XML document can
// hold and must read again, as must the document written after that.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "control/own_xml.h"
#include "fuzz/harness.h"

using namespace zorv::fuzz;

namespace {

// Whether the text is UTF-8 without the characters no XML document may contain (the
// control characters other than tab, line feed and carriage return, surrogates, U+FFFE,
// U+FFFF); the position of the first fault otherwise.
bool TekstDozwolony(std::string_view s, size_t& blad) {
    for (size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        blad = i;
        if (c < 0x80) {
            if (c < 0x20 && c != '\t' && c != '\n' && c != '\r') return false;
            ++i;
            continue;
        }
        const size_t n = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 0;
        if (n == 0 || c < 0xC2 || c > 0xF4 || i + n > s.size()) return false;
        uint32_t cp = c & (0x7Fu >> n);
        for (size_t k = 1; k < n; ++k) {
            const auto d = static_cast<unsigned char>(s[i + k]);
            if ((d & 0xC0u) != 0x80u) return false;
            cp = (cp << 6) | (d & 0x3Fu);
        }
        if ((n == 3 && cp < 0x800) || (n == 4 && cp < 0x10000) || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF) ||
            cp == 0xFFFE || cp == 0xFFFF)
            return false;
        i += n;
    }
    return true;
}

void CzytajZapisany(const char* ktory) {
    const std::string tekst = zorv::TekstDanychXMLWlasnych();
    size_t blad = 0;
    if (!TekstDozwolony(tekst, blad)) Fault("a written document holds a character XML cannot hold", tekst.substr(blad, 16));
    std::vector<std::string> komunikaty;
    if (!zorv::CzytajDaneXMLWlasne(tekst, &komunikaty))
        Fault(ktory, komunikaty.empty() ? std::string_view() : std::string_view(komunikaty.front()));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Reset();
    const std::string_view tekst(reinterpret_cast<const char*>(data), size);
    if (!zorv::CzytajDaneXMLWlasne(tekst)) return 0;
    CzytajZapisany("the written document does not read");
    CzytajZapisany("the document written after reading a written one does not read");
    return 0;
}
