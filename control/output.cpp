#include "control/output.h"

#include <cmath>
#include <cstdint>
#include <string>
#include <unordered_map>

#include "util/arith.h"
#include "control/controller.h"
#include "control/globals.h"
#include "engine/harm.h"
#include "engine/resources.h"
#include "engine/schedule.h"
#include "exchange/feasibility.h"
#include "exchange/json_form.h"
#include "exchange/records.h"
#include "knowledge/criteria.h"
#include "knowledge/history.h"
#include "knowledge/indicators.h"
#include "model/calendars.h"
#include "model/production_program.h"
#include "model/production_system.h"

namespace zorv {

namespace {

std::string D(int64_t v) { return std::to_string(v); }

// Identifier defaults of the host interface for texts that are not integers.
constexpr int32_t kSzukanieDomyslne = 3333;
constexpr int32_t kOperacjaStanowiskaDomyslna = 1111;
constexpr int32_t kStanowiskoDomyslne = 2222;
constexpr int32_t kOperacjaPracownikaDomyslna = 4444;
constexpr int32_t kPracownikDomyslny = 5555;
constexpr int32_t kGrupaDomyslna = 9999;

// The variant's external identifier as an integer, halves to even; values outside the
// 32-bit range are clamped and a value that is not a number gives 0.
int32_t ZaokraglonyIdZewnetrzny(double v) {
    if (std::isnan(v)) return 0;
    if (v >= 2147483647.0) return MaxInt;
    if (v <= -2147483648.0) return -2147483647 - 1;
    return static_cast<int32_t>(RoundHalfEven(v));
}

const TOperacjaTech* OperacjaTech(const THPole* p) {
    if (p->wOperacjiZ && p->wOperacjiZ->wOperacjiTech) return p->wOperacjiZ->wOperacjiTech;
    return p->wWariantu ? p->wWariantu->wOpTech : nullptr;
}

// Writes output operations of one schedule; keeps the first entry per identifier so
// that the lookup by Id is not a walk over the whole list.
class ZapisOperacji {
   public:
    ZapisOperacji(THarmonogram& h, int32_t dataStop) : h_(h), dataStop_(dataStop) {}

    // The occupied slots of one coverage record. `naStanowisku` chooses between the
    // workstation rules and the worker rules. idZasobu is the model resource's Id (the
    // host's identifier), not the prefixed Id of the schedule's resource object.
    void Zapisz(const std::string& idOperacji, const std::string& idZasobu, int32_t idGrupy,
                const TUzupelnienieHPola& u, bool naStanowisku) {
        const int32_t szukane = StrToIntDef(idOperacji, kSzukanieDomyslne);
        const int32_t idOp =
            StrToIntDef(idOperacji, naStanowisku ? kOperacjaStanowiskaDomyslna : kOperacjaPracownikaDomyslna);
        const int32_t idZas = StrToIntDef(idZasobu, naStanowisku ? kStanowiskoDomyslne : kPracownikDomyslny);
        TOperacjaWy* ow = nullptr;
        if (auto it = pierwsza_.find(szukane); it != pierwsza_.end()) ow = it->second;
        if (!ow) {
            // Callers pass only records with slots: every new entry receives some.
            ow = h_.Operacje->Add();
            ow->Zasoby = std::make_unique<TSTObjectList<TZasobWy>>();
            ow->Id = idOp;
            pierwsza_.emplace(idOp, ow);
        }
        for (const TTermin& t : u.ListaZajmowanychTerminow) {
            TZasobWy* z = ow->Zasoby->Add();
            UstawId(ow, idOp);
            if (naStanowisku) {
                ow->Poprawnosc = true;
                ow->Uwagi.clear();
            }
            z->Id = idZas;
            z->IdGrupy = idGrupy;
            z->DataStart = t.Trozp;
            z->DataStop = t.Tzak;
            z->TpzZuzyty = t.Typ == 2 ? Clamp32(t.Dlugosc()) : 0;
            z->TjZuzyty = (!naStanowisku || t.Typ == 1) ? t.tjZuzyty : 0;
            if (z->DataStop > dataStop_) {
                z->Poprawnosc = false;
                z->Uwagi = "Przekroczenie spodziewanego terminu zakończenia harmonogramu. Operacja <op>" +
                           D(ow->Id) + " na zasobie " + D(z->Id) + " kończy się w <data>" + D(z->DataStop) +
                           " i przekracza przyjętą datę zakończenia harmonogramu: <data>" + D(dataStop_) + ". ";
            } else {
                z->Poprawnosc = true;
                z->Uwagi.clear();
            }
        }
    }

   private:
    // Gives the entry its identifier and keeps the index pointing at the first entry
    // of every identifier (an entry found under the search default of a non-numeric
    // identifier changes its Id here).
    void UstawId(TOperacjaWy* ow, int32_t id) {
        if (ow->Id == id) {
            pierwsza_.emplace(id, ow);
            return;
        }
        const int32_t stare = ow->Id;
        ow->Id = id;
        pierwsza_.erase(stare);
        pierwsza_.erase(id);
        for (const auto& e : h_.Operacje->Items)
            if (e->Id == stare || e->Id == id) pierwsza_.emplace(e->Id, e.get());
    }

    THarmonogram& h_;
    int32_t dataStop_;
    std::unordered_map<int32_t, TOperacjaWy*> pierwsza_;
};

void WypelnijWskazniki(const THarm_RS& wh, TWskazniki& w) {
    const ListaHZlecenWidok l(wh.ListaHZlecen);
    const Wskazniki m = BazaKryteriow().Miary();
    auto waluta = [](float v) { return Currency::FromDouble(static_cast<double>(v)); };
    auto niskie32 = [](int64_t v) { return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(v))); };
    w.Cmax = m.Cmax(l, false, false);
    w.Csr = waluta(m.CSr(l));
    w.Fmax = m.Fmax(l);
    w.Fsr = waluta(m.FSr(l));
    w.Fsum = niskie32(m.Fsum(l));
    w.Lmax = m.Lmax(l);
    w.Lsr = waluta(m.LSr(l));
    w.Tmax = m.Tmax(l);
    w.Tsr = waluta(m.TSr(l));
    w.Tsum = niskie32(m.TSum(l));
    w.Emax = m.Emax(l);
    w.Esr = waluta(m.ESr(l));
    w.U = m.U(l);
}

// Notes of one order whose completion is past its due date.
void UwagiZlecenia(const THZlecenie& z, const TZlecenieProd& zp, int32_t cj, int32_t koniec, THarmonogram& h) {
    h.Poprawnosc = false;
    if (zp.Status == 'p') {
        h.Uwagi += "<br>";
        if (cj > koniec)
            h.Uwagi += "Zlecenia <zl>" + zp.Id +
                       " nie udało się zaplanować w przyjętym kalendarzu czasu pracy. Terminy kalendarza kończą się "
                       "w <data>" + D(koniec) + " ";
        else
            h.Uwagi += "Zlecenie <zl>" + zp.Id + " kończy się w <data>" + D(cj) +
                       " i przekroczyło termin dyrektywny <data>" + D(zp.DDate);
    } else if (zp.Status == 'b') {
        h.Uwagi += "<br>";
        h.Uwagi += "Operacja zaplanowana <op>" + zp.Id + " planowana na (<data>" + D(zp.RelDate) + " - <data>" +
                   D(zp.DDate) + ") została ustawiona w przedziale (<data>" + D(z.TerminRozpoczeciaReczywisty()) +
                   " - <data>" + D(cj) + ")";
    }
}

// Workstation occupations of one order: every variant of every box whose coverage
// record on the variant's workstation holds slots.
void OperacjeZlecenia(const THarm_RS& wh, const THZlecenie& z, ZapisOperacji& zapis) {
    for (const auto& proc : z.ListaHProcesow) {
        for (const auto& box : proc->ListaHPol) {
            if (box->JestPrzerwa()) continue;
            const TOperacjaTech* op = OperacjaTech(box.get());
            if (!op || op->CorvaneZaplanowana) continue;
            for (const auto& war : op->ListaWariantow) {
                if (!war->wStanowiska || war->wStanowiska->Symbol == "w") continue;
                const THStanowisko* hs = wh.HStanowiskoByIDStanowiska(war->wStanowiska->Id);
                if (!hs) continue;
                const TUzupelnienieHPola* u = hs->ZnajdzUzupelnienieHPola(box.get());
                if (!u || u->whGrupyKompetencji || u->ListaZajmowanychTerminow.empty()) continue;
                zapis.Zapisz(op->Id, war->wStanowiska->Id, ZaokraglonyIdZewnetrzny(war->ID_zewnetrzny), *u, true);
            }
        }
    }
}

// Worker occupations: every box a worker carries through a competence group.
void OperacjePracownikow(const THarm_RS& wh, bool tylkoSkonczone, ZapisOperacji& zapis) {
    std::unordered_map<const THZlecenie*, bool> ustawione;
    auto zlecenieUstawione = [&](const THPole* box) {
        const THZlecenie* z = box->wHProcesu ? box->wHProcesu->wHZlecenia : nullptr;
        if (!z) return false;
        auto [it, nowe] = ustawione.emplace(z, false);
        if (nowe) it->second = z->Ustawione();
        return it->second;
    };
    for (const auto& pr : wh.ListaHPracownikow) {
        const std::string idZasobu = pr->wPracownika ? pr->wPracownika->Id : std::string();
        for (const THPole* box : pr->ListaHPol) {
            if (!box || box->JestPrzerwa()) continue;
            const TOperacjaTech* op = OperacjaTech(box);
            if (op && op->CorvaneZaplanowana) continue;
            const TUzupelnienieHPola* u = pr->ZnajdzUzupelnienieHPola(box);
            if (!u || !u->whGrupyKompetencji || u->ListaZajmowanychTerminow.empty()) continue;
            if (tylkoSkonczone && !zlecenieUstawione(box)) continue;
            const TGrupaKompetencji* gk = u->whGrupyKompetencji->wGrupyKompetencji;
            const int32_t idGrupy = gk ? StrToIntDef(gk->Id, kGrupaDomyslna) : kGrupaDomyslna;
            zapis.Zapisz(op ? op->Id : std::string(), idZasobu, idGrupy, *u, false);
        }
    }
}

// What the output writes of a schedule's orders, boxes and resources: its operations, its
// indicators and the notes of its late orders (whether there are any).
struct ZawartoscHarmonogramu {
    List<TOperacjaWy> operacje;
    std::unique_ptr<TWskazniki> wskazniki;
    std::string uwagiZlecen;
    bool spoznione = false;
};

ZawartoscHarmonogramu ZapiszZawartosc(const THarm_RS& wh) {
    const O_S& os = OS();
    const int32_t koniec = BazaKalendarzy().koniec;
    ZawartoscHarmonogramu c;
    c.wskazniki = std::make_unique<TWskazniki>();
    WypelnijWskazniki(wh, *c.wskazniki);
    // The operations and the order notes are collected on a record of their own.
    THarmonogram h;
    h.Operacje = std::make_unique<TSTObjectList<TOperacjaWy>>();
    h.Poprawnosc = true;
    ZapisOperacji zapis(h, os.CorvaneDataStop);
    for (const auto& z : wh.ListaHZlecen) {
        if (os.JsonWy_TylkoSkonczoneZlecenia && !z->Ustawione()) continue;
        const TZlecenieProd* zp = z->wZleceniaP;
        if (!zp) continue;
        const int32_t cj = z->Cj();
        if (zp->DDate < cj) UwagiZlecenia(*z, *zp, cj, koniec, h);
        if (zp->Status == 'p') OperacjeZlecenia(wh, *z, zapis);
    }
    OperacjePracownikow(wh, os.JsonWy_TylkoSkonczoneZlecenia, zapis);
    c.operacje = std::move(h.Operacje);
    c.uwagiZlecen = std::move(h.Uwagi);
    c.spoznione = !h.Poprawnosc;
    return c;
}

// The compact form of a finished schedule (THarm_RS::ZachowajTylko): exactly the records
// ZapiszZawartosc makes of it, in flat arrays of plain values (about a tenth of the whole
// schedule); the few texts (notes of occupations past the schedule's end) stand apart.
struct ZawartoscZwarta final : THarm_RS::TrescZachowana {
    struct Operacja {
        int32_t Id;
        int32_t uwagi;   // index into teksty, -1 for none
        uint32_t zajec;  // its occupations follow those of the operations before it
        bool Poprawnosc;
        bool maListe;
    };
    struct Zajecie {
        int32_t Id, IdGrupy, DataStart, DataStop, TjZuzyty, TpzZuzyty;
        int32_t uwagi;
        bool Poprawnosc;
    };
    std::vector<Operacja> operacje;
    std::vector<Zajecie> zajecia;
    std::vector<std::string> teksty;
    TWskazniki wskazniki;
    std::string uwagiZlecen;
    bool spoznione = false;

    int32_t Tekst(std::string& s) {
        if (s.empty()) return -1;
        teksty.push_back(std::move(s));
        return static_cast<int32_t>(teksty.size() - 1);
    }
    std::string TekstZ(int32_t i) const { return i < 0 ? std::string() : teksty[static_cast<size_t>(i)]; }

    explicit ZawartoscZwarta(ZawartoscHarmonogramu&& c) {
        const auto& ops = ItemsOf(c.operacje);
        size_t n = 0;
        for (const auto& ow : ops)
            if (ow) n += ItemsOf(ow->Zasoby).size();
        operacje.reserve(ops.size());
        zajecia.reserve(n);
        for (const auto& ow : ops) {
            if (!ow) continue;
            const auto& zs = ItemsOf(ow->Zasoby);
            operacje.push_back({ow->Id, Tekst(ow->Uwagi), static_cast<uint32_t>(zs.size()), ow->Poprawnosc,
                                ow->Zasoby != nullptr});
            for (const auto& z : zs)
                if (z)
                    zajecia.push_back(
                        {z->Id, z->IdGrupy, z->DataStart, z->DataStop, z->TjZuzyty, z->TpzZuzyty, Tekst(z->Uwagi), z->Poprawnosc});
                else
                    --operacje.back().zajec;
        }
        if (c.wskazniki) wskazniki = *c.wskazniki;
        uwagiZlecen = std::move(c.uwagiZlecen);
        spoznione = c.spoznione;
    }

    ZawartoscHarmonogramu Odtworz() const {
        ZawartoscHarmonogramu c;
        c.operacje = std::make_unique<TSTObjectList<TOperacjaWy>>();
        c.operacje->Items.reserve(operacje.size());
        size_t k = 0;
        for (const Operacja& o : operacje) {
            TOperacjaWy* ow = c.operacje->Add();
            ow->Id = o.Id;
            ow->Poprawnosc = o.Poprawnosc;
            ow->Uwagi = TekstZ(o.uwagi);
            if (!o.maListe) continue;
            ow->Zasoby = std::make_unique<TSTObjectList<TZasobWy>>();
            ow->Zasoby->Items.reserve(o.zajec);
            for (uint32_t j = 0; j < o.zajec; ++j, ++k) {
                const Zajecie& z = zajecia[k];
                TZasobWy* zw = ow->Zasoby->Add();
                zw->Id = z.Id;
                zw->IdGrupy = z.IdGrupy;
                zw->DataStart = z.DataStart;
                zw->DataStop = z.DataStop;
                zw->TjZuzyty = z.TjZuzyty;
                zw->TpzZuzyty = z.TpzZuzyty;
                zw->Poprawnosc = z.Poprawnosc;
                zw->Uwagi = TekstZ(z.uwagi);
            }
        }
        c.wskazniki = std::make_unique<TWskazniki>(wskazniki);
        c.uwagiZlecen = uwagiZlecen;
        c.spoznione = spoznione;
        return c;
    }
};

void WypelnijHarmonogram(const THarm_RS& wh, THarmonogram& h) {
    const O_S& os = OS();
    const int32_t koniec = BazaKalendarzy().koniec;
    h.Nazwa = wh.NazwaAlgorytmu;
    const auto* zwarta = dynamic_cast<const ZawartoscZwarta*>(wh.Zachowana());
    ZawartoscHarmonogramu c = zwarta ? zwarta->Odtworz() : ZapiszZawartosc(wh);
    h.Operacje = std::move(c.operacje);
    h.Wskazniki = std::move(c.wskazniki);
    const int32_t cmax = h.Wskazniki->Cmax;

    h.Uwagi = wh.Uwagi;
    h.Czesciowy = wh.CzesciowoUlozony;
    if (!os.Uwagi.empty()) h.Uwagi += "<br>" + os.Uwagi;
    if (cmax > os.CorvaneDataStop) {
        h.Poprawnosc = false;
        h.Uwagi += "<br>";
        if (cmax < koniec)
            h.Uwagi += "Ułożony harmonogram kończy się w <data>" + D(cmax) +
                       " - później niż przewidziana data zakończenia (<data>" + D(os.CorvaneDataStop) +
                       "). Możliwy powód to zbyt ograniczony lub niespójny kalendarz czasu pracy zasobów. ";
        else
            h.Uwagi += "Terminy kalendarza kończą się w <data>" + D(koniec) +
                       " - do tego czasu nie udało się zaplanować wszystkich zleceń. Możliwy powód to zbyt "
                       "ograniczony lub niespójny kalendarz czasu pracy zasobów. ";
    } else {
        h.Poprawnosc = h.Uwagi.empty();
    }
    h.Uwagi = wh.UwagiHarmPoprawnego + h.Uwagi;
    h.Uwagi += c.uwagiZlecen;
    if (c.spoznione) h.Poprawnosc = false;
}

// Keeps of a finished schedule only what the output writes of it.
void ZachowajDoWyjscia(THarm_RS& wh) {
    if (wh.Zachowana()) return;  // kept so already (a ranked list keeps its schedules so)
    wh.ZachowajTylko(std::make_unique<ZawartoscZwarta>(ZapiszZawartosc(wh)));
}

}  // namespace

bool ZapisDanychDoStruktury_CorvaneJSON(TDaneWyjsciowe& wy) {
    const O_S& os = OS();
    wy.Harmonogramy = std::make_unique<TSTObjectList<THarmonogram>>();
    const auto& blh = Historia().BLH;
    if (blh.empty()) {
        // No schedule: one placeholder carrying the notes (the cycle report of a
        // rejected input).
        THarmonogram* h = wy.Harmonogramy->Add();
        h->Nazwa = "nie wygenerowany";
        h->Operacje = std::make_unique<TSTObjectList<TOperacjaWy>>();
        h->Poprawnosc = false;
        h->Czesciowy = false;
        h->Uwagi = os.Komentarz + " <br> " + os.Uwagi;
        return true;
    }
    for (const auto& wh : blh) {
        if (!wh) continue;
        WypelnijHarmonogram(*wh, *wy.Harmonogramy->Add());
    }
    return true;
}

bool KontrolaUstawieniaOperacji(const TDaneWejsciowe& we, TDaneWyjsciowe& wy) {
    bool wynik = true;
    for (const auto& h : ItemsOf(wy.Harmonogramy)) {
        if (!h) continue;
        // First output operation per identifier.
        std::unordered_map<int32_t, TOperacjaWy*> pierwsza;
        for (const auto& ow : ItemsOf(h->Operacje))
            if (ow) pierwsza.emplace(ow->Id, ow.get());
        std::string brakujace;
        for (const auto& z : ItemsOf(we.ZleceniaDoPlan)) {
            if (!z) continue;
            for (const auto& o : ItemsOf(z->OperacjeDoPlanowania)) {
                if (!o) continue;
                auto it = pierwsza.find(o->Id);
                if (it == pierwsza.end()) {
                    h->Poprawnosc = false;
                    wynik = false;
                    brakujace += " Operacja <op>" + D(o->Id) + "<br>";
                    continue;
                }
                TOperacjaWy& ow = *it->second;
                for (const auto& g : ItemsOf(o->GrupyZasobow)) {
                    if (!g) continue;
                    // The range as the engine takes the input (negative times, Min above the
                    // group's resources, Max 0): the values as sent would flag plans that are right.
                    // A group without resources never agrees.
                    const feasibility::ZakresPracyGrupy zakres = feasibility::ZakresPracy(*o, *g);
                    const int64_t tjmin = zakres.any ? zakres.tjMin : MaxInt, tjmax = zakres.any ? zakres.tjMax : 0,
                                  tpzmin = zakres.any ? zakres.tpzMin : MaxInt, tpzmax = zakres.any ? zakres.tpzMax : 0;
                    int64_t sumaTj = 0, sumaTpz = 0;
                    for (const auto& zw : ItemsOf(ow.Zasoby)) {
                        if (!zw || zw->IdGrupy != g->Id) continue;
                        sumaTj += zw->TjZuzyty;
                        sumaTpz += zw->TpzZuzyty;
                    }
                    const bool zlyTpz = sumaTpz < tpzmin || sumaTpz > tpzmax;
                    const bool zlyTj = (sumaTj < tjmin || sumaTj > tjmax) &&
                                       (o->Id_GrupaWiodaca == g->Id || o->Id_GrupaWiodaca < 1);
                    if (zlyTpz || zlyTj) {
                        h->Uwagi += "<br>Niezgodność zaplanowanych czasów operacji <op>" + D(ow.Id) + " ";
                        ow.Poprawnosc = false;
                        h->Poprawnosc = false;
                        wynik = false;
                    }
                }
            }
        }
        if (!brakujace.empty()) h->Uwagi += "<br>Nie zostały zaplanowane następujące operacje:<br>" + brakujace;
    }
    return wynik;
}

namespace {
// The generation and its output record: generated, filled, checked against the input with
// kontrola (which then releases the input record: the text does not need it).
std::unique_ptr<TDaneWyjsciowe> GenerujRekord(bool kontrola) {
    O_S& os = OS();
    // Every schedule kept by the generation is made compact on the thread that built it
    // (the hook is taken off again whatever happens).
    struct Zachowanie {
        explicit Zachowanie(bool zwarte) {
            if (zwarte) Historia().PoZachowaniu = ZachowajDoWyjscia;
        }
        ~Zachowanie() { Historia().PoZachowaniu = nullptr; }
    } zachowanie(os.ZwarteHarmonogramy);
    os.GenerujHarmonogramy();
    auto wy = std::make_unique<TDaneWyjsciowe>();
    ZapisDanychDoStruktury_CorvaneJSON(*wy);
    if (kontrola && os.wDaneWejsciowe) KontrolaUstawieniaOperacji(*os.wDaneWejsciowe, *wy);
    if (kontrola) os.wDaneWejsciowe.reset();
    return wy;
}
}  // namespace

bool GenerujIPrzekaz(bool kontrola, const json::UjscieTekstu& ujscie, std::unique_ptr<TDaneWyjsciowe>* rekord) {
    auto wy = GenerujRekord(kontrola);
    const bool ok = json::Zapisz(*wy, ujscie);
    if (rekord) *rekord = std::move(wy);
    return ok;
}

std::string GenerujIWypisz(bool kontrola) { return json::Zapisz(*GenerujRekord(kontrola)); }

}  // namespace zorv
