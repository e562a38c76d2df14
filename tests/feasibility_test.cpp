// Feasibility check: a small plant with one feasible schedule, and one table row per
// fault (or per tolerated case) made by changing the input or the schedule.
#include "exchange/feasibility.h"

#include <gtest/gtest.h>

#include <functional>
#include "tests/test_documents.h"

namespace zorv::feasibility {
namespace {

using test_documents::L;
using test_documents::Group;

// Adds an operation to the order's planning list and sets its latest start and stop to the largest
// int32 value, so only rows that lower DataStartMax bound it.
TOperacja* Op(TZlecenie* z, int32_t id) {
    TOperacja* o = L(z->OperacjeDoPlanowania).Add();
    o->Id = id;
    o->DataStartMax = o->DataStopMax = 2147483647;
    return o;
}

// Adds a resource calendar with the given capacity; each pair becomes a period [a, b) at
// efficiency 100, and times outside all pairs count as gaps (resource 6's [100, 200) is the gap
// the rows rely on).
void Calendar(TDaneWejsciowe& in, int32_t id, int32_t cap, std::initializer_list<std::pair<int32_t, int32_t>> free) {
    TZasobKal* k = L(in.Kalendarz).Add();
    k->Id = id;
    k->Pojemnosc = cap;
    for (auto [a, b] : free) {
        TZasobCzasWolny* w = L(k->ZasobCzasyWolne).Add();
        w->Wydajnosc = Currency::FromInt(100);
        w->CzasOd = a;
        w->CzasDo = b;
    }
}

// Workstation 5 (capacity 1, working [0, 600)), workstation 6 (capacity 2, working [0, 100)
// and [200, 600)), worker 9 (working [0, 600)). Order 10: 101 on 5 (60, setup 10), then 102
// on 5 or 6 (30) with worker 9. Order 20: 201 and 202 on 6 (50 each). Host-planned 900 on 5.
std::unique_ptr<TDaneWejsciowe> Input() {
    auto in = std::make_unique<TDaneWejsciowe>();
    in->DataStop = 600;
    TZlecenie* a = L(in->ZleceniaDoPlan).Add();
    a->Id = 10;
    a->Strategia = "Forward";
    a->DataStopMax = 600;
    Group(Op(a, 101), 1, {{5, 60}}, 10);
    TOperacja* o102 = Op(a, 102);
    Group(o102, 1, {{5, 30}, {6, 30}});
    Group(o102, 2, {{9, 30}});
    TZlecenie* b = L(in->ZleceniaDoPlan).Add();
    b->Id = 20;
    b->Strategia = "Forward";
    b->DataStopMax = 600;
    Group(Op(b, 201), 1, {{6, 50}});
    Group(Op(b, 202), 1, {{6, 50}});
    // Relation 101 → 102 at 100 %: the successor may start only when its predecessor ends, so 102
    // is placed at 70 in Output, just where 101 ends.
    TRelacja* r = L(in->Relacje).Add();
    r->OperacjaPod = 101;
    r->OperacjaNad = 102;
    r->Procent = Currency::FromInt(100);
    // Host-planned operation 900 holds resource 5 in [500, 550); it takes part in the capacity
    // check even though no output schedule lists it.
    TOperacjaZaplanowana* p = L(in->OperacjeZaplanowane).Add();
    p->Id = 900;
    TZasobZaplanowany* pz = L(p->ZasobyZaplanowane).Add();
    pz->Id = 5;
    pz->DataStart = 500;
    pz->DataStop = 550;
    // Calendars are added in the order 5, 6, 9, so the rows reach resource 6's calendar as
    // Kalendarz->Items[1].
    Calendar(*in, 5, 1, {{0, 600}});
    Calendar(*in, 6, 2, {{0, 100}, {200, 600}});
    Calendar(*in, 9, 1, {{0, 600}});
    return in;
}

// Books one occupation of resource res, in the given group, over [a, b); the span's length goes
// into setup or processing time used, so the booked work always equals the occupation's length.
TZasobWy* Occ(TOperacjaWy* o, int32_t res, int32_t group, int32_t a, int32_t b, bool setup = false) {
    TZasobWy* z = L(o->Zasoby).Add();
    z->Id = res;
    z->IdGrupy = group;
    z->DataStart = a;
    z->DataStop = b;
    (setup ? z->TpzZuzyty : z->TjZuzyty) = b - a;
    z->Poprawnosc = true;
    return z;
}

TOperacjaWy* OpWy(THarmonogram* h, int32_t id) {
    TOperacjaWy* o = L(h->Operacje).Add();
    o->Id = id;
    o->Poprawnosc = true;
    return o;
}

// A feasible schedule of the plant above.
std::unique_ptr<TDaneWyjsciowe> Output() {
    // 101 uses 5 for setup [0, 10) and processing [10, 70). 102 uses 6 and worker 9 over [70,
    // 100), ending right at 6's gap. 201 [200, 250) and 202 [220, 270) overlap on 6 in [220, 250),
    // which capacity 2 allows.
    auto out = std::make_unique<TDaneWyjsciowe>();
    THarmonogram* h = L(out->Harmonogramy).Add();
    h->Nazwa = "EDD";
    h->Poprawnosc = true;
    TOperacjaWy* o101 = OpWy(h, 101);
    Occ(o101, 5, 1, 0, 10, true);
    Occ(o101, 5, 1, 10, 70);
    TOperacjaWy* o102 = OpWy(h, 102);
    Occ(o102, 6, 1, 70, 100);
    Occ(o102, 9, 2, 70, 100);
    Occ(OpWy(h, 201), 6, 1, 200, 250);
    Occ(OpWy(h, 202), 6, 1, 220, 270);
    return out;
}

// Assumes the output holds at least one schedule; every row works on the first one.
THarmonogram& Sched(TDaneWyjsciowe& out) { return *out.Harmonogramy->Items[0]; }
// Throws rather than returning a dangling reference, so a mistyped id fails the test loudly.
TOperacjaWy& OpOf(TDaneWyjsciowe& out, int32_t id) {
    for (auto& o : Sched(out).Operacje->Items)
        if (o->Id == id) return *o;
    throw std::runtime_error("no operation");
}
TOperacja& OpIn(TDaneWejsciowe& in, int32_t id) {
    for (auto& z : in.ZleceniaDoPlan->Items)
        for (auto& o : z->OperacjeDoPlanowania->Items)
            if (o->Id == id) return *o;
    throw std::runtime_error("no operation");
}
// Gives every occupation of the operation the same span and books it as processing. For 102 this
// moves the worker occupation together with the workstation occupation.
void Move(TDaneWyjsciowe& out, int32_t id, int32_t a, int32_t b) {
    for (auto& z : OpOf(out, id).Zasoby->Items) {
        z->DataStart = a;
        z->DataStop = b;
        z->TjZuzyty = b - a;
    }
}
// Removes every output operation with this id; the input still expects it, which is what makes it
// missing.
void RemoveOp(TDaneWyjsciowe& out, int32_t id) {
    auto& v = Sched(out).Operacje->Items;
    std::erase_if(v, [id](const auto& o) { return o->Id == id; });
}

// One table row. change edits fresh copies of both documents; expected lists violation kinds in
// the order the report gives them. As the rows use them, a breakdown names a resource and an
// interval, and a disturbance names an operation and an interval.
struct Case {
    const char* name;
    std::function<void(TDaneWejsciowe&, TDaneWyjsciowe&)> change;
    std::vector<Kind> expected;
    std::vector<Breakdown> breakdowns = {};  // events of a rescheduled plan
    std::vector<Disturbance> disturbances = {};
};

// Joins each violation as "kind: text" on its own line, for failure messages.
std::string Texts(const ScheduleReport& r) {
    std::string s;
    for (const auto& v : r.violations) s += std::string(KindName(v.kind)) + ": " + v.text + "\n";
    return s;
}

TEST(Feasibility, OneFaultPerRow) {
    const std::vector<Case> cases = {
        {"feasible as built", [](auto&, auto&) {}, {}},
        {"operation left out", [](auto&, auto& out) { RemoveOp(out, 201); }, {Kind::Missing}},
        {"left out, schedule partial", [](auto&, auto& out) { RemoveOp(out, 201); Sched(out).Czesciowy = true; }, {}},
        {"left out, schedule not correct", [](auto&, auto& out) { RemoveOp(out, 201); Sched(out).Poprawnosc = false; }, {}},
        {"left out, named in a note",
         [](auto&, auto& out) { RemoveOp(out, 201); Sched(out).Uwagi = "<br>Operacja <op>201"; }, {}},
        {"left out, a note names another operation",
         [](auto&, auto& out) { RemoveOp(out, 201); Sched(out).Uwagi = "<br>Operacja <op>2010"; }, {Kind::Missing}},
        {"operation not in the input", [](auto&, auto& out) { Occ(OpWy(&Sched(out), 999), 5, 1, 300, 310); },
         {Kind::Foreign}},
        {"resource not of the operation", [](auto&, auto& out) { OpOf(out, 201).Zasoby->Items[0]->Id = 5; },
         {Kind::Foreign}},
        {"occupation ends before it starts",
         [](auto&, auto& out) { OpOf(out, 202).Zasoby->Items[0]->DataStart = 280; }, {Kind::Malformed}},
        {"over capacity", [](auto& in, auto&) { in.Kalendarz->Items[1]->Pojemnosc = 1; }, {Kind::Capacity}},
        {"over capacity with a host-planned operation",
         [](auto& in, auto&) { in.OperacjeZaplanowane->Items[0]->ZasobyZaplanowane->Items[0]->DataStart = 60; },
         {Kind::Capacity}},
        {"host-planned operations overlapping only each other",
         [](auto& in, auto&) {
             // A second host-planned occupation of 5 over [520, 560) overlaps 900's [500, 550);
             // the row expects no violation, so overlaps among host-planned operations alone are
             // not reported.
             TOperacjaZaplanowana* p = in.OperacjeZaplanowane->Add();
             TZasobZaplanowany* z = L(p->ZasobyZaplanowane).Add();
             z->Id = 5;
             z->DataStart = 520;
             z->DataStop = 560;
         },
         {}},
        {"in a calendar gap", [](auto&, auto& out) { Move(out, 201, 150, 200); }, {Kind::Calendar}},
        {"after the last free period", [](auto& in, auto&) { in.Kalendarz->Items[1]->ZasobCzasyWolne->Items[1]->CzasDo = 260; },
         {Kind::Calendar}},
        {"resource without a calendar", [](auto& in, auto&) { in.Kalendarz->Items.pop_back(); }, {Kind::Calendar}},
        {"successor before the end of its predecessor", [](auto&, auto& out) { Move(out, 102, 60, 90); },
         {Kind::Relation}},
        {"overlap of 50% lets the successor start early",
         [](auto& in, auto& out) {
             // At 50 % the successor may start before its predecessor ends; moving 102 to [60, 90)
             // is reported at 100 % (see the text test) but passes here.
             in.Relacje->Items[0]->Procent = Currency::FromInt(50);
             Move(out, 102, 60, 90);
         },
         {}},
        {"150% holds the successor half the work longer",
         [](auto& in, auto&) { in.Relacje->Items[0]->Procent = Currency::FromInt(150); }, {Kind::Relation}},
        {"delay holds the successor", [](auto& in, auto&) { in.Relacje->Items[0]->Opoznienie = 5; }, {Kind::Relation}},
        {"before the earliest start", [](auto& in, auto&) { OpIn(in, 201).DataStartMin = 210; }, {Kind::StartMin}},
        {"before time zero",
         [](auto&, auto& out) { OpOf(out, 101).Zasoby->Items[0]->DataStart = -10; },
         {Kind::StartMin}},
        {"after the latest start, not reported", [](auto& in, auto&) { OpIn(in, 201).DataStartMax = 100; },
         {Kind::StartMax}},
        {"after the latest start, reported",
         [](auto& in, auto& out) {
             // 201 starts at 200, after its latest start 100; the note names <op>201 with the
             // schedule's own message about the start, so the StartMax fault counts as reported
             // and is not listed.
             OpIn(in, 201).DataStartMax = 100;
             Sched(out).Uwagi = "<br>Nie udało się ustalić terminu rozpoczęcia operacji <op>201 w zadanym przedziale czasu. ";
         },
         {}},
        {"processing short of the resource's time", [](auto&, auto& out) { OpOf(out, 101).Zasoby->Items[1]->TjZuzyty = 50; },
         {Kind::Work}},
        {"setup missing", [](auto&, auto& out) { OpOf(out, 101).Zasoby->Items[0]->TpzZuzyty = 0; }, {Kind::Work}},
        {"Min above the group's resources counts them all",
         [](auto& in, auto&) { OpIn(in, 201).GrupyZasobow->Items[0]->Min = 5; }, {}},
        {"indivisible operation paused in working time",
         [](auto&, auto& out) {
             // Splits 201 into [200, 225) and [240, 265): still 50 of work, but the pause [225,
             // 240) lies in resource 6's working time.
             Move(out, 201, 200, 225);
             Occ(&OpOf(out, 201), 6, 1, 240, 265);
         },
         {Kind::Interrupted}},
        {"divisible operation paused in working time",
         [](auto& in, auto& out) {
             // The same split as the row above, with the operation marked divisible, so the pause
             // is allowed.
             OpIn(in, 201).Podzielnosc = true;
             Move(out, 201, 200, 225);
             Occ(&OpOf(out, 201), 6, 1, 240, 265);
         },
         {}},
        {"indivisible operation paused over its calendar gap",
         [](auto&, auto& out) {
             // 10 of work in [90, 100) and 40 in [200, 240): the pause covers exactly 6's calendar
             // gap, so it is not an interruption.
             Move(out, 201, 90, 100);
             Occ(&OpOf(out, 201), 6, 1, 200, 240);
         },
         {}},
        {"indivisible operation paused where a breakdown of its workstation began",
         [](auto&, auto& out) {
             // 202 moves to [270, 320), out of the breakdown [225, 230) that the next row shows
             // would otherwise be reported; the pause of 201 starts where the breakdown starts.
             Move(out, 201, 200, 225);
             Occ(&OpOf(out, 201), 6, 1, 240, 265);
             Move(out, 202, 270, 320);
         },
         {},
         {{6, 225, 230}}},
        {"occupations inside a breakdown", [](auto&, auto&) {}, {Kind::Calendar, Kind::Calendar}, {{6, 210, 230}}},
        {"indivisible operation paused at its disturbance, resumed after it",
         [](auto&, auto& out) {
             // The disturbance of 201 covers the pause [225, 240) exactly, so resuming at 240 is
             // accepted.
             Move(out, 201, 200, 225);
             Occ(&OpOf(out, 201), 6, 1, 240, 265);
             Move(out, 202, 270, 320);
         },
         {},
         {},
         {{201, 225, 240}}},
        {"disturbed operation working before its disturbance ends",
         [](auto&, auto& out) {
             // Here the disturbance lasts until 250 while 201 resumes at 240, so the occupation
             // inside it is reported.
             Move(out, 201, 200, 225);
             Occ(&OpOf(out, 201), 6, 1, 240, 265);
             Move(out, 202, 270, 320);
         },
         {Kind::Calendar},
         {},
         {{201, 225, 250}}},
        {"order late, schedule marked correct", [](auto& in, auto&) { in.ZleceniaDoPlan->Items[1]->DataStopMax = 260; },
         {Kind::Lateness}},
        {"order late, schedule marked not correct",
         [](auto& in, auto& out) {
             // Order 20 ends at 270, after 260; a schedule marked not correct is spared the
             // lateness report.
             in.ZleceniaDoPlan->Items[1]->DataStopMax = 260;
             Sched(out).Poprawnosc = false;
         },
         {}},
        {"schedule past the expected end", [](auto& in, auto&) { in.DataStop = 265; }, {Kind::Lateness}},
    };
    // Each row starts from fresh documents, so no change leaks into the next row; one schedule
    // gives exactly one report.
    for (const Case& c : cases) {
        auto in = Input();
        auto out = Output();
        c.change(*in, *out);
        auto reports = Check(*in, *out, c.breakdowns, c.disturbances);
        ASSERT_EQ(reports.size(), 1u) << c.name;
        std::vector<Kind> kinds;
        for (const auto& v : reports[0].violations) kinds.push_back(v.kind);
        EXPECT_EQ(kinds, c.expected) << c.name << "\n" << Texts(reports[0]);
    }
}

TEST(Feasibility, TextsNameTheOperationResourceAndTimes) {
    auto in = Input();
    auto out = Output();
    // Resource 6 (Items[1]) drops to capacity 1, so the [220, 250) overlap of 201 and 202 becomes
    // a fault.
    in->Kalendarz->Items[1]->Pojemnosc = 1;
    // 102 starts at 60, 10 before 101 ends at 70.
    Move(*out, 102, 60, 90);
    auto r = Check(*in, *out);
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].name, "EDD");
    std::string all = Texts(r[0]);
    EXPECT_NE(all.find("operation 102 starts at 60, before 70 allowed by its predecessor 101"), std::string::npos) << all;
    EXPECT_NE(all.find("resource 6 carries up to 2 occupations in [220, 250) but its capacity is 1 (operations 201, 202)"),
              std::string::npos)
        << all;
}

// Documents without lists, schedules without operations and a placeholder schedule.
TEST(Feasibility, EmptyDocumentsAndPlaceholders) {
    // Default-built documents have no lists at all; Check gives no report instead of failing.
    TDaneWejsciowe none;
    TDaneWyjsciowe nothing;
    EXPECT_TRUE(Check(none, nothing).empty());

    auto in = Input();
    TDaneWyjsciowe out;
    THarmonogram* h = L(out.Harmonogramy).Add();
    // A schedule named as a placeholder and not marked correct still gets a report, with no
    // violations.
    h->Nazwa = "nie wygenerowany";
    THarmonogram* g = L(out.Harmonogramy).Add();
    // A schedule marked correct with no operations misses all four input operations 101, 102, 201
    // and 202.
    g->Nazwa = "LPT";
    g->Poprawnosc = true;
    auto r = Check(*in, out);
    ASSERT_EQ(r.size(), 2u);
    EXPECT_TRUE(r[0].violations.empty()) << Texts(r[0]);
    EXPECT_EQ(r[1].violations.size(), 4u) << Texts(r[1]);  // the four operations are missing
}

// Dependent groups nest below resources; a deep chain is walked without recursion.
TEST(Feasibility, DeepDependentGroups) {
    auto in = Input();
    // Starts from the first resource group of operation 101.
    TGrupa* g = in->ZleceniaDoPlan->Items[0]->OperacjeDoPlanowania->Items[0]->GrupyZasobow->Items[0].get();
    // Chains 100000 groups: each group's first resource gets a dependent group whose single
    // resource has id 7.
    for (int i = 0; i < 100000; ++i) {
        TZasob* z = g->Zasoby->Items[0].get();
        z->GrupaZalezna = std::make_unique<TGrupa>();
        g = z->GrupaZalezna.get();
        L(g->Zasoby).Add()->Id = 7;
    }
    auto out = Output();
    Occ(&OpOf(*out, 101), 7, 3, 10, 70);  // 7 is named deep down, and has no calendar
    auto r = Check(*in, *out);
    ASSERT_EQ(r.size(), 1u);
    ASSERT_EQ(r[0].violations.size(), 1u) << Texts(r[0]);
    EXPECT_EQ(r[0].violations[0].kind, Kind::Calendar);
    // The records' own destructors recurse; unlink the chain from the bottom up.
    std::vector<std::unique_ptr<TGrupa>> chain;
    // Moves each dependent group's ownership into the vector from the top down, so the vector's
    // back is the deepest group; popping from the back destroys each group after its own link has
    // been moved out, so no destructor recurses down the chain.
    g = in->ZleceniaDoPlan->Items[0]->OperacjeDoPlanowania->Items[0]->GrupyZasobow->Items[0].get();
    while (g && g->Zasoby && !g->Zasoby->Items.empty() && g->Zasoby->Items[0]->GrupaZalezna) {
        chain.push_back(std::move(g->Zasoby->Items[0]->GrupaZalezna));
        g = chain.back().get();
    }
    while (!chain.empty()) chain.pop_back();
}

}  // namespace
}  // namespace zorv::feasibility
