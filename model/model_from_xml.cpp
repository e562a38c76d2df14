// The production model built from the host's XML exchange file (exchange/xml_input.h):
// calendars and workstations, operations with their variants and worker groups, the
// operations already planned, processes cut from the relations, production orders.
//
// The rules differ from the JSON input's where the two files differ in meaning:
// - a workstation's free time is a list of intervals read with a running end (an interval
//   starting before the running end only moves the end, backwards too), and its
//   efficiency scales the nominal times instead of stretching them over the calendar;
// - every operation to plan may be divided (Preemption);
// - already planned operations go into the same chains as the operations to plan;
// - a process ends after an operation that precedes two or more operations; nothing
//   starts a process before an operation with two predecessors;
// - a worker group names workstations; each gives one worker of its name and calendar,
//   shared by every operation that needs it;
// - an order takes its Zlecenie by the whole identifier, and a process of planned
//   operations only becomes an order of its own, fixed at the planned times.
// Lookups that grow with the input go through hash maps, and no walk recurses on the
// length of a chain.
#include <algorithm>
#include <deque>
#include <unordered_map>
#include <unordered_set>

#include "exchange/xml_input.h"
#include "model/calendars.h"
#include "model/production_program.h"
#include "model/production_system.h"
#include "util/arith.h"
#include "util/dialogs.h"
#include "util/run_control.h"

namespace zorv {

namespace {

void Log(const SkladnikiModelu& m, const std::string& s) {
    if (m.Obsluga) m.Obsluga->LogCzas(s);
}

TKalendarz* PierwszyKalendarz(const TBazaKalendarzy& baza) {
    return baza.ListaKalendarzy.empty() ? nullptr : baza.ListaKalendarzy.front().get();
}

// A non-working, non-cyclic period [od, doCzasu) appended to the calendar's list.
void DodajPrzerwe(TKalendarz* k, int32_t od, int32_t doCzasu, const PodstawaCzasu& pc) {
    auto& lista = k->ListaOkresowNiecykl;
    auto o = std::make_unique<TOkres>();
    o->NrInstancji = static_cast<int32_t>(lista.size()) + 1;
    o->Id = "ON" + std::to_string(o->NrInstancji);
    o->Nazwa = "Przerwa(" + std::to_string(od) + "-" + std::to_string(doCzasu) + ")";
    o->Pozytywny = false;
    o->Cykliczny = false;
    o->Wydajnosc = Currency::FromInt(0);
    o->SetPoczatekInt(od, pc);
    o->SetKoniecInt(doCzasu, pc);
    lista.push_back(std::move(o));
}

// The workstation of that identifier, created with the base's first calendar when there is
// none (named after the identifier, or as given).
TStanowisko* StanowiskoLubNowe(const SkladnikiModelu& m, const std::string& id, const std::string& nazwa) {
    if (TStanowisko* ws = m.System.StanowiskoById(id)) return ws;
    TStanowisko* ws = m.System.DodajStanowisko(nullptr, PierwszyKalendarz(m.Kalendarze));
    ws->Id = id;
    ws->Nazwa = nazwa;
    return ws;
}

}  // namespace

// ---------------------------------------------------------------- calendars and workstations

void TBazaKalendarzy::DaneZ_XML_Corvane(const TDaneXML& dane, const SkladnikiModelu& m) {
    if (!dane.MaKalendarz) return;
    if (dane.Zasoby.empty()) Dialogi().Komunikat("Odczyt XML: brak danych w sekcji 'Kalendarz'", "");
    TSystemProdukcyjny& sys = m.System;
    for (const TDaneXML::Zasob& z : dane.Zasoby) {
        TStanowisko* ws = sys.StanowiskoById(z.Id);
        if (!ws) {
            ws = sys.DodajStanowisko(nullptr, nullptr);
            ws->Id = z.Id;
            ws->Nazwa = z.Id;
        }
        ws->Workcenter = z.Rodzaj;
        // A capacity below 1 would leave the workstation unable to carry anything: it
        // counts as 1, as in the JSON input.
        ws->Pojemnosc = std::max(1, z.Pojemnosc);
        if (z.Wydajnosc) ws->Wydajnosc = *z.Wydajnosc;

        TKalendarz* k = DodajKalendarz(nullptr);
        k->Id = z.Id;
        k->Nazwa = "Kalendarz zasobu " + z.Id;
        ws->wKalendarza = k;

        // Non-working time: the gaps the free intervals leave, read with a running end v.
        int32_t v = 0;
        for (const TDaneXML::CzasWolny& c : z.Wolne) {
            if (v < c.Od) DodajPrzerwe(k, v, c.Od, Podstawa);
            v = c.Do;
        }
        DodajPrzerwe(k, v, MaxInt, Podstawa);
    }
}

// ---------------------------------------------------------------- operations and resources

int32_t TSystemProdukcyjny::DaneZ_XML_Corvane(const TDaneXML& dane, const SkladnikiModelu& m) {
    DaneZ = "XML-Corvane ver. ze zleceniami";
    if (dane.MaZlecenia && dane.Zlecenia.empty()) Dialogi().Komunikat("Odczyt XML: brak zleceń do planowania!", "");
    TProgramProdukcji& prog = m.Program;
    TProcesTech* baza = prog.DodajProcesT(nullptr, false, false, true);

    // An operation whose Id an earlier operation to plan already has is left out: the
    // output names operations by Id only, and relations could not tell the two apart.
    std::unordered_set<int32_t> idOperacji;
    size_t pominiete = 0;
    for (const TDaneXML::Zlecenie& zl : dane.Zlecenia) {
        for (const TDaneXML::Operacja& opIn : zl.Operacje) {
            if (!idOperacji.insert(opIn.Id).second) {
                ++pominiete;
                continue;
            }
            TOperacjaTech* op = baza->DodajOperacje(false);
            op->Id = std::to_string(opIn.Id);
            op->Kod = op->Id;
            op->Nazwa = "Operacja" + op->Id;
            op->Preemption = true;
            op->CorvaneZaplanowana = false;
            op->CorvaneZlecenie = zl.Id.substr(0, 20);

            for (size_t gi = 0; gi < opIn.Grupy.size(); ++gi) {
                const TDaneXML::Grupa& g = opIn.Grupy[gi];
                if (gi == 0) {
                    // the alternative workstations, one variant each
                    for (const TDaneXML::ZasobGrupy& zg : g.Zasoby) {
                        TStanowisko* ws = StanowiskoLubNowe(m, zg.Id, zg.Id);
                        TWariantOperacji* w = op->DodajUsunWariant(ws, true);
                        w->t = CzasZWydajnoscia(zg.Czas.value_or(0), ws->Wydajnosc);
                    }
                    continue;
                }
                // the workers the operation needs besides: one competence group per group,
                // its members the workers of the listed workstations
                TGrupaKompetencji* gk = nullptr;
                for (size_t i = 0; i < g.Zasoby.size(); ++i) {
                    // A workstation the file does not know is made as for the first group,
                    // so the worker has a calendar and a name.
                    TStanowisko* ws = StanowiskoLubNowe(m, g.Zasoby[i].Id, g.Zasoby[i].Id);
                    if (i == 0) {
                        gk = DodajGrupeKompetencji(nullptr);
                        gk->Id = op->Id + "_" + g.Id;
                        gk->Nazwa = gk->Id;
                    }
                    // One worker per workstation, whatever the number of operations that
                    // need it: the worker's capacity binds all of them.
                    TPracownik* pr = PracownikById(ws->Nazwa);
                    if (!pr) {
                        pr = DodajPracownika(nullptr, ws->wKalendarza);
                        pr->Id = ws->Nazwa;
                        pr->Nazwa = ws->Nazwa;
                    }
                    // A workstation listed twice in the group: its worker joined the group
                    // already, with the competence it got last (O(1), where a search of a
                    // worker's competences would grow with the plant).
                    if (pr->ListaKompetencji.empty() || pr->ListaKompetencji.back()->wGrupyKompetencji != gk) {
                        TKompetencja* komp = pr->DodajKompetencje(pr, gk, 1);
                        gk->ListaKompetencji.push_back(komp);
                    }
                    if (i == 0) op->DodajKompetencje(pr, gk, 1, 1, -1, -1, 0);
                }
            }
        }
    }
    if (pominiete) Log(m, "pominięto operacji o powtórzonym ID: " + std::to_string(pominiete));

    // Already planned operations, in the same process: they join the chains their
    // relations name.
    for (const TDaneXML::Zaplanowana& oz : dane.Zaplanowane) {
        TOperacjaTech* op = baza->DodajOperacje(false);
        op->Id = std::to_string(oz.Id);
        op->Kod = op->Id;
        op->Nazwa = "Operacja" + op->Id;
        op->Preemption = true;
        op->CorvaneZaplanowana = true;
        TStanowisko* ws = oz.Zasob ? StanowiskoLubNowe(m, *oz.Zasob, *oz.Zasob)
                                   : StanowiskoLubNowe(m, "00000", "00000zasób nieznany");
        op->CorvaneDataStart = oz.DataStart;
        op->CorvaneDataStop = oz.DataStop;
        TWariantOperacji* w = op->DodajUsunWariant(ws, true);
        w->t = Clamp32(std::max<int64_t>(0, int64_t(oz.DataStop) - oz.DataStart));
    }
    prog.ZmianaStrukturyOperacji();
    return static_cast<int32_t>(ListaStanowisk.size());
}

// ---------------------------------------------------------------- processes

void TProgramProdukcji::ProcesyT_XML_Corvane(const TDaneXML& dane, const SkladnikiModelu& m) {
    if (ListaProcesowT.empty()) throw BladDanych("ProcesyT_XML_Corvane: brak procesu podstawowego");
    TProcesTech* baza = ListaProcesowT.front().get();
    const auto& rel = dane.Relacje;

    // The base process's operations, taken out so that they leave it in O(1); an operation
    // is still in the base process while its flag is set.
    std::vector<std::unique_ptr<TOperacjaTech>> ops = std::move(baza->ListaOperacjiTechnol);
    baza->ListaOperacjiTechnol.clear();
    ZmianaStrukturyOperacji();
    const size_t n = ops.size();
    constexpr size_t BRAK = SIZE_MAX;
    std::vector<char> wBazie(n, 1);
    // operations of one Id in base order: the first still in the base process
    std::unordered_map<int32_t, size_t> glowa;
    std::vector<size_t> nastepnyTenSamId(n, BRAK);
    std::vector<int32_t> id(n, 0);
    {
        std::unordered_map<int32_t, size_t> ogon;
        for (size_t i = 0; i < n; ++i) {
            id[i] = StrToIntDef(ops[i]->Id, 0);
            auto [it, nowy] = ogon.try_emplace(id[i], i);
            if (nowy) glowa.emplace(id[i], i);
            else {
                nastepnyTenSamId[it->second] = i;
                it->second = i;
            }
        }
    }
    auto pierwszaWBazie = [&](int32_t szukany) -> size_t {
        auto it = glowa.find(szukany);
        if (it == glowa.end()) return BRAK;
        size_t& i = it->second;
        while (i != BRAK && !wBazie[i]) i = nastepnyTenSamId[i];
        return i;
    };
    // the first relation naming an operation as predecessor, and as successor
    std::unordered_map<int32_t, size_t> pierwszaWgPod, pierwszaWgNad;
    std::unordered_map<int32_t, int32_t> liczbaNastepnikow;
    for (size_t i = 0; i < rel.size(); ++i) {
        pierwszaWgPod.emplace(rel[i].Pod, i);
        pierwszaWgNad.emplace(rel[i].Nad, i);
        ++liczbaNastepnikow[rel[i].Pod];
    }
    auto procent = [&](size_t i, int32_t p) {
        for (auto& w : ops[i]->ListaWariantow) w->NastepnaPoProcentach = p;
    };

    // chains: each follows only the first relation naming its operation
    size_t pozostalo = n, kursor = 0;
    while (pozostalo > 0) {
        while (!wBazie[kursor]) ++kursor;
        const size_t i0 = kursor;
        wBazie[i0] = 0;
        --pozostalo;
        TProcesTech* p = DodajProcesT(nullptr, false, false, true);
        std::deque<size_t> lancuch{i0};
        for (size_t b = i0;;) {  // successors, appended
            auto it = pierwszaWgPod.find(id[b]);
            if (it == pierwszaWgPod.end()) break;
            const size_t nast = pierwszaWBazie(rel[it->second].Nad);
            if (nast == BRAK) break;
            wBazie[nast] = 0;
            --pozostalo;
            lancuch.push_back(nast);
            procent(b, rel[it->second].Procent);
            b = nast;
        }
        for (size_t b = i0;;) {  // predecessors, inserted at the front
            auto it = pierwszaWgNad.find(id[b]);
            if (it == pierwszaWgNad.end()) break;
            const size_t poprz = pierwszaWBazie(rel[it->second].Pod);
            if (poprz == BRAK) break;
            wBazie[poprz] = 0;
            --pozostalo;
            lancuch.push_front(poprz);
            procent(poprz, rel[it->second].Procent);
            b = poprz;
        }
        p->ListaOperacjiTechnol.reserve(lancuch.size());
        for (size_t i : lancuch) {
            ops[i]->wProcesuT = p;
            p->ListaOperacjiTechnol.push_back(std::move(ops[i]));
        }
    }
    ListaProcesowT.erase(ListaProcesowT.begin());
    ZmianaStrukturyOperacji();

    // A process ends after every operation that precedes two or more operations (cut at
    // every such point at once: the same pieces, in the same order, as cutting one point
    // at a time).
    const size_t liczbaLancuchow = ListaProcesowT.size();
    for (size_t pi = 0; pi < liczbaLancuchow; ++pi) {
        auto& zrodlo = ListaProcesowT[pi]->ListaOperacjiTechnol;
        std::vector<size_t> punkty;
        for (size_t k = 0; k + 1 < zrodlo.size(); ++k) {
            auto it = liczbaNastepnikow.find(StrToIntDef(zrodlo[k]->Id, 0));
            if (it != liczbaNastepnikow.end() && it->second > 1) punkty.push_back(k + 1);
        }
        if (punkty.empty()) continue;
        const size_t rozmiar = zrodlo.size();
        for (size_t s = 0; s < punkty.size(); ++s) {
            const size_t doK = s + 1 < punkty.size() ? punkty[s + 1] : rozmiar;
            TProcesTech* kawalek = DodajProcesT(nullptr, true, false, true);
            auto& z = ListaProcesowT[pi]->ListaOperacjiTechnol;  // the list may have moved
            for (size_t k = punkty[s]; k < doK; ++k) {
                z[k]->wProcesuT = kawalek;
                kawalek->ListaOperacjiTechnol.push_back(std::move(z[k]));
            }
        }
        ListaProcesowT[pi]->ListaOperacjiTechnol.resize(punkty.front());
        ZmianaStrukturyOperacji();
    }

    // process links: from each process's last operation to the processes of its successors
    std::unordered_map<int32_t, std::vector<size_t>> relacjeWgPod;
    for (size_t i = 0; i < rel.size(); ++i) relacjeWgPod[rel[i].Pod].push_back(i);
    for (size_t pi = 0; pi < ListaProcesowT.size(); ++pi) {
        TProcesTech* p = ListaProcesowT[pi].get();
        if (p->ListaOperacjiTechnol.empty()) continue;
        auto it = relacjeWgPod.find(StrToIntDef(p->ListaOperacjiTechnol.back()->Id, 0));
        if (it == relacjeWgPod.end()) continue;
        for (size_t ri : it->second) {
            TOperacjaTech* opn = OpTechById(std::to_string(rel[ri].Nad));
            if (!opn || !opn->wProcesuT) continue;
            TProcesTech* q = opn->wProcesuT;
            q->ListaPoprzednikowProcesu.push_back(p);
            p->ListaNastepnikowProcesu.push_back(q);
        }
    }

    NadajNoweNumeryProcesomT();
    for (const auto& p : ListaProcesowT)
        for (size_t k = 0; k < p->ListaOperacjiTechnol.size(); ++k)
            p->ListaOperacjiTechnol[k]->NrOperacji = static_cast<int32_t>((k + 1) * 10);

    // A planned operation that its predecessors cannot reach in time: a note in the run log
    // (the interactive face shows it).
    if (m.Obsluga && m.Obsluga->LogWlaczony())
        for (const auto& p : ListaProcesowT)
            for (const auto& op : p->ListaOperacjiTechnol) {
                if (!op->CorvaneZaplanowana) continue;
                const int64_t suma = p->MinSumaCzasowOperacji(op.get(), false);
                if (op->CorvaneDataStart < suma)
                    Log(m, "Uwaga dot. operacji zaplanowanej: " + op->Opis() +
                               ". Termin operacji jest nieosiągalny ze względu na sumę czasów trwania operacji "
                               "poprzedzających. \r MinSumaCzasowOperacji: " +
                               std::to_string(suma) + "\r Data Start: " + std::to_string(op->CorvaneDataStart));
            }
}

// ---------------------------------------------------------------- production orders

void TProgramProdukcji::ZleceniaP_XML_Corvane(const TDaneXML& dane, const SkladnikiModelu& m) {
    (void)m;
    // Each operation to plan belongs to the Zlecenie it was read from (the first one, like
    // the operation itself); the whole identifier counts, not its first 20 characters.
    std::unordered_map<int32_t, const TDaneXML::Zlecenie*> zlecenieOperacji;
    for (const TDaneXML::Zlecenie& zl : dane.Zlecenia)
        for (const TDaneXML::Operacja& op : zl.Operacje) zlecenieOperacji.emplace(op.Id, &zl);

    const size_t liczbaProcesow = ListaProcesowT.size();
    for (size_t pi = 0; pi < liczbaProcesow; ++pi) {
        TProcesTech* p = ListaProcesowT[pi].get();
        if (p->ListaOperacjiTechnol.empty() || !p->ListaNastepnikowProcesu.empty()) continue;
        // The order is the one of the process's first operation to plan.
        const TDaneXML::Zlecenie* zl = nullptr;
        for (const auto& op : p->ListaOperacjiTechnol) {
            if (op->CorvaneZaplanowana) continue;
            auto it = zlecenieOperacji.find(StrToIntDef(op->Id, 0));
            if (it != zlecenieOperacji.end()) zl = it->second;
            break;
        }
        TZlecenieProd* z = DodajZlecenieP(p, nullptr, false);
        if (!zl) {
            // Only planned operations: an order of its own at the planned times, placed
            // before the others and never moved.
            const TOperacjaTech* pierwsza = p->ListaOperacjiTechnol.front().get();
            z->Id = pierwsza->Id;
            z->Nazwa = p->Id;
            z->StrategiaHarm = "Forward";
            z->SetReleaseDate(pierwsza->CorvaneDataStart, Podstawa);
            z->SetDueDate(pierwsza->CorvaneDataStop, Podstawa);
            z->Status = 'b';
            continue;
        }
        z->Id = zl->Id;
        z->Nazwa = zl->Id;
        z->Status = 'p';
        if (zl->Strategia == "Backward") {
            z->StrategiaHarm = "Backward";
            if (zl->DataStopMax) z->SetDueDate(*zl->DataStopMax, Podstawa);
        } else {
            z->StrategiaHarm = "Forward";
            z->SetReleaseDate(zl->DataStartMin.value_or(0), Podstawa);
        }
    }
}

}  // namespace zorv
