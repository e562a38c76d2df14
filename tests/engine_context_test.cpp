// The engine on a planning context of its own: the model built into local containers, a
// context made by hand, schedules laid out and built with no library state loaded, several
// at once on separate threads; and the schedule the library's list rule gives is the same.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "control/controller.h"
#include "control/globals.h"
#include "control/intake.h"
#include "engine/harm.h"
#include "engine/planning_context.h"
#include "engine/schedule.h"
#include "exchange/json_form.h"
#include "exchange/records.h"
#include "knowledge/history.h"
#include "model/calendars.h"
#include "model/production_program.h"
#include "model/production_system.h"
#include "test_documents.h"
#include "util/run_control.h"

namespace zorv {
namespace {

using test_documents::Plik;

// The static model of an input document in containers of its own, prepared as a
// generation prepares the library's model (library-mode settings, breaks built).
struct ModelWlasny {
    TBazaKalendarzy kalendarze;
    TSystemProdukcyjny system;
    TProgramProdukcji program;
    Ustawienia_INI ustawienia;

    explicit ModelWlasny(const TDaneWejsciowe& dane) {
        system.wProgramu = &program;
        const SkladnikiModelu m{kalendarze, system, program, nullptr};
        PodstawaCzasu minuty;
        minuty.czas_zero = EncodeDateTime(DateParts{2026, 1, 5, 0, 0, 0, 0});
        minuty.jedn_czasu = J_C{2, 1};
        m.UstawPodstaweCzasu(minuty);
        TKalendarz* domyslny = kalendarze.DodajKalendarz(nullptr);
        domyslny->KopiujOkres_DodajPozytywny(nullptr, domyslny->ListaOkresowCyklicznych);
        kalendarze.DaneZ_JSON_Corvane(dane, m);
        system.DaneZ_JSON_Corvane(dane, m);
        program.ProcesyT_JSON_Corvane(dane);
        program.ProcesyT_Corvane_UzupelnianieStruktur(dane, m);
        program.ZleceniaP_JSON_Corvane(dane, m);
        program.PrzeliczDaty();
        ustawienia.UseHRPlanning = true;
        ustawienia.UseCalendars = true;
        ustawienia.UseSetupTimes = true;
        ustawienia.OkresPozytywnyZaKalendarzem = false;
        ustawienia.MetodaSortowaniaProcesowPoprzednikow = "MaxTOstOp";
        ustawienia.SposobWyboruWariantuOperacji = 1;
        ustawienia.OpcjaPriorytetuZasobuKtoryByl = 1;
        ustawienia.CzasProporcjonalnyDoLiczbyZasobow_ObcinanieCzasowDoNajszybszejGrupy = false;
        kalendarze.LiczbaTygodni = 5;
        program.SprawdzanieZasobow();
        program.WyznMinimalnychWskaznikow();
        kalendarze.TworzenieListyPrzerw(ustawienia, nullptr);
        system.TworzenieListyPrzerw(nullptr);
    }

    std::shared_ptr<KontekstPlanowania> Kontekst(ObslugaObliczen* obsluga) {
        auto k = std::make_shared<KontekstPlanowania>();
        k->UstawieniaINI = ustawienia;
        k->Czas = program.Podstawa;
        k->WymusBackward = true;
        k->Program = &program;
        k->System = &system;
        k->Kalendarze = &kalendarze;
        k->Obsluga = obsluga;
        return k;
    }
};

// Start and end of every box of every order, in order and box order.
using Uklad = std::vector<std::tuple<std::string, int32_t, int32_t, bool>>;
Uklad UkladHarmonogramu(const THarm_RS& wh) {
    Uklad u;
    for (const auto& z : wh.ListaHZlecen)
        for (const auto& p : z->ListaHProcesow)
            for (const auto& b : p->ListaHPol)
                u.emplace_back(z->wZleceniaP ? z->wZleceniaP->Id : "", b->ustalonyTRozp, b->tZak, b->Ustawione);
    return u;
}

Uklad ZbudujBezBiblioteki(ModelWlasny& model, ObslugaObliczen& obsluga) {
    auto wh = THarm_RS::ZProgramu(model.Kontekst(&obsluga));
    wh->ReHarmonogramowanie(true);
    return UkladHarmonogramu(*wh);
}

TEST(EngineOwnContext, BuildsSchedulesWithoutTheLibraryAlsoOnSeveralThreads) {
    ASSERT_FALSE(LibraryInitialised());
    // ft06: one workstation per operation; plant30: groups of several resources, calendars
    // with free times, relations between operations and operations the host planned.
    for (const char* plik : {"plant30.json", "ft06.json"}) {
        SCOPED_TRACE(plik);
        const std::unique_ptr<TDaneWejsciowe> dane = json::CzytajDaneWejsciowe(Plik(plik));
        ASSERT_TRUE(dane);
        ModelWlasny model(*dane);
        ObslugaBezHosta obsluga;
        const Uklad wzor = ZbudujBezBiblioteki(model, obsluga);
        ASSERT_FALSE(wzor.empty());
        size_t ustawione = 0;
        for (const auto& [zlecenie, start, koniec, jest] : wzor) {
            EXPECT_LE(start, koniec) << zlecenie;
            ustawione += jest;
        }
        EXPECT_GT(ustawione, wzor.size() / 2);

        // Four schedules of the same context at the same time: each reads the shared
        // context and model only, so each comes out as the one built alone.
        std::vector<Uklad> wyniki(4);
        std::vector<std::thread> watki;
        for (auto& w : wyniki) watki.emplace_back([&model, &obsluga, &w] { w = ZbudujBezBiblioteki(model, obsluga); });
        for (auto& t : watki) t.join();
        for (const Uklad& w : wyniki) EXPECT_EQ(w, wzor);
    }
    EXPECT_FALSE(LibraryInitialised());

    const std::unique_ptr<TDaneWejsciowe> dane = json::CzytajDaneWejsciowe(Plik("ft06.json"));
    ModelWlasny model(*dane);
    ObslugaBezHosta obsluga;
    const Uklad wzor = ZbudujBezBiblioteki(model, obsluga);
    ASSERT_EQ(wzor.size(), 36u);  // six jobs of six operations, every one placed
    for (const auto& [zlecenie, start, koniec, ustawione] : wzor) EXPECT_TRUE(ustawione) << zlecenie;

    // The stop token of the context ends a build: nothing is placed after the stop.
    ObslugaBezHosta zatrzymana;
    zatrzymana.Zatrzymaj();
    for (const auto& [zlecenie, start, koniec, ustawione] : ZbudujBezBiblioteki(model, zatrzymana))
        EXPECT_FALSE(ustawione) << zlecenie;

    // The library's list rule on the same document builds the same schedule: the library
    // adds nothing to what a context gives the engine.
    InitLibrary();
    DaneWejscioweJSON_Wczytaj(Plik("ft06.json"));
    ASSERT_TRUE(ParametryHarmJSON_Wczytaj(Plik("params_list_spt.json")));
    OS().GenerujHarmonogramy();
    ASSERT_FALSE(Historia().BLH.empty());
    const THarm_RS& lista = *Historia().BLH.front();
    ASSERT_EQ(lista.NazwaAlgorytmu, "List");
    EXPECT_EQ(UkladHarmonogramu(lista), wzor);
    ShutdownLibrary();
}

}  // namespace
}  // namespace zorv
