// Schedule history: emptying, new and copied schedules for the lists, adding missing
// orders.
#include "knowledge/history.h"

#include <algorithm>
#include <unordered_set>

#include "engine/harm.h"
#include "knowledge/events.h"
#include "util/md5.h"
#include "model/calendars.h"
#include "model/production_program.h"
#include "model/production_system.h"

namespace zorv {


THistoriaRS::THistoriaRS() = default;
THistoriaRS::~THistoriaRS() { Czyszczenie(); }

// Order of preference: the history's own context, then the replacement context if one is set, then
// a static empty context.
const KontekstPlanowania& KontekstHistorii(const THistoriaRS& h) {
    if (h.Kontekst) return *h.Kontekst;
    if (THarm_RS::KontekstZastepczy) return THarm_RS::KontekstZastepczy();
    static const KontekstPlanowania pusty;
    return pusty;
}

void THistoriaRS::Czyszczenie() {
    // The chosen schedule points into BLH, so it is forgotten before the lists are freed.
    WyswietlanyHarmonogram = nullptr;
    while (!ListaHarmonogramowTymczasowaRandom.empty()) ListaHarmonogramowTymczasowaRandom.pop_back();
    ListaHarmonogramowTymczasowa2.clear();
    while (!HistoriaZmianHarmonogramu.empty()) HistoriaZmianHarmonogramu.pop_back();
    while (!BLH.empty()) BLH.pop_back();
    Kontekst.reset();
}


std::unique_ptr<THarm_RS> THistoriaRS::UtworzHarmonogramRS(const THarm_RS* zrodlo) {
    return zrodlo ? THarm_RS::Kopia(*zrodlo) : THarm_RS::ZProgramu(Kontekst);
}


// Only the digests are compared, so both schedules need MD5str set beforehand.
bool THistoriaRS::IdentyczneHarmonogramy(const THarm_RS& a, const THarm_RS& b) { return a.MD5str == b.MD5str; }

bool THistoriaRS::KorektaListyHZlecen(THarm_RS& wh) {
    std::unordered_set<const TZlecenieProd*> obecne;
    for (const auto& hz : wh.ListaHZlecen) obecne.insert(hz->wZleceniaP);
    // Without a program in the context, nothing is added and the result is false.
    if (!wh.Kontekst().Program) return false;
    for (const auto& z : wh.Kontekst().Program->ListaZlecenP) {
        // Orders with status 'n' and orders already present in wh are skipped.
        if (z->Status == 'n' || obecne.count(z.get())) continue;
        // n batches of the batch size (one when the flow is not
        // by batches, whatever the order's pieces), then the remainder; no batch numbers.
        int32_t n = 1, r = 0;
        if (z->RodzajPrzeplywu == 2 && z->LiczbaSztuk_wPartii > 0) {
            // Example: 10 pieces in batches of 3 give n = 3 and r = 1, so three orders of 3 pieces
            // and one of 1.
            n = z->LiczbaSztuk_wZleceniu / z->LiczbaSztuk_wPartii;
            r = z->LiczbaSztuk_wZleceniu - n * z->LiczbaSztuk_wPartii;
        }
        for (int32_t k = 0; k < n; ++k) wh.DodajHZlecenie(z.get(), nullptr, z->LiczbaSztuk_wPartii);
        if (r > 0) wh.DodajHZlecenie(z.get(), nullptr, r);
    }
    return true;
}

THarm_RS* THistoriaRS::HarmonogramOdniesienia() const {
    return HistoriaZmianHarmonogramu.empty() ? nullptr : HistoriaZmianHarmonogramu.back().get();
}

std::vector<std::unique_ptr<THarm_RS>> THistoriaRS::SetBiezacaListaHarmonogramow(
    std::vector<std::unique_ptr<THarm_RS>> lista) {
    // The previous list is moved out before the new one comes in, so the caller receives it whole.
    std::vector<std::unique_ptr<THarm_RS>> poprzednia = std::move(BLH);
    BLH = std::move(lista);
    // The chosen schedule must stay one the history still holds.
    if (WyswietlanyHarmonogram) {
        bool jest = false;
        for (const auto& h : BLH)
            if (h.get() == WyswietlanyHarmonogram) { jest = true; break; }
        if (!jest) WyswietlanyHarmonogram = nullptr;
    }
    return poprzednia;
}

// ------------------------------------------------------------------ digest



}  // namespace zorv
