// Cycle search over the precedence relations of the input (SzukaniePetliWRelacjach_V2).
//
// The result is exactly what the literal procedure gives (grouping
// with the mutually recursive scans Link / LinkAfter / LinkBefore over a working list W,
// then a depth-first path search per group), but every scan is iterative and runs in
// near-linear time.
//
// Grouping. A literal scan visits the indices of W from the last down to the first and,
// when W shrinks below the current index during the recursion, continues from the new
// end of W. W keeps the input order (it only loses elements), and a relation that a scan
// has visited without taking it out never matches that scan later (the match condition
// depends only on the scan's relation p and the visited x, and neither changes). So a
// scan effectively takes, one after the other, the matching relations still in W in
// descending input order, each one the largest input index below the previous one, with
// relations removed meanwhile by deeper scans skipped. Here every relation is indexed by
// OperacjaPod and by OperacjaNad (sorted by key, then by input index); "largest alive
// position not above a cursor" in those arrays is a union-find with path compression.
//
// Path search. Following from an operation b with path P finds a cycle if and only if
// the part of the group reachable from b contains a cycle. (If it finds one, the found
// relation R lies on the current path and leads out of an operation reachable from b, so
// a closed walk exists through b or inside its reachable part. Conversely, a cycle
// reachable from b, or an operation of P reachable from b, is met by the exhaustive
// search; and every operation that P leaves from reaches b along P, so reaching one of
// them from b already closes a walk through b.) The answer does not depend on P, so an
// operation once followed to the end without a cycle can be skipped at every later
// visit, from any start relation of the same group: the skipped call would have pushed
// and popped path entries only and found nothing. The visiting order, and with it the
// first cycle found, stays exactly that of the exhaustive search. Each operation is then
// explored to the end at most once, and the calls on the stack when a cycle is found
// visit every operation at most twice (its second visit meets the relation it left by
// on the path), so a group costs time linear in its size.
#include <algorithm>
#include <cstdint>
#include <new>
#include <vector>

#include "exchange/cycles.h"
#include "exchange/records.h"

namespace zorv {

namespace {

// Relations sorted by one key (OperacjaPod or OperacjaNad), then by input index, with a
// union-find that finds the largest position still alive (in W) at or below a cursor.
// Positions are shifted by one so that 0 is an always-alive sentinel below everything.
class IndeksKlucza {
   public:
    IndeksKlucza(const std::vector<const TRelacja*>& rel, bool wgPod) {
        const int n = static_cast<int>(rel.size());
        kolejnosc_.resize(n);
        for (int i = 0; i < n; ++i) kolejnosc_[i] = i;
        auto klucz = [&](int i) { return wgPod ? rel[i]->OperacjaPod : rel[i]->OperacjaNad; };
        std::stable_sort(kolejnosc_.begin(), kolejnosc_.end(),
                         [&](int a, int b) { return klucz(a) < klucz(b); });
        klucze_.resize(n);
        pozycja_.resize(n);
        for (int k = 0; k < n; ++k) {
            klucze_[k] = klucz(kolejnosc_[k]);
            pozycja_[kolejnosc_[k]] = k;
        }
        rodzic_.resize(n + 1);
        for (int s = 0; s <= n; ++s) rodzic_[s] = s;
    }

    // Shifted range (lo, hi] of the relations with this key: a cursor starts at hi and
    // candidates are the alive positions s with lo < s <= cursor.
    void Zakres(int32_t klucz, int& lo, int& hi) const {
        auto r = std::equal_range(klucze_.begin(), klucze_.end(), klucz);
        lo = static_cast<int>(r.first - klucze_.begin());
        hi = static_cast<int>(r.second - klucze_.begin());
    }

    // Largest alive shifted position <= s (0 when none).
    int Znajdz(int s) {
        int r = s;
        while (rodzic_[r] != r) r = rodzic_[r];
        while (rodzic_[s] != r) {
            int nast = rodzic_[s];
            rodzic_[s] = r;
            s = nast;
        }
        return r;
    }

    int Relacja(int s) const { return kolejnosc_[s - 1]; }

    void Usun(int relacja) {
        int s = pozycja_[relacja] + 1;
        rodzic_[s] = s - 1;
    }

   private:
    std::vector<int> kolejnosc_;   // position -> input index
    std::vector<int32_t> klucze_;  // position -> key
    std::vector<int> pozycja_;     // input index -> position
    std::vector<int> rodzic_;      // union-find over shifted positions
};

enum class Skan : uint8_t { Link, LinkAfter, LinkBefore };

struct Ramka {
    Skan rodzaj;
    bool czekaBefore;  // Link: LinkAfter(x) has returned, LinkBefore(x) is next
    int x;             // Link: the relation found last
    int kursorPod, loPod;  // candidates with OperacjaPod = p.OperacjaNad
    int kursorNad, loNad;  // candidates with OperacjaNad = p.OperacjaPod
};

std::vector<std::vector<int>> TworzenieGrup(const std::vector<const TRelacja*>& rel) {
    const int n = static_cast<int>(rel.size());
    std::vector<std::vector<int>> grupy;
    if (n == 0) return grupy;

    IndeksKlucza wgPod(rel, true);
    IndeksKlucza wgNad(rel, false);
    std::vector<char> wW(n, 1);  // still in W

    auto usun = [&](int i) {
        wW[i] = 0;
        wgPod.Usun(i);
        wgNad.Usun(i);
    };

    std::vector<Ramka> stos;
    auto nowaRamka = [&](Skan rodzaj, int p) {
        Ramka r{rodzaj, false, -1, 0, 0, 0, 0};
        if (rodzaj != Skan::LinkBefore) {
            int lo, hi;
            wgPod.Zakres(rel[p]->OperacjaNad, lo, hi);
            r.loPod = lo;
            r.kursorPod = hi;
        }
        if (rodzaj != Skan::LinkAfter) {
            int lo, hi;
            wgNad.Zakres(rel[p]->OperacjaPod, lo, hi);
            r.loNad = lo;
            r.kursorNad = hi;
        }
        stos.push_back(r);
    };

    int pierwszy = 0;
    while (true) {
        while (pierwszy < n && !wW[pierwszy]) ++pierwszy;
        if (pierwszy >= n) break;
        std::vector<int> G;
        G.push_back(pierwszy);
        usun(pierwszy);
        nowaRamka(Skan::Link, pierwszy);

        while (!stos.empty()) {
            Ramka& f = stos.back();
            if (f.czekaBefore) {
                f.czekaBefore = false;
                int x = f.x;
                nowaRamka(Skan::LinkBefore, x);  // f is invalid from here on
                continue;
            }
            // The next candidate: the largest input index still in W among both lists.
            int a = -1, b = -1;
            if (f.kursorPod > f.loPod) {
                f.kursorPod = wgPod.Znajdz(f.kursorPod);
                if (f.kursorPod > f.loPod) a = wgPod.Relacja(f.kursorPod);
            }
            if (f.kursorNad > f.loNad) {
                f.kursorNad = wgNad.Znajdz(f.kursorNad);
                if (f.kursorNad > f.loNad) b = wgNad.Relacja(f.kursorNad);
            }
            int x = std::max(a, b);
            if (x < 0) {
                stos.pop_back();
                continue;
            }
            G.push_back(x);
            usun(x);
            if (f.rodzaj == Skan::Link) {
                f.czekaBefore = true;
                f.x = x;
                nowaRamka(Skan::LinkAfter, x);
            } else {
                nowaRamka(Skan::Link, x);
            }
        }
        grupy.push_back(std::move(G));
    }
    return grupy;
}

// Depth-first path search in one group (relations as input indices, in group order).
// Returns the cycle as input indices, or an empty list.
std::vector<int> SzukaniePetliWGrupie(const std::vector<const TRelacja*>& rel, const std::vector<int>& grupa) {
    const int m = static_cast<int>(grupa.size());
    // Relations leaving each operation, in group order: group positions sorted by
    // OperacjaPod (stable, so group order within an operation).
    std::vector<int> wyjscia(m);
    for (int j = 0; j < m; ++j) wyjscia[j] = j;
    auto pod = [&](int j) { return rel[grupa[j]]->OperacjaPod; };
    std::stable_sort(wyjscia.begin(), wyjscia.end(), [&](int a, int b) { return pod(a) < pod(b); });
    std::vector<int32_t> klucze(m);
    for (int k = 0; k < m; ++k) klucze[k] = pod(wyjscia[k]);
    // Operations that have leaving relations: node u covers wyjscia[poczatek[u] .. poczatek[u+1]).
    std::vector<int> poczatek;
    for (int k = 0; k < m; ++k)
        if (k == 0 || klucze[k] != klucze[k - 1]) poczatek.push_back(k);
    const int liczbaWezlow = static_cast<int>(poczatek.size());
    poczatek.push_back(m);
    // Node followed after each relation (its OperacjaNad), or -1 when nothing leaves it.
    std::vector<int> wezelNad(m, -1);
    for (int j = 0; j < m; ++j) {
        int32_t nad = rel[grupa[j]]->OperacjaNad;
        auto it = std::lower_bound(klucze.begin(), klucze.end(), nad);
        if (it != klucze.end() && *it == nad) {
            int k = static_cast<int>(it - klucze.begin());
            wezelNad[j] = static_cast<int>(std::upper_bound(poczatek.begin(), poczatek.begin() + liczbaWezlow, k) -
                                           poczatek.begin()) - 1;
        }
    }

    std::vector<char> martwy(liczbaWezlow, 0);  // followed to the end without a cycle
    std::vector<char> naSciezce(m, 0);
    std::vector<int> sciezka;  // group positions
    struct Wywolanie {
        int wezel;
        int nastepny;  // index into wyjscia
    };
    std::vector<Wywolanie> stos;

    for (int s = 0; s < m; ++s) {
        int w0 = wezelNad[s];
        if (w0 < 0 || martwy[w0]) continue;
        try {
            sciezka.assign(1, s);
            naSciezce[s] = 1;
            stos.assign(1, Wywolanie{w0, poczatek[w0]});
            while (!stos.empty()) {
                Wywolanie& f = stos.back();
                if (f.nastepny == poczatek[f.wezel + 1]) {
                    martwy[f.wezel] = 1;
                    stos.pop_back();
                    naSciezce[sciezka.back()] = 0;
                    sciezka.pop_back();
                    continue;
                }
                int R = wyjscia[f.nastepny++];
                if (naSciezce[R]) {
                    auto od = std::find(sciezka.begin(), sciezka.end(), R);
                    std::vector<int> petla;
                    for (auto it = od; it != sciezka.end(); ++it) petla.push_back(grupa[*it]);
                    return petla;
                }
                int w = wezelNad[R];
                if (w < 0 || martwy[w]) continue;  // following from there finds nothing
                sciezka.push_back(R);
                naSciezce[R] = 1;
                stos.push_back(Wywolanie{w, poczatek[w]});
            }
        } catch (const std::bad_alloc&) {
            // A failure while searching from one start relation counts as no cycle.
            for (int j : sciezka) naSciezce[j] = 0;
            sciezka.clear();
            stos.clear();
        }
    }
    return {};
}

std::vector<const TRelacja*> RelacjeWejscia(const TDaneWejsciowe& dane) {
    std::vector<const TRelacja*> rel;
    for (const auto& r : ItemsOf(dane.Relacje)) rel.push_back(r.get());
    return rel;
}

}  // namespace

std::vector<std::vector<const TRelacja*>> GrupyRelacji(const TDaneWejsciowe& dane) {
    std::vector<const TRelacja*> rel = RelacjeWejscia(dane);
    std::vector<std::vector<const TRelacja*>> wynik;
    for (const auto& g : TworzenieGrup(rel)) {
        std::vector<const TRelacja*> grupa;
        grupa.reserve(g.size());
        for (int i : g) grupa.push_back(rel[i]);
        wynik.push_back(std::move(grupa));
    }
    return wynik;
}

std::vector<std::vector<const TRelacja*>> SzukaniePetliWRelacjach_V2(const TDaneWejsciowe& dane) {
    std::vector<std::vector<const TRelacja*>> wynik;
    if (!dane.Relacje) return wynik;
    std::vector<const TRelacja*> rel = RelacjeWejscia(dane);
    std::vector<std::vector<int>> grupy = TworzenieGrup(rel);
    for (auto g = grupy.rbegin(); g != grupy.rend(); ++g) {
        if (g->size() < 2) continue;
        std::vector<int> petla = SzukaniePetliWGrupie(rel, *g);
        if (petla.empty()) continue;
        std::vector<const TRelacja*> p;
        p.reserve(petla.size());
        for (int i : petla) p.push_back(rel[i]);
        wynik.push_back(std::move(p));
    }
    return wynik;
}

}  // namespace zorv
