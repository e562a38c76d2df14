// Settings records held by the controller and the settings file "ZoRV.ini" next to the
// host executable. In library mode only three keys of section Main are read at load;
// the full read and write serve the data-file loaders and the interactive face.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "util/arith.h"

namespace zorv {

struct Ustawienia_INI {
    int32_t Results_ActivePageIndex = 0;
    int32_t SposobWyboruWariantuOperacji = 0;
    int32_t OpcjaPriorytetuZasobuKtoryByl = 0;
    int32_t WyborWariantu_t = 0;
    int32_t WyborWariantu_tpz = 0;
    int32_t WyborWariantu_koszt = 0;
    int32_t RandomLiczbaIteracji = 0;
    int32_t NiezgodnoscPokryciaTerminowWGrupachZasobow = 0;
    // How many algorithms of a generation run at once, each on a thread and a schedule
    // of its own ("Scheduling Options"/"Threads"; 0: as many as the machine has cores,
    // 1: one after the other). The schedules are the same for any count.
    int32_t LiczbaWatkow = 0;
    int32_t iWybranejNazwyZleceniaP = 0;
    int32_t iWybranejNazwyPracownika = 0;
    int32_t iWybranejNazwyProcesuT = 0;
    int32_t iWybranejNazwyStanowiska = 0;
    int32_t iWybranejNazwyStanowiska_Operacje_TjTpzKoszt = 0;
    int32_t iWybranejNazwyStanowiska_WykresGantta = 0;
    int32_t iWybranejNazwyZleceniaDH = 0;
    int32_t iWybranejNazwyOperacji = 0;
    int32_t iWybranejNazwyProcesow_StrukturyProcesow = 0;
    bool ShedulingStrategyEnabled = false;
    bool UseSetupTimes = false;
    bool UseHRPlanning = false;
    bool UseCalendars = false;
    bool UseWydajnoscWgKalendarza = false;
    bool PokazOknoPrzeszukiwania = false;
    bool OkresPozytywnyZaKalendarzem = false;
    bool CzasProporcjonalnyDoLiczbyZasobow_ObcinanieCzasowDoNajszybszejGrupy = false;
    bool WyborWariantow_Normalizacja = false;
    bool Algorithm_List = false;
    bool Algorithm_List_OP = false;
    bool Algorithm_revList = false;
    bool Algorithm_minPR = false;
    bool Algorithm_maxPR = false;
    bool Algorithm_EDD = false;
    bool Algorithm_LDD = false;
    bool Algorithm_LPT = false;
    bool Algorithm_SPT = false;
    bool Algorithm_Gupta = false;
    bool Algorithm_Palmer = false;
    bool Algorithm_Random = false;
    bool Random_Operacje = false;
    bool Algorithm_Mrowkowy = false;
    // The improving search ("Poprawa"); only when selected.
    bool Algorithm_Poprawa = false;
    bool RandomUsunIdentyczneRozwiazania = false;
    std::string MetodaSortowaniaProcesowPoprzednikow;
};

struct Ustawienia_INI_MZ {
    bool UstalonyCyklRozpOperacji = false;
    bool Algorithm_MZ = false;
    bool InterfejsMZ = false;
    int32_t MZCykl = 0;
    // Options of the cyclic algorithm (section [MZ] of the settings file).
    // Thread layout: fixed ("ustalone": 8 threads of capacities 24, 24, 25, 25, 25, 23, 8, 7)
    // or free ("dowolne": LiczbaNitek threads, 0 taken as 1, of PojemnoscNitki each).
    bool NitkiUstalone = true;
    int32_t LiczbaNitek = 8;
    int32_t PojemnoscNitki = 25;
    // Weights of the order score: normative time, (two constant terms), time per box.
    double WagaSumWZ = 0.2, WagaRozNor = 0.1, WagaMaxZloz = 0.3, WagaMeanW = 0.4;
    // Classifier procedure: "R1" sends each order to the thread of its class (fixed layout
    // only); anything else deals the orders round-robin over the threads.
    std::string ProceduraKlasyfikatora = "R1";
    // Iterations (0: unlimited, bounded as Random's are) and whether a schedule identical to
    // one kept is dropped.
    int32_t LiczbaIteracji = 0;
    bool UsuwajIdentyczne = true;
};

// Generator of random test data (interactive); only ReschedulingOffset reaches the
// library path.
struct Ustawienia_Generator {
    int32_t Tmin = 1, Tmax = 10, TpzMin = 1, TpzMax = 10, KosztOpMin = 1, KosztOpMax = 10;
    int32_t ProcentZasAlternatywnych = 40, MnoznikT = 10, ParallelOpMin = 100, ParallelOpMax = 100;
    int32_t DueDatePercent = 50, ReschedulingOffset = 0;
    bool OperacjePodzielne = false, OperacjePrzerywalne = false, KosztyOdwrProporcjonalneDoTj = true;
};

// Which indicators the windows show, and the criteria weights (Currency).
struct Ustawienia_PlikZDanymi {
    bool wybCmax = true, wybCsr = true, wybFmax = true, wybFsr = true, wybFsum = true, wybLmax = true,
         wybLsr = true, wybTmax = true, wybTsr = true, wybTsum = true, wybEmax = true, wybEsr = true,
         wybU = true, wybTSTD = true, wybMovOp = true, wybCrOp = true, wybmIddle = true, wybKsum = true,
         wybKLat = true, wybKTar = true, wybKEar = true, wybMZLPC = false, wybMZSumPC = false,
         wybMZSrPC = false, wybMZOC = false;
    Currency wagaCmax, wagaCsr, wagaFmax, wagaFsr, wagaFsum, wagaLmax, wagaLsr, wagaTmax, wagaTsr, wagaTsum,
        wagaEmax, wagaEsr, wagaU, wagaTSTD, wagaMovOp, wagaCrOp, wagamIddle, wagaKsum, wagaKLat, wagaKTar,
        wagaKEar, wagaMZLPC, wagaMZSumPC, wagaMZSrPC, wagaMZOC;
};

// Display options of the interactive Gantt chart; no effect in library mode.
struct Ustawienia_INI_wykresy {
    bool Gantt_ShowTitle = false, ShowBreaks = false, WykresGantta_PokazZleceniaTylkoZeStatusemP = false,
         WykresGantta_ZleceniaBjakPrzerwy = false, KoloryPol = true, KoloryOperacjiWgZlecen = true,
         KoloryOperacjiPracWgGrupKompetencji = false, KoloryTPZ = false, Gantt_PokazTylkoZajeteStanowiska = false,
         DrawTimeLine = true, FixView = false, DateTimeFormat = false, OdZera = false, OpisPrzerw = false,
         OpisTpz = false, WszystkieZasobyNa1Gancie = false, ZaznaczajObramowaniePol = false,
         ZaznaczajPolaczeniaPol = false, ZaznaczajPoleElipsa = false;
    int32_t WysokoscBara = 0, WysokoscBaraPrzerwy = 0;
    uint16_t Edit_SelectionPenWidth = 3;
    std::string Edit_OperationDescription = "0.1.38";
    std::string Edit_SetupTimePrefix = "tpz";
};

// Owner settings read at load time from section Main.
struct UstawieniaWlasciciela {
    std::string Owner = "zorv";
    bool Test = false;
    std::string Zakladka = "Zakładka";
};

// Values the full read keeps outside the records (package symbol, language ...).
struct UstawieniaOgolne {
    std::string SymbolPakietu = "QMX";
    std::string Language = "ENG";
    std::string Zakladka = "def";
    std::string User;
    std::string Owner = "zorv";
    int32_t NavigationActivePageIndex = 0;
    bool Force_backward = false;
    // Sizes of generated test data (written by the full write only).
    int32_t NumberOfResources = 0, NumberOfProcesses = 0, NumberOfOrders = 0, NumberOfOperationsMin = 0,
            NumberOfOperations = 0, NumberOfWorkersGroups = 0, NumberOfWorkers = 0;
};

// Every group of settings the settings file holds, as the controller keeps them (the
// controller derives from this record, so the file reader needs no controller).
struct UstawieniaZPliku {
    Ustawienia_INI UstawieniaINI;
    Ustawienia_INI_wykresy UstawieniaINI_wykresy;
    Ustawienia_INI_MZ UstawieniaINI_MZ;
    Ustawienia_Generator UstGenDanych;
    // Owner settings read at load (section Main of the settings file).
    UstawieniaWlasciciela Wlasciciel;
    bool Force_backward = false;
};

// Folder of the running host executable (with a trailing slash), or "" when unknown.
std::string HostExecutableFolder();
// Full path of the settings file: "ZoRV.ini" in the host executable's folder.
std::string SettingsFilePath();

// Load-time read of section Main (Owner, Test, Zakladka cut to 40 characters).
UstawieniaWlasciciela OpenINI_0(const std::string& path);
// "Threads" of "Scheduling Options" in the settings file at path (0 when absent, below 0
// or unreadable): how many algorithms of a generation run at once, 0 for every core.
int32_t CzytajLiczbeWatkow(const std::string& path);
// "Seed" of "Scheduling Options" in the settings file at path: the start seed of the
// pseudo-random generator when it is a whole decimal number, else none (the clock seeds it).
std::optional<unsigned long long> CzytajZiarno(const std::string& path);

// Full read into the settings records (interactive/data-file mode). It ends by
// writing back, in section Main, og.User under "User" and the test switch of the
// load-time read (os.Wlasciciel.Test) under "Test".
void INI_Open(UstawieniaZPliku& os, UstawieniaOgolne& og, const std::string& path);
// Full write of the settings records (the test switch from os.Wlasciciel.Test);
// returns false when the file cannot be written.
bool INI_Save(const UstawieniaZPliku& os, const UstawieniaOgolne& og, const std::string& path);

}  // namespace zorv
