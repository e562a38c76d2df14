// Cost of placing one box as the resources fill up.
//
// Loads a synthetic plant input document (bench/data/plant_<N>.json.xz, decompressed
// with `xz -dc` at run time) through the intake, creates a schedule and places every
// box order by order, box by box, forwards, each box no earlier than the end of the
// previous box of its process. Every placement is timed on its own; the report gives
// the median cost per box (CPU time of the thread) in buckets of boxes already placed,
// the median over the whole run and a digest of the result (box times and the slots of every resource), so
// that two builds of the engine can be compared for identical results.
//
// Usage: placement_bench [--orders 500,2000,4000] [--data DIR] [--boxes N]
//                        [--repeat R] [--reference] [--dump FILE]
//   --boxes N      stop after N boxes (default: all)
//   --repeat R     place each plant R times; each box keeps its lowest time (the
//                  machine may be shared; default 3)
//   --reference    every occupancy list rebuilt from all boxes for every box
//   --extra N      NiezgodnoscPokryciaTerminowWGrupachZasobow (extra free slots each
//                  resource offers beyond the work; default 100 as the intake sets it)
//   --dump FILE    write every placed box (order, box, start, end, slots) to FILE
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "control/controller.h"
#include "control/globals.h"
#include "util/settings.h"
#include "engine/harm.h"
#include "control/intake.h"
#include "knowledge/history.h"
#include "model/production_program.h"

#ifndef ZORV_BENCH_DATA
#define ZORV_BENCH_DATA "bench/data"
#endif

namespace zorv {
namespace {

std::string Rozpakuj(const std::string& sciezka) {
    std::string cmd = "xz -dc '" + sciezka + "'";
    FILE* f = popen(cmd.c_str(), "r");
    if (!f) return {};
    std::string s;
    char buf[1 << 16];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, f)) > 0) s.append(buf, n);
    if (pclose(f) != 0) return {};
    return s;
}

// CPU time of this thread: the machine may be shared, and time spent waiting for a
// core is not the placement's.
double CzasCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

double Mediana(std::vector<double> v) {
    if (v.empty()) return 0;
    size_t m = v.size() / 2;
    std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(m), v.end());
    double b = v[m];
    if (v.size() % 2 == 0) {
        double a = *std::max_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(m));
        return (a + b) / 2;
    }
    return b;
}

// FNV-1a over the values fed to it.
struct Skrot {
    uint64_t h = 1469598103934665603ull;
    void operator()(int64_t v) {
        for (int i = 0; i < 8; ++i) {
            h ^= static_cast<uint64_t>(v >> (8 * i)) & 0xff;
            h *= 1099511628211ull;
        }
    }
};

struct Wynik {
    int zlecen = 0;
    size_t pudelek = 0, nieudanych = 0;
    double sekundy = 0;
    std::vector<std::pair<size_t, double>> czasy;  // boxes already placed, ms
    uint64_t skrot = 0;
    std::string opis;
};

int g_extra = 100;

Wynik Uruchom(int zlecen, const std::string& katalog, size_t limit, bool referencja, const std::string& zrzut) {
    Wynik w;
    w.zlecen = zlecen;
    std::string sciezka = katalog + "/plant_" + std::to_string(zlecen) + ".json.xz";
    std::string tekst = Rozpakuj(sciezka);
    if (tekst.empty()) {
        std::fprintf(stderr, "cannot read %s\n", sciezka.c_str());
        std::exit(2);
    }
    InitLibrary();
    DaneWejscioweJSON_Wczytaj(tekst);
    tekst.clear();
    // As the parameter intake leaves them.
    auto& ini = OS().UstawieniaINI;
    ini.UseCalendars = ini.UseSetupTimes = ini.UseHRPlanning = true;
    ini.NiezgodnoscPokryciaTerminowWGrupachZasobow = g_extra;
    std::unique_ptr<THarm_RS> wh = Historia().UtworzHarmonogramRS(nullptr);
    wh->PelnaOdbudowaZajetosci = referencja;
    wh->BudujListyZajetosciZasobow_i_Grup();
    w.opis = std::to_string(wh->ListaHStanowisk.size()) + " workstations, " +
             std::to_string(wh->ListaHPracownikow.size()) + " workers, " +
             std::to_string(wh->ListaHGrupKompetencji.size()) + " competence groups";

    std::ofstream dump;
    if (!zrzut.empty()) dump.open(zrzut);
    using zegar = std::chrono::steady_clock;
    auto start = zegar::now();
    size_t umieszczonych = 0;
    for (size_t zi = 0; zi < wh->ListaHZlecen.size() && w.pudelek < limit; ++zi) {
        for (auto& pr : wh->ListaHZlecen[zi]->ListaHProcesow) {
            std::vector<THPole*> pudelka;
            for (auto& b : pr->ListaHPol) pudelka.push_back(b.get());
            int32_t koniec = 0;
            for (THPole* b : pudelka) {
                if (w.pudelek >= limit) break;
                if (b->Ustawione) {
                    koniec = std::max(koniec, b->tZak);
                    continue;
                }
                const double t0 = CzasCpuMs();
                DWIE_LICZBY r = wh->WstawHPoleWPrzodDoGrupyZasobow(b, false, koniec, 0);
                const double t1 = CzasCpuMs();
                OS().Stop = false;
                w.czasy.emplace_back(umieszczonych, t1 - t0);
                ++w.pudelek;
                if (b->Ustawione) {
                    ++umieszczonych;
                    koniec = std::max(koniec, b->tZak);
                } else {
                    ++w.nieudanych;
                }
                (void)r;
            }
        }
    }
    w.sekundy = std::chrono::duration<double>(zegar::now() - start).count();

    // Digest: every box of every process (times, state), then every resource's slots.
    Skrot s;
    for (size_t zi = 0; zi < wh->ListaHZlecen.size(); ++zi)
        for (auto& pr : wh->ListaHZlecen[zi]->ListaHProcesow)
            for (size_t bi = 0; bi < pr->ListaHPol.size(); ++bi) {
                const THPole* b = pr->ListaHPol[bi].get();
                s(b->ustalonyTRozp);
                s(b->tZak);
                s(b->Ustawione);
                s(b->tjZuzyty);
                s(b->tpzZuzyty);
                s(b->PozWstaw);
                if (dump.is_open()) {
                    dump << zi << ' ' << bi << ' ' << b->ustalonyTRozp << ' ' << b->tZak << ' ' << b->Ustawione << ' '
                         << b->PozWstaw;
                    for (const TUzupelnienieHPola* u : b->ListaUzupelnien) {
                        dump << " | " << (u->wHZasob ? u->wHZasob->Id : std::string("?"));
                        for (const auto& t : u->ListaZajmowanychTerminow)
                            dump << ' ' << t.Trozp << '-' << t.Tzak << ':' << t.Typ << ':' << t.tjZuzyty;
                    }
                    dump << '\n';
                }
            }
    auto zasob = [&](const THZasob& r) {
        s(static_cast<int64_t>(r.ListaHPol.size()));
        for (const THPole* p : r.ListaHPol)
            if (const TUzupelnienieHPola* u = r.ZnajdzUzupelnienieHPola(p))
                for (const auto& t : u->ListaZajmowanychTerminow) {
                    s(t.Trozp);
                    s(t.Tzak);
                    s(t.Typ);
                    s(t.tjZuzyty);
                    s(t.Poj_Zajeta);
                }
    };
    for (auto& r : wh->ListaHStanowisk) zasob(*r);
    for (auto& r : wh->ListaHPracownikow) zasob(*r);
    w.skrot = s.h;
    wh.reset();
    ShutdownLibrary();
    return w;
}

// Reports one plant; returns its median cost per box (ms).
double Raport(const Wynik& w) {
    std::printf("plant of %d orders (%s): %zu boxes (%zu not placed) in %.1f s, digest %016llx\n", w.zlecen,
                w.opis.c_str(), w.pudelek, w.nieudanych, w.sekundy, static_cast<unsigned long long>(w.skrot));
    std::vector<double> wszystkie;
    for (const auto& [n, ms] : w.czasy) wszystkie.push_back(ms);
    const double mediana = Mediana(wszystkie);
    std::printf("  median per box over the run: %.4f ms\n", mediana);
    std::printf("  boxes already placed      boxes   median ms   mean ms\n");
    size_t od = 0, doo = 500;
    while (od <= w.czasy.size()) {
        std::vector<double> v;
        double suma = 0;
        for (const auto& [n, ms] : w.czasy)
            if (n >= od && n < doo) {
                v.push_back(ms);
                suma += ms;
            }
        if (!v.empty())
            std::printf("  [%6zu, %6zu)       %7zu   %9.3f %9.3f\n", od, doo, v.size(), Mediana(v), suma / v.size());
        od = doo;
        doo *= 2;
        if (v.empty() && od > w.czasy.size()) break;
    }
    std::fflush(stdout);
    return mediana;
}

}  // namespace
}  // namespace zorv

int main(int argc, char** argv) {
    std::vector<int> zlecen = {500, 2000, 4000};
    std::string katalog = ZORV_BENCH_DATA;
    size_t limit = SIZE_MAX;
    int powtorzen = 3;
    bool referencja = false;
    std::string zrzut;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto nast = [&]() -> std::string {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "missing value after %s\n", a.c_str());
                std::exit(2);
            }
            return argv[++i];
        };
        if (a == "--orders") {
            zlecen.clear();
            std::string l = nast();
            for (size_t p = 0; p <= l.size();) {
                size_t k = l.find(',', p);
                if (k == std::string::npos) k = l.size();
                if (k > p) zlecen.push_back(std::atoi(l.substr(p, k - p).c_str()));
                p = k + 1;
            }
        } else if (a == "--data") {
            katalog = nast();
        } else if (a == "--boxes") {
            limit = static_cast<size_t>(std::atoll(nast().c_str()));
        } else if (a == "--repeat") {
            powtorzen = std::max(1, std::atoi(nast().c_str()));
        } else if (a == "--extra") {
            zorv::g_extra = std::atoi(nast().c_str());
        } else if (a == "--reference") {
            referencja = true;
        } else if (a == "--dump") {
            zrzut = nast();
        } else {
            std::fprintf(stderr, "unknown argument %s\n", a.c_str());
            return 2;
        }
    }
    double pierwsza = -1;  // median cost per box of the first plant
    for (int n : zlecen) {
        // The placement is deterministic: every run places the same boxes in the same
        // order, so each box keeps the lowest of its R timings (time stolen by other work
        // on a shared machine only ever adds).
        zorv::Wynik najlepszy;
        for (int r = 0; r < powtorzen; ++r) {
            zorv::Wynik w = zorv::Uruchom(n, katalog, limit, referencja, zrzut);
            if (r == 0) {
                najlepszy = std::move(w);
                continue;
            }
            if (w.skrot != najlepszy.skrot || w.czasy.size() != najlepszy.czasy.size()) {
                std::fprintf(stderr, "run %d of plant %d placed differently\n", r + 1, n);
                return 1;
            }
            for (size_t i = 0; i < w.czasy.size(); ++i)
                najlepszy.czasy[i].second = std::min(najlepszy.czasy[i].second, w.czasy[i].second);
            najlepszy.sekundy = std::min(najlepszy.sekundy, w.sekundy);
        }
        const double m = zorv::Raport(najlepszy);
        if (pierwsza < 0) pierwsza = m;
        else if (pierwsza > 0)
            std::printf("  median per box relative to the plant of %d orders: %.2f\n", zlecen.front(), m / pierwsza);
    }
    return 0;
}
