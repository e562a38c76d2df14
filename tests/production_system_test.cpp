// Production system: resources and their defaults, templates, competences,
// setup matrices, lookups through the index, and break lists with break boxes.
#include "model/production_system.h"

#include <gtest/gtest.h>

#include <random>
#include <set>
#include <tuple>

#include "control/controller.h"
#include "control/globals.h"
#include "engine/schedule.h"
#include "model/production_program.h"

namespace zorv {
namespace {

// Fixture that resets the library around every test, so the global system, calendar base and
// production program start empty and the default numbering (M1, Pr1, GrPr1, Kp1, B.1) restarts in
// each test.
class ProductionSystemTest : public ::testing::Test {
   public:
    // Sets the time unit and time zero before any calendar or period is created, since periods
    // converted with SetPoczatekInt and SetKoniecInt depend on OS().
    void SetUp() override {
        InitLibrary();
        OS().SetJednostkaCzasu({2, 1});
        DateParts d;
        d.year = 2024, d.month = 1, d.day = 1;
        OS().SetCzasZero(EncodeDateTime(d));
        OS().UstawieniaINI.UseCalendars = true;
        OS().UstawieniaINI.OkresPozytywnyZaKalendarzem = false;
    }
    void TearDown() override { ShutdownLibrary(); }

    // Every test works on the library's global production system unless it builds a local one on
    // purpose.
    TSystemProdukcyjny& sys() { return SystemProdukcyjny(); }
    // Adds a fresh, empty calendar to the global base; passing nullptr means no template is
    // copied.
    TKalendarz* Kal() { return BazaKalendarzy().DodajKalendarz(nullptr); }

    // Plain value copy of one break, so whole break lists can be compared with EXPECT_EQ.
    struct Przerwa {
        int32_t b, e;
        std::string id, opis;
        bool operator==(const Przerwa& o) const { return b == o.b && e == o.e && id == o.id && opis == o.opis; }
    };
    // Copies the resource's breaks in PrzerwyWgStartu order, so the expected vectors in the tests
    // must be sorted by start.
    static std::vector<Przerwa> Przerwy(const ZASOB& z) {
        std::vector<Przerwa> r;
        for (const TPrzerwa* p : z.PrzerwyWgStartu) r.push_back({p->tRozp, p->tZak, p->Id, p->Opis});
        return r;
    }
};

// Lets gtest print a Przerwa when a comparison fails, as id[b,e) followed by the description.
std::ostream& operator<<(std::ostream& os, const ProductionSystemTest::Przerwa& p) {
    return os << p.id << "[" << p.b << "," << p.e << ") " << p.opis;
}

// ---------------------------------------------------------------- resources

TEST_F(ProductionSystemTest, WorkstationDefaults) {
    TKalendarz* k = Kal();
    TStanowisko* s = sys().DodajStanowisko(nullptr, k);
    // Workstation ids are "M" followed by a number over the system's list, so the first one is M1
    // and the next one below is M2.
    EXPECT_EQ(s->Id, "M1");
    EXPECT_EQ(s->NrInstancji, 1);
    EXPECT_EQ(s->wKalendarza, k);
    EXPECT_EQ(s->Pojemnosc, 1);
    EXPECT_EQ(s->PojemnoscWsaduMin, 1);
    // With no template, the batch size has no upper limit and the lower limit is one unit.
    EXPECT_EQ(s->PojemnoscWsaduMax, MaxInt);
    EXPECT_EQ(s->Wydajnosc, 100);
    EXPECT_EQ(s->BuforWyjsciowy, 1);
    EXPECT_EQ(s->BuforCzasowyPrzed, 0);
    EXPECT_EQ(s->BuforCzasowyPo, 0);
    EXPECT_EQ(s->wMacierzyTpz, nullptr);
    EXPECT_EQ(sys().DodajStanowisko(nullptr, nullptr)->Id, "M2");
    // A constructor alone numbers over the system's list too.
    TStanowisko luzne(&sys());
    EXPECT_EQ(luzne.Id, "M3");
}

TEST_F(ProductionSystemTest, WorkstationFromTemplateIsPlacedAfterIt) {
    TKalendarz* k = Kal();
    TKalendarz* k2 = Kal();
    TStanowisko* a = sys().DodajStanowisko(nullptr, k);
    TStanowisko* b = sys().DodajStanowisko(nullptr, k);
    a->Nazwa = "Tokarka";
    a->Kod = "G1";
    a->Workcenter = "WC";
    a->Pojemnosc = 3;
    a->PojemnoscWsaduMin = 2;
    a->PojemnoscWsaduMax = 9;
    a->BuforWyjsciowy = 4;
    a->BuforCzasowyPrzed = 5;
    a->BuforCzasowyPo = 6;
    a->Wydajnosc = 80;
    // Passing a template copies its fields but still gives a new number: with M1 and M2 taken, the
    // copy becomes M3.
    TStanowisko* c = sys().DodajStanowisko(a, nullptr);
    EXPECT_EQ(c->Id, "M3");
    EXPECT_EQ(c->Nazwa, "Tokarka");
    EXPECT_EQ(c->Kod, "G1");
    EXPECT_EQ(c->Workcenter, "WC");
    EXPECT_EQ(c->wKalendarza, k);
    EXPECT_EQ(c->Pojemnosc, 3);
    EXPECT_EQ(c->PojemnoscWsaduMin, 2);
    EXPECT_EQ(c->PojemnoscWsaduMax, 9);
    EXPECT_EQ(c->BuforWyjsciowy, 4);
    EXPECT_EQ(c->BuforCzasowyPrzed, 5);
    EXPECT_EQ(c->BuforCzasowyPo, 6);
    EXPECT_EQ(c->Wydajnosc, 100);  // not copied
    // The copy is inserted right after its template rather than at the end, so b moves from index
    // 1 to index 2.
    ASSERT_EQ(sys().ListaStanowisk.size(), 3u);
    EXPECT_EQ(sys().ListaStanowisk[1].get(), c);
    EXPECT_EQ(sys().ListaStanowisk[2].get(), b);
    // The template's calendar is copied after a given calendar is set.
    EXPECT_EQ(sys().DodajStanowisko(a, k2)->wKalendarza, k);
    // Lookups by Id still find each element after the insert has shifted their positions.
    EXPECT_EQ(sys().StanowiskoById("M2"), b);
    EXPECT_EQ(sys().StanowiskoById("M3"), c);
}

TEST_F(ProductionSystemTest, WorkerDefaultsAndTemplateWithCompetences) {
    TKalendarz* k = Kal();
    TGrupaKompetencji* g1 = sys().DodajGrupeKompetencji(nullptr);
    TGrupaKompetencji* g2 = sys().DodajGrupeKompetencji(nullptr);
    TPracownik* p = sys().DodajPracownika(nullptr, k);
    EXPECT_EQ(p->Id, "Pr1");
    EXPECT_EQ(p->Pojemnosc, 1);
    EXPECT_EQ(p->wKalendarza, k);
    // A nullptr calendar is kept as is; breaks for such a worker cannot be built later.
    TPracownik* q = sys().DodajPracownika(nullptr, nullptr);
    EXPECT_EQ(q->wKalendarza, nullptr);
    // DodajKompetencje does not add the competence to the group, so the test appends it to each
    // group's list itself.
    TKompetencja* c1 = p->DodajKompetencje(p, g1, 2);
    g1->ListaKompetencji.push_back(c1);
    TKompetencja* c2 = p->DodajKompetencje(p, g2, 1);
    g2->ListaKompetencji.push_back(c2);
    c1->tWlasny = 30;
    c1->tpzWlasny = 5;
    c1->LiczbaLubPriorytetMin = 1;
    c1->LiczbaLubPriorytetMax = 4;
    c1->korektaRozpoczecia = 7;
    c1->ZamianaZasobow = true;
    p->Nazwa = "Jan";
    p->Kod = "J";
    p->Workcenter = "W";
    p->Pojemnosc = 2;
    p->BuforCzasowyPrzed = 3;
    p->BuforCzasowyPo = 4;

    // With Pr1 and Pr2 taken the copy gets Pr3, and like a workstation copy it sits right after
    // its template at index 1.
    TPracownik* r = sys().DodajPracownika(p, nullptr);
    EXPECT_EQ(r->Id, "Pr3");
    EXPECT_EQ(sys().ListaPracownikow[1].get(), r);
    EXPECT_EQ(r->Nazwa, "Jan");
    EXPECT_EQ(r->Kod, "J");
    EXPECT_EQ(r->Workcenter, "W");
    EXPECT_EQ(r->wKalendarza, k);
    EXPECT_EQ(r->Pojemnosc, 2);
    EXPECT_EQ(r->BuforCzasowyPrzed, 3);
    EXPECT_EQ(r->BuforCzasowyPo, 4);
    // Each of the template's competences is copied to the new worker, renumbered from Kp1,
    // pointing at the new worker and the same group.
    ASSERT_EQ(r->ListaKompetencji.size(), 2u);
    const TKompetencja* rc = r->ListaKompetencji[0].get();
    EXPECT_EQ(rc->Id, "Kp1");
    EXPECT_EQ(rc->wPracownika, r);
    EXPECT_EQ(rc->wGrupyKompetencji, g1);
    // The value and its min, max and own times are copied; korektaRozpoczecia and ZamianaZasobow
    // keep their constructor values.
    EXPECT_EQ(rc->LiczbaLubPriorytet, 2);
    EXPECT_EQ(rc->LiczbaLubPriorytetMin, 1);
    EXPECT_EQ(rc->LiczbaLubPriorytetMax, 4);
    EXPECT_EQ(rc->tWlasny, 30);
    EXPECT_EQ(rc->tpzWlasny, 5);
    EXPECT_EQ(rc->korektaRozpoczecia, 0);  // left at the constructor's value
    EXPECT_FALSE(rc->ZamianaZasobow);
    EXPECT_EQ(r->ListaKompetencji[1]->Id, "Kp2");
    // Unlike a direct DodajKompetencje call, copying through a template also appends each new
    // competence to its group's list.
    ASSERT_EQ(g1->ListaKompetencji.size(), 2u);
    EXPECT_EQ(g1->ListaKompetencji[1], rc);
    EXPECT_EQ(g2->ListaKompetencji.size(), 2u);
}

TEST_F(ProductionSystemTest, CompetenceQueries) {
    TGrupaKompetencji* g1 = sys().DodajGrupeKompetencji(nullptr);
    TGrupaKompetencji* g2 = sys().DodajGrupeKompetencji(nullptr);
    TPracownik* p = sys().DodajPracownika(nullptr, Kal());
    // MaKompetencje gives -1 when the worker has no competence in the group, otherwise the
    // competence's LiczbaLubPriorytet.
    EXPECT_EQ(p->MaKompetencje(g1), -1);
    EXPECT_EQ(p->KompetencjaByWGrupyKompetencji(g1), nullptr);
    TKompetencja* c = p->DodajKompetencje(p, g1, 3);
    EXPECT_EQ(c->Id, "Kp1");
    EXPECT_EQ(c->NrInstancji, 1);
    EXPECT_EQ(c->LiczbaLubPriorytet, 3);
    // A competence added directly gets its min and max set to the given value, here 3.
    EXPECT_EQ(c->LiczbaLubPriorytetMin, 3);
    EXPECT_EQ(c->LiczbaLubPriorytetMax, 3);
    // Own times default to -1 when not set.
    EXPECT_EQ(c->tWlasny, -1);
    EXPECT_EQ(c->tpzWlasny, -1);
    EXPECT_TRUE(g1->ListaKompetencji.empty());  // the caller appends it to the group
    EXPECT_EQ(p->MaKompetencje(g1), 3);
    EXPECT_EQ(p->MaKompetencje(g2), -1);
    EXPECT_EQ(p->KompetencjaByWGrupyKompetencji(g1), c);
    // A fresh competence: numbered over the system's group list.
    TKompetencja luzna(&sys());
    EXPECT_EQ(luzna.Id, "Kp3");
    // A competence built by its constructor alone starts with min 0 and max 2, not with a single
    // value.
    EXPECT_EQ(luzna.LiczbaLubPriorytetMax, 2);
    EXPECT_EQ(luzna.LiczbaLubPriorytetMin, 0);
    EXPECT_EQ(luzna.IdGrupyZasobowOperacji, 0);
}

TEST_F(ProductionSystemTest, CompetenceGroupDefaultsAndTemplate) {
    TGrupaKompetencji* a = sys().DodajGrupeKompetencji(nullptr);
    TGrupaKompetencji* b = sys().DodajGrupeKompetencji(nullptr);
    EXPECT_EQ(a->Id, "GrPr1");
    EXPECT_EQ(a->Nazwa, "Gr. Kompetencji");
    EXPECT_FALSE(a->Zalezna);
    EXPECT_EQ(a->ZasobNadrzedny, nullptr);
    // The default colour is random but kept within 24 bits.
    EXPECT_LE(a->KolorNaGancie, 0xFFFFFFu);
    a->Nazwa = "Spawacze";
    a->Kod = "S";
    a->KolorNaGancie = 0x102030;
    // A template copies the name, code and colour; the copy is numbered GrPr3 and inserted after
    // the template at index 1.
    TGrupaKompetencji* c = sys().DodajGrupeKompetencji(a);
    EXPECT_EQ(c->Id, "GrPr3");
    EXPECT_EQ(c->Nazwa, "Spawacze");
    EXPECT_EQ(c->Kod, "S");
    EXPECT_EQ(c->KolorNaGancie, 0x102030u);
    EXPECT_EQ(sys().ListaGrupKompetencji[1].get(), c);
    EXPECT_EQ(sys().ListaGrupKompetencji[2].get(), b);
    // A number freed by a group taken off the list is the next one given.
    sys().ListaGrupKompetencji.erase(sys().ListaGrupKompetencji.begin());
    // After erasing GrPr1 the list holds GrPr3 and GrPr2, so the lowest free number 1 is given
    // first, then 4.
    EXPECT_EQ(sys().DodajGrupeKompetencji(nullptr)->Id, "GrPr1");
    EXPECT_EQ(sys().DodajGrupeKompetencji(nullptr)->Id, "GrPr4");
}

TEST_F(ProductionSystemTest, CompetenceGroupColoursAreRandom) {
    // A fixed seed keeps the colour sequence repeatable; at least 16 of 20 colours must be
    // distinct.
    RandomSeed(1);
    std::set<Kolor> kolory;
    for (int i = 0; i < 20; ++i) kolory.insert(sys().DodajGrupeKompetencji(nullptr)->KolorNaGancie);
    EXPECT_GT(kolory.size(), 15u);
    for (Kolor k : kolory) EXPECT_LE(k, 0xFFFFFFu);
}

TEST_F(ProductionSystemTest, GroupByNameOrId) {
    // With both keys empty the lookup returns nullptr even when no groups exist.
    EXPECT_EQ(sys().GrupaKompetencjiByNameOrId("", ""), nullptr);
    // A non-empty name or Id that matches nothing in an empty list makes the lookup throw.
    EXPECT_THROW(sys().GrupaKompetencjiByNameOrId("x", ""), BladDanych);
    EXPECT_THROW(sys().GrupaKompetencjiByNameOrId("", "GrPr1"), std::runtime_error);
    TGrupaKompetencji* a = sys().DodajGrupeKompetencji(nullptr);
    TGrupaKompetencji* b = sys().DodajGrupeKompetencji(nullptr);
    a->Nazwa = "A";
    // Both groups share the name "A", so a lookup by name returns the first of them in list order.
    b->Nazwa = "A";
    b->Id = "7";
    EXPECT_EQ(sys().GrupaKompetencjiByNameOrId("", ""), nullptr);
    EXPECT_EQ(sys().GrupaKompetencjiByNameOrId("A", ""), a);
    EXPECT_EQ(sys().GrupaKompetencjiByNameOrId("", "7"), b);
    EXPECT_EQ(sys().GrupaKompetencjiByNameOrId("A", "7"), a);  // the name wins
    // When a name is given and not found, the Id is not tried as a fallback and the result is
    // nullptr.
    EXPECT_EQ(sys().GrupaKompetencjiByNameOrId("B", "7"), nullptr);
}

TEST_F(ProductionSystemTest, WorkstationsByCode) {
    TStanowisko* a = sys().DodajStanowisko(nullptr, nullptr);
    sys().DodajStanowisko(nullptr, nullptr)->Kod = "X";
    TStanowisko* c = sys().DodajStanowisko(nullptr, nullptr);
    a->Kod = "G";
    c->Kod = "G";
    // All workstations with the code are returned in list order; the one coded "X" in between is
    // skipped.
    EXPECT_EQ(sys().StanowiskaByKod("G"), (std::vector<TStanowisko*>{a, c}));
    EXPECT_TRUE(sys().StanowiskaByKod("none").empty());
}

// ---------------------------------------------------------------- setup matrices

TEST_F(ProductionSystemTest, DefaultSetupMatrixOfThreeGroups) {
    // The second argument is the number of setup groups; the matrix's Id and name are both set
    // from the first.
    TMacierzTpz* m = sys().DodajMacierzTpz("Mac", 3);
    EXPECT_EQ(m->Id, "Mac");
    EXPECT_EQ(m->Nazwa, "Mac");
    ASSERT_EQ(m->ListaGrupTpz.size(), 3u);
    int tpz[3][3] = {};
    for (size_t j = 0; j < 3; ++j) {
        const TGrupaTpz* g = m->ListaGrupTpz[j].get();
        EXPECT_EQ(g->Id, "GTpz" + std::to_string(j + 1));
        EXPECT_EQ(g->indeksGrupy, static_cast<int32_t>(j));
        EXPECT_EQ(g->ListaRelacjiTpz.size(), 3u);
        for (const auto& r : g->ListaRelacjiTpz) {
            // Each group holds one relation from every group, including itself, so a 3-group
            // matrix has 9 relations.
            EXPECT_EQ(r->wGrupyDo, g);  // relations lead into the group that holds them
            // tpz[i][j] collects the setup time for a change from group i to group j.
            tpz[r->wGrupyZ->indeksGrupy][j] = r->Tpz;
        }
    }
    // Changing to the same or a later group costs 1 and changing to an earlier group costs 3; for
    // example from group 2 to group 0 gives 3.
    const int want[3][3] = {{1, 1, 1}, {3, 1, 1}, {3, 3, 1}};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) EXPECT_EQ(tpz[i][j], want[i][j]) << i << "->" << j;
    // Relation ids carry the 1-based position of the earlier group T of each pair.
    EXPECT_EQ(m->ListaGrupTpz[2]->ListaRelacjiTpz[0]->Id, "RTpz1");
    EXPECT_EQ(m->ListaGrupTpz[2]->ListaRelacjiTpz[1]->Id, "RTpz2");
    EXPECT_EQ(m->ListaGrupTpz[2]->ListaRelacjiTpz[2]->Id, "RTpz3");
    // For the pair of groups 0 and 2 the earlier group is 0, so the relation from group 2 held by
    // group 0 is also RTpz1.
    EXPECT_EQ(m->ListaGrupTpz[0]->ListaRelacjiTpz[2]->Id, "RTpz1");
    EXPECT_EQ(m->ListaGrupTpz[0]->ListaRelacjiTpz[2]->wGrupyZ, m->ListaGrupTpz[2].get());

    // Removing group 1 also removes every relation that starts from it in the remaining groups.
    m->UsunGrupe(1);
    ASSERT_EQ(m->ListaGrupTpz.size(), 2u);
    for (const auto& g : m->ListaGrupTpz) {
        EXPECT_EQ(g->ListaRelacjiTpz.size(), 2u);
        for (const auto& r : g->ListaRelacjiTpz) EXPECT_NE(r->wGrupyZ->Id, "GTpz2");
    }
    // An index past the end leaves the matrix unchanged.
    m->UsunGrupe(5);
    EXPECT_EQ(m->ListaGrupTpz.size(), 2u);
}

// ---------------------------------------------------------------- lookups

TEST_F(ProductionSystemTest, LookupsReturnFirstMatchAfterIdReassignment) {
    TStanowisko* a = sys().DodajStanowisko(nullptr, nullptr);
    TStanowisko* b = sys().DodajStanowisko(nullptr, nullptr);
    // A lookup on an empty or stale index rebuilds it from the list.
    EXPECT_EQ(sys().StanowiskoById("M2"), b);
    TStanowisko* c = sys().DodajStanowisko(nullptr, nullptr);
    c->Id = "M1";  // set right after adding, as the model builder does
    // With two workstations now called M1, the first one in list order wins.
    EXPECT_EQ(sys().StanowiskoById("M1"), a);
    // M3 is no longer found because c was renamed right after it was added.
    EXPECT_EQ(sys().StanowiskoById("M3"), nullptr);
    // The last element's Id changed after it was indexed.
    c->Id = "17";
    // A rename of the last element is seen without invalidation, since the newest element is
    // checked against its current Id.
    EXPECT_EQ(sys().StanowiskoById("17"), c);
    EXPECT_EQ(sys().StanowiskoById("M1"), a);
    // An older element renamed in place: the builder invalidates explicitly.
    a->Id = "X";
    sys().UniewaznijIndeksy();
    // After explicit invalidation the index is rebuilt, so the old Id of a no longer matches.
    EXPECT_EQ(sys().StanowiskoById("M1"), nullptr);
    EXPECT_EQ(sys().StanowiskoById("X"), a);
    b->Id = "17";
    sys().UniewaznijIndeksy();
    EXPECT_EQ(sys().StanowiskoById("17"), b);
    // An empty Id finds nothing.
    EXPECT_EQ(sys().StanowiskoById(""), nullptr);

    TPracownik* p1 = sys().DodajPracownika(nullptr, nullptr);
    // Worker lookups follow the same rules as workstation lookups: Pr2 does not exist yet.
    EXPECT_EQ(sys().PracownikById("Pr2"), nullptr);
    TPracownik* p2 = sys().DodajPracownika(nullptr, nullptr);
    p2->Id = "Pr1";
    EXPECT_EQ(sys().PracownikById("Pr1"), p1);
    EXPECT_EQ(sys().PracownikById("Pr2"), nullptr);
    // Czyszczenie empties every list, so all later lookups miss.
    sys().Czyszczenie();
    EXPECT_EQ(sys().PracownikById("Pr1"), nullptr);
    EXPECT_EQ(sys().StanowiskoById("X"), nullptr);
}

TEST_F(ProductionSystemTest, BuilderPatternLookupMissAddSetId) {
    std::vector<TStanowisko*> dodane;
    for (int i = 0; i < 300; ++i) {
        // 7 and 200 share no factor, so i from 0 to 199 gives 200 different ids and i from 200 on
        // repeats them: i=1 and i=201 both give "1007".
        const std::string id = std::to_string(1000 + (i * 7) % 200);  // repeats after 200
        TStanowisko* s = sys().StanowiskoById(id);
        if (!s) {
            s = sys().DodajStanowisko(nullptr, nullptr);
            s->Id = id;
            s->Nazwa = id;
            dodane.push_back(s);
        }
        // A hit must return the element created earlier under that Id, so exactly one workstation
        // exists per distinct id.
        EXPECT_EQ(s->Id, id);
    }
    EXPECT_EQ(sys().ListaStanowisk.size(), 200u);
    EXPECT_EQ(dodane.size(), 200u);
}

// Random edits against a plain linear search (the index must give the same element).
TEST_F(ProductionSystemTest, IndexMatchesLinearSearchOnRandomEdits) {
    std::mt19937 rng(4242);
    // Reference result: the first workstation in list order whose current Id matches.
    auto liniowo = [&](const std::string& id) -> TStanowisko* {
        for (const auto& s : sys().ListaStanowisk)
            if (s->Id == id) return s.get();
        return nullptr;
    };
    // Only 15 different ids, so duplicates and renames onto existing ids happen often.
    auto losoweId = [&] { return "I" + std::to_string(rng() % 15); };
    for (int krok = 0; krok < 5000; ++krok) {
        auto& l = sys().ListaStanowisk;
        switch (rng() % 6) {
            // Adds and renames the newest element without invalidating, as a builder does.
            case 0: sys().DodajStanowisko(nullptr, nullptr)->Id = losoweId(); break;
            case 1: sys().DodajStanowisko(nullptr, nullptr); break;
            case 2:
                // A copy from a random template is inserted in the middle of the list, shifting
                // later elements.
                if (!l.empty()) sys().DodajStanowisko(l[rng() % l.size()].get(), nullptr);
                break;
            case 3:
                // Renames the last element without invalidation, which the index must handle by
                // itself.
                if (!l.empty()) l.back()->Id = losoweId();
                break;
            case 4:
                if (!l.empty()) {
                    // Renaming an older element needs explicit invalidation before the next
                    // lookup.
                    l[rng() % l.size()]->Id = losoweId();
                    sys().UniewaznijIndeksy();
                }
                break;
            case 5:
                if (l.size() > 1) {
                    // Erasing changes positions, so the index is invalidated right after.
                    l.erase(l.begin() + static_cast<long>(rng() % l.size()));
                    sys().UniewaznijIndeksy();
                }
                break;
        }
        for (int q = 0; q < 3; ++q) {
            // Half the queries use generated default ids M0 to M39, so default numbering is
            // checked as well as the renamed ones.
            const std::string id = (rng() % 2) ? losoweId() : "M" + std::to_string(rng() % 40);
            ASSERT_EQ(sys().StanowiskoById(id), liniowo(id)) << "step " << krok << " id " << id;
        }
        // Clearing keeps the list small and also tests that lookups start empty and numbering
        // restarts after Czyszczenie.
        if (l.size() > 60) {
            sys().Czyszczenie();
        }
    }
}

// ---------------------------------------------------------------- periods

TEST_F(ProductionSystemTest, OwnPeriodDefaultsAndMerge) {
    TStanowisko* s = sys().DodajStanowisko(nullptr, Kal());
    // Own periods default to negative ones (Pozytywny false) named "Przerwa n" with both dates
    // zero.
    TOkres* p = s->DodajOkres(nullptr, s->ListaOkresowN);
    EXPECT_EQ(p->Id, "Prz1");
    EXPECT_EQ(p->Nazwa, "Przerwa 1");
    EXPECT_FALSE(p->Pozytywny);
    EXPECT_EQ(p->BgnDate, 0);
    EXPECT_EQ(p->EndDate, 0);
    p->SetKoniecInt(50, OS());
    // A template period copies its name and dates, but its Id is renumbered to Prz2.
    TOkres* q = s->DodajOkres(p, s->ListaOkresowN);
    EXPECT_EQ(q->Id, "Prz2");
    EXPECT_EQ(q->Nazwa, "Przerwa 1");
    EXPECT_EQ(q->EndDate, 50);

    ListaOkresow l;
    // Periods are added out of order; merging sorts them by start first.
    for (auto [b, e, n] : {std::tuple{40, 60, "c"}, std::tuple{0, 10, "a"}, std::tuple{10, 20, "b"}}) {
        TOkres* o = s->DodajOkres(nullptr, l);
        o->SetPoczatekInt(b, OS());
        o->SetKoniecInt(e, OS());
        o->Nazwa = n;
    }
    // Touching periods [0,10) and [10,20) merge into one ending at 20 with their names joined by
    // "/"; [40,60) stays separate.
    ZASOB::SumowanieOkresow(l, OS());
    ASSERT_EQ(l.size(), 2u);
    EXPECT_EQ(l[0]->Nazwa, "a/b");
    EXPECT_EQ(l[0]->EndDate, 20);
    EXPECT_EQ(l[1]->Nazwa, "c");
}

// ---------------------------------------------------------------- breaks

TEST_F(ProductionSystemTest, WorkstationWithoutBreaks) {
    TStanowisko* s = sys().DodajStanowisko(nullptr, Kal());
    // Calendar breaks must be built before the system's, since resource breaks are derived from
    // the calendar's lists.
    BazaKalendarzy().TworzenieListyPrzerw(OS().UstawieniaINI, &OS());
    // A workstation whose calendar has no periods and which has no own periods gets no breaks, and
    // the build still returns true.
    EXPECT_TRUE(sys().TworzenieListyPrzerw(&OS()));
    EXPECT_TRUE(s->PrzerwyWgStartu.empty());
    EXPECT_TRUE(s->ListaPrzerw.empty());
    EXPECT_TRUE(s->ListaOkresowNZbiorcza.empty());
}

TEST_F(ProductionSystemTest, CalendarBreakMergedWithOwnPeriod) {
    TKalendarz* k = Kal();
    k->KolorNaGancie = 0x00AA00;
    // A non-cyclic calendar break from 100 to 200, which the workstation's own period from 150 to
    // 300 overlaps.
    k->DodajNowyOkres("", false, 100, 200, k->ListaOkresowNiecykl);
    TStanowisko* s = sys().DodajStanowisko(nullptr, k);
    TOkres* own = s->DodajOkres(nullptr, s->ListaOkresowN);
    own->SetPoczatekInt(150, OS());
    own->SetKoniecInt(300, OS());
    TOkres* pusty = s->DodajOkres(nullptr, s->ListaOkresowN);  // start = end: ignored
    pusty->SetPoczatekInt(500, OS());
    pusty->SetKoniecInt(500, OS());
    TOkres* odwrocony = s->DodajOkres(nullptr, s->ListaOkresowN);  // start > end: ignored
    odwrocony->SetPoczatekInt(700, OS());
    odwrocony->SetKoniecInt(600, OS());
    BazaKalendarzy().TworzenieListyPrzerw(OS().UstawieniaINI, &OS());
    sys().TworzenieListyPrzerw(&OS());
    // Overlapping calendar and own periods become one break [100,300) whose description joins both
    // names with "/".
    EXPECT_EQ(Przerwy(*s), (std::vector<Przerwa>{{100, 300, "B.1", "Okres Niecykl. 1/Przerwa 1"}}));
    ASSERT_EQ(s->ListaPrzerw.size(), 1u);
    const TPrzerwa* p = s->ListaPrzerw[0].get();
    // t is the break's length: 300 - 100 = 200.
    EXPECT_EQ(p->t, 200);
    EXPECT_EQ(p->wStanowiska, s);
    // A break merged from several periods is not tied to any single period.
    EXPECT_EQ(p->wOkresu, nullptr);
    // The break takes its colour from the calendar.
    EXPECT_EQ(p->KolorNaGancie, 0x00AA00u);
    EXPECT_EQ(s->PrzerwyWgStartu[0], p);
    EXPECT_TRUE(OkresyRosnaceRozlaczne(s->ListaOkresowNZbiorcza));
}

TEST_F(ProductionSystemTest, BreakIdsRestartPerResourceAndRebuildsDoNotLeak) {
    TKalendarz* k = Kal();
    // A cyclic period from 480 to 960 repeated over two weeks; the expected breaks below are its
    // complement.
    k->DodajNowyOkres("", true, 480, 960, k->ListaOkresowCyklicznych);
    BazaKalendarzy().LiczbaTygodni = 2;
    TStanowisko* s1 = sys().DodajStanowisko(nullptr, k);
    TStanowisko* s2 = sys().DodajStanowisko(nullptr, k);
    TPracownik* p = sys().DodajPracownika(nullptr, k);
    TOkres* own = p->DodajOkres(nullptr, p->ListaOkresowN);  // a worker's own periods are not used
    own->SetPoczatekInt(500, OS());
    own->SetKoniecInt(600, OS());
    // Three rebuilds in a row must give the same lists, so each build replaces the earlier breaks
    // rather than adding to them.
    for (int run = 0; run < 3; ++run) {
        SCOPED_TRACE(run);
        BazaKalendarzy().TworzenieListyPrzerw(OS().UstawieniaINI, &OS());
        sys().TworzenieListyPrzerw(&OS());
        // With a week of 10080, the gap from 960 in week one runs into week two's leading gap
        // [10080,10560), so the two merge into one break ending at 10560.
        const std::vector<Przerwa> want = {
            {0, 480, "B.1", "Przerwa (0-480)"},
            {960, 10560, "B.2", "Przerwa (960-10080) + Przerwa (0-480)"},
            {11040, 20160, "B.3", "Przerwa (960-10080)"},
        };
        EXPECT_EQ(Przerwy(*s1), want);
        EXPECT_EQ(Przerwy(*s2), want);
        EXPECT_EQ(Przerwy(*p), want);
        // Breaks of a worker are not linked to any workstation.
        for (const auto& b : p->ListaPrzerw) EXPECT_EQ(b->wStanowiska, nullptr);
        // Three breaks for each of the three resources, nine in total, however many times the
        // lists were rebuilt.
        EXPECT_EQ(s1->ListaPrzerw.size() + s2->ListaPrzerw.size() + p->ListaPrzerw.size(), 9u);
        // The program's counter ends at 3, not 9, because numbering restarts for each resource.
        EXPECT_EQ(ProgramProdukcji().LiczbaInstancjiPrzerw, 3);
    }
    // Removing one resource's breaks leaves the others' breaks in place.
    s1->Przerwy_UsunWszystkie();
    // Removing one resource's breaks also resets the program's counter to zero.
    EXPECT_EQ(ProgramProdukcji().LiczbaInstancjiPrzerw, 0);
    EXPECT_TRUE(s1->PrzerwyWgStartu.empty());
    EXPECT_TRUE(s1->ListaPrzerw.empty());
    EXPECT_EQ(s2->PrzerwyWgStartu.size(), 3u);
    EXPECT_EQ(p->PrzerwyWgStartu.size(), 3u);
}

TEST_F(ProductionSystemTest, AddingOneBreak) {
    TStanowisko* s = sys().DodajStanowisko(nullptr, Kal());
    // Resetting the counter makes the next break B.1.
    ProgramProdukcji().LiczbaInstancjiPrzerw = 0;
    // Arguments are the workstation to link, start, length, description and colour; the end is
    // start plus length, 40 + 15 = 55.
    TPrzerwa* p = s->Przerwy_Dodaj(s, 40, 15, "opis", 0xABCDEF);
    EXPECT_EQ(p->Id, "B.1");
    EXPECT_EQ(p->t, 15);
    EXPECT_EQ(p->Opis, "opis");
    EXPECT_EQ(p->KolorNaGancie, 0xABCDEFu);
    EXPECT_EQ(p->tRozp, 40);
    EXPECT_EQ(p->tZak, 55);
    EXPECT_EQ(s->PrzerwyWgStartu.back(), p);
    // A break with no workstation linked still draws its number from the same counter.
    EXPECT_EQ(s->Przerwy_Dodaj(nullptr, 60, 5, "", 0)->Id, "B.2");
}

TEST_F(ProductionSystemTest, NeverAvailableCalendarGivesOneOpenBreak) {
    TKalendarz* k = Kal();
    // A calendar break covering all time, from 0 to MaxInt.
    k->DodajNowyOkres("", false, 0, MaxInt, k->ListaOkresowNiecykl);
    TStanowisko* s = sys().DodajStanowisko(nullptr, k);
    BazaKalendarzy().TworzenieListyPrzerw(OS().UstawieniaINI, &OS());
    sys().TworzenieListyPrzerw(&OS());
    ASSERT_EQ(s->PrzerwyWgStartu.size(), 1u);
    EXPECT_EQ(s->PrzerwyWgStartu[0]->tRozp, 0);
    EXPECT_EQ(s->PrzerwyWgStartu[0]->tZak, MaxInt);
    // The length of that break equals MaxInt because it starts at 0.
    EXPECT_EQ(s->ListaPrzerw[0]->t, MaxInt);
}

TEST_F(ProductionSystemTest, ResourceWithoutCalendarFailsWithoutCrashing) {
    sys().DodajStanowisko(nullptr, Kal());
    TStanowisko* bez = sys().DodajStanowisko(nullptr, nullptr);
    // A workstation without a calendar makes the build throw, and that workstation is left without
    // breaks.
    EXPECT_THROW(sys().TworzenieListyPrzerw(&OS()), BladDanych);
    EXPECT_TRUE(bez->PrzerwyWgStartu.empty());
    // Gives it the only calendar in the base, the one created by Kal() above.
    bez->wKalendarza = BazaKalendarzy().ListaKalendarzy[0].get();
    TPracownik* p = sys().DodajPracownika(nullptr, nullptr);
    // A worker without a calendar makes the build throw too.
    EXPECT_THROW(sys().TworzenieListyPrzerw(&OS()), std::runtime_error);
    p->wKalendarza = bez->wKalendarza;
    // With every resource given a calendar the build succeeds.
    EXPECT_TRUE(sys().TworzenieListyPrzerw(&OS()));
    // The description lists the resource's Id and name.
    EXPECT_NE(bez->Opis().find("M2, Nazwa: "), std::string::npos);
}

TEST_F(ProductionSystemTest, LocalSystemKeepsItsBreaks) {
    TKalendarz* k = Kal();
    k->DodajNowyOkres("", false, 0, 10, k->ListaOkresowNiecykl);
    BazaKalendarzy().TworzenieListyPrzerw(OS().UstawieniaINI, &OS());
    // A system built on the stack rather than the library's global one.
    TSystemProdukcyjny lokalny;
    TStanowisko* s = lokalny.DodajStanowisko(nullptr, k);
    EXPECT_TRUE(lokalny.TworzenieListyPrzerw(&OS()));
    ASSERT_EQ(s->PrzerwyWgStartu.size(), 1u);
    // A system without a program leaves its breaks unnamed and the program's counter alone.
    EXPECT_EQ(s->PrzerwyWgStartu[0]->Id, "");
    EXPECT_EQ(ProgramProdukcji().LiczbaInstancjiPrzerw, 0);
}

TEST_F(ProductionSystemTest, ClearingFreesEverything) {
    TKalendarz* k = Kal();
    k->DodajNowyOkres("", false, 0, 10, k->ListaOkresowNiecykl);
    BazaKalendarzy().TworzenieListyPrzerw(OS().UstawieniaINI, &OS());
    sys().DodajStanowisko(nullptr, k);
    TPracownik* p = sys().DodajPracownika(nullptr, k);
    TGrupaKompetencji* g = sys().DodajGrupeKompetencji(nullptr);
    // One competence in one group, so clearing has to free competences, groups and their links as
    // well.
    g->ListaKompetencji.push_back(p->DodajKompetencje(p, g, 1));
    sys().DodajMacierzTpz("m", 2);
    sys().TworzenieListyPrzerw(&OS());
    // One calendar break for each resource, two in total, before clearing.
    EXPECT_EQ(sys().ListaStanowisk[0]->PrzerwyWgStartu.size() + p->PrzerwyWgStartu.size(), 2u);
    sys().Czyszczenie();
    EXPECT_TRUE(sys().ListaStanowisk.empty());
    EXPECT_TRUE(sys().ListaPracownikow.empty());
    EXPECT_TRUE(sys().ListaGrupKompetencji.empty());
    EXPECT_TRUE(sys().ListaMacierzyTpz.empty());
    // After clearing, workstation numbering starts again from M1.
    EXPECT_EQ(sys().DodajStanowisko(nullptr, k)->Id, "M1");
}

TEST_F(ProductionSystemTest, Descriptions) {
    TKalendarz* k = Kal();
    TStanowisko* s = sys().DodajStanowisko(nullptr, k);
    s->Nazwa = "Piła";
    s->Kod = "K";
    s->Workcenter = "G";
    // rfind with position 0 checks that the description starts with the given text; the Workcenter
    // is shown under the label "Gniazdo".
    EXPECT_EQ(s->Opis().rfind("M1, Nazwa: Piła, Kod: K, Gniazdo: G, Kalendarz: " + k->Nazwa, 0), 0u);
    TPracownik* p = sys().DodajPracownika(nullptr, k);
    EXPECT_EQ(p->Opis().rfind("Pr1, Nazwa: ", 0), 0u);
    TGrupaKompetencji* g = sys().DodajGrupeKompetencji(nullptr);
    EXPECT_EQ(g->Opis().rfind("GrPr1, Nazwa: Gr. Kompetencji", 0), 0u);
    // A competence's description names its worker and group by Id.
    EXPECT_EQ(p->DodajKompetencje(p, g, 1)->Opis().rfind("Kp1, Pracownik: Pr1, Grupa: GrPr1", 0), 0u);
}

}  // namespace
}  // namespace zorv
