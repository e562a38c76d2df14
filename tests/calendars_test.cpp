// Calendars: periods, expansion of calendars into non-working and working
// periods, overlap rules, and the calendar base.
#include "model/calendars.h"

#include <gtest/gtest.h>

#include <random>
#include <tuple>

#include "control/controller.h"
#include "control/globals.h"

namespace zorv {
namespace {

// Comparable snapshot of one period: start, end and output in whole percent. `wyd` defaults to
// 100, so expected vectors can leave it out for full-output periods. Equality checks all three
// fields.
struct Okr {
    int32_t b, e;
    int64_t wyd = 100;  // percent
    bool operator==(const Okr& o) const { return b == o.b && e == o.e && wyd == o.wyd; }
};

// Prints a period as `[b,e)@wyd`, so gtest failure messages show readable bounds instead of raw
// bytes.
std::ostream& operator<<(std::ostream& os, const Okr& o) {
    return os << "[" << o.b << "," << o.e << ")@" << o.wyd;
}

// Reduces each period to its start, end and `Wydajnosc.raw / Currency::Scale`. This lets a whole
// list be compared against a literal vector in one `EXPECT_EQ`.
std::vector<Okr> Bounds(const ListaOkresow& l) {
    std::vector<Okr> r;
    for (const auto& p : l) r.push_back({p->BgnDate, p->EndDate, p->Wydajnosc.raw / Currency::Scale});
    return r;
}

// Collects names in list order, so tests can check how merged periods join their names with " + ".
std::vector<std::string> Names(const ListaOkresow& l) {
    std::vector<std::string> r;
    for (const auto& p : l) r.push_back(p->Nazwa);
    return r;
}

// Builds a free-standing period, not attached to any calendar. `Cykliczny` is set before the two
// setters because the writers keep weekdays only for cyclic periods (see the first `TOkres` test).
// Setting it afterwards would leave `DzienTygodniaPocz`/`DzienTygodniaKon` at 0.
std::unique_ptr<TOkres> Okres(int32_t b, int32_t e, int64_t wyd = 100, bool cykl = false, bool poz = true,
                              const std::string& nazwa = "") {
    auto p = std::make_unique<TOkres>();
    p->Cykliczny = cykl;
    p->Pozytywny = poz;
    p->Wydajnosc = Currency::FromInt(wyd);
    p->SetPoczatekInt(b, OS());
    p->SetKoniecInt(e, OS());
    p->Nazwa = nazwa;
    return p;
}

class CalendarTest : public ::testing::Test {
   protected:
    // Every test starts from these globals. With unit `{2, 1}` a week is 10080 units, as
    // `KoniecCyklu` shows, so a day is 1440. Time zero falls on a Monday, so unit 0 has weekday 1.
    // Calendars are on, nothing is added beyond the horizon, and the horizon is 5 weeks.
    void SetUp() override {
        InitLibrary();
        OS().SetJednostkaCzasu({2, 1});
        DateParts d;
        d.year = 2024, d.month = 1, d.day = 1;  // a Monday
        OS().SetCzasZero(EncodeDateTime(d));
        OS().UstawieniaINI.UseCalendars = true;
        OS().UstawieniaINI.OkresPozytywnyZaKalendarzem = false;
        BazaKalendarzy().LiczbaTygodni = 5;
    }
    // Later tests expect each test to begin with no calendars: the first calendar added always
    // gets `K1`.
    void TearDown() override { ShutdownLibrary(); }

    // Adds a calendar with no template, so it starts with empty period lists.
    TKalendarz* Nowy() { return BazaKalendarzy().DodajKalendarz(nullptr); }
    // Runs the three expansion steps in the order the full rebuild needs. The working week comes
    // first because the negative list repeats its breaks for `tygodnie` weeks. Positives are built
    // last, and the last argument of that call decides the open-ended tail.
    static void Buduj(TKalendarz* k, int32_t tygodnie) {
        k->TworzenieTygodniaRoboczegoZCyklicznych();
        k->TworzenieListyOkresowNegatywnych(tygodnie);
        k->TworzenieListyOkresowPozytywnych_Wydajnosci(tygodnie, OS().UstawieniaINI.OkresPozytywnyZaKalendarzem);
    }
};

// ---------------------------------------------------------------- TOkres

TEST_F(CalendarTest, PeriodWritersKeepIntAndDateInStep) {
    TOkres p;
    p.SetPoczatekInt(90, OS());
    // The integer writer also fills the date field, so 90 units map to the same date `IntToDT`
    // gives.
    EXPECT_EQ(p.BgnDateDT, OS().IntToDT(90));
    p.SetKoniecDT(OS().czas_zero + 0.5, OS());
    // Half a day past time zero is 720 one-minute units.
    EXPECT_EQ(p.EndDate, 720);
    p.SetPoczatekDT(OS().czas_zero + 1.0 / 1440 * 2.5, OS());  // 2.5 minutes: truncated
    // 2.5 minutes is truncated to 2, not rounded.
    EXPECT_EQ(p.BgnDate, 2);
    // Weekdays are kept only for cyclic periods.
    EXPECT_EQ(p.DzienTygodniaPocz, 0);
    TOkres c;
    c.Cykliczny = true;
    c.SetPoczatekInt(2 * 1440 + 5, OS());  // Wednesday
    c.SetKoniecInt(6 * 1440, OS());        // Sunday
    // 2*1440+5 lies on the third day from Monday, so weekday 3; 6*1440 lands on day 7.
    EXPECT_EQ(c.DzienTygodniaPocz, 3);
    EXPECT_EQ(c.DzienTygodniaKon, 7);
    c.SetKoniecDT(OS().czas_zero + 7.0, OS());  // next Monday
    // Seven days past time zero is 10080 units, and the end weekday wraps back to Monday (1)
    // rather than becoming 8.
    EXPECT_EQ(c.EndDate, 10080);
    EXPECT_EQ(c.DzienTygodniaKon, 1);
}

TEST_F(CalendarTest, PeriodKindFromColourCode) {
    struct Case { const char* kod; const char* typ; };
    // The colour match is case-sensitive: the lower-case spelling of a listed code and the empty
    // string both fall back to the default kind.
    static const Case cases[] = {
        {"#00CC33", "zmiana"},     {"#00CCCC", "przegląd"}, {"#CC0033", "awaria"},
        {"#CC9933", "nadgodziny"}, {"#FFCC33", "urlop"},    {"#FFE4E1", "chorobowe"},
        {"#FFFF00", "dzień wolny"}, {"#ffff00", "nieokreślony"}, {"", "nieokreślony"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kod);
        TOkres p;
        p.SetTypOkresu(c.kod);
        EXPECT_EQ(p.TypOkr, c.typ);
    }
}

TEST_F(CalendarTest, PeriodCopyAndDescription) {
    auto w = Okres(10, 20, 80, true, true, "wzor");
    w->Id = "X";
    w->Kod = TypTerminu::awaria;
    w->KolorNaGancie = 0x123456;
    w->TypOkr = "awaria";
    TOkres k;
    // `KopiujZ` takes bounds, flags, output and `Kod`. The checks below show it resets `Id`,
    // `Nazwa`, `TypOkr` and the Gantt colour (to `KolorBialy`) instead of copying them.
    k.KopiujZ(*w, OS());
    EXPECT_EQ(k.BgnDate, 10);
    EXPECT_EQ(k.EndDate, 20);
    EXPECT_EQ(k.EndDateDT, OS().IntToDT(20));
    EXPECT_TRUE(k.Pozytywny);
    EXPECT_TRUE(k.Cykliczny);
    EXPECT_EQ(k.Wydajnosc, Currency::FromInt(80));
    EXPECT_EQ(k.Kod, TypTerminu::awaria);
    EXPECT_EQ(k.Id, "");
    EXPECT_EQ(k.Nazwa, "");
    EXPECT_EQ(k.KolorNaGancie, KolorBialy);
    EXPECT_EQ(k.TypOkr, "");
    EXPECT_EQ(k.Opis(), "p: 10, k: 20, poz: Tak, cykl: Tak, wyd: 80");
    auto n = Okres(0, 5, 100, false, false);
    // Fractional output is printed with its decimal part, e.g. 50.5, not truncated to 50.
    n->Wydajnosc = Currency::FromDouble(50.5);
    EXPECT_EQ(n->Opis(), "p: 0, k: 5, poz: Nie, cykl: Nie, wyd: 50.5");
}

// ---------------------------------------------------------------- TKalendarz operations

TEST_F(CalendarTest, KoniecCykluIsOneWeekInUnits) {
    TKalendarz* k = Nowy();
    // One week expressed in the current unit: 10080 for `{2, 1}`, 168 for `{3, 1}` and 1440 for
    // `{2, 7}`. It is recomputed on each call, so changing the unit takes effect at once.
    EXPECT_EQ(k->KoniecCyklu(), 10080);
    OS().SetJednostkaCzasu({3, 1});
    EXPECT_EQ(k->KoniecCyklu(), 168);
    OS().SetJednostkaCzasu({2, 7});
    EXPECT_EQ(k->KoniecCyklu(), 1440);
}

TEST_F(CalendarTest, NewPeriodNamesAndNumbers) {
    TKalendarz* k = Nowy();
    // The name argument is not used: generated names follow the list. The bool sets `Pozytywny`.
    // Ids are "ON" for the non-cyclic list and "OC" for any other list, numbered separately per
    // list, so `b` and `d` both get number 1.
    TOkres* a = k->DodajNowyOkres("ignored", false, 5, 50, k->ListaOkresowNiecykl);
    TOkres* b = k->DodajNowyOkres("ignored", true, 0, 480, k->ListaOkresowCyklicznych);
    TOkres* c = k->DodajNowyOkres("", true, 0, 1, k->ListaOkresowNiecykl);
    TOkres* d = k->DodajNowyOkres("", false, 0, 1, k->ListaOkresowNegatywnych);
    EXPECT_EQ(a->Id, "ON1");
    EXPECT_EQ(a->Nazwa, "Okres Niecykl. 1");
    EXPECT_FALSE(a->Pozytywny);
    EXPECT_FALSE(a->Cykliczny);
    EXPECT_EQ(a->BgnDate, 5);
    EXPECT_EQ(a->EndDate, 50);
    EXPECT_EQ(b->Id, "OC1");
    EXPECT_EQ(b->Nazwa, "Okres Cykliczny 1");
    EXPECT_TRUE(b->Cykliczny);
    // Start 0 falls on Monday, so the cyclic period's start weekday is 1.
    EXPECT_EQ(b->DzienTygodniaPocz, 1);
    EXPECT_EQ(c->Id, "ON2");
    EXPECT_EQ(d->Id, "OC1");  // any list other than the non-cyclic one
    EXPECT_EQ(d->Nazwa, "Okres Cykliczny 1");
    EXPECT_FALSE(d->Cykliczny);
    // The smallest free number is reused.
    k->UsunTermin(k->ListaOkresowNiecykl, 0);
    EXPECT_EQ(k->DodajNowyOkres("", false, 0, 1, k->ListaOkresowNiecykl)->Id, "ON1");
}

TEST_F(CalendarTest, DefaultPositivePeriodAndCopy) {
    TKalendarz* k = Nowy();
    // With no source period the result is a positive cyclic period covering the whole week
    // [0,10080). Its end wraps to Monday, so both weekdays are 1.
    TOkres* p = k->KopiujOkres_DodajPozytywny(nullptr, k->ListaOkresowCyklicznych);
    EXPECT_EQ(p->Id, "OC1");
    EXPECT_EQ(p->Nazwa, "Okres Cykliczny 1");
    EXPECT_TRUE(p->Pozytywny);
    EXPECT_TRUE(p->Cykliczny);
    EXPECT_EQ(p->BgnDate, 0);
    EXPECT_EQ(p->EndDate, 10080);
    EXPECT_EQ(p->DzienTygodniaPocz, 1);
    EXPECT_EQ(p->DzienTygodniaKon, 1);
    TOkres* n = k->KopiujOkres_DodajPozytywny(nullptr, k->ListaOkresowNiecykl);
    EXPECT_EQ(n->Id, "ON1");
    EXPECT_EQ(n->Nazwa, "Okres Niecykl. 1");
    EXPECT_FALSE(n->Cykliczny);
    p->Kod = TypTerminu::urlop;
    p->Wydajnosc = Currency::FromInt(70);
    // Copying an existing period gives a fresh id (`OC2`) but keeps the source's name, `Kod`,
    // output and bounds.
    TOkres* kopia = k->KopiujOkres_DodajPozytywny(p, k->ListaOkresowCyklicznych);
    EXPECT_EQ(kopia->Id, "OC2");
    EXPECT_EQ(kopia->Nazwa, "Okres Cykliczny 1");
    EXPECT_EQ(kopia->Kod, TypTerminu::urlop);
    EXPECT_EQ(kopia->Wydajnosc, Currency::FromInt(70));
    EXPECT_EQ(kopia->EndDate, 10080);
}

TEST_F(CalendarTest, RemovingPeriodOutOfRangeDoesNothing) {
    TKalendarz* k = Nowy();
    // Index 0 on an empty list, 1 past the end, and -1 are all ignored rather than erasing
    // anything.
    k->UsunTermin(k->ListaOkresowNiecykl, 0);
    k->DodajNowyOkres("", false, 0, 1, k->ListaOkresowNiecykl);
    k->UsunTermin(k->ListaOkresowNiecykl, 1);
    k->UsunTermin(k->ListaOkresowNiecykl, -1);
    EXPECT_EQ(k->ListaOkresowNiecykl.size(), 1u);
    k->UsunTermin(k->ListaOkresowNiecykl, 0);
    EXPECT_TRUE(k->ListaOkresowNiecykl.empty());
}

// ---------------------------------------------------------------- expansion

TEST_F(CalendarTest, CalendarWithNoPeriodsHasNothing) {
    TKalendarz* k = Nowy();
    // A calendar with no periods yields empty lists, and the rebuild still reports success.
    EXPECT_TRUE(BazaKalendarzy().TworzenieListyPrzerw(OS().UstawieniaINI, &OS()));
    EXPECT_TRUE(k->TydzienRoboczy.empty());
    EXPECT_TRUE(k->ListaOkresowNegatywnych.empty());
    EXPECT_TRUE(k->ListaOkresowPozytywnych_Wydajnosci.empty());
}

TEST_F(CalendarTest, FullWeekPositiveCyclicGivesNoBreaks) {
    TKalendarz* k = Nowy();
    k->KopiujOkres_DodajPozytywny(nullptr, k->ListaOkresowCyklicznych);
    BazaKalendarzy().TworzenieListyPrzerw(OS().UstawieniaINI, &OS());
    EXPECT_TRUE(k->TydzienRoboczy.empty());
    EXPECT_TRUE(k->ListaOkresowNegatywnych.empty());
    // A full-week positive period leaves no gaps, so there are no breaks. The positive list holds
    // one copy per week of the 5-week horizon, each shifted by 10080.
    EXPECT_EQ(Bounds(k->ListaOkresowPozytywnych_Wydajnosci),
              (std::vector<Okr>{{0, 10080}, {10080, 20160}, {20160, 30240}, {30240, 40320}, {40320, 50400}}));
}

TEST_F(CalendarTest, ShiftExpandedOverTwoWeeks) {
    TKalendarz* k = Nowy();
    k->DodajNowyOkres("", true, 480, 960, k->ListaOkresowCyklicznych);
    BazaKalendarzy().LiczbaTygodni = 2;
    EXPECT_TRUE(BazaKalendarzy().TworzenieListyPrzerw(OS().UstawieniaINI, &OS()));
    // The week's breaks are the gaps around the shift [480,960): [0,480) and [960,10080). Each is
    // named after its own bounds.
    EXPECT_EQ(Bounds(k->TydzienRoboczy), (std::vector<Okr>{{0, 480}, {960, 10080}}));
    EXPECT_EQ(Names(k->TydzienRoboczy), (std::vector<std::string>{"Przerwa (0-480)", "Przerwa (960-10080)"}));
    // The second week repeats the breaks shifted by 10080, giving [10080,10560) and [11040,20160).
    // [960,10080) touches [10080,10560), so the two merge into [960,10560), and their names are
    // joined.
    EXPECT_EQ(Bounds(k->ListaOkresowNegatywnych), (std::vector<Okr>{{0, 480}, {960, 10560}, {11040, 20160}}));
    EXPECT_EQ(Names(k->ListaOkresowNegatywnych),
              (std::vector<std::string>{"Przerwa (0-480)", "Przerwa (960-10080) + Przerwa (0-480)",
                                        "Przerwa (960-10080)"}));
    EXPECT_TRUE(OkresyRosnaceRozlaczne(k->ListaOkresowNegatywnych));
    // Working periods are the shift copied per week: 480+10080=10560 to 960+10080=11040.
    EXPECT_EQ(Bounds(k->ListaOkresowPozytywnych_Wydajnosci), (std::vector<Okr>{{480, 960}, {10560, 11040}}));
    // The definition is left sorted; the derived lists hold copies.
    EXPECT_EQ(k->ListaOkresowCyklicznych.size(), 1u);
    EXPECT_TRUE(k->ListaOkresowPozytywnych_Wydajnosci[0]->Cykliczny);
}

TEST_F(CalendarTest, GapsOnlyWhereTheWeekIsNotCovered) {
    TKalendarz* k = Nowy();
    // Periods are added out of order, so the build has to sort them before looking for gaps.
    k->DodajNowyOkres("", true, 960, 10080, k->ListaOkresowCyklicznych);
    k->DodajNowyOkres("", true, 0, 480, k->ListaOkresowCyklicznych);
    k->DodajNowyOkres("", false, 1000, 1100, k->ListaOkresowCyklicznych);
    k->TworzenieTygodniaRoboczegoZCyklicznych();
    // Sorted by start; the negative cyclic period is non-working too.
    EXPECT_EQ(k->ListaOkresowCyklicznych[0]->BgnDate, 0);
    // The positive periods cover [0,480) and [960,10080), leaving the gap [480,960). The negative
    // cyclic period is listed as a break as well.
    EXPECT_EQ(Bounds(k->TydzienRoboczy), (std::vector<Okr>{{480, 960}, {1000, 1100}}));
    EXPECT_EQ(k->TydzienRoboczy[0]->Nazwa, "Przerwa (480-960)");
    // Gap periods are copies of a positive period; the list alone makes them breaks.
    EXPECT_TRUE(k->TydzienRoboczy[0]->Pozytywny);
}

TEST_F(CalendarTest, PositiveCyclicBeyondWeekIsNotClipped) {
    TKalendarz* k = Nowy();
    // The positive period runs past the week's end at 10080. Only the gap before it, [0,9000), is
    // reported, and no break wraps to the week's start.
    k->DodajNowyOkres("", true, 9000, 11000, k->ListaOkresowCyklicznych);
    k->TworzenieTygodniaRoboczegoZCyklicznych();
    EXPECT_EQ(Bounds(k->TydzienRoboczy), (std::vector<Okr>{{0, 9000}}));
}

TEST_F(CalendarTest, WithoutPositiveCyclicOnlyNegativesAreBreaks) {
    TKalendarz* k = Nowy();
    k->DodajNowyOkres("", false, 100, 200, k->ListaOkresowCyklicznych);
    // Without any positive cyclic period, only the negative period becomes a break. It repeats per
    // week: 100+10080=10180 to 200+10080=10280.
    Buduj(k, 2);
    EXPECT_EQ(Bounds(k->ListaOkresowNegatywnych), (std::vector<Okr>{{100, 200}, {10180, 10280}}));
    EXPECT_TRUE(k->ListaOkresowPozytywnych_Wydajnosci.empty());
}

TEST_F(CalendarTest, ZeroWeeksExpandNoCyclicPeriod) {
    TKalendarz* k = Nowy();
    k->DodajNowyOkres("", true, 480, 960, k->ListaOkresowCyklicznych);
    k->DodajNowyOkres("", false, 100, 200, k->ListaOkresowNiecykl);
    TOkres* p = k->DodajNowyOkres("", true, 300, 400, k->ListaOkresowNiecykl);
    p->Wydajnosc = Currency::FromInt(80);
    // With zero weeks no cyclic period is expanded into the lists, while non-cyclic periods still
    // are, and the positive one keeps its 80 percent output.
    BazaKalendarzy().LiczbaTygodni = 0;
    BazaKalendarzy().TworzenieListyPrzerw(OS().UstawieniaINI, &OS());
    EXPECT_EQ(Bounds(k->TydzienRoboczy).size(), 2u);  // the week is still built
    EXPECT_EQ(Bounds(k->ListaOkresowNegatywnych), (std::vector<Okr>{{100, 200}}));
    EXPECT_EQ(Bounds(k->ListaOkresowPozytywnych_Wydajnosci), (std::vector<Okr>{{300, 400, 80}}));
}

// Rules a-d of a positive non-cyclic period against one weekly break [100, 200).
TEST_F(CalendarTest, PositiveNonCyclicCutsBreaks) {
    struct Case { int32_t nb, ne; std::vector<Okr> want; };
    // Each case cuts the one-week break [100,200) with a positive non-cyclic period. An overlap at
    // the start trims the start, an overlap at the end trims the end, an inner period splits the
    // break, and a covering period removes it. Touching periods change nothing.
    const Case cases[] = {
        {50, 150, {{150, 200}}},               // a
        {100, 150, {{150, 200}}},              // a, same start
        {150, 250, {{100, 150}}},              // b
        {150, 200, {{100, 150}}},              // b, same end
        {120, 180, {{100, 120}, {180, 200}}},  // c: split
        {100, 200, {}},                        // d
        {50, 250, {}},                         // d
        {0, 100, {{100, 200}}},                // touching before: nothing
        {200, 300, {{100, 200}}},              // touching after: nothing
        {150, 150, {{100, 200}}},              // empty period splits, the pieces merge again
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "[" << c.nb << "," << c.ne << ")");
        TKalendarz* k = Nowy();
        // A lone negative cyclic period, so [100,200) is the only weekly break and no gaps come
        // from positives.
        k->DodajNowyOkres("", false, 100, 200, k->ListaOkresowCyklicznych);
        k->DodajNowyOkres("", true, c.nb, c.ne, k->ListaOkresowNiecykl);
        Buduj(k, 1);
        EXPECT_EQ(Bounds(k->ListaOkresowNegatywnych), c.want);
    }
}

TEST_F(CalendarTest, PositiveNonCyclicSplitsWeeklyBreak) {
    TKalendarz* k = Nowy();
    k->DodajNowyOkres("", true, 480, 960, k->ListaOkresowCyklicznych);
    k->DodajNowyOkres("", true, 2000, 3000, k->ListaOkresowNiecykl);
    Buduj(k, 1);
    // The positive period [2000,3000) lies inside the week's break [960,10080) and splits it into
    // [960,2000) and [3000,10080).
    EXPECT_EQ(Bounds(k->ListaOkresowNegatywnych), (std::vector<Okr>{{0, 480}, {960, 2000}, {3000, 10080}}));
    // The piece after the split keeps the name of the break it came from.
    EXPECT_EQ(Names(k->ListaOkresowNegatywnych)[2], "Przerwa (960-10080)");
    // The non-cyclic positive period is also added as working time, next to the shift.
    EXPECT_EQ(Bounds(k->ListaOkresowPozytywnych_Wydajnosci), (std::vector<Okr>{{480, 960}, {2000, 3000}}));
}

TEST_F(CalendarTest, PositiveAffectsOnlyBreaksListedBeforeIt) {
    TKalendarz* k = Nowy();
    // Non-cyclic periods are applied in list order. [50,500) trims the earlier break [0,100) to
    // [0,50), but the break [200,300) listed after it stays whole.
    k->DodajNowyOkres("", false, 0, 100, k->ListaOkresowNiecykl);
    k->DodajNowyOkres("", true, 50, 500, k->ListaOkresowNiecykl);
    k->DodajNowyOkres("", false, 200, 300, k->ListaOkresowNiecykl);
    Buduj(k, 5);
    EXPECT_EQ(Bounds(k->ListaOkresowNegatywnych), (std::vector<Okr>{{0, 50}, {200, 300}}));
}

TEST_F(CalendarTest, PositiveSpanningSeveralWeeklyBreaks) {
    TKalendarz* k = Nowy();
    k->DodajNowyOkres("", true, 480, 960, k->ListaOkresowCyklicznych);
    // The positive period starts in week one and ends in week two, so it cuts across the merged
    // break at the week boundary. The second week's break [11040,20160) starts after it and stays
    // whole.
    k->DodajNowyOkres("", true, 5000, 10500, k->ListaOkresowNiecykl);
    Buduj(k, 2);
    // [960,10560) loses [5000,10500); the split copy [10500,10560) is kept.
    EXPECT_EQ(Bounds(k->ListaOkresowNegatywnych),
              (std::vector<Okr>{{0, 480}, {960, 5000}, {10500, 10560}, {11040, 20160}}));
}

TEST_F(CalendarTest, WorkingTimeBeyondTheHorizon) {
    TKalendarz* k = Nowy();
    TOkres* p = k->DodajNowyOkres("", true, 480, 960, k->ListaOkresowCyklicznych);
    p->Wydajnosc = Currency::FromInt(90);
    // With this setting the last working period is extended to `MaxInt`. The tail starts where the
    // last weekly copy ends (11040) and takes its 90 percent output.
    OS().UstawieniaINI.OkresPozytywnyZaKalendarzem = true;
    Buduj(k, 2);
    EXPECT_EQ(Bounds(k->ListaOkresowPozytywnych_Wydajnosci),
              (std::vector<Okr>{{480, 960, 90}, {10560, 11040, 90}, {11040, MaxInt, 90}}));
    // Zero weeks append nothing, so nothing is extended either.
    TKalendarz* k2 = Nowy();
    k2->DodajNowyOkres("", true, 480, 960, k2->ListaOkresowCyklicznych);
    // Zero weeks give an empty positive list, so there is no last period to extend.
    Buduj(k2, 0);
    EXPECT_TRUE(k2->ListaOkresowPozytywnych_Wydajnosci.empty());
}

TEST_F(CalendarTest, PositiveListIsNotEmptiedFirst) {
    TKalendarz* k = Nowy();
    // A period placed straight into the positive list before the build.
    TOkres* p = k->DodajNowyOkres("", true, 0, 100, k->ListaOkresowPozytywnych_Wydajnosci);
    p->Wydajnosc = Currency::FromInt(60);
    k->DodajNowyOkres("", true, 1000, 1100, k->ListaOkresowNiecykl);
    Buduj(k, 1);
    // The build appends to the positive list without clearing it, so the earlier 60 percent entry
    // survives ahead of the new one.
    EXPECT_EQ(Bounds(k->ListaOkresowPozytywnych_Wydajnosci), (std::vector<Okr>{{0, 100, 60}, {1000, 1100}}));
}

TEST_F(CalendarTest, IdenticalPositivePeriodsKeepOne) {
    struct Case { bool cyklA, cyklB; int64_t want; };
    // Sorted order keeps list order for equal starts: A is listed first.
    static const Case cases[] = {
        {false, false, 120},  // the second in sorted order
        {true, true, 120},
        {false, true, 80},    // the non-cyclic A wins
        {true, false, 120},   // the non-cyclic B wins
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.cyklA << c.cyklB);
        ListaOkresow l;
        l.push_back(Okres(0, 100, 80, c.cyklA));
        l.push_back(Okres(0, 100, 120, c.cyklB));
        // Two periods with identical bounds collapse into one. A non-cyclic first period beats a
        // cyclic second one; in every other combination the second period's output is kept.
        TKalendarz::SumowanieOkresowWydajnosc(l, OS());
        EXPECT_EQ(Bounds(l), (std::vector<Okr>{{0, 100, c.want}}));
    }
}

TEST_F(CalendarTest, CyclicAndNonCyclicWithSameBoundsThroughTheCalendar) {
    TKalendarz* k = Nowy();
    // Same bounds in the cyclic and the non-cyclic list: the non-cyclic 80 percent wins over the
    // cyclic 120.
    k->DodajNowyOkres("", true, 480, 960, k->ListaOkresowCyklicznych)->Wydajnosc = Currency::FromInt(120);
    k->DodajNowyOkres("", true, 480, 960, k->ListaOkresowNiecykl)->Wydajnosc = Currency::FromInt(80);
    Buduj(k, 1);
    EXPECT_EQ(Bounds(k->ListaOkresowPozytywnych_Wydajnosci), (std::vector<Okr>{{480, 960, 80}}));
}

TEST_F(CalendarTest, OverlapRulesOfWorkingPeriods) {
    struct Case {
        const char* name;
        std::vector<std::tuple<int32_t, int32_t, int64_t, bool>> in;  // b, e, wyd, cyclic
        std::vector<Okr> want;
    };
    // Traced: [0,100)@100 and [50,150)@50 become A cut to [0,50), an overlap [50,100) with the
    // winner B's 50, and a tail [100,150) taking the output of B, which ends later. In "nested"
    // the tail [50,100) goes back to A's 100 because A ends later.
    const Case cases[] = {
        {"worked example", {{0, 100, 100, false}, {50, 150, 50, false}}, {{0, 50, 100}, {50, 100, 50}, {100, 150, 50}}},
        {"unsorted input", {{50, 150, 50, false}, {0, 100, 100, false}}, {{0, 50, 100}, {50, 100, 50}, {100, 150, 50}}},
        {"nested", {{0, 100, 100, false}, {20, 50, 50, false}}, {{0, 20, 100}, {20, 50, 50}, {50, 100, 100}}},
        {"same end", {{0, 100, 100, false}, {50, 100, 50, false}}, {{0, 50, 100}, {50, 100, 50}}},
        {"same start, B shorter", {{0, 100, 100, false}, {0, 50, 50, false}}, {{0, 50, 100}, {50, 100, 100}}},
        {"same start, B longer", {{0, 50, 100, false}, {0, 100, 50, false}}, {{0, 50, 100}, {50, 100, 50}}},
        {"non-cyclic A beats cyclic B", {{0, 100, 100, false}, {50, 150, 50, true}},
         {{0, 50, 100}, {50, 100, 100}, {100, 150, 50}}},
        {"touching", {{0, 100, 100, false}, {100, 150, 50, false}}, {{0, 100, 100}, {100, 150, 50}}},
        // One forward pass: after a removal the next pair starts one further on.
        {"three identical", {{0, 10, 1, false}, {0, 10, 2, false}, {0, 10, 3, false}}, {{0, 10, 2}, {0, 10, 3}}},
        {"single", {{5, 6, 7, false}}, {{5, 6, 7}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ListaOkresow l;
        // Each tuple is start, end, output and cyclic flag, in that order.
        for (const auto& [b, e, w, cy] : c.in) l.push_back(Okres(b, e, w, cy));
        TKalendarz::SumowanieOkresowWydajnosc(l, OS());
        EXPECT_EQ(Bounds(l), c.want);
    }
}

// A plain transcription, with indices, inserts and erases. An
// inserted copy can break the order, so a later pair may have d1 < 0: none of the four
// cases applies and the pair is left alone.
void WydajnoscReferencja(ListaOkresow& l) {
    // A stable sort keeps list order for equal starts, which decides which period is A and which
    // is B in ties.
    std::stable_sort(l.begin(), l.end(), [](const auto& a, const auto& b) { return a->BgnDate < b->BgnDate; });
    if (l.size() < 2) return;
    for (size_t i = 0; i + 1 < l.size(); ++i) {
        TOkres* A = l[i].get();
        TOkres* B = l[i + 1].get();
        // Pairs that do not overlap, including touching ones, are skipped.
        if (!(B->BgnDate < A->EndDate)) continue;
        // The winner's output goes to the overlap. A wins only when A is non-cyclic and B is
        // cyclic; otherwise B wins.
        TOkres* W = (!A->Cykliczny && B->Cykliczny) ? A : B;
        // The winner's output is saved before A or B is rewritten below.
        Currency wW = W->Wydajnosc;
        int32_t s1 = A->BgnDate, s2 = B->BgnDate, e1 = std::min(A->EndDate, B->EndDate),
                e2 = std::max(A->EndDate, B->EndDate);
        // Differences are taken in 64 bits, so subtracting two `int32_t` values cannot overflow.
        int64_t d1 = int64_t(s2) - s1, d2 = int64_t(e2) - e1;
        // Partial overlap or nesting. A becomes [s1,s2) and B the overlap [s2,e1). A new tail
        // [e1,e2) takes the output of whichever period ends later and is inserted right after B.
        if (d1 > 0 && d2 > 0) {
            // The tail takes the winner's cyclic flag; its output is set on the next line.
            auto k = Okres(e1, e2, 0, W->Cykliczny);
            k->Wydajnosc = B->EndDate < A->EndDate ? A->Wydajnosc : B->Wydajnosc;
            A->SetKoniecInt(s2, OS());
            B->SetPoczatekInt(s2, OS());
            B->SetKoniecInt(e1, OS());
            B->Wydajnosc = wW;
            l.insert(l.begin() + i + 2, std::move(k));
        } else if (d1 == 0 && d2 == 0) {
            A->Wydajnosc = wW;
            l.erase(l.begin() + i + 1);
        } else if (d1 > 0 && d2 == 0) {
            A->SetKoniecInt(s2, OS());
            B->SetPoczatekInt(s2, OS());
            B->SetKoniecInt(e1, OS());
            B->Wydajnosc = wW;
        } else if (d1 == 0 && d2 > 0) {
            if (B->EndDate < A->EndDate) B->Wydajnosc = A->Wydajnosc;
            A->SetKoniecInt(e1, OS());
            B->SetPoczatekInt(e1, OS());
            B->SetKoniecInt(e2, OS());
        }
    }
}

TEST_F(CalendarTest, OverlapPassMatchesPlainTranscriptionOnRandomInput) {
    // A fixed seed keeps the 2000 random cases the same on every run.
    std::mt19937 rng(12345);
    for (int iter = 0; iter < 2000; ++iter) {
        ListaOkresow a, b;
        const int n = 1 + static_cast<int>(rng() % 8);
        for (int i = 0; i < n; ++i) {
            // Starts 0-19 and lengths 1-10 keep periods short and crowded, so most lists contain
            // overlaps. Outputs are 0, 25, 50, 75 or 100.
            int32_t s = static_cast<int32_t>(rng() % 20), len = static_cast<int32_t>(1 + rng() % 10);
            int64_t w = static_cast<int64_t>(rng() % 5) * 25;
            bool cy = rng() % 2;
            a.push_back(Okres(s, s + len, w, cy));
            b.push_back(Okres(s, s + len, w, cy));
        }
        TKalendarz::SumowanieOkresowWydajnosc(a, OS());
        WydajnoscReferencja(b);
        ASSERT_EQ(Bounds(a), Bounds(b)) << "iteration " << iter;
        // The cyclic flag is compared too, because the inserted tails take it from the winner.
        for (size_t i = 0; i < a.size(); ++i) ASSERT_EQ(a[i]->Cykliczny, b[i]->Cykliczny);
    }
}

// ---------------------------------------------------------------- merging

TEST_F(CalendarTest, MergingNonWorkingPeriods) {
    struct Case { const char* name; std::vector<Okr> in; std::vector<Okr> want; std::vector<std::string> names; };
    // Periods merge when they overlap or touch (end equal to the next start). Input is sorted by
    // start first, and merged names are joined in sorted order, as "n1 + n0" shows.
    const Case cases[] = {
        {"touching", {{0, 10}, {10, 20}}, {{0, 20}}, {"n0 + n1"}},
        {"apart", {{0, 10}, {11, 20}}, {{0, 10}, {11, 20}}, {"n0", "n1"}},
        {"unsorted overlap", {{15, 30}, {0, 20}}, {{0, 30}}, {"n1 + n0"}},
        {"chain", {{0, 10}, {5, 12}, {12, 13}, {20, 21}}, {{0, 13}, {20, 21}}, {"n0 + n1 + n2", "n3"}},
        // A nested period must not stop the merge: the result stays disjoint.
        {"nested", {{0, 100}, {10, 20}, {50, 60}}, {{0, 100}}, {"n0 + n1 + n2"}},
        {"empty", {}, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ListaOkresow l;
        for (size_t i = 0; i < c.in.size(); ++i)
            l.push_back(Okres(c.in[i].b, c.in[i].e, 100, false, false, "n" + std::to_string(i)));
        // Negative periods with full output, named n0, n1 and so on, so the names show which
        // inputs were merged.
        TKalendarz::SumowanieOkresow(l, OS());
        EXPECT_EQ(Bounds(l), c.want);
        EXPECT_EQ(Names(l), c.names);
        // Every result must be sorted by start and disjoint.
        EXPECT_TRUE(OkresyRosnaceRozlaczne(l));
    }
}

// A neighbour-only backward merge, written out plainly, against our running-end merge:
// equal whenever the backward merge produces disjoint periods.
TEST_F(CalendarTest, MergeMatchesBackwardPassWhereThatIsDisjoint) {
    std::mt19937 rng(777);
    // Counts the iterations where the backward merge's result is disjoint and therefore
    // comparable.
    int porownane = 0;
    for (int iter = 0; iter < 3000; ++iter) {
        ListaOkresow a, b;
        // Lists of 0-6 periods, so the empty list is covered too.
        const int n = static_cast<int>(rng() % 7);
        for (int i = 0; i < n; ++i) {
            int32_t s = static_cast<int32_t>(rng() % 40), len = static_cast<int32_t>(1 + rng() % 12);
            a.push_back(Okres(s, s + len, 100, false, false, "n" + std::to_string(i)));
            b.push_back(Okres(s, s + len, 100, false, false, "n" + std::to_string(i)));
        }
        TKalendarz::SumowanieOkresow(a, OS());
        std::stable_sort(b.begin(), b.end(), [](const auto& x, const auto& y) { return x->BgnDate < y->BgnDate; });
        // The loop runs from the second-to-last element downwards, so erasing element i+1 never
        // shifts an index still to be visited.
        for (int i = static_cast<int>(b.size()) - 2; i >= 0; --i) {
            TOkres* cur = b[i].get();
            TOkres* nx = b[i + 1].get();
            // `>=` merges touching periods as well as overlapping ones.
            if (cur->EndDate >= nx->BgnDate) {
                cur->SetPoczatekInt(std::min(cur->BgnDate, nx->BgnDate), OS());
                cur->SetKoniecInt(std::max(cur->EndDate, nx->EndDate), OS());
                cur->Nazwa = cur->Nazwa + " + " + nx->Nazwa;
                b.erase(b.begin() + i + 1);
            }
        }
        ASSERT_TRUE(OkresyRosnaceRozlaczne(a));
        // A nested period can leave the neighbour-only merge with overlapping periods; those
        // iterations are not compared.
        if (!OkresyRosnaceRozlaczne(b)) continue;
        ++porownane;
        ASSERT_EQ(Bounds(a), Bounds(b));
        ASSERT_EQ(Names(a), Names(b));
    }
    // At least 2000 of the 3000 iterations must actually be compared, so the check cannot pass by
    // skipping almost everything.
    EXPECT_GT(porownane, 2000);
}

TEST_F(CalendarTest, NumeratorMatchesNadajNrInstancji) {
    std::mt19937 rng(99);
    for (int iter = 0; iter < 500; ++iter) {
        ListaOkresow l;
        const int n = static_cast<int>(rng() % 10);
        for (int i = 0; i < n; ++i) {
            l.push_back(std::make_unique<TOkres>());
            // Instance numbers from -1 to 10, with duplicates, gaps and a negative value.
            l.back()->NrInstancji = static_cast<int32_t>(rng() % 12) - 1;
        }
        // Built once from the list. Each `Nastepny` call must match `NadajNrInstancji` on the list
        // after every issued number has been appended, six times in a row.
        auto num = NumeratorInstancji::Z(l);
        for (int k = 0; k < 6; ++k) {
            const int32_t want = TBazowa::NadajNrInstancji(l);
            ASSERT_EQ(num.Nastepny(), want);
            l.push_back(std::make_unique<TOkres>());
            l.back()->NrInstancji = want;
        }
    }
}

// ---------------------------------------------------------------- TBazaKalendarzy

TEST_F(CalendarTest, AddCalendarDefaultsAndTemplate) {
    TBazaKalendarzy& baza = BazaKalendarzy();
    // Calendars without a template get default id, name, code, comment and colour, and no periods.
    TKalendarz* k1 = baza.DodajKalendarz(nullptr);
    TKalendarz* k2 = baza.DodajKalendarz(nullptr);
    EXPECT_EQ(k1->Id, "K1");
    EXPECT_EQ(k1->Nazwa, "Kalendarz_1 - zawsze dostępny");
    EXPECT_EQ(k1->Kod, "Kod1");
    EXPECT_EQ(k1->Komentarz, "Ogólny");
    EXPECT_EQ(k1->KolorNaGancie, KolorBialy);
    EXPECT_TRUE(k1->ListaOkresowCyklicznych.empty());
    k1->DodajNowyOkres("", true, 480, 960, k1->ListaOkresowCyklicznych);
    k1->DodajNowyOkres("", false, 0, 5, k1->ListaOkresowNiecykl);
    // `k1` is built before copying, so it has derived lists for the template to pass on.
    Buduj(k1, 1);
    // Copying from a template gives id `K3` and instance number 3, the next after 1 and 2. Name
    // and code come from the template.
    TKalendarz* k3 = baza.DodajKalendarz(k1);
    EXPECT_EQ(k3->Id, "K3");
    EXPECT_EQ(k3->NrInstancji, 3);
    EXPECT_EQ(k3->Nazwa, k1->Nazwa);
    EXPECT_EQ(k3->Kod, "Kod1");
    ASSERT_EQ(baza.ListaKalendarzy.size(), 3u);
    // The copy is inserted right after its template, which pushes `k2` one place back.
    EXPECT_EQ(baza.ListaKalendarzy[1].get(), k3);  // right after its template
    EXPECT_EQ(baza.ListaKalendarzy[2].get(), k2);
    EXPECT_EQ(Bounds(k3->ListaOkresowCyklicznych), Bounds(k1->ListaOkresowCyklicznych));
    EXPECT_EQ(Bounds(k3->ListaOkresowNegatywnych), Bounds(k1->ListaOkresowNegatywnych));
    EXPECT_EQ(Bounds(k3->ListaOkresowPozytywnych_Wydajnosci), Bounds(k1->ListaOkresowPozytywnych_Wydajnosci));
    EXPECT_TRUE(k3->ListaOkresowNiecykl.empty());  // non-cyclic periods are not copied
    EXPECT_TRUE(k3->TydzienRoboczy.empty());
    // The copied periods are separate objects, not shared with the template.
    EXPECT_NE(k3->ListaOkresowCyklicznych[0].get(), k1->ListaOkresowCyklicznych[0].get());
}

TEST_F(CalendarTest, RemoveNeverTakesTheLastCalendarAndDoesNotFree) {
    TBazaKalendarzy& baza = BazaKalendarzy();
    TKalendarz* k1 = baza.DodajKalendarz(nullptr);
    TKalendarz* k2 = baza.DodajKalendarz(nullptr);
    // Removing takes `k1` out of the list but does not destroy it; the pointer is read again
    // below.
    baza.UsunKalendarz(k1);
    ASSERT_EQ(baza.ListaKalendarzy.size(), 1u);
    EXPECT_EQ(baza.ListaKalendarzy[0].get(), k2);
    EXPECT_EQ(k1->Id, "K1");  // still alive (the sanitizer run checks this access)
    // The only remaining calendar is not removed, and a null pointer is ignored.
    baza.UsunKalendarz(k2);
    EXPECT_EQ(baza.ListaKalendarzy.size(), 1u);
    baza.UsunKalendarz(nullptr);
    EXPECT_EQ(baza.ListaKalendarzy.size(), 1u);
    // A new calendar reuses the free number.
    EXPECT_EQ(baza.DodajKalendarz(nullptr)->Id, "K1");
}

TEST_F(CalendarTest, ClearingKeepsHorizonAndKoniec) {
    TBazaKalendarzy& baza = BazaKalendarzy();
    baza.DodajKalendarz(nullptr);
    baza.LiczbaTygodni = 3;
    baza.koniec = 5000;
    // Clearing empties the calendar list but keeps the horizon and `koniec`. A newly constructed
    // base starts with 5 weeks and `koniec` 0.
    baza.Czyszczenie();
    EXPECT_TRUE(baza.ListaKalendarzy.empty());
    EXPECT_EQ(baza.LiczbaTygodni, 3);
    EXPECT_EQ(baza.koniec, 5000);
    TBazaKalendarzy nowa;
    EXPECT_EQ(nowa.LiczbaTygodni, 5);
    EXPECT_EQ(nowa.koniec, 0);
}

TEST_F(CalendarTest, CalendarByIdReturnsFirstOrNothing) {
    TBazaKalendarzy& baza = BazaKalendarzy();
    // An empty base yields null.
    EXPECT_EQ(baza.KalendarzById("K1"), nullptr);
    TKalendarz* a = baza.DodajKalendarz(nullptr);
    TKalendarz* b = baza.DodajKalendarz(nullptr);
    b->Id = "7";
    // A third calendar shares id "7" with `b`; lookup returns the first match in list order.
    baza.DodajKalendarz(nullptr)->Id = "7";
    EXPECT_EQ(baza.KalendarzById("K1"), a);
    EXPECT_EQ(baza.KalendarzById("7"), b);
    EXPECT_EQ(baza.KalendarzById("8"), nullptr);  // library mode: no fallback
}

TEST_F(CalendarTest, CalendarsSwitchedOffOnlyEmptyNegatives) {
    TKalendarz* k = Nowy();
    k->DodajNowyOkres("", true, 480, 960, k->ListaOkresowCyklicznych);
    BazaKalendarzy().TworzenieListyPrzerw(OS().UstawieniaINI, &OS());
    ASSERT_FALSE(k->ListaOkresowNegatywnych.empty());
    const auto poz = Bounds(k->ListaOkresowPozytywnych_Wydajnosci);
    // With calendars switched off, the rebuild still reports success. It empties the negatives but
    // leaves the earlier positive list as it was.
    OS().UstawieniaINI.UseCalendars = false;
    EXPECT_TRUE(BazaKalendarzy().TworzenieListyPrzerw(OS().UstawieniaINI, &OS()));
    EXPECT_TRUE(k->ListaOkresowNegatywnych.empty());
    EXPECT_EQ(Bounds(k->ListaOkresowPozytywnych_Wydajnosci), poz);
}

TEST_F(CalendarTest, RebuildingTwiceGivesTheSameNegatives) {
    TKalendarz* k = Nowy();
    k->DodajNowyOkres("", true, 480, 960, k->ListaOkresowCyklicznych);
    k->DodajNowyOkres("", false, 500, 600, k->ListaOkresowNiecykl);
    BazaKalendarzy().TworzenieListyPrzerw(OS().UstawieniaINI, &OS());
    const auto pierwszy = Bounds(k->ListaOkresowNegatywnych);
    // A second rebuild recomputes the negatives instead of appending to them, so the result is
    // unchanged.
    BazaKalendarzy().TworzenieListyPrzerw(OS().UstawieniaINI, &OS());
    EXPECT_EQ(Bounds(k->ListaOkresowNegatywnych), pierwszy);
    EXPECT_EQ(BazaKalendarzy().LiczbaTygodni, 5);
    // [0,480), [500,600), four merged week boundaries and the last week's tail.
    EXPECT_EQ(pierwszy.size(), 7u);
    EXPECT_TRUE(OkresyRosnaceRozlaczne(k->ListaOkresowNegatywnych));
}

}  // namespace
}  // namespace zorv
