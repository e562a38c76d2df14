// What the host tests share: the exports resolved from one loaded copy of the library
// (by dlsym, as an ERP host does), a parameter document, and UTF-16 text helpers.
#pragma once

#include <dlfcn.h>

#include <cstdint>
#include <string>

namespace zorvhost {

inline std::u16string Wide(const char16_t* s) { return s ? std::u16string(s) : std::u16string(); }

// List rule, EDD and LPT.
inline constexpr const char* kParams =
    R"({"type":"uStrukturaAPS.TParametryHarmonogramu","id":1,"fields":{"WgListy":true,"WgListyOdKonca":false,)"
    R"("MinPriorytetu":false,"MaxPriorytetu":false,"EDD":true,"LDD":false,"LPT":true,"SPT":false,)"
    R"("RegGupty":false,"RegPalmera":false,"Losowe":false,"LiczbaIteracjiLos":0}})";

// The exports a host of these tests uses, resolved from one loaded copy of the library.
struct Exports {
    void (*dane)(const char*);
    void (*parametry)(const char*);
    void (*kryteria)(const char*);
    void (*limit)(int32_t);
    char16_t* (*genP)();
    void (*genAS)(char**);
    void (*genS)(char16_t**);
    void (*free)(char16_t*);

    static bool Resolve(void* lib, Exports& e) {
        auto sym = [lib](const char* n) { return dlsym(lib, n); };
        e.dane = reinterpret_cast<void (*)(const char*)>(sym("DaneWejscioweJSON"));
        e.parametry = reinterpret_cast<void (*)(const char*)>(sym("ParametryHarmJSON"));
        e.kryteria = reinterpret_cast<void (*)(const char*)>(sym("KryteriaHarmJSON"));
        e.limit = reinterpret_cast<void (*)(int32_t)>(sym("MaksymalnyCzasGenerowania"));
        e.genP = reinterpret_cast<char16_t* (*)()>(sym("Generuj_P"));
        e.genAS = reinterpret_cast<void (*)(char**)>(sym("Generuj_AS"));
        e.genS = reinterpret_cast<void (*)(char16_t**)>(sym("Generuj_S"));
        e.free = reinterpret_cast<void (*)(char16_t*)>(sym("FreePChar"));
        return e.dane && e.parametry && e.kryteria && e.limit && e.genP && e.genAS && e.genS && e.free;
    }
    std::u16string P() const {
        char16_t* t = genP();
        std::u16string r = Wide(t);
        free(t);
        return r;
    }
    std::string AS() const {
        char* t = nullptr;
        genAS(&t);
        std::string r = t ? t : "";
        free(reinterpret_cast<char16_t*>(t));
        return r;
    }
    std::u16string S() const {
        char16_t* t = nullptr;
        genS(&t);
        std::u16string r = Wide(t);
        free(t);
        return r;
    }
};


}  // namespace zorvhost
