/*
 * Implements the schedule tree: an order owns processes, a process owns an ordered list of boxes,
 * and each box is one part of an operation variant or a break. A box's end is read from the slots
 * of its resource assignments, and process and order end times, start times and progress are
 * folded from their boxes. Progress uses -1 for finished, -2 for waiting, and otherwise a
 * percentage. Boxes can be copied, unplaced when rules allow, and joined when they are parts of
 * one operation. The successor-start computation applies overlap percentages and delays to a box's
 * parts.
 */
#include "engine/schedule.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/faults.h"
#include "engine/harm.h"
#include "engine/placement_internal.h"
#include "engine/resources.h"
#include "model/disturbance.h"
#include "model/calendars.h"
#include "model/production_program.h"
#include "model/production_system.h"

namespace zorv {

// ------------------------------------------------------------------ TTermin

std::string TTermin::Tekst() const { return fmt::format("[{}-{},{}]", Trozp, Tzak, tjZuzyty); }

// The work field shows the length alone for Typ 1 slots and when used work equals the length, and
// shows "length/used" otherwise. The type label is tj for Typ 1, tpz for Typ 2 and Nn for anything
// else.
std::string TTermin::TekstDlugi() const {
    int64_t len = Dlugosc();
    std::string praca;
    if (Typ == 1) praca = std::to_string(len);
    else if (tjZuzyty == len) praca = std::to_string(tjZuzyty);
    else praca = std::to_string(len) + "/" + std::to_string(tjZuzyty);
    const char* typ = Typ == 1 ? "tj" : Typ == 2 ? "tpz" : "Nn";
    return fmt::format("[{}-{},{},{},Id{}q{}w{}z{}]", Trozp, Tzak, praca, typ, IdNaGancie, Pojemnosc, Poj_Wolna,
                       Poj_Zajeta);
}

// ------------------------------------------------------------------ THPole

THPole::THPole(TWariantOperacji* ww, TWariantOperacjiZlec* wwz) : wWariantu(ww), wWariantuOperacjiZ(wwz) {
    // The start goes through SettRozp, so a nonzero corrected start already held wins over 0.
    if (wwz) wOperacjiZ = wwz->wOperacjiZlec;
    SettRozp(0);
}

// Copies features, times and reductions, but not the process, workstation, schedule pointer or
// assignment list.
std::unique_ptr<THPole> THPole::CreateK(const THPole& z) {
    std::unique_ptr<THPole> p(new THPole());
    p->wWariantu = z.wWariantu;
    p->wOperacjiZ = z.wOperacjiZ;
    p->wWariantuOperacjiZ = z.wWariantuOperacjiZ;
    p->indeksGlobalny = z.indeksGlobalny;
    p->wPrzerwy = z.wPrzerwy;
    p->ustalonyTRozp = z.ustalonyTRozp;
    p->tZak = z.tZak;
    p->tjZuzyty = z.tjZuzyty;
    p->tpzZuzyty = z.tpzZuzyty;
    p->skorygowanyTRozp = z.skorygowanyTRozp;
    p->MetodaHarm = z.MetodaHarm;
    p->MozliwaZmianaWariantu = z.MozliwaZmianaWariantu;
    p->Zakonczone = z.Zakonczone;
    p->Wstrzymane = z.Wstrzymane;
    p->Ustawione = z.Ustawione;
    p->Zablokowane = z.Zablokowane;
    p->pierwszaCzescOperacji = z.pierwszaCzescOperacji;
    p->tjRed = z.tjRed;
    p->tpzRed = z.tpzRed;
    p->RUW = z.RUW;
    p->WstrzymaneDo = z.WstrzymaneDo;
    p->wZaklocenia = z.wZaklocenia;
    p->PrzesunieteNaStanowisku = z.PrzesunieteNaStanowisku;
    p->NajwczesniejszeRozpoczecieHPolNastepnych_przyBWD = z.NajwczesniejszeRozpoczecieHPolNastepnych_przyBWD;
    p->wWariantuWymuszonego = z.wWariantuWymuszonego;
    return p;
}

// A null break yields a box with no break and no times taken from one.
std::unique_ptr<THPole> THPole::CreateP(TPrzerwa* wp) {
    std::unique_ptr<THPole> p(new THPole());
    p->wPrzerwy = wp;
    p->MozliwaZmianaWariantu = false;
    if (wp) {
        p->ustalonyTRozp = wp->tRozp;
        p->tZak = wp->tZak;
    }
    return p;
}

THPole::~THPole() = default;

// A non-break box with a nonzero corrected start ignores v and takes the corrected start.
void THPole::SettRozp(int32_t v) {
    if (!wPrzerwy && skorygowanyTRozp != 0) ustalonyTRozp = skorygowanyTRozp;
    else ustalonyTRozp = v;
}

// Unlike CreateK, this copies neither the order operation, the order variant, used times nor the
// forced variant. It appends the source's assignment pointers rather than replacing them, so both
// boxes then share the same assignment objects.
void THPole::KopiujCechy(const THPole& z) {
    wWariantu = z.wWariantu;
    indeksGlobalny = z.indeksGlobalny;
    wPrzerwy = z.wPrzerwy;
    ustalonyTRozp = z.ustalonyTRozp;
    tZak = z.tZak;
    skorygowanyTRozp = z.skorygowanyTRozp;
    MetodaHarm = z.MetodaHarm;
    MozliwaZmianaWariantu = z.MozliwaZmianaWariantu;
    Zakonczone = z.Zakonczone;
    Wstrzymane = z.Wstrzymane;
    Ustawione = z.Ustawione;
    Zablokowane = z.Zablokowane;
    pierwszaCzescOperacji = z.pierwszaCzescOperacji;
    tjRed = z.tjRed;
    tpzRed = z.tpzRed;
    RUW = z.RUW;
    WstrzymaneDo = z.WstrzymaneDo;
    wZaklocenia = z.wZaklocenia;
    PrzesunieteNaStanowisku = z.PrzesunieteNaStanowisku;
    NajwczesniejszeRozpoczecieHPolNastepnych_przyBWD = z.NajwczesniejszeRozpoczecieHPolNastepnych_przyBWD;
    for (auto* u : z.ListaUzupelnien) ListaUzupelnien.push_back(u);
}

TUzupelnienieHPola* THPole::UzupelnienieNa(const THZasob* z) const {
    for (auto* u : ListaUzupelnien)
        if (u->wHZasob == z) return u;
    return nullptr;
}

// Latest slot end over all assignments. With no slots it is 0, and negative ends never lower it
// below 0.
int32_t THPole::tZakonczenia() const {
    int32_t m = 0;
    for (const auto* u : ListaUzupelnien)
        for (const auto& t : u->ListaZajmowanychTerminow) m = std::max(m, t.Tzak);
    return m;
}

// The order's piece count, or 1 when the box has no process or order.
int32_t THPole::LiczbaSztuk() const {
    return (wHProcesu && wHProcesu->wHZlecenia) ? wHProcesu->wHZlecenia->LiczbaSztuk : 1;
}

// Setup depends on the UseSetupTimes setting of this box's schedule context, and is 0 without a
// variant.
int32_t THPole::EwentualnyTpz() const {
    return wWariantu ? wWariantu->EwentualnyTpz(placement::KontekstDla(wh).UstawieniaINI.UseSetupTimes) : 0;
}

// Work is quantity times unit time minus tjRed. ZTpz adds the full setup without subtracting
// tpzRed. For example, 5 × 10 − 20 gives 30, and 60 with a setup of 30. Breaks take the break
// length.
int32_t THPole::tTrwania(bool ZTpz) const {
    if (wPrzerwy) return wPrzerwy->t;
    if (!wWariantu) return 0;
    int64_t v = int64_t(LiczbaSztuk()) * wWariantu->t - tjRed;
    if (ZTpz) v += EwentualnyTpz();
    return Clamp32(v);
}

// Same as tTrwania, except the added setup is reduced by tpzRed.
int32_t THPole::tTrwaniaNormatywny(bool ZTpz) const {
    if (wPrzerwy) return wPrzerwy->t;
    if (!wWariantu) return 0;
    int64_t v = int64_t(LiczbaSztuk()) * wWariantu->t - tjRed;
    if (ZTpz) v += int64_t(EwentualnyTpz()) - tpzRed;
    return Clamp32(v);
}

// A non-break box with a negative fixed start is reported as starting at 0.
int32_t THPole::tRozpoczeciaTpz() const {
    if (!wPrzerwy && ustalonyTRozp < 0) return 0;
    return ustalonyTRozp;
}

// Actual span, from the setup start to the latest slot end.
int32_t THPole::tTrwaniaRzeczywisty() const {
    if (wPrzerwy) return wPrzerwy->t;
    return Clamp32(int64_t(tZakonczenia()) - tRozpoczeciaTpz());
}

// Work for one transfer lot, with tjRed scaled to the lot and rounded half to even. For example,
// 100 pieces, a lot of 10, t 5 and tjRed 40 give a reduction of 4, so 50 − 4 = 46. A zero piece
// count drops the reduction.
int32_t THPole::tTrwaniaLotSizeNormatywny() const {
    if (!wWariantu) return 0;
    const TZlecenieProd* z = (wHProcesu && wHProcesu->wHZlecenia) ? wHProcesu->wHZlecenia->wZleceniaP : nullptr;
    int64_t partia = z ? z->LiczbaSztuk_wPartii : 1;
    int64_t szt = LiczbaSztuk();
    int64_t red = szt != 0 ? RoundHalfEven(static_cast<double>(partia) * tjRed / static_cast<double>(szt)) : 0;
    return Clamp32(partia * wWariantu->t - red);
}

// The work after which a successor may start: the normative work (the lot-size figure when the
// flow type is 3), floored at 0, times NastepnaPoProcentach / 100, rounded up. For example, 46 at
// 50% gives 23.
int32_t THPole::tTrwaniaZaZ() const {
    if (wPrzerwy) return wPrzerwy->t;
    if (!wWariantu) return 0;
    const TZlecenieProd* z = (wHProcesu && wHProcesu->wHZlecenia) ? wHProcesu->wHZlecenia->wZleceniaP : nullptr;
    int64_t norm = (z && z->RodzajPrzeplywu == 3) ? tTrwaniaLotSizeNormatywny() : tTrwaniaNormatywny(false);
    if (norm < 0) norm = 0;
    return Clamp32(CeilI(static_cast<double>(norm) * wWariantu->NastepnaPoProcentach / 100.0));
}

// Unit time plus full setup, ignoring the piece count.
int32_t THPole::tzGupt() const { return wWariantu ? Clamp32(int64_t(wWariantu->t) + wWariantu->tpz) : 0; }

// The finished check comes first: a moment at or past the end gives -1. That includes a box with
// no slots, whose end is 0, for any non-negative moment. A moment not past the fixed start gives
// -2. Otherwise the result is elapsed time over tTrwania(false) in percent, rounded half to even
// and not capped at 100. For example, start 100, duration 50 and moment 120 give 40.
int32_t THPole::StanRealizacji(int32_t czas) const {
    if (czas >= tZakonczenia()) return -1;
    if (czas <= ustalonyTRozp) return -2;
    int32_t d = tTrwania(false);
    if (d == 0) return -1;
    return Clamp32(RoundHalfEven((double(czas) - ustalonyTRozp) * 100.0 / d));
}

std::string THPole::StanRealizacjiToSTR(int32_t czas) const {
    int32_t s = StanRealizacji(czas);
    if (s == -2) return "oczekuje";
    if (s == -1) return "zakonczona";
    return "realizowana (" + std::to_string(s) + "%)";
}

// Returns whether the box ends up unplaced. A pinned operation, where DStMin equals DataStartMax,
// is left as is unless pinned planning is on. A box of a blocked order with status 'b' is left as
// is unless pinned or blocked planning is on. Otherwise the box is unplaced only when it is not
// finished, not locked, placed, and its fixed start is at or after OdChwili.
bool THPole::UstawioneFalseJesliMozliwe(int32_t OdChwili) {
    const bool przypiete = wh && wh->PlanowanieOperacjiPrzypietych;
    const bool zablokowane = wh && wh->PlanowanieOperacjiZablokowanych;
    bool przypieta = wOperacjiZ && wOperacjiZ->DStMin == wOperacjiZ->DataStartMax;
    if (!przypiete && przypieta) return !Ustawione;
    THZlecenie* z = (wHProcesu) ? wHProcesu->wHZlecenia : nullptr;
    if (!przypiete && !zablokowane && z && z->Blokada &&
        z->wZleceniaP && z->wZleceniaP->Status == 'b')
        return !Ustawione;
    if (!Zakonczone && !Zablokowane && ustalonyTRozp >= OdChwili && Ustawione) {
        Ustawione = false;
        if (wh) wh->MozeNieustawione(this);
    }
    return !Ustawione;
}

std::string THPole::OpisShort(int32_t czas) const {
    if (wPrzerwy) {
        return wPrzerwy->Opis + ", tRozpP:" + std::to_string(ustalonyTRozp) + ", t przerwy:" +
               std::to_string(wPrzerwy->t) + ", tZakP:" + std::to_string(tZakonczenia());
    }
    const TOperacjaTech* op = wOperacjiZ ? wOperacjiZ->wOperacjiTech : nullptr;
    // A box without a variant or a technology operation gets only this marker.
    if (!wWariantu || !op) return "--- nie występuje: ";
    const THZlecenie* hz = wHProcesu ? wHProcesu->wHZlecenia : nullptr;
    std::string s = "Operacja: ";
    s += (hz && hz->wZleceniaP) ? hz->wZleceniaP->Id : "";
    s += "/" + std::to_string(hz ? hz->NrPartiiTr : 0);
    s += ",";
    s += (op->wProcesuT) ? op->wProcesuT->Id : "";
    s += "," + op->Id + ",nr" + std::to_string(op->NrOperacji) + ", ";
    s += wWariantu->wStanowiska ? wWariantu->wStanowiska->Id : "";
    s += "(";
    s += hz ? hz->MetodaHarm : '-';
    s += ")";
    s += ", tRozp:" + std::to_string(ustalonyTRozp) + ", tZak:" + std::to_string(tZakonczenia());
    s += ", tpz:" + std::to_string(wWariantu->tpz) + ", t:" + std::to_string(wWariantu->t);
    s += ", szt:" + std::to_string(LiczbaSztuk()) + ", tTrw:" + std::to_string(tTrwania(false));
    s += ", tpzRed:" + std::to_string(tpzRed) + ", tjRed:" + std::to_string(tjRed);
    s += ", tjZuzyty:" + std::to_string(tjZuzyty) + ", tpzZuzyty:" + std::to_string(tpzZuzyty);
    s += ", Nast_%:" + std::to_string(wWariantu->NastepnaPoProcentach);
    s += ", Nast_Opozn:" + std::to_string(wWariantu->NastepnaOpoznienie);
    s += ", Nast_OperOd:" + std::to_string(NajwczesniejszeRozpoczecieHPolNastepnych_przyBWD);
    if (Wstrzymane) s += ", W";
    s += Ustawione ? ", U" : ", /U";
    int32_t st = StanRealizacji(czas);
    s += ", Stan: ";
    s += st == -2 ? "Oczekuje" : st == -1 ? "Zakończona" : "Realizowana";
    return s;
}

// ------------------------------------------------------------------ THProces

THProces::THProces() = default;
THProces::~THProces() = default;

// Position of the box in this process, or -1 when it is not there.
int THProces::IndeksHPola(const THPole* p) const {
    for (size_t i = 0; i < ListaHPol.size(); ++i)
        if (ListaHPol[i].get() == p) return static_cast<int>(i);
    return -1;
}

// The last box on the workstation wins, not the first.
THPole* THProces::HPole(const std::string& idStanowiska) const {
    THPole* r = nullptr;
    for (const auto& p : ListaHPol)
        if (p->wWariantu && p->wWariantu->wStanowiska && p->wWariantu->wStanowiska->Id == idStanowiska) r = p.get();
    return r;
}

// True for an empty process, as is Zakonczony.
bool THProces::Ustawiony() const {
    for (const auto& p : ListaHPol)
        if (!p->Ustawione) return false;
    return true;
}

bool THProces::Zakonczony() const {
    for (const auto& p : ListaHPol)
        if (!p->Zakonczone) return false;
    return true;
}

int32_t THProces::Cj() const {
    int32_t m = 0;
    for (const auto& p : ListaHPol) m = std::max(m, p->tZakonczenia());
    return m;
}

// The start is the first slot of the first box's assignment, as found by the schedule, or that
// box's fixed start when there is no such slot. Setup is optionally subtracted with saturation.
int32_t THProces::CzasRozpoczecia(bool uwzglTpzPierwszejOperacji) const {
    if (ListaHPol.empty()) return 0;
    const THPole* pierwsze = ListaHPol.front().get();
    int32_t t = pierwsze->ustalonyTRozp;
    const TUzupelnienieHPola* u = wh ? wh->ZnajdzUzupelnienieHPola(pierwsze) : nullptr;
    if (u && !u->ListaZajmowanychTerminow.empty()) t = u->ListaZajmowanychTerminow.front().Trozp;
    if (uwzglTpzPierwszejOperacji) t = SatSub(t, pierwsze->EwentualnyTpz());
    return t;
}

// An empty process is waiting, a finished last box makes the whole process finished, and a waiting
// first box makes it waiting. Otherwise a finished box replaces the running sum with its end time,
// and a running box adds its elapsed time. The total sums each box's span from fixed start to end.
// A zero total gives -1.
int32_t THProces::StanRealizacji(int32_t czas) const {
    if (ListaHPol.empty()) return -2;
    if (ListaHPol.back()->StanRealizacji(czas) == -1) return -1;
    if (ListaHPol.front()->StanRealizacji(czas) == -2) return -2;
    int64_t postep = 0, calosc = 0;
    for (const auto& p : ListaHPol) {
        int32_t s = p->StanRealizacji(czas);
        if (s == -1) postep = p->tZakonczenia();
        else if (s >= 0) postep += int64_t(czas) - p->ustalonyTRozp;
        calosc += int64_t(p->tZakonczenia()) - p->ustalonyTRozp;
    }
    if (calosc == 0) return -1;
    return Clamp32(postep * 100 / calosc);
}

// From whpo, walks forward over neighbours of the same order operation and returns the last one.
// Returns whpo itself when it is not in the list.
THPole* THProces::HPoleOstatnieWOperacji(THPole* whpo) const {
    int i = IndeksHPola(whpo);
    if (i < 0) return whpo;
    while (i + 1 < static_cast<int>(ListaHPol.size()) && ListaHPol[i + 1]->wOperacjiZ == whpo->wOperacjiZ) ++i;
    return ListaHPol[i].get();
}

// The part of the operation that survives a join is its last part after forward planning and its
// first part otherwise, or null when the operation has no box.
THPole* THProces::HPoleZostajacePoPolaczeniu(const TOperacjaTech* wo, bool byloForward) const {
    auto nalezy = [&](const THPole* p) { return p->wOperacjiZ && p->wOperacjiZ->wOperacjiTech == wo; };
    const int n = static_cast<int>(ListaHPol.size());
    if (byloForward) {
        for (int i = n - 1; i >= 0; --i)
            if (nalezy(ListaHPol[i].get())) return ListaHPol[i].get();
    } else {
        for (int i = 0; i < n; ++i)
            if (nalezy(ListaHPol[i].get())) return ListaHPol[i].get();
    }
    return nullptr;
}

// Merges the other parts of operation wo into the surviving part. Forward scans the boxes before
// it downward, and backward scans from the end down to just after it. A part is removed only when
// both it and the surviving part can be unplaced. The surviving part's reductions and used times
// are zeroed, so it again carries the whole operation. Returns the surviving part, or null.
THPole* THProces::PolaczHPolaDlaOperacji(const TOperacjaTech* wo, bool byloForward, const THPole* zachowaj) {
    auto nalezy = [&](const THPole* p) { return p->wOperacjiZ && p->wOperacjiZ->wOperacjiTech == wo; };
    THPole* znalezione = HPoleZostajacePoPolaczeniu(wo, byloForward);
    if (!znalezione) return nullptr;
    auto polacz = [&](int i) -> bool {
        THPole* p = ListaHPol[i].get();
        if (!nalezy(p) || p == znalezione) return false;
        bool a = p->UstawioneFalseJesliMozliwe(0);
        bool b = znalezione->UstawioneFalseJesliMozliwe(0);
        if (!(a && b)) return false;
        // The caller goes on with this box after the join: freeing it would leave the
        // caller on freed memory.
        if (p == zachowaj)
            throw BladWewnetrzny("łączenie części operacji " + wo->Id + " zwolniłoby pole, na którym trwa praca");
        p->Zakonczone = false;
        znalezione->Zakonczone = false;
        if (wh) wh->UsunNieUstawioneHPola();
        znalezione->tjRed = 0;
        znalezione->tpzRed = 0;
        znalezione->tjZuzyty = 0;
        znalezione->tpzZuzyty = 0;
        znalezione->PozWstaw = 0;
        znalezione->PozOdniesienia.clear();
        // The schedule forgets the box before its owning pointer is erased, which destroys it.
        if (wh) wh->ZapomnijHPole(p);
        ListaHPol.erase(ListaHPol.begin() + i);
        return true;
    };
    if (byloForward) {
        for (int i = IndeksHPola(znalezione) - 1; i >= 0; --i) polacz(i);
    } else {
        // The survivor's index is looked up on each step. Erasing boxes behind it does not move
        // it.
        for (int i = static_cast<int>(ListaHPol.size()) - 1; i > IndeksHPola(znalezione); --i) polacz(i);
    }
    return znalezione;
}

// ------------------------------------------------------------------ THZlecenie

THZlecenie::THZlecenie() = default;
THZlecenie::~THZlecenie() = default;

// Copies order-level settings only, not processes or boxes.
void THZlecenie::KopiujZ(const THZlecenie& whz) {
    Blokada = whz.Blokada;
    LiczbaSztuk = whz.LiczbaSztuk;
    wZleceniaP = whz.wZleceniaP;
    NrPartiiTr = whz.NrPartiiTr;
    MetodaHarm = whz.MetodaHarm;
    HwPrzod = whz.HwPrzod;
}

// Sets the block flag on the order and the Zablokowane flag on each of its boxes.
void THZlecenie::SetZablokowane(bool v) {
    Blokada = v;
    for (auto& pr : ListaHProcesow)
        for (auto& p : pr->ListaHPol) p->Zablokowane = v;
}

THProces* THZlecenie::HProcesByIdProcesuT(const std::string& id) const {
    for (const auto& p : ListaHProcesow)
        if (p->wProcesuZ && p->wProcesuZ->wProcesuT && p->wProcesuZ->wProcesuT->Id == id) return p.get();
    return nullptr;
}

THProces* THZlecenie::HProcesByWProcesuT(const TProcesTech* pt) const {
    for (const auto& p : ListaHProcesow)
        if (p->wProcesuZ && p->wProcesuZ->wProcesuT == pt) return p.get();
    return nullptr;
}

THProces* THZlecenie::HProcesByWProcesuZ(const TProcesZlec* pz) const {
    for (const auto& p : ListaHProcesow)
        if (p->wProcesuZ == pz) return p.get();
    return nullptr;
}

// The first box whose technology operation has this code.
THPole* THZlecenie::HPoleById(const std::string& kod) const {
    for (const auto& pr : ListaHProcesow)
        for (const auto& p : pr->ListaHPol)
            if (p->wOperacjiZ && p->wOperacjiZ->wOperacjiTech && p->wOperacjiZ->wOperacjiTech->Kod == kod)
                return p.get();
    return nullptr;
}

// Matched by the workstation's underlying station; the first match wins.
THPole* THZlecenie::HPoleByHStanowisko(const THStanowisko* whs) const {
    if (!whs) return nullptr;
    for (const auto& pr : ListaHProcesow)
        for (const auto& p : pr->ListaHPol)
            if (p->wWariantu && p->wWariantu->wStanowiska == whs->wStanowiska) return p.get();
    return nullptr;
}

THPole* THZlecenie::HPole_Krytyczna() const {
    for (const auto& pr : ListaHProcesow)
        for (const auto& p : pr->ListaHPol)
            if (p->wOperacjiZ && p->wOperacjiZ->Krytyczna) return p.get();
    return nullptr;
}

bool THZlecenie::Ustawione() const {
    for (const auto& p : ListaHProcesow)
        if (!p->Ustawiony()) return false;
    return true;
}

bool THZlecenie::Zakonczone() const {
    for (const auto& p : ListaHProcesow)
        if (!p->Zakonczony()) return false;
    return true;
}

int32_t THZlecenie::Cj() const {
    int32_t m = 0;
    for (const auto& p : ListaHProcesow) m = std::max(m, p->Cj());
    return m;
}

// Earliest process start, or MaxInt when there are no processes.
int32_t THZlecenie::TerminRozpoczeciaReczywisty() const {
    int32_t m = MaxInt;
    for (const auto& p : ListaHProcesow) m = std::min(m, p->CzasRozpoczecia(false));
    return m;
}

}  // namespace zorv

namespace zorv {

// A finished process adds its whole span, a running process adds progress folded as in
// THProces::StanRealizacji, and a waiting one adds nothing. The sum equalling the total, including
// a zero total, gives -1. A non-positive sum gives -2.
int32_t THZlecenie::StanRealizacji(int32_t czas) const {
    int64_t suma = 0, calosc = 0;
    for (const auto& p : ListaHProcesow) {
        int64_t rzecz = 0;
        for (const auto& b : p->ListaHPol) rzecz += int64_t(b->tZakonczenia()) - b->ustalonyTRozp;
        calosc += rzecz;
        int32_t s = p->StanRealizacji(czas);
        if (s == -1) {
            suma += rzecz;
        } else if (s >= 0) {
            int64_t postep = 0;
            for (const auto& b : p->ListaHPol) {
                int32_t sb = b->StanRealizacji(czas);
                if (sb == -1) postep = b->tZakonczenia();
                else if (sb >= 0) postep += int64_t(czas) - b->ustalonyTRozp;
            }
            suma += postep;
        }
    }
    if (suma == calosc) return -1;
    if (suma <= 0) return -2;
    return Clamp32(suma * 100 / calosc);
}

// Reports whether any box of the given orders has a fixed start before czas. With usunNiewykonane,
// every other box is removed after its schedule forgets it. The walk runs backward, so erasing
// never shifts boxes not yet visited. Null orders are skipped.
bool THZlecenie::SprawdzanieRozpoczeciaZlecenia(const std::vector<THZlecenie*>& wz, int32_t czas,
                                                bool usunNiewykonane) {
    bool rozpoczete = false;
    for (THZlecenie* z : wz) {
        if (!z) continue;
        for (size_t pi = z->ListaHProcesow.size(); pi-- > 0;) {
            auto& l = z->ListaHProcesow[pi]->ListaHPol;
            for (size_t bi = l.size(); bi-- > 0;) {
                if (l[bi]->ustalonyTRozp < czas) {
                    rozpoczete = true;
                } else if (usunNiewykonane) {
                    if (l[bi]->wh) l[bi]->wh->ZapomnijHPole(l[bi].get());
                    l.erase(l.begin() + static_cast<std::ptrdiff_t>(bi));
                }
            }
        }
    }
    return rozpoczete;
}

// Returns when N may start after P, or 0 for a null P. With 100% overlap this is P's end plus the
// delay. Above 100% the excess share of the full work, rounded up, is added to the end.
int32_t THProces::TZakonczeniaZazOperacji(const THPole* P, const THPole* N) {
    if (!P) return 0;
    const TOperacjaTech* opP = P->wOperacjiZ ? P->wOperacjiZ->wOperacjiTech : nullptr;
    const TOperacjaTech* opN = (N && N->wOperacjiZ) ? N->wOperacjiZ->wOperacjiTech : nullptr;
    // Overlap percentage (four decimals) and delay: from the relation, else the variant.
    double p = 100;
    int64_t d = 0;
    const TRelacjaOperacji* rel = nullptr;
    if (opP)
        for (TRelacjaOperacji* r : opP->ListaRelacji_Nastepniki)
            if (r->Nastepna == opN) { rel = r; break; }
    if (rel) {
        p = rel->Procent.ToDouble();
        d = rel->Opoznienie;
    } else if (P->wWariantu) {
        p = P->wWariantu->NastepnaPoProcentach;
        d = P->wWariantu->NastepnaOpoznienie;
    }
    int64_t wynik = P->tZak;
    int64_t praca = P->wWariantu ? int64_t(P->LiczbaSztuk()) * P->wWariantu->t : 0;
    // Under 100%, the parts of P's operation are walked from the first one up to P, summing used
    // work until the sum passes x. The time is then that part's start plus the remaining work over
    // its work rate, rounded up. For example, work 100 at 30% gives x 30. With parts using 20 in
    // [0-40] and 40 in [50-130], h is 10 and the rate is 0.5, so the result is 50 + 20 = 70.
    if (p < 100) {
        const THProces* proc = P->wHProcesu;
        int i = proc ? proc->IndeksHPola(P) : -1;
        int pierwszy = i;
        while (pierwszy > 0 && proc->ListaHPol[pierwszy - 1]->wOperacjiZ == P->wOperacjiZ) --pierwszy;
        int64_t x = CeilI(static_cast<double>(praca) * p / 100.0);
        int64_t f = 0;
        bool znaleziony = false;
        const THPole* ostatni = P;
        for (int k = pierwszy; k >= 0 && k <= i; ++k) {
            const THPole* B = proc->ListaHPol[k].get();
            ostatni = B;
            f += B->tjZuzyty;
            if (f > x) {
                int64_t h = B->tjZuzyty + x - f;
                int64_t dl = int64_t(B->tZak) - B->ustalonyTRozp;
                Currency rate = dl != 0 ? Currency::FromDouble(static_cast<double>(B->tjZuzyty) / dl) : Currency();
                // A zero remainder or a zero rate (after rounding through Currency) falls back to
                // P's fixed start.
                if (h != 0 && rate.raw != 0) wynik = int64_t(B->ustalonyTRozp) + CeilI(h / rate.ToDouble());
                else wynik = P->ustalonyTRozp;
                znaleziony = true;
                break;
            }
        }
        // When the sum never passes x, the end comes from the last part walked, through
        // CzasTrwaniaWydajnosc.
        if (!znaleziony)
            wynik = ostatni->CzasTrwaniaWydajnosc(false, true, ostatni->ustalonyTRozp, MaxInt, 0, 0).koniec;
    } else if (p > 100) {
        wynik = int64_t(P->tZak) + CeilI((p - 100) * static_cast<double>(praca) / 100.0);
    }
    return Clamp32(wynik + d);
}

}  // namespace zorv
