#include "engine/harm.h"

#include <algorithm>

#include "engine/coverage.h"
#include "util/md5.h"
#include "model/disturbance.h"
#include "model/calendars.h"
#include "model/production_program.h"
#include "model/production_system.h"

namespace zorv {

THarm_RS::THarm_RS() = default;

THarm_RS::DostawcaKontekstu THarm_RS::KontekstZastepczy = nullptr;

const KontekstPlanowania& THarm_RS::Kontekst() const {
    if (kontekst_) return *kontekst_;
    if (KontekstZastepczy) return KontekstZastepczy();
    static const KontekstPlanowania pusty;
    return pusty;
}
THarm_RS::~THarm_RS() {
    // Resources first (they own break boxes and supplements), then the orders.
    ListaHStanowisk.clear();
    ListaHPracownikow.clear();
    grupyDoWzorca_.clear();
    ListaHGrupKompetencji.clear();
    ListaHZlecen.clear();
}

// ------------------------------------------------------------------ creation

THStanowisko* THarm_RS::DodajHStanowisko(TStanowisko* ws, const THStanowisko* wzor) {
    auto s = wzor ? std::make_unique<THStanowisko>(*wzor, 0) : std::make_unique<THStanowisko>(ws);
    s->wh = this;
    s->Zajetosc.Czysc(true, true);
    ListaHStanowisk.push_back(std::move(s));
    return ListaHStanowisk.back().get();
}

THGrupaKompetencji* THarm_RS::DodajHGrupeKompetencji(TGrupaKompetencji* wgk, const THGrupaKompetencji* whgk0) {
    if (!wgk && whgk0) wgk = whgk0->wGrupyKompetencji;
    auto g = std::make_unique<THGrupaKompetencji>(wgk);
    g->wh = this;
    ListaHGrupKompetencji.push_back(std::move(g));
    ZmianaZajetosciGrupy(ListaHGrupKompetencji.back().get());
    return ListaHGrupKompetencji.back().get();
}

THPracownik* THarm_RS::DodajHPracownika(TPracownik* wpr, const THPracownik* whpr0) {
    if (!wpr && whpr0) wpr = whpr0->wPracownika;
    auto p = std::make_unique<THPracownik>(wpr);
    p->wh = this;
    THPracownik* pp = p.get();
    ListaHPracownikow.push_back(std::move(p));
    if (wpr && !wpr->ListaKompetencji.empty()) {
        // Every schedule group of each of the worker's competence groups, in list order
        // (through a map instead of a scan of all groups per competence).
        std::unordered_map<const TGrupaKompetencji*, std::vector<THGrupaKompetencji*>> wgGrupy;
        for (auto& g : ListaHGrupKompetencji) wgGrupy[g->wGrupyKompetencji].push_back(g.get());
        for (const auto& k : wpr->ListaKompetencji) {
            auto it = wgGrupy.find(k->wGrupyKompetencji);
            if (it == wgGrupy.end()) continue;
            for (THGrupaKompetencji* g : it->second) {
                g->ListaHPracownikow.push_back(pp);
                g->ListaWybranychHPracownikow.push_back(pp);
            }
        }
    }
    return pp;
}

THZlecenie* THarm_RS::DodajHZlecenie(TZlecenieProd* wz, const THZlecenie* whz, int32_t liczbaSztuk) {
    auto zl = std::make_unique<THZlecenie>();
    THZlecenie* z = zl.get();
    z->wZleceniaP = wz;
    z->LiczbaSztuk = liczbaSztuk;
    z->NrPartiiTr = 1;
    z->wh = this;
    ListaHZlecen.push_back(std::move(zl));
    if (whz) {
        for (const auto& pz : whz->ListaHProcesow) {
            auto np = std::make_unique<THProces>();
            np->wProcesuZ = pz->wProcesuZ;
            np->NajpozniejszaDataZakonczenia = pz->NajpozniejszaDataZakonczenia;
            np->NajwczesniejszaDataRozpoczecia = pz->NajwczesniejszaDataRozpoczecia;
            np->wHZlecenia = z;
            np->wh = this;
            if (pz.get() == whz->wHProcesuGlownego) z->wHProcesuGlownego = np.get();
            for (const auto& p : pz->ListaHPol) {
                auto kopia = THPole::CreateK(*p);
                kopia->wHProcesu = np.get();
                kopia->wh = this;
                if (kopia->wWariantu && kopia->wWariantu->wStanowiska) {
                    THStanowisko* hs = HStanowiskoByIDStanowiska(kopia->wWariantu->wStanowiska->Id);
                    if (hs) {
                        hs->DodajHPole(kopia.get());
                        kopia->wHStanowiska = hs;
                    }
                }
                np->ListaHPol.push_back(std::move(kopia));
            }
            z->ListaHProcesow.push_back(std::move(np));
        }
    } else if (wz) {
        const auto& ust = Kontekst().UstawieniaINI;
        for (const auto& pz : wz->ListaProcesowZ) {
            auto np = std::make_unique<THProces>();
            np->wProcesuZ = pz.get();
            np->NajpozniejszaDataZakonczenia = wz->DDate;
            np->NajwczesniejszaDataRozpoczecia = std::max(pz->RelDate, wz->RelDate);
            np->wHZlecenia = z;
            np->wh = this;
            if (pz.get() == wz->wProcesuZ) z->wHProcesuGlownego = np.get();
            const TProcesTech* pt = pz->wProcesuT;
            if (pt) {
                for (size_t i = 0; i < pt->ListaOperacjiTechnol.size(); ++i) {
                    const TOperacjaTech* op = pt->ListaOperacjiTechnol[i].get();
                    if (op->ListaWariantow.empty()) continue;
                    // The default variant: the best evaluation among variants with t > 0;
                    // ties keep the earlier one.
                    TWariantOperacji* cur = op->ListaWariantow.front().get();
                    auto ocena = [&](const TWariantOperacji* w) {
                        return int64_t(ust.WyborWariantu_t) * w->t + int64_t(ust.WyborWariantu_tpz) * w->tpz +
                               int64_t(ust.WyborWariantu_koszt) * w->Koszt;
                    };
                    for (size_t k = 1; k < op->ListaWariantow.size(); ++k) {
                        TWariantOperacji* w = op->ListaWariantow[k].get();
                        if (w->t > 0 && (ocena(w) < ocena(cur) || cur->t == 0)) cur = w;
                    }
                    TOperacjaZlec* oz = i < pz->ListaOperacjiZ.size() ? pz->ListaOperacjiZ[i].get() : nullptr;
                    TWariantOperacjiZlec* wzv = oz ? oz->WariantZ(cur) : nullptr;
                    auto box = std::make_unique<THPole>(cur, wzv);
                    if (!box->wOperacjiZ) box->wOperacjiZ = oz;
                    box->wHProcesu = np.get();
                    box->wh = this;
                    np->ListaHPol.push_back(std::move(box));
                }
            }
            z->ListaHProcesow.push_back(std::move(np));
        }
    }
    // Predecessor and successor lists of the processes, from the last process back.
    // The index gives the first process (in list order) of each order process, as
    // HProcesByWProcesuZ does, without a scan for every predecessor.
    std::unordered_map<const TProcesZlec*, THProces*> indeks;
    for (const auto& p : z->ListaHProcesow) indeks.emplace(p->wProcesuZ, p.get());
    for (size_t i = z->ListaHProcesow.size(); i-- > 0;) {
        THProces* p = z->ListaHProcesow[i].get();
        if (!p->wProcesuZ) continue;
        for (TProcesZlec* poprz : p->wProcesuZ->ListaPoprzednikowProcesuZ) {
            auto it = indeks.find(poprz);
            THProces* hp = it == indeks.end() ? nullptr : it->second;
            if (!hp) continue;
            p->ListaPoprzednikowHProcesu.push_back(hp);
            hp->ListaNastepnikowHProcesu.push_back(p);
        }
    }
    return z;
}

// ------------------------------------------------------------------ lookups

namespace {
// The first entry of `lista` whose static resource (zasob(entry)) has Id `id`: a hit of the
// index is checked, anything else looks through the list (and makes the index anew when
// the list changed size or an entry no longer fits).
template <class Lista, class Indeks, class Zasob>
auto ZasobWgId(const Lista& lista, const std::string& id, Indeks& ix, Zasob zasob)
    -> decltype(lista.front().get()) {
    auto pasuje = [&](size_t i) { return zasob(*lista[i]) && zasob(*lista[i])->Id == id; };
    if (ix.rozmiar == lista.size()) {
        auto it = ix.wgId.find(id);
        if (it != ix.wgId.end() && it->second < lista.size() && pasuje(it->second)) return lista[it->second].get();
    }
    decltype(lista.front().get()) wynik = nullptr;
    for (size_t i = 0; i < lista.size() && !wynik; ++i)
        if (pasuje(i)) wynik = lista[i].get();
    if (ix.rozmiar != lista.size() || wynik) {
        ix.wgId.clear();
        for (size_t i = 0; i < lista.size(); ++i)
            if (zasob(*lista[i])) ix.wgId.emplace(zasob(*lista[i])->Id, i);  // the first one stays
        ix.rozmiar = lista.size();
    }
    return wynik;
}
}  // namespace

THStanowisko* THarm_RS::HStanowiskoByIDStanowiska(const std::string& id) const {
    return ZasobWgId(ListaHStanowisk, id, indeksStanowisk_, [](const THStanowisko& s) { return s.wStanowiska; });
}

THPracownik* THarm_RS::HPracownikByIDPracownika(const std::string& id) const {
    return ZasobWgId(ListaHPracownikow, id, indeksPracownikow_, [](const THPracownik& p) { return p.wPracownika; });
}

THGrupaKompetencji* THarm_RS::HGrupaKompetencji(const TGrupaKompetencji* wgk) const {
    if (!wgk) return nullptr;
    for (const auto& g : ListaHGrupKompetencji)
        if (g->wGrupyKompetencji == wgk) return g.get();
    return nullptr;
}

THZlecenie* THarm_RS::HZlecenieByIdZlecenia(const std::string& id) const {
    for (const auto& z : ListaHZlecen)
        if (z->wZleceniaP && z->wZleceniaP->Id == id) return z.get();
    return nullptr;
}

THProces* THarm_RS::HProcesByIdProcesuIZlecenia(const std::string& idZlecenia, const std::string& idProcesu) const {
    THZlecenie* z = HZlecenieByIdZlecenia(idZlecenia);
    return z ? z->HProcesByIdProcesuT(idProcesu) : nullptr;
}

TUzupelnienieHPola* THarm_RS::ZnajdzUzupelnienieHPola(const THPole* whpo) const {
    if (!whpo) return nullptr;
    // The supplement on the first schedule workstation (in list order) that has one.
    for (const auto& s : ListaHStanowisk)
        if (auto* u = whpo->UzupelnienieNa(s.get())) return u;
    return nullptr;
}

// ------------------------------------------------------------------ navigation

THPole* THarm_RS::HPolePoprzednie(THPole* whpo, int32_t* tZakZaz) const {
    THProces* p = whpo ? whpo->wHProcesu : nullptr;
    if (!p) return nullptr;
    int i = p->IndeksHPola(whpo);
    THPole* wynik = nullptr;
    int32_t najw = 0;
    if (i > 0) {
        wynik = p->ListaHPol[i - 1].get();
        najw = THProces::TZakonczeniaZazOperacji(wynik, whpo);
    } else if (i == 0) {
        // The last box among the predecessor processes with the largest overlap end.
        for (THProces* pp : p->ListaPoprzednikowHProcesu) {
            if (pp->ListaHPol.empty()) continue;
            THPole* k = pp->ListaHPol.back().get();
            int32_t z = THProces::TZakonczeniaZazOperacji(k, whpo);
            if (!wynik || z > najw) {
                wynik = k;
                najw = z;
            }
        }
    }
    if (tZakZaz) *tZakZaz = najw;
    return wynik;
}

THPole* THarm_RS::HPoleNastepne(THPole* whpo) const {
    THProces* p = whpo ? whpo->wHProcesu : nullptr;
    if (!p) return nullptr;
    int i = p->IndeksHPola(whpo);
    if (i < 0) return nullptr;
    if (i + 1 < static_cast<int>(p->ListaHPol.size())) return p->ListaHPol[i + 1].get();
    // The first box of the successor process that may start first: its start corrected
    // by the delay of the relation (or of the variant) towards it.
    THPole* wynik = nullptr;
    int64_t najm = 0;
    for (THProces* pn : p->ListaNastepnikowHProcesu) {
        if (pn->ListaHPol.empty()) continue;
        THPole* n = pn->ListaHPol.front().get();
        const TRelacjaOperacji* r = RelacjaOperacji(whpo, n);
        int64_t opozn = r ? r->Opoznienie : (whpo->wWariantu ? whpo->wWariantu->NastepnaOpoznienie : 0);
        int64_t s = int64_t(n->ustalonyTRozp) - opozn;
        if (!wynik || s < najm) {
            wynik = n;
            najm = s;
        }
    }
    return wynik;
}

std::vector<THPole*> THarm_RS::ListaHPolPoprzednich(THPole* whpo) const {
    std::vector<THPole*> r;
    THProces* p = whpo ? whpo->wHProcesu : nullptr;
    if (!p) return r;
    int i = p->IndeksHPola(whpo);
    if (i > 0) {
        r.push_back(p->ListaHPol[i - 1].get());
    } else if (i == 0) {
        for (THProces* pp : p->ListaPoprzednikowHProcesu)
            if (!pp->ListaHPol.empty()) r.push_back(pp->ListaHPol.back().get());
    }
    return r;
}

std::vector<THPole*> THarm_RS::ListaHPolNastepnych(THPole* whpo) const {
    std::vector<THPole*> r;
    THProces* p = whpo ? whpo->wHProcesu : nullptr;
    if (!p) return r;
    int i = p->IndeksHPola(whpo);
    if (i < 0) return r;
    if (i + 1 < static_cast<int>(p->ListaHPol.size())) {
        r.push_back(p->ListaHPol[i + 1].get());
    } else {
        for (THProces* pn : p->ListaNastepnikowHProcesu)
            if (!pn->ListaHPol.empty()) r.push_back(pn->ListaHPol.front().get());
    }
    int32_t m = MaxInt;
    for (THPole* n : r) m = std::min(m, n->ustalonyTRozp);
    whpo->NajwczesniejszeRozpoczecieHPolNastepnych_przyBWD = m;
    return r;
}

TRelacjaOperacji* THarm_RS::RelacjaOperacji(const THPole* whpoP, const THPole* whpoN) const {
    const TOperacjaTech* opP = (whpoP && whpoP->wOperacjiZ) ? whpoP->wOperacjiZ->wOperacjiTech : nullptr;
    const TOperacjaTech* opN = (whpoN && whpoN->wOperacjiZ) ? whpoN->wOperacjiZ->wOperacjiTech : nullptr;
    if (opP) {
        for (TRelacjaOperacji* r : opP->ListaRelacji_Nastepniki)
            if (r->Nastepna == opN) return r;
        return nullptr;
    }
    if (opN) {
        for (TRelacjaOperacji* r : opN->ListaRelacji_Poprzedniki)
            if (r->Poprzednia == opP) return r;
    }
    return nullptr;
}

int32_t THarm_RS::NadajIndeksyGlobalneOperacjom(int32_t odIndeksu) {
    int32_t n = odIndeksu;
    int32_t ostatni = odIndeksu;
    for (auto& z : ListaHZlecen)
        for (auto& p : z->ListaHProcesow)
            for (auto& b : p->ListaHPol) {
                b->indeksGlobalny = n;
                ostatni = n;
                ++n;
            }
    return ostatni;
}

// ------------------------------------------------------------------ splitting

namespace {
// Gives the supplements of `z` to `na` and lists `na` on their resources instead of `z`.
void PrzeniesUzupelnienia(THPole* z, THPole* na) {
    std::swap(z->ListaUzupelnien, na->ListaUzupelnien);
    for (auto* u : na->ListaUzupelnien) {
        u->whPole = na;
        if (THZasob* r = u->wHZasob) {
            std::replace(r->ListaHPol.begin(), r->ListaHPol.end(), z, na);
            r->ZarejestrujHPole(na);
            r->ZmianaHPol();
        }
    }
    for (auto* u : z->ListaUzupelnien) u->whPole = z;
}

THPole* WstawKopie(THarm_RS* wh, THPole* HPole, bool wPrzod) {
    THProces* proc = HPole->wHProcesu;  // callers make sure the box has one
    auto nowe = THPole::CreateK(*HPole);
    nowe->wHProcesu = proc;
    nowe->wHStanowiska = HPole->wHStanowiska;
    nowe->wOperacjiZ = HPole->wOperacjiZ;
    nowe->wh = wh;
    nowe->Ustawione = false;
    THPole* n = nowe.get();
    PrzeniesUzupelnienia(HPole, n);
    int i = std::max(proc->IndeksHPola(HPole), 0);
    if (wPrzod) {
        HPole->pierwszaCzescOperacji = false;
        proc->ListaHPol.insert(proc->ListaHPol.begin() + i, std::move(nowe));
    } else {
        n->pierwszaCzescOperacji = false;
        proc->ListaHPol.insert(proc->ListaHPol.begin() + (i + 1), std::move(nowe));
    }
    return n;
}
}  // namespace

THPole* THarm_RS::PodzielHPole2(THPole* HPole, int32_t, int32_t, int32_t ct, int32_t ctpz, int32_t tpzDoZostawienia,
                                int32_t tjDoZostawienia, bool wPrzod) {
    if (!HPole || !HPole->wHProcesu) return nullptr;
    THPole* n = WstawKopie(this, HPole, wPrzod);
    int32_t setup = HPole->EwentualnyTpz();
    int64_t praca = HPole->wWariantu ? int64_t(HPole->LiczbaSztuk()) * HPole->wWariantu->t : 0;
    n->tpzRed = SatSub(setup, tpzDoZostawienia);
    n->tjRed = Clamp32(praca - tjDoZostawienia);
    HPole->tpzRed = SatSub(setup, ctpz);
    HPole->tjRed = Clamp32(praca - ct);
    HPole->tjZuzyty = 0;
    HPole->tpzZuzyty = 0;
    n->SettRozp(HPole->ustalonyTRozp);
    n->wZaklocenia = nullptr;
    return n;
}

THPole* THarm_RS::PodzielHPole(THPole* HPole, int32_t CzasPodzialu, int32_t LubIleZostawic, bool wPrzod) {
    if (!HPole || !HPole->wHProcesu) return nullptr;
    THPole* n = WstawKopie(this, HPole, wPrzod);
    int64_t b = CzasPodzialu > 0 ? int64_t(HPole->tZakonczenia()) - CzasPodzialu
                                 : int64_t(HPole->tTrwaniaNormatywny(false)) - LubIleZostawic;
    n->tjRed = Clamp32(int64_t(HPole->tjRed) - b);
    HPole->tjRed = Clamp32(int64_t(HPole->tjRed) + b);
    n->SettRozp(HPole->ustalonyTRozp);
    n->wZaklocenia = nullptr;
    return n;
}

// ------------------------------------------------------------------ occupancy

void THarm_RS::BudujListyZajetosciZasobow_i_Grup() {
    for (auto& s : ListaHStanowisk) s->BudujListeZajetosci();
    for (auto& p : ListaHPracownikow) p->BudujListeZajetosci();
    // With worker planning every read of a group's list goes through its view of the
    // workers' lists (BudujListyZajetosciWybranychZasobow), so such lists are left unbuilt
    // (THGrupaKompetencji::ListaOdlozona). Without it the groups keep the lists of this
    // moment, and those are built.
    const bool odloz = !PelnaOdbudowaZajetosci && Kontekst().UstawieniaINI.UseHRPlanning;
    for (auto& g : ListaHGrupKompetencji) {
        if (odloz && g->ListaJestSumaPracownikow()) g->OdlozListe();
        else g->BudujListeZajetosci();
    }
}

void THarm_RS::BudujListeZajetosci_GrupyStanowisk() {
    ListaZajetosciGrupyHStanowisk.Czysc(true, true);
    for (const TWariantOperacji* w : ListaWybranychWariantow) {
        THStanowisko* hs = w && w->wStanowiska ? HStanowiskoByIDStanowiska(w->wStanowiska->Id) : nullptr;
        if (!hs) continue;
        for (THPole* p : hs->ListaHPol)
            hs->DodajDoListyZajetosci(p, hs->ZnajdzUzupelnienieHPola(p), ListaZajetosciGrupyHStanowisk,
                                      p->JestPrzerwa() ? hs->Pojemnosc() : 1);
    }
    // The placement reads this list from now on.
    WidokGrupyStanowisk.reset();
}

int32_t THarm_RS::WyznaczZbiorczaPojemnoscGrupyHStanowisk() {
    int64_t s = 0;
    for (const TWariantOperacji* w : ListaWybranychWariantow)
        if (w && w->wStanowiska) s += w->wStanowiska->Pojemnosc;
    PojemnoscZbiorczaGrupyHStanowisk = Clamp32(s);
    return PojemnoscZbiorczaGrupyHStanowisk;
}

void THarm_RS::AktualizujListyWzorcoweZajetosciZasobow_i_Grup_Z_ListZajetosci() {
    // A placed box changes a few lists, and a template only records what changed (see
    // THZasob::ZapamietajWzorzec). A plant has thousands of competence groups (one per
    // operation's group of workers) but a few dozen workstations and workers: only the
    // groups whose list changed are visited, so the cost does not grow with the plant.
    for (auto& s : ListaHStanowisk) s->ZapamietajWzorzec();
    for (auto& p : ListaHPracownikow) p->ZapamietajWzorzec();
    for (THGrupaKompetencji* g : grupyDoWzorca_) {
        g->WzorzecDoAktualizacji = false;
        g->ZapamietajWzorzecGrupy();
    }
    grupyDoWzorca_.clear();
}

void THarm_RS::ZwolnijStrukturyRobocze() {
    for (auto& s : ListaHStanowisk) s->ZwolnijListyRobocze();
    for (auto& p : ListaHPracownikow) p->ZwolnijListyRobocze();
    for (auto& g : ListaHGrupKompetencji) g->ZwolnijListyRobocze();
    ListaZajetosciGrupyHStanowisk = ListaZajetosci();
    ListaZajetosciGrupyHStanowisk_Wzorcowa = ListaZajetosci();
    WidokGrupyStanowisk.reset();
    widokGotowy_ = WidokZajetosci();
    bufory_ = BuforyListTerminow();
    // The lookups are made again when first asked; the next pass start lists every group
    // for its template.
    for (THGrupaKompetencji* g : grupyDoWzorca_) g->WzorzecDoAktualizacji = false;
    std::vector<THGrupaKompetencji*>().swap(grupyDoWzorca_);
    decltype(indeksGrup_)().swap(indeksGrup_);
    indeksGrupRozmiar_ = SIZE_MAX;
    decltype(indeksKompetencji_)().swap(indeksKompetencji_);
    decltype(profile_)().swap(profile_);
}

void THarm_RS::ZachowajTylko(std::unique_ptr<TrescZachowana> tresc) {
    ZwolnijStrukturyRobocze();
    // Nothing may keep pointing at a box that goes.
    HPoleOddzielonePoprzedniaLista = HPoleOddzielone = HPoleZmieniane = nullptr;
    decltype(ListaHPolwgKolejnosciWstawiania)().swap(ListaHPolwgKolejnosciWstawiania);
    decltype(mozeNieustawione_)().swap(mozeNieustawione_);
    decltype(ListaWybranychWariantow)().swap(ListaWybranychWariantow);
    decltype(ListaWybranychKompetencji)().swap(ListaWybranychKompetencji);
    decltype(SekwencjaOperacji)().swap(SekwencjaOperacji);
    MapaTerminow.reset();
    // As in the destructor: resources first (they own break boxes and supplements).
    decltype(ListaHStanowisk)().swap(ListaHStanowisk);
    decltype(ListaHPracownikow)().swap(ListaHPracownikow);
    decltype(ListaHGrupKompetencji)().swap(ListaHGrupKompetencji);
    decltype(ListaHZlecen)().swap(ListaHZlecen);
    indeksStanowisk_ = IndeksIdZasobow();
    indeksPracownikow_ = IndeksIdZasobow();
    zachowana_ = std::move(tresc);
}

void THarm_RS::ZmianaZajetosciGrupy(THGrupaKompetencji* g) {
    if (!g || g->WzorzecDoAktualizacji) return;
    g->WzorzecDoAktualizacji = true;
    grupyDoWzorca_.push_back(g);
}

std::atomic<size_t>* THarm_RS::PominieteNieustawione = nullptr;

void THarm_RS::MozeNieustawione(THPole* whpo) {
    if (!whpo || whpo->WRejestrzeNieustawionych) return;
    whpo->WRejestrzeNieustawionych = true;
    mozeNieustawione_.push_back(whpo);
}

void THarm_RS::UsunNieUstawioneHPola() {
    // The workstations and workers that may hold a not-placed box: those of the
    // registered boxes that are not placed now. Each is cleaned the way a visit of every
    // resource would clean it; the others hold none.
    // How many not-placed entries each holds follows from the index of its boxes when that
    // is up to date (a break box is not indexed: then the whole list is looked through).
    std::vector<THZasob*> zasoby;
    for (THPole* p : mozeNieustawione_) {
        p->WRejestrzeNieustawionych = false;
        if (p->Ustawione) continue;
        for (THZasob* r : p->ZasobyListujace) {
            if (dynamic_cast<THGrupaKompetencji*>(r)) continue;
            if (!r->DoCzyszczenia) {
                r->DoCzyszczenia = true;
                r->NieustawioneWpisy = 0;
                zasoby.push_back(r);
            }
            if (r->NieustawioneWpisy == SIZE_MAX) continue;
            if (p->JestPrzerwa() || !r->IndeksAktualny()) r->NieustawioneWpisy = SIZE_MAX;
            else r->NieustawioneWpisy += static_cast<size_t>(r->IndeksPol().pola.Ile(p));
        }
        // Taken off every resource below: none lists it any more.
        p->ZasobyListujace.clear();
    }
    mozeNieustawione_.clear();
    for (THZasob* r : zasoby) {
        r->DoCzyszczenia = false;
        r->UsunNieUstawioneHPola(r->NieustawioneWpisy);
    }
    if (PominieteNieustawione) {
        auto licz = [&](const THZasob& r) {
            for (const THPole* p : r.ListaHPol)
                if (!p->Ustawione) ++*PominieteNieustawione;
        };
        for (const auto& s : ListaHStanowisk) licz(*s);
        for (const auto& p : ListaHPracownikow) licz(*p);
    }
}

void THarm_RS::ZapomnijHPole(const THPole* whpo) {
    // A box is freed soon after it was placed, as a rule: its entries are near the end.
    auto& l = ListaHPolwgKolejnosciWstawiania;
    for (size_t i = l.size(); i-- > 0 && whpo->WpisyWKolejnosciWstawiania > 0;)
        if (l[i] == whpo) {
            l.erase(l.begin() + static_cast<std::ptrdiff_t>(i));
            --whpo->WpisyWKolejnosciWstawiania;
        }
    if (HPoleOddzielone == whpo) HPoleOddzielone = nullptr;
    if (HPoleOddzielonePoprzedniaLista == whpo) HPoleOddzielonePoprzedniaLista = nullptr;
    if (HPoleZmieniane == whpo) HPoleZmieniane = nullptr;
    if (whpo->WRejestrzeNieustawionych) {
        auto& r = mozeNieustawione_;
        r.erase(std::remove(r.begin(), r.end(), whpo), r.end());
    }
    // A box leaving the schedule must not stay listed on any resource: those it was put on.
    for (THZasob* z : whpo->ZasobyListujace)
        if (!dynamic_cast<THGrupaKompetencji*>(z)) z->UsunWpisyHPola(const_cast<THPole*>(whpo));
}

// ------------------------------------------------------------------ internal faults

void THarm_RS::ZapiszBladWewnetrzny(const std::string& opis) {
    // Uwagi make the output mark the schedule not correct.
    Uwagi += "<br>Budowę harmonogramu przerwał błąd wewnętrzny: " + opis;
    CzesciowoUlozony = true;
    KomentarzH = "ERR! ";
}

// ------------------------------------------------------------------ validity

bool THarm_RS::SprawdzPoprawnoscRozstawieniaHPol(std::vector<std::string>* teksty) {
    bool ok = true;
    auto dodaj = [&](const std::string& s) {
        if (teksty) teksty->push_back(s);
    };
    for (auto& z : ListaHZlecen) {
        int32_t rel = z->wZleceniaP ? z->wZleceniaP->RelDate : 0;
        int32_t start = z->TerminRozpoczeciaReczywisty();
        if (start < rel)
            dodaj("T1. Zlecenie: " + (z->wZleceniaP ? z->wZleceniaP->Id : std::string()) +
                  " - został wyprzedzony termin rozpoczęcia: Zlecenie rozpoczęto: " + std::to_string(start) +
                  " a zapisany Release Date: " + std::to_string(rel) + "\r\n");
        for (auto& p : z->ListaHProcesow) {
            bool zly = false;
            for (size_t i = 0; i + 1 < p->ListaHPol.size(); ++i) {
                THPole* a = p->ListaHPol[i].get();
                THPole* b = p->ListaHPol[i + 1].get();
                if (a->wOperacjiZ == b->wOperacjiZ) continue;
                if (b->tZakonczenia() < a->tZakonczenia() &&
                    p->HPoleOstatnieWOperacji(a)->tZakonczenia() < a->tZakonczenia()) {
                    zly = true;
                    break;
                }
            }
            if (zly) {
                ok = false;
                dodaj("T2. błąd w rozstawieniu operacji w procesie" +
                      std::string(p->wProcesuZ && p->wProcesuZ->wProcesuT ? p->wProcesuZ->wProcesuT->Id : "") +
                      "[zak] whpo1.tZakonczenia > whpo2.tZakonczenia; ");
                break;
            }
        }
    }
    for (auto& z : ListaHZlecen)
        for (auto& p : z->ListaHProcesow)
            for (auto& b : p->ListaHPol)
                if (!b->Ustawione) {
                    ok = false;
                    const TOperacjaTech* op = b->wOperacjiZ ? b->wOperacjiZ->wOperacjiTech : nullptr;
                    dodaj("T3. nie zaplanowano operacji <op>" + (op ? op->Id : std::string()) + "\r\n");
                }
    KomentarzH = ok ? "" : "ERR! ";
    return ok;
}

// ---------------------------------------------------------------- digest

std::string THarm_RS::OpisDoMD5() const {
    const int32_t czas = Kontekst().Teraz;
    std::string t;
    for (const auto& z : ListaHZlecen)
        for (const auto& p : z->ListaHProcesow)
            for (const auto& b : p->ListaHPol) t += b->OpisShort(czas);
    return t;
}

void THarm_RS::SetMD5() { MD5str = MD5Hex(OpisDoMD5()); }

}  // namespace zorv
