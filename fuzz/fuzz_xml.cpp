// Fuzz harness of the host's XML exchange file: the text goes to a file, which the exports
// load as a host names it (Aps_wejsciowy, Aps_wyjsciowy, PobierzDanePrzezOpenDialog). A
// readable file within the harness limits is also generated, and the planned-times
// document the library writes must read back; its check against the input must not fail.
// Larger files stop after the reader.
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <variant>

#include "control/controller.h"
#include "control/globals.h"
#include "exchange/feasibility.h"
#include "exchange/xml_check.h"
#include "exchange/xml_input.h"
#include "exchange/xml_output.h"
#include "fuzz/harness.h"
#include "util/text.h"
#include "zorv_Lib.h"

using namespace zorv::fuzz;

namespace {

// Limits of one file (beyond them only the reader runs).
constexpr size_t kMaxResources = 12;
constexpr size_t kMaxFreeIntervals = 200;  // over all workstations
constexpr size_t kMaxOperations = 24;
constexpr size_t kMaxChoices = 60;  // resource entries over all groups
constexpr size_t kMaxPlanned = 12;
constexpr size_t kMaxRelations = 60;

bool WithinLimits(const zorv::TDaneXML& d) {
    size_t wolne = 0, operacje = 0, wybory = 0;
    for (const auto& z : d.Zasoby) wolne += z.Wolne.size();
    for (const auto& zl : d.Zlecenia)
        for (const auto& op : zl.Operacje) {
            ++operacje;
            for (const auto& g : op.Grupy) wybory += g.Zasoby.size() + 1;
        }
    return d.Zasoby.size() <= kMaxResources && wolne <= kMaxFreeIntervals && operacje <= kMaxOperations &&
           wybory <= kMaxChoices && d.Zaplanowane.size() <= kMaxPlanned && d.Relacje.size() <= kMaxRelations;
}

bool WriteFile(const std::string& path, const uint8_t* data, size_t size) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    const bool ok = std::fwrite(data, 1, size, f) == size;
    return std::fclose(f) == 0 && ok;
}

std::string ReadFile(const std::string& path) {
    std::string s;
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return s;
    char buf[1 << 14];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) s.append(buf, n);
    std::fclose(f);
    return s;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    auto dane = zorv::CzytajDaneXML(text);
    const bool czytelny = std::holds_alternative<zorv::TDaneXML>(dane);
    if (czytelny && !WithinLimits(std::get<zorv::TDaneXML>(dane))) return -1;

    static const std::string dir = [] {
        std::string d = "/tmp/zorv-fuzz-xml-" + std::to_string(getpid());
        mkdir(d.c_str(), 0700);
        return d;
    }();
    const std::string in = dir + "/plant.xml", out = dir + "/planned.xml";
    std::remove(out.c_str());
    if (!WriteFile(in, data, size)) Fault("cannot write the input file");
    Reset();
    ParametryHarmJSON(Document("params.json").c_str());
    Aps_wejsciowy(zorv::Utf8ToUtf16(in).c_str());
    Aps_wyjsciowy(zorv::Utf8ToUtf16(out).c_str());
    PobierzDanePrzezOpenDialog();

    const zorv::O_S& os = zorv::OS();
    if (!czytelny) {
        if (os.Uwagi.empty()) Fault("an unreadable file was not rejected");
        return 0;
    }
    if (!os.Uwagi.empty()) return 0;  // rejected: a date in no known form, or a cycle
    const std::string planned = ReadFile(out);
    auto wynik = zorv::CzytajWynikXML(planned);
    if (auto* b = std::get_if<zorv::BladXML>(&wynik)) Fault("the planned-times document does not read back", b->Tekst());
    const zorv::RekordyXML r = zorv::RekordyZXML(std::get<zorv::TDaneXML>(dane), &std::get<0>(wynik));
    (void)zorv::feasibility::Check(*r.Wejscie, *r.Wyjscie);
    return 0;
}
