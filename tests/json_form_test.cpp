// The JSON text form of the exchange records: exact writing, reading with every
// tolerance and every refusal, round trips, and inputs that must not crash or crawl.
#include "exchange/json_form.h"

#include <gtest/gtest.h>

#include <fstream>
#include <limits>
#include <sstream>

#include "exchange/records_eq.h"

namespace zorv::json {
namespace {

// Reads the whole file as raw bytes. A missing file gives an empty string, which is why every
// caller ASSERTs that the text is not empty before going on.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Turns each error kind into its name, so a failed EXPECT_STREQ shows which kind came back. "?"
// covers any value outside the listed kinds.
const char* KindName(RodzajBledu k) {
    switch (k) {
        case RodzajBledu::NieJSON: return "NieJSON";
        case RodzajBledu::ZlyTypDokumentu: return "ZlyTypDokumentu";
        case RodzajBledu::NieznanyTyp: return "NieznanyTyp";
        case RodzajBledu::NieznanePole: return "NieznanePole";
        case RodzajBledu::ZlaWartosc: return "ZlaWartosc";
        case RodzajBledu::ZlaStruktura: return "ZlaStruktura";
        case RodzajBledu::ZaGleboko: return "ZaGleboko";
    }
    return "?";
}

// Replaces whatever list the field held with a new, empty, owning list and returns it, so a test
// can chain Add calls. Any previous list and its items are destroyed.
template <class T>
TSTObjectList<T>& NewList(List<T>& l) {
    l = std::make_unique<TSTObjectList<T>>();
    return *l;
}

// ---- documents used by several tests ----

std::unique_ptr<TDaneWejsciowe> RichInput() {
    // One input record that touches every field and edge case: UTF-8 text with a tab, extreme
    // int32 deadlines, a negative priority, a dependent group, a group without a resource list, a
    // planned operation without occupations, extreme Currency values, and a calendar whose
    // free-time list is present but empty.
    auto d = std::make_unique<TDaneWejsciowe>();
    d->DataStop = 2880;
    auto& orders = NewList(d->ZleceniaDoPlan);
    for (int z = 0; z < 2; ++z) {
        TZlecenie* o = orders.Add();
        o->Id = 10 + z;
        o->Strategia = z == 0 ? "Forward" : "Backward · zażółć gęślą jaźń\ttab";
        // INT32_MIN is spelled -2147483647 - 1 because 2147483648 does not fit in int, so
        // -2147483648 would not be an int literal.
        o->DataStopMax = z == 0 ? MaxInt : -2147483647 - 1;
        o->Priorytet = -3 + z;
        auto& ops = NewList(o->OperacjeDoPlanowania);
        for (int k = 0; k < 2; ++k) {
            TOperacja* op = ops.Add();
            op->Id = 100 * (z + 1) + k;
            op->DataStartMin = k * 10;
            op->DataStartMax = 420;
            op->DataStopMax = 480;
            op->Podzielnosc = k == 1;
            op->Krytyczna = z == 1;
            op->PunktKontrolny = 7;
            op->Id_GrupaWiodaca = k;
            auto& groups = NewList(op->GrupyZasobow);
            TGrupa* g = groups.Add();
            g->Id = 1;
            g->Min = 1;
            g->Max = 2;
            g->Zamienne = true;
            g->WydajnoscAuto = k == 0;
            auto& res = NewList(g->Zasoby);
            TZasob* r = res.Add();
            r->Id = 5;
            r->Czas = 60;
            r->CzasTpz = 10;
            r->BuforPrzed = 1;
            r->BuforPo = 2;
            r->GrupaZalezna = std::make_unique<TGrupa>();  // workers needed with the machine
            r->GrupaZalezna->Id = 77;
            r->GrupaZalezna->Min = 1;
            r->GrupaZalezna->Max = 1;
            auto& workers = NewList(r->GrupaZalezna->Zasoby);
            // The dependent group's list does not own its items, so a round trip also checks that
            // OwnsObject false is written and read back.
            workers.OwnsObject = false;
            workers.Add()->Id = 900;
            TZasob* r2 = res.Add();  // an alternative without dependent group
            r2->Id = 6;
            r2->Czas = 45;
            // For k == 1 a second group is added without Zasoby, so the writer must leave the list
            // out and the reader must give back an absent list.
            if (k == 1) groups.Add()->Id = 2;  // a group with absent resource list
        }
    }
    auto& planned = NewList(d->OperacjeZaplanowane);
    TOperacjaZaplanowana* p = planned.Add();
    p->Id = 55;
    auto& occ = NewList(p->ZasobyZaplanowane);
    TZasobZaplanowany* zz = occ.Add();
    zz->Id = 5;
    zz->DataStart = 0;
    zz->DataStop = 30;
    planned.Add()->Id = 56;  // planned operation without occupations (absent list)
    auto& rel = NewList(d->Relacje);
    // Up to 15 significant digits, which the written form keeps exactly.
    static const int64_t kProcent[] = {0, 5000, 3333, -22500, 1, 1000000, 999999999999999, -999999999999999,
                                       std::numeric_limits<int64_t>::max() / 10000 * 10000,
                                       std::numeric_limits<int64_t>::min() / 10000 * 10000};
    for (int64_t raw : kProcent) {
        TRelacja* r = rel.Add();
        r->OperacjaNad = 101;
        r->OperacjaPod = 100;
        r->Procent = Currency::FromRaw(raw);
        r->Opoznienie = -5;
        r->Typ = 2;
    }
    auto& cal = NewList(d->Kalendarz);
    TZasobKal* kal = cal.Add();
    kal->Id = 5;
    kal->Pojemnosc = 1;
    auto& free = NewList(kal->ZasobCzasyWolne);
    TZasobCzasWolny* w = free.Add();
    w->Wydajnosc = Currency::FromInt(100);
    w->CzasOd = 0;
    w->CzasDo = 600;
    TZasobCzasWolny* w2 = free.Add();
    // Raw 875000 is 87.5, a value with a fraction, next to the whole 100 of the first period.
    w2->Wydajnosc = Currency::FromRaw(875000);  // 87.5
    w2->CzasOd = 600;
    // MaxInt as an open end of the free period checks that the largest int32 survives writing and
    // reading.
    w2->CzasDo = MaxInt;
    TZasobKal* kal2 = cal.Add();
    kal2->Id = 6;
    // This list is present and empty; ComparesDeeply resets it to absent to show the two are not
    // equal.
    NewList(kal2->ZasobCzasyWolne);  // present and empty
    return d;
}

// Three schedules: EDD valid, Losowy partial, and a third that holds only a name and a remark with
// no operation list and no indicators. Operation k has k resources (0, 1 or 2), so both empty and
// filled resource lists occur.
std::unique_ptr<TDaneWyjsciowe> RichOutput() {
    auto d = std::make_unique<TDaneWyjsciowe>();
    auto& hs = NewList(d->Harmonogramy);
    for (int h = 0; h < 3; ++h) {
        THarmonogram* s = hs.Add();
        s->Nazwa = h == 0 ? "EDD" : h == 1 ? "Losowy" : "nie wygenerowany";
        s->Poprawnosc = h == 0;
        s->Czesciowy = h == 1;
        s->Uwagi = h == 2 ? "Harmonogram nie został utworzony<br>Zbiór relacji nr 1<br>OperacjaPod = <op>100" : "";
        if (h == 2) continue;  // no operations (absent list), no indicators
        auto& ops = NewList(s->Operacje);
        for (int k = 0; k < 3; ++k) {
            TOperacjaWy* op = ops.Add();
            op->Id = 100 + k;
            op->Poprawnosc = k != 1;
            // The remark carries a raw \x01 byte, which the writer passes through unchanged and
            // the reader accepts inside strings.
            op->Uwagi = k == 1 ? "Przekroczony termin <zl>10 <data>480\x01" : "";
            auto& zs = NewList(op->Zasoby);
            for (int j = 0; j < k; ++j) {
                TZasobWy* z = zs.Add();
                z->Id = 5 + j;
                z->IdGrupy = 1;
                z->DataStart = 10 * j;
                z->DataStop = 10 * j + 70;
                z->TjZuzyty = 60;
                z->TpzZuzyty = 10;
                z->Poprawnosc = true;
                z->Uwagi = "ok";
            }
        }
        s->Wskazniki = std::make_unique<TWskazniki>();
        TWskazniki& w = *s->Wskazniki;
        w.Cmax = 480;
        // FromDouble(1.0 / 3) stores 0.3333, as CurrencyOfOneThirdIsFourDecimals expects; the
        // negative raw values -1 and -123456789 check signs at the smallest and a larger scale.
        w.Csr = Currency::FromDouble(1.0 / 3);
        w.Fmax = 470;
        w.Fsr = Currency::FromRaw(-1);
        w.Fsum = 1000;
        w.Lmax = -10;
        w.Lsr = Currency::FromRaw(-123456789);
        w.Tmax = 0;
        w.Tsr = Currency::FromInt(0);
        w.Tsum = 0;
        w.Emax = 12;
        w.Esr = Currency::FromRaw(120000);
        w.U = 1;
    }
    return d;
}

// Four of the eleven rules are on and the iteration count is 25;
// ParametersAndCriteriaInDeclarationOrder pins its written form.
TParametryHarmonogramu SomeParameters() {
    TParametryHarmonogramu p;
    p.WgListy = true;
    p.EDD = true;
    p.SPT = true;
    p.Losowe = true;
    p.LiczbaIteracjiLos = 25;
    return p;
}

// Raw 5000 is 0.5, 123333 is 12.3333 and -1 is -0.0001; whole values 1 and 10 are written without
// a decimal point.
TKryteriaOcen SomeCriteria() {
    TKryteriaOcen c;
    c.Cmax = Currency::FromInt(1);
    c.Csr = Currency::FromRaw(5000);
    c.Tsr = Currency::FromRaw(123333);
    c.U = Currency::FromInt(10);
    c.Esr = Currency::FromRaw(-1);
    return c;
}

// ---- writer ----

TEST(JsonWriter, NumbersEveryRecordInWritingOrder) {
    // The writer numbers records depth first in the order it writes them: top 1, schedule list 2,
    // schedule 3, operation list 4, operation 5, resource list 6, resource 7 and indicators 8.
    // Indicators come last because Wskazniki follows Operacje in the schedule's fields.
    TDaneWyjsciowe out;
    THarmonogram* h = NewList(out.Harmonogramy).Add();
    h->Nazwa = "EDD";
    h->Poprawnosc = true;
    TOperacjaWy* op = NewList(h->Operacje).Add();
    op->Id = 101;
    op->Poprawnosc = true;
    TZasobWy* z = NewList(op->Zasoby).Add();
    z->Id = 5;
    z->IdGrupy = 1;
    z->DataStart = 0;
    z->DataStop = 70;
    z->TjZuzyty = 60;
    z->TpzZuzyty = 10;
    z->Poprawnosc = true;
    h->Wskazniki = std::make_unique<TWskazniki>();
    TWskazniki& w = *h->Wskazniki;
    w.Cmax = 70;
    // Raw 705000 is written 70.5 and raw -4102500 is written -410.25; whole values such as Fsr 70
    // appear with no fraction, and unset Tmax, Tsr, Tsum and U appear as 0.
    w.Csr = Currency::FromRaw(705000);
    w.Fmax = 70;
    w.Fsr = Currency::FromInt(70);
    w.Fsum = 70;
    w.Lmax = -410;
    w.Lsr = Currency::FromRaw(-4102500);
    w.Emax = 410;
    w.Esr = Currency::FromInt(410);

    const std::string want =
        R"({"type":"uStrukturaAPS.TDaneWyjsciowe","id":1,"fields":{"Harmonogramy":)"
        R"({"type":"JSONSerializer.TSTObjectList","id":2,"fields":{"OwnsObject":true,"Items":[)"
        R"({"type":"uStrukturaAPS.THarmonogram","id":3,"fields":{"Nazwa":"EDD","Operacje":)"
        R"({"type":"JSONSerializer.TSTObjectList","id":4,"fields":{"OwnsObject":true,"Items":[)"
        R"({"type":"uStrukturaAPS.TOperacjaWy","id":5,"fields":{"Id":101,"Zasoby":)"
        R"({"type":"JSONSerializer.TSTObjectList","id":6,"fields":{"OwnsObject":true,"Items":[)"
        R"({"type":"uStrukturaAPS.TZasobWy","id":7,"fields":{"Id":5,"IdGrupy":1,"DataStart":0,"DataStop":70,)"
        R"("TjZuzyty":60,"TpzZuzyty":10,"Poprawnosc":true,"Uwagi":""}}]}},"Poprawnosc":true,"Uwagi":""}}]}},)"
        R"("Poprawnosc":true,"Czesciowy":false,"Uwagi":"","Wskazniki":)"
        R"({"type":"uStrukturaAPS.TWskazniki","id":8,"fields":{"Cmax":70,"Csr":70.5,"Fmax":70,"Fsr":70,"Fsum":70,)"
        R"("Lmax":-410,"Lsr":-410.25,"Tmax":0,"Tsr":0,"Tsum":0,"Emax":410,"Esr":410,"U":0}}}}]}}}})";
    // The whole text is compared, so member order, spacing (none) and every id are fixed by this
    // test.
    EXPECT_EQ(Zapisz(out), want);
}

TEST(JsonWriter, ParametersAndCriteriaInDeclarationOrder) {
    // Every field is written, false and zero ones included, in declaration order, with id 1 for
    // the single record.
    EXPECT_EQ(Zapisz(SomeParameters()),
              R"({"type":"uStrukturaAPS.TParametryHarmonogramu","id":1,"fields":{"WgListy":true,"WgListyOdKonca":false,)"
              R"("MinPriorytetu":false,"MaxPriorytetu":false,"EDD":true,"LDD":false,"LPT":false,"SPT":true,)"
              R"("RegGupty":false,"RegPalmera":false,"Losowe":true,"LiczbaIteracjiLos":25}})");
    EXPECT_EQ(Zapisz(SomeCriteria()),
              R"({"type":"uStrukturaAPS.TKryteriaOcen","id":1,"fields":{"Cmax":1,"Csr":0.5,"Fmax":0,"Fsr":0,"Lmax":0,)"
              R"("Lsr":0,"Tmax":0,"Tsr":12.3333,"Emax":0,"Esr":-0.0001,"U":10}})");
}

// The writer replaces only the double quote, backslash, line feed and carriage return, each with
// "/u" and four upper-case hex digits (a forward slash, not a backslash). Its output therefore
// holds no backslash and no line break.
TEST(JsonWriter, EscapesTheFourCharactersWithSlashU) {
    TDaneWyjsciowe out;
    THarmonogram* h = NewList(out.Harmonogramy).Add();
    h->Nazwa = "a\"b\\c\nd\re";
    h->Uwagi = "\\\\\"\r\n";
    std::string text = Zapisz(out);
    EXPECT_NE(text.find(R"("Nazwa":"a/u0022b/u005Cc/u000Ad/u000De")"), std::string::npos) << text;
    EXPECT_NE(text.find(R"("Uwagi":"/u005C/u005C/u0022/u000D/u000A")"), std::string::npos) << text;
    EXPECT_EQ(text.find('\\'), std::string::npos) << text;
    EXPECT_EQ(text.find('\n'), std::string::npos);
    EXPECT_EQ(text.find('\r'), std::string::npos);
    // Everything else passes as it is: UTF-8 letters, tabs, other control characters.
    h->Nazwa = "zażółć\t\x01/u";
    text = Zapisz(out);
    EXPECT_NE(text.find("\"Nazwa\":\"zażółć\t\x01/u\""), std::string::npos) << text;
}

TEST(JsonWriter, CurrencyOfOneThirdIsFourDecimals) {
    TDaneWejsciowe in;
    TRelacja* r = NewList(in.Relacje).Add();
    // Currency keeps four decimals, so one third is stored and written as 0.3333.
    r->Procent = Currency::FromDouble(1.0 / 3);
    std::string text = Zapisz(in);
    EXPECT_NE(text.find(R"("Procent":0.3333,)"), std::string::npos) << text;
}

TEST(JsonWriter, AbsentRecordIsNullAndAbsentListIsLeftOut) {
    TDaneWejsciowe in;
    // A record whose lists are all absent writes only DataStop: absent lists are left out entirely
    // rather than written as null.
    in.DataStop = 5;
    EXPECT_EQ(Zapisz(in), R"({"type":"uStrukturaAPS.TDaneWejsciowe","id":1,"fields":{"DataStop":5}})");

    // Each Add returns the new item, so one expression creates an order, its operation and the
    // operation's group.
    TGrupa* g = NewList(NewList(NewList(in.ZleceniaDoPlan).Add()->OperacjeDoPlanowania).Add()->GrupyZasobow).Add();
    g->Id = 3;
    NewList(g->Zasoby).Add()->Id = 4;
    std::string text = Zapisz(in);
    // An absent record field, unlike an absent list, is written as null; the resource's fields
    // come in the order Id, Czas, CzasTpz, GrupaZalezna, BuforPrzed, BuforPo.
    EXPECT_NE(text.find(R"({"Id":4,"Czas":0,"CzasTpz":0,"GrupaZalezna":null,"BuforPrzed":0,"BuforPo":0})"),
              std::string::npos)
        << text;
    EXPECT_EQ(text.find("OperacjeZaplanowane"), std::string::npos);
    EXPECT_EQ(text.find("Relacje"), std::string::npos);
    EXPECT_EQ(text.find("Kalendarz"), std::string::npos);

    TDaneWyjsciowe out;
    // A default schedule writes no "Operacje" member (absent list) but writes "Wskazniki":null
    // (absent record).
    NewList(out.Harmonogramy).Items.push_back(std::make_unique<THarmonogram>());
    out.Harmonogramy->Items.push_back(nullptr);  // a null item holds no record: skipped
    EXPECT_EQ(Zapisz(out),
              R"({"type":"uStrukturaAPS.TDaneWyjsciowe","id":1,"fields":{"Harmonogramy":)"
              R"({"type":"JSONSerializer.TSTObjectList","id":2,"fields":{"OwnsObject":true,"Items":[)"
              R"({"type":"uStrukturaAPS.THarmonogram","id":3,"fields":{"Nazwa":"","Poprawnosc":false,)"
              R"("Czesciowy":false,"Uwagi":"","Wskazniki":null}}]}}}})");
}

// A list that does not own its items writes OwnsObject false, and an empty list still writes
// "Items":[].
TEST(JsonWriter, ListNotOwningWritesFalse) {
    TDaneWyjsciowe out;
    NewList(out.Harmonogramy).OwnsObject = false;
    EXPECT_EQ(Zapisz(out),
              R"({"type":"uStrukturaAPS.TDaneWyjsciowe","id":1,"fields":{"Harmonogramy":)"
              R"({"type":"JSONSerializer.TSTObjectList","id":2,"fields":{"OwnsObject":false,"Items":[]}}}})");
}

// ---- deep equality ----

TEST(JsonRecordsEq, ComparesDeeply) {
    // Two independent builds must compare equal; each later variant changes one deep detail and
    // must make them unequal.
    auto a = RichInput();
    auto b = RichInput();
    EXPECT_TRUE(*a == *b);
    // The change reaches the dependent group's list inside a resource of the second order, so
    // equality must go through records held by records.
    b->ZleceniaDoPlan->Items[1]->OperacjeDoPlanowania->Items[0]->GrupyZasobow->Items[0]->Zasoby->Items[0]->GrupaZalezna->Zasoby->Items[0]->Id = 901;
    EXPECT_FALSE(*a == *b);
    b = RichInput();
    b->Kalendarz->Items[1]->ZasobCzasyWolne.reset();  // absent differs from empty
    EXPECT_TRUE(*a != *b);
    b = RichInput();
    b->Relacje->OwnsObject = false;
    EXPECT_FALSE(*a == *b);
    b = RichInput();
    b->Relacje->Items.pop_back();
    EXPECT_FALSE(*a == *b);
    b = RichInput();
    // Items[2] holds raw 3333; 3334 differs by the smallest unit, so Currency is compared by its
    // raw value.
    b->Relacje->Items[2]->Procent = Currency::FromRaw(3334);
    EXPECT_FALSE(*a == *b);
    auto o1 = RichOutput();
    auto o2 = RichOutput();
    EXPECT_TRUE(*o1 == *o2);
    o2->Harmonogramy->Items[0]->Wskazniki.reset();
    EXPECT_FALSE(*o1 == *o2);
    // Two absent records compare equal.
    EXPECT_TRUE(DeepEq(std::unique_ptr<TWskazniki>(), std::unique_ptr<TWskazniki>()));
    EXPECT_TRUE(SomeParameters() == SomeParameters());
    EXPECT_FALSE(SomeCriteria() == TKryteriaOcen{});
}

// ---- round trips ----

TEST(JsonRoundTrip, RichInput) {
    // The rich record must read back equal, and writing it again must give the very same text, so
    // the ids and the field order are stable across a round trip.
    auto in = RichInput();
    std::string text = Zapisz(*in);
    Blad b;
    auto back = CzytajDaneWejsciowe(text, &b);
    ASSERT_TRUE(back) << b.opis;
    EXPECT_TRUE(*in == *back);
    EXPECT_EQ(Zapisz(*back), text);
}

TEST(JsonRoundTrip, RichOutput) {
    auto out = RichOutput();
    std::string text = Zapisz(*out);
    Blad b;
    auto back = CzytajDaneWyjsciowe(text, &b);
    ASSERT_TRUE(back) << b.opis;
    EXPECT_TRUE(*out == *back);
    EXPECT_EQ(Zapisz(*back), text);
}

TEST(JsonRoundTrip, ParametersAndCriteria) {
    Blad b;
    // The same Blad is reused for both reads; it only matters when a read fails.
    auto p = CzytajParametry(Zapisz(SomeParameters()), &b);
    ASSERT_TRUE(p) << b.opis;
    EXPECT_TRUE(*p == SomeParameters());
    auto c = CzytajKryteria(Zapisz(SomeCriteria()), &b);
    ASSERT_TRUE(c) << b.opis;
    EXPECT_TRUE(*c == SomeCriteria());
}

TEST(JsonRoundTrip, ReplacedCharactersReadBackAsSlashU) {
    // "/uXXXX" is no JSON escape: the reader keeps it as text, as the host does.
    TDaneWyjsciowe out;
    // The quote is written as a/u0022b, and the reader, which does not treat "/u" as an escape,
    // keeps those characters; the remark does not come back as a quote.
    NewList(out.Harmonogramy).Add()->Uwagi = "a\"b";
    auto back = CzytajDaneWyjsciowe(Zapisz(out));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->Harmonogramy->Items[0]->Uwagi, "a/u0022b");
}

// ---- reader ----

TEST(JsonReader, ReadsTheWorkedInputDocument) {
    // ZORV_TEST_DATA names the directory of the sample documents; an unreadable file gives an
    // empty text, stopped by the ASSERT below.
    std::string text = ReadFile(std::string(ZORV_TEST_DATA) + "/json_worked_example.json");
    ASSERT_FALSE(text.empty());
    Blad b;
    auto d = CzytajDaneWejsciowe(text, &b);
    ASSERT_TRUE(d) << b.opis;
    EXPECT_EQ(d->DataStop, 600);
    ASSERT_TRUE(d->ZleceniaDoPlan);
    // OwnsObject is read from the document; it is not assumed.
    EXPECT_TRUE(d->ZleceniaDoPlan->OwnsObject);
    ASSERT_EQ(d->ZleceniaDoPlan->Items.size(), 1u);
    const TZlecenie& z = *d->ZleceniaDoPlan->Items[0];
    EXPECT_EQ(z.Id, 10);
    EXPECT_EQ(z.Strategia, "Forward");
    EXPECT_EQ(z.DataStopMax, 480);
    EXPECT_EQ(z.Priorytet, 1);
    ASSERT_TRUE(z.OperacjeDoPlanowania);
    ASSERT_EQ(z.OperacjeDoPlanowania->Items.size(), 1u);
    const TOperacja& op = *z.OperacjeDoPlanowania->Items[0];
    EXPECT_EQ(op.Id, 101);
    EXPECT_EQ(op.DataStartMin, 0);
    EXPECT_EQ(op.DataStartMax, 420);
    EXPECT_EQ(op.DataStopMax, 480);
    EXPECT_FALSE(op.Podzielnosc);
    EXPECT_FALSE(op.Krytyczna);
    EXPECT_EQ(op.PunktKontrolny, 0);
    EXPECT_EQ(op.Id_GrupaWiodaca, 0);
    ASSERT_TRUE(op.GrupyZasobow);
    ASSERT_EQ(op.GrupyZasobow->Items.size(), 1u);
    const TGrupa& g = *op.GrupyZasobow->Items[0];
    EXPECT_EQ(g.Id, 1);
    EXPECT_EQ(g.Min, 1);
    EXPECT_EQ(g.Max, 1);
    EXPECT_FALSE(g.Zamienne);
    EXPECT_FALSE(g.WydajnoscAuto);
    ASSERT_TRUE(g.Zasoby);
    ASSERT_EQ(g.Zasoby->Items.size(), 1u);
    const TZasob& r = *g.Zasoby->Items[0];
    EXPECT_EQ(r.Id, 5);
    EXPECT_EQ(r.Czas, 60);
    EXPECT_EQ(r.CzasTpz, 10);
    // The document has no dependent group for this resource, so the field stays absent.
    EXPECT_FALSE(r.GrupaZalezna);
    EXPECT_EQ(r.BuforPrzed, 0);
    EXPECT_EQ(r.BuforPo, 0);
    ASSERT_TRUE(d->OperacjeZaplanowane);
    EXPECT_TRUE(d->OperacjeZaplanowane->Items.empty());
    ASSERT_TRUE(d->Relacje);
    EXPECT_TRUE(d->Relacje->Items.empty());
    ASSERT_TRUE(d->Kalendarz);
    ASSERT_EQ(d->Kalendarz->Items.size(), 1u);
    const TZasobKal& k = *d->Kalendarz->Items[0];
    EXPECT_EQ(k.Id, 5);
    EXPECT_EQ(k.Pojemnosc, 1);
    ASSERT_TRUE(k.ZasobCzasyWolne);
    ASSERT_EQ(k.ZasobCzasyWolne->Items.size(), 1u);
    const TZasobCzasWolny& w = *k.ZasobCzasyWolne->Items[0];
    EXPECT_EQ(w.Wydajnosc, Currency::FromInt(100));
    EXPECT_EQ(w.CzasOd, 0);
    EXPECT_EQ(w.CzasDo, 600);

    // Written again (numbered depth first, "GrupaZalezna":null) it reads back equal.
    std::string again = Zapisz(*d);
    // Rewritten, the resource gets id 9: top 1, orders list 2, order 3, operations list 4,
    // operation 5, groups list 6, group 7, resource list 8, resource 9. Its absent dependent group
    // is written as null.
    EXPECT_NE(again.find(R"("id":9,"fields":{"Id":5,"Czas":60,"CzasTpz":10,"GrupaZalezna":null,"BuforPrzed":0,"BuforPo":0})"),
              std::string::npos)
        << again;
    auto d2 = CzytajDaneWejsciowe(again);
    ASSERT_TRUE(d2);
    EXPECT_TRUE(*d == *d2);
}

// The envelope members may come in any order and the id may be a string; fields not given keep
// their zero values.
TEST(JsonReader, MemberOrderIsFree) {
    const std::string text =
        R"({"fields":{"LiczbaIteracjiLos":7,"Losowe":true,"EDD":true,"WgListy":false},"id":"p","type":"uStrukturaAPS.TParametryHarmonogramu"})";
    Blad b;
    auto p = CzytajParametry(text, &b);
    ASSERT_TRUE(p) << b.opis;
    TParametryHarmonogramu want;
    want.LiczbaIteracjiLos = 7;
    want.Losowe = true;
    want.EDD = true;
    EXPECT_TRUE(*p == want);
    // Written back in declaration order, with the members in their order.
    EXPECT_EQ(Zapisz(*p),
              R"({"type":"uStrukturaAPS.TParametryHarmonogramu","id":1,"fields":{"WgListy":false,"WgListyOdKonca":false,)"
              R"("MinPriorytetu":false,"MaxPriorytetu":false,"EDD":true,"LDD":false,"LPT":false,"SPT":false,)"
              R"("RegGupty":false,"RegPalmera":false,"Losowe":true,"LiczbaIteracjiLos":7}})");

    // Nested records and envelopes, members in reverse order, whitespace between tokens.
    const std::string nested = R"( { "fields" : { "Kalendarz" : { "fields" : { "Items" : [ { "fields" : { "Pojemnosc" : 2 ,
        "Id" : 9 } , "type" : "uStrukturaAPS.TZasobKal" , "id" : 3 } ] , "OwnsObject" : true } ,
        "id" : 2 , "type" : "JSONSerializer.TSTObjectList" } , "DataStop" : 1 } ,
        "type" : "uStrukturaAPS.TDaneWejsciowe" , "id" : 1 } )";
    // Whitespace between all tokens and reversed member order in nested records and envelopes are
    // read the same as the compact form.
    auto d = CzytajDaneWejsciowe(nested, &b);
    ASSERT_TRUE(d) << b.opis;
    EXPECT_EQ(d->DataStop, 1);
    ASSERT_EQ(ItemsOf(d->Kalendarz).size(), 1u);
    EXPECT_EQ(d->Kalendarz->Items[0]->Id, 9);
    EXPECT_EQ(d->Kalendarz->Items[0]->Pojemnosc, 2);
}

// A list member that is left out reads as an absent list, and ItemsOf gives an empty sequence for
// it; this is the form the writer produces.
TEST(JsonReader, ListsLeftOutReadAsAbsent) {
    Blad b;
    auto d = CzytajDaneWejsciowe(R"({"type":"uStrukturaAPS.TDaneWejsciowe","id":1,"fields":{"DataStop":600}})", &b);
    ASSERT_TRUE(d) << b.opis;
    EXPECT_EQ(d->DataStop, 600);
    EXPECT_FALSE(d->ZleceniaDoPlan);
    EXPECT_FALSE(d->OperacjeZaplanowane);
    EXPECT_FALSE(d->Relacje);
    EXPECT_FALSE(d->Kalendarz);
    EXPECT_TRUE(ItemsOf(d->ZleceniaDoPlan).empty());
    EXPECT_TRUE(ItemsOf(d->Kalendarz).empty());

    // Empty "fields": every field keeps its zero value.
    auto e = CzytajDaneWejsciowe(R"({"type":"uStrukturaAPS.TDaneWejsciowe","id":1,"fields":{}})", &b);
    ASSERT_TRUE(e) << b.opis;
    EXPECT_TRUE(*e == TDaneWejsciowe{});
}

// null gives an absent list. A list envelope with "Items":null gives a present but empty list. An
// envelope with empty fields gives a present list whose OwnsObject is false.
TEST(JsonReader, NullMeansAbsentForListsAndRecords) {
    Blad b;
    auto d = CzytajDaneWejsciowe(
        R"({"type":"uStrukturaAPS.TDaneWejsciowe","id":1,"fields":{"ZleceniaDoPlan":null,"Relacje":null,)"
        R"("Kalendarz":{"type":"JSONSerializer.TSTObjectList","id":2,"fields":{"OwnsObject":true,"Items":null}},)"
        R"("OperacjeZaplanowane":{"type":"JSONSerializer.TSTObjectList","id":3,"fields":{}}}})",
        &b);
    ASSERT_TRUE(d) << b.opis;
    EXPECT_FALSE(d->ZleceniaDoPlan);
    EXPECT_FALSE(d->Relacje);
    ASSERT_TRUE(d->Kalendarz);
    EXPECT_TRUE(d->Kalendarz->Items.empty());
    ASSERT_TRUE(d->OperacjeZaplanowane);
    EXPECT_FALSE(d->OperacjeZaplanowane->OwnsObject);  // zero value of a missing Boolean

    auto o = CzytajDaneWyjsciowe(
        R"({"type":"uStrukturaAPS.TDaneWyjsciowe","id":1,"fields":{"Harmonogramy":{"type":"JSONSerializer.TSTObjectList",)"
        R"("id":2,"fields":{"OwnsObject":true,"Items":[{"type":"uStrukturaAPS.THarmonogram","id":3,"fields":{"Wskazniki":null,)"
        R"("Operacje":null}}]}}}})",
        &b);
    ASSERT_TRUE(o) << b.opis;
    EXPECT_FALSE(o->Harmonogramy->Items[0]->Wskazniki);
    EXPECT_FALSE(o->Harmonogramy->Items[0]->Operacje);
}

// "datastop" is not DataStop: the read fails as an unknown field, and the message names the field
// as it was written.
TEST(JsonReader, FieldNamesAreCaseSensitive) {
    Blad b;
    EXPECT_FALSE(CzytajDaneWejsciowe(R"({"type":"uStrukturaAPS.TDaneWejsciowe","id":1,"fields":{"datastop":6}})", &b));
    EXPECT_EQ(b.rodzaj, RodzajBledu::NieznanePole);
    EXPECT_NE(b.opis.find("datastop"), std::string::npos) << b.opis;
}

// Ids may be objects, null, fractions, booleans, strings or arrays. A ref may point to a record
// that appears before or after it, and may leave out the type. The final Kalendarz ref points at
// the groups list (id [2]), so the first read must fail with a wrong value.
TEST(JsonReader, IdsOfAnyKindAndRefsAsDeepCopies) {
    // A TGrupa with a string id, referenced before and after it appears.
    const std::string text =
        R"({"type":"uStrukturaAPS.TDaneWejsciowe","id":{"doc":[1,true]},"fields":{"ZleceniaDoPlan":{"type":"JSONSerializer.TSTObjectList","id":null,"fields":{"OwnsObject":true,"Items":[)"
        R"({"type":"uStrukturaAPS.TZlecenie","id":1.5,"fields":{"OperacjeDoPlanowania":{"type":"JSONSerializer.TSTObjectList","id":false,"fields":{"OwnsObject":true,"Items":[)"
        R"({"type":"uStrukturaAPS.TOperacja","id":"op","fields":{"Id":101,"GrupyZasobow":{"type":"JSONSerializer.TSTObjectList","id":[2],"fields":{"OwnsObject":true,"Items":[)"
        R"({"type":"uStrukturaAPS.TGrupa","id":"g-main","fields":{"Id":1,"Zasoby":{"type":"JSONSerializer.TSTObjectList","id":7,"fields":{"OwnsObject":true,"Items":[)"
        R"({"type":"uStrukturaAPS.TZasob","id":8,"fields":{"Id":5,"GrupaZalezna":{"type":"uStrukturaAPS.TGrupa","ref":"workers"}}},)"
        R"({"type":"uStrukturaAPS.TZasob","id":9,"fields":{"Id":6,"GrupaZalezna":{"ref":"workers"}}})"
        R"(]}}}},)"
        R"({"type":"uStrukturaAPS.TGrupa","id":"workers","fields":{"Id":77,"Min":1,"Max":1,"Zasoby":{"type":"JSONSerializer.TSTObjectList","id":10,"fields":{"OwnsObject":true,"Items":[)"
        R"({"type":"uStrukturaAPS.TZasob","id":11,"fields":{"Id":900}}]}}}},)"
        R"({"type":"uStrukturaAPS.TGrupa","id":12,"fields":{"Id":2,"Zasoby":{"ref":7}}})"
        R"(]}}}}]}}}}]}},"Kalendarz":{"type":"JSONSerializer.TSTObjectList","ref":[2]}}})";
    Blad b;
    auto d = CzytajDaneWejsciowe(text, &b);
    ASSERT_FALSE(d) << "Kalendarz names a list of groups, not of calendars";
    EXPECT_EQ(b.rodzaj, RodzajBledu::ZlaWartosc) << b.opis;

    std::string fixed = text;
    // Cuts the text from the Kalendarz member to the end and closes the top fields and the top
    // record with two braces, so the same document reads without the wrong ref.
    fixed.replace(fixed.find(R"(,"Kalendarz")"), std::string::npos, "}}");
    d = CzytajDaneWejsciowe(fixed, &b);
    ASSERT_TRUE(d) << b.opis;
    const TOperacja& op = *d->ZleceniaDoPlan->Items[0]->OperacjeDoPlanowania->Items[0];
    ASSERT_EQ(op.GrupyZasobow->Items.size(), 3u);
    const TGrupa& main = *op.GrupyZasobow->Items[0];
    const TGrupa& workers = *op.GrupyZasobow->Items[1];
    ASSERT_EQ(main.Zasoby->Items.size(), 2u);
    for (const auto& r : main.Zasoby->Items) {
        ASSERT_TRUE(r->GrupaZalezna);
        // Both refs to "workers" become separate deep copies equal to the group read in place, not
        // pointers to it.
        EXPECT_TRUE(*r->GrupaZalezna == workers);  // equal copies ...
        EXPECT_NE(r->GrupaZalezna.get(), &workers);  // ... not the same record
    }
    EXPECT_EQ(workers.Id, 77);
    EXPECT_EQ(workers.Zasoby->Items[0]->Id, 900);
    // A ref to an envelope copies the list.
    const TGrupa& third = *op.GrupyZasobow->Items[2];
    ASSERT_TRUE(third.Zasoby);
    // A ref to an envelope's id (7) copies the whole resource list of the first group into the
    // third.
    EXPECT_TRUE(*third.Zasoby == *main.Zasoby);
}

TEST(JsonReader, RefsThatNestTooDeepOrExpandTooMuchAreRefused) {
    // Groups g0 ... gN side by side in one list; the resource of gi depends on g(i+1): the
    // refs nest each group seven levels deeper than the last.
    auto chain = [](int n, int fanout) {
        // Built by text: group i has id 1000 + i and fanout resources, each referring to group i +
        // 1. The envelopes give no OwnsObject, so it reads as false.
        std::string t = R"({"type":"uStrukturaAPS.TDaneWejsciowe","id":"top","fields":{"ZleceniaDoPlan":{"type":"JSONSerializer.TSTObjectList","id":"l1","fields":{"Items":[)"
                        R"({"type":"uStrukturaAPS.TZlecenie","id":"z","fields":{"OperacjeDoPlanowania":{"type":"JSONSerializer.TSTObjectList","id":"l2","fields":{"Items":[)"
                        R"({"type":"uStrukturaAPS.TOperacja","id":"o","fields":{"GrupyZasobow":{"type":"JSONSerializer.TSTObjectList","id":"l3","fields":{"Items":[)";
        for (int i = 0; i <= n; ++i) {
            if (i) t += ',';
            t += R"({"type":"uStrukturaAPS.TGrupa","id":)" + std::to_string(1000 + i) + R"(,"fields":{"Id":)" + std::to_string(i);
            if (i < n) {
                t += R"(,"Zasoby":{"type":"JSONSerializer.TSTObjectList","id":"zl)" + std::to_string(i) + R"(","fields":{"Items":[)";
                for (int f = 0; f < fanout; ++f) {
                    if (f) t += ',';
                    t += R"({"type":"uStrukturaAPS.TZasob","id":"z)" + std::to_string(i) + "_" + std::to_string(f) +
                         R"(","fields":{"GrupaZalezna":{"ref":)" + std::to_string(1001 + i) + "}}}";
                }
                t += "]}}";
            }
            t += "}}";
        }
        t += "]}}}}]}}}}]}}}}";
        return t;
    };
    Blad b;
    // 50 groups at seven levels each stay under the depth limit; the walk below follows the first
    // resource down fifty copies to the group whose Id is 50.
    auto ok = CzytajDaneWejsciowe(chain(50, 1), &b);
    ASSERT_TRUE(ok) << b.opis;
    const TGrupa* g = ok->ZleceniaDoPlan->Items[0]->OperacjeDoPlanowania->Items[0]->GrupyZasobow->Items[0].get();
    int depth = 0;
    while (g->Zasoby) {
        g = g->Zasoby->Items[0]->GrupaZalezna.get();
        ++depth;
    }
    EXPECT_EQ(depth, 50);
    EXPECT_EQ(g->Id, 50);

    // 100 groups need about 16 + 7 * 100 = 716 levels, past 512, so the read fails for depth.
    EXPECT_FALSE(CzytajDaneWejsciowe(chain(100, 1), &b));
    EXPECT_EQ(b.rodzaj, RodzajBledu::ZaGleboko) << b.opis;

    // Two resources per group, each depending on the next group: 2^60 copies.
    EXPECT_FALSE(CzytajDaneWejsciowe(chain(60, 2), &b));
    EXPECT_EQ(b.rodzaj, RodzajBledu::ZlaStruktura) << b.opis;
}

TEST(JsonReader, NumbersConvertExactly) {
    struct Case {
        const char* text;
        bool ok;
        int64_t raw;
    };
    static const Case currency[] = {
        {"0", true, 0},
        {"-0", true, 0},
        {"-0.0", true, 0},
        {"1", true, 10000},
        {"0.1", true, 1000},
        {"0.7", true, 7000},
        {"12.3333", true, 123333},
        {"1.50000", true, 15000},
        {"1E2", true, 1000000},
        {"1e-4", true, 1},
        {"0.00005", true, 0},      // half to even
        {"0.00015", true, 2},
        {"0.00025", true, 2},
        {"0.000251", true, 3},
        {"-0.00015", true, -2},
        {"0.33333333333333331", true, 3333},
        {"1e-400", true, 0},
        {"0e99999999999999999999", true, 0},
        {"922337203685477", true, 9223372036854770000},
        {"922337203685477.5807", true, std::numeric_limits<int64_t>::max()},
        {"-922337203685477.5808", true, std::numeric_limits<int64_t>::min()},
        {"922337203685477.58074", true, std::numeric_limits<int64_t>::max()},
        {"922337203685477.58075", false, 0},
        {"922337203685477.5808", false, 0},
        {"-922337203685477.5809", false, 0},
        {"922337203685478", false, 0},
        {"-922337203685478", false, 0},
        {"9223372036854775807", false, 0},
        {"18446744073709551615", false, 0},
        {"1e15", false, 0},
        {"1e19", false, 0},
        {"1e99999999999", false, 0},
        {"1e400", false, 0},
        {"-1e400", false, 0},
    };
    for (const auto& c : currency) {
        SCOPED_TRACE(c.text);
        // Tsr is the carrier because criteria hold only Currency fields; each text is placed as
        // its value.
        std::string text = std::string(R"({"type":"uStrukturaAPS.TKryteriaOcen","id":1,"fields":{"Tsr":)") + c.text + "}}";
        Blad b;
        auto k = CzytajKryteria(text, &b);
        EXPECT_EQ(static_cast<bool>(k), c.ok) << b.opis;
        if (k) {
            EXPECT_EQ(k->Tsr.raw, c.raw);
        } else {
            EXPECT_EQ(b.rodzaj, RodzajBledu::ZlaWartosc) << b.opis;
        }
    }
    // Integer fields take any JSON number with a whole, in-range int32 value, however it is
    // written (5.0, 0.5e1, 2.147483647e9), and refuse fractions, tiny exponents and anything
    // beyond int32.
    static const Case integer[] = {
        {"0", true, 0},
        {"-0", true, 0},
        {"-0.0", true, 0},
        {"5.0", true, 5},
        {"5e0", true, 5},
        {"1e2", true, 100},
        {"0.5e1", true, 5},
        {"2147483647", true, 2147483647},
        {"2147483647.000", true, 2147483647},
        {"2.147483647e9", true, 2147483647},
        {"-2147483648", true, -2147483647 - 1},
        {"2147483648", false, 0},
        {"-2147483649", false, 0},
        {"2147483647.5", false, 0},
        {"5.5", false, 0},
        {"0.1", false, 0},
        {"1e-400", false, 0},
        {"3e10", false, 0},
        {"9223372036854775807", false, 0},
        {"18446744073709551615", false, 0},
        {"18446744073709551616", false, 0},
        {"-9223372036854775809", false, 0},
        {"99999999999999999999999999999999999999", false, 0},
        {"1e400", false, 0},
    };
    for (const auto& c : integer) {
        SCOPED_TRACE(c.text);
        std::string text =
            std::string(R"({"type":"uStrukturaAPS.TParametryHarmonogramu","id":1,"fields":{"LiczbaIteracjiLos":)") + c.text + "}}";
        Blad b;
        auto p = CzytajParametry(text, &b);
        EXPECT_EQ(static_cast<bool>(p), c.ok) << b.opis;
        if (p) {
            EXPECT_EQ(p->LiczbaIteracjiLos, c.raw);
        } else {
            EXPECT_EQ(b.rodzaj, RodzajBledu::ZlaWartosc) << b.opis;
        }
    }
}

TEST(JsonReader, RawControlCharactersInStringsAreAccepted) {
    std::string text = std::string(R"({"type":"uStrukturaAPS.TDaneWejsciowe","id":1,"fields":{"ZleceniaDoPlan":)") +
                       R"({"type":"JSONSerializer.TSTObjectList","id":2,"fields":{"OwnsObject":true,"Items":[)" +
                       R"({"type":"uStrukturaAPS.TZlecenie","id":3,"fields":{"Strategia":"a)" + std::string("\t\x01\x1f", 3) +
                       R"(\"\u0041"}}]}}}})";
    Blad b;
    auto d = CzytajDaneWejsciowe(text, &b);
    ASSERT_TRUE(d) << b.opis;
    EXPECT_EQ(d->ZleceniaDoPlan->Items[0]->Strategia, std::string("a\t\x01\x1f\"A"));
    // Positions of later errors still count the bytes of the caller's text.
    std::string bad = text + "x";
    EXPECT_FALSE(CzytajDaneWejsciowe(bad, &b));
    EXPECT_EQ(b.rodzaj, RodzajBledu::NieJSON);
    EXPECT_EQ(b.pozycja, text.size()) << b.opis;
}

TEST(JsonReader, LargeStringReadsFine) {
    // One mebibyte with a y every 1000 bytes, so a dropped or moved block would change the string.
    std::string big(1 << 20, 'x');
    for (size_t i = 0; i < big.size(); i += 1000) big[i] = 'y';
    std::string text = std::string(R"({"type":"uStrukturaAPS.TDaneWyjsciowe","id":1,"fields":{"Harmonogramy":)") +
                       R"({"type":"JSONSerializer.TSTObjectList","id":2,"fields":{"OwnsObject":true,"Items":[)" +
                       R"({"type":"uStrukturaAPS.THarmonogram","id":3,"fields":{"Uwagi":")" + big + R"("}}]}}}})";
    Blad b;
    auto d = CzytajDaneWyjsciowe(text, &b);
    ASSERT_TRUE(d) << b.opis;
    EXPECT_EQ(d->Harmonogramy->Items[0]->Uwagi, big);
}

TEST(JsonReader, DepthLimitAt512) {
    for (int depth : {511, 512, 513, 1000}) {
        SCOPED_TRACE(depth);
        // 511 or 512 nested arrays are still JSON but not a record, so the failure is the document
        // type. 513 or more fail for depth at offset 512, the byte of the 513th bracket.
        std::string text = std::string(size_t(depth), '[') + std::string(size_t(depth), ']');
        Blad b;
        EXPECT_FALSE(CzytajDaneWejsciowe(text, &b));
        EXPECT_EQ(b.rodzaj, depth <= 512 ? RodzajBledu::ZlyTypDokumentu : RodzajBledu::ZaGleboko) << b.opis;
        if (depth > 512) {
            EXPECT_EQ(b.pozycja, 512u);
        }
    }
    // Records nested to the limit still read: dependent groups inside resources inside groups.
    // TDaneWejsciowe 1, fields 2, envelope 3, fields 4, Items 5, TZlecenie 6 ... TGrupa 16,
    // and every further TZasob/TGrupa pair adds 7 levels; the last group's fields sit at 512.
    auto nested = [](int pairs, bool deeper) {
        std::string head = R"({"type":"uStrukturaAPS.TDaneWejsciowe","id":1,"fields":{"ZleceniaDoPlan":{"type":"JSONSerializer.TSTObjectList","id":2,"fields":{"Items":[)"
                           R"({"type":"uStrukturaAPS.TZlecenie","id":3,"fields":{"OperacjeDoPlanowania":{"type":"JSONSerializer.TSTObjectList","id":4,"fields":{"Items":[)"
                           R"({"type":"uStrukturaAPS.TOperacja","id":5,"fields":{"GrupyZasobow":{"type":"JSONSerializer.TSTObjectList","id":6,"fields":{"Items":[)";
        std::string tail = "]}}}}]}}}}]}}}}";
        // Ids start at 7 after the six fixed records, and each group/resource step takes three, so
        // no id repeats; a repeated id would fail as a structure error.
        int id = 7;
        // A group holding a list holding one resource, up to the resource's "fields":{.
        auto groupToResource = [&id] {
            std::string t = R"({"type":"uStrukturaAPS.TGrupa","id":)" + std::to_string(id) +
                            R"(,"fields":{"Zasoby":{"type":"JSONSerializer.TSTObjectList","id":)" + std::to_string(id + 1) +
                            R"(,"fields":{"Items":[{"type":"uStrukturaAPS.TZasob","id":)" + std::to_string(id + 2) +
                            R"(,"fields":{)";
            id += 3;
            return t;
        };
        std::string mid;
        std::string close;
        for (int i = 0; i < pairs; ++i) {
            mid += groupToResource() + R"("GrupaZalezna":)";
            // Seven closers per pair, prepended so the innermost closes first: resource fields and
            // object, the Items array, envelope fields and envelope, then group fields and group.
            close = "}}]}}}}" + close;
        }
        // The innermost group holds one resource, whose fields sit at 16 + 7 * pairs + 6.
        mid += groupToResource() + R"("Id":1)";
        // An empty dependent group one level further puts its object at 513.
        if (deeper) mid += R"(,"GrupaZalezna":{"type":"uStrukturaAPS.TGrupa","id":0,"fields":{}})";
        mid += "}}]}}}}";
        return head + mid + close + tail;
    };
    Blad b;
    // 16 + 7 * 70 + 6 = 512: exactly the limit.
    auto d = CzytajDaneWejsciowe(nested(70, false), &b);
    ASSERT_TRUE(d) << b.opis;
    // The record read at the limit must also be written within it, so the writer's nesting is no
    // deeper than the reader's.
    auto again = CzytajDaneWejsciowe(Zapisz(*d), &b);
    ASSERT_TRUE(again) << b.opis;
    EXPECT_TRUE(*d == *again);
    // One group deeper (its object at 513), or a whole pair deeper.
    for (auto text : {nested(70, true), nested(71, false)}) {
        EXPECT_FALSE(CzytajDaneWejsciowe(text, &b));
        EXPECT_EQ(b.rodzaj, RodzajBledu::ZaGleboko) << b.opis;
        EXPECT_GT(b.pozycja, 0u);
    }
}

TEST(JsonReader, MillionFoldNestingNeverOverflows) {
    const size_t n = 1'000'000;
    // A million unclosed arrays, a million closed ones, a million unclosed objects, and a million
    // arrays inside a field: each is expected to fail for depth, so depth is reported even when
    // the closing brackets never come.
    const std::string cases[] = {
        std::string(n, '['),
        std::string(n, '[') + std::string(n, ']'),
        [&] {
            std::string s;
            s.reserve(n * 6);
            for (size_t i = 0; i < n; ++i) s += R"({"a":)";
            return s;
        }(),
        [&] {
            std::string s = R"({"type":"uStrukturaAPS.TDaneWejsciowe","id":1,"fields":{"DataStop":)";
            s += std::string(n, '[');
            return s;
        }(),
    };
    for (const auto& text : cases) {
        Blad b;
        EXPECT_FALSE(CzytajDaneWejsciowe(text, &b));
        EXPECT_EQ(b.rodzaj, RodzajBledu::ZaGleboko) << b.opis;
    }
}

// Every prefix of the sample, from zero bytes up to one byte short, must fail as not JSON at a
// position equal to its length, that is at the end of the input.
TEST(JsonReader, EveryProperPrefixIsNotJson) {
    std::string text = ReadFile(std::string(ZORV_TEST_DATA) + "/json_worked_example.json");
    ASSERT_FALSE(text.empty());
    for (size_t len = 0; len < text.size(); ++len) {
        Blad b;
        auto d = CzytajDaneWejsciowe(std::string_view(text).substr(0, len), &b);
        ASSERT_FALSE(d) << len;
        ASSERT_EQ(b.rodzaj, RodzajBledu::NieJSON) << len << ": " << b.opis;
        ASSERT_EQ(b.pozycja, len) << b.opis;
    }
}

// A successful read leaves the caller's Blad as it was, and the Blad pointer may be left out on
// both success and failure.
TEST(JsonReader, FailureDoesNotTouchBladOnSuccess) {
    Blad b;
    b.opis = "untouched";
    ASSERT_TRUE(CzytajParametry(Zapisz(SomeParameters()), &b));
    EXPECT_EQ(b.opis, "untouched");
    EXPECT_TRUE(CzytajParametry(Zapisz(SomeParameters())));  // no Blad given
    EXPECT_FALSE(CzytajParametry("nope"));
}

// Chooses which of the four readers a malformed case is fed to.
enum class Doc { Input, Params, Criteria, Output };

// One malformed case: a name for the trace, the reader to use, the text and the error kind it must
// give.
struct Bad {
    const char* name;
    Doc doc;
    std::string text;
    RodzajBledu want;
};

// Wraps the members of a TDaneWejsciowe "fields" object.
std::string In(const std::string& fields) {
    return R"({"type":"uStrukturaAPS.TDaneWejsciowe","id":1,"fields":{)" + fields + "}}";
}
// An input with one order whose "fields" are given.
// `more` adds members to the top record's fields.
std::string Order(const std::string& fields, const std::string& more = "") {
    return In(R"("ZleceniaDoPlan":{"type":"JSONSerializer.TSTObjectList","id":2,"fields":{"OwnsObject":true,"Items":[)"
              R"({"type":"uStrukturaAPS.TZlecenie","id":3,"fields":{)" + fields + "}}]}}" + more);
}
// An input with one resource (inside order/operation/group) whose "fields" are given.
std::string Resource(const std::string& fields, const std::string& more = "") {
    return Order(R"("OperacjeDoPlanowania":{"type":"JSONSerializer.TSTObjectList","id":4,"fields":{"Items":[)"
                 R"({"type":"uStrukturaAPS.TOperacja","id":5,"fields":{"GrupyZasobow":{"type":"JSONSerializer.TSTObjectList","id":6,"fields":{"Items":[)"
                 R"({"type":"uStrukturaAPS.TGrupa","id":7,"fields":{"Zasoby":{"type":"JSONSerializer.TSTObjectList","id":8,"fields":{"Items":[)"
                 R"({"type":"uStrukturaAPS.TZasob","id":9,"fields":{)" + fields + "}}]}}}}]}}}}]}}", more);
}
// A parameters document with id 1 around the given fields.
std::string Params(const std::string& fields) {
    return R"({"type":"uStrukturaAPS.TParametryHarmonogramu","id":1,"fields":{)" + fields + "}}";
}
// A criteria document with id 1 around the given fields.
std::string Criteria(const std::string& fields) {
    return R"({"type":"uStrukturaAPS.TKryteriaOcen","id":1,"fields":{)" + fields + "}}";
}

TEST(JsonMalformed, EachFailsWholeWithItsKind) {
    using R = RodzajBledu;
    const std::string worked = ReadFile(std::string(ZORV_TEST_DATA) + "/json_worked_example.json");
    ASSERT_FALSE(worked.empty());
    // An empty owning list with id 50, used as a value where a record is expected and as the
    // target of refs.
    const std::string env = R"({"type":"JSONSerializer.TSTObjectList","id":50,"fields":{"OwnsObject":true,"Items":[]}})";
    // Cases grouped by the kind they must give. Ids are compared by value, so 7 and 7.0 clash, and
    // object ids clash whatever their member order. A ref to itself or to an ancestor is a
    // structure error, while a ref to a record of the wrong type is a wrong value.
    const Bad cases[] = {
        // not JSON
        {"empty text", Doc::Input, "", R::NieJSON},
        {"truncated", Doc::Input, worked.substr(0, worked.size() / 2), R::NieJSON},
        {"last brace missing", Doc::Input, worked.substr(0, worked.size() - 1), R::NieJSON},
        {"trailing text", Doc::Input, worked + "x", R::NieJSON},
        {"two documents", Doc::Input, worked + worked, R::NieJSON},
        {"single quotes", Doc::Params, "{'type':1}", R::NieJSON},
        {"trailing comma", Doc::Params, Params(R"("EDD":true,)"), R::NieJSON},
        {"comment", Doc::Params, Params(R"(/*x*/"EDD":true)"), R::NieJSON},
        {"bad escape", Doc::Input, Order(R"("Strategia":"a\qb")"), R::NieJSON},
        {"invalid UTF-8", Doc::Input, Order("\"Strategia\":\"a\xff\xfe\""), R::NieJSON},
        {"NaN", Doc::Criteria, Criteria(R"("U":NaN)"), R::NieJSON},
        {"leading zero", Doc::Criteria, Criteria(R"("U":01)"), R::NieJSON},
        // wrong kinds of values
        {"Integer as string", Doc::Input, In(R"("DataStop":"600")"), R::ZlaWartosc},
        {"Integer as true", Doc::Input, In(R"("DataStop":true)"), R::ZlaWartosc},
        {"Integer as null", Doc::Input, In(R"("DataStop":null)"), R::ZlaWartosc},
        {"Integer as object", Doc::Input, In(R"("DataStop":{})"), R::ZlaWartosc},
        {"Integer as array", Doc::Input, In(R"("DataStop":[600])"), R::ZlaWartosc},
        {"Integer with fraction", Doc::Input, In(R"("DataStop":600.5)"), R::ZlaWartosc},
        {"Integer too big", Doc::Input, In(R"("DataStop":2147483648)"), R::ZlaWartosc},
        {"Integer huge", Doc::Input, In(R"("DataStop":1e400)"), R::ZlaWartosc},
        {"Integer of 400 digits", Doc::Input, In("\"DataStop\":" + std::string(400, '9')), R::ZlaWartosc},
        {"Boolean as number", Doc::Params, Params(R"("EDD":1)"), R::ZlaWartosc},
        {"Boolean as string", Doc::Params, Params(R"("EDD":"true")"), R::ZlaWartosc},
        {"Boolean as null", Doc::Params, Params(R"("EDD":null)"), R::ZlaWartosc},
        {"Text as number", Doc::Input, Order(R"("Strategia":5)"), R::ZlaWartosc},
        {"Text as null", Doc::Input, Order(R"("Strategia":null)"), R::ZlaWartosc},
        {"Currency as string", Doc::Criteria, Criteria(R"("Cmax":"1.5")"), R::ZlaWartosc},
        {"Currency as bool", Doc::Criteria, Criteria(R"("Cmax":false)"), R::ZlaWartosc},
        {"Currency too big", Doc::Criteria, Criteria(R"("Cmax":1e15)"), R::ZlaWartosc},
        {"Currency huge", Doc::Criteria, Criteria(R"("Cmax":-1e400)"), R::ZlaWartosc},
        {"List as array", Doc::Input, In(R"("Relacje":[])"), R::ZlaWartosc},
        {"List as number", Doc::Input, In(R"("Relacje":0)"), R::ZlaWartosc},
        {"List as a record", Doc::Input, In(R"("Relacje":{"type":"uStrukturaAPS.TRelacja","id":2,"fields":{}})"), R::ZlaWartosc},
        {"Items not an array", Doc::Input, In(R"("Relacje":{"type":"JSONSerializer.TSTObjectList","id":2,"fields":{"Items":{}}})"), R::ZlaWartosc},
        {"OwnsObject not Boolean", Doc::Input, In(R"("Relacje":{"type":"JSONSerializer.TSTObjectList","id":2,"fields":{"OwnsObject":1}})"), R::ZlaWartosc},
        {"item of another type", Doc::Input,
         In(R"("Relacje":{"type":"JSONSerializer.TSTObjectList","id":2,"fields":{"Items":[{"type":"uStrukturaAPS.TZasob","id":3,"fields":{}}]}})"),
         R::ZlaWartosc},
        {"item null", Doc::Input, In(R"("Relacje":{"type":"JSONSerializer.TSTObjectList","id":2,"fields":{"Items":[null]}})"), R::ZlaWartosc},
        {"item number", Doc::Input, In(R"("Relacje":{"type":"JSONSerializer.TSTObjectList","id":2,"fields":{"Items":[3]}})"), R::ZlaWartosc},
        {"record field as number", Doc::Input, Resource(R"("GrupaZalezna":1)"), R::ZlaWartosc},
        {"record field as envelope", Doc::Input, Resource(R"("GrupaZalezna":)" + env), R::ZlaWartosc},
        {"record field of another type", Doc::Input,
         Resource(R"("GrupaZalezna":{"type":"uStrukturaAPS.TZasob","id":60,"fields":{}})"), R::ZlaWartosc},
        {"ref to a record of another type", Doc::Input,
         Resource(R"("GrupaZalezna":{"ref":41})",
                  R"(,"Kalendarz":{"type":"JSONSerializer.TSTObjectList","id":40,"fields":{"Items":[{"type":"uStrukturaAPS.TZasobKal","id":41,"fields":{}}]}})"),
         R::ZlaWartosc},
        {"ref to a list as group", Doc::Input, Resource(R"("GrupaZalezna":{"ref":50})", R"(,"Kalendarz":)" + env),
         R::ZlaWartosc},
        {"ref to itself", Doc::Input, Resource(R"("GrupaZalezna":{"ref":9})"), R::ZlaStruktura},
        {"ref to an order as group (ancestor)", Doc::Input, Resource(R"("GrupaZalezna":{"ref":3})"), R::ZlaStruktura},
        // unknown fields
        {"unknown field", Doc::Input, In(R"("DataStop":1,"Extra":2)"), R::NieznanePole},
        {"field in other case", Doc::Params, Params(R"("edd":true)"), R::NieznanePole},
        {"unknown nested field", Doc::Input, Resource(R"("Czas":1,"CzasTPZ":2)"), R::NieznanePole},
        {"unknown envelope field", Doc::Input, In(R"("Relacje":{"type":"JSONSerializer.TSTObjectList","id":2,"fields":{"Count":0}})"), R::NieznanePole},
        {"field named id", Doc::Input, In(R"("id":1)"), R::NieznanePole},
        // unknown types
        {"unknown top type", Doc::Input, R"({"type":"uStrukturaAPS.TDaneWejsciowe2","id":1,"fields":{}})", R::NieznanyTyp},
        {"unit name missing", Doc::Input, R"({"type":"TDaneWejsciowe","id":1,"fields":{}})", R::NieznanyTyp},
        {"unknown nested type", Doc::Input, In(R"("Relacje":{"type":"JSONSerializer.TObjectList","id":2,"fields":{}})"), R::NieznanyTyp},
        {"unknown item type", Doc::Input,
         In(R"("Relacje":{"type":"JSONSerializer.TSTObjectList","id":2,"fields":{"Items":[{"type":"uStrukturaAPS.TRelation","id":3,"fields":{}}]}})"),
         R::NieznanyTyp},
        {"unknown type on a ref", Doc::Input, Resource(R"("GrupaZalezna":{"type":"uStrukturaAPS.X","ref":7})"), R::NieznanyTyp},
        // structure
        {"duplicate id", Doc::Input, In(R"("Relacje":{"type":"JSONSerializer.TSTObjectList","id":1,"fields":{}})"), R::ZlaStruktura},
        {"duplicate id 7 and 7.0", Doc::Input,
         In(R"("Relacje":{"type":"JSONSerializer.TSTObjectList","id":7,"fields":{}},"Kalendarz":{"type":"JSONSerializer.TSTObjectList","id":7.0,"fields":{}})"),
         R::ZlaStruktura},
        {"duplicate string id", Doc::Input,
         In(R"("Relacje":{"type":"JSONSerializer.TSTObjectList","id":"a","fields":{}},"Kalendarz":{"type":"JSONSerializer.TSTObjectList","id":"a","fields":{}})"),
         R::ZlaStruktura},
        {"duplicate object id", Doc::Input,
         In(R"("Relacje":{"type":"JSONSerializer.TSTObjectList","id":{"a":1,"b":[2]},"fields":{}},"Kalendarz":{"type":"JSONSerializer.TSTObjectList","id":{"b":[2],"a":1},"fields":{}})"),
         R::ZlaStruktura},
        {"dangling ref", Doc::Input, Resource(R"("GrupaZalezna":{"type":"uStrukturaAPS.TGrupa","ref":99})"), R::ZlaStruktura},
        {"ref of another kind", Doc::Input, Resource(R"("GrupaZalezna":{"ref":"7"})"), R::ZlaStruktura},
        {"ref to an ancestor", Doc::Input, Resource(R"("GrupaZalezna":{"ref":7})"), R::ZlaStruktura},
        {"ref marked with another type", Doc::Input, In(R"("Relacje":{"type":"uStrukturaAPS.TRelacja","ref":2},"Kalendarz":)" +
                                                        std::string(R"({"type":"JSONSerializer.TSTObjectList","id":2,"fields":{}})")),
         R::ZlaStruktura},
        {"ref to the top", Doc::Input, In(R"("Relacje":{"ref":1})"), R::ZlaStruktura},
        {"neither id nor ref", Doc::Input, In(R"("Relacje":{"type":"JSONSerializer.TSTObjectList","fields":{}})"), R::ZlaStruktura},
        {"ref with fields", Doc::Input, In(R"("Relacje":{"ref":5,"fields":{}},"Kalendarz":)" + env), R::ZlaStruktura},
        {"id and ref", Doc::Input, In(R"("Relacje":{"type":"JSONSerializer.TSTObjectList","id":2,"ref":2,"fields":{}})"), R::ZlaStruktura},
        {"missing fields", Doc::Input, R"({"type":"uStrukturaAPS.TDaneWejsciowe","id":1})", R::ZlaStruktura},
        {"missing nested fields", Doc::Input, In(R"("Relacje":{"type":"JSONSerializer.TSTObjectList","id":2})"), R::ZlaStruktura},
        {"fields not an object", Doc::Input, R"({"type":"uStrukturaAPS.TDaneWejsciowe","id":1,"fields":[]})", R::ZlaStruktura},
        {"fields null", Doc::Input, R"({"type":"uStrukturaAPS.TDaneWejsciowe","id":1,"fields":null})", R::ZlaStruktura},
        {"missing type", Doc::Input, R"({"id":1,"fields":{}})", R::ZlaStruktura},
        {"type not a string", Doc::Input, R"({"type":7,"id":1,"fields":{}})", R::ZlaStruktura},
        {"extra member", Doc::Input, R"({"type":"uStrukturaAPS.TDaneWejsciowe","id":1,"fields":{},"x":0})", R::ZlaStruktura},
        {"member twice", Doc::Input, R"({"type":"uStrukturaAPS.TDaneWejsciowe","id":1,"fields":{},"fields":{}})", R::ZlaStruktura},
        {"field twice", Doc::Input, In(R"("DataStop":1,"DataStop":2)"), R::ZlaStruktura},
        {"envelope field twice", Doc::Input, In(R"("Relacje":{"type":"JSONSerializer.TSTObjectList","id":2,"fields":{"Items":[],"Items":[]}})"), R::ZlaStruktura},
        // wrong document type
        {"parameters as input", Doc::Input, Params(""), R::ZlyTypDokumentu},
        {"input as output", Doc::Output, In(""), R::ZlyTypDokumentu},
        {"criteria as parameters", Doc::Params, Criteria(""), R::ZlyTypDokumentu},
        {"output as criteria", Doc::Criteria, R"({"type":"uStrukturaAPS.TDaneWyjsciowe","id":1,"fields":{}})", R::ZlyTypDokumentu},
        {"a list at the top", Doc::Input, env, R::ZlyTypDokumentu},
        {"an inner record at the top", Doc::Input, R"({"type":"uStrukturaAPS.TZlecenie","id":1,"fields":{}})", R::ZlyTypDokumentu},
        {"array at the top", Doc::Input, "[]", R::ZlyTypDokumentu},
        {"number at the top", Doc::Input, "5", R::ZlyTypDokumentu},
        {"string at the top", Doc::Input, R"("uStrukturaAPS.TDaneWejsciowe")", R::ZlyTypDokumentu},
        {"null at the top", Doc::Input, "null", R::ZlyTypDokumentu},
        // depth
        {"deep arrays in a field", Doc::Input, In("\"DataStop\":" + std::string(600, '[') + std::string(600, ']')), R::ZaGleboko},
    };
    // Each case must fail, give the expected kind, and give a non-empty message on one line.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Blad b;
        bool got = false;
        switch (c.doc) {
            case Doc::Input: got = static_cast<bool>(CzytajDaneWejsciowe(c.text, &b)); break;
            case Doc::Params: got = static_cast<bool>(CzytajParametry(c.text, &b)); break;
            case Doc::Criteria: got = static_cast<bool>(CzytajKryteria(c.text, &b)); break;
            case Doc::Output: got = static_cast<bool>(CzytajDaneWyjsciowe(c.text, &b)); break;
        }
        EXPECT_FALSE(got);
        EXPECT_STREQ(KindName(b.rodzaj), KindName(c.want)) << b.opis;
        EXPECT_FALSE(b.opis.empty());
        EXPECT_EQ(b.opis.find('\n'), std::string::npos) << b.opis;
    }
}

TEST(JsonMalformed, MessagesNameTheProblem) {
    struct Case {
        std::string text;
        std::vector<std::string> words;
    };
    const Case cases[] = {
        {In(R"("DataStop":5.5)"), {"DataStop", "TDaneWejsciowe", "5.5", "whole"}},
        {Resource(R"("Czas":true)"), {"Czas", "uStrukturaAPS.TZasob", "(id 9)", "true"}},
        {Resource(R"("Czsa":1)"), {"Czsa", "uStrukturaAPS.TZasob", "unknown field"}},
        {Resource(R"("GrupaZalezna":{"ref":99})"), {"99", "ref", "GrupaZalezna"}},
        {In(R"("Relacje":{"type":"JSONSerializer.TSTObjectList","id":"x","fields":{"Items":[7]}})"), {"item 0", "Relacje", "uStrukturaAPS.TRelacja"}},
        {R"({"type":"uStrukturaAPS.TDaneWejsciowe","id":1,"fields":{}}])", {"not JSON", "byte 58"}},
        {"{\n\"a\":\n}", {"not JSON", "byte 7", "line 3, column 1"}},
        {R"({"type":"uStrukturaAPS.TNic","id":1,"fields":{}})", {"unknown type", "uStrukturaAPS.TNic"}},
        {Params(""), {"uStrukturaAPS.TDaneWejsciowe", "uStrukturaAPS.TParametryHarmonogramu"}},
        {In(R"("DataStop":1e999)"), {"out of range", "byte 67"}},
    };
    // Every case goes to the input reader, so the parameters case must name both the expected and
    // the found type.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        Blad b;
        EXPECT_FALSE(CzytajDaneWejsciowe(c.text, &b));
        for (const auto& w : c.words) EXPECT_NE(b.opis.find(w), std::string::npos) << "'" << w << "' not in: " << b.opis;
    }
}

// ---- size ----

TEST(JsonReader, LargeDocumentRoundTrips) {
    // Orders with operations, groups and resources: several megabytes of text.
    TDaneWejsciowe in;
    // A thousand orders of eight operations each, with seven relations per order linking
    // consecutive operations: 8000 operations and 7000 relations.
    auto& orders = NewList(in.ZleceniaDoPlan);
    auto& rel = NewList(in.Relacje);
    int id = 0;
    for (int z = 0; z < 1000; ++z) {
        TZlecenie* o = orders.Add();
        o->Id = z;
        o->Strategia = z % 2 ? "Forward" : "Backward";
        o->DataStopMax = 100000 + z;
        auto& ops = NewList(o->OperacjeDoPlanowania);
        for (int k = 0; k < 8; ++k) {
            TOperacja* op = ops.Add();
            op->Id = ++id;
            op->DataStopMax = MaxInt;
            auto& gs = NewList(op->GrupyZasobow);
            TGrupa* g = gs.Add();
            g->Id = k;
            g->Min = g->Max = 1;
            auto& rs = NewList(g->Zasoby);
            for (int r = 0; r < 2; ++r) {
                TZasob* res = rs.Add();
                // Resource ids cycle through forty values, so many operations share resources, as
                // in a real plant.
                res->Id = 1000 + (id + r) % 40;
                res->Czas = 30 + r;
            }
            if (k) {
                TRelacja* re = rel.Add();
                re->OperacjaPod = id - 1;
                re->OperacjaNad = id;
                re->Procent = Currency::FromRaw(id);
            }
        }
    }
    std::string text = Zapisz(in);
    // Five mebibytes of text at least, so the reader is checked on size and not just on shape.
    ASSERT_GT(text.size(), 5u << 20);
    Blad b;
    auto back = CzytajDaneWejsciowe(text, &b);
    ASSERT_TRUE(back) << b.opis;
    EXPECT_TRUE(*back == in);
}

// The readers take documents with their own scanner and hand every text it does not take to
// nlohmann's parser. Whatever the scanner takes must read exactly as nlohmann's parser reads
// it, and what it declines must include every text that is not JSON (so that nlohmann's
// message names the error): a table of tricky texts, every test document, and every
// one-byte change of a small document.
TEST(JsonScanner, ReadsWhatNlohmannReadsAndDeclinesTheRest) {
    // A tricky text, and whether the quick scanner should take it or hand it on. Numbers past
    // int64 and uint64 are taken. 1e999, a BOM, bad UTF-8, bad escapes and 600 levels are
    // declined, while 512 levels are taken.
    struct Przypadek {
        std::string tekst;
        bool przeczytany;  // whether the scanner takes it
    };
    const std::vector<Przypadek> przypadki = {
        {R"({"a":[1,-2,3.5,-0,0,1e3,2E-2,-1.5e+7,true,false,null,"x",{},[]]})", true},
        {R"({"n":[9223372036854775807,-9223372036854775808,18446744073709551615]})", true},
        {R"({"n":[18446744073709551616,-9223372036854775809,123456789012345678901234567890]})", true},
        {R"({"n":1e999})", false},  // beyond a double: nlohmann's out-of-range error
        {" \t\r\n{ \"a\" : [ 1 , 2 ] } \n", true},
        {R"({"s":"\"\\\/\b\f\n\r\t\u0041\u00F3\u017C\uD83D\uDE00\u0000"})", true},
        {"{\"s\":\"za\xC5\xBC\xC3\xB3\xC5\x82\xC4\x87 \xF0\x9F\x98\x80\"}", true},
        {"{\"s\":\"raw\x01\x1F\ttab\"}", true},
        {"\xEF\xBB\xBF{}", false},           // a BOM: nlohmann skips it
        {"{\"s\":\"\xC0\xAF\"}", false},      // overlong
        {"{\"s\":\"\xED\xA0\x80\"}", false},  // an encoded surrogate
        {"{\"s\":\"\xF4\x90\x80\x80\"}", false},
        {"{\"s\":\"\xC5\"}", false},
        {R"({"s":"\uD800"})", false},
        {R"({"s":"\uDC00x"})", false},
        {R"({"s":"\uD800\u0041"})", false},
        {R"({"s":"\x"})", false},
        {R"({"s":"\u12G4"})", false},
        {R"({"a":01})", false},
        {R"({"a":1.})", false},
        {R"({"a":.5})", false},
        {R"({"a":-})", false},
        {R"({"a":1e})", false},
        {R"({"a":+1})", false},
        {R"({"a":[1,]})", false},
        {R"({"a":1,})", false},
        {R"({"a" 1})", false},
        {R"({a:1})", false},
        {R"({"a":tru})", false},
        {R"({"a":nul})", false},
        {R"({"a":1}})", false},
        {R"({"a":1} x)", false},
        {R"([1][2])", false},
        {"", false},
        {"   ", false},
        {"\"unterminated", false},
        {std::string(600, '[') + std::string(600, ']'), false},  // past the depth limit
        {std::string(512, '[') + std::string(512, ']'), true},
    };
    for (const auto& p : przypadki) {
        bool przeczytany = false;
        // SzybkieCzytanieZgodne returns whether the scanner agrees with nlohmann's parser and
        // reports through its pointer whether the scanner took the text itself.
        EXPECT_TRUE(detail::SzybkieCzytanieZgodne(p.tekst, &przeczytany)) << p.tekst;
        EXPECT_EQ(przeczytany, p.przeczytany) << p.tekst;
    }
    for (const char* plik : {"json_worked_example.json", "json_worked_example_output.json", "plant30.json",
                             "params_all_rules.json", "relations60.json"}) {
        bool przeczytany = false;
        // Every sample document must be taken by the scanner, so the common documents are read by
        // it and not handed on.
        EXPECT_TRUE(detail::SzybkieCzytanieZgodne(ReadFile(std::string(ZORV_TEST_DATA) + "/" + plik), &przeczytany));
        EXPECT_TRUE(przeczytany) << plik;
    }
    // A small document with numbers, an escape, a literal true and null, and nesting, so a
    // single-byte change can hit each kind of token.
    const std::string maly = R"({"type":"x","id":1,"fields":{"A":[1,-2.5e3,"za\u017C\n",true,null],"B":{}}})";
    // The NUL is appended separately because a NUL inside the literal would end the const char*
    // string there.
    const std::string bajty = std::string("{}[]\":,.-+eE0129 \\ux\x01\xC5\xBC\xFF") + '\0';
    for (size_t i = 0; i < maly.size(); ++i)
        for (char b : bajty) {
            std::string t = maly;
            t[i] = b;
            // Every one-byte change of every position must still agree with nlohmann, whether or
            // not the result is JSON.
            EXPECT_TRUE(detail::SzybkieCzytanieZgodne(t)) << t;
        }
}

}  // namespace
}  // namespace zorv::json
