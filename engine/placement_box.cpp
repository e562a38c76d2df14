// Box level of the placement: the steps the forward (engine/placement_forward.cpp) and the
// backward (engine/placement_backward.cpp) placement of a box share, the host-planned
// operation, taking an operation off its resources, and the duration over all variants.
#include <algorithm>

#include "engine/placement_internal.h"

namespace zorv {

using namespace placement;

void THarm_RS::UstawOperacjeZaplanowana(THPole* whpo) {
    const TOperacjaTech* op = OpTech(whpo);
    if (!whpo || !op) return;
    THStanowisko* hs = (whpo->wWariantu && whpo->wWariantu->wStanowiska)
                           ? HStanowiskoByIDStanowiska(whpo->wWariantu->wStanowiska->Id)
                           : nullptr;
    whpo->SettRozp(op->CorvaneDataStart);
    whpo->tZak = op->CorvaneDataStop;
    // Without a schedule workstation the box keeps its times and is on no resource:
    // there is nothing to occupy, and the host's times are kept as given.
    if (!hs) return;
    whpo->wHStanowiska = hs;
    TTermin t;
    t.Trozp = op->CorvaneDataStart;
    t.Tzak = op->CorvaneDataStop;
    t.Typ = 1;
    TUzupelnienieHPola* u = hs->ZnajdzUzupelnienieHPola(whpo);
    if (!u) {
        hs->DodajHPole(whpo);
        u = hs->DodajUzupelnienie(whpo, nullptr, nullptr);
        u->ListaZajmowanychTerminow = {t};
        hs->DodajDoListyZajetosci(whpo, u, hs->Zajetosc, 1);
        ZapiszWkladZajetosci(hs, whpo, u);
    }
    if (THPracownik* hp = HPracownikByIDPracownika(hs->wStanowiska->Id)) {
        if (!hp->ZnajdzUzupelnienieHPola(whpo)) {
            hp->DodajHPole(whpo);
            TUzupelnienieHPola* u2 = hp->DodajUzupelnienie(whpo, nullptr, u->whGrupyKompetencji);
            u2->IdGrupyZasobowCorvane = u->IdGrupyZasobowCorvane;
            u2->ListaZajmowanychTerminow = u->ListaZajmowanychTerminow;
            hp->DodajDoListyZajetosci(whpo, u2, hp->Zajetosc, 1);
            ZapiszWkladZajetosci(hp, whpo, u2);
        }
    }
}

int32_t THarm_RS::CzasTrwaniaWydajnosc_wGrupie(THPole* whpo, bool ZTpz, bool w_przod, int32_t CzasRozp,
                                               int32_t CzasZak, int32_t tjDoZuzyciaZamiastCzasRozp,
                                               int32_t tjDoZuzyciaZamiastCzasZak) {
    const TOperacjaTech* op = OpTech(whpo);
    if (!whpo || !op) return 0;
    TWariantOperacji* byl = whpo->wWariantu;
    TWariantOperacjiZlec* bylZ = whpo->wWariantuOperacjiZ;
    int32_t m = 0;
    for (const auto& w : op->ListaWariantow) {
        whpo->wWariantu = w.get();
        ResultOf_whpo_tTrwania r = whpo->CzasTrwaniaWydajnosc(ZTpz, w_przod, CzasRozp, CzasZak,
                                                               tjDoZuzyciaZamiastCzasRozp, tjDoZuzyciaZamiastCzasZak);
        m = std::max(m, r.koniec);
    }
    whpo->wWariantu = byl;
    whpo->wWariantuOperacjiZ = bylZ;
    return std::max(m, 0);
}

void THarm_RS::ZdejmijOperacje(THPole* whpo, bool wPrzod, int32_t czas) {
    std::vector<THZasob*> zasoby = ZasobyOperacji(whpo);
    whpo->wHProcesu->PolaczHPolaDlaOperacji(OpTech(whpo), wPrzod, whpo);
    whpo->UstawioneFalseJesliMozliwe(czas);
    UsunNieUstawioneHPola();
    for (THZasob* z : zasoby) OdswiezZajetosc(z);
}

namespace placement {

bool UstawStaleCzasy(THarm_RS& wh, THPole* whpo, bool test, int32_t t, DWIE_LICZBY& r, bool fwd) {
    const TOperacjaTech* op = OpTech(whpo);
    const KontekstPlanowania& kp = wh.Kontekst();
    if (op->CorvaneZaplanowana) {
        if (!test) {
            wh.UstawOperacjeZaplanowana(whpo);
            whpo->Ustawione = true;
        }
        r.TBegin = op->CorvaneDataStart;
        r.TEnd = op->CorvaneDataStop;
        r.CzasyOK = true;
        Log(kp, fwd ? "WHPwpDGZ ustawiono: op. zaplanowaną" : "WHPwpDGZ ustawiono: op zaplanowana");
        return true;
    }
    if (OperacjaZerowa(whpo)) {
        r.TBegin = r.TEnd = t;
        if (!test) {
            whpo->SettRozp(t);
            whpo->tZak = t;
            whpo->Ustawione = true;
        }
        r.CzasyOK = true;
        Log(kp, fwd ? "WHPoFWD ustawiono: op. zerową" : "WHPo_BWD ustawiono: op zerowa");
        return true;
    }
    return false;
}

std::optional<THPole_B> PrzygotujKandydatow(THarm_RS& wh, THPole* whpo, bool test, int32_t t, bool fwd) {
    const KontekstPlanowania& kp = wh.Kontekst();
    auto ograniczenie = [&] {
        return fwd ? wh.WyznaczNajblizszeOgraniczenieDlaHPolaForward(whpo, whpo->wHStanowiska, t)
                   : wh.WyznaczNajblizszeOgraniczenieDlaHPolaBackward(whpo, whpo->wHStanowiska, t, test);
    };
    Log(kp, fwd ? "WHPo_FWD /tworzenie listy wybranych Zasobow_i_Grup + BudujListyZajetosci"
                : "WHPo_BWD /tworzenie listy wybranych Zasobow_i_Grup + BudujListyZajetosci");
    wh.PrzygotujListyWybranychZasobow(whpo);
    Log(kp, fwd ? "WHPo_FWD /self.BudujListeZajetosci_GrupyStanowisk(whpo)"
                : "WHPo_BWD /self.BudujListeZajetosci_GrupyStanowisk(whpo)");
    std::optional<THPole_B> ogr = ograniczenie();
    Log(kp, fwd ? "WHPo_FWD /WyznaczNajblizszeOgraniczenia DlaHPolaForward"
                : "WHPo_BWD /WyznaczNajblizszeOgraniczenia DlaHPolaBackward");
    Log(kp, fwd ? "WHPo_FWD /r2DoMemo" : "WHPo_BWD /r2DoMemo");
    const TZlecenieProd* zp = whpo->wHProcesu->wHZlecenia ? whpo->wHProcesu->wHZlecenia->wZleceniaP : nullptr;
    if (!zp || zp->Status != 'b') {
        if (fwd) wh.PrzydzielHPoleDoHStanowiskForward(whpo, true, true, t, ogr ? &*ogr : nullptr);
        else wh.PrzydzielHPoleDoHStanowiskBackward(whpo, true, true, false, t, ogr ? &*ogr : nullptr);
        // The correcting call is a test: no resource changed, so the resource lists built
        // for the candidates are still exact; only the workstation group's list depends on
        // the narrowed variants.
        Log(kp, fwd ? "WHPo_FWD /A_BudujListyZajetosci wybranych Zasobow_i_Grup" : "WHPo_BWD /BudujListyZajetosciZasobow_i_Grup");
        if (wh.PelnaOdbudowaZajetosci) wh.BudujListyZajetosciWybranychZasobow(whpo);
        else wh.OdswiezWidokGrupyStanowisk();
        if (fwd) Log(kp, "WHPo_FWD /self.BudujListeZajetosci_GrupyStanowisk(whpo)");
        ogr = ograniczenie();
        Log(kp, fwd ? "WHPo_FWD /2 WyznaczNajblizszeOgraniczenia DlaHPolaForward"
                    : "WHPo_BWD /2 WyznaczNajblizszeOgraniczenia DlaHPolaBackward");
    }
    return ogr;
}

void ZapiszCzesc(THPole* nowe, const ResultOf_whpo_tTrwania& rc, const THPole* whpo, int32_t pozWstaw,
                 const std::string& opis) {
    nowe->SettRozp(rc.PoczatekTpz);
    nowe->tZak = rc.koniec;
    nowe->tjZuzyty = rc.tjZuzyty;
    nowe->tpzZuzyty = rc.tpzZuzyty;
    nowe->wHStanowiska = whpo->wHStanowiska;
    nowe->PozWstaw = pozWstaw;
    nowe->PozOdniesienia = opis;
    nowe->Ustawione = rc.OK;
}

void PolaczCzesci(THarm_RS& wh, THPole* whpo, bool test, bool fwd) {
    if (test) return;
    // Joining takes the parts off their resources: their lists are read again in this
    // placement, so they are brought up to date now.
    std::vector<THZasob*> zasoby = ZasobyOperacji(whpo);
    whpo->wHProcesu->PolaczHPolaDlaOperacji(OpTech(whpo), fwd, whpo);
    for (THZasob* z : zasoby) wh.OdswiezZajetosc(z);
}

bool KoniecPrzejsc(const TOperacjaTech* op, const THPole* whpo, bool jestOgraniczenie, int64_t c, bool done,
                   bool podzialOK, bool cokolwiek, bool limitWyczerpany) {
    // A pass that did nothing, or that ran into its bound, would only repeat itself.
    if (!cokolwiek || limitWyczerpany) return true;
    if (!op->Resumability) return whpo->Ustawione || !jestOgraniczenie || c < 1 || done;
    // A resumable operation goes on while work is left before a constraint, and after a
    // split that went wrong (its parts joined again) while there is a constraint.
    return !((!whpo->Ustawione && jestOgraniczenie && c > 0 && !done) || (!podzialOK && jestOgraniczenie));
}

}  // namespace placement

}  // namespace zorv
