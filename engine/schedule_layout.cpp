// Laying a schedule out from the static model (every production order in its batches, every
// resource, the resources' break boxes), and copying a schedule.
#include <algorithm>
#include <memory>

#include "engine/harm.h"
#include "engine/resources.h"
#include "engine/schedule.h"
#include "model/calendars.h"
#include "model/production_program.h"
#include "model/production_system.h"

namespace zorv {

namespace {
// Appends to wh the batches of production order z: with batch flow (kind 2) as many
// full batches as fit and one batch of the remainder, else one batch of all pieces.
void DodajPartie(THarm_RS& wh, TZlecenieProd* z) {
    // With batch flow and a positive batch size the order is cut into full batches plus one
    // remainder batch, numbered from 1; for example 25 pieces in batches of 10 give c = 2 batches
    // of 10 (numbers 1 and 2) and a third batch of 5. The positive-size test also keeps the
    // division away from zero.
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

// Without zrodlo the schedule is laid out from the model in kontekst; with zrodlo it copies that
// schedule, shares its context and ignores the kontekst argument.
std::unique_ptr<THarm_RS> THarm_RS::Utworz(std::shared_ptr<const KontekstPlanowania> kontekst,
                                          const THarm_RS* zrodlo) {
    auto wh = std::make_unique<THarm_RS>();
    wh->UstawKontekst(zrodlo ? zrodlo->WspoldzielonyKontekst() : std::move(kontekst));
    const KontekstPlanowania& k = wh->Kontekst();
    if (!zrodlo) {
        // This return comes before DodajPolaPrzerw, so such a schedule gets no break boxes either.
        if (!k.Program || !k.System) return wh;  // no model to lay out
        const TSystemProdukcyjny& sys = *k.System;
        k.PunktKontrolny();
        try {
            for (const auto& z : k.Program->ListaZlecenP) {
                // Orders with status 'n' get no batches.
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
                // Each copied order is built from the same production order and piece count as its
                // source order, and then takes the source's remaining state through KopiujZ.
                THZlecenie* nz = wh->DodajHZlecenie(z->wZleceniaP, z.get(), z->LiczbaSztuk);
                nz->KopiujZ(*z);
            } catch (...) {
                // Only this order's addition is skipped.
            }
        }
        // The stable sort orders each workstation's boxes by ustalonyTRozp, and boxes with equal
        // values keep the order in which they were listed.
        for (auto& s : wh->ListaHStanowisk)
            std::stable_sort(s->ListaHPol.begin(), s->ListaHPol.end(),
                             [](const THPole* a, const THPole* b) { return a->ustalonyTRozp < b->ustalonyTRozp; });
        for (const auto& g : zrodlo->ListaHGrupKompetencji) wh->DodajHGrupeKompetencji(nullptr, g.get());
        for (const auto& p : zrodlo->ListaHPracownikow) wh->DodajHPracownika(nullptr, p.get());
        // The separated box is matched by position: the box at the same order, process and box
        // indices in the copy. When no position matches, the copy's HPoleOddzielone is left
        // unchanged.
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
        // Supplements are copied only once every workstation, group, worker and order of the copy
        // has been added. The digest is computed after all copied fields are set.
        wh->KopiujUzupelnienia(*zrodlo);
        wh->SetMD5();
    }
    // Both paths end here, so an original layout and a copy each get fresh break boxes from the
    // resources' models.
    wh->DodajPolaPrzerw();
    return wh;
}

std::unique_ptr<THarm_RS> THarm_RS::ZProgramu(std::shared_ptr<const KontekstPlanowania> kontekst) {
    return Utworz(std::move(kontekst), nullptr);
}

std::unique_ptr<THarm_RS> THarm_RS::Kopia(const THarm_RS& zrodlo) { return Utworz(nullptr, &zrodlo); }

void THarm_RS::DodajPolaPrzerw() {
    // Each break of the resource's model, in PrzerwyWgStartu order, becomes a box that is already
    // placed. The resource owns it through PolaPrzerw, lists it, and gives it a supplement with no
    // competence group. A resource without a model gets no break boxes.
    auto dodaj = [&](THZasob& zasob, const ZASOB* model, THStanowisko* hs) {
        if (!model) return;
        for (TPrzerwa* przerwa : model->PrzerwyWgStartu) {
            auto p = THPole::CreateP(przerwa);
            p->wHStanowiska = hs;
            p->wh = this;
            p->Ustawione = true;
            // The raw pointer is taken before the move, because p is empty once it has been moved
            // into PolaPrzerw.
            THPole* pp = p.get();
            zasob.PolaPrzerw.push_back(std::move(p));
            zasob.DodajHPole(pp);
            zasob.DodajUzupelnienie(pp, nullptr, nullptr);
        }
    };
    for (auto& s : ListaHStanowisk) dodaj(*s, s->wStanowiska, s.get());
    // Workers' break boxes carry no workstation.
    for (auto& p : ListaHPracownikow) dodaj(*p, p->wPracownika, nullptr);
}

}  // namespace zorv
