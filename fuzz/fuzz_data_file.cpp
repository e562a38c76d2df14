// Fuzz harness of the own data file. The input is the pair of files in one: a 4-byte
// little-endian length L, then L bytes of the text file, then the number file. A pair that
// reads must write back, and what it writes must read again and write the same bytes (the
// data set is a fixed point after one round). No generation runs: the reader is the target.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "control/data_file.h"
#include "fuzz/harness.h"

using namespace zorv::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 4) return -1;
    const uint32_t l = uint32_t(data[0]) | (uint32_t(data[1]) << 8) | (uint32_t(data[2]) << 16) | (uint32_t(data[3]) << 24);
    const size_t reszta = size - 4;
    const size_t dlTekstu = l <= reszta ? l : reszta;
    const std::string_view tekst(reinterpret_cast<const char*>(data) + 4, dlTekstu);
    const std::string_view liczby(reinterpret_cast<const char*>(data) + 4 + dlTekstu, reszta - dlTekstu);
    Reset();
    const auto w = zorv::CzytajDanePlikuDanych(tekst, liczby);
    if (!w.ok) {
        if (w.blad.empty()) Fault("a failed load without a reason");
        return 0;
    }
    const zorv::PlikDanych a = zorv::ZapiszDanePlikuDanych();
    const auto w2 = zorv::CzytajDanePlikuDanych(a.tekst, a.liczby);
    if (!w2.ok) Fault("a written data set does not read back", w2.blad);
    const zorv::PlikDanych b = zorv::ZapiszDanePlikuDanych();
    if (b.tekst != a.tekst || b.liczby != a.liczby) Fault("a data set read back writes other bytes");
    return 0;
}
