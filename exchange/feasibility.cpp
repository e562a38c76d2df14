// Feasibility check of an output document against its input document. The rules are
// listed in the header; this file indexes the input once and then walks each schedule.
#include "exchange/feasibility.h"

#include "exchange/input_findings.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <map>
#include <set>
#include <unordered_map>
#include <unordered_set>
#include <utility>

namespace zorv::feasibility {

namespace {

// Largest 32-bit signed value. It serves as the open end of time ranges and as the cap on a
// relation's overlap extra.
constexpr int64_t kMaxInt = 2147483647;

// Texts of ids and times.
std::string S(int64_t v) { return std::to_string(v); }
// Prints a half-open range, so Range(3, 7) reads "[3, 7)".
std::string Range(int64_t a, int64_t b) { return "[" + S(a) + ", " + S(b) + ")"; }

// "a, b, c" for at most six ids, then "and N more".
std::string IdList(const std::set<int32_t>& ids) {
    std::string s;
    size_t n = 0;
    for (int32_t id : ids) {
        if (n == 6) {
            s += " and " + S(static_cast<int64_t>(ids.size() - n)) + " more";
            break;
        }
        if (n) s += ", ";
        s += S(id);
        ++n;
    }
    return s;
}

// A closed list of half-open intervals, sorted and merged.
using Intervals = std::vector<std::pair<int64_t, int64_t>>;

// Sorts by start and drops empty or reversed intervals. It then joins overlapping intervals and
// also touching ones, because the test is <=: [0,5) and [5,8) become [0,8).
void Merge(Intervals& v) {
    std::sort(v.begin(), v.end());
    Intervals out;
    for (const auto& iv : v) {
        if (iv.second <= iv.first) continue;
        if (!out.empty() && iv.first <= out.back().second)
            out.back().second = std::max(out.back().second, iv.second);
        else
            out.push_back(iv);
    }
    v.swap(out);
}

// The first interval of v that overlaps [a, b), or nullptr.
const std::pair<int64_t, int64_t>* Overlap(const Intervals& v, int64_t a, int64_t b) {
    // Expects v to be merged, so its ends ascend. upper_bound finds the first interval ending
    // after a, and it overlaps only if it also starts before b. With v = {[0,5), [10,20)}, a = 5
    // and b = 12, it finds [10,20), and since 10 < 12 that interval is returned.
    auto it = std::upper_bound(v.begin(), v.end(), a,
                               [](int64_t x, const std::pair<int64_t, int64_t>& iv) { return x < iv.second; });
    if (it != v.end() && it->first < b) return &*it;
    return nullptr;
}

// Input facts about one operation to plan. op and order come from the first record of its id.
struct OperationInfo {
    const TOperacja* op = nullptr;
    const TZlecenie* order = nullptr;
    std::unordered_set<int32_t> resources;  // every resource of every group, dependent ones included
};

// What the input says, indexed once for all schedules.
struct InputIndex {
    std::unordered_map<int32_t, OperationInfo> ops;       // operations to plan (first of an id)
    std::vector<int32_t> opOrder;                         // their ids in input order
    std::unordered_map<int32_t, const TZasobKal*> kal;    // calendar records (the last of an id)
    std::unordered_set<int32_t> groupResources;           // resources named in any group
    std::unordered_map<int32_t, Intervals> planned;       // host-planned occupations per resource
    std::map<std::pair<int32_t, int32_t>, const TRelacja*> relations;  // (pred, succ) -> first relation
    std::vector<std::pair<int32_t, int32_t>> relationOrder;
    std::unordered_map<int32_t, Intervals> breakdowns;    // breakdown windows per workstation
    std::unordered_map<int32_t, Intervals> disturbed;     // disturbance windows per operation
    std::unordered_map<int32_t, Intervals> offTime;       // non-working time, computed on demand

    // Breakdown and disturbance windows of zero length are kept here but vanish later in Merge.
    // Reversed windows are dropped.
    InputIndex(const TDaneWejsciowe& in, const std::vector<Breakdown>& awarie,
               const std::vector<Disturbance>& zaklocenia) {
        for (const Breakdown& a : awarie)
            if (a.end >= a.start) breakdowns[a.resource].push_back({a.start, a.end});
        for (const Disturbance& z : zaklocenia)
            if (z.end >= z.start) disturbed[z.operation].push_back({z.start, z.end});
        for (const auto& z : ItemsOf(in.ZleceniaDoPlan)) {
            if (!z) continue;
            for (const auto& o : ItemsOf(z->OperacjeDoPlanowania)) {
                if (!o) continue;
                // A repeated operation id keeps its first record and order, and opOrder lists it
                // only once.
                auto [it, fresh] = ops.try_emplace(o->Id);
                if (!fresh) continue;
                it->second.op = o.get();
                it->second.order = z.get();
                opOrder.push_back(o->Id);
                // Groups and the dependent groups below their resources, without recursion.
                std::vector<const TGrupa*> stack;
                for (const auto& g : ItemsOf(o->GrupyZasobow))
                    if (g) stack.push_back(g.get());
                while (!stack.empty()) {
                    const TGrupa* g = stack.back();
                    stack.pop_back();
                    for (const auto& r : ItemsOf(g->Zasoby)) {
                        if (!r) continue;
                        it->second.resources.insert(r->Id);
                        groupResources.insert(r->Id);
                        if (r->GrupaZalezna) stack.push_back(r->GrupaZalezna.get());
                    }
                }
            }
        }
        // When several calendar records share an id, the last one wins.
        for (const auto& k : ItemsOf(in.Kalendarz))
            if (k) kal[k->Id] = k.get();
        for (const auto& p : ItemsOf(in.OperacjeZaplanowane)) {
            if (!p) continue;
            for (const auto& r : ItemsOf(p->ZasobyZaplanowane))
                if (r && r->DataStop > r->DataStart) planned[r->Id].push_back({r->DataStart, r->DataStop});
        }
        for (const auto& r : ItemsOf(in.Relacje)) {
            // Skips self-relations and relations whose ends are not both operations to plan. A
            // repeated (pred, succ) pair keeps its first relation, and relationOrder keeps the
            // input order of first occurrences.
            if (!r || r->OperacjaPod == r->OperacjaNad) continue;
            if (!ops.count(r->OperacjaPod) || !ops.count(r->OperacjaNad)) continue;
            auto key = std::make_pair(r->OperacjaPod, r->OperacjaNad);
            if (relations.emplace(key, r.get()).second) relationOrder.push_back(key);
        }
    }

    // A resource without a calendar record has capacity 1.
    int64_t Capacity(int32_t res) const {
        auto it = kal.find(res);
        return it == kal.end() ? 1 : PojemnoscZasobu(*it->second);
    }

    // Non-working time of a resource, or nullptr when it has no limit. A calendar record
    // gives the gaps before its working periods (as the engine takes them: in time order,
    // without empty periods or periods of no efficiency) and everything from the end of
    // the last one on.
    const Intervals* OffTime(int32_t res) {
        // Results are cached per resource. The returned pointer stays usable across later calls
        // because elements of an unordered_map keep their address when it rehashes.
        auto cached = offTime.find(res);
        if (cached != offTime.end()) return &cached->second;
        Intervals off;
        auto k = kal.find(res);
        if (k != kal.end()) {
            // Starting at 0 means time before zero is never off-time for a calendared resource.
            // Periods [10,20) and [30,40) give off-time [0,10), [20,30), [40, kMaxInt).
            int64_t prev = 0;
            for (const OkresPracy& w : OkresyPracy(*k->second)) {
                if (prev < w.od) off.push_back({prev, w.od});
                prev = w.doCzasu;
            }
            off.push_back({prev, kMaxInt});
        } else if (groupResources.count(res)) {
            // A resource named in a group but without a calendar never works, so all its time from
            // the int32 minimum on is off-time.
            off.push_back({std::numeric_limits<int32_t>::min(), kMaxInt});
        } else if (!breakdowns.count(res)) {
            // A resource with no calendar, no group and no breakdown has no limit, and this result
            // is not cached.
            return nullptr;
        }
        // Breakdown windows join the off-time, and Merge fuses them with the calendar gaps.
        if (auto b = breakdowns.find(res); b != breakdowns.end()) off.insert(off.end(), b->second.begin(), b->second.end());
        Merge(off);
        return &offTime.emplace(res, std::move(off)).first->second;
    }
};

// The occupations of one operation in one schedule.
struct Placed {
    // start and end begin as opposite sentinels, so the first occupation sets both through min and
    // max.
    std::vector<const TZasobWy*> occ;  // well-formed occupations (end not before start)
    bool listed = false;               // has occupations, well-formed or not
    int64_t start = kMaxInt;
    int64_t end = std::numeric_limits<int32_t>::min();
};

// Looks for "<op>" followed by the id, where the next character is not a digit or there is none.
// For id 12, the text "<op>123" does not match, but "<op>12," does.
bool NamesOperation(const std::string& notes, int32_t id) {
    const std::string key = "<op>" + std::to_string(id);
    for (size_t p = notes.find(key); p != std::string::npos; p = notes.find(key, p + 1)) {
        size_t after = p + key.size();
        if (after == notes.size() || notes[after] < '0' || notes[after] > '9') return true;
    }
    return false;
}

// Checks one schedule against the shared InputIndex and appends findings to rep. in_ is non-const
// only because OffTime fills its cache.
class ScheduleChecker {
public:
    ScheduleChecker(InputIndex& in, const TDaneWejsciowe& input, const THarmonogram& h, ScheduleReport& rep)
        : in_(in), input_(input), h_(h), rep_(rep) {}

    // Collect must run first, because every later check reads placed_ through Find.
    void Run() {
        Collect();
        CheckMissing();
        CheckStarts();
        CheckRelations();
        CheckWork();
        CheckInterruptions();
        CheckDisturbances();
        CheckResources();
        CheckLateness();
    }

private:
    InputIndex& in_;
    const TDaneWejsciowe& input_;
    const THarmonogram& h_;
    ScheduleReport& rep_;
    std::unordered_map<int32_t, Placed> placed_;
    std::vector<int32_t> placedOrder_;  // output operations in document order, each once

    void Add(Kind k, std::string text) { rep_.violations.push_back({k, std::move(text)}); }

    // An operation counts as acknowledged when the schedule is not marked correct, is partial, or
    // names it in its notes.
    bool Reported(int32_t opId) const { return !h_.Poprawnosc || h_.Czesciowy || NamesOperation(h_.Uwagi, opId); }

    // Several output records with one id merge into a single Placed. Occupations on resources
    // outside the operation's groups, or ending before they start, are reported and left out of
    // occ.
    void Collect() {
        for (const auto& o : ItemsOf(h_.Operacje)) {
            if (!o) continue;
            auto known = in_.ops.find(o->Id);
            if (known == in_.ops.end()) {
                Add(Kind::Foreign, "operation " + S(o->Id) + " is not an operation to plan of the input");
                continue;
            }
            auto [it, fresh] = placed_.try_emplace(o->Id);
            if (fresh) placedOrder_.push_back(o->Id);
            Placed& p = it->second;
            for (const auto& z : ItemsOf(o->Zasoby)) {
                if (!z) continue;
                p.listed = true;  // a faulty occupation is reported as such, not as a missing operation
                if (!known->second.resources.count(z->Id)) {
                    Add(Kind::Foreign, "operation " + S(o->Id) + " occupies resource " + S(z->Id) +
                                           ", which none of its groups names");
                    continue;
                }
                if (z->DataStop < z->DataStart) {
                    Add(Kind::Malformed, "operation " + S(o->Id) + " on resource " + S(z->Id) + " ends at " +
                                             S(z->DataStop) + ", before it starts at " + S(z->DataStart));
                    continue;
                }
                p.occ.push_back(z.get());
                p.start = std::min<int64_t>(p.start, z->DataStart);
                p.end = std::max<int64_t>(p.end, z->DataStop);
            }
        }
    }

    // Returns null when no well-formed occupation was kept, so the later checks skip operations
    // that only had faulty ones.
    const Placed* Find(int32_t id) const {
        auto it = placed_.find(id);
        return it == placed_.end() || it->second.occ.empty() ? nullptr : &it->second;
    }

    // Walks operations in input order. One counts as present once any occupation was listed, even
    // a faulty one.
    void CheckMissing() {
        for (int32_t id : in_.opOrder) {
            auto it = placed_.find(id);
            if ((it != placed_.end() && it->second.listed) || Reported(id)) continue;
            const OperationInfo& info = in_.ops.at(id);
            Add(Kind::Missing, "operation " + S(id) + " of order " + S(info.order->Id) +
                                   " is not placed, and the schedule does not say so");
        }
    }

    // A DataStartMin of zero or below means the earliest start is time zero.
    void CheckStarts() {
        for (int32_t id : placedOrder_) {
            const Placed* p = Find(id);
            if (!p) continue;
            const TOperacja& op = *in_.ops.at(id).op;
            int64_t earliest = std::max<int64_t>(0, op.DataStartMin);
            if (p->start < earliest)
                Add(Kind::StartMin, "operation " + S(id) + " starts at " + S(p->start) + ", before its earliest start " +
                                        S(earliest) + (op.DataStartMin > 0 ? "" : " (time zero)"));
            // Unlike Reported, the partial flag gives no exemption here. Only a schedule not
            // marked correct, or notes naming the operation, excuse a late start.
            if (p->start > op.DataStartMax && !(!h_.Poprawnosc || NamesOperation(h_.Uwagi, id)))
                Add(Kind::StartMax, "operation " + S(id) + " starts at " + S(p->start) + ", after its latest start " +
                                        S(op.DataStartMax) + ", and the schedule does not say so");
        }
    }

    // The least processing time of the main-group resources an operation used (0 when
    // none of its occupations is on its main group).
    int64_t UsedProcessingTime(int32_t id, const Placed& p) const {
        // The main group is the first group. Each kept occupation in that group contributes the
        // Czas of the matching resource records, and the smallest one found wins. When nothing
        // matches, the least value stays -1 and is returned as 0.
        const TOperacja& op = *in_.ops.at(id).op;
        const auto& groups = ItemsOf(op.GrupyZasobow);
        if (groups.empty() || !groups.front()) return 0;
        const TGrupa& main = *groups.front();
        int64_t least = -1;
        for (const TZasobWy* z : p.occ) {
            if (z->IdGrupy != main.Id) continue;
            for (const auto& r : ItemsOf(main.Zasoby))
                if (r && r->Id == z->Id && (least < 0 || r->Czas < least)) least = r->Czas;
        }
        return std::max<int64_t>(least, 0);
    }

    // An operation that may not be divided (Podzielnosc false) runs on each resource
    // without a pause, except where the calendar of one of the resources it uses stops
    // the work, or where a breakdown of one of its workstations interrupted it: the part
    // done before the breakdown stays done and the rest is planned anew, not necessarily
    // right after the repair.
    void CheckInterruptions() {
        // Occupations are grouped per resource. A pause is excused by the union of off-time over
        // all resources the operation used, not only the paused one.
        for (int32_t id : placedOrder_) {
            const Placed* p = Find(id);
            if (!p || in_.ops.at(id).op->Podzielnosc) continue;
            std::map<int32_t, Intervals> byResource;
            for (const TZasobWy* z : p->occ) byResource[z->Id].push_back({z->DataStart, z->DataStop});
            Intervals off;
            for (const auto& [res, v] : byResource)
                if (const Intervals* o = in_.OffTime(res)) off.insert(off.end(), o->begin(), o->end());
            Merge(off);
            for (auto& [res, v] : byResource) {
                // Merging first means touching pieces count as one run, so every gap checked has
                // positive length.
                Merge(v);
                for (size_t i = 1; i < v.size(); ++i) {
                    int64_t a = v[i - 1].second, b = v[i].first;
                    // The pause [a, b) must lie inside one merged stretch of non-working time.
                    auto it = std::upper_bound(off.begin(), off.end(), std::make_pair(a, std::numeric_limits<int64_t>::max()));
                    bool covered = it != off.begin() && std::prev(it)->first <= a && std::prev(it)->second >= b;
                    // A pause is also excused when a breakdown of any used resource, or a
                    // disturbance of this operation, starts exactly where the pause starts.
                    if (!covered && !InterruptedByBreakdown(byResource, a) && !Disturbed(id, a)) {
                        Add(Kind::Interrupted, "operation " + S(id) + " pauses on resource " + S(res) + " from " + S(a) +
                                                   " to " + S(b) + " in working time, but may not be divided");
                        // At most one interruption is reported per resource.
                        break;
                    }
                }
            }
        }
    }

    // Only a disturbance window starting exactly at the given time counts.
    bool Disturbed(int32_t id, int64_t at) const {
        auto d = in_.disturbed.find(id);
        if (d == in_.disturbed.end()) return false;
        for (const auto& w : d->second)
            if (w.first == at) return true;
        return false;
    }

    // A disturbed operation does no work while its disturbance lasts.
    void CheckDisturbances() {
        for (int32_t id : placedOrder_) {
            const Placed* p = Find(id);
            auto d = in_.disturbed.find(id);
            if (!p || d == in_.disturbed.end()) continue;
            for (const TZasobWy* z : p->occ)
                for (const auto& w : d->second)
                    if (z->DataStart < w.second && z->DataStop > w.first && z->DataStop > z->DataStart) {
                        Add(Kind::Calendar, "operation " + S(id) + " on resource " + S(z->Id) + " occupies [" +
                                                S(z->DataStart) + ", " + S(z->DataStop) + "), during its disturbance [" +
                                                S(w.first) + ", " + S(w.second) + ")");
                        break;
                    }
        }
    }

    // True when a breakdown on any resource in byResource starts exactly at at.
    bool InterruptedByBreakdown(const std::map<int32_t, Intervals>& byResource, int64_t at) const {
        for (const auto& [res, v] : byResource) {
            auto b = in_.breakdowns.find(res);
            if (b == in_.breakdowns.end()) continue;
            for (const auto& w : b->second)
                if (w.first == at) return true;
        }
        return false;
    }

    // Procent is fixed-point with Currency::Scale per unit. Below 100% the release is the
    // predecessor's start plus delay, whatever the exact percentage; from 100% on it is the
    // predecessor's end plus delay. Only pairs with both operations placed are checked.
    void CheckRelations() {
        for (const auto& key : in_.relationOrder) {
            const Placed* pred = Find(key.first);
            const Placed* succ = Find(key.second);
            if (!pred || !succ) continue;
            const TRelacja& r = *in_.relations.at(key);
            // Raw value of 100%, so comparing raws needs no division.
            const int64_t hundred = 100 * Currency::Scale;
            int64_t release;
            std::string why;
            if (r.Procent.raw < hundred) {
                release = pred->start + r.Opoznienie;
                why = "starts at " + S(pred->start);
            } else {
                release = pred->end + r.Opoznienie;
                why = "ends at " + S(pred->end);
                if (r.Procent.raw > hundred) {
                    // (p - 100)% of the processing time, rounded down; computed wide so
                    // that no percentage can overflow.
                    __int128 extra = static_cast<__int128>(r.Procent.raw - hundred) * UsedProcessingTime(key.first, *pred) /
                                     hundred;
                    // Example: Procent 150%, processing time 40, end 100 and delay 5 give an extra
                    // of 20 and a release at 125. Extras above kMaxInt are capped.
                    int64_t e = extra > kMaxInt ? kMaxInt : static_cast<int64_t>(extra);
                    release += e;
                    why += ", plus " + S(e) + " of overlap";
                }
            }
            if (succ->start < release)
                Add(Kind::Relation, "operation " + S(key.second) + " starts at " + S(succ->start) + ", before " +
                                        S(release) + " allowed by its predecessor " + S(key.first) + " (which " + why +
                                        "; relation " + CurrencyToString(r.Procent) + "%, delay " + S(r.Opoznienie) +
                                        ")");
        }
    }

    // Sums the used setup and processing time per group from occupations carrying that group's id,
    // and compares the sums with ZakresPracy.
    void CheckWork() {
        for (int32_t id : placedOrder_) {
            const Placed* p = Find(id);
            if (!p) continue;
            const TOperacja& op = *in_.ops.at(id).op;
            std::unordered_map<int32_t, int> groupIds;
            for (const auto& g : ItemsOf(op.GrupyZasobow))
                if (g) ++groupIds[g->Id];
            for (const auto& g : ItemsOf(op.GrupyZasobow)) {
                if (!g || groupIds[g->Id] > 1) continue;  // two groups of one id cannot be told apart
                const ZakresPracyGrupy zakres = ZakresPracy(op, *g);
                // A group without any resource record sets no bounds and is skipped.
                if (!zakres.any) continue;
                const int64_t tjMin = zakres.tjMin, tjMax = zakres.tjMax, tpzMin = zakres.tpzMin,
                              tpzMax = zakres.tpzMax;
                int64_t tj = 0, tpz = 0;
                for (const TZasobWy* z : p->occ)
                    if (z->IdGrupy == g->Id) {
                        tj += z->TjZuzyty;
                        tpz += z->TpzZuzyty;
                    }
                if (tpz < tpzMin || tpz > tpzMax)
                    Add(Kind::Work, "operation " + S(id) + " has " + S(tpz) + " of setup in group " + S(g->Id) +
                                        ", outside " + S(tpzMin) + ".." + S(tpzMax));
                // An Id_GrupaWiodaca below 1 makes every group leading. Setup is checked for every
                // group, processing time only for leading ones.
                bool leading = op.Id_GrupaWiodaca < 1 || op.Id_GrupaWiodaca == g->Id;
                if (leading && (tj < tjMin || tj > tjMax))
                    Add(Kind::Work, "operation " + S(id) + " has " + S(tj) + " of processing in group " + S(g->Id) +
                                        ", outside " + S(tjMin) + ".." + S(tjMax));
            }
        }
    }

    // One edge of an occupation in the capacity sweep. Host-planned edges carry op 0.
    struct Event {
        int64_t t;
        int delta;      // +1 start, -1 end
        bool output;    // an occupation of the schedule (not host-planned)
        int32_t op;
    };

    // Zero-length occupations add no events and get no calendar check. A calendar overlap names
    // the first off-time stretch it meets, with its start shown clamped to 0.
    void CheckResources() {
        std::map<int32_t, std::vector<Event>> byResource;
        for (int32_t id : placedOrder_) {
            const Placed* p = Find(id);
            if (!p) continue;
            for (const TZasobWy* z : p->occ) {
                if (z->DataStop == z->DataStart) continue;
                auto& ev = byResource[z->Id];
                ev.push_back({z->DataStart, +1, true, id});
                ev.push_back({z->DataStop, -1, true, id});
                if (const Intervals* off = in_.OffTime(z->Id)) {
                    if (const auto* o = Overlap(*off, z->DataStart, z->DataStop)) {
                        // The "never works" wording is chosen whenever the resource has no
                        // calendar record.
                        bool never = !in_.kal.count(z->Id);
                        Add(Kind::Calendar,
                            "operation " + S(id) + " on resource " + S(z->Id) + " occupies " +
                                Range(z->DataStart, z->DataStop) +
                                (never ? ", but the resource has no calendar and never works"
                                       : ", which overlaps the non-working time " +
                                             Range(std::max<int64_t>(o->first, 0), o->second) + " of the resource"));
                    }
                }
            }
        }
        // Host-planned occupations are added only for resources the schedule itself uses.
        for (auto& [res, ev] : byResource) {
            auto pl = in_.planned.find(res);
            if (pl != in_.planned.end())
                for (const auto& iv : pl->second) {
                    ev.push_back({iv.first, +1, false, 0});
                    ev.push_back({iv.second, -1, false, 0});
                }
            Sweep(res, ev);
        }
    }

    // Walks the starts and ends of one resource in time order and reports every stretch in
    // which it carries more than its capacity with at least one occupation of the schedule.
    void Sweep(int32_t res, std::vector<Event>& ev) {
        // Ends sort before starts at equal times, so [0,5) and [5,9) never count as overlapping.
        std::sort(ev.begin(), ev.end(), [](const Event& a, const Event& b) {
            return a.t != b.t ? a.t < b.t : a.delta < b.delta;  // ends before starts
        });
        const int64_t cap = in_.Capacity(res);
        int64_t count = 0, outCount = 0, most = 0;
        std::multiset<int32_t> active;
        std::set<int32_t> involved;
        bool plannedInvolved = false;
        bool over = false;
        int64_t from = 0;
        // All events at one time are applied before the load is judged. With capacity 1, A on
        // [0,10) and B on [5,8), the count reaches 2 at t=5 and drops at t=8, so [5,8) is reported
        // with up to 2. Every start has its end, so the count returns to 0 at the last time and
        // any open stretch is closed.
        for (size_t i = 0; i < ev.size();) {
            const int64_t t = ev[i].t;
            for (; i < ev.size() && ev[i].t == t; ++i) {
                const Event& e = ev[i];
                count += e.delta;
                if (!e.output) continue;
                outCount += e.delta;
                if (e.delta > 0) {
                    active.insert(e.op);
                } else if (auto it = active.find(e.op); it != active.end()) {
                    active.erase(it);
                }
            }
            // An overload made up only of host-planned occupations is never reported.
            bool now = count > cap && outCount > 0;
            if (now) {
                if (!over) {
                    from = t;
                    most = 0;
                    involved.clear();
                    plannedInvolved = false;
                }
                most = std::max(most, count);
                // Collects every operation active at any moment of the stretch, not only at its
                // peak.
                involved.insert(active.begin(), active.end());
                // count above outCount means a host-planned occupation is open at this moment.
                plannedInvolved = plannedInvolved || count > outCount;
            } else if (over) {
                Add(Kind::Capacity, "resource " + S(res) + " carries up to " + S(most) + " occupations in " +
                                        Range(from, t) + " but its capacity is " + S(cap) + " (operations " +
                                        IdList(involved) + (plannedInvolved ? " and host-planned ones" : "") + ")");
            }
            over = now;
        }
    }

    // Runs only for schedules marked correct, comparing the last end with the document's end and
    // each order's end with its due date.
    void CheckLateness() {
        if (!h_.Poprawnosc) return;
        int64_t last = std::numeric_limits<int32_t>::min();
        for (const auto& [id, p] : placed_)
            if (!p.occ.empty()) last = std::max(last, p.end);
        if (!placed_.empty() && last > input_.DataStop)
            Add(Kind::Lateness, "the schedule ends at " + S(last) + ", after the expected end " + S(input_.DataStop) +
                                    ", but is marked correct");
        for (const auto& z : ItemsOf(input_.ZleceniaDoPlan)) {
            if (!z) continue;
            int64_t end = std::numeric_limits<int32_t>::min();
            for (const auto& o : ItemsOf(z->OperacjeDoPlanowania)) {
                // An operation is counted only under the order that first listed it in the input.
                if (!o || in_.ops.at(o->Id).order != z.get()) continue;
                if (const Placed* p = Find(o->Id)) end = std::max(end, p->end);
            }
            // An order with no placed operation keeps end at the int32 minimum and is never
            // reported.
            if (end > z->DataStopMax)
                Add(Kind::Lateness, "order " + S(z->Id) + " ends at " + S(end) + ", after its due date " +
                                        S(z->DataStopMax) + ", but the schedule is marked correct");
        }
    }
};

}  // namespace

// A schedule counts as not generated only when it carries the reserved name and has no operations.
bool NotGenerated(const THarmonogram& h) { return h.Nazwa == kNotGenerated && ItemsOf(h.Operacje).empty(); }

// Values outside the enumerators print as "?".
const char* KindName(Kind k) {
    switch (k) {
        case Kind::Missing: return "missing";
        case Kind::Foreign: return "foreign";
        case Kind::Malformed: return "malformed";
        case Kind::Capacity: return "capacity";
        case Kind::Calendar: return "calendar";
        case Kind::Relation: return "relation";
        case Kind::StartMin: return "start-min";
        case Kind::StartMax: return "start-max";
        case Kind::Work: return "work";
        case Kind::Interrupted: return "interrupted";
        case Kind::Lateness: return "lateness";
    }
    return "?";
}

// Range of processing and setup time a group may carry in total, scaled by how many of its
// resources can work. The main group is the operation's first group.
ZakresPracyGrupy ZakresPracy(const TOperacja& op, const TGrupa& g) {
    // The main group's times (a negative time does no work).
    int64_t mainTjMin = kMaxInt, mainTjMax = 0, mainTpzMin = kMaxInt, mainTpzMax = 0;
    const auto& groups = ItemsOf(op.GrupyZasobow);
    const TGrupa* main = groups.empty() ? nullptr : groups.front().get();
    if (main)
        for (const auto& r : ItemsOf(main->Zasoby)) {
            if (!r) continue;
            mainTjMin = std::min<int64_t>(mainTjMin, std::max(r->Czas, 0));
            mainTjMax = std::max<int64_t>(mainTjMax, r->Czas);
            mainTpzMin = std::min<int64_t>(mainTpzMin, std::max(r->CzasTpz, 0));
            mainTpzMax = std::max<int64_t>(mainTpzMax, r->CzasTpz);
        }
    // A main group with no resource records gives a 0..0 range.
    if (mainTjMin > mainTjMax) mainTjMin = mainTjMax = 0;
    if (mainTpzMin > mainTpzMax) mainTpzMin = mainTpzMax = 0;
    // The main group is recognised by address, so an equal copy does not count as main.
    const bool isMain = &g == main;
    ZakresPracyGrupy z;
    z.tjMin = z.tpzMin = kMaxInt;
    // A resource's own time, or the main group's range for a negative one outside it.
    auto wlacz = [isMain](int64_t& lo, int64_t& hi, int32_t v, int64_t mainLo, int64_t mainHi) {
        lo = std::min<int64_t>(lo, isMain || v >= 0 ? v : mainLo);
        hi = std::max<int64_t>(hi, isMain || v >= 0 ? v : mainHi);
    };
    for (const auto& r : ItemsOf(g.Zasoby)) {
        if (!r) continue;
        z.any = true;
        wlacz(z.tjMin, z.tjMax, r->Czas, mainTjMin, mainTjMax);
        wlacz(z.tpzMin, z.tpzMax, r->CzasTpz, mainTpzMin, mainTpzMax);
    }
    // A group with no resource records gives the default value with any false.
    if (!z.any) return ZakresPracyGrupy{};
    // A Min above Max: the engine sets Min resources to work.
    const int64_t lo = NajmniejZasobowGrupy(g), hi = std::max<int64_t>(lo, std::max(1, g.Max));
    // With automatic efficiency the minimum stays that of a single resource. Example: times 10 and
    // 12, lo 2, hi 3 and no automatic efficiency give processing 20..36.
    if (!g.WydajnoscAuto) {
        z.tjMin *= lo;
        z.tpzMin *= lo;
    }
    z.tjMax *= hi;
    z.tpzMax *= hi;
    return z;
}

// The input is indexed once and shared by all schedules. Each non-null schedule gets one report,
// in document order; a not-generated schedule gets its report but no checks.
std::vector<ScheduleReport> Check(const TDaneWejsciowe& input, const TDaneWyjsciowe& output,
                                  const std::vector<Breakdown>& breakdowns,
                                  const std::vector<Disturbance>& disturbances) {
    InputIndex index(input, breakdowns, disturbances);
    std::vector<ScheduleReport> reports;
    for (const auto& h : ItemsOf(output.Harmonogramy)) {
        if (!h) continue;
        ScheduleReport& rep = reports.emplace_back();
        rep.name = h->Nazwa;
        rep.notes = h->Uwagi;
        rep.notGenerated = NotGenerated(*h);
        if (rep.notGenerated) continue;
        ScheduleChecker(index, input, *h, rep).Run();
    }
    return reports;
}

}  // namespace zorv::feasibility
