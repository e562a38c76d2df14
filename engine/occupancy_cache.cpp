// Occupancy lists kept up to date instead of rebuilt for every box (see harm.h).
//
// An occupancy list is a function of the multiset of slots added to it (cut points =
// every slot bound, counts = sums), whatever the order of the additions. So a list
// built from the slots R and then given the slots T equals the list rebuilt from R + T.
// The refreshes below scan the slots the rebuild would add, in the rebuild's order, and:
// - for a workstation or worker: when they equal the recorded slots (those of the last
//   refresh plus those the placement committed since, ZapiszWkladZajetosci), the list
//   is kept; otherwise it is rebuilt by the resource's own BudujListeZajetosci;
// - for a competence group and for the workstation group (lists the placement never
//   adds to): when the list is still the one the last refresh left and every source
//   resource's recorded slots are a prefix of its current slots (boxes are appended to a
//   resource's ListaHPol), only the new slots are added; otherwise it is rebuilt by the
//   lead's rebuild.
#include <algorithm>

#include "engine/placement_internal.h"

namespace zorv {

namespace {

// Slots of the boxes of a workstation or worker as THZasob::BudujListeZajetosci adds
// them (ile: the whole capacity for a break), or, with `jedenNaPrzerwe`, one unit for
// every box as the competence group's rebuild adds them.
void Wklady(const THZasob* r, bool jedenNaPrzerwe, std::vector<TWkladZajetosci>& w) {
    w.clear();
    for (const THPole* p : r->ListaHPol) {
        bool kal = p->JestPrzerwa();
        int32_t ile = (kal && !jedenNaPrzerwe) ? r->Pojemnosc() : 1;
        if (const TUzupelnienieHPola* u = r->ZnajdzUzupelnienieHPola(p)) {
            for (const auto& t : u->ListaZajmowanychTerminow) w.push_back({t.Trozp, t.Tzak, ile, kal});
        } else {
            w.push_back({p->ustalonyTRozp, p->tZak, ile, kal});
        }
    }
}

// The scan of a workstation or worker, reused while the schedule keeps them.
const std::vector<TWkladZajetosci>& WkladyZasobu(THarm_RS& wh, const THZasob* r, std::vector<TWkladZajetosci>& bufor) {
    if (!wh.ZapamietajWkladyZasobow) {
        Wklady(r, false, bufor);
        return bufor;
    }
    auto it = wh.WkladyZasobow.find(r);
    if (it == wh.WkladyZasobow.end()) {
        it = wh.WkladyZasobow.emplace(r, std::vector<TWkladZajetosci>{}).first;
        Wklady(r, false, it->second);
    }
    return it->second;
}

bool Prefiks(const std::vector<TWkladZajetosci>& a, const std::vector<TWkladZajetosci>& b) {
    return a.size() <= b.size() && std::equal(a.begin(), a.end(), b.begin());
}

// Refresh of a list built from several source resources: keep-and-extend when the
// record still describes the list, else `odbuduj`.
template <typename Odbuduj>
void OdswiezListeZbiorcza(TZapisZajetosci& z, ListaZajetosci& lista, std::vector<const THZasob*>&& klucz,
                          std::vector<std::vector<TWkladZajetosci>>&& wklady, bool zKopii, Odbuduj odbuduj) {
    bool mozna = z.wazny && z.klucz == klucz && (zKopii || lista == z.kopia);
    if (mozna)
        for (size_t i = 0; i < klucz.size() && mozna; ++i) mozna = Prefiks(z.wklady[i], wklady[i]);
    if (mozna) {
        if (zKopii) lista = z.kopia;
        for (size_t i = 0; i < klucz.size(); ++i)
            for (size_t k = z.wklady[i].size(); k < wklady[i].size(); ++k) {
                const TWkladZajetosci& w = wklady[i][k];
                lista.DodajSlot(w.a, w.b, w.ile, w.kal);
            }
    } else {
        odbuduj();
    }
    z.wazny = true;
    z.klucz = std::move(klucz);
    z.wklady = std::move(wklady);
    z.kopia = lista;
}

}  // namespace

void THarm_RS::OdswiezZajetosc(THZasob* r) {
    if (!r) return;
    if (auto* g = dynamic_cast<THGrupaKompetencji*>(r)) {
        std::vector<const THZasob*> klucz(g->ListaHPracownikow.begin(), g->ListaHPracownikow.end());
        std::vector<std::vector<TWkladZajetosci>> wklady(klucz.size());
        for (size_t i = 0; i < klucz.size(); ++i) Wklady(klucz[i], true, wklady[i]);
        OdswiezListeZbiorcza(ZapisyZajetosci[g], g->Zajetosc, std::move(klucz), std::move(wklady), false,
                             [&] { g->BudujListeZajetosci(); });
        return;
    }
    TZapisZajetosci& z = ZapisyZajetosci[r];
    std::vector<TWkladZajetosci> bufor;
    const std::vector<TWkladZajetosci>& w = WkladyZasobu(*this, r, bufor);
    if (z.wazny && z.wklady.size() == 1 && z.wklady[0] == w) return;
    r->BudujListeZajetosci();
    z.wazny = true;
    z.klucz = {r};
    z.wklady.assign(1, w);
}

void THarm_RS::ZapiszWkladZajetosci(THZasob* r, const THPole* whpo, const TUzupelnienieHPola* u) {
    auto it = ZapisyZajetosci.find(r);
    if (it == ZapisyZajetosci.end() || !it->second.wazny || it->second.wklady.size() != 1) return;
    // The rebuild reads the box's first supplement on r: only then are u's slots what
    // it would add for the box appended to ListaHPol.
    if (!u || r->ZnajdzUzupelnienieHPola(whpo) != u || r->ListaHPol.empty() || r->ListaHPol.back() != whpo ||
        std::count(r->ListaHPol.begin(), r->ListaHPol.end(), whpo) != 1) {
        it->second.wazny = false;
        return;
    }
    bool kal = whpo->JestPrzerwa();
    for (const auto& t : u->ListaZajmowanychTerminow) it->second.wklady[0].push_back({t.Trozp, t.Tzak, 1, kal});
}

void THarm_RS::OdswiezZajetoscGrupyStanowisk() {
    std::vector<const THZasob*> klucz;
    for (const TWariantOperacji* w : ListaWybranychWariantow) {
        THStanowisko* hs = w && w->wStanowiska ? HStanowiskoByIDStanowiska(w->wStanowiska->Id) : nullptr;
        if (hs) klucz.push_back(hs);
    }
    std::vector<std::vector<TWkladZajetosci>> wklady(klucz.size());
    std::vector<TWkladZajetosci> bufor;
    for (size_t i = 0; i < klucz.size(); ++i) wklady[i] = WkladyZasobu(*this, klucz[i], bufor);
    // A few recent selections are kept, each with the list it gave (the most recent
    // first).
    auto& zapisy = ZapisyZajetosciGrupyStanowisk;
    size_t i = 0;
    while (i < zapisy.size() && zapisy[i].klucz != klucz) ++i;
    if (i == zapisy.size()) {
        if (zapisy.size() >= 8) zapisy.pop_back();
        zapisy.insert(zapisy.begin(), TZapisZajetosci{});
    } else if (i > 0) {
        std::rotate(zapisy.begin(), zapisy.begin() + static_cast<std::ptrdiff_t>(i),
                    zapisy.begin() + static_cast<std::ptrdiff_t>(i) + 1);
    }
    OdswiezListeZbiorcza(zapisy.front(), ListaZajetosciGrupyHStanowisk, std::move(klucz), std::move(wklady), true,
                         [&] { BudujListeZajetosci_GrupyStanowisk(); });
}

}  // namespace zorv
