// InitLibrary as the reset between independent runs (the fuzz harnesses rely on it), and the
// start seed that makes a run replay.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "control/controller.h"
#include "control/globals.h"
#include "control/intake.h"
#include "exchange/records.h"

namespace zorv {
namespace {

std::string ReadData(const std::string& name) {
    std::ifstream in(std::string(ZORV_TEST_DATA) + "/" + name, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(LibraryReset, InitLibraryKeepsNothingOfEarlierCalls) {
    InitLibrary();
    const bool edd = OS().UstawieniaINI.Algorithm_EDD;
    const int64_t cmax = OS().UstawieniaPlikZDanymi.wagaCmax.raw;
    ASSERT_FALSE(edd);

    DaneWejscioweJSON_Wczytaj(ReadData("json_worked_example.json"));
    ASSERT_TRUE(ParametryHarmJSON_Wczytaj(
        R"({"type":"uStrukturaAPS.TParametryHarmonogramu","id":1,"fields":{"EDD":true}})"));
    ASSERT_TRUE(KryteriaHarmJSON_Wczytaj(R"({"type":"uStrukturaAPS.TKryteriaOcen","id":1,"fields":{"Cmax":3}})"));
    OS().MaxCzasTworzeniaRozwiazania = 5;
    ASSERT_TRUE(OS().wDaneWejsciowe);
    ASSERT_TRUE(OS().UstawieniaINI.Algorithm_EDD);
    ASSERT_NE(OS().UstawieniaPlikZDanymi.wagaCmax.raw, cmax);

    InitLibrary();
    EXPECT_FALSE(OS().wDaneWejsciowe);
    EXPECT_EQ(OS().UstawieniaINI.Algorithm_EDD, edd);
    EXPECT_EQ(OS().UstawieniaPlikZDanymi.wagaCmax.raw, cmax);
    EXPECT_EQ(OS().MaxCzasTworzeniaRozwiazania, 0);
}

// The first draw after InitLibrary under the given start seed (code) or ZORV_SEED (text).
int FirstDraw(std::optional<unsigned long long> seed, const char* env) {
    SetStartSeed(seed);
    if (env)
        setenv("ZORV_SEED", env, 1);
    else
        unsetenv("ZORV_SEED");
    InitLibrary();
    int v = Random(1000000000);
    SetStartSeed(std::nullopt);
    unsetenv("ZORV_SEED");
    return v;
}

TEST(LibraryReset, StartSeedReplaysTheGenerator) {
    const int five = FirstDraw(5, nullptr);
    EXPECT_EQ(FirstDraw(5, nullptr), five);
    EXPECT_EQ(FirstDraw(std::nullopt, "5"), five);  // the environment does the same for a host
    EXPECT_EQ(FirstDraw(5, "6"), five);             // the seed set in code wins
    EXPECT_NE(FirstDraw(6, nullptr), five);
    EXPECT_NE(FirstDraw(std::nullopt, "6"), five);
}

}  // namespace
}  // namespace zorv
