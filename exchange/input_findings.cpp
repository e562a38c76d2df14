// The meaning check of an input document and the handling of values the engine cannot
// use as given (see the header).
#include "exchange/input_findings.h"

#include <algorithm>
#include <cctype>
#include <nlohmann/json.hpp>
#include <set>
#include <unordered_map>
#include <unordered_set>
#include <utility>

namespace zorv {

std::vector<OkresPracy> OkresyPracy(const TZasobKal& k) {
    std::vector<OkresPracy> v;
    v.reserve(ItemsOf(k.ZasobCzasyWolne).size());
    for (const auto& w : ItemsOf(k.ZasobCzasyWolne))
        if (w && w->CzasDo > w->CzasOd && w->Wydajnosc.raw > 0) v.push_back({w->CzasOd, w->CzasDo, w->Wydajnosc});
    std::stable_sort(v.begin(), v.end(), [](const OkresPracy& a, const OkresPracy& b) { return a.od < b.od; });
    std::vector<OkresPracy> out;
    out.reserve(v.size());
    for (OkresPracy p : v) {
        if (!out.empty() && p.od < out.back().doCzasu) {
            if (p.doCzasu <= out.back().doCzasu) continue;  // covered by the earlier period
            p.od = out.back().doCzasu;
        }
        out.push_back(p);
    }
    return out;
}

int32_t PojemnoscZasobu(const TZasobKal& k) { return k.Pojemnosc < 1 ? 1 : k.Pojemnosc; }

namespace {

std::string Lower(std::string_view s) {
    std::string r(s);
    for (char& c : r) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return r;
}

size_t Edits(const std::string& a, const std::string& b) {
    std::vector<size_t> prev(b.size() + 1), cur(b.size() + 1);
    for (size_t j = 0; j <= b.size(); ++j) prev[j] = j;
    for (size_t i = 1; i <= a.size(); ++i) {
        cur[0] = i;
        for (size_t j = 1; j <= b.size(); ++j)
            cur[j] = std::min({prev[j] + 1, cur[j - 1] + 1, prev[j - 1] + (a[i - 1] == b[j - 1] ? 0 : 1)});
        std::swap(prev, cur);
    }
    return prev[b.size()];
}

}  // namespace

std::string NajblizszaStrategia(std::string_view tekst) {
    const std::string t = Lower(tekst.substr(0, 64));  // a long text is far from both anyway
    std::string best = kStrategie[0];
    size_t bestEdits = static_cast<size_t>(-1);
    for (const char* s : kStrategie) {
        const size_t e = Edits(t, Lower(s));
        if (e < bestEdits) {
            bestEdits = e;
            best = s;
        }
    }
    return best;
}

namespace {

std::string S(int64_t v) { return std::to_string(v); }
std::string Range(int64_t a, int64_t b) { return "[" + S(a) + ", " + S(b) + ")"; }

std::string Ordinal(size_t n) {
    const size_t m100 = n % 100, m10 = n % 10;
    const char* suf = (m100 >= 11 && m100 <= 13) ? "th" : m10 == 1 ? "st" : m10 == 2 ? "nd" : m10 == 3 ? "rd" : "th";
    return S(static_cast<int64_t>(n)) + suf;
}

// A text as the user wrote it, in quotes, cut short when long and without line breaks.
std::string Quoted(const std::string& s) {
    std::string r = s.size() > 40 ? s.substr(0, 40) + "..." : s;
    for (char& c : r)
        if (c == '\n' || c == '\r' || c == '\t') c = ' ';
    return "\"" + r + "\"";
}

// ------------------------------------------------------------ fields left out of the text

using nlohmann::json;

// Walks the JSON text along the record tree and reports the fields that the text leaves
// out and that read as 0 where 0 changes the plan. List items correspond one to one (the
// reader fills lists in array order); "ref" objects stand for the record they name.
class BrakujacePola {
public:
    BrakujacePola(const TDaneWejsciowe& in, std::vector<std::string>& out) : in_(in), out_(out) {}

    void Run(std::string_view tekst) {
        json doc = json::parse(tekst.begin(), tekst.end(), nullptr, false);
        if (doc.is_discarded() || !doc.is_object()) return;
        Index(doc);
        const json* f = Fields(doc);
        if (!f) return;
        if (!f->contains("DataStop"))
            Add("the document has no DataStop: read as 0, so every schedule that ends later is marked not correct");
        const auto& orders = ItemsOf(in_.ZleceniaDoPlan);
        const auto zl = Items(*f, "ZleceniaDoPlan");
        for (size_t i = 0; i < zl.size() && i < orders.size(); ++i) Order(*zl[i], *orders[i], i);
        const auto& planned = ItemsOf(in_.OperacjeZaplanowane);
        const auto pl = Items(*f, "OperacjeZaplanowane");
        for (size_t i = 0; i < pl.size() && i < planned.size(); ++i) {
            const json* pf = Fields(*pl[i]);
            if (!pf) continue;
            if (!pf->contains("Id")) Add("the " + Ordinal(i + 1) + " planned operation has no Id: read as 0");
            const auto& rs = ItemsOf(planned[i]->ZasobyZaplanowane);
            const auto rj = Items(*pf, "ZasobyZaplanowane");
            for (size_t j = 0; j < rj.size() && j < rs.size(); ++j) {
                const json* rf = Fields(*rj[j]);
                if (!rf) continue;
                const std::string where = "planned operation " + S(planned[i]->Id) + ", " + Ordinal(j + 1) + " resource";
                for (const char* name : {"Id", "DataStart", "DataStop"})
                    if (!rf->contains(name)) Add(where + ": no " + name + ", read as 0");
            }
        }
        const auto& cals = ItemsOf(in_.Kalendarz);
        const auto kj = Items(*f, "Kalendarz");
        for (size_t i = 0; i < kj.size() && i < cals.size(); ++i) {
            const json* kf = Fields(*kj[i]);
            if (kf && !kf->contains("Id"))
                Add("the " + Ordinal(i + 1) + " calendar record has no Id: read as 0, the calendar of resource 0");
        }
    }

private:
    const TDaneWejsciowe& in_;
    std::vector<std::string>& out_;
    std::unordered_map<std::string, const json*> byId_;

    void Add(std::string s) { out_.push_back(std::move(s)); }

    // Every object with an "id", for "ref" objects (an explicit stack: no recursion).
    void Index(const json& root) {
        std::vector<const json*> stack{&root};
        while (!stack.empty()) {
            const json* j = stack.back();
            stack.pop_back();
            if (j->is_object()) {
                if (auto it = j->find("id"); it != j->end()) byId_.emplace(it->dump(), j);
                for (const auto& [k, v] : j->items()) stack.push_back(&v);
            } else if (j->is_array()) {
                for (const auto& v : *j) stack.push_back(&v);
            }
        }
    }

    const json* Resolve(const json& j) const {
        if (!j.is_object()) return nullptr;
        if (j.contains("id")) return &j;
        auto r = j.find("ref");
        if (r == j.end()) return nullptr;
        auto it = byId_.find(r->dump());
        return it == byId_.end() ? nullptr : it->second;
    }

    const json* Fields(const json& j) const {
        const json* r = Resolve(j);
        if (!r) return nullptr;
        auto f = r->find("fields");
        return f != r->end() && f->is_object() ? &*f : nullptr;
    }

    // The items of the list field `name` of a record's fields (empty when absent).
    std::vector<const json*> Items(const json& fields, const char* name) const {
        std::vector<const json*> v;
        auto l = fields.find(name);
        if (l == fields.end()) return v;
        const json* lf = Fields(*l);
        if (!lf) return v;
        auto it = lf->find("Items");
        if (it == lf->end() || !it->is_array()) return v;
        for (const auto& x : *it) v.push_back(&x);
        return v;
    }

    void Order(const json& j, const TZlecenie& z, size_t i) {
        const json* f = Fields(j);
        if (!f) return;
        if (!f->contains("Id")) Add("the " + Ordinal(i + 1) + " order has no Id: read as 0");
        if (!f->contains("DataStopMax"))
            Add("order " + S(z.Id) + " has no DataStopMax: read as 0, so the order is late whenever it ends later");
        const auto& ops = ItemsOf(z.OperacjeDoPlanowania);
        const auto oj = Items(*f, "OperacjeDoPlanowania");
        for (size_t k = 0; k < oj.size() && k < ops.size(); ++k) {
            const json* of = Fields(*oj[k]);
            if (!of) continue;
            const TOperacja& o = *ops[k];
            if (!of->contains("Id")) Add("the " + Ordinal(k + 1) + " operation of order " + S(z.Id) + " has no Id: read as 0");
            if (!of->contains("DataStartMax"))
                Add("operation " + S(o.Id) + " (order " + S(z.Id) +
                    ") has no DataStartMax: read as 0, so any later start is reported as out of its window");
            if (!of->contains("DataStopMax"))
                Add("operation " + S(o.Id) + " (order " + S(z.Id) + ") has no DataStopMax: read as 0");
            const auto& gs = ItemsOf(o.GrupyZasobow);
            const auto gj = Items(*of, "GrupyZasobow");
            for (size_t g = 0; g < gj.size() && g < gs.size(); ++g) Group(*gj[g], *gs[g], o, g);
        }
    }

    // A group and the dependent groups below its resources, without recursion.
    void Group(const json& j0, const TGrupa& g0, const TOperacja& o, size_t gi) {
        std::vector<std::pair<const json*, const TGrupa*>> stack{{&j0, &g0}};
        bool top = true;
        while (!stack.empty()) {
            auto [j, g] = stack.back();
            stack.pop_back();
            const json* gf = Fields(*j);
            if (!gf) continue;
            const std::string where = "operation " + S(o.Id);
            if (!gf->contains("Id"))
                Add(top ? where + ": its " + Ordinal(gi + 1) + " group has no Id: read as 0"
                        : where + ": a dependent group has no Id: read as 0");
            top = false;
            const auto& rs = ItemsOf(g->Zasoby);
            const auto rj = Items(*gf, "Zasoby");
            for (size_t r = 0; r < rj.size() && r < rs.size(); ++r) {
                const json* rf = Fields(*rj[r]);
                if (!rf) continue;
                const std::string res = where + ", group " + S(g->Id) + ": the " + Ordinal(r + 1) + " resource";
                if (!rf->contains("Id")) Add(res + " has no Id: read as 0");
                if (!rf->contains("Czas")) Add(res + " (" + S(rs[r]->Id) + ") has no Czas: read as 0, no work");
                if (rs[r]->GrupaZalezna) {
                    auto d = rf->find("GrupaZalezna");
                    if (d != rf->end()) stack.push_back({&*d, rs[r]->GrupaZalezna.get()});
                }
            }
        }
    }
};

// ------------------------------------------------------------ values

class Wartosci {
public:
    Wartosci(const TDaneWejsciowe& in, std::vector<std::string>& out) : in_(in), out_(out) {}

    void Run() {
        for (const auto& k : ItemsOf(in_.Kalendarz)) calendars_.insert(k->Id);
        for (const auto& z : ItemsOf(in_.ZleceniaDoPlan))
            for (const auto& o : ItemsOf(z->OperacjeDoPlanowania)) known_.insert(o->Id);
        for (const auto& p : ItemsOf(in_.OperacjeZaplanowane)) known_.insert(p->Id);

        if (in_.DataStop < 0)
            Add("DataStop " + S(in_.DataStop) + " is before time zero: every schedule is marked not correct");
        Orders();
        Relations();
        Planned();
        Calendars();
    }

private:
    const TDaneWejsciowe& in_;
    std::vector<std::string>& out_;
    std::unordered_set<int32_t> calendars_;       // resources with a calendar record
    std::unordered_set<int32_t> known_;           // operations to plan and planned ones
    std::unordered_set<int32_t> reportedNoCalendar_;

    void Add(std::string s) { out_.push_back(std::move(s)); }

    void Orders() {
        std::unordered_map<int32_t, const TZlecenie*> orders;
        std::unordered_map<int32_t, int32_t> opOrder;  // operation Id -> order of its first use
        for (const auto& z : ItemsOf(in_.ZleceniaDoPlan)) {
            const std::string order = "order " + S(z->Id);
            if (!orders.emplace(z->Id, z.get()).second)
                Add(order + " is given again: the operations of the later one are planned with the Strategia, "
                            "DataStopMax and Priorytet of the first");
            if (z->Strategia != kStrategie[0] && z->Strategia != kStrategie[1]) {
                const std::string what = z->Strategia.empty() ? "has no Strategia" : "has Strategia " + Quoted(z->Strategia);
                Add(order + " " + what + ", neither \"Forward\" nor \"Backward\": the order is not planned; did you mean \"" +
                    NajblizszaStrategia(z->Strategia) + "\"?");
            }
            if (z->DataStopMax < 0)
                Add(order + ": DataStopMax " + S(z->DataStopMax) + " is before time zero: the order is always late");
            for (const auto& o : ItemsOf(z->OperacjeDoPlanowania)) {
                const std::string op = "operation " + S(o->Id) + " (" + order + ")";
                auto [it, fresh] = opOrder.emplace(o->Id, z->Id);
                if (!fresh) {
                    Add(op + " has the Id of an earlier operation (of order " + S(it->second) +
                        "): it is left out, and relations with that Id refer to the earlier one");
                    continue;
                }
                Operation(*o, op);
            }
        }
    }

    void Operation(const TOperacja& o, const std::string& op) {
        if (o.DataStartMin < 0)
            Add(op + ": DataStartMin " + S(o.DataStartMin) + " is before time zero, which counts instead");
        if (o.DataStartMax < 0)
            Add(op + ": DataStartMax " + S(o.DataStartMax) +
                " is before time zero: the operation cannot start in its window, and its schedule says so");
        else if (o.DataStartMax < o.DataStartMin)
            Add(op + ": DataStartMax " + S(o.DataStartMax) + " is before DataStartMin " + S(o.DataStartMin) +
                ": the operation cannot start in its window, and its schedule says so");
        const auto& gs = ItemsOf(o.GrupyZasobow);
        if (gs.empty() || ItemsOf(gs.front()->Zasoby).empty())
            Add(op + " has no resource in its first group: it cannot be planned");
        for (size_t gi = 0; gi < gs.size(); ++gi) {
            // The group and its dependent groups, without recursion.
            std::vector<std::pair<const TGrupa*, bool>> stack{{gs[gi].get(), gi == 0}};
            while (!stack.empty()) {
                auto [g, main] = stack.back();
                stack.pop_back();
                for (const auto& r : ItemsOf(g->Zasoby)) {
                    const std::string res =
                        "operation " + S(o.Id) + ", group " + S(g->Id) + ", resource " + S(r->Id);
                    if (!calendars_.count(r->Id) && reportedNoCalendar_.insert(r->Id).second)
                        Add(res + ": the resource has no calendar record, so it is never available");
                    for (auto [name, v] : {std::pair<const char*, int32_t>{"Czas", r->Czas}, {"CzasTpz", r->CzasTpz}})
                        if (v < 0)
                            Add(res + ": " + name + " " + S(v) + " is negative: " +
                                (main ? "it counts as 0" : "the workstation's time counts instead"));
                    if (r->GrupaZalezna) stack.push_back({r->GrupaZalezna.get(), false});
                }
            }
        }
    }

    void Relations() {
        for (const auto& r : ItemsOf(in_.Relacje)) {
            const std::string rel = "relation " + S(r->OperacjaPod) + " -> " + S(r->OperacjaNad);
            std::vector<int32_t> unknown;
            if (!known_.count(r->OperacjaPod)) unknown.push_back(r->OperacjaPod);
            if (!known_.count(r->OperacjaNad) && r->OperacjaNad != r->OperacjaPod) unknown.push_back(r->OperacjaNad);
            if (unknown.size() == 1)
                Add(rel + ": operation " + S(unknown[0]) + " is not in the input, so the relation is ignored");
            else if (unknown.size() == 2)
                Add(rel + ": operations " + S(unknown[0]) + " and " + S(unknown[1]) +
                    " are not in the input, so the relation is ignored");
            if (r->Opoznienie < 0)
                Add(rel + ": the delay " + S(r->Opoznienie) + " is negative: the successor may start that much earlier");
        }
    }

    void Planned() {
        for (const auto& p : ItemsOf(in_.OperacjeZaplanowane))
            for (const auto& z : ItemsOf(p->ZasobyZaplanowane))
                if (z->DataStop < z->DataStart)
                    Add("planned operation " + S(p->Id) + ", resource " + S(z->Id) + ": " +
                        Range(z->DataStart, z->DataStop) + " ends before it starts, so it blocks nothing");
    }

    void Calendars() {
        std::unordered_set<int32_t> seen;
        for (const auto& k : ItemsOf(in_.Kalendarz)) {
            const std::string cal = "calendar of resource " + S(k->Id);
            if (!seen.insert(k->Id).second) Add(cal + " is given again: the later record counts");
            if (k->Pojemnosc < 1) Add(cal + ": Pojemnosc " + S(k->Pojemnosc) + " counts as 1");
            bool unordered = false, overlap = false;
            int32_t lastStart = 0, lastEnd = 0;
            bool any = false;
            for (const auto& w : ItemsOf(k->ZasobCzasyWolne)) {
                const std::string per = cal + ": the period " + Range(w->CzasOd, w->CzasDo);
                if (w->CzasDo <= w->CzasOd) {
                    Add(per + (w->CzasDo == w->CzasOd ? " is empty" : " ends before it starts") + ", so it is left out");
                    continue;
                }
                if (w->Wydajnosc.raw <= 0) {
                    Add(per + " has efficiency " + CurrencyToString(w->Wydajnosc) +
                        ", so it does no work: it counts as non-working time");
                    continue;
                }
                if (any && w->CzasOd < lastStart && !unordered) {
                    unordered = true;
                    Add(per + " comes after the later period starting at " + S(lastStart) +
                        ": the periods are taken in time order");
                } else if (any && w->CzasOd >= lastStart && w->CzasOd < lastEnd && !overlap) {
                    overlap = true;
                    Add(per + " overlaps the period before it, which ends at " + S(lastEnd) +
                        ": a time covered twice counts once, at the efficiency of the period that starts first");
                }
                if (!any || w->CzasOd >= lastStart) {
                    lastStart = w->CzasOd;
                    lastEnd = any ? std::max(lastEnd, w->CzasDo) : w->CzasDo;
                }
                any = true;
            }
        }
    }
};

}  // namespace

std::vector<std::string> SprawdzZnaczenieWejscia(const TDaneWejsciowe& in, std::string_view tekst) {
    std::vector<std::string> out;
    if (!tekst.empty()) BrakujacePola(in, out).Run(tekst);
    Wartosci(in, out).Run();
    return out;
}

}  // namespace zorv
