// Schedule history: schedules from the program and from other schedules,
// transfer batches, break boxes, digests, numbering and emptying.
#include <gtest/gtest.h>

#include "util/md5.h"
#include "knowledge_test_model.h"

namespace zorv {
namespace {

using testmodel::KnowledgeFixture;
using testmodel::Pole;
using testmodel::Uloz;

// MD5Hex is checked against fixed pairs of text and expected digest, written as 32 upper-case hex
// digits; SCOPED_TRACE names the input text when a case fails.
TEST(HistoryMD5, Rfc1321TestSuite) {
    struct Case {
        const char* tekst;
        const char* md5;
    };
    static const Case cases[] = {
        {"", "D41D8CD98F00B204E9800998ECF8427E"},
        {"a", "0CC175B9C0F1B6A831C399E269772661"},
        {"abc", "900150983CD24FB0D6963F7D28E17F72"},
        {"message digest", "F96B697D7CB7938D525A2F31AAF161D0"},
        {"abcdefghijklmnopqrstuvwxyz", "C3FCD3D76192E4007DFB496CCA67E13B"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "D174AB98D277D9F5A5611C2C9F419D9F"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57EDF4A22BE3C955AC49DA2E2107B67A"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tekst);
        EXPECT_EQ(MD5Hex(c.tekst), c.md5);
    }
}

// The fixture holds two workstations and one process of two operations: the first runs on s1,
// where the box description later shows t:10 and tpz:2, and the second runs on s2 with 20.
class History : public KnowledgeFixture {
   protected:
    void SetUp() override {
        KnowledgeFixture::SetUp();
        s1 = m->Stanowisko();
        s2 = m->Stanowisko();
        pt = m->Proces({{s1, 10, 2, 5}, {s2, 20}});
    }
    TStanowisko *s1 = nullptr, *s2 = nullptr;
    TProcesTech* pt = nullptr;
};

// With batch flow (RodzajPrzeplywu 2), 10 pieces in batches of 4 become three schedule orders of
// 4, 4 and 2 pieces, numbered 1 to 3, and all of them point back to the same production order.
TEST_F(History, TransferBatchesOfFourFromTenPieces) {
    TZlecenieProd* z = m->Zlecenie({pt}, 0, 100, 'p', 10);
    z->RodzajPrzeplywu = 2;
    z->LiczbaSztuk_wPartii = 4;
    auto wh = NowyHarmonogram();
    ASSERT_EQ(wh->ListaHZlecen.size(), 3u);
    const int32_t sztuki[] = {4, 4, 2};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(wh->ListaHZlecen[i]->LiczbaSztuk, sztuki[i]);
        EXPECT_EQ(wh->ListaHZlecen[i]->NrPartiiTr, i + 1);
        EXPECT_EQ(wh->ListaHZlecen[i]->wZleceniaP, z);
    }
    // Every processing time of the batch's boxes scales with its pieces.
    EXPECT_EQ(Pole(wh->ListaHZlecen[2].get(), 1)->tTrwania(false), 40);
}

// Order a has 8 pieces, so it splits exactly into two batches of 4, numbered 1 and 2, with no
// remainder batch. Order b uses flow kind 1 and is not split: its one schedule order keeps all 10
// pieces with batch number 1, which makes 3 entries in all.
TEST_F(History, ExactBatchesAndOtherFlowKinds) {
    TZlecenieProd* a = m->Zlecenie({pt}, 0, 100, 'p', 8);
    a->RodzajPrzeplywu = 2;
    a->LiczbaSztuk_wPartii = 4;
    TZlecenieProd* b = m->Zlecenie({pt}, 0, 100, 'p', 10);
    b->RodzajPrzeplywu = 1;
    b->LiczbaSztuk_wPartii = 4;
    auto wh = NowyHarmonogram();
    ASSERT_EQ(wh->ListaHZlecen.size(), 3u);
    EXPECT_EQ(wh->ListaHZlecen[1]->NrPartiiTr, 2);
    EXPECT_EQ(wh->ListaHZlecen[2]->LiczbaSztuk, 10);
    EXPECT_EQ(wh->ListaHZlecen[2]->NrPartiiTr, 1);
}

// The 'n' order gets no schedule order, while 'p' and 'b' keep their creation order. A later
// correction pass adds nothing for orders that are already present.
TEST_F(History, OrdersWithStatusNGetNoScheduleOrder) {
    m->Zlecenie({pt}, 0, 100, 'n');
    TZlecenieProd* p = m->Zlecenie({pt}, 0, 100, 'p');
    TZlecenieProd* b = m->Zlecenie({pt}, 0, 100, 'b');
    auto wh = NowyHarmonogram();
    ASSERT_EQ(wh->ListaHZlecen.size(), 2u);
    EXPECT_EQ(wh->ListaHZlecen[0]->wZleceniaP, p);
    EXPECT_EQ(wh->ListaHZlecen[1]->wZleceniaP, b);
    EXPECT_TRUE(Historia().KorektaListyHZlecen(*wh));
    EXPECT_EQ(wh->ListaHZlecen.size(), 2u);
}

// NowyHarmonogram gives one schedule workstation per workstation, in model order, each linked back
// to the schedule. Only KomentarzH gets a text; the validity bounds and the ending event stay at
// zero or null.
TEST_F(History, NewScheduleHasResourcesAndDefaults) {
    m->Zlecenie({pt}, 0, 100);
    auto wh = NowyHarmonogram();
    ASSERT_EQ(wh->ListaHStanowisk.size(), 2u);
    EXPECT_EQ(wh->ListaHStanowisk[0]->wStanowiska, s1);
    EXPECT_EQ(wh->ListaHStanowisk[0]->wh, wh.get());
    EXPECT_EQ(wh->KomentarzH, "schedule");
    EXPECT_TRUE(wh->KomentarzKrotki.empty());
    EXPECT_TRUE(wh->NazwaAlgorytmu.empty());
    EXPECT_EQ(wh->ObowiazujeOd, 0);
    EXPECT_EQ(wh->ObowiazujeDo, 0);
    EXPECT_EQ(wh->wZdarzeniaKonczacego, nullptr);
}

// The orders created after the schedule are appended by KorektaListyHZlecen, and the 'n' order is
// skipped. Unlike NowyHarmonogram, the batches it adds (4, 4, 2) all carry batch number 1. With
// the first order's 1 piece and the other order's 3 pieces, that makes 5 entries.
TEST_F(History, MissingOrdersAreAddedWithoutBatchNumbers) {
    m->Zlecenie({pt}, 0, 100);
    auto wh = NowyHarmonogram();
    TZlecenieProd* nowe = m->Zlecenie({pt}, 0, 100, 'p', 10);
    nowe->RodzajPrzeplywu = 2;
    nowe->LiczbaSztuk_wPartii = 4;
    TZlecenieProd* inne = m->Zlecenie({pt}, 0, 100, 'p', 10);
    inne->LiczbaSztuk_wPartii = 3;  // not batch flow: one order of the batch size
    m->Zlecenie({pt}, 0, 100, 'n');
    EXPECT_TRUE(Historia().KorektaListyHZlecen(*wh));
    ASSERT_EQ(wh->ListaHZlecen.size(), 5u);
    const int32_t sztuki[] = {1, 4, 4, 2, 3};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(wh->ListaHZlecen[i]->LiczbaSztuk, sztuki[i]) << i;
        EXPECT_EQ(wh->ListaHZlecen[i]->NrPartiiTr, 1) << i;
    }
}

TEST_F(History, BreakBoxesAreCopiedOntoEveryScheduleWorkstation) {
    auto przerwa = std::make_unique<TPrzerwa>();
    przerwa->t = 30;
    przerwa->Opis = "przerwa";
    przerwa->wStanowiska = s1;
    przerwa->tRozp = 100;
    przerwa->tZak = 130;
    // The start-ordered list keeps only a raw pointer, and ListaPrzerw owns the break. The pointer
    // must be taken with get() before the move, which leaves przerwa empty.
    s1->PrzerwyWgStartu.push_back(przerwa.get());
    s1->ListaPrzerw.push_back(std::move(przerwa));

    m->Zlecenie({pt}, 0, 100);
    // The break on s1 becomes one placed box from 100 to 130 on the first schedule workstation
    // only, so s2's list stays empty.
    auto wh = NowyHarmonogram();
    THStanowisko* hs = wh->ListaHStanowisk[0].get();
    ASSERT_EQ(hs->ListaHPol.size(), 1u);
    THPole* p = hs->ListaHPol[0];
    EXPECT_TRUE(p->JestPrzerwa());
    EXPECT_TRUE(p->Ustawione);
    EXPECT_EQ(p->wHStanowiska, hs);
    EXPECT_EQ(p->ustalonyTRozp, 100);
    EXPECT_EQ(p->tZakonczenia(), 130);
    EXPECT_TRUE(wh->ListaHStanowisk[1]->ListaHPol.empty());

    // A copy carries its own break boxes, and its order boxes are not doubled.
    Uloz(*wh, Pole(wh->ListaHZlecen[0].get(), 0), 0, 10);
    // In the copy, the order box placed at 0–10 sorts ahead of the break at 100. That gives
    // exactly two boxes, so the break is not doubled and the order box is present once.
    auto kopia = Historia().UtworzHarmonogramRS(wh.get());
    THStanowisko* ks = kopia->ListaHStanowisk[0].get();
    ASSERT_EQ(ks->ListaHPol.size(), 2u);
    EXPECT_FALSE(ks->ListaHPol[0]->JestPrzerwa());  // the order box, sorted by start
    EXPECT_TRUE(ks->ListaHPol[1]->JestPrzerwa());
    // The copy's break box is a new object, not the source schedule's box.
    EXPECT_NE(ks->ListaHPol[1], p);
}

TEST_F(History, CopyKeepsTheSourceFieldsAndDigest) {
    m->Zlecenie({pt}, 0, 100);
    auto wh = NowyHarmonogram();
    // Boxes left unplaced: a copied box carries no supplements, so a placed one would
    // describe a different end in the copy.
    wh->ListaHZlecen[0]->MetodaHarm = 'F';
    // With method 'F', the start of 5 stays in the box and reaches the digest text.
    Pole(wh->ListaHZlecen[0].get(), 0)->SettRozp(5);
    wh->NazwaAlgorytmu = "EDD";
    wh->Nr = 3;
    wh->NrHist = 1;
    wh->Uwagi = "<br>uwaga";
    wh->ObowiazujeDo = 77;
    wh->CzesciowoUlozony = true;
    // The copy must point HPoleOddzielone at its own matching box, the second box of its first
    // order, not at the source's box.
    wh->HPoleOddzielone = Pole(wh->ListaHZlecen[0].get(), 1);
    // The digest is set before copying, so the copy must carry the same string rather than leave
    // it empty.
    wh->SetMD5();
    auto kopia = Historia().UtworzHarmonogramRS(wh.get());
    EXPECT_EQ(kopia->NazwaAlgorytmu, "EDD");
    EXPECT_EQ(kopia->Nr, 3);
    EXPECT_EQ(kopia->NrHist, 1);
    EXPECT_EQ(kopia->Uwagi, "<br>uwaga");
    EXPECT_EQ(kopia->ObowiazujeDo, 77);
    EXPECT_TRUE(kopia->CzesciowoUlozony);
    EXPECT_EQ(kopia->HPoleOddzielone, Pole(kopia->ListaHZlecen[0].get(), 1));
    ASSERT_EQ(kopia->MD5str.size(), 32u);
    EXPECT_EQ(kopia->MD5str, wh->MD5str);
    EXPECT_TRUE(THistoriaRS::IdentyczneHarmonogramy(*kopia, *wh));
}

// Both schedules place the same boxes: the first order at 0–10 on s1 and 10–30 on s2, the second
// at 10–20 and 30–50. Equal placements give equal digests, and the digest is the MD5 of OpisDoMD5.
TEST_F(History, EqualSchedulesHaveEqualDigestsAndAStartChangesIt) {
    m->Zlecenie({pt}, 0, 100);
    m->Zlecenie({pt}, 0, 100);
    auto a = NowyHarmonogram();
    auto b = NowyHarmonogram();
    for (auto* wh : {a.get(), b.get()}) {
        Uloz(*wh, Pole(wh->ListaHZlecen[0].get(), 0), 0, 10);
        Uloz(*wh, Pole(wh->ListaHZlecen[0].get(), 1), 10, 30);
        Uloz(*wh, Pole(wh->ListaHZlecen[1].get(), 0), 10, 20);
        Uloz(*wh, Pole(wh->ListaHZlecen[1].get(), 1), 30, 50);
        wh->SetMD5();
    }
    EXPECT_EQ(a->MD5str, b->MD5str);
    EXPECT_EQ(a->MD5str, MD5Hex(a->OpisDoMD5()));
    EXPECT_TRUE(THistoriaRS::IdentyczneHarmonogramy(*a, *b));

    // Moving one start from 10 to 11 changes both the digest and the identity check.
    Pole(b->ListaHZlecen[1].get(), 0)->SettRozp(11);
    b->SetMD5();
    EXPECT_NE(a->MD5str, b->MD5str);
    EXPECT_FALSE(THistoriaRS::IdentyczneHarmonogramy(*a, *b));
}

TEST_F(History, ShortDescriptionOfABox) {
    TZlecenieProd* z = m->Zlecenie({pt}, 0, 100, 'p', 3);
    z->Id = "17";
    pt->Id = "PT5";
    auto wh = NowyHarmonogram();
    THZlecenie* hz = wh->ListaHZlecen[0].get();
    hz->MetodaHarm = 'F';
    THPole* p = Pole(hz, 0);
    // The box is placed from 40 to 70. The description shows tTrw:30, which is t 10 times 3
    // pieces, and at time 0, before the start, the state is Oczekuje.
    Uloz(*wh, p, 40, 70);
    p->tjZuzyty = 30;
    const TOperacjaTech* op = p->wOperacjiZ->wOperacjiTech;
    const std::string oczekiwany = "Operacja: 17/1,PT5," + op->Id + ",nr1, " + s1->Id +
                                   "(F), tRozp:40, tZak:70, tpz:2, t:10, szt:3, tTrw:30, tpzRed:0, tjRed:0, "
                                   "tjZuzyty:30, tpzZuzyty:0, Nast_%:100, Nast_Opozn:0, Nast_OperOd:2147483647, U, "
                                   "Stan: Oczekuje";
    EXPECT_EQ(p->OpisShort(0), oczekiwany);
    // At time 50, between start 40 and end 70, the box is Realizowana. W and /U reflect Wstrzymane
    // set and Ustawione cleared, and at exactly 70 the box already counts as Zakończona.
    p->Wstrzymane = true;
    p->Ustawione = false;
    EXPECT_NE(p->OpisShort(50).find(", W, /U, Stan: Realizowana"), std::string::npos);
    EXPECT_NE(p->OpisShort(70).find("Stan: Zakończona"), std::string::npos);
    // The digest text is every box of every process of every order, concatenated.
    EXPECT_EQ(wh->OpisDoMD5(), Pole(hz, 0)->OpisShort(0) + Pole(hz, 1)->OpisShort(0));
}

TEST_F(History, NumberingTheCurrentList) {
    // The bare call must leave BLH empty; only the second call, after the lists are filled, is
    // expected to return true.
    BazaAlgorytmow().Numerowanie();  // an empty list: nothing happens
    EXPECT_TRUE(Historia().BLH.empty());
    m->Zlecenie({pt}, 0, 100);
    Historia().HistoriaZmianHarmonogramu.push_back(NowyHarmonogram());
    for (int i = 0; i < 3; ++i) Historia().BLH.push_back(NowyHarmonogram());
    // The three schedules are numbered 1, 2, 3 in list order, and each gets NrHist 1 while the
    // change history holds one entry.
    EXPECT_TRUE(BazaAlgorytmow().Numerowanie());
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Historia().BLH[i]->Nr, i + 1);
        EXPECT_EQ(Historia().BLH[i]->NrHist, 1);
    }
}

TEST_F(History, ReferenceScheduleAndCurrentList) {
    THistoriaRS& h = Historia();
    // The reference schedule is the last entry of the change history, or null while that history
    // is empty.
    EXPECT_EQ(h.HarmonogramOdniesienia(), nullptr);
    h.HistoriaZmianHarmonogramu.push_back(NowyHarmonogram());
    h.HistoriaZmianHarmonogramu.push_back(NowyHarmonogram());
    EXPECT_EQ(h.HarmonogramOdniesienia(), h.HistoriaZmianHarmonogramu.back().get());

    h.BLH.push_back(NowyHarmonogram());
    h.WyswietlanyHarmonogram = h.BLH[0].get();
    THarm_RS* stary = h.BLH[0].get();
    std::vector<std::unique_ptr<THarm_RS>> nowa;
    nowa.push_back(NowyHarmonogram());
    THarm_RS* nowy = nowa[0].get();
    // SetBiezacaListaHarmonogramow hands back the old list, so the caller takes ownership of it,
    // and installs the new one. The displayed schedule pointed into the old list, so it is reset
    // to null.
    auto poprzednia = h.SetBiezacaListaHarmonogramow(std::move(nowa));
    ASSERT_EQ(poprzednia.size(), 1u);
    EXPECT_EQ(poprzednia[0].get(), stary);
    ASSERT_EQ(h.BLH.size(), 1u);
    EXPECT_EQ(h.BLH[0].get(), nowy);
    EXPECT_EQ(h.WyswietlanyHarmonogram, nullptr);  // it left the history
}

TEST_F(History, EmptyingLeavesNoScheduleAndNoChoice) {
    THistoriaRS& h = Historia();
    m->Zlecenie({pt}, 0, 100);
    h.BLH.push_back(NowyHarmonogram());
    h.BLH.push_back(NowyHarmonogram());
    h.ListaHarmonogramowTymczasowa2.push_back(h.BLH[0].get());
    h.ListaHarmonogramowTymczasowaRandom.push_back(NowyHarmonogram());
    h.HistoriaZmianHarmonogramu.push_back(NowyHarmonogram());
    h.WyswietlanyHarmonogram = h.BLH[1].get();
    // Czyszczenie empties every list, including ListaHarmonogramowTymczasowa2, whose raw pointer
    // referred into BLH, and it resets the displayed schedule.
    h.Czyszczenie();
    EXPECT_TRUE(h.BLH.empty());
    EXPECT_EQ(h.WyswietlanyHarmonogram, nullptr);
    EXPECT_TRUE(h.ListaHarmonogramowTymczasowa2.empty());
    EXPECT_TRUE(h.ListaHarmonogramowTymczasowaRandom.empty());
    EXPECT_TRUE(h.HistoriaZmianHarmonogramu.empty());
}

}  // namespace
}  // namespace zorv
