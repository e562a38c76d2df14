// Intake of the input, parameter and criteria documents.
#include "control/intake.h"

#include "control/controller.h"
#include "control/globals.h"
#include "exchange/json_form.h"
#include "exchange/records.h"
#include "knowledge/criteria.h"
#include "model/calendars.h"
#include "model/production_program.h"
#include "model/production_system.h"

namespace zorv {

// For each cycle, k counts from 1. For example, one cycle of relations 3→5 and 5→3 gives the
// header, then "<br>Zbiór relacji nr 1", then "<br>OperacjaPod (poprzednik) = <op>3, OperacjaNad
// (następnik) = <op>5", then the same line with 5 and 3.
std::string RaportZapetlen(const std::vector<std::vector<const TRelacja*>>& petle) {
    if (petle.empty()) return {};
    std::string s =
        "Harmonogram nie został utworzony ze względu na zapętlenia występujące w relacjach między operacjami: ";
    int k = 0;
    for (const auto& petla : petle) {
        ++k;
        s += "<br>";
        s += "Zbiór relacji nr " + std::to_string(k);
        for (const TRelacja* r : petla) {
            s += "<br>";
            s += "OperacjaPod (poprzednik) = <op>" + std::to_string(r->OperacjaPod);
            s += ", OperacjaNad (następnik) = <op>" + std::to_string(r->OperacjaNad);
        }
    }
    return s;
}

namespace {

// Steps 1 and 2; returns the instant of step 1.
DateTime Wczytaj_Poczatek() {
    O_S& os = OS();
    os.TrybJSON = true;
    os.Stop = false;
    DateTime start = os.Clock();
    os.LogAddTime("Start Wczytaj");
    os.LogSetDTNow();
    // The previous record is released before the text is parsed. Because of this, unreadable text
    // leaves no input record at all.
    os.wDaneWejsciowe.reset();
    return start;
}

// Steps 3 (storing the record) to 9.
void Wczytaj_PoOdczycie(std::unique_ptr<TDaneWejsciowe> odczytane, DateTime start) {
    O_S& os = OS();
    // The record is moved into the controller. The reference dane below stays valid for as long as
    // os holds it.
    os.wDaneWejsciowe = std::move(odczytane);
    os.LogAddTime("/UnSerialize");
    const TDaneWejsciowe& dane = *os.wDaneWejsciowe;

    // 4, 5: cycles and the rejection report.
    const auto petle = SzukaniePetliWRelacjach_V2(dane);
    // Uwagi is overwritten whether cycles were found or not. Without cycles it becomes empty,
    // which drops the notes of an earlier load.
    os.Uwagi.clear();
    os.Uwagi = RaportZapetlen(petle);

    // 6: time base.
    PodstawaCzasuWMinutach(os.Clock());
    os.CorvaneDataStop = dane.DataStop;

    // 7: empty model and a fresh skeleton.
    os.QMX_LikwidacjaStrukturObiektowych();
    // The skeleton is created even when cycles were found. A rejected load therefore leaves an
    // empty but usable model, not the previous one.
    os.QMX_TworzenieNowejStrukturyObiektowej(1, 0, 0, 0, 0, 0, 0, 0);

    // With cycles the load stops here. The model is not built, the library-mode settings are not
    // forced, and the total time is not logged.
    if (!petle.empty()) return;

    // 8: the model in six steps. A failure propagates to the caller, which swallows it:
    // the later steps and the settings below are skipped.
    static const char* const kZapis = "/zapis w txt - nie występuje w dll (nie zajmuje czasu)";
    // The six steps run in this fixed order. An exception in any step keeps the effects of the
    // steps before it.
    const SkladnikiModelu model{BazaKalendarzy(), SystemProdukcyjny(), ProgramProdukcji(), &os};
    BazaKalendarzy().DaneZ_JSON_Corvane(dane, model);
    os.LogAddTime("/Przetwarzanie:  kalendarze i zasoby");
    os.LogAddTime(kZapis);
    SystemProdukcyjny().DaneZ_JSON_Corvane(dane, model);
    os.LogAddTime("/Przetwarzanie:  zasoby c.d. i operacje");
    os.LogAddTime(kZapis);
    ProgramProdukcji().ProcesyT_JSON_Corvane(dane);
    os.LogAddTime("/Przetwarzanie:  tworzenie struktur procesówT");
    os.LogAddTime(kZapis);
    ProgramProdukcji().ProcesyT_Corvane_UzupelnianieStruktur(dane, model);
    os.LogAddTime("/Przetwarzanie:  tworzenie struktur procesówT_cz2");
    os.LogAddTime(kZapis);
    ProgramProdukcji().ZleceniaP_JSON_Corvane(dane, model);
    os.LogAddTime("/Przetwarzanie:  tworzenie zleceń");
    os.LogAddTime(kZapis);
    ProgramProdukcji().PrzeliczDaty();
    os.LogAddTime("/Przetwarzanie struktur modelu");
    os.LogAddTime("/rem: UsunStrukture wDaneWejsciowe");

    // 9: forced library-mode settings.
    UstawieniaTrybuBiblioteki();

    os.LogAddText("/Wczytaj łącznie:" + ElapsedText(start, os.Clock()));
}

}  // namespace

// Time zero is set first, then the unit. Both go on the controller's time base, which
// KontekstBiblioteki copies into each planning context.
void PodstawaCzasuWMinutach(DateTime czasZero) {
    O_S& os = OS();
    os.SetCzasZero(czasZero);
    J_C minuta;
    minuta.Podstawowa = 2;
    minuta.Krotnosc = 1;
    os.SetJednostkaCzasu(minuta);
}

// Runs after a successful model build, so it overrides any earlier values of these fields, for
// example a list size or a horizon set before the load.
void UstawieniaTrybuBiblioteki() {
    O_S& os = OS();
    Ustawienia_INI& ini = os.UstawieniaINI;
    ini.UseHRPlanning = true;
    ini.UseCalendars = true;
    ini.UseSetupTimes = true;
    ini.OkresPozytywnyZaKalendarzem = false;
    ini.MetodaSortowaniaProcesowPoprzednikow = "MaxTOstOp";
    ini.SposobWyboruWariantuOperacji = 1;
    ini.OpcjaPriorytetuZasobuKtoryByl = 1;
    ini.CzasProporcjonalnyDoLiczbyZasobow_ObcinanieCzasowDoNajszybszejGrupy = false;
    os.RozmiarListyH = 100;
    os.Force_backward = true;
    BazaKalendarzy().LiczbaTygodni = 5;
}

void DaneWejscioweJSON_Wczytaj(const std::string& json) {
    // Every exception is swallowed, so the caller cannot tell a failure apart from success.
    try {
        DateTime start = Wczytaj_Poczatek();
        std::unique_ptr<TDaneWejsciowe> dane = json::CzytajDaneWejsciowe(json);
        if (!dane) return;  // unreadable: no input record, everything else unchanged
        Wczytaj_PoOdczycie(std::move(dane), start);
    } catch (...) {
    }
}

void DaneWejscioweJSON_Przetworz(std::unique_ptr<TDaneWejsciowe> dane) {
    try {
        DateTime start = Wczytaj_Poczatek();
        // Steps 1 and 2 have already run, so a null record still releases the previous input
        // record.
        if (!dane) return;
        Wczytaj_PoOdczycie(std::move(dane), start);
    } catch (...) {
    }
}

void ParametryHarmJSON_Przetworz(const TParametryHarmonogramu& p) {
    O_S& os = OS();
    Ustawienia_INI& ini = os.UstawieniaINI;
    ini.Algorithm_List = p.WgListy;
    // List-by-operation ordering is switched off whatever the record holds.
    ini.Algorithm_List_OP = false;
    ini.Algorithm_revList = p.WgListyOdKonca;
    ini.Algorithm_minPR = p.MinPriorytetu;
    ini.Algorithm_maxPR = p.MaxPriorytetu;
    ini.Algorithm_EDD = p.EDD;
    ini.Algorithm_LDD = p.LDD;
    ini.Algorithm_LPT = p.LPT;
    ini.Algorithm_SPT = p.SPT;
    ini.Algorithm_Gupta = p.RegGupty;
    ini.Algorithm_Palmer = p.RegPalmera;
    ini.Algorithm_Random = p.Losowe;
    ini.RandomLiczbaIteracji = p.LiczbaIteracjiLos;
    ini.RandomUsunIdentyczneRozwiazania = true;
    ini.UseCalendars = true;
    ini.UseSetupTimes = true;
    ini.UseHRPlanning = true;
    ini.NiezgodnoscPokryciaTerminowWGrupachZasobow = 100;
    os.WyszukiwanieWariantow = 2;
}

bool ParametryHarmJSON_Wczytaj(const std::string& json) {
    std::unique_ptr<TParametryHarmonogramu> p;
    try {
        // A parser exception is treated the same as a null result. In both cases nothing is
        // applied, because ParametryHarmJSON_Przetworz runs only after a successful read.
        p = json::CzytajParametry(json);
    } catch (...) {
        p.reset();
    }
    if (!p) return false;
    ParametryHarmJSON_Przetworz(*p);
    return true;
}

void KryteriaHarmJSON_Przetworz(const TKryteriaOcen& k) {
    Ustawienia_PlikZDanymi& u = OS().UstawieniaPlikZDanymi;
    u.wagaCmax = k.Cmax;
    u.wagaCsr = k.Csr;
    u.wagaFmax = k.Fmax;
    u.wagaFsr = k.Fsr;
    u.wagaLmax = k.Lmax;
    u.wagaLsr = k.Lsr;
    u.wagaTmax = k.Tmax;
    u.wagaTsr = k.Tsr;
    u.wagaEmax = k.Emax;
    u.wagaEsr = k.Esr;
    u.wagaU = k.U;
    // The weights go first into the settings, then into the criteria base's expert, so both hold
    // the same values after a successful intake.
    BazaKryteriow().Ekspert_WczytajDaneCorvane(k);
}

bool KryteriaHarmJSON_Wczytaj(const std::string& json) {
    std::unique_ptr<TKryteriaOcen> k;
    try {
        // As with the parameters, a parser exception and a null result both leave every weight
        // unchanged.
        k = json::CzytajKryteria(json);
    } catch (...) {
        k.reset();
    }
    if (!k) return false;
    KryteriaHarmJSON_Przetworz(*k);
    return true;
}

}  // namespace zorv
