// Schedule history: emptying, creating new and copied schedules with their
// break boxes, adding missing orders, and the digest of a schedule.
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

namespace {
// Appends to wh the batches of production order z: with batch flow (kind 2) as many
// full batches as fit and one batch of the remainder, else one batch of all pieces.
void DodajPartie(THarm_RS& wh, TZlecenieProd* z) {
    if (z->RodzajPrzeplywu == 2 && z->LiczbaSztuk_wPartii > 0) {
        int32_t c = z->LiczbaSztuk_wZleceniu / z->LiczbaSztuk_wPartii;
        for (int32_t k = 1; k <= c; ++k) {
            THZlecenie* hz = wh.DodajHZlecenie(z, nullptr, z->LiczbaSztuk_wPartii);
            hz->NrPartiiTr = k;
        }
        int32_t reszta = z->LiczbaSztuk_wZleceniu - c * z->LiczbaSztuk_wPartii;
        if (reszta > 0) {
            THZlecenie* hz = wh.DodajHZlecenie(z, nullptr, reszta);
            hz->NrPartiiTr = c + 1;
        }
    } else {
        wh.DodajHZlecenie(z, nullptr, z->LiczbaSztuk_wZleceniu)->NrPartiiTr = 1;
    }
}
}  // namespace

THistoriaRS::THistoriaRS() = default;
THistoriaRS::~THistoriaRS() { Czyszczenie(); }

const KontekstPlanowania& KontekstHistorii(const THistoriaRS& h) {
    if (h.Kontekst) return *h.Kontekst;
    if (THarm_RS::KontekstZastepczy) return THarm_RS::KontekstZastepczy();
    static const KontekstPlanowania pusty;
    return pusty;
}

void THistoriaRS::Czyszczenie() {
    WyswietlanyHarmonogram = nullptr;
    while (!ListaHarmonogramowTymczasowaRandom.empty()) ListaHarmonogramowTymczasowaRandom.pop_back();
    ListaHarmonogramowTymczasowa2.clear();
    while (!HistoriaZmianHarmonogramu.empty()) HistoriaZmianHarmonogramu.pop_back();
    while (!BLH.empty()) BLH.pop_back();
    Kontekst.reset();
}

void THistoriaRS::DodajPolaPrzerw(THarm_RS& wh) {
    auto dodaj = [&](THZasob& zasob, const ZASOB* model, THStanowisko* hs) {
        if (!model) return;
        for (THPole* wzor : model->ListaHPolP) {
            auto p = THPole::CreateP(wzor->wPrzerwy);
            p->KopiujCechy(*wzor);
            p->wHStanowiska = hs;
            p->wh = &wh;
            p->Ustawione = true;
            THPole* pp = p.get();
            zasob.PolaPrzerw.push_back(std::move(p));
            zasob.ListaHPol.push_back(pp);
            zasob.DodajUzupelnienie(pp, nullptr, nullptr);
        }
    };
    for (auto& s : wh.ListaHStanowisk) dodaj(*s, s->wStanowiska, s.get());
    for (auto& p : wh.ListaHPracownikow) dodaj(*p, p->wPracownika, nullptr);
}

std::unique_ptr<THarm_RS> THistoriaRS::UtworzHarmonogramRS(const THarm_RS* zrodlo) {
    auto wh = std::make_unique<THarm_RS>();
    wh->UstawKontekst(zrodlo ? zrodlo->WspoldzielonyKontekst() : Kontekst);
    const KontekstPlanowania& k = wh->Kontekst();
    if (!zrodlo) {
        if (!k.Program || !k.System) return wh;  // no model to lay out
        const TSystemProdukcyjny& sys = *k.System;
        k.PunktKontrolny();
        try {
            for (const auto& z : k.Program->ListaZlecenP) {
                if (z->Status == 'n') continue;
                DodajPartie(*wh, z.get());
            }
        } catch (...) {
            // A failure while adding orders ends this step; the orders added stay.
        }
        for (const auto& s : sys.ListaStanowisk) wh->DodajHStanowisko(s.get(), nullptr);
        for (const auto& g : sys.ListaGrupKompetencji) wh->DodajHGrupeKompetencji(g.get(), nullptr);
        for (const auto& p : sys.ListaPracownikow) wh->DodajHPracownika(p.get(), nullptr);
        wh->KomentarzH = "schedule";
        wh->KomentarzKrotki.clear();
        wh->NazwaAlgorytmu.clear();
        wh->wZdarzeniaKonczacego = nullptr;
        wh->ObowiazujeOd = 0;
        wh->ObowiazujeDo = 0;
    } else {
        for (const auto& s : zrodlo->ListaHStanowisk) wh->DodajHStanowisko(nullptr, s.get());
        for (const auto& z : zrodlo->ListaHZlecen) {
            try {
                THZlecenie* nz = wh->DodajHZlecenie(z->wZleceniaP, z.get(), z->LiczbaSztuk);
                nz->KopiujZ(*z);
            } catch (...) {
                // Only this order's addition is skipped.
            }
        }
        for (auto& s : wh->ListaHStanowisk)
            std::stable_sort(s->ListaHPol.begin(), s->ListaHPol.end(),
                             [](const THPole* a, const THPole* b) { return a->ustalonyTRozp < b->ustalonyTRozp; });
        for (const auto& g : zrodlo->ListaHGrupKompetencji) wh->DodajHGrupeKompetencji(nullptr, g.get());
        for (const auto& p : zrodlo->ListaHPracownikow) wh->DodajHPracownika(nullptr, p.get());
        if (zrodlo->HPoleOddzielone) {
            const THPole* szukane = zrodlo->HPoleOddzielone;
            for (size_t zi = 0; zi < zrodlo->ListaHZlecen.size() && zi < wh->ListaHZlecen.size(); ++zi) {
                const auto& zs = zrodlo->ListaHZlecen[zi];
                for (size_t pi = 0; pi < zs->ListaHProcesow.size(); ++pi)
                    for (size_t bi = 0; bi < zs->ListaHProcesow[pi]->ListaHPol.size(); ++bi)
                        if (zs->ListaHProcesow[pi]->ListaHPol[bi].get() == szukane &&
                            pi < wh->ListaHZlecen[zi]->ListaHProcesow.size() &&
                            bi < wh->ListaHZlecen[zi]->ListaHProcesow[pi]->ListaHPol.size())
                            wh->HPoleOddzielone = wh->ListaHZlecen[zi]->ListaHProcesow[pi]->ListaHPol[bi].get();
            }
        }
        wh->NazwaAlgorytmu = zrodlo->NazwaAlgorytmu;
        wh->Nr = zrodlo->Nr;
        wh->NrHist = zrodlo->NrHist;
        wh->KomentarzH = zrodlo->KomentarzH;
        wh->KomentarzKrotki = zrodlo->KomentarzKrotki;
        wh->Uwagi = zrodlo->Uwagi;
        wh->CzesciowoUlozony = zrodlo->CzesciowoUlozony;
        wh->wZdarzeniaKonczacego = zrodlo->wZdarzeniaKonczacego;
        wh->ObowiazujeOd = zrodlo->ObowiazujeOd;
        wh->ObowiazujeDo = zrodlo->ObowiazujeDo;
        wh->SetMD5();
    }
    DodajPolaPrzerw(*wh);
    return wh;
}


bool THistoriaRS::IdentyczneHarmonogramy(const THarm_RS& a, const THarm_RS& b) { return a.MD5str == b.MD5str; }

bool THistoriaRS::KorektaListyHZlecen(THarm_RS& wh) {
    std::unordered_set<const TZlecenieProd*> obecne;
    for (const auto& hz : wh.ListaHZlecen) obecne.insert(hz->wZleceniaP);
    if (!wh.Kontekst().Program) return false;
    for (const auto& z : wh.Kontekst().Program->ListaZlecenP) {
        if (z->Status == 'n' || obecne.count(z.get())) continue;
        // n batches of the batch size (one when the flow is not
        // by batches, whatever the order's pieces), then the remainder; no batch numbers.
        int32_t n = 1, r = 0;
        if (z->RodzajPrzeplywu == 2 && z->LiczbaSztuk_wPartii > 0) {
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
