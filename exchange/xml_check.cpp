// The XML exchange run as records for the feasibility check.
#include "exchange/xml_check.h"

#include <algorithm>
#include <cstdint>
#include <unordered_set>
#include <utility>

#include "util/arith.h"

namespace zorv {

namespace {

using Przedzialy = std::vector<std::pair<int64_t, int64_t>>;

// Numbers for identifiers: integer texts keep their value, other texts get fresh numbers
// (one numbering per kind of identifier).
class Numeracja {
   public:
    // The three references are shared by every Numeracja built in RekordyZXML: the number-to-name
    // map, the set of numbers already used and the next fresh number.
    Numeracja(std::unordered_map<int32_t, std::string>& nazwy, std::unordered_set<int32_t>& zajete, int32_t& nastepny)
        : nazwy_(nazwy), zajete_(zajete), nastepny_(nastepny) {}
    // A text seen before gets its earlier number. A text that LiczbaCalkowita reads as an integer
    // below kPierwszyNumerNazwy, with no space, tab or plus sign, keeps its value; any other text
    // takes the first number from nastepny_ upward that is not in zajete_ and is recorded in
    // nazwy_ for Nazwij.
    int32_t operator()(const std::string& id) {
        auto it = numery_.find(id);
        if (it != numery_.end()) return it->second;
        int32_t n;
        auto v = LiczbaCalkowita(id);
        // Texts with a space, tab or plus sign never keep their value, even when they parse; they
        // get a fresh number and an entry in nazwy_.
        if (v && *v < kPierwszyNumerNazwy && id.find_first_of(" \t+") == std::string::npos) {
            n = *v;
        } else {
            while (zajete_.count(nastepny_)) ++nastepny_;
            n = nastepny_++;
            nazwy_[n] = id;
        }
        // Every number handed out, kept or fresh, is marked used so later fresh numbers skip it.
        zajete_.insert(n);
        numery_.emplace(id, n);
        return n;
    }

   private:
    std::unordered_map<std::string, int32_t> numery_;
    std::unordered_map<int32_t, std::string>& nazwy_;
    std::unordered_set<int32_t>& zajete_;
    int32_t& nastepny_;
};

// The non-working time of a workstation's free intervals, read with the running end.
Przedzialy Przerwy(const TDaneXML::Zasob& z) {
    // v is the end of the previous free interval, starting at 0, and is set to each Do in list
    // order; the gap before each Od and the tail [v, MaxInt) become breaks. Example: free [10,20)
    // and [30,40) give breaks [0,10), [20,30), [40, MaxInt).
    Przedzialy p;
    int32_t v = 0;
    for (const auto& c : z.Wolne) {
        if (v < c.Od) p.push_back({v, c.Od});
        v = c.Do;
    }
    p.push_back({v, MaxInt});
    std::sort(p.begin(), p.end());
    Przedzialy scalone;
    for (const auto& iv : p) {
        // Empty intervals are dropped, such as the tail when the last free interval ends at
        // MaxInt.
        if (iv.second <= iv.first) continue;
        // Touching intervals merge too, since [0,10) and [10,20) meet at 10 and become [0,20).
        if (!scalone.empty() && iv.first <= scalone.back().second)
            scalone.back().second = std::max(scalone.back().second, iv.second);
        else
            scalone.push_back(iv);
    }
    return scalone;
}

// Working time [0, MaxInt) less the breaks, as free periods of efficiency 100.
void WolneZPrzerw(TZasobKal& k, const Przedzialy& przerwy) {
    // Builds the complement of the sorted, merged breaks within [0, MaxInt), replacing any earlier
    // list. Breaks [0,10), [20,30), [40, MaxInt) give free periods [10,20) and [30,40); the last
    // dodaj then starts at MaxInt and adds nothing.
    k.ZasobCzasyWolne = std::make_unique<TSTObjectList<TZasobCzasWolny>>();
    int64_t od = 0;
    auto dodaj = [&](int64_t a, int64_t b) {
        if (b <= a) return;
        TZasobCzasWolny* w = k.ZasobCzasyWolne->Add();
        w->CzasOd = Clamp32(a);
        w->CzasDo = Clamp32(b);
        w->Wydajnosc = Currency::FromInt(100);
    };
    for (const auto& [a, b] : przerwy) {
        dodaj(od, a);
        od = std::max(od, b);
    }
    dodaj(od, MaxInt);
}

// Total overlap of [a,b) with every interval; on merged breaks this is the break time inside
// [a,b). Example: break [20,30) inside work [15,35) gives 10.
int64_t Pokrycie(const Przedzialy& p, int64_t a, int64_t b) {
    int64_t s = 0;
    for (const auto& [x, y] : p) s += std::max<int64_t>(0, std::min(y, b) - std::max(x, a));
    return s;
}

}  // namespace

// Each maximal run of digits (one not preceded by a digit) whose value is in Nazwy is replaced by
// the original name in double quotes; other text is copied. With Nazwy empty the text comes back
// unchanged.
std::string RekordyXML::Nazwij(const std::string& tekst) const {
    if (Nazwy.empty()) return tekst;
    std::string o;
    size_t i = 0;
    while (i < tekst.size()) {
        if (tekst[i] >= '0' && tekst[i] <= '9' && (i == 0 || !(tekst[i - 1] >= '0' && tekst[i - 1] <= '9'))) {
            size_t j = i;
            while (j < tekst.size() && tekst[j] >= '0' && tekst[j] <= '9') ++j;
            auto v = LiczbaCalkowita(tekst.substr(i, j - i));
            auto it = v ? Nazwy.find(*v) : Nazwy.end();
            o += it != Nazwy.end() ? "\"" + it->second + "\"" : tekst.substr(i, j - i);
            i = j;
        } else {
            o += tekst[i++];
        }
    }
    return o;
}

RekordyXML RekordyZXML(const TDaneXML& x, const std::vector<WpisWynikuXML>* wynik) {
    RekordyXML r;
    std::unordered_set<int32_t> zajete;
    int32_t nastepny = kPierwszyNumerNazwy;
    // Each of the three has its own text-to-number map, but fresh numbers come from one counter
    // and one used set, so no fresh number is given twice across resources, orders and groups.
    Numeracja zasob(r.Nazwy, zajete, nastepny), zlecenie(r.Nazwy, zajete, nastepny), grupa(r.Nazwy, zajete, nastepny);
    // Integer identifiers first, so the fresh numbers never take one of them.
    auto zarezerwuj = [&](const std::string& id) {
        if (auto v = LiczbaCalkowita(id)) zajete.insert(*v);
    };
    for (const auto& z : x.Zasoby) zarezerwuj(z.Id);
    for (const auto& zl : x.Zlecenia) {
        zarezerwuj(zl.Id);
        for (const auto& op : zl.Operacje)
            for (const auto& g : op.Grupy) {
                zarezerwuj(g.Id);
                for (const auto& z : g.Zasoby) zarezerwuj(z.Id);
            }
    }
    for (const auto& oz : x.Zaplanowane)
        if (oz.Zasob) zarezerwuj(*oz.Zasob);

    auto we = std::make_unique<TDaneWejsciowe>();
    // All four lists are created present, so each is written even when empty.
    we->DataStop = MaxInt;
    we->Kalendarz = std::make_unique<TSTObjectList<TZasobKal>>();
    we->ZleceniaDoPlan = std::make_unique<TSTObjectList<TZlecenie>>();
    we->OperacjeZaplanowane = std::make_unique<TSTObjectList<TOperacjaZaplanowana>>();
    we->Relacje = std::make_unique<TSTObjectList<TRelacja>>();

    // workstations: breaks, efficiency; the first record of an identifier counts
    struct Stanowisko {
        Przedzialy przerwy;
        int32_t wydajnosc = 100;
        int32_t pojemnosc = 1;
    };
    std::unordered_map<std::string, Stanowisko> stanowiska;
    std::vector<std::string> kolejnosc;
    for (const auto& z : x.Zasoby) {
        // try_emplace keeps the first record of an identifier; later records of it are skipped
        // whole. Capacity is at least 1 and efficiency defaults to 100.
        auto [it, nowy] = stanowiska.try_emplace(z.Id);
        if (!nowy) continue;
        kolejnosc.push_back(z.Id);
        it->second.przerwy = Przerwy(z);
        it->second.wydajnosc = z.Wydajnosc.value_or(100);
        it->second.pojemnosc = std::max(1, z.Pojemnosc);
    }
    // A workstation named only in an operation gets a default entry with no breaks and is appended
    // to kolejnosc, so it still gets a calendar record with one free period [0, MaxInt).
    auto stanowisko = [&](const std::string& id) -> Stanowisko& {
        auto [it, nowy] = stanowiska.try_emplace(id);
        if (nowy) kolejnosc.push_back(id);
        return it->second;
    };

    // orders and operations (a repeated operation Id is left out, as the model does)
    std::unordered_map<int32_t, const TDaneXML::Operacja*> operacje;
    for (const auto& zl : x.Zlecenia) {
        TZlecenie* z = we->ZleceniaDoPlan->Add();
        z->Id = zlecenie(zl.Id);
        // Any strategy text other than "Backward" becomes "Forward", and only forward orders take
        // the order's DataStartMin.
        z->Strategia = zl.Strategia == "Backward" ? "Backward" : "Forward";
        z->DataStopMax = MaxInt;
        z->OperacjeDoPlanowania = std::make_unique<TSTObjectList<TOperacja>>();
        for (const auto& opx : zl.Operacje) {
            // The map is keyed by operation Id across all orders, so a repeat is skipped even in
            // another order; the first kept operation is also the one looked up for result
            // entries.
            if (!operacje.emplace(opx.Id, &opx).second) continue;
            TOperacja* op = z->OperacjeDoPlanowania->Add();
            op->Id = opx.Id;
            op->DataStartMin = z->Strategia == "Forward" ? zl.DataStartMin.value_or(0) : 0;
            op->DataStartMax = MaxInt;
            op->DataStopMax = MaxInt;
            op->Podzielnosc = true;
            op->GrupyZasobow = std::make_unique<TSTObjectList<TGrupa>>();
            for (size_t gi = 0; gi < opx.Grupy.size(); ++gi) {
                const auto& gx = opx.Grupy[gi];
                TGrupa* g = op->GrupyZasobow->Add();
                g->Id = grupa(gx.Id);
                g->Min = g->Max = 1;
                g->Zasoby = std::make_unique<TSTObjectList<TZasob>>();
                for (const auto& zx : gx.Zasoby) {
                    Stanowisko& s = stanowisko(zx.Id);
                    TZasob* zr = g->Zasoby->Add();
                    // Only the first group's resources get a time, scaled by the workstation
                    // efficiency; resources of later groups get -1 for Czas and CzasTpz.
                    if (gi == 0) {
                        zr->Id = zasob(zx.Id);
                        zr->Czas = CzasZWydajnoscia(zx.Czas.value_or(0), s.wydajnosc);
                    } else {
                        zr->Id = zasob(zx.Id);
                        zr->Czas = -1;
                        zr->CzasTpz = -1;
                    }
                }
            }
        }
    }
    for (const auto& oz : x.Zaplanowane) {
        TOperacjaZaplanowana* o = we->OperacjeZaplanowane->Add();
        o->Id = oz.Id;
        o->ZasobyZaplanowane = std::make_unique<TSTObjectList<TZasobZaplanowany>>();
        TZasobZaplanowany* z = o->ZasobyZaplanowane->Add();
        // A planned operation without a workstation is numbered from a fixed default text.
        z->Id = zasob(oz.Zasob.value_or("00000"));
        z->DataStart = oz.DataStart;
        z->DataStop = oz.DataStop;
    }
    // Opoznienie and Typ keep their default 0.
    for (const auto& rx : x.Relacje) {
        TRelacja* rel = we->Relacje->Add();
        rel->OperacjaNad = rx.Nad;
        rel->OperacjaPod = rx.Pod;
        rel->Procent = Currency::FromInt(rx.Procent);
    }
    // calendar records: every workstation
    for (const std::string& id : kolejnosc) {
        const Stanowisko& s = stanowiska.at(id);
        TZasobKal* k = we->Kalendarz->Add();
        k->Id = zasob(id);
        k->Pojemnosc = s.pojemnosc;
        WolneZPrzerw(*k, s.przerwy);
    }

    // The result becomes one schedule named "XML", marked correct, with operations in the order
    // their first entry appears.
    if (wynik) {
        auto wy = std::make_unique<TDaneWyjsciowe>();
        wy->Harmonogramy = std::make_unique<TSTObjectList<THarmonogram>>();
        THarmonogram* h = wy->Harmonogramy->Add();
        h->Nazwa = "XML";
        h->Poprawnosc = true;
        h->Operacje = std::make_unique<TSTObjectList<TOperacjaWy>>();
        std::unordered_map<int32_t, TOperacjaWy*> wyOperacje;
        // workstation boxes already seen, to tell a worker's repeat of one
        std::unordered_set<std::string> pudelka;
        bool czescPracownikow = false;
        for (const WpisWynikuXML& w : *wynik) {
            auto idOp = LiczbaCalkowita(w.Operacja);
            // An operation text that is not an integer is filed under -1.
            const int32_t opId = idOp ? *idOp : -1;
            auto [it, nowa] = wyOperacje.try_emplace(opId, nullptr);
            if (nowa) {
                it->second = h->Operacje->Add();
                it->second->Id = opId;
                it->second->Poprawnosc = true;
                it->second->Zasoby = std::make_unique<TSTObjectList<TZasobWy>>();
            }
            TZasobWy* z = it->second->Zasoby->Add();
            z->DataStart = w.DataStart;
            z->DataStop = w.DataStop;
            z->Poprawnosc = true;
            const TDaneXML::Operacja* opx = nullptr;
            if (auto f = operacje.find(opId); f != operacje.end()) opx = f->second;
            auto wGrupie = [&](size_t gi) {
                if (!opx || gi >= opx->Grupy.size()) return false;
                for (const auto& zx : opx->Grupy[gi].Zasoby)
                    if (zx.Id == w.Zasob) return true;
                return false;
            };
            // Index of the first group after group 0 that lists this resource; 0 means none, since
            // group 0 is never a worker group here.
            size_t grupaPracownika = 0;
            if (opx)
                for (size_t gi = 1; gi < opx->Grupy.size() && !grupaPracownika; ++gi)
                    if (wGrupie(gi)) grupaPracownika = gi;
            const std::string klucz = w.Operacja + '\n' + w.Zasob + '\n' + std::to_string(w.DataStart) + '\n' +
                                      std::to_string(w.DataStop);
            // A worker of a workstation's name also carries every box of that workstation:
            // such a box comes twice, the second time as the worker's.
            const bool powtorzenie = pudelka.count(klucz) > 0;
            // czescPracownikow stays set for all later entries, so once any entry counts as a
            // worker, a resource listed both in group 0 and a worker group is taken as the worker.
            const bool jestPracownikiem = powtorzenie || (grupaPracownika && (czescPracownikow || !wGrupie(0)));
            // A repeated box removes the entry just added and leaves czescPracownikow as it was.
            if (powtorzenie) {
                it->second->Zasoby->Items.pop_back();
                continue;
            }
            if (jestPracownikiem) {
                czescPracownikow = true;
                z->Id = zasob(w.Zasob);
                // opx is non-null here, because grupaPracownika is nonzero only when opx was
                // found.
                z->IdGrupy = grupa(opx->Grupy[grupaPracownika].Id);
            } else {
                pudelka.insert(klucz);
                z->Id = zasob(w.Zasob);
                // Only workstation entries register their key; IdGrupy is 0 when the operation is
                // unknown or has no groups.
                z->IdGrupy = opx && !opx->Grupy.empty() ? grupa(opx->Grupy[0].Id) : 0;
            }
            // Duration in 64 bits less the workstation's break time inside it, then limited to
            // zero and the 32-bit range. Example: [15,35) with break [20,30) gives 10.
            int64_t praca = int64_t(w.DataStop) - w.DataStart;
            if (auto s = stanowiska.find(w.Zasob); s != stanowiska.end() && praca > 0)
                praca -= Pokrycie(s->second.przerwy, w.DataStart, w.DataStop);
            z->TjZuzyty = Clamp32(std::max<int64_t>(0, praca));
        }
        r.Wyjscie = std::move(wy);
    }
    r.Wejscie = std::move(we);
    return r;
}

}  // namespace zorv
