// Occupancy kept up to date box by box and group occupancy read as views give exactly
// what rebuilding every list for every box gives.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "control/controller.h"
#include "control/globals.h"
#include "engine/harm.h"
#include "control/intake.h"
#include "knowledge/history.h"
#include "model/production_program.h"

namespace zorv {
namespace {

// ------------------------------------------------------------------ views

// A view of member lists equals the list that adding the members' slots of the moment
// it was taken to one cleared list gives: intervals, counts, flags and the slot counts
// at every cut point (checked by taking a slot off both), walked forwards, backwards
// and from any time; slots added to the members afterwards are not seen.
TEST(OccupancyView, EqualsTheListBuiltFromTheSlotsOfItsMoment) {
    for (unsigned ziarno = 1; ziarno <= 60; ++ziarno) {
        SCOPED_TRACE(ziarno);
        std::mt19937 rng(ziarno);
        auto los = [&](int a, int b) { return std::uniform_int_distribution<int>(a, b)(rng); };
        auto slot = [&] {
            int32_t a = los(-5, 200);
            return TWpisZajetosci{a, a + los(-3, 40), los(1, 2), los(0, 3) == 0};
        };
        const int m = los(0, 3);
        std::vector<ListaZajetosci> czlony(static_cast<size_t>(m));
        ListaZajetosci oczekiwana;
        std::vector<TWpisZajetosci> przedWidokiem;
        for (auto& l : czlony)
            for (int k = los(0, 25); k > 0; --k) {
                TWpisZajetosci w = slot();
                l.DodajSlot(w.a, w.b, w.ile, w.kalendarz);
                oczekiwana.DodajSlot(w.a, w.b, w.ile, w.kalendarz);
                przedWidokiem.push_back(w);
            }
        std::vector<const ListaZajetosci*> wsk;
        for (const auto& l : czlony) wsk.push_back(&l);
        WidokZajetosci widok = WidokZajetosci::Suma(wsk);
        // Slots added after the view was taken.
        for (auto& l : czlony)
            for (int k = los(0, 4); k > 0; --k) {
                TWpisZajetosci w = slot();
                l.DodajSlot(w.a, w.b, w.ile, w.kalendarz);
            }

        ListaZajetosci zbudowana = widok.Zbuduj();
        ASSERT_TRUE(zbudowana == oczekiwana);
        EXPECT_EQ(widok.Rozmiar(), static_cast<int64_t>(oczekiwana.Rozmiar()));
        EXPECT_LE(widok.RozmiarCoNajmniej(), widok.Rozmiar());
        // The slot counts at the cut points: taking a slot off gives the same list.
        if (!przedWidokiem.empty()) {
            const TWpisZajetosci& w = przedWidokiem[static_cast<size_t>(los(0, int(przedWidokiem.size()) - 1))];
            zbudowana.UsunSlot(w.a, w.b, w.ile, w.kalendarz);
            oczekiwana.UsunSlot(w.a, w.b, w.ile, w.kalendarz);
            EXPECT_TRUE(zbudowana == oczekiwana);
            oczekiwana.DodajSlot(w.a, w.b, w.ile, w.kalendarz);
        }
        // Backwards from the last interval.
        KursorWidoku k(widok);
        const auto& L = oczekiwana.Przedzialy();
        ASSERT_TRUE(k.Ustaw(MaxInt - 1));
        for (size_t i = L.size(); i-- > 0;) {
            EXPECT_EQ(k.Biezacy(), L[i]) << i;
            EXPECT_EQ(k.Poprzedni(), i > 0);
        }
        // From any time.
        for (int n = 0; n < 20; ++n) {
            int32_t t = los(0, 260);
            ASSERT_TRUE(k.Ustaw(t));
            EXPECT_EQ(k.Biezacy(), L[oczekiwana.Indeks(t)]) << t;
        }
    }
}

// ------------------------------------------------------------------ placement

struct Pudelko {
    size_t zlecenie, pole;
    int32_t start, koniec, tj, tpz, poz;
    bool ustawione;
    std::vector<std::tuple<std::string, int32_t, int32_t, int, int32_t, int32_t>> sloty;
    bool operator==(const Pudelko&) const = default;
};

struct Przebieg {
    std::vector<std::tuple<int32_t, int32_t, bool>> odpowiedzi;  // TBegin, TEnd, CzasyOK per call
    std::vector<Pudelko> pudelka;
    size_t ustawionych = 0;
};

std::string Dokument() {
    std::ifstream f(std::string(ZORV_TEST_DATA) + "/model_plant_200.json", std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

// Places the boxes of the first `zlecen` orders of the committed plant document one by
// one: most orders forwards, each box no earlier than the end of the previous one, every
// fourth order backwards from the plant's horizon, each box ending by the start of the
// next one; a test call before every fifth box.
Przebieg Uloz(const std::string& dokument, size_t zlecen, bool referencja) {
    Przebieg wynik;
    InitLibrary();
    DaneWejscioweJSON_Wczytaj(dokument);
    auto& ini = OS().UstawieniaINI;
    ini.NiezgodnoscPokryciaTerminowWGrupachZasobow = 100;
    std::unique_ptr<THarm_RS> wh = Historia().UtworzHarmonogramRS(nullptr);
    wh->PelnaOdbudowaZajetosci = referencja;
    const int32_t horyzont = OS().CorvaneDataStop;
    size_t n = 0;
    auto zapisz = [&](const DWIE_LICZBY& r) { wynik.odpowiedzi.emplace_back(r.TBegin, r.TEnd, r.CzasyOK); };
    for (size_t zi = 0; zi < std::min(zlecen, wh->ListaHZlecen.size()); ++zi) {
        for (auto& pr : wh->ListaHZlecen[zi]->ListaHProcesow) {
            std::vector<THPole*> pola;
            for (auto& b : pr->ListaHPol) pola.push_back(b.get());
            if (zi % 4 == 3) {
                int32_t granica = horyzont;
                for (size_t i = pola.size(); i-- > 0;) {
                    THPole* b = pola[i];
                    if (!b->Ustawione) {
                        if (++n % 5 == 0) zapisz(wh->WstawHPoleWsteczDoGrupyZasobow(b, true, false, granica));
                        zapisz(wh->WstawHPoleWsteczDoGrupyZasobow(b, false, false, granica));
                        OS().Stop = false;
                    }
                    if (b->Ustawione) granica = std::min(granica, b->ustalonyTRozp);
                }
            } else {
                int32_t koniec = 0;
                for (THPole* b : pola) {
                    if (!b->Ustawione) {
                        if (++n % 5 == 0) zapisz(wh->WstawHPoleWPrzodDoGrupyZasobow(b, true, koniec, 0));
                        zapisz(wh->WstawHPoleWPrzodDoGrupyZasobow(b, false, koniec, 0));
                        OS().Stop = false;
                    }
                    if (b->Ustawione) koniec = std::max(koniec, b->tZak);
                }
            }
        }
    }
    for (size_t zi = 0; zi < wh->ListaHZlecen.size(); ++zi)
        for (auto& pr : wh->ListaHZlecen[zi]->ListaHProcesow)
            for (size_t bi = 0; bi < pr->ListaHPol.size(); ++bi) {
                const THPole* b = pr->ListaHPol[bi].get();
                Pudelko p{zi, bi, b->ustalonyTRozp, b->tZak, b->tjZuzyty, b->tpzZuzyty, b->PozWstaw, b->Ustawione, {}};
                for (const TUzupelnienieHPola* u : b->ListaUzupelnien)
                    for (const auto& t : u->ListaZajmowanychTerminow)
                        p.sloty.emplace_back(u->wHZasob ? u->wHZasob->Id : std::string(), t.Trozp, t.Tzak, t.Typ,
                                             t.tjZuzyty, t.Poj_Zajeta);
                wynik.ustawionych += b->Ustawione ? 1 : 0;
                wynik.pudelka.push_back(std::move(p));
            }
    // The lists kept up to date are the rebuilt ones.
    if (!referencja) {
        for (auto& s : wh->ListaHStanowisk) {
            wh->OdswiezZajetosc(s.get());
            ListaZajetosci kept = s->Zajetosc;
            s->BudujListeZajetosci();
            EXPECT_TRUE(kept == s->Zajetosc) << s->Id;
        }
    }
    wh.reset();
    ShutdownLibrary();
    return wynik;
}

TEST(PlacementScaling, IncrementalListsGiveTheResultsOfFullRebuilds) {
    const std::string dokument = Dokument();
    ASSERT_FALSE(dokument.empty());
    Przebieg szybki = Uloz(dokument, 45, false);
    Przebieg wzorcowy = Uloz(dokument, 45, true);
    EXPECT_GT(szybki.ustawionych, 300u);
    ASSERT_EQ(szybki.odpowiedzi.size(), wzorcowy.odpowiedzi.size());
    for (size_t i = 0; i < szybki.odpowiedzi.size(); ++i) EXPECT_EQ(szybki.odpowiedzi[i], wzorcowy.odpowiedzi[i]) << i;
    ASSERT_EQ(szybki.pudelka.size(), wzorcowy.pudelka.size());
    for (size_t i = 0; i < szybki.pudelka.size(); ++i)
        EXPECT_TRUE(szybki.pudelka[i] == wzorcowy.pudelka[i])
            << "order " << szybki.pudelka[i].zlecenie << " box " << szybki.pudelka[i].pole;
}

}  // namespace
}  // namespace zorv
