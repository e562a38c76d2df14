#include "control/file_interface.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "control/controller.h"
#include "control/data_file.h"
#include "control/globals.h"
#include "control/intake.h"
#include "control/own_xml.h"
#include "engine/harm.h"
#include "engine/schedule.h"
#include "exchange/cycles.h"
#include "exchange/xml_check.h"
#include "exchange/xml_input.h"
#include "knowledge/history.h"
#include "model/calendars.h"
#include "model/production_program.h"
#include "model/production_system.h"
#include "util/dialogs.h"

namespace zorv {

namespace {

bool FileExists(const std::string& p) {
    struct stat st;
    return !p.empty() && stat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool KonczySieNa(const std::string& s, const std::string& k) {
    if (s.size() < k.size()) return false;
    for (size_t i = 0; i < k.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(s[s.size() - k.size() + i])) != k[i]) return false;
    return true;
}

// The file's content; false when it cannot be read (the reason in *blad).
bool CzytajPlik(const std::string& sciezka, std::string& tekst, std::string& blad) {
    std::FILE* f = std::fopen(sciezka.c_str(), "rb");
    if (!f) {
        blad = std::strerror(errno);
        return false;
    }
    char buf[1 << 16];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) tekst.append(buf, n);
    const bool zle = std::ferror(f) != 0;
    std::fclose(f);
    if (zle) blad = "błąd odczytu";
    return !zle;
}

// The root element's name when the text is XML (after a byte-order mark, blanks, the
// declaration, comments and processing instructions); empty otherwise.
std::string KorzenXML(const std::string& t) {
    size_t i = t.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    while (i < t.size()) {
        while (i < t.size() && std::isspace(static_cast<unsigned char>(t[i]))) ++i;
        if (i >= t.size() || t[i] != '<') return {};
        if (t.compare(i, 2, "<?") == 0) {
            i = t.find("?>", i);
            if (i == std::string::npos) return {};
            i += 2;
        } else if (t.compare(i, 4, "<!--") == 0) {
            i = t.find("-->", i);
            if (i == std::string::npos) return {};
            i += 3;
        } else {
            size_t j = i + 1;
            while (j < t.size() && !std::isspace(static_cast<unsigned char>(t[j])) && t[j] != '>' && t[j] != '/') ++j;
            return t.substr(i + 1, j - i - 1);
        }
    }
    return {};
}

// After a data file was read (the host's XML file or one of the system's own): the settings
// of a library-mode load, as after the JSON intake (staff, calendars and setups in use;
// variants chosen by their times, never at random; a 5-week horizon), the package symbol.
bool PoOdczycie(const std::string& sciezka, DateTime start, const char* co) {
    O_S& os = OS();
    os.ZmianaLiczbyMaszyn = true;
    os.Ogolne.SymbolPakietu = "QMX";
    UstawieniaTrybuBiblioteki();
    os.NazwaPlikuBazy = sciezka;
    os.LogAddText(std::string("/Wczytaj ") + co + " łącznie:" + ElapsedText(start, os.Clock()));
    return true;
}

void Odrzuc(const std::string& powod) {
    O_S& os = OS();
    os.LogAddText("Odczyt XML: " + powod);
    os.OdrzucNieczytelneDane(powod);
}

}  // namespace

std::string ProponowanaNazwaWyjscia(const std::string& wejscie) {
    const size_t ukosnik = wejscie.find_last_of('/');
    const size_t kropka = wejscie.find_last_of('.');
    const bool maRozszerzenie = kropka != std::string::npos && (ukosnik == std::string::npos || kropka > ukosnik + 1);
    if (!maRozszerzenie) return wejscie + "_out";
    return wejscie.substr(0, kropka) + "_out" + wejscie.substr(kropka);
}

bool WczytajPlikXML(const std::string& sciezka) {
    O_S& os = OS();
    os.TrybJSON = false;
    os.Stop = false;
    const DateTime start = os.Clock();
    os.LogAddTime("Start Wczytaj XML");
    os.wDaneWejsciowe.reset();
    os.Uwagi.clear();
    os.UwagiPlikuWyjsciowego.clear();

    if (KonczySieNa(sciezka, ".mro")) {
        // The own data file: the pair at the path and the path + "!". A text file without
        // its partner loads nothing and succeeds (the model stays as it was).
        const WynikOdczytuPlikuDanych w = WczytajPlikDanych(sciezka);
        for (const auto& k : w.komunikaty) os.LogAddText("Odczyt pliku danych: " + k);
        if (!w.ok) {
            Odrzuc("Nie udalo sie pobrac wszystkich wymaganych danych z pliku " + sciezka + ": " + w.blad);
            return false;
        }
        return PoOdczycie(sciezka, start, "dane własne");
    }
    std::string tekst, blad;
    if (!CzytajPlik(sciezka, tekst, blad)) {
        Odrzuc("nie można odczytać pliku " + sciezka + ": " + blad);
        return false;
    }
    if (KorzenXML(tekst) == "ZORV_XML_dane_we") {
        // The system's own XML dialect: every section must read, else nothing is planned
        // from the partial data set.
        std::vector<std::string> komunikaty;
        const bool ok = CzytajDaneXMLWlasne(tekst, &komunikaty);
        std::string powod;
        for (const auto& k : komunikaty) {
            os.LogAddText("Odczyt XML danych własnych: " + k);
            powod += (powod.empty() ? "" : "; ") + k;
        }
        if (!ok) {
            Odrzuc(powod.empty() ? "Nie udalo sie pobrac wszystkich wymaganych danych z pliku " + sciezka : powod);
            return false;
        }
        return PoOdczycie(sciezka, start, "dane własne");
    }
    auto wynik = CzytajDaneXML(tekst);
    tekst.clear();
    tekst.shrink_to_fit();
    if (auto* b = std::get_if<BladXML>(&wynik)) {
        Odrzuc(b->Tekst());
        return false;
    }
    const TDaneXML& dane = std::get<TDaneXML>(wynik);
    const auto czasZero = CzytajDateCzasu(dane.DataStart);
    if (!czasZero) {
        Odrzuc("DataStart: \"" + dane.DataStart.substr(0, 64) +
               "\" nie jest datą (oczekiwano np. 2026-03-02T06:00 albo 02.03.2026 06:00)");
        return false;
    }

    // 1: time zero and the unit (minutes)
    PodstawaCzasuWMinutach(*czasZero);
    // 2: a new, empty model
    os.QMX_LikwidacjaStrukturObiektowych();
    os.QMX_TworzenieNowejStrukturyObiektowej(1, 0, 0, 0, 0, 0, 0, 0);

    // Relations that form a cycle: rejected with the same report as the JSON input.
    {
        const RekordyXML rekordy = RekordyZXML(dane, nullptr);
        const auto petle = SzukaniePetliWRelacjach_V2(*rekordy.Wejscie);
        os.Uwagi = RaportZapetlen(petle);
        if (!petle.empty()) {
            os.LogAddText("Odczyt XML: zapętlenia w relacjach");
            return false;
        }
    }

    // 3: the model
    try {
        const SkladnikiModelu model{BazaKalendarzy(), SystemProdukcyjny(), ProgramProdukcji(), &os};
        BazaKalendarzy().DaneZ_XML_Corvane(dane, model);
        os.LogAddTime("/Przetwarzanie XML: kalendarze i zasoby");
        const int32_t stanowisk = SystemProdukcyjny().DaneZ_XML_Corvane(dane, model);
        os.LogAddTime("/Przetwarzanie XML: operacje, stanowisk: " + std::to_string(stanowisk));
        ProgramProdukcji().ProcesyT_XML_Corvane(dane, model);
        os.LogAddTime("/Przetwarzanie XML: procesy");
        ProgramProdukcji().ZleceniaP_XML_Corvane(dane, model);
        os.LogAddTime("/Przetwarzanie XML: zlecenia");
        ProgramProdukcji().PrzeliczDaty();
    } catch (const std::exception& e) {
        Odrzuc(std::string("budowa modelu: ") + e.what());
        return false;
    }

    // 4: the settings of a library-mode load
    return PoOdczycie(sciezka, start, "XML");
}

bool PobierzDaneZPliku() {
    O_S& os = OS();
    if (!os.PlikIn.empty() && !FileExists(os.PlikIn)) os.PlikIn.clear();
    if (os.PlikIn.empty()) {
        // The user would pick the data file here; without one, nothing is read.
        auto wybor = Dialogi().WybierzPlikDoOdczytu("*.xml;*.mro");
        if (!wybor || !FileExists(*wybor)) return false;
        os.PlikIn = *wybor;
    }
    if (!WczytajPlikXML(os.PlikIn)) return false;
    os.GenerujHarmonogramy();
    return true;
}

std::vector<WpisWynikuXML> WpisyWynikuXML(const THarm_RS& wh) {
    std::vector<WpisWynikuXML> wpisy;
    // The times are those the box holds the resource: its start with setup and its end as a
    // rule, but a box whose work on a resource is interrupted (another operation fits in
    // between) or handed from one worker to another holds each resource in its own
    // stretches, and the file gives one group per stretch, so that it never shows a
    // resource busy with two operations at once. A box that holds no time on a resource
    // (an operation of no duration, a part left empty by a division) writes nothing for
    // it, as in the JSON output.
    auto zapisz = [&](const THPole* box, const THZasob* hz, const std::string& zasob) {
        const TOperacjaTech* op = box->wOperacjiZ && box->wOperacjiZ->wOperacjiTech
                                      ? box->wOperacjiZ->wOperacjiTech
                                      : (box->wWariantu ? box->wWariantu->wOpTech : nullptr);
        if (box->JestPrzerwa() || !op || op->CorvaneZaplanowana || !box->Ustawione) return;
        const TUzupelnienieHPola* u = hz ? hz->ZnajdzUzupelnienieHPola(box) : nullptr;
        if (!u || u->ListaZajmowanychTerminow.empty()) return;
        const size_t pierwszy = wpisy.size();
        for (const TTermin& t : u->ListaZajmowanychTerminow) {
            // setup and work that follow one another are one stretch
            if (wpisy.size() > pierwszy && wpisy.back().DataStop == t.Trozp) wpisy.back().DataStop = t.Tzak;
            else wpisy.push_back({op->Id, zasob, t.Trozp, t.Tzak});
        }
    };
    // Workstations: the chosen variant's; a box whose work the allocation spread over
    // several of the operation's alternative workstations names each of them that holds
    // some of it (as the JSON output does), so no occupation is left out.
    for (const auto& z : wh.ListaHZlecen)
        for (const auto& p : z->ListaHProcesow)
            for (const auto& box : p->ListaHPol) {
                if (!box->wWariantu || !box->wWariantu->wStanowiska) continue;
                const TStanowisko* wybrane = box->wWariantu->wStanowiska;
                zapisz(box.get(), wh.HStanowiskoByIDStanowiska(wybrane->Id), wybrane->Id);
                const TOperacjaTech* op = box->wWariantu->wOpTech;
                if (!op) continue;
                for (const auto& w : op->ListaWariantow) {
                    if (!w->wStanowiska || w->wStanowiska == wybrane) continue;
                    const THStanowisko* hs = wh.HStanowiskoByIDStanowiska(w->wStanowiska->Id);
                    const TUzupelnienieHPola* u = hs ? hs->ZnajdzUzupelnienieHPola(box.get()) : nullptr;
                    if (u && !u->ListaZajmowanychTerminow.empty()) zapisz(box.get(), hs, w->wStanowiska->Id);
                }
            }
    for (const auto& pr : wh.ListaHPracownikow) {
        if (!pr->wPracownika) continue;
        for (const THPole* box : pr->ListaHPol)
            if (box) zapisz(box, pr.get(), pr->wPracownika->Id);
    }
    return wpisy;
}

void ZapiszPlikWyjsciowy() {
    O_S& os = OS();
    auto blad = [&os](const std::string& s) {
        os.UwagiPlikuWyjsciowego = s;
        os.LogAddText("Zapis pliku wyjściowego XML: " + s);
    };
    try {
        os.UwagiPlikuWyjsciowego.clear();
        const THarm_RS* wh = Historia().WyswietlanyHarmonogram;
        const std::string dokument = ZapiszWynikXML(wh ? WpisyWynikuXML(*wh) : std::vector<WpisWynikuXML>{});
        int fd;
        std::string cel;
        if (!os.PlikOut.empty()) {
            cel = os.PlikOut;
            fd = ::open(cel.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
        } else {
            if (os.PlikIn.empty()) return;
            auto wybor = Dialogi().WybierzPlikDoZapisu(ProponowanaNazwaWyjscia(os.PlikIn));
            if (!wybor || wybor->empty()) {
                blad("nie wybrano pliku");
                return;
            }
            cel = *wybor;
            struct stat st;
            const bool istnieje = lstat(cel.c_str(), &st) == 0;
            if (istnieje && !Dialogi().Pytanie("Plik o wybranej nazwie już istnieje.\r Czy zastąpić istniejący plik?")) {
                blad(cel + ": plik istnieje i nie został zastąpiony");
                return;
            }
            fd = istnieje ? ::open(cel.c_str(), O_WRONLY | O_TRUNC | O_NOFOLLOW | O_CLOEXEC)
                          : ::open(cel.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        }
        if (fd < 0) {
            blad(cel + ": " + std::strerror(errno));
            return;
        }
        size_t zapisano = 0;
        while (zapisano < dokument.size()) {
            const ssize_t n = ::write(fd, dokument.data() + zapisano, dokument.size() - zapisano);
            if (n < 0) {
                if (errno == EINTR) continue;
                const int e = errno;
                ::close(fd);
                blad(cel + ": " + std::strerror(e));
                return;
            }
            zapisano += static_cast<size_t>(n);
        }
        if (::close(fd) != 0) {
            blad(cel + ": " + std::strerror(errno));
            return;
        }
        os.LogAddText("Zapis pliku wyjściowego XML: " + cel);
    } catch (...) {
        blad("błąd zapisu");
    }
}

}  // namespace zorv
