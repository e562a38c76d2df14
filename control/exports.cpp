// The fourteen C exports of the shared library. Each one is a thin, noexcept wrapper
// that hands its argument to the controller, the intake or the output and never lets
// an exception or an abort reach the host. One lock serialises them: the state behind
// them is process-wide and not safe to touch from two threads at once.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>

#include "control/controller.h"
#include "control/exports.h"
#include "exchange/records.h"
#include "util/dialogs.h"
#include "control/file_interface.h"
#include "control/globals.h"
#include "knowledge/events.h"
#include "util/text.h"
#include "control/intake.h"
#include "control/output.h"
#include "engine/harm.h"
#include "knowledge/history.h"
#include "zorv_Lib.h"

namespace {

// The lock every export that touches the library's state holds for its whole call.
// std::mutex needs no destructor here, so it stays usable while the process exits.
std::mutex g_lock;
using Lock = std::lock_guard<std::mutex>;

// Library load and unload. This static object is the only hook: it builds the
// process-wide state when the library is loaded and frees it once, at dlclose or, when
// the host never unloads, at process exit. It waits for a call that is still running.
struct Biblioteka {
    Biblioteka() {
        try {
            zorv::InitLibrary();
        } catch (...) {
        }
    }
    ~Biblioteka() {
        Lock lock(g_lock);
        try {
            zorv::ShutdownLibrary();
        } catch (...) {
        }
    }
};
Biblioteka g_biblioteka;

// False before load and after unload: the exports then do nothing.
bool Ready() { return zorv::LibraryInitialised(); }

// Copies a UTF-16 text into a new malloc'd, zero-terminated allocation (nullptr when
// out of memory).
char16_t* NewWide(const std::u16string& s) {
    auto* p = static_cast<char16_t*>(std::malloc((s.size() + 1) * sizeof(char16_t)));
    if (!p) return nullptr;
    std::memcpy(p, s.data(), s.size() * sizeof(char16_t));
    p[s.size()] = 0;
    return p;
}

char* NewNarrow(const std::string& s) {
    auto* p = static_cast<char*>(std::malloc(s.size() + 1));
    if (!p) return nullptr;
    std::memcpy(p, s.data(), s.size());
    p[s.size()] = 0;
    return p;
}

std::string FromWide(const char16_t* s) {
    if (!s) return {};
    size_t n = 0;
    while (s[n]) ++n;
    return zorv::Utf16ToUtf8(std::u16string_view(s, n));
}

}  // namespace

extern "C" {

void DaneWejscioweJSON(const char* json) noexcept {
    Lock lock(g_lock);
    if (!Ready()) return;
    try {
        zorv::DaneWejscioweJSON_ZTekstu(json ? std::string(json) : std::string());
    } catch (...) {
    }
}

void ParametryHarmJSON(const char* json) noexcept {
    Lock lock(g_lock);
    if (!Ready() || !json) return;
    try {
        zorv::ParametryHarmJSON_Wczytaj(json);
    } catch (...) {
    }
}

void KryteriaHarmJSON(const char* json) noexcept {
    Lock lock(g_lock);
    if (!Ready() || !json) return;
    try {
        zorv::KryteriaHarmJSON_Wczytaj(json);
    } catch (...) {
    }
}

void MaksymalnyCzasGenerowania(int32_t minutes) noexcept {
    Lock lock(g_lock);
    if (!Ready()) return;
    zorv::OS().MaxCzasTworzeniaRozwiazania = minutes;
}

void Generuj_S(char16_t** slot) noexcept {
    Lock lock(g_lock);
    if (!Ready()) return;
    try {
        std::string out = zorv::GenerujIWypisz(true);
        if (!slot) return;
        char16_t* text = NewWide(zorv::Utf8ToUtf16(out));
        std::free(*slot);
        *slot = text;
    } catch (...) {
    }
}

void Generuj_AS(char** slot) noexcept {
    Lock lock(g_lock);
    if (!Ready()) return;
    try {
        std::string out = zorv::GenerujIWypisz(false);
        if (!slot) return;
        char* text = NewNarrow(out);
        std::free(*slot);
        *slot = text;
    } catch (...) {
    }
}

char16_t* Generuj_P(void) noexcept {
    Lock lock(g_lock);
    if (!Ready()) return nullptr;
    try {
        return NewWide(zorv::Utf8ToUtf16(zorv::GenerujIWypisz(false)));
    } catch (...) {
        return nullptr;
    }
}

// No lock: the text belongs to the host and touches no state of the library.
void FreePChar(char16_t* text) noexcept { std::free(text); }

void Aps_wejsciowy(const char16_t* path) noexcept {
    Lock lock(g_lock);
    if (!Ready()) return;
    try {
        zorv::OS().PlikIn = FromWide(path);
    } catch (...) {
    }
}

void Aps_wyjsciowy(const char16_t* path) noexcept {
    Lock lock(g_lock);
    if (!Ready()) return;
    try {
        zorv::OS().PlikOut = FromWide(path);
    } catch (...) {
    }
}

void PobierzDanePrzezOpenDialog(void) noexcept {
    Lock lock(g_lock);
    if (!Ready()) return;
    try {
        zorv::PobierzDaneZPliku();
    } catch (...) {
    }
}

int32_t ShowAboutForm(void) noexcept {
    Lock lock(g_lock);
    return zorv::Dialogi().PokazOknoInformacji();
}

int32_t Po(void) noexcept {
    Lock lock(g_lock);
    return zorv::Dialogi().Komunikat("tekst z procedury w bibliotekce DLL!", "Witam!");
}

const char16_t* wpd(void) noexcept {
    static const char16_t kText[] = u"wynik działania funkcji z biblioteki DLL";
    return kText;
}

}  // extern "C"

namespace zorv {

void DaneWejscioweZRekordow(std::unique_ptr<TDaneWejsciowe> dane) noexcept {
    Lock lock(g_lock);
    if (!Ready()) return;
    try {
        if (dane) {
            DaneWejscioweJSON_Przetworz(std::move(dane));
        } else {
            DaneWejscioweJSON_ZTekstu(std::string());
        }
    } catch (...) {
    }
}

bool GenerujSprawdzone(const std::function<bool(std::string_view)>& ujscie, std::unique_ptr<TDaneWyjsciowe>* rekord,
                       bool* przekazano) noexcept {
    Lock lock(g_lock);
    if (!Ready()) return false;
    try {
        std::unique_ptr<TDaneWyjsciowe> r;
        const bool ok = GenerujIPrzekaz(true, ujscie, rekord ? &r : nullptr);
        if (przekazano) *przekazano = ok;
        if (rekord) *rekord = std::move(r);
        return true;
    } catch (...) {
        return false;
    }
}

const std::vector<std::string>& NazwyAlgorytmow() {
    static const std::vector<std::string> nazwy = {"List", "revList", "minPR",  "maxPR",    "EDD",
                                                   "LDD",  "LPT",     "SPT",    "Gupta",    "Palmer",
                                                   "ListOP", "Random", "RandomOP", "Mrowkowy", "MZ",
                                                   "Poprawa"};
    return nazwy;
}

std::string BladNazwAlgorytmow(const std::vector<std::string>& nazwy) {
    const auto& znane = NazwyAlgorytmow();
    for (const auto& n : nazwy)
        if (std::find(znane.begin(), znane.end(), n) == znane.end()) return n;
    auto jest = [&](const char* n) { return std::find(nazwy.begin(), nazwy.end(), n) != nazwy.end(); };
    if (jest("Random") && jest("RandomOP")) return "Random+RandomOP";
    return {};
}

std::string WybierzAlgorytmy(const std::vector<std::string>& nazwy) noexcept {
    try {
        if (std::string blad = BladNazwAlgorytmow(nazwy); !blad.empty()) return blad;
        auto jest = [&](const char* n) { return std::find(nazwy.begin(), nazwy.end(), n) != nazwy.end(); };
        Lock lock(g_lock);
        if (!Ready()) return {};
        Ustawienia_INI& u = OS().UstawieniaINI;
        u.Algorithm_List = jest("List");
        u.Algorithm_revList = jest("revList");
        u.Algorithm_minPR = jest("minPR");
        u.Algorithm_maxPR = jest("maxPR");
        u.Algorithm_EDD = jest("EDD");
        u.Algorithm_LDD = jest("LDD");
        u.Algorithm_LPT = jest("LPT");
        u.Algorithm_SPT = jest("SPT");
        u.Algorithm_Gupta = jest("Gupta");
        u.Algorithm_Palmer = jest("Palmer");
        u.Algorithm_List_OP = jest("ListOP");
        u.Algorithm_Random = jest("Random") || jest("RandomOP");
        u.Random_Operacje = jest("RandomOP");
        u.Algorithm_Mrowkowy = jest("Mrowkowy");
        OS().UstawieniaINI_MZ.Algorithm_MZ = jest("MZ");
        u.Algorithm_Poprawa = jest("Poprawa");
        return {};
    } catch (...) {
        return {};
    }
}

void LiczbaIteracji(int32_t n) noexcept {
    Lock lock(g_lock);
    if (Ready()) {
        OS().UstawieniaINI.RandomLiczbaIteracji = std::max(0, n);
        OS().UstawieniaINI_MZ.LiczbaIteracji = std::max(0, n);
    }
}

void LimitCzasuMs(int64_t ms) noexcept {
    Lock lock(g_lock);
    if (Ready()) OS().LimitCzasuMs = std::max<int64_t>(0, ms);
}

PostepPoszukiwania PostepPoszukiwan() noexcept {
    // No library lock: the generation holds it while it runs. The buffer lives from load to
    // unload, which the caller does not overlap with this call.
    try {
        if (!G().bufor) return {};
        const BUFOR::Stan s = G().bufor->Odczyt();
        return {s.punkty, s.najlepsza, s.cmax};
    } catch (...) {
        return {};
    }
}

std::vector<double> OcenyHarmonogramow() noexcept {
    std::vector<double> w;
    try {
        Lock lock(g_lock);
        if (!Ready()) return w;
        for (const auto& h : Historia().BLH)
            if (h) w.push_back(h->OcenaPorownawcza);
    } catch (...) {
        w.clear();
    }
    return w;
}

}  // namespace zorv
