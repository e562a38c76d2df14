// The production model built from the host's input record, in six steps:
// calendars, resources and operations, processes, joining processes, production
// orders, dates. The calendar, resource and order steps keep what they built when they
// fail; failures of the two process steps propagate to the intake.
//
// Every lookup that grows with the input goes through a hash map (workstations and
// workers through the production system's index, operations of the base process,
// relation records by their ends, input orders by identifier), and no walk recurses on
// host-controlled nesting or on the length of an operation chain.
#include <algorithm>
#include <deque>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "exchange/input_findings.h"
#include "exchange/records.h"
#include "model/calendars.h"
#include "model/production_program.h"
#include "model/production_system.h"
#include "util/random.h"
#include "util/run_control.h"

namespace zorv {

void SkladnikiModelu::UstawPodstaweCzasu(const PodstawaCzasu& pc) const {
    Kalendarze.Podstawa = pc;
    System.Podstawa = pc;
    Program.Podstawa = pc;
}

namespace {

// One stamped line of the run log, when there is a log.
void Log(const SkladnikiModelu& m, const std::string& s) {
    if (m.Obsluga) m.Obsluga->LogCzas(s);
}

TKalendarz* PierwszyKalendarz(const TBazaKalendarzy& baza) {
    return baza.ListaKalendarzy.empty() ? nullptr : baza.ListaKalendarzy.front().get();
}

std::string IdTekst(int32_t id) { return std::to_string(id); }

int32_t CoNajmniej1(int32_t v) { return v < 1 ? 1 : v; }

// A period appended directly to a list of a calendar made in this step (so the list is
// numbered 1, 2, 3 ... in order and the next number is its size + 1).
TOkres* DodajOkresKalendarza(ListaOkresow& lista, const std::string& prefiksId, bool pozytywny, int32_t od,
                             int32_t doCzasu, Currency wydajnosc, const PodstawaCzasu& pc) {
    auto o = std::make_unique<TOkres>();
    o->NrInstancji = static_cast<int32_t>(lista.size()) + 1;
    o->Id = prefiksId + std::to_string(o->NrInstancji);
    o->Pozytywny = pozytywny;
    o->Cykliczny = false;
    o->Wydajnosc = wydajnosc;
    o->SetPoczatekInt(od, pc);
    o->SetKoniecInt(doCzasu, pc);
    lista.push_back(std::move(o));
    return lista.back().get();
}

std::string NazwaPrzerwy(int32_t od, int32_t doCzasu) {
    return "Przerwa(" + std::to_string(od) + "-" + std::to_string(doCzasu) + ")";
}

// A workstation for a resource that has no calendar record: its own calendar with one
// non-working period [0, MaxInt), so the resource is never available.
TStanowisko* StanowiskoBezWolnychTerminow(const SkladnikiModelu& m, const std::string& id, const std::string& nazwa) {
    TKalendarz* k = m.Kalendarze.DodajKalendarz(nullptr);
    k->Id = id;
    k->Nazwa = id + "- brak wolnych terminów";
    k->DodajNowyOkres(k->Nazwa, false, 0, MaxInt, k->ListaOkresowNiecykl);
    TStanowisko* ws = m.System.DodajStanowisko(nullptr, k);
    ws->Id = id;
    ws->Nazwa = nazwa;
    ws->Pojemnosc = 1;
    return ws;
}

// The worker of that identifier, else the workstation, else nil.
ZASOB* ZasobZalezny(const TSystemProdukcyjny& sys, int32_t id) {
    std::string s = IdTekst(id);
    if (TPracownik* pr = sys.PracownikById(s)) return pr;
    return sys.StanowiskoById(s);
}

bool MaZasoby(const std::unique_ptr<TGrupa>& g) { return g && !ItemsOf(g->Zasoby).empty(); }

// Additional resource group of an operation, with every dependent group below it.
// Dependent groups are imported at the point where a recursive import would recurse,
// through an explicit stack, so the depth of the host's nesting does not matter.
void ImportGrupyDodatkowej(const SkladnikiModelu& m, TOperacjaTech* op, const TGrupa& grupa, bool zalezna,
                           TStanowisko* nadrzedny) {
    TSystemProdukcyjny& sys = m.System;
    struct Ramka {
        const TGrupa* g;
        size_t i;
        bool zalezna;
        TStanowisko* nadrzedny;  // dependent mode: the master; otherwise the current master
        TGrupaKompetencji* gk;
    };
    std::vector<Ramka> stos;
    stos.push_back({&grupa, 0, zalezna, zalezna ? nadrzedny : nullptr, nullptr});
    while (!stos.empty()) {
        size_t f = stos.size() - 1;
        const auto& zasoby = ItemsOf(stos[f].g->Zasoby);
        if (stos[f].i >= zasoby.size()) {
            stos.pop_back();
            continue;
        }
        const size_t i = stos[f].i++;
        const TZasob& z = *zasoby[i];
        const TGrupa& g = *stos[f].g;
        const std::string id = IdTekst(z.Id);
        const std::string idGrupy = IdTekst(g.Id);

        // the worker (with a workstation behind it)
        TPracownik* pr = sys.PracownikById(id);
        TStanowisko* ws = sys.StanowiskoById(id);
        if (!pr) {
            if (!ws) ws = StanowiskoBezWolnychTerminow(m, id, id + " dodatkowy");
            pr = sys.DodajPracownika(nullptr, ws->wKalendarza);
            pr->Id = ws->Id;
            pr->Nazwa = ws->Nazwa;
            pr->Pojemnosc = ws->Pojemnosc;
            if (!stos[f].zalezna) stos[f].nadrzedny = ws;
            ws->Kod = idGrupy;
        }

        // the competence group, on the first resource
        if (i == 0) {
            TGrupaKompetencji* gk = sys.DodajGrupeKompetencji(nullptr);
            gk->Id = idGrupy;
            gk->Nazwa = op->Id + "_" + idGrupy;
            if (stos[f].zalezna) gk->Zalezna = true;
            gk->ZasobNadrzedny = stos[f].nadrzedny;
            stos[f].gk = gk;
        }
        TGrupaKompetencji* gk = stos[f].gk;

        // the worker's membership, and the operation's requirement on the first
        TKompetencja* komp = pr->DodajKompetencje(pr, gk, 1);
        komp->LiczbaLubPriorytetMin = NajmniejZasobowGrupy(g);
        komp->LiczbaLubPriorytetMax = CoNajmniej1(g.Max);
        komp->ZamianaZasobow = g.Zamienne;
        komp->tWlasny = z.Czas;
        komp->tpzWlasny = z.CzasTpz;
        komp->WydajnoscAuto = g.WydajnoscAuto;
        gk->ListaKompetencji.push_back(komp);
        TKompetencja* listaZaleznych = komp;
        if (i == 0) {
            TKompetencja* wym = op->DodajKompetencje(pr, gk, 1, CoNajmniej1(g.Max), z.Czas, z.CzasTpz, 0);
            wym->LiczbaLubPriorytet = 1;
            wym->LiczbaLubPriorytetMin = NajmniejZasobowGrupy(g);
            wym->ZamianaZasobow = g.Zamienne;
            wym->WydajnoscAuto = g.WydajnoscAuto;
            listaZaleznych = wym;
        }
        if (MaZasoby(z.GrupaZalezna)) {
            for (const auto& dz : ItemsOf(z.GrupaZalezna->Zasoby))
                if (ZASOB* zr = ZasobZalezny(m.System, dz->Id)) listaZaleznych->ListaZasobowZaleznych.push_back(zr);
            TStanowisko* master = stos[f].nadrzedny;
            stos.push_back({z.GrupaZalezna.get(), 0, true, master, nullptr});
        }
    }
}

// Half-to-even rounding of a four-decimal percentage to an integer, exactly.
int32_t ProcentZaokraglony(Currency c) {
    int64_t q = c.raw / Currency::Scale;
    int64_t r = c.raw % Currency::Scale;
    const int64_t pol = Currency::Scale / 2;
    if (r > pol || (r == pol && (q & 1))) ++q;
    else if (r < -pol || (r == -pol && (q & 1))) --q;
    return Clamp32(q);
}

void ZapiszDaneRelacji(TOperacjaTech* op, const TRelacja& r) {
    int32_t procent = ProcentZaokraglony(r.Procent);
    for (auto& w : op->ListaWariantow) {
        w->NastepnaPoProcentach = procent;
        w->NastepnaOpoznienie = r.Opoznienie;
    }
    op->Nastepna_TypRelacji = r.Typ;
}

}  // namespace

// ---------------------------------------------------------------- calendars

void TBazaKalendarzy::DaneZ_JSON_Corvane(const TDaneWejsciowe& dane, const SkladnikiModelu& m) {
    try {
        if (!dane.Kalendarz) return;  // no calendar section
        TSystemProdukcyjny& sys = m.System;
        for (const auto& zk : dane.Kalendarz->Items) {
            const std::string id = IdTekst(zk->Id);
            TKalendarz* k = DodajKalendarz(nullptr);
            k->Id = id;
            k->Nazwa = "Kalendarz zasobu " + id;
            TStanowisko* ws = sys.StanowiskoById(id);
            if (!ws) {
                ws = sys.DodajStanowisko(nullptr, nullptr);
                ws->Id = id;
                ws->Nazwa = id;
            }
            // A capacity below 1 counts as 1 (exchange/input_findings.h).
            ws->Pojemnosc = PojemnoscZasobu(*zk);
            ws->wKalendarza = k;

            // The free periods as the engine can use them: in time order, disjoint, longer
            // than zero and with a positive efficiency; the others leave their time
            // non-working (exchange/input_findings.h). A well-formed list is unchanged.
            const std::vector<OkresPracy> wolne = OkresyPracy(*zk);
            int32_t poprzedniKoniec = 0;
            for (size_t i = 0; i < wolne.size(); ++i) {
                const OkresPracy& cw = wolne[i];
                if (i + 1 == wolne.size() && cw.doCzasu > koniec) koniec = cw.doCzasu;
                TOkres* o = DodajOkresKalendarza(k->ListaOkresowPozytywnych_Wydajnosci, "OPN", true, cw.od,
                                                 cw.doCzasu, cw.wydajnosc, Podstawa);
                o->Nazwa = "OkresPNc_" + std::to_string(o->NrInstancji);
                if (poprzedniKoniec < cw.od) {
                    TOkres* p = DodajOkresKalendarza(k->ListaOkresowNiecykl, "ON", false, poprzedniKoniec, cw.od,
                                                     Currency::FromInt(0), Podstawa);
                    p->Nazwa = NazwaPrzerwy(poprzedniKoniec, cw.od);
                }
                poprzedniKoniec = cw.doCzasu;
            }
            TOkres* p = DodajOkresKalendarza(k->ListaOkresowNiecykl, "ON", false, poprzedniKoniec, MaxInt,
                                             Currency::FromInt(0), Podstawa);
            p->Nazwa = NazwaPrzerwy(poprzedniKoniec, MaxInt);
        }
    } catch (...) {
        Log(m, "błąd! (BazaKalendarzy.DaneZ_JSON_Corvane)");
    }
}

// ---------------------------------------------------------------- resources and operations

void TSystemProdukcyjny::DaneZ_JSON_Corvane(const TDaneWejsciowe& dane, const SkladnikiModelu& m) {
    try {
        Log(m, "/TSystemProdukcyjny.DaneZ_JSON_Corvane");
        TProgramProdukcji& prog = m.Program;
        TProcesTech* baza = prog.DodajProcesT(nullptr, false, false, true);
        Log(m, "dodany proces podstawowy. zleceń do planowania, do przetworzenia: " +
                        std::to_string(ItemsOf(dane.ZleceniaDoPlan).size()));

        // An operation whose Id an earlier operation to plan already has is left out: the
        // output names operations by Id only (exchange/input_findings.h).
        std::unordered_set<int32_t> idOperacji;
        for (const auto& zl : ItemsOf(dane.ZleceniaDoPlan)) {
            const std::string idZlecenia = IdTekst(zl->Id).substr(0, 20);
            for (const auto& opIn : ItemsOf(zl->OperacjeDoPlanowania)) {
                if (!idOperacji.insert(opIn->Id).second) continue;
                TOperacjaTech* op = baza->DodajOperacje(false);
                op->Id = IdTekst(opIn->Id);
                op->Kod = op->Id;
                op->Nazwa = "Operacja" + op->Id;
                op->Preemption = opIn->Podzielnosc;
                op->Resumability = !opIn->Podzielnosc;
                op->CorvaneKrytyczna = opIn->Krytyczna;
                op->CorvanePunktKontrolny = opIn->PunktKontrolny;
                op->CorvaneId_GrupaWiodaca = opIn->Id_GrupaWiodaca;
                op->CorvaneDataStartMin = opIn->DataStartMin;
                op->CorvaneDataStartMax = opIn->DataStartMax;
                op->CorvaneDataStopMax = opIn->DataStopMax;
                op->CorvaneZaplanowana = false;
                op->CorvaneZlecenie = idZlecenia;

                const auto& grupy = ItemsOf(opIn->GrupyZasobow);
                for (size_t gi = 0; gi < grupy.size(); ++gi) {
                    const TGrupa& g = *grupy[gi];
                    if (gi > 0) {
                        ImportGrupyDodatkowej(m, op, g, false, nullptr);
                        continue;
                    }
                    // the main group: one variant per workstation
                    op->LiczbaZasobowMin = NajmniejZasobowGrupy(g);
                    op->LiczbaZasobowMax = CoNajmniej1(g.Max);
                    op->ZamianaZasobow = g.Zamienne;
                    op->WydajnoscAuto = g.WydajnoscAuto;
                    const std::string idGrupy = IdTekst(g.Id);
                    for (const auto& z : ItemsOf(g.Zasoby)) {
                        const std::string id = IdTekst(z->Id);
                        TStanowisko* ws = StanowiskoById(id);
                        if (!ws) ws = StanowiskoBezWolnychTerminow(m, id, id);
                        ws->Kod = idGrupy;
                        ws->BuforCzasowyPrzed = z->BuforPrzed;
                        ws->BuforCzasowyPo = z->BuforPo;
                        TWariantOperacji* w = op->DodajUsunWariant(ws, true);
                        w->t = z->Czas;
                        w->tpz = z->CzasTpz;
                        w->ID_zewnetrzny = static_cast<double>(g.Id);
                        if (MaZasoby(z->GrupaZalezna)) {
                            for (const auto& dz : ItemsOf(z->GrupaZalezna->Zasoby))
                                if (ZASOB* zr = ZasobZalezny(m.System, dz->Id)) w->ListaZasobowZaleznych.push_back(zr);
                            ImportGrupyDodatkowej(m, op, *z->GrupaZalezna, true, ws);
                        }
                    }
                }
            }
        }

        // Already planned operations: one process "z" per planned resource. A planned
        // operation without planned resources is left out entirely (it names no
        // resource, so there is nothing to block and nothing to report).
        const auto& zaplanowane = ItemsOf(dane.OperacjeZaplanowane);
        Log(m, "odczyt operacji zaplanowanych w liczbie: " + std::to_string(zaplanowane.size()));
        TKalendarz* domyslny = PierwszyKalendarz(m.Kalendarze);
        for (const auto& oz : zaplanowane) {
            for (const auto& zz : ItemsOf(oz->ZasobyZaplanowane)) {
                TProcesTech* p = prog.DodajProcesT(nullptr, false, false, true);
                p->Nazwa = "z";
                const std::string id = IdTekst(zz->Id);
                TStanowisko* ws = StanowiskoById(id);
                if (!ws) {
                    ws = DodajStanowisko(nullptr, domyslny);
                    ws->Id = id;
                    ws->Nazwa = id;
                }
                TOperacjaTech* op = p->DodajOperacje(false);
                op->Id = IdTekst(oz->Id);
                op->Kod = op->Id;
                op->Nazwa = "Operacja zaplanowana " + op->Id;
                op->Preemption = false;
                op->CorvaneZaplanowana = true;
                op->CorvaneDataStart = zz->DataStart;
                op->CorvaneDataStop = zz->DataStop;
                op->CorvaneZlecenie = "b";
                TWariantOperacji* w = op->DodajUsunWariant(ws, true);
                w->t = Clamp32(static_cast<int64_t>(zz->DataStop) - zz->DataStart);
            }
        }
        prog.ZmianaStrukturyOperacji();
    } catch (...) {
        m.Program.ZmianaStrukturyOperacji();
        Log(m, "błąd! (SystemProdukcyjny.DaneZ_JSON_Corvane)");
    }
}

// ---------------------------------------------------------------- relations and processes

void TProgramProdukcji::ProcesyT_JSON_Corvane(const TDaneWejsciowe& dane) {
    // The base process is the first process; reading its first operation fails (as a
    // data error) when there is nothing to plan.
    if (ListaProcesowT.empty()) throw BladDanych("ProcesyT_JSON_Corvane: brak procesu podstawowego");
    TProcesTech* baza = ListaProcesowT.front().get();
    if (baza->ListaOperacjiTechnol.empty())
        throw BladDanych("ProcesyT_JSON_Corvane: brak operacji do zaplanowania (proces podstawowy jest pusty)");

    const auto& relacje = ItemsOf(dane.Relacje);

    // The base process's operations, taken out so that operations leave it in O(1):
    // an operation is "still in the base process" while its flag is set.
    std::vector<std::unique_ptr<TOperacjaTech>> ops = std::move(baza->ListaOperacjiTechnol);
    baza->ListaOperacjiTechnol.clear();
    ZmianaStrukturyOperacji();
    const size_t n = ops.size();
    std::vector<char> wBazie(n, 1);
    size_t pozostalo = n;
    // Operations of one Id form a list in base order (head in the map, links in
    // `nastepnyTenSamId`); the head moves past the ones that left the base process.
    constexpr size_t BRAK = SIZE_MAX;
    std::unordered_map<std::string, size_t> glowa;
    glowa.reserve(n);
    std::vector<size_t> nastepnyTenSamId(n, BRAK);
    {
        std::unordered_map<std::string, size_t> ogon;
        ogon.reserve(n);
        for (size_t i = 0; i < n; ++i) {
            auto [it, nowy] = ogon.try_emplace(ops[i]->Id, i);
            if (nowy) glowa.emplace(ops[i]->Id, i);
            else {
                nastepnyTenSamId[it->second] = i;
                it->second = i;
            }
        }
    }
    std::vector<std::pair<bool, int32_t>> idLiczba(n);  // the Id as an integer, when it is one
    for (size_t i = 0; i < n; ++i) idLiczba[i].first = TryStrToInt(ops[i]->Id, idLiczba[i].second);
    // first operation with that Id still in the base process (OpTechWgId on it)
    auto pierwszaWBazie = [&](const std::string& id) -> size_t {
        auto it = glowa.find(id);
        if (it == glowa.end()) return BRAK;
        size_t& i = it->second;
        while (i != BRAK && !wBazie[i]) i = nastepnyTenSamId[i];
        return i;
    };

    // relations between operations of the base process
    for (const auto& r : relacje) {
        size_t ip = pierwszaWBazie(IdTekst(r->OperacjaPod));
        size_t in = pierwszaWBazie(IdTekst(r->OperacjaNad));
        if (ip == BRAK || in == BRAK) continue;
        TRelacjaOperacji* ro = DodajRelacjeOperacji(*r, ops[ip].get(), ops[in].get());
        ops[ip]->ListaRelacji_Nastepniki.push_back(ro);
        ops[in]->ListaRelacji_Poprzedniki.push_back(ro);
    }

    // chains. Only the first relation record naming an operation is followed.
    std::unordered_map<int32_t, size_t> pierwszaWgPod, pierwszaWgNad;
    pierwszaWgPod.reserve(relacje.size());
    pierwszaWgNad.reserve(relacje.size());
    for (size_t i = 0; i < relacje.size(); ++i) {
        pierwszaWgPod.emplace(relacje[i]->OperacjaPod, i);
        pierwszaWgNad.emplace(relacje[i]->OperacjaNad, i);
    }
    auto zabierz = [&](size_t i) {
        wBazie[i] = 0;
        --pozostalo;
    };
    size_t kursor = 0;
    while (pozostalo > 0) {
        while (!wBazie[kursor]) ++kursor;
        const size_t i0 = kursor;
        zabierz(i0);
        TProcesTech* p = DodajProcesT(nullptr, false, false, true);
        std::deque<size_t> lancuch{i0};

        // successors: append and continue; the relation's data goes onto the operation
        // it leads from
        size_t biezaca = i0;
        while (idLiczba[biezaca].first) {
            auto it = pierwszaWgPod.find(idLiczba[biezaca].second);
            if (it == pierwszaWgPod.end()) break;
            const TRelacja& r = *relacje[it->second];
            size_t nast = pierwszaWBazie(IdTekst(r.OperacjaNad));
            if (nast == BRAK) break;
            zabierz(nast);
            lancuch.push_back(nast);
            ZapiszDaneRelacji(ops[biezaca].get(), r);
            biezaca = nast;
        }
        // predecessors: insert at the front and continue
        biezaca = i0;
        while (pozostalo > 0 && idLiczba[biezaca].first) {
            auto it = pierwszaWgNad.find(idLiczba[biezaca].second);
            if (it == pierwszaWgNad.end()) break;
            const TRelacja& r = *relacje[it->second];
            size_t poprz = pierwszaWBazie(IdTekst(r.OperacjaPod));
            if (poprz == BRAK) break;
            zabierz(poprz);
            lancuch.push_front(poprz);
            ZapiszDaneRelacji(ops[poprz].get(), r);
            biezaca = poprz;
        }
        p->ListaOperacjiTechnol.reserve(lancuch.size());
        for (size_t i : lancuch) {
            ops[i]->wProcesuT = p;
            p->ListaOperacjiTechnol.push_back(std::move(ops[i]));
        }
    }

    // the base process goes
    ListaProcesowT.erase(ListaProcesowT.begin());
    ZmianaStrukturyOperacji();

    // forks and joins, counted over all relation records of the input
    std::unordered_map<int32_t, int32_t> liczbaNastepnikow, liczbaPoprzednikow;  // i and j
    liczbaNastepnikow.reserve(relacje.size());
    liczbaPoprzednikow.reserve(relacje.size());
    for (const auto& r : relacje) {
        ++liczbaNastepnikow[r->OperacjaPod];
        ++liczbaPoprzednikow[r->OperacjaNad];
    }
    auto licznik = [](const std::unordered_map<int32_t, int32_t>& m, const TOperacjaTech* op) {
        int32_t v = 0;
        if (!TryStrToInt(op->Id, v)) return 0;
        auto it = m.find(v);
        return it == m.end() ? 0 : it->second;
    };
    std::vector<TOperacjaTech*> nieplanowane;
    for (const auto& p : ListaProcesowT)
        for (const auto& op : p->ListaOperacjiTechnol)
            if (!op->CorvaneZaplanowana) nieplanowane.push_back(op.get());

    // The splits of one pass, taken one run of operations of the same current process at
    // a time: splitting the process at each marked operation in turn, as PodzielProcesT
    // does, is the same as cutting it once at every point, with the pieces made in order.
    auto przebieg = [&](bool odOperacji) {
        const auto& mapa = odOperacji ? liczbaPoprzednikow : liczbaNastepnikow;
        size_t a = 0;
        while (a < nieplanowane.size()) {
            TProcesTech* p = nieplanowane[a]->wProcesuT;
            size_t b = a;
            while (b < nieplanowane.size() && nieplanowane[b]->wProcesuT == p) ++b;
            std::vector<size_t> punkty;
            const size_t rozmiar = p->ListaOperacjiTechnol.size();
            size_t poz = 0;  // the run's operations appear in the process in the same order
            for (size_t k = a; k < b; ++k) {
                while (poz < rozmiar && p->ListaOperacjiTechnol[poz].get() != nieplanowane[k]) ++poz;
                if (poz == rozmiar) break;
                if (licznik(mapa, nieplanowane[k]) <= 1) continue;
                size_t punkt = odOperacji ? poz : poz + 1;
                if (punkt == 0 || punkt >= rozmiar) continue;  // first opens / last closes already
                if (!punkty.empty() && punkt <= punkty.back()) continue;
                punkty.push_back(punkt);
            }
            if (!punkty.empty()) {
                auto& zrodlo = p->ListaOperacjiTechnol;
                for (size_t s = 0; s < punkty.size(); ++s) {
                    size_t od = punkty[s];
                    size_t doK = s + 1 < punkty.size() ? punkty[s + 1] : rozmiar;
                    TProcesTech* kawalek = DodajProcesT(nullptr, true, false, true);
                    kawalek->ListaOperacjiTechnol.reserve(doK - od);
                    for (size_t k = od; k < doK; ++k) {
                        zrodlo[k]->wProcesuT = kawalek;
                        kawalek->ListaOperacjiTechnol.push_back(std::move(zrodlo[k]));
                    }
                }
                zrodlo.resize(punkty.front());
                ZmianaStrukturyOperacji();
            }
            a = b;
        }
    };
    przebieg(true);   // j > 1: the operation opens a new process
    przebieg(false);  // i > 1: the operation closes its process

    // process links, by Kod of the last operation
    // relation records by predecessor, in input order: first record in the map, the
    // following ones linked
    std::unordered_map<int32_t, size_t> pierwszaRelacjaPod;
    pierwszaRelacjaPod.reserve(relacje.size());
    std::vector<size_t> nastepnaRelacjaPod(relacje.size(), BRAK);
    {
        std::unordered_map<int32_t, size_t> ostatnia;
        ostatnia.reserve(relacje.size());
        for (size_t i = 0; i < relacje.size(); ++i) {
            auto [it, nowy] = ostatnia.try_emplace(relacje[i]->OperacjaPod, i);
            if (nowy) pierwszaRelacjaPod.emplace(relacje[i]->OperacjaPod, i);
            else {
                nastepnaRelacjaPod[it->second] = i;
                it->second = i;
            }
        }
    }
    const size_t liczbaProcesow = ListaProcesowT.size();
    for (size_t pi = 0; pi < liczbaProcesow; ++pi) {
        TProcesTech* p = ListaProcesowT[pi].get();
        if (p->ListaOperacjiTechnol.empty()) continue;
        const TOperacjaTech* ostatnia = p->ListaOperacjiTechnol.back().get();
        if (ostatnia->CorvaneZaplanowana) continue;
        // OperacjaPod equals the Kod: the Kod must be the decimal text of that integer
        int32_t kod = 0;
        if (!TryStrToInt(ostatnia->Kod, kod) || IdTekst(kod) != ostatnia->Kod) continue;
        auto it = pierwszaRelacjaPod.find(kod);
        if (it == pierwszaRelacjaPod.end()) continue;
        for (size_t ri = it->second; ri != BRAK; ri = nastepnaRelacjaPod[ri]) {
            TOperacjaTech* opn = OpTechById(IdTekst(relacje[ri]->OperacjaNad));
            // A successor planned by the host is fixed and belongs to a blocked order, which is
            // never inserted: a link to it would take this process out of the orders to plan
            // and its operations would never be planned. Such a relation is ignored, as one
            // from a planned predecessor is.
            if (!opn || opn->CorvaneZaplanowana) continue;
            TProcesTech* q = opn->wProcesuT;
            q->ListaPoprzednikowProcesu.push_back(p);
            p->ListaNastepnikowProcesu.push_back(q);
        }
    }

    // numbering: processes P1, P2 ... in list order, operations 10, 20 ... within a process
    NadajNoweNumeryProcesomT();
    for (const auto& p : ListaProcesowT)
        for (size_t k = 0; k < p->ListaOperacjiTechnol.size(); ++k)
            p->ListaOperacjiTechnol[k]->NrOperacji = static_cast<int32_t>((k + 1) * 10);
    // warnings about unreachable planned operations are interactive only: none here
}

// ---------------------------------------------------------------- joining processes

void TProgramProdukcji::ProcesyT_Corvane_UzupelnianieStruktur(const TDaneWejsciowe& dane, const SkladnikiModelu& m) {
    // terminal processes by the order their last operation belongs to, in list order
    std::unordered_map<int32_t, std::vector<TProcesTech*>> koncowe;
    for (const auto& p : ListaProcesowT) {
        if (!p->ListaNastepnikowProcesu.empty()) continue;
        if (p->ListaOperacjiTechnol.empty()) throw BladDanych("ProcesyT_Corvane_UzupelnianieStruktur: pusty proces " + p->Id);
        koncowe[StrToIntDef(p->ListaOperacjiTechnol.back()->CorvaneZlecenie, -1)].push_back(p.get());
    }
    std::vector<TProcesTech*> laczace;
    for (const auto& zl : ItemsOf(dane.ZleceniaDoPlan)) {
        auto it = koncowe.find(zl->Id);
        if (it == koncowe.end() || it->second.size() < 2) continue;
        TProcesTech* j = DodajProcesT(nullptr, false, false, true);
        j->Id += "xP";
        TOperacjaTech* op = j->DodajOperacje(false);
        op->CorvaneZlecenie = IdTekst(zl->Id).substr(0, 20);
        op->CorvaneDataStopMax = zl->DataStopMax;
        for (TProcesTech* p : it->second) {
            j->ListaPoprzednikowProcesu.push_back(p);
            p->ListaNastepnikowProcesu.push_back(j);
        }
        // the collected processes now have a successor; the joining process is terminal
        it->second.assign(1, j);
        laczace.push_back(j);
    }
    if (laczace.empty()) return;
    TStanowisko* wirtualny = m.System.DodajStanowisko(nullptr, PierwszyKalendarz(m.Kalendarze));
    wirtualny->Pojemnosc = 65535;
    wirtualny->Nazwa = "wirtualny";
    wirtualny->Symbol = "w";
    for (TProcesTech* j : laczace) {
        TWariantOperacji* w = j->ListaOperacjiTechnol.front()->DodajUsunWariant(wirtualny, true);
        w->t = 0;
        w->tpz = 0;
        w->Koszt = 0;
    }
}

// ---------------------------------------------------------------- production orders

void TProgramProdukcji::ZleceniaP_JSON_Corvane(const TDaneWejsciowe& dane, const SkladnikiModelu& m) {
    try {
        std::unordered_map<std::string, const TZlecenie*> zlecenia;
        for (const auto& zl : ItemsOf(dane.ZleceniaDoPlan)) zlecenia.emplace(IdTekst(zl->Id), zl.get());

        const size_t liczbaProcesow = ListaProcesowT.size();  // orders add no processes
        for (size_t pi = 0; pi < liczbaProcesow; ++pi) {
            TProcesTech* p = ListaProcesowT[pi].get();
            if (p->ListaOperacjiTechnol.empty()) continue;
            const TOperacjaTech* pierwsza = p->ListaOperacjiTechnol.front().get();
            if (pierwsza->CorvaneZaplanowana || !p->ListaNastepnikowProcesu.empty()) continue;
            auto it = zlecenia.find(pierwsza->CorvaneZlecenie);
            if (it == zlecenia.end()) continue;  // every operation to plan comes from an input order
            const TZlecenie& zl = *it->second;
            TZlecenieProd* z = DodajZlecenieP(p, nullptr, false);
            z->Id = IdTekst(zl.Id);
            z->Nazwa = z->Id;
            z->StrategiaHarm = zl.Strategia;
            z->SetReleaseDate(0, Podstawa);
            z->SetDueDate(zl.DataStopMax, Podstawa);
            z->Status = 'p';
            z->Priorytet = zl.Priorytet;
            z->KolorNaGancie = (static_cast<uint32_t>(Random(256)) << 16) | (static_cast<uint32_t>(Random(256)) << 8) |
                               static_cast<uint32_t>(Random(256));
        }

        if (!ItemsOf(dane.OperacjeZaplanowane).empty()) {
            for (size_t pi = 0; pi < liczbaProcesow; ++pi) {
                TProcesTech* p = ListaProcesowT[pi].get();
                if (p->ListaOperacjiTechnol.empty()) continue;
                const TOperacjaTech* pierwsza = p->ListaOperacjiTechnol.front().get();
                if (!pierwsza->CorvaneZaplanowana) continue;
                TZlecenieProd* z = DodajZlecenieP(p, nullptr, false);
                z->Id = pierwsza->Id;
                z->StrategiaHarm = "Forward";
                z->SetReleaseDate(pierwsza->CorvaneDataStart, Podstawa);
                z->SetDueDate(pierwsza->CorvaneDataStop, Podstawa);
                z->Nazwa = p->Id;
                z->Status = 'b';
            }
        }
    } catch (...) {
        Log(m, "błąd! (TProgramProdukcji.ZleceniaP_JSON_Corvane)");
    }
}

}  // namespace zorv
