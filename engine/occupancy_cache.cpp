// Occupancy lists kept up to date instead of rebuilt for every box (see harm.h).
//
// An occupancy list is a function of the multiset of slots added to it (cut points =
// every slot bound, counts = sums), whatever the order of the additions. So:
// - a workstation's or worker's list built from its boxes and then given the slots of
//   one more box equals the list rebuilt with that box; the placement adds the slots it
//   commits and the list stays exact; any other change of the resource's boxes marks
//   it (THZasob::ZmianaHPol) and the next refresh rebuilds it;
// - the list of a group of resources, built from all the boxes of its members, equals
//   the sum of the members' own lists whenever the members add their boxes the way the
//   group does (one unit per operation slot; for a break the workstation's capacity in
//   both, one unit for a worker in the competence group, so a worker with another
//   capacity makes the group list be built the plain way). The placement therefore
//   reads a group's list as a view of its members' lists (engine/occupancy.h),
//   without building it.
#include <algorithm>

#include "engine/placement_internal.h"

namespace zorv {

void THarm_RS::OdswiezZajetosc(THZasob* r) {
    if (!r) return;
    if (auto* g = dynamic_cast<THGrupaKompetencji*>(r)) {
        OdswiezWidokGrupy(g);
        if (g->Widok) {
            g->Zajetosc = g->Widok->Zbuduj();
            g->Widok.reset();
            g->ListaOdlozona = false;
            ZmianaZajetosciGrupy(g);
        }
        return;
    }
    if (PelnaOdbudowaZajetosci || !r->ZajetoscAktualna()) {
        r->BudujListeZajetosci();
        // Only a rebuild made here counts: a list rebuilt elsewhere may be replaced
        // again by its caller.
        r->ZajetoscDla = r->Stan();
    }
}

void THarm_RS::ZapiszWkladZajetosci(THZasob* r, const THPole* whpo, const TUzupelnienieHPola* u) {
    if (!r || !whpo || !u || r->ListaHPol.empty() || r->ListaUzupelnienHPol.empty()) return;
    // The list was exact just before the box went onto r (its push and DodajUzupelnienie
    // are the only changes since), and the rebuild adds for the box exactly what the
    // placement added: u's slots with one unit (u is the box's first supplement on r,
    // the box is on r once, and a break takes one unit only when that is the capacity).
    const THZasob::StanHPol przed{r->WersjaHPol - 1, r->ListaHPol.size() - 1, r->ListaUzupelnienHPol.size() - 1};
    if (r->ListaHPol.back() == whpo) r->DopiszDoIndeksu(whpo, przed);
    if (!(r->ZajetoscDla == przed)) return;
    if (r->ListaHPol.back() != whpo || r->ZnajdzUzupelnienieHPola(whpo) != u) return;
    if (whpo->JestPrzerwa() && r->Pojemnosc() != 1) return;
    // Listed once: the index of the resource's boxes counts it (when it is up to date
    // after taking the box in); a break box is looked for.
    const THZasob::IndeksHPol& ix = r->IndeksPol();
    if (!whpo->JestPrzerwa()) {
        if (ix.pola.Ile(whpo) != 1) return;
    } else if (std::find(r->ListaHPol.begin(), r->ListaHPol.end() - 1, whpo) != r->ListaHPol.end() - 1) {
        return;
    }
    r->ZajetoscDla = r->Stan();
}

void THarm_RS::OdswiezWidokGrupy(THGrupaKompetencji* g) {
    if (!g) return;
    if (PelnaOdbudowaZajetosci) {
        g->BudujListeZajetosci();
        return;
    }
    std::vector<const ListaZajetosci*> listy;
    listy.reserve(g->ListaHPracownikow.size());
    for (THPracownik* p : g->ListaHPracownikow) {
        if (!p) continue;
        if (p->Pojemnosc() != 1) {
            g->BudujListeZajetosci();
            return;
        }
        OdswiezZajetosc(p);
        listy.push_back(&p->Zajetosc);
    }
    g->Widok = WidokZajetosci::Suma(listy);
}

void THarm_RS::OdswiezWidokGrupyStanowisk() {
    if (PelnaOdbudowaZajetosci) {
        BudujListeZajetosci_GrupyStanowisk();
        return;
    }
    std::vector<const ListaZajetosci*> listy;
    listy.reserve(ListaWybranychWariantow.size());
    for (const TWariantOperacji* w : ListaWybranychWariantow) {
        THStanowisko* hs = w && w->wStanowiska ? HStanowiskoByIDStanowiska(w->wStanowiska->Id) : nullptr;
        if (!hs) continue;
        OdswiezZajetosc(hs);
        listy.push_back(&hs->Zajetosc);
    }
    WidokGrupyStanowisk = WidokZajetosci::Suma(listy);
}

const WidokZajetosci& THarm_RS::WidokGrupyStanowiskDoOdczytu() const {
    if (WidokGrupyStanowisk) return *WidokGrupyStanowisk;
    widokGotowy_ = WidokZajetosci(&ListaZajetosciGrupyHStanowisk);
    return widokGotowy_;
}

void THarm_RS::OdswiezZajetoscGrupyStanowisk() {
    OdswiezWidokGrupyStanowisk();
    if (WidokGrupyStanowisk) {
        ListaZajetosciGrupyHStanowisk = WidokGrupyStanowisk->Zbuduj();
        WidokGrupyStanowisk.reset();
    }
}

THGrupaKompetencji* THarm_RS::HGrupaKompetencjiZIndeksu(const TGrupaKompetencji* wgk) const {
    if (!wgk) return nullptr;
    auto znajdz = [&]() -> THGrupaKompetencji* {
        auto it = indeksGrup_.find(wgk);
        if (it == indeksGrup_.end()) return nullptr;
        return it->second < ListaHGrupKompetencji.size() && ListaHGrupKompetencji[it->second]->wGrupyKompetencji == wgk
                   ? ListaHGrupKompetencji[it->second].get()
                   : nullptr;
    };
    // Groups are only ever appended; a list of another size gets a fresh index, and so
    // does an entry that no longer points at its group.
    if (indeksGrupRozmiar_ == ListaHGrupKompetencji.size()) {
        auto it = indeksGrup_.find(wgk);
        if (it == indeksGrup_.end()) return nullptr;
        if (THGrupaKompetencji* g = znajdz()) return g;
    }
    indeksGrup_.clear();
    for (size_t i = 0; i < ListaHGrupKompetencji.size(); ++i)
        indeksGrup_.emplace(ListaHGrupKompetencji[i]->wGrupyKompetencji, i);  // the first one stays
    indeksGrupRozmiar_ = ListaHGrupKompetencji.size();
    return znajdz();
}

TKompetencja* THarm_RS::KompetencjaPracownikaZIndeksu(const TPracownik* p, const TGrupaKompetencji* wgk) const {
    if (!p) return nullptr;
    const auto& l = p->ListaKompetencji;
    IndeksKompetencji& ix = indeksKompetencji_[p];
    const TKompetencja* pierwsza = l.empty() ? nullptr : l.front().get();
    const TKompetencja* ostatnia = l.empty() ? nullptr : l.back().get();
    if (ix.rozmiar != l.size() || ix.dane != static_cast<const void*>(l.data()) || ix.pierwsza != pierwsza ||
        ix.ostatnia != ostatnia) {
        ix.wgGrupy.clear();
        for (const auto& k : l) ix.wgGrupy.emplace(k->wGrupyKompetencji, k.get());  // the first one stays
        ix.rozmiar = l.size();
        ix.dane = l.data();
        ix.pierwsza = pierwsza;
        ix.ostatnia = ostatnia;
    }
    auto it = ix.wgGrupy.find(wgk);
    return it == ix.wgGrupy.end() ? nullptr : it->second;
}

}  // namespace zorv
