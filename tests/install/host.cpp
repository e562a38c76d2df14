// A host linked against an installed zorv library (not loaded with dlopen): plans the input
// document named on the command line with the ten priority rules and prints how many
// schedules came back. Built once through pkg-config and once through find_package(zorv).
#include <zorv_Lib.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    std::ifstream f(argv[1], std::ios::binary);
    const std::string input((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    if (input.empty()) return 2;
    DaneWejscioweJSON(input.c_str());
    ParametryHarmJSON(
        R"({"type":"uStrukturaAPS.TParametryHarmonogramu","id":1,"fields":{"WgListy":true,"WgListyOdKonca":true,)"
        R"("MinPriorytetu":true,"MaxPriorytetu":true,"EDD":true,"LDD":true,"LPT":true,"SPT":true,)"
        R"("RegGupty":true,"RegPalmera":true,"Losowe":false,"LiczbaIteracjiLos":0}})");
    char16_t* out = Generuj_P();
    if (!out) return 1;
    // The schedules' names follow "Nazwa"; the result is UTF-16, its ASCII read as is.
    std::string text;
    for (const char16_t* p = out; *p; ++p) text += *p < 128 ? static_cast<char>(*p) : '?';
    FreePChar(out);
    size_t n = 0;
    for (size_t at = text.find("\"Nazwa\""); at != std::string::npos; at = text.find("\"Nazwa\"", at + 1)) ++n;
    std::printf("%zu schedules\n", n);
    return n == 10 ? 0 : 1;
}
