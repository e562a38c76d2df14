/*
 * Keeps occupancy over the time axis as a sorted, gap-free run of intervals from 0 to MaxInt, each
 * holding operation and calendar occupancy counts. A slot is added by cutting the list at its two
 * bounds and raising counts between them, and removed by lowering them and merging bounds whose
 * reference count in odwolania_ drops to zero. wolne_ holds, in ascending order, the starts of
 * intervals that pass Wolny under the threshold, for quick free-interval lookup. Each list has a
 * lineage id and a journal of slots added under it; WidokZajetosci records both per member list,
 * and KursorWidoku walks the union of members' cut points, ignoring slots journaled later, while
 * the lineage still matches.
 */
#include "engine/occupancy.h"

#include <algorithm>
#include <atomic>

namespace zorv {

namespace {
// Pre-incremented, so ids start at 1; atomic, so lists built on different threads still get
// distinct ids.
std::atomic<uint64_t> g_rodowody{0};
}  // namespace

// The journal only means "added under this id": a view holding the old id stops subtracting
// journal entries and reads the list as it now is.
void ListaZajetosci::NowyRodowod() {
    rodowod_ = ++g_rodowody;
    dziennik_.clear();
}

ListaZajetosci::ListaZajetosci() { Czysc(true, true); }

// The journal is not copied and the copy gets a fresh id, so no view taken of the source matches
// the copy.
ListaZajetosci::ListaZajetosci(const ListaZajetosci& o)
    : p_(o.p_), odwolania_(o.odwolania_), odKalendarza0_(o.odKalendarza0_), prog_(o.prog_), wolne_(o.wolne_) {
    NowyRodowod();
}

ListaZajetosci& ListaZajetosci::operator=(const ListaZajetosci& o) {
    if (this != &o) {
        p_ = o.p_;
        odwolania_ = o.odwolania_;
        odKalendarza0_ = o.odKalendarza0_;
        prog_ = o.prog_;
        wolne_ = o.wolne_;
        NowyRodowod();
    }
    return *this;
}

// The source is left with no intervals and a new id, so a view that recorded it no longer matches
// it.
ListaZajetosci::ListaZajetosci(ListaZajetosci&& o) noexcept
    : p_(std::move(o.p_)), odwolania_(std::move(o.odwolania_)), odKalendarza0_(o.odKalendarza0_),
      prog_(o.prog_), wolne_(std::move(o.wolne_)) {
    rodowod_ = ++g_rodowody;
    o.p_.clear();
    o.odwolania_.clear();
    o.wolne_.clear();
    o.dziennik_.clear();
    o.rodowod_ = ++g_rodowody;
}

ListaZajetosci& ListaZajetosci::operator=(ListaZajetosci&& o) noexcept {
    if (this != &o) {
        p_ = std::move(o.p_);
        odwolania_ = std::move(o.odwolania_);
        odKalendarza0_ = o.odKalendarza0_;
        prog_ = o.prog_;
        wolne_ = std::move(o.wolne_);
        dziennik_.clear();
        rodowod_ = ++g_rodowody;
        o.p_.clear();
        o.odwolania_.clear();
        o.wolne_.clear();
        o.dziennik_.clear();
        o.rodowod_ = ++g_rodowody;
    }
    return *this;
}

// With pelnaDostepnosc the list is one interval [0, MaxInt) with zero counts; without it the list
// is empty and DodajSlot and UsunSlot do nothing. prog_ survives the reset.
void ListaZajetosci::Czysc(bool pelnaDostepnosc, bool odKalendarza) {
    p_.clear();
    odwolania_.clear();
    NowyRodowod();
    odKalendarza0_ = odKalendarza;
    wolne_.clear();
    if (pelnaDostepnosc) {
        p_.emplace_back(0, MaxInt, 0, 0, odKalendarza, false);
        odwolania_.push_back(0);
        if (prog_ && Wolny(p_[0])) wolne_.push_back(0);
    }
}

// Swapping with empty vectors releases their capacity, which clear() would keep.
void ListaZajetosci::Zwolnij() {
    std::vector<THPole_B>().swap(p_);
    std::vector<int32_t>().swap(odwolania_);
    std::vector<TWpisZajetosci>().swap(dziennik_);
    std::vector<int32_t>().swap(wolne_);
    NowyRodowod();
}

// Keeps wolne_ sorted and free of duplicates; the vector changes only when t's membership flips.
void ListaZajetosci::Oznacz(int32_t t, bool wolny) {
    auto it = std::lower_bound(wolne_.begin(), wolne_.end(), t);
    bool jest = it != wolne_.end() && *it == t;
    if (wolny && !jest) wolne_.insert(it, t);
    else if (!wolny && jest) wolne_.erase(it);
}

// Rebuilding in p_ order yields a sorted wolne_ because p_ is sorted by tRozp.
void ListaZajetosci::UstawProgWolnych(int32_t prog) {
    if (prog_ && *prog_ == prog) return;
    prog_ = prog;
    wolne_.clear();
    for (const THPole_B& b : p_)
        if (Wolny(b)) wolne_.push_back(b.tRozp);
}

// Returns i when interval i is free, else the index of the first free start strictly after its
// start; p_.size() when there is none or no threshold is set.
size_t ListaZajetosci::NastepnyWolny(size_t i) const {
    if (!prog_ || i >= p_.size()) return p_.size();
    if (Wolny(p_[i])) return i;
    auto it = std::upper_bound(wolne_.begin(), wolne_.end(), p_[i].tRozp);
    return it == wolne_.end() ? p_.size() : Indeks(*it);
}

namespace {
// partition_point over [first, last) for a predicate true on a prefix, where the answer
// is expected near `first`: steps of 1, 2, 4, ... find a range holding it, and a binary
// search inside that range finds it.
template <class It, class Pred>
It PunktPodzialuOdPoczatku(It first, It last, Pred przed) {
    // Example, answer at offset 5: first[1] and first[3] pass, moving first to 3 with krok 4;
    // first[7] fails, so the binary search covers offsets 3 to 7.
    std::ptrdiff_t krok = 1;
    while (last - first > krok && przed(first[krok])) {
        first += krok;
        krok *= 2;
    }
    It koniec = last - first > krok ? first + krok + 1 : last;
    return std::partition_point(first, koniec, przed);
}
}  // namespace

// Same result as NastepnyWolny, but kursor remembers the position in wolne_ across calls; the
// caller starts it at 0 and passes rising i.
size_t ListaZajetosci::NastepnyWolnyOd(size_t i, size_t& kursor) const {
    if (!prog_ || i >= p_.size()) return p_.size();
    if (Wolny(p_[i])) return i;
    // The free starts before the cursor are at most the start of the interval the walk
    // was at before, hence at most this one's: the first free start after it is at or
    // after the cursor.
    const int32_t v = p_[i].tRozp;
    // Clamped in case wolne_ shrank since the cursor was stored.
    kursor = std::min(kursor, wolne_.size());
    auto it = PunktPodzialuOdPoczatku(wolne_.begin() + static_cast<std::ptrdiff_t>(kursor), wolne_.end(),
                                      [v](int32_t w) { return w <= v; });
    kursor = static_cast<size_t>(it - wolne_.begin());
    if (it == wolne_.end()) return p_.size();
    // Indeks(*it): the interval starting there lies after interval i.
    const int32_t t = *it;
    if (t < p_.front().tRozp || t >= p_.back().tZak) return p_.size();
    // t is past p_[i].tRozp, so the search can start at i+1; it lands on the interval starting at
    // t.
    auto jt = PunktPodzialuOdPoczatku(p_.begin() + static_cast<std::ptrdiff_t>(i) + 1, p_.end(),
                                      [t](const THPole_B& b) { return b.tRozp <= t; });
    return static_cast<size_t>(jt - p_.begin()) - 1;
}

// Last free interval at or before i: lower_bound finds the first free start not before interval i,
// and its predecessor is the answer.
size_t ListaZajetosci::PoprzedniWolny(size_t i) const {
    if (!prog_ || i >= p_.size()) return p_.size();
    if (Wolny(p_[i])) return i;
    auto it = std::lower_bound(wolne_.begin(), wolne_.end(), p_[i].tRozp);
    return it == wolne_.begin() ? p_.size() : Indeks(*std::prev(it));
}

// Example with [0,5),[5,9),[9,MaxInt): t=5 gives upper_bound at index 2, so the answer is 1.
size_t ListaZajetosci::Indeks(int32_t t) const {
    if (p_.empty() || t < p_.front().tRozp || t >= p_.back().tZak) return p_.size();
    // Last interval with tRozp <= t.
    auto it = std::upper_bound(p_.begin(), p_.end(), t, [](int32_t v, const THPole_B& b) { return v < b.tRozp; });
    return static_cast<size_t>(it - p_.begin()) - 1;
}

// In the same example t=5 gives 1, the interval [5,9).
size_t ListaZajetosci::PierwszyKonczacySiePo(int32_t t) const {
    auto it = std::upper_bound(p_.begin(), p_.end(), t, [](int32_t v, const THPole_B& b) { return v < b.tZak; });
    return static_cast<size_t>(it - p_.begin());
}

// Each call adds one slot-bound reference at t. At index 0 (t equal to the axis start) nothing is
// counted, since that start is never merged away.
void ListaZajetosci::Tnij(int32_t t) {
    size_t i = Indeks(t);
    if (i == p_.size()) return;
    if (p_[i].tRozp == t) {
        if (i > 0) ++odwolania_[i];
        return;
    }
    // t lies strictly inside interval i: the right part copies counts and flags.
    THPole_B prawa = p_[i];
    prawa.tRozp = t;
    p_[i].tZak = t;
    p_.insert(p_.begin() + static_cast<std::ptrdiff_t>(i) + 1, prawa);
    odwolania_.insert(odwolania_.begin() + static_cast<std::ptrdiff_t>(i) + 1, 1);
    if (prog_ && Wolny(prawa)) Oznacz(t, true);
}

// The entry is journaled before any change so views can subtract it. Both bounds are cut even when
// a >= b, keeping references balanced with UsunSlot, which releases both regardless. Example: on
// [0,MaxInt), DodajSlot(10,20,1,false) gives [0,10),[10,20),[20,MaxInt) with references 0,1,1 and
// an operation count of 1 on [10,20).
void ListaZajetosci::DodajSlot(int32_t a, int32_t b, int32_t ile, bool kalendarz) {
    if (p_.empty()) return;
    dziennik_.push_back({a, b, ile, kalendarz});
    Tnij(a);
    Tnij(b);
    if (a >= b) return;
    size_t i = PierwszyKonczacySiePo(a);
    for (; i < p_.size() && p_[i].tRozp < b; ++i) {
        if (p_[i].tRozp < a) continue;  // cannot happen after the cut; kept for safety
        const bool byl = prog_ && Wolny(p_[i]);
        if (kalendarz) {
            p_[i].LiczbaZajPrzezKal = SatAdd(p_[i].LiczbaZajPrzezKal, ile);
        } else {
            p_[i].LiczbaZajPrzezOp = SatAdd(p_[i].LiczbaZajPrzezOp, ile);
            // Any operation occupancy makes the interval no longer purely calendar-derived.
            p_[i].OdKalendarza = false;
        }
        // The free index is touched only when an interval's free status flips.
        if (prog_ && Wolny(p_[i]) != byl) Oznacz(p_[i].tRozp, !byl);
    }
}

// Drops one reference at t; at zero, the left interval absorbs the right one, keeping its own
// counts and flags. Points that are not a cut, or the axis start, are ignored.
void ListaZajetosci::ZwolnijGranice(int32_t t) {
    size_t i = Indeks(t);
    if (i == p_.size() || i == 0 || p_[i].tRozp != t) return;
    if (--odwolania_[i] > 0) return;
    // No slot bound is left at t: join the two intervals again.
    if (prog_) Oznacz(t, false);
    p_[i - 1].tZak = p_[i].tZak;
    p_.erase(p_.begin() + static_cast<std::ptrdiff_t>(i));
    odwolania_.erase(odwolania_.begin() + static_cast<std::ptrdiff_t>(i));
}

// Removal is not journaled, so a new lineage is started first; views taken earlier then stop
// matching and read the current state.
void ListaZajetosci::UsunSlot(int32_t a, int32_t b, int32_t ile, bool kalendarz) {
    if (p_.empty()) return;
    NowyRodowod();
    if (a < b) {
        size_t i = PierwszyKonczacySiePo(a);
        for (; i < p_.size() && p_[i].tRozp < b; ++i) {
            const bool byl = prog_ && Wolny(p_[i]);
            if (kalendarz) {
                p_[i].LiczbaZajPrzezKal = SatSub(p_[i].LiczbaZajPrzezKal, ile);
            } else {
                p_[i].LiczbaZajPrzezOp = SatSub(p_[i].LiczbaZajPrzezOp, ile);
                // Once the operation count reaches zero or below, the interval is again marked
                // calendar-derived.
                if (p_[i].LiczbaZajPrzezOp <= 0) p_[i].OdKalendarza = true;
            }
            if (prog_ && Wolny(p_[i]) != byl) Oznacz(p_[i].tRozp, !byl);
        }
    }
    ZwolnijGranice(b);
    ZwolnijGranice(a);
}

// Checks only coverage from 0 to MaxInt without empty intervals, gaps or overlaps; odwolania_ and
// wolne_ are not checked. The first failure is written to blad when given.
bool ListaZajetosci::SprawdzNiezmienniki(std::string* blad) const {
    auto zle = [&](const std::string& s) {
        if (blad) *blad = s;
        return false;
    };
    if (p_.empty()) return zle("empty list");
    if (p_.front().tRozp != 0) return zle("first interval does not start at 0");
    if (p_.back().tZak != MaxInt) return zle("last interval does not end at MaxInt");
    for (size_t i = 0; i < p_.size(); ++i) {
        if (p_[i].tRozp >= p_[i].tZak) return zle("empty interval at " + std::to_string(i));
        if (i > 0 && p_[i - 1].tZak != p_[i].tRozp) return zle("gap or overlap at " + std::to_string(i));
    }
    return true;
}

// ------------------------------------------------------------------ views

WidokZajetosci WidokZajetosci::Suma(const std::vector<const ListaZajetosci*>& listy) {
    // Null members are skipped; the view keeps raw pointers, so the lists must outlive it.
    WidokZajetosci w;
    for (const ListaZajetosci* l : listy)
        if (l) w.skladniki_.push_back({l, l->Rodowod(), l->Dziennik().size()});
    return w;
}

// A lower bound on the view's interval count found without walking, at least 1. Each slot added
// since the view adds at most two cuts, so a member that now has 7 intervals after 2 added slots
// had at least 3 then; a member whose lineage changed counts with its current size.
int64_t WidokZajetosci::RozmiarCoNajmniej() const {
    if (gotowa_) return static_cast<int64_t>(gotowa_->Rozmiar());
    // The view has every cut point its members had when it was taken; a member has
    // lost at most two cut points per slot added to it since.
    int64_t m = 1;
    for (const Skladnik& s : skladniki_) {
        int64_t n = static_cast<int64_t>(s.lista->Rozmiar());
        if (s.lista->Rodowod() == s.rodowod && s.dlugosc <= s.lista->Dziennik().size())
            n -= 2 * static_cast<int64_t>(s.lista->Dziennik().size() - s.dlugosc);
        m = std::max(m, n);
    }
    return m;
}

// Exact count by walking the cursor; 0 when it cannot be placed at 0.
int64_t WidokZajetosci::Rozmiar() const {
    if (gotowa_) return static_cast<int64_t>(gotowa_->Rozmiar());
    KursorWidoku k(*this);
    if (!k.Ustaw(0)) return 0;
    int64_t n = 1;
    while (k.Nastepny()) ++n;
    return n;
}

// Builds a standalone list of the view's intervals with a fresh lineage and no threshold or free
// index.
ListaZajetosci WidokZajetosci::Zbuduj() const {
    ListaZajetosci l;
    if (gotowa_) {
        l = *gotowa_;
        return l;
    }
    l.p_.clear();
    l.odwolania_.clear();
    l.wolne_.clear();
    l.prog_.reset();
    KursorWidoku k(*this);
    if (!k.Ustaw(0)) return l;
    do {
        const THPole_B& b = k.Biezacy();
        int32_t odw = 0;
        if (!l.p_.empty()) {
            // The reference count of each interval start sums, over members, the bounds there
            // minus those journaled after the view; the first interval keeps 0.
            for (const Skladnik& s : skladniki_) {
                // Slot bounds equal to b.tRozp in the member as it was.
                const ListaZajetosci& m = *s.lista;
                size_t j = m.Indeks(b.tRozp);
                if (j == 0 || j >= m.Rozmiar() || m[j].tRozp != b.tRozp) continue;
                int32_t n = m.Odwolania(j);
                if (m.Rodowod() == s.rodowod && s.dlugosc <= m.Dziennik().size())
                    for (size_t e = s.dlugosc; e < m.Dziennik().size(); ++e) {
                        const TWpisZajetosci& w = m.Dziennik()[e];
                        n -= (w.a == b.tRozp) + (w.b == b.tRozp);
                    }
                odw += n;
            }
        }
        l.p_.push_back(b);
        l.odwolania_.push_back(odw);
    } while (k.Nastepny());
    return l;
}

// Excluded entries point into the members' journals, so the cursor is usable only while no member
// list changes. With no usable member, ok_ is still set and the cursor yields the single interval
// [0, MaxInt) with zero counts.
KursorWidoku::KursorWidoku(const WidokZajetosci& w) {
    if (const ListaZajetosci* g = w.Gotowa()) {
        if (g->Pusta()) return;  // an empty list has no interval
        c_.push_back({&g->Przedzialy(), g, nullptr, 0, 0, 0});
        ok_ = true;
        return;
    }
    for (const WidokZajetosci::Skladnik& s : w.Skladniki()) {
        const ListaZajetosci* l = s.lista;
        if (!l || l->Pusta()) continue;
        Czlon c{&l->Przedzialy(), l, nullptr, 0, 0, 0};
        const auto& d = l->Dziennik();
        if (l->Rodowod() == s.rodowod && s.dlugosc < d.size()) {
            c.wykl = d.data() + s.dlugosc;
            c.nWykl = d.size() - s.dlugosc;
        }
        c_.push_back(c);
    }
    ok_ = true;
}

// Whether t, a cut point of some member at the start (odKonca false: t is the start of
// the members' jS intervals) or at the end (true: the end of their jE intervals), is a
// cut point of the view: some member has a slot bound there that was added before the
// view was taken.
bool KursorWidoku::Zywa(int32_t t, bool odKonca) const {
    for (const Czlon& c : c_) {
        // jE + 1 is the interval beginning where the current end lies.
        size_t j = odKonca ? c.jE + 1 : c.jS;
        if (j == 0 || j >= c.p->size() || (*c.p)[j].tRozp != t) continue;
        int32_t n = c.l->Odwolania(j);
        for (size_t e = 0; e < c.nWykl; ++e) n -= (c.wykl[e].a == t) + (c.wykl[e].b == t);
        if (n > 0) return true;
    }
    return false;
}

// The view interval starts at the latest member start; while that point is not a live cut, every
// member starting there steps back one interval, joining it, until a live cut or 0 is reached.
void KursorWidoku::WydluzDoPoczatku() {
    for (;;) {
        int32_t s = 0;
        for (const Czlon& c : c_) s = std::max(s, (*c.p)[c.jS].tRozp);
        if (s <= 0 || Zywa(s, false)) return;
        for (Czlon& c : c_)
            if ((*c.p)[c.jS].tRozp == s) --c.jS;
    }
}

// Mirror of WydluzDoPoczatku: moves the earliest member end forward past dead cut points, stopping
// at a live cut or MaxInt.
void KursorWidoku::WydluzDoKonca() {
    for (;;) {
        int32_t e = MaxInt;
        for (const Czlon& c : c_) e = std::min(e, (*c.p)[c.jE].tZak);
        if (e >= MaxInt || Zywa(e, true)) return;
        for (Czlon& c : c_)
            if ((*c.p)[c.jE].tZak == e) ++c.jE;
    }
}

void KursorWidoku::Policz() {
    // One member with nothing excluded and no joined intervals: the member's interval is the view
    // interval as it is.
    if (c_.size() == 1 && c_[0].nWykl == 0 && c_[0].jS == c_[0].jE) {
        b_ = (*c_[0].p)[c_[0].jS];
        return;
    }
    THPole_B b(0, MaxInt, 0, 0, true, false);
    for (const Czlon& c : c_) {
        // Counts are read at the start of the member's jS interval; intervals joined to it are
        // split only by cuts of later slots, which are subtracted here.
        const THPole_B& p = (*c.p)[c.jS];
        b.tRozp = std::max(b.tRozp, p.tRozp);
        b.tZak = std::min(b.tZak, (*c.p)[c.jE].tZak);
        int32_t op = p.LiczbaZajPrzezOp, kal = p.LiczbaZajPrzezKal;
        bool odKal = p.OdKalendarza, bezOp = false;
        for (size_t e = 0; e < c.nWykl; ++e) {
            const TWpisZajetosci& w = c.wykl[e];
            if (!(w.a < w.b && w.a <= p.tRozp && p.tRozp < w.b)) continue;
            if (w.kalendarz) {
                kal = SatSub(kal, w.ile);
            } else {
                op = SatSub(op, w.ile);
                bezOp = true;
            }
        }
        // When later operation slots were subtracted, the flag is recomputed from the member's
        // initial flag and the remaining operation count.
        if (bezOp) odKal = c.l->PoczatkowoOdKalendarza() && op <= 0;
        b.LiczbaZajPrzezOp = SatAdd(b.LiczbaZajPrzezOp, op);
        b.LiczbaZajPrzezKal = SatAdd(b.LiczbaZajPrzezKal, kal);
        b.OdKalendarza = b.OdKalendarza && odKal;
    }
    b_ = b;
}

// Fails for t outside [0, MaxInt) or when a member does not cover t; otherwise each member starts
// on its interval holding t and is widened both ways.
bool KursorWidoku::Ustaw(int32_t t) {
    if (!ok_ || t < 0 || t >= MaxInt) return false;
    for (Czlon& c : c_) {
        size_t j = c.l->Indeks(t);
        if (j >= c.p->size()) return false;  // not a list covering the axis
        c.jS = c.jE = j;
    }
    WydluzDoPoczatku();
    WydluzDoKonca();
    Policz();
    return true;
}

bool KursorWidoku::Nastepny() {
    if (!ok_ || b_.tZak >= MaxInt) return false;
    const int32_t e = b_.tZak;
    // Members ending at the current end step to their next interval; the others stay on the
    // interval that runs past it. The new start is a live cut, so only the end is widened.
    for (Czlon& c : c_) {
        if ((*c.p)[c.jE].tZak == e) {
            if (c.jE + 1 >= c.p->size()) return false;
            c.jS = c.jE + 1;
        } else {
            c.jS = c.jE;
        }
        c.jE = c.jS;
    }
    WydluzDoKonca();
    Policz();
    return true;
}

bool KursorWidoku::Poprzedni() {
    if (!ok_ || b_.tRozp <= 0) return false;
    const int32_t s = b_.tRozp;
    // Mirror of Nastepny: members starting at the current start step to their previous interval,
    // and only the start is widened.
    for (Czlon& c : c_) {
        if ((*c.p)[c.jS].tRozp == s) {
            if (c.jS == 0) return false;
            c.jE = c.jS - 1;
        } else {
            c.jE = c.jS;
        }
        c.jS = c.jE;
    }
    WydluzDoPoczatku();
    Policz();
    return true;
}

}  // namespace zorv
