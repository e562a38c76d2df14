// Values the engine cannot use as given: each row changes a small plant, expects a finding
// of the meaning check, and runs the input through intake, generation and the feasibility
// check, which must find every schedule true to its input.
#include "exchange/input_findings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include "control/controller.h"
#include "control/globals.h"
#include "exchange/feasibility.h"
#include "control/intake.h"
#include "exchange/json_form.h"
#include "control/output.h"
#include "exchange/records.h"
#include "tests/test_documents.h"

namespace zorv {
namespace {

using test_documents::L;
using test_documents::Group;

// Adds an operation whose latest start and stop are INT32_MAX, so only a row that changes them
// gives it a bound.
TOperacja* Op(TZlecenie* z, int32_t id, bool divisible = false) {
    TOperacja* o = L(z->OperacjeDoPlanowania).Add();
    o->Id = id;
    o->DataStartMax = o->DataStopMax = 2147483647;
    o->Podzielnosc = divisible;
    return o;
}

// Adds an order with a direction given as text, a due date in DataStopMax and priority 1.
TZlecenie* Order(TDaneWejsciowe& in, int32_t id, const char* strategy, int32_t due) {
    TZlecenie* z = L(in.ZleceniaDoPlan).Add();
    z->Id = id;
    z->Strategia = strategy;
    z->DataStopMax = due;
    z->Priorytet = 1;
    return z;
}

// One working period [od, to) and its efficiency in percent.
struct Free {
    int32_t od, to, efficiency;
};

// Adds a resource calendar with the given capacity; each efficiency is stored as a Currency value
// built from the integer.
TZasobKal* Calendar(TDaneWejsciowe& in, int32_t id, int32_t cap, const std::vector<Free>& free) {
    TZasobKal* k = L(in.Kalendarz).Add();
    k->Id = id;
    k->Pojemnosc = cap;
    for (const Free& f : free) {
        TZasobCzasWolny* w = L(k->ZasobCzasyWolne).Add();
        w->Wydajnosc = Currency::FromInt(f.efficiency);
        w->CzasOd = f.od;
        w->CzasDo = f.to;
    }
    return k;
}

// Drops the calendar's existing periods and adds the given ones, for rows that rewrite a whole
// list.
void SetFree(TZasobKal& k, const std::vector<Free>& free) {
    k.ZasobCzasyWolne.reset();
    for (const Free& f : free) {
        TZasobCzasWolny* w = L(k.ZasobCzasyWolne).Add();
        w->Wydajnosc = Currency::FromInt(f.efficiency);
        w->CzasOd = f.od;
        w->CzasDo = f.to;
    }
}

// Workstation 5 works [0, 480) at 100 %, [600, 1080) at 80 % and [1200, 3000); workstation 6
// works [0, 3000) at 125 %; worker 9 works [0, 3000). Order 10 (forwards): 101 on 5 (60,
// setup 10), then 102 on 5 or 6 (90) with worker 9. Order 20 (backwards, due 1500): 201 on
// 6, then 202 on 5 (200, not divisible). Order 30: 301 on 5 or 6 (400, divisible). The host
// has planned 900 on 6 over [100, 150).
std::unique_ptr<TDaneWejsciowe> Plant() {
    auto in = std::make_unique<TDaneWejsciowe>();
    // Horizon end; one row removes it from the written text.
    in->DataStop = 3000;
    TZlecenie* a = Order(*in, 10, "Forward", 3000);
    // Group 1 of operation 101: resource 5 with time 60 and setup 10.
    Group(Op(a, 101), 1, {{5, 60}}, 10);
    TOperacja* o102 = Op(a, 102);
    Group(o102, 1, {{5, 90}, {6, 90}});
    // The second group of operation 102 is the worker, needed alongside the workstation.
    Group(o102, 2, {{9, 90}});
    TZlecenie* b = Order(*in, 20, "Backward", 1500);
    Group(Op(b, 201), 1, {{6, 50}});
    Group(Op(b, 202), 1, {{5, 200}});
    // Operation 301 is divisible and may run on station 5 or 6.
    Group(Op(Order(*in, 30, "Forward", 3000), 301, true), 1, {{5, 400}, {6, 400}});
    // Precedence 101 -> 102 and 201 -> 202, each at 100 percent.
    for (auto [pod, nad] : {std::pair{101, 102}, {201, 202}}) {
        TRelacja* r = L(in->Relacje).Add();
        r->OperacjaPod = pod;
        r->OperacjaNad = nad;
        r->Procent = Currency::FromInt(100);
    }
    // Host-planned operation 900 occupying resource 6 over [100, 150), which generation has to
    // work around.
    TOperacjaZaplanowana* p = L(in->OperacjeZaplanowane).Add();
    p->Id = 900;
    TZasobZaplanowany* pz = L(p->ZasobyZaplanowane).Add();
    pz->Id = 6;
    pz->DataStart = 100;
    pz->DataStop = 150;
    // Station 5's 80 percent period makes its work there take longer than the given time.
    Calendar(*in, 5, 1, {{0, 480, 100}, {600, 1080, 80}, {1200, 3000, 100}});
    Calendar(*in, 6, 1, {{0, 3000, 125}});
    Calendar(*in, 9, 1, {{0, 3000, 100}});
    return in;
}

// Linear search over all orders; it throws instead of returning a dummy, so a row naming an absent
// Id fails the test.
TOperacja& OpIn(TDaneWejsciowe& in, int32_t id) {
    for (auto& z : in.ZleceniaDoPlan->Items)
        for (auto& o : z->OperacjeDoPlanowania->Items)
            if (o->Id == id) return *o;
    throw std::runtime_error("no operation");
}
TZasobKal& Cal(TDaneWejsciowe& in, int32_t id) {
    for (auto& k : in.Kalendarz->Items)
        if (k->Id == id) return *k;
    throw std::runtime_error("no calendar");
}

// Replaces only the first occurrence; if the fragment is missing, the ASSERT records a failure and
// leaves only this helper.
void Replace(std::string& text, const std::string& from, const std::string& to) {
    size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    text.replace(at, from.size(), to);
}

// Parameter document selecting which ordering rules generation runs; LiczbaIteracjiLos 0 asks for
// no random iterations.
const char* kParams =
    R"({"type":"uStrukturaAPS.TParametryHarmonogramu","id":1,"fields":{"WgListy":true,"WgListyOdKonca":true,)"
    R"("MinPriorytetu":false,"MaxPriorytetu":false,"EDD":true,"LDD":false,"LPT":false,"SPT":true,"RegGupty":false,)"
    R"("RegPalmera":false,"Losowe":false,"LiczbaIteracjiLos":0}})";

// One case: an in-memory change, an expected finding fragment, and an optional edit to the written
// JSON for values the structures cannot express, such as an absent field.
struct Row {
    const char* name;
    std::function<void(TDaneWejsciowe&)> change;
    const char* finding;                                // a fragment of one finding; "" for none
    std::function<void(std::string&)> text = nullptr;  // a change of the written text
};

class InputFindings : public ::testing::Test {
protected:
    // Each test starts and stops the library, so engine state does not carry over between tests.
    void SetUp() override { InitLibrary(); }
    void TearDown() override { ShutdownLibrary(); }
};

// Joins lines with newlines for failure messages.
std::string Lines(const std::vector<std::string>& v) {
    std::string s;
    for (const auto& x : v) s += x + "\n";
    return s;
}

TEST_F(InputFindings, EachValueIsReportedAndItsSchedulesKeepToTheInput) {
    const std::vector<Row> rows = {
        {"well-formed plant", [](auto&) {}, ""},
        {"efficiency 0", [](auto& in) { Cal(in, 5).ZasobCzasyWolne->Items[0]->Wydajnosc = Currency::FromInt(0); },
         "calendar of resource 5: the period [0, 480) has efficiency 0, so it does no work"},
        {"negative efficiency",
         [](auto& in) { Cal(in, 5).ZasobCzasyWolne->Items[0]->Wydajnosc = Currency::FromInt(-50); },
         "the period [0, 480) has efficiency -50"},
        {"worker without efficiency in the middle of the day",
         [](auto& in) { SetFree(Cal(in, 9), {{0, 30, 100}, {30, 100, 0}, {100, 3000, 100}}); },
         "calendar of resource 9: the period [30, 100) has efficiency 0"},
        {"period ending before it starts",
         [](auto& in) { SetFree(Cal(in, 5), {{0, 480, 100}, {600, 500, 80}, {1200, 3000, 100}}); },
         "the period [600, 500) ends before it starts, so it is left out"},
        {"empty period", [](auto& in) { SetFree(Cal(in, 6), {{0, 1000, 125}, {1000, 1000, 50}, {1000, 3000, 125}}); },
         "the period [1000, 1000) is empty"},
        {"periods out of order",
         [](auto& in) { SetFree(Cal(in, 5), {{1200, 3000, 100}, {0, 480, 100}, {600, 1080, 80}}); },
         "the period [0, 480) comes after the later period starting at 1200: the periods are taken in time order"},
        {"overlapping periods",
         [](auto& in) { SetFree(Cal(in, 5), {{0, 1000, 100}, {100, 200, 50}, {900, 3000, 200}}); },
         "the period [100, 200) overlaps the period before it, which ends at 1000"},
        {"capacity 0", [](auto& in) { Cal(in, 5).Pojemnosc = 0; }, "calendar of resource 5: Pojemnosc 0 counts as 1"},
        {"negative capacity", [](auto& in) { Cal(in, 6).Pojemnosc = -2; }, "Pojemnosc -2 counts as 1"},
        {"negative time of a workstation",
         [](auto& in) { OpIn(in, 101).GrupyZasobow->Items[0]->Zasoby->Items[0]->Czas = -30; },
         "operation 101, group 1, resource 5: Czas -30 is negative: it counts as 0"},
        {"negative time of a worker",
         [](auto& in) { OpIn(in, 102).GrupyZasobow->Items[1]->Zasoby->Items[0]->Czas = -1; },
         "operation 102, group 2, resource 9: Czas -1 is negative: the workstation's time counts instead"},
        {"direction in lower case", [](auto& in) { in.ZleceniaDoPlan->Items[1]->Strategia = "backward"; },
         "order 20 has Strategia \"backward\", neither \"Forward\" nor \"Backward\": the order is not planned; did you "
         "mean \"Backward\"?"},
        {"misspelt direction", [](auto& in) { in.ZleceniaDoPlan->Items[0]->Strategia = "Froward"; },
         "did you mean \"Forward\"?"},
        {"operation Id used twice", [](auto& in) { OpIn(in, 301).Id = 101; },
         "operation 101 (order 30) has the Id of an earlier operation (of order 10): it is left out"},
        {"order Id used twice", [](auto& in) { in.ZleceniaDoPlan->Items[2]->Id = 10; }, "order 10 is given again"},
        {"relation to an unknown operation", [](auto& in) { in.Relacje->Items[0]->OperacjaNad = 999; },
         "relation 101 -> 999: operation 999 is not in the input, so the relation is ignored"},
        {"Min above Max",
         [](auto& in) {
             // Adds resources 6 and 9 to group 1 of operation 101, so the group has three
             // resources when Min 3 and Max 2 are set.
             auto& g = *OpIn(in, 101).GrupyZasobow->Items[0];
             for (int32_t id : {6, 9}) {
                 TZasob* z = L(g.Zasoby).Add();
                 z->Id = id;
                 z->Czas = 60;
             }
             g.Min = 3;
             g.Max = 2;
         },
         "operation 101, group 1: Min 3 is more than Max 2: 3 resources work"},
        {"relation to an operation the host planned", [](auto& in) { in.Relacje->Items[0]->OperacjaNad = 900; },
         "relation 101 -> 900: operation 900 is planned by the host, so the relation is ignored"},
        {"resource without a calendar",
         [](auto& in) { OpIn(in, 202).GrupyZasobow->Items[0]->Zasoby->Items[0]->Id = 7; },
         "operation 202, group 1, resource 7: the resource has no calendar record, so it is never available"},
        {"latest start before time zero", [](auto& in) { OpIn(in, 102).DataStartMax = -1; },
         "operation 102 (order 10): DataStartMax -1 is before time zero"},
        {"relation of an operation to itself",
         [](auto& in) {
             // One relation joining 301 to itself.
             in.Relacje->Items[0]->OperacjaPod = 301;
             in.Relacje->Items[0]->OperacjaNad = 301;
         },
         "relation 301 -> 301 joins operation 301 to itself: it waits for itself and is not planned"},
        {"negative delay", [](auto& in) { in.Relacje->Items[0]->Opoznienie = -30; }, "the delay -30 is negative"},
        {"planned time ending before it starts",
         [](auto& in) { in.OperacjeZaplanowane->Items[0]->ZasobyZaplanowane->Items[0]->DataStop = 50; },
         "planned operation 900, resource 6: [100, 50) ends before it starts"},
        {"DataStop left out", [](auto&) {}, "the document has no DataStop: read as 0",
         [](std::string& t) { Replace(t, "\"DataStop\":3000,", ""); }},
        {"order Id left out", [](auto&) {}, "the 2nd order has no Id: read as 0",
         [](std::string& t) { Replace(t, "\"Id\":20,", ""); }},
    };
    // Every row starts from a fresh plant, so changes never add up across rows.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto in = Plant();
        row.change(*in);
        // Writing to JSON before the optional text edit lets a row remove a field the writer
        // always emits.
        std::string text = json::Zapisz(*in);
        if (row.text) row.text(text);
        // All later checks use this read-back input, so they see the text edits as well.
        auto read = json::CzytajDaneWejsciowe(text);
        ASSERT_TRUE(read);

        // The raw text goes along too, so fields absent from it (DataStop, an order's Id) can be
        // reported.
        const std::vector<std::string> findings = SprawdzZnaczenieWejscia(*read, text);
        // An empty fragment means the row expects no findings at all.
        if (*row.finding == '\0') {
            EXPECT_TRUE(findings.empty()) << Lines(findings);
        } else {
            const bool found = std::any_of(findings.begin(), findings.end(),
                                           [&](const std::string& f) { return f.find(row.finding) != std::string::npos; });
            EXPECT_TRUE(found) << "expected: " << row.finding << "\nfound:\n" << Lines(findings);
        }

        // The engine loads the same edited text that was checked.
        DaneWejscioweJSON_Wczytaj(text);
        ASSERT_TRUE(ParametryHarmJSON_Wczytaj(kParams));
        // GenerujIWypisz(true) returns output JSON, which is parsed back for the feasibility
        // check.
        auto out = json::CzytajDaneWyjsciowe(GenerujIWypisz(true));
        ASSERT_TRUE(out);
        // Checked against the read-back input; each generated schedule must keep to it, even for
        // rows with unusable values.
        const auto reports = feasibility::Check(*read, *out);
        ASSERT_FALSE(reports.empty());
        for (const auto& r : reports) {
            EXPECT_FALSE(r.notGenerated) << r.name << ": " << r.notes;
            std::string v;
            for (const auto& x : r.violations) v += std::string(feasibility::KindName(x.kind)) + ": " + x.text + "\n";
            EXPECT_TRUE(r.violations.empty()) << r.name << "\n" << v;
        }
    }
}

// The working periods the engine takes from a calendar record: a well-formed list as it
// is, the others in time order, once, without empty or workless periods.
TEST(WorkingPeriods, WellFormedListsStayAndOthersAreTakenInTimeOrderOnce) {
    struct Case {
        const char* name;
        std::vector<Free> given;
        std::vector<std::tuple<int32_t, int32_t, int32_t>> taken;  // od, do, efficiency
    };
    // Overlap trace: [0, 1000) stays, [100, 200) lies inside it and is dropped, and [900, 1500) is
    // cut to [1000, 1500).
    const std::vector<Case> cases = {
        {"ascending, touching", {{0, 100, 100}, {100, 200, 80}, {300, 400, 125}},
         {{0, 100, 100}, {100, 200, 80}, {300, 400, 125}}},
        {"no work", {{0, 100, 0}, {100, 200, -5}, {200, 300, 100}}, {{200, 300, 100}}},
        {"no length", {{100, 100, 100}, {300, 200, 100}, {0, 50, 90}}, {{0, 50, 90}}},
        {"out of order", {{300, 400, 100}, {0, 100, 80}}, {{0, 100, 80}, {300, 400, 100}}},
        {"overlap: the earlier start keeps its part",
         {{0, 1000, 100}, {100, 200, 50}, {900, 1500, 200}},
         {{0, 1000, 100}, {1000, 1500, 200}}},
        {"same start: the first listed keeps it", {{0, 100, 50}, {0, 200, 150}}, {{0, 100, 50}, {100, 200, 150}}},
    };
    for (const Case& c : cases) {
        TDaneWejsciowe in;
        // Capacity 0 is given so the last check can expect it to count as 1.
        TZasobKal* k = Calendar(in, 1, 0, c.given);
        std::vector<std::tuple<int32_t, int32_t, int32_t>> got;
        for (const OkresPracy& p : OkresyPracy(*k))
            got.emplace_back(p.od, p.doCzasu, static_cast<int32_t>(p.wydajnosc.raw / Currency::Scale));
        EXPECT_EQ(got, c.taken) << c.name;
        EXPECT_EQ(PojemnoscZasobu(*k), 1) << c.name;
    }
}

TEST(WorkingPeriods, NearestDirection) {
    // Cases cover lower case, upper case, misspelling, an empty string and a prefix; the empty
    // string maps to Forward.
    for (auto [given, nearest] : {std::pair<const char*, const char*>{"backward", "Backward"}, {"FORWARD", "Forward"},
                                  {"Bakward", "Backward"}, {"Froward", "Forward"}, {"", "Forward"}, {"back", "Backward"}})
        EXPECT_EQ(NajblizszaStrategia(given), nearest) << given;
}

// A rejected input gives the placeholder, which the feasibility check lists as not
// generated, with its notes, and does not check.
TEST_F(InputFindings, PlaceholderIsNotGenerated) {
    auto in = Plant();
    // Adds 102 -> 101, which with the plant's 101 -> 102 makes the two operations wait for each
    // other.
    TRelacja* back = L(in->Relacje).Add();
    back->OperacjaPod = 102;
    back->OperacjaNad = 101;
    DaneWejscioweJSON_Wczytaj(json::Zapisz(*in));
    ASSERT_TRUE(ParametryHarmJSON_Wczytaj(kParams));
    auto out = json::CzytajDaneWyjsciowe(GenerujIWypisz(true));
    ASSERT_TRUE(out);
    // Checked against the in-memory input, since no text edit is involved.
    const auto reports = feasibility::Check(*in, *out);
    // A rejected input yields exactly one report, the placeholder.
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_TRUE(reports[0].notGenerated);
    EXPECT_TRUE(reports[0].violations.empty());
    // The notes must contain the word the engine uses for the cycle.
    EXPECT_NE(reports[0].notes.find("zapętlenia"), std::string::npos) << reports[0].notes;
}

}  // namespace
}  // namespace zorv
