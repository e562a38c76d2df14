/*
 * Builds one HTML page for a Gantt view from an input document and its output. Every resource
 * named by a calendar, a planned operation, an order's resource group or a scheduled box becomes a
 * row, workstations first and then workers. The orders, operations, fixed occupations, notes (each
 * stored once) and every schedule's occupations are gathered into one JSON object. Resource and
 * operation indices are assigned before any row or occupation is written, because those later
 * steps look them up with at(). The JSON, with every '<' escaped, replaces a marker in the page
 * template compiled into the program.
 */
#include "gantt.h"

#include <algorithm>
#include <climits>
#include <map>
#include <set>
#include <string_view>

#include <nlohmann/json.hpp>

#include "util/arith.h"  // MaxInt: an open end or no limit
#include "cli/gantt_page.h"  // kGanttPage: cli/gantt_page.html, generated at build time
#include "notes.h"

namespace zorv::cli {

namespace {

using nlohmann::json;

struct Resource {
    int32_t id = 0;
    // Set only while the resource is still unknown, or when it appears in the first group of an
    // operation; a resource first seen by its calendar stays a worker unless a first group names
    // it.
    bool worker = true;  // until it is seen in a first group
    bool hasCalendar = false;
    std::vector<std::pair<int32_t, int32_t>> working;  // merged, ascending
};

// The working periods of a calendar record: those of positive efficiency with an end after
// their start, in time order, overlapping ones merged.
std::vector<std::pair<int32_t, int32_t>> Working(const TZasobKal& k) {
    std::vector<std::pair<int32_t, int32_t>> p;
    for (const auto& w : ItemsOf(k.ZasobCzasyWolne))
        if (w && w->Wydajnosc.raw > 0 && w->CzasDo > w->CzasOd) p.emplace_back(w->CzasOd, w->CzasDo);
    std::sort(p.begin(), p.end());
    std::vector<std::pair<int32_t, int32_t>> m;
    for (const auto& [a, b] : p) {
        // A period starting at or before the end of the previous one is merged into it, so
        // touching periods join too: [0,8) and [8,16) become [0,16).
        if (!m.empty() && a <= m.back().second) m.back().second = std::max(m.back().second, b);
        else m.emplace_back(a, b);
    }
    return m;
}

// Everything '<' becomes its JSON escape, so no text of the documents can close the script
// element the data sits in or open a comment there.
std::string ScriptSafe(const std::string& jsonText) {
    std::string out;
    // The extra 1/32 leaves room for some expansions without reallocating; each '<' grows by five
    // characters.
    out.reserve(jsonText.size() + jsonText.size() / 32);
    for (char c : jsonText) {
        if (c == '<') out += "\\u003c";
        else out += c;
    }
    return out;
}

}  // namespace

std::string GanttPage(const TDaneWejsciowe& input, const TDaneWyjsciowe& output, const GanttOptions& options) {
    auto name = [&](int32_t id) {
        if (options.names) {
            auto it = options.names->find(id);
            if (it != options.names->end()) return it->second;
        }
        return std::to_string(id);
    };

    // Resources: every one a calendar, a group or a box names.
    std::map<int32_t, Resource> resources;
    // std::map keeps references valid across later insertions, which is why callers may hold the
    // returned Resource& and rows may hold pointers into the map.
    auto resource = [&](int32_t id) -> Resource& {
        auto [it, added] = resources.try_emplace(id);
        if (added) it->second.id = id;
        return it->second;
    };
    for (const auto& k : ItemsOf(input.Kalendarz)) {
        if (!k) continue;
        Resource& r = resource(k->Id);
        r.hasCalendar = true;
        r.working = Working(*k);  // a record given twice: the later one counts
    }

    for (const auto& p : ItemsOf(input.OperacjeZaplanowane))
        if (p)
            for (const auto& z : ItemsOf(p->ZasobyZaplanowane))
                if (z && !resources.count(z->Id)) resource(z->Id).worker = false;

    // Orders and operations, in input order; an operation given twice keeps its first order.
    struct Order {
        std::string name;
        std::optional<int32_t> due;
        std::string strategy;
    };
    std::vector<Order> orders;
    std::unordered_map<int32_t, size_t> opIndex;  // operation Id -> index into ops
    std::vector<std::pair<std::string, size_t>> ops;  // name, order index
    for (const auto& z : ItemsOf(input.ZleceniaDoPlan)) {
        if (!z) continue;
        // DataStopMax equal to MaxInt means the order has no due date, stored as an empty optional
        // and written as null.
        orders.push_back({name(z->Id), z->DataStopMax == MaxInt ? std::nullopt : std::optional<int32_t>(z->DataStopMax),
                          z->Strategia});
        for (const auto& o : ItemsOf(z->OperacjeDoPlanowania)) {
            if (!o) continue;
            // try_emplace inserts only the first occurrence, so a repeated operation keeps the
            // order it first appeared in and gets no second entry in ops.
            if (opIndex.try_emplace(o->Id, ops.size()).second) ops.emplace_back(name(o->Id), orders.size() - 1);
            bool first = true;
            for (const auto& g : ItemsOf(o->GrupyZasobow)) {
                if (!g) continue;
                for (const auto& z2 : ItemsOf(g->Zasoby)) {
                    if (!z2) continue;
                    Resource& r = resource(z2->Id);
                    // Only resources of the first non-null group become workstations; a null group
                    // is skipped before first is cleared. Dependent-group resources are registered
                    // without touching the flag.
                    if (first) r.worker = false;
                    if (z2->GrupaZalezna)
                        for (const auto& zz : ItemsOf(z2->GrupaZalezna->Zasoby))
                            if (zz) resource(zz->Id);
                }
                first = false;
            }
        }
    }
    // This index is one past the input's orders; the extra "(not in the input)" order pushed below
    // lands exactly there, and only when some box needs it.
    const size_t noOrder = orders.size();  // for boxes of operations the input does not hold
    bool foreignOps = false;
    for (const auto& h : ItemsOf(output.Harmonogramy)) {
        if (!h) continue;
        for (const auto& o : ItemsOf(h->Operacje)) {
            if (!o) continue;
            if (!opIndex.count(o->Id)) {
                opIndex.emplace(o->Id, ops.size());
                ops.emplace_back(name(o->Id), noOrder);
                foreignOps = true;
            }
            for (const auto& z : ItemsOf(o->Zasoby))
                if (z && !resources.count(z->Id)) resource(z->Id).worker = false;
        }
    }
    if (foreignOps) orders.push_back({"(not in the input)", std::nullopt, ""});

    // Rows: workstations, then workers, each by number.
    std::vector<const Resource*> rows;
    // Two passes over the id-ordered map: workstations in ascending id, then workers in ascending
    // id.
    for (const auto& [id, r] : resources)
        if (!r.worker) rows.push_back(&r);
    for (const auto& [id, r] : resources)
        if (r.worker) rows.push_back(&r);
    std::unordered_map<int32_t, size_t> rowOf;
    json jr = json::array();
    for (const Resource* r : rows) {
        rowOf.emplace(r->id, jr.size());
        // null marks a resource without any calendar record; a record with no working periods
        // gives an empty array instead.
        json cal = nullptr;
        if (r->hasCalendar) {
            cal = json::array();
            for (const auto& [a, b] : r->working) cal.push_back({a, b});
        }
        jr.push_back({{"id", r->id}, {"name", name(r->id)}, {"worker", r->worker}, {"cal", std::move(cal)}});
    }

    // Operations the host planned: fixed occupations, the same in every schedule.
    json fixed = json::array();
    for (const auto& p : ItemsOf(input.OperacjeZaplanowane)) {
        if (!p) continue;
        for (const auto& z : ItemsOf(p->ZasobyZaplanowane))
            if (z && z->DataStop > z->DataStart)
                fixed.push_back({rowOf.at(z->Id), z->DataStart, z->DataStop, name(p->Id)});
    }

    json jo = json::array();
    for (const auto& o : orders)
        jo.push_back({{"name", o.name}, {"due", o.due ? json(*o.due) : json(nullptr)}, {"strategy", o.strategy}});
    json jops = json::array();
    for (const auto& [n, ord] : ops) jops.push_back({n, ord});

    // Texts (notes of operations and boxes) once each.
    std::vector<std::string> texts;
    std::unordered_map<std::string, size_t> textIndex;
    // Joins the note pieces with "; " and returns the index of that text in texts, adding it once;
    // -1 means the notes yield nothing.
    auto text = [&](const std::string& uwagi) -> int64_t {
        std::string t;
        for (const auto& p : NotesPieces(uwagi)) t += (t.empty() ? "" : "; ") + p;
        if (t.empty()) return -1;
        auto [it, added] = textIndex.try_emplace(t, texts.size());
        if (added) texts.push_back(t);
        return static_cast<int64_t>(it->second);
    };

    json js = json::array();
    // The latest due date over all orders, 0 when none has one.
    int64_t lastDue = 0;
    for (const auto& o : orders)
        if (o.due) lastDue = std::max<int64_t>(lastDue, *o.due);
    size_t nr = 0;
    for (const auto& h : ItemsOf(output.Harmonogramy)) {
        if (!h) continue;
        json occ = json::array();
        int32_t tmin = INT32_MAX, tmax = 0;
        std::vector<int32_t> finish(orders.size(), INT32_MIN);
        for (const auto& o : ItemsOf(h->Operacje)) {
            if (!o) continue;
            // Both lookups find their keys: every output operation and every resource of its boxes
            // were registered earlier.
            const size_t op = opIndex.at(o->Id);
            const int64_t opText = text(o->Uwagi);
            for (const auto& z : ItemsOf(o->Zasoby)) {
                if (!z) continue;
                int64_t t = text(z->Uwagi);
                // A box without notes of its own shows its operation's notes.
                if (t < 0) t = opText;
                occ.push_back({op, rowOf.at(z->Id), z->DataStart, z->DataStop, z->TjZuzyty, z->TpzZuzyty,
                               (z->Poprawnosc && o->Poprawnosc) ? 1 : 0, t, z->IdGrupy});
                tmin = std::min(tmin, z->DataStart);
                // The start also enters tmax, so a box whose stop precedes its start still lies
                // within [tmin, tmax].
                tmax = std::max({tmax, z->DataStart, z->DataStop});
                // Each order keeps the latest stop of its boxes in this schedule; INT32_MIN marks
                // an order with none.
                int32_t& f = finish[ops[op].second];
                f = std::max(f, z->DataStop);
            }
        }
        if (occ.empty()) tmin = 0;
        json late = json::array();
        // An order counts as late only with a due date and a box ending after it: a finish of 130
        // against a due date of 100 gives [k, 30].
        for (size_t k = 0; k < orders.size(); ++k)
            if (orders[k].due && finish[k] != INT32_MIN && finish[k] > *orders[k].due)
                late.push_back({k, int64_t(finish[k]) - *orders[k].due});
        json ind = nullptr;
        if (const TWskazniki* w = h->Wskazniki.get())
            ind = {{"Cmax", w->Cmax}, {"Csr", w->Csr.ToDouble()}, {"Fmax", w->Fmax}, {"Fsr", w->Fsr.ToDouble()},
                   {"Lmax", w->Lmax}, {"Tmax", w->Tmax}, {"Tsum", w->Tsum}, {"U", w->U}};
        json notes = json::array();
        for (const auto& p : NotesPieces(h->Uwagi)) notes.push_back(p);
        // Scores are matched to schedules by position among the non-null schedules; a schedule
        // beyond the score list gets null.
        json score = nr < options.scores.size() ? json(options.scores[nr]) : json(nullptr);
        js.push_back({{"name", h->Nazwa}, {"correct", h->Poprawnosc}, {"partial", h->Czesciowy}, {"score", score},
                      {"ind", std::move(ind)}, {"notes", std::move(notes)}, {"late", std::move(late)},
                      {"tmin", tmin}, {"tmax", tmax}, {"occ", std::move(occ)}});
        ++nr;
    }
    int64_t best = -1;
    // The strict comparison keeps the earliest of equal highest scores; best stays -1 when there
    // are no scores.
    for (size_t k = 0; k < options.scores.size() && k < nr; ++k)
        if (best < 0 || options.scores[k] > options.scores[static_cast<size_t>(best)]) best = static_cast<int64_t>(k);

    json data = {{"title", options.title},
                 {"zero", options.zero ? json(*options.zero) : json(nullptr)},
                 {"lastDue", lastDue},
                 {"resources", std::move(jr)},
                 {"orders", std::move(jo)},
                 {"ops", std::move(jops)},
                 {"fixed", std::move(fixed)},
                 {"texts", texts},
                 {"schedules", std::move(js)},
                 {"best", best}};
    // The replace handler puts replacement characters in place of invalid UTF-8 rather than
    // throwing during dump.
    const std::string blob = ScriptSafe(data.dump(-1, ' ', false, json::error_handler_t::replace));

    constexpr std::string_view kMark = "/*ZORV_DATA*/";
    const std::string_view page(kGanttPage);
    const size_t at = page.find(kMark);
    std::string out;
    out.reserve(page.size() + blob.size());
    // The page before the marker, the data and the page after it are joined, so the marker itself
    // is removed.
    out.append(page.substr(0, at));
    out.append(blob);
    out.append(page.substr(at + kMark.size()));
    return out;
}

}  // namespace zorv::cli
