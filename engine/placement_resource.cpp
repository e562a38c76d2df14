// Resource level of the placement of one box (PrzydzielHPoleDoHStanowiskForward /
// PrzydzielHPoleDoHStanowiskBackward): the stages in order, each in its own file (see
// engine/allocation_internal.h).
#include <algorithm>
#include <fmt/format.h>

#include "engine/allocation_internal.h"

namespace zorv {

using namespace placement;

namespace {

// ------------------------------------------------------------------ the stages

// Setup and processing (stage 2): forwards the setup first and the processing after it,
// backwards the processing first and the setup before it (only when all the processing
// found room). Returns the processing allocated to the box.
int32_t PrzydzielPrace(StanPrzydzialu& c) {
    const bool setupy = c.k->UstawieniaINI.UseSetupTimes;
    int32_t tj = 0;
    if (c.fwd) {
        int32_t odP = setupy ? PrzydzialTpzForward(c) : c.od;
        if (c.OK) tj = PrzydzialTjForward(c, odP);
    } else {
        int32_t poczatekTj = c.ddo;
        bool wszystko = true;
        tj = PrzydzialTjBackward(c, poczatekTj, wszystko);
        if (c.OK && setupy && wszystko) PrzydzialTpzBackward(c, poczatekTj);
        // Backwards no end of processing is fixed per group: every reserved slot up to
        // the bound counts when reading back.
        for (auto& g : c.mapa->ListaPTGrup) g->KoniecOp = MaxInt;
    }
    c.mapa->UsunPTRezerwacjeTerminow(false);
    if (c.k->LogWlaczony())
        c.k->LogTekst(std::string(c.fwd ? "PHPdHS_F - /obliczanie końca operacji "
                                        : "PHPdHS_B - /obliczanie początku operacji i początku tpz ") +
                      "------------------------------------------------------------");
    return tj;
}

// A committed allocation: the box's times, its workstation (its variant's) and the
// step that placed it.
void ZapiszPrzydzial(StanPrzydzialu& c, const ResultOf_whpo_tTrwania& wynik) {
    THPole* whpo = c.whpo;
    whpo->SettRozp(wynik.PoczatekTpz);
    whpo->tZak = wynik.koniec;
    whpo->tjZuzyty = wynik.tjZuzyty;
    whpo->tpzZuzyty = wynik.tpzZuzyty;
    if (whpo->wWariantu && whpo->wWariantu->wStanowiska)
        if (THStanowisko* hs = c.wh->HStanowiskoByIDStanowiska(whpo->wWariantu->wStanowiska->Id))
            whpo->wHStanowiska = hs;
    whpo->PozWstaw = pozycja_wstawienia::PrzydzialNaZasoby;
    whpo->PozOdniesienia = c.fwd ? "rozdział na zasoby FWD" : "rozdział na zasoby BWD";
    whpo->Ustawione = true;
    Log(*c.k, c.fwd ? "PHPdHS_F - przydział i końcówka ok" : "PHPdHS_B - przydział i końcówka ok");
}

// A failed allocation allocates nothing; without any bounds read back it spans the
// whole window reversed (start at the end bound, end at the start bound).
void ZapiszNiepowodzenie(const StanPrzydzialu& c, ResultOf_whpo_tTrwania& wynik) {
    wynik.OK = false;
    wynik.tjZuzyty = 0;
    wynik.tpzZuzyty = 0;
    if (wynik.PoczatekTpz == 0 && wynik.koniec == 0) {
        wynik.PoczatekTpz = wynik.poczatekTj = c.ddo;
        wynik.koniec = c.od;
    }
}

// ------------------------------------------------------------------ the common procedure

// Whether some group got less processing than it has to do (not counting processing the
// leading group's bound cut away on purpose).
bool PracaNiepelna(const StanPrzydzialu& c) {
    if (c.przycieta) return false;
    for (const auto& g : c.mapa->ListaPTGrup)
        if (g->maxT >= 1 && g->tj_BiezacyZuzyty < g->maxT) return true;
    return false;
}

// One allocation. With `mozePonowic`, an allocation whose groups' slots had no time in
// common, or did not hold all the work, stops before it writes anything and sets `ponow`.
ResultOf_whpo_tTrwania PrzydzielRaz(THarm_RS* wh, THPole* whpo, bool test, bool koryguj, bool fwd, int32_t od,
                                    int32_t ddo, bool mozePonowic, bool& ponow) {
    StanPrzydzialu c;
    c.wh = wh;
    c.k = &wh->Kontekst();
    c.whpo = whpo;
    c.op = OpTech(whpo);
    c.test = test;
    c.koryguj = koryguj;
    c.fwd = fwd;
    c.od = od;
    c.ddo = ddo;
    wh->MapaTerminow = std::make_unique<TMapaTerminow>();
    c.mapa = wh->MapaTerminow.get();
    c.mapa->Bufor = &wh->Bufory().scalanie;
    if (c.k->LogWlaczony())
        c.k->LogCzas(fmt::format("____{} - początek od: {}, ddo: {}, KorygujListeWybranychWariantow: {}",
                                 fwd ? "PHPdHS_F" : "PHPdHS_B", od, ddo, koryguj ? "true" : "false"));
    if (!whpo || !c.op || !whpo->wHProcesu) {
        ResultOf_whpo_tTrwania wynik;
        wynik.OK = false;
        wh->MapaTerminow.reset();
        return wynik;
    }

    // 1. The coverage map.
    TPTGrupy* g0 = BudujGrupeStanowisk(c);
    if (c.OK && c.k->UstawieniaINI.UseHRPlanning && !wh->ListaWybranychKompetencji.empty()) BudujGrupyKompetencji(c);
    if (c.OK) {
        PowiazGrupyZalezne(c, g0);
        ZawezDoWspolnegoOkna(c);
    }
    if (c.OK) UporzadkujMape(c);
    // The one-resource rule for groups that take a single resource (only when correcting).
    if (koryguj && c.OK) ZostawJedenZasob(c);
    PrzeliczMaksimaGrup(c);

    // 2. Setup and processing.
    OdczytPrzydzialu o;
    if (c.OK) o.tjWynik = PrzydzielPrace(c);
    if (mozePonowic && (c.mapaPusta || (c.OK && PracaNiepelna(c)))) {
        ponow = true;
        wh->MapaTerminow.reset();
        return {};
    }

    // 3. Reading back: first the clean-up and the capacity guard (see engine/allocation_internal.h),
    // then a reading that writes nothing; the final tests come next, and only an OK result
    // is written (a second reading that writes): a result that fails the final tests
    // leaves no slots on any resource.
    if (c.OK) UsunNiezarezerwowane(c);
    if (c.OK && !PojemnoscWystarcza(c)) {
        c.OK = false;
        Log(*c.k, "PHPdHS - przekroczenie pojemności zasobu: przydział odrzucony");
    }
    // Processing the used workstations still lack after this call; not counted when the
    // workstations share the work (automatic efficiency or interchangeable resources).
    if (!c.op->WydajnoscAuto && !c.op->ZamianaZasobow) o.brakStanowisk = 0;
    o.tylkoPrzerwy = c.op->Resumability && !c.op->Preemption;
    if (c.OK) {
        OdczytajPrzydzial(c, true, o);
        UstalBrakiIPauze(c, o);
    }
    // An indivisible operation must get all its processing at once.
    if (c.OK && !Podzielna(c.op) && whpo->wWariantu && o.wynik.tjZuzyty < whpo->wWariantu->t) c.OK = false;
    if (c.OK && !test) {
        OdczytajPrzydzial(c, false, o);
        ZapiszPrzydzial(c, o.wynik);
    }
    if (c.OK) o.wynik.OK = true;
    else ZapiszNiepowodzenie(c, o.wynik);
    wh->MapaTerminow.reset();
    return o.wynik;
}

// An allocation without a bound on the side it grows towards (forwards no end, backwards
// from time 0) takes each resource's free slots only up to a set number past the box's own
// work (NadwyzkaSlotow). Where the groups' slots then meet too rarely to hold the work,
// the box would be placed with part of its work lost, or not at all although there is room
// later: such an allocation is made again over every free slot of the window. Only these
// allocations pay for the longer search, and every other one is unchanged.
ResultOf_whpo_tTrwania Przydziel(THarm_RS* wh, THPole* whpo, bool test, bool koryguj, bool fwd, int32_t od,
                                 int32_t ddo) {
    const bool bezGranicy = fwd ? ddo == MaxInt : od == 0;
    const bool mozePonowic = bezGranicy && !koryguj && !wh->PelnePokrycieSlotow;
    TWariantOperacji* const wariant = whpo ? whpo->wWariantu : nullptr;
    bool ponow = false;
    ResultOf_whpo_tTrwania wynik = PrzydzielRaz(wh, whpo, test, koryguj, fwd, od, ddo, mozePonowic, ponow);
    if (!ponow) return wynik;
    whpo->wWariantu = wariant;  // the first attempt tried the variants on the box
    struct PrzywrocLimit {
        THarm_RS* wh;
        ~PrzywrocLimit() { wh->PelnePokrycieSlotow = false; }
    } przywroc{wh};
    wh->PelnePokrycieSlotow = true;
    if (wh->Kontekst().LogWlaczony()) wh->Kontekst().LogTekst("PHPdHS - przydział ponowiony na wszystkich wolnych terminach");
    return PrzydzielRaz(wh, whpo, test, koryguj, fwd, od, ddo, false, ponow);
}

}  // namespace

THarm_RS::FunkcjaPrzydzialu THarm_RS::PrzedPrzydzialem = nullptr;

ResultOf_whpo_tTrwania THarm_RS::PrzydzielHPoleDoHStanowiskForward(THPole* whpo, bool test,
                                                                   bool KorygujListeWybranychWariantow, int32_t od,
                                                                   const THPole_B* whpoB_ogr,
                                                                   const std::vector<THPole_B>*) {
    int32_t ddo = (whpoB_ogr && !KorygujListeWybranychWariantow) ? whpoB_ogr->tRozp : MaxInt;
    try {
        if (PrzedPrzydzialem) PrzedPrzydzialem(*this, *whpo);
        return Przydziel(this, whpo, test, KorygujListeWybranychWariantow, true, od, ddo);
    } catch (const BladDanych&) {
        // A data error is a failed allocation; internal faults go on to the schedule's handler.
        Log(Kontekst(), "--------------------------------------------- błąd ----------PHPdHsF-------------------------");
        MapaTerminow.reset();
        ResultOf_whpo_tTrwania r;
        r.OK = false;
        return r;
    }
}

ResultOf_whpo_tTrwania THarm_RS::PrzydzielHPoleDoHStanowiskBackward(THPole* whpo, bool test,
                                                                    bool KorygujListeWybranychWariantow, bool,
                                                                    int32_t ddo, const THPole_B* whpoB_ogr,
                                                                    const std::vector<THPole_B>*) {
    int32_t od = (whpoB_ogr && !KorygujListeWybranychWariantow) ? whpoB_ogr->tZak : 0;
    try {
        if (PrzedPrzydzialem) PrzedPrzydzialem(*this, *whpo);
        return Przydziel(this, whpo, test, KorygujListeWybranychWariantow, false, od, ddo);
    } catch (const BladDanych&) {
        // A data error is a failed allocation; internal faults go on to the schedule's handler.
        Log(Kontekst(), "--------------------------------------------- błąd ----------PHPdHsB-------------------------");
        MapaTerminow.reset();
        ResultOf_whpo_tTrwania r;
        r.OK = false;
        return r;
    }
}

}  // namespace zorv
