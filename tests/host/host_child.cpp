// A child host process for the life-cycle tests: loads the library with dlopen, runs one
// life cycle and leaves through exit(), so the teardown at unload and at process exit
// runs as in a real host. Exit status 0 when every step did what it should, otherwise
// the number of the step that went wrong; a crash shows as a signal.
//
// Usage: zorv_host_child CASE LIBRARY INPUT_JSON
//   IntakeThenExit             load, one valid input, exit without unloading
//   IntakeUnloadReloadIsFresh  load, one valid input, dlclose (the library is unmapped),
//                              load again: nothing of the first load is left; exit
//   PlanUnloadReloadPlan       load, plan, generate, unload, load again, plan again (the
//                              same output), exit with the library loaded
//   PlanOnThreadUnloadIsFresh  a thread plans and generates and stays alive; the library is
//                              unloaded (unmapped even so) and loaded again: fresh; exit
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>

#include "host/host_exports.h"

using namespace zorvhost;

namespace {

int Run(const std::string& przypadek, const char* sciezka, const std::string& input) {
    void* lib = dlopen(sciezka, RTLD_NOW | RTLD_LOCAL);
    Exports e{};
    if (!lib || !Exports::Resolve(lib, e)) return 10;
    e.dane(input.c_str());
    if (przypadek == "IntakeThenExit") return 0;

    if (przypadek == "IntakeUnloadReloadIsFresh") {
        if (dlclose(lib) != 0) return 11;
        // Unmapped: the teardown ran at dlclose, and the next load starts afresh.
        if (dlopen(sciezka, RTLD_NOW | RTLD_NOLOAD) != nullptr) return 12;
        lib = dlopen(sciezka, RTLD_NOW | RTLD_LOCAL);
        if (!lib || !Exports::Resolve(lib, e)) return 13;
        e.parametry(kParams);
        if (e.P().find(u"uStrukturaAPS.TOperacjaWy") != std::u16string::npos) return 14;
        return 0;
    }

    if (przypadek == "PlanUnloadReloadPlan") {
        e.parametry(kParams);
        const std::u16string first = e.P();
        if (first.find(u"uStrukturaAPS.TOperacjaWy") == std::u16string::npos) return 20;
        if (dlclose(lib) != 0) return 21;
        lib = dlopen(sciezka, RTLD_NOW | RTLD_LOCAL);
        if (!lib || !Exports::Resolve(lib, e)) return 22;
        e.dane(input.c_str());
        e.parametry(kParams);
        if (e.P() != first) return 23;
        return 0;  // the library stays loaded: process exit frees it
    }
    if (przypadek == "PlanOnThreadUnloadIsFresh") {
        // The generating thread outlives the unload: nothing of the library may stay
        // registered with it (per-thread state would keep the library mapped).
        std::mutex m;
        std::condition_variable cv;
        bool zaplanowane = false, koniec = false;
        int blad = 0;
        std::thread watek([&] {
            e.parametry(kParams);
            if (e.P().find(u"uStrukturaAPS.TOperacjaWy") == std::u16string::npos) blad = 30;
            std::unique_lock<std::mutex> l(m);
            zaplanowane = true;
            cv.notify_all();
            cv.wait(l, [&] { return koniec; });
        });
        {
            std::unique_lock<std::mutex> l(m);
            cv.wait(l, [&] { return zaplanowane; });
        }
        int wynik = blad;
        if (!wynik && dlclose(lib) != 0) wynik = 31;
        if (!wynik && dlopen(sciezka, RTLD_NOW | RTLD_NOLOAD) != nullptr) wynik = 32;
        if (!wynik) {
            lib = dlopen(sciezka, RTLD_NOW | RTLD_LOCAL);
            if (!lib || !Exports::Resolve(lib, e)) wynik = 33;
        }
        if (!wynik) {
            e.parametry(kParams);
            if (e.P().find(u"uStrukturaAPS.TOperacjaWy") != std::u16string::npos) wynik = 34;
        }
        {
            std::lock_guard<std::mutex> l(m);
            koniec = true;
        }
        cv.notify_all();
        watek.join();
        return wynik;
    }
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s CASE LIBRARY INPUT_JSON\n", argv[0]);
        return 2;
    }
    std::ifstream f(argv[3], std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    if (ss.str().empty()) return 3;
    return Run(argv[1], argv[2], ss.str());
}
