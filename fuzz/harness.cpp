/*
 * Provides the shared helpers of the fuzz harnesses: Reset reseeds with kSeed and reinitializes
 * the library, Document caches companion files from the folder named by ZORV_FUZZ_DATA,
 * InspectInput and ParamsWithinLimits decide whether a text is small enough for a generation, and
 * GenerateAndCheck runs one generation and requires its text to read back as an output document.
 * Any broken property goes to Fault, which aborts so libFuzzer keeps the input as a crash. The
 * document cache lives for the whole process and Reset does not clear it.
 */
#include "fuzz/harness.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>

#include "control/globals.h"
#include "util/text.h"
#include "exchange/json_form.h"
#include "exchange/records.h"
#include "zorv_Lib.h"

#ifndef ZORV_FUZZ_DATA
#error "ZORV_FUZZ_DATA must name the folder of the companion documents"
#endif

namespace zorv::fuzz {

namespace {

// Limits of one input document (beyond them the harness only reads the text).
constexpr size_t kMaxOrders = 6;
constexpr size_t kMaxOperations = 24;
constexpr size_t kMaxGroups = 4;         // per operation
constexpr size_t kMaxChoices = 72;       // resource entries over the whole document
constexpr size_t kMaxPlanned = 16;       // planned operations
constexpr size_t kMaxOccupations = 32;   // their occupations
constexpr size_t kMaxRelations = 80;
constexpr size_t kMaxCalendars = 60;
constexpr size_t kMaxPeriods = 400;      // over all calendars
constexpr int32_t kMaxRandomIterations = 8;

// Counts every resource entry plus, recursively, the entries of its dependent group; for example,
// a group of two resources, one with a dependent group of three, gives 5.
size_t CountChoices(const TGrupa& g, int depth) {
    // A chain nested deeper than four levels reports one over the limit, so such a document is
    // always skipped.
    if (depth > 4) return kMaxChoices + 1;
    size_t n = 0;
    for (auto& z : ItemsOf(g.Zasoby)) {
        ++n;
        if (z && z->GrupaZalezna) n += CountChoices(*z->GrupaZalezna, depth + 1);
    }
    return n;
}

}  // namespace

void Fault(const char* what, std::string_view detail) {
    // The precision argument bounds the print to the view's size, so the detail needs no
    // terminating null.
    std::fprintf(stderr, "zorv fuzz fault: %s\n%.*s\n", what, static_cast<int>(detail.size()), detail.data());
    std::abort();
}

void Reset() {
    SetStartSeed(kSeed);
    InitLibrary();
}

const std::string& Document(const std::string& name) {
    // Map nodes do not move, so the returned reference stays valid after later insertions.
    static std::map<std::string, std::string> docs;
    auto it = docs.find(name);
    if (it != docs.end()) return it->second;
    std::ifstream in(std::string(ZORV_FUZZ_DATA) + "/" + name, std::ios::binary);
    if (!in) Fault("missing companion document", name);
    std::ostringstream s;
    s << in.rdbuf();
    return docs.emplace(name, s.str()).first->second;
}

bool InspectInput(std::string_view text) {
    auto d = json::CzytajDaneWejsciowe(text);
    // Unreadable text gives true because the intake stops at reading, which is cheap.
    if (!d) return true;
    json::Blad blad;
    // Round-trip property: a document that reads must, once written, read again.
    if (!json::CzytajDaneWejsciowe(json::Zapisz(*d), &blad)) Fault("a read input document does not read back", blad.opis);
    size_t operations = 0, choices = 0, occupations = 0, periods = 0;
    auto& orders = ItemsOf(d->ZleceniaDoPlan);
    if (orders.size() > kMaxOrders) return false;
    for (auto& o : orders) {
        if (!o) continue;
        for (auto& op : ItemsOf(o->OperacjeDoPlanowania)) {
            // An operation is counted before its null check, so null entries still count toward
            // kMaxOperations.
            ++operations;
            if (!op) continue;
            if (ItemsOf(op->GrupyZasobow).size() > kMaxGroups) return false;
            for (auto& g : ItemsOf(op->GrupyZasobow))
                if (g) choices += CountChoices(*g, 0);
        }
    }
    if (operations > kMaxOperations || choices > kMaxChoices) return false;
    auto& planned = ItemsOf(d->OperacjeZaplanowane);
    if (planned.size() > kMaxPlanned) return false;
    for (auto& p : planned)
        if (p) occupations += ItemsOf(p->ZasobyZaplanowane).size();
    if (occupations > kMaxOccupations) return false;
    if (ItemsOf(d->Relacje).size() > kMaxRelations) return false;
    auto& calendars = ItemsOf(d->Kalendarz);
    if (calendars.size() > kMaxCalendars) return false;
    for (auto& k : calendars)
        if (k) periods += ItemsOf(k->ZasobCzasyWolne).size();
    return periods <= kMaxPeriods;
}

bool ParamsWithinLimits(std::string_view text) {
    auto p = json::CzytajParametry(text);
    // True when the text does not read or the pseudo-random rule is off.
    return !p || !p->Losowe || p->LiczbaIteracjiLos <= kMaxRandomIterations;
}

namespace {
void CheckOutput(const std::string& text) {
    json::Blad blad;
    if (!json::CzytajDaneWyjsciowe(text, &blad)) Fault("an output document does not read back", blad.opis);
}
}  // namespace

void GenerateAndCheck(bool withCheck) {
    if (!withCheck) {
        char* narrow = nullptr;
        Generuj_AS(&narrow);
        if (!narrow) Fault("Generuj_AS stored no text");
        CheckOutput(narrow);
        FreePChar(reinterpret_cast<char16_t*>(narrow));
        return;
    }
    char16_t* wide = nullptr;
    Generuj_S(&wide);
    if (!wide) Fault("Generuj_S stored no text");
    size_t n = 0;
    while (wide[n]) ++n;
    CheckOutput(Utf16ToUtf8(std::u16string_view(wide, n)));
    FreePChar(wide);
}

}  // namespace zorv::fuzz
