// Reworking a schedule from a moment: splitting a box under way at that moment, and
// finishing the boxes that lie in the past.
#include <algorithm>
#include <unordered_map>

#include "engine/harm.h"
#include "engine/resources.h"
#include "engine/schedule.h"
#include "model/production_program.h"

namespace zorv {

// Cuts B at chwila and returns the new box, or nullptr when B has no process, is a break, is not
// placed or has no assignments. It also returns nullptr unless some slot starts before the moment
// and some slot ends after it. These may be different slots, so with slots [10-20] and [30-40] a
// moment of 25 still splits. B keeps the part before the moment, and an unplaced box inserted
// right after B in its process carries the rest.
THPole* THarm_RS::PodzielHPoleWChwili(THPole* B, int32_t chwila) {
    if (!B || !B->wHProcesu || B->JestPrzerwa() || !B->Ustawione || B->ListaUzupelnien.empty()) return nullptr;
    bool przed = false, po = false;
    for (const TUzupelnienieHPola* u : B->ListaUzupelnien)
        for (const TTermin& t : u->ListaZajmowanychTerminow) {
            if (t.Trozp < chwila) przed = true;
            if (t.Tzak > chwila) po = true;
        }
    if (!przed || !po) return nullptr;

    // The work and setup done before the moment, read from the workstation's slots (the
    // worker's slots mirror them), each slot cut proportionally.
    auto przytnij = [chwila](TTermin& t) {
        if (t.Tzak <= chwila) return;
        const int64_t dl = t.Dlugosc();
        const int64_t zostaje = int64_t(chwila) - t.Trozp;
        if (dl > 0) t.tjZuzyty = static_cast<int32_t>(int64_t(t.tjZuzyty) * zostaje / dl);
        t.Tzak = chwila;
    };
    const THStanowisko* hs = B->wHStanowiska;
    int64_t praca = 0, przezbrojenie = 0;
    int32_t koniec = 0;
    std::vector<THZasob*> puste;
    for (TUzupelnienieHPola* u : B->ListaUzupelnien) {
        auto& l = u->ListaZajmowanychTerminow;
        // Slots starting at or after the moment belong wholly to the rest, so they leave B.
        l.erase(std::remove_if(l.begin(), l.end(), [chwila](const TTermin& t) { return t.Trozp >= chwila; }), l.end());
        for (TTermin& t : l) {
            przytnij(t);
            koniec = std::max(koniec, t.Tzak);
            // Only one assignment counts toward done work and setup: the workstation's one, or the
            // one without a competence group when there is no workstation. Setup slots (Typ 2)
            // count by their length. Other slots count their used work, or their length when no
            // used work is recorded.
            if (u->wHZasob == hs || (!hs && !u->whGrupyKompetencji)) {
                if (t.Typ == 2) przezbrojenie += t.Dlugosc();
                else praca += t.tjZuzyty > 0 ? t.tjZuzyty : t.Dlugosc();
            }
        }
        // Resources left with no slot for B after the cut are detached below.
        if (l.empty() && u->wHZasob) puste.push_back(u->wHZasob);
    }
    // Each such resource drops B from its box list and drops its assignment for B, then is told
    // through ZmianaHPol that its boxes changed.
    for (THZasob* r : puste) {
        auto it = std::find(r->ListaHPol.begin(), r->ListaHPol.end(), B);
        if (it != r->ListaHPol.end()) r->ListaHPol.erase(it);
        r->UsunUzupelnienie(B);
        r->ZmianaHPol();
    }

    // The rest: a box after B in the process, not placed, with what B no longer does.
    THProces* proc = B->wHProcesu;
    // CreateK copies B's features and times but neither its process, workstation, schedule pointer
    // nor assignments, so these are set here and the new box starts with no slots.
    auto nowe = THPole::CreateK(*B);
    nowe->wHProcesu = proc;
    nowe->wHStanowiska = B->wHStanowiska;
    nowe->wOperacjiZ = B->wOperacjiZ;
    nowe->wh = this;
    nowe->Ustawione = false;
    nowe->Zakonczone = false;
    nowe->pierwszaCzescOperacji = false;
    nowe->tjZuzyty = 0;
    nowe->tpzZuzyty = 0;
    // A box carries (LiczbaSztuk x t - tjRed) of work and (setup - tpzRed) of setup: B keeps
    // what it did, the rest what B had still to do.
    const int64_t setup = B->EwentualnyTpz();
    const int64_t calosc = B->wWariantu ? int64_t(B->LiczbaSztuk()) * B->wWariantu->t : 0;
    const int64_t pracaB = std::max<int64_t>(0, calosc - B->tjRed);
    const int64_t setupB = std::max<int64_t>(0, setup - B->tpzRed);
    const int64_t zrobione = std::min(praca, pracaB);
    const int64_t przezbrojone = std::min(przezbrojenie, setupB);
    nowe->tjRed = Clamp32(calosc - (pracaB - zrobione));
    nowe->tpzRed = Clamp32(setup - (setupB - przezbrojone));
    B->tjRed = Clamp32(calosc - zrobione);
    B->tpzRed = Clamp32(setup - przezbrojone);
    B->tjZuzyty = Clamp32(zrobione);
    B->tpzZuzyty = Clamp32(przezbrojone);
    // B's end is the latest end among its trimmed slots.
    B->tZak = koniec;
    THPole* n = nowe.get();
    // When B is not found in the list, the index -1 is raised to 0, so the new box goes in at
    // position 1.
    const int i = std::max(proc->IndeksHPola(B), 0);
    proc->ListaHPol.insert(proc->ListaHPol.begin() + (i + 1), std::move(nowe));
    // The new box is handed to MozeNieustawione, as UstawioneFalseJesliMozliwe does after
    // unplacing a box.
    MozeNieustawione(n);
    return n;
}

// Recomputes Zakonczone for every non-break box of every order, so a box can also become
// unfinished. A box counts as finished only when it is placed, has assignments and its latest slot
// end is at or before teraz. Assignments with no slots give an end of 0. Returns how many boxes
// are finished.
int32_t THarm_RS::ZakanczanieHPol(int32_t teraz) {
    int32_t n = 0;
    for (auto& z : ListaHZlecen)
        for (auto& p : z->ListaHProcesow)
            for (auto& b : p->ListaHPol) {
                if (b->JestPrzerwa()) continue;
                b->Zakonczone = b->Ustawione && !b->ListaUzupelnien.empty() && b->tZakonczenia() <= teraz;
                if (b->Zakonczone) ++n;
            }
    return n;
}

// Returns the placed, non-break boxes on the workstation whose span, from their earliest slot
// start to their latest slot end, holds the moment. The start is included and the end is not. An
// unknown workstation id gives an empty result. An assignment with no slots never matches, since
// its span stays [MaxInt, 0).
std::vector<THPole*> THarm_RS::HPolaWChwiliNaStanowisku(const std::string& idStanowiska, int32_t chwila) const {
    std::vector<THPole*> wynik;
    const THStanowisko* hs = HStanowiskoByIDStanowiska(idStanowiska);
    if (!hs) return wynik;
    for (THPole* b : hs->ListaHPol) {
        if (!b || b->JestPrzerwa() || !b->Ustawione) continue;
        const TUzupelnienieHPola* u = hs->ZnajdzUzupelnienieHPola(b);
        if (!u) continue;
        int32_t od = MaxInt, doCzasu = 0;
        for (const TTermin& t : u->ListaZajmowanychTerminow) {
            od = std::min(od, t.Trozp);
            doCzasu = std::max(doCzasu, t.Tzak);
        }
        if (od <= chwila && chwila < doCzasu) wynik.push_back(b);
    }
    return wynik;
}

// Copies slot assignments from another schedule. Boxes, competence groups, workstations and
// workers are matched purely by position, and only over the length both schedules share. Source
// boxes are skipped when they are breaks, unmatched or lack an assignment on the source resource.
// They are also skipped when the target box already has an assignment there, so repeated calls add
// nothing twice. A competence group with no match becomes null in the copy.
void THarm_RS::KopiujUzupelnienia(const THarm_RS& zrodlo) {
    // boxes by position: order, process, box
    std::unordered_map<const THPole*, THPole*> pola;
    for (size_t zi = 0; zi < zrodlo.ListaHZlecen.size() && zi < ListaHZlecen.size(); ++zi) {
        const auto& zs = *zrodlo.ListaHZlecen[zi];
        auto& zd = *ListaHZlecen[zi];
        for (size_t pi = 0; pi < zs.ListaHProcesow.size() && pi < zd.ListaHProcesow.size(); ++pi) {
            const auto& ps = zs.ListaHProcesow[pi]->ListaHPol;
            const auto& pd = zd.ListaHProcesow[pi]->ListaHPol;
            for (size_t bi = 0; bi < ps.size() && bi < pd.size(); ++bi) pola.emplace(ps[bi].get(), pd[bi].get());
        }
    }
    // When no boxes match there is nothing to copy, so groups and resources are not walked.
    if (pola.empty()) return;
    std::unordered_map<const THGrupaKompetencji*, THGrupaKompetencji*> grupy;
    for (size_t i = 0; i < zrodlo.ListaHGrupKompetencji.size() && i < ListaHGrupKompetencji.size(); ++i)
        grupy.emplace(zrodlo.ListaHGrupKompetencji[i].get(), ListaHGrupKompetencji[i].get());
    auto kopiuj = [&](const THZasob& rs, THZasob& rd) {
        for (const THPole* bs : rs.ListaHPol) {
            if (!bs || bs->JestPrzerwa()) continue;
            auto it = pola.find(bs);
            if (it == pola.end()) continue;
            THPole* bd = it->second;
            const TUzupelnienieHPola* us = rs.ZnajdzUzupelnienieHPola(bs);
            if (!us || rd.ZnajdzUzupelnienieHPola(bd)) continue;
            if (std::find(rd.ListaHPol.begin(), rd.ListaHPol.end(), bd) == rd.ListaHPol.end()) rd.DodajHPole(bd);
            THGrupaKompetencji* g = nullptr;
            if (us->whGrupyKompetencji) {
                auto gi = grupy.find(us->whGrupyKompetencji);
                if (gi != grupy.end()) g = gi->second;
            }
            TUzupelnienieHPola* ud = rd.DodajUzupelnienie(bd, nullptr, g);
            ud->ListaZajmowanychTerminow = us->ListaZajmowanychTerminow;
            ud->IdGrupyZasobowCorvane = us->IdGrupyZasobowCorvane;
        }
    };
    for (size_t i = 0; i < zrodlo.ListaHStanowisk.size() && i < ListaHStanowisk.size(); ++i)
        kopiuj(*zrodlo.ListaHStanowisk[i], *ListaHStanowisk[i]);
    for (size_t i = 0; i < zrodlo.ListaHPracownikow.size() && i < ListaHPracownikow.size(); ++i)
        kopiuj(*zrodlo.ListaHPracownikow[i], *ListaHPracownikow[i]);
}

}  // namespace zorv
