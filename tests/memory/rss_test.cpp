// Memory of a long-lived host: a thousand planning runs (intake, parameters, generation,
// release of the result) in one process must not make the resident set grow. The growth
// is measured between run 100 (when the allocator has reached its working size) and run
// 1,000, and reported as a test property.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "zorv_Lib.h"

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif

long ResidentBytes() {
    std::ifstream statm("/proc/self/statm");
    long size = 0, resident = 0;
    statm >> size >> resident;
    return resident * sysconf(_SC_PAGESIZE);
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

constexpr const char* kParams =
    R"({"type":"uStrukturaAPS.TParametryHarmonogramu","id":1,"fields":{"WgListy":false,"WgListyOdKonca":false,)"
    R"("MinPriorytetu":false,"MaxPriorytetu":false,"EDD":true,"LDD":false,"LPT":true,"SPT":false,)"
    R"("RegGupty":false,"RegPalmera":false,"Losowe":false,"LiczbaIteracjiLos":0}})";

TEST(Memory, ThousandPlanningRunsInOneProcess) {
    // The sanitizer's allocator keeps freed memory in quarantine, so the resident set says
    // nothing there; its leak check covers the same ground in that build.
    if (kSanitized) GTEST_SKIP() << "resident set not meaningful under AddressSanitizer";
    const std::string input = ReadFile(ZORV_TEST_DATA "/ft06.json");
    ASSERT_FALSE(input.empty());
    long atWarm = 0;
    size_t firstLength = 0;
    for (int run = 1; run <= 1000; ++run) {
        DaneWejscioweJSON(input.c_str());
        ParametryHarmJSON(kParams);
        char16_t* out = Generuj_P();
        ASSERT_NE(out, nullptr);
        size_t n = 0;
        while (out[n]) ++n;
        if (run == 1) firstLength = n;
        ASSERT_GT(n, 0u);
        FreePChar(out);
        if (run == 100) atWarm = ResidentBytes();
    }
    const long growth = ResidentBytes() - atWarm;
    std::printf("resident set after run 100: %ld KiB, growth over the next 900 runs: %ld KiB (output %zu chars)\n",
                atWarm / 1024, growth / 1024, firstLength);
    RecordProperty("rss_growth_kib", std::to_string(growth / 1024));
    EXPECT_LT(growth, 16L * 1024 * 1024) << "the resident set grew by " << growth / 1024 << " KiB";
}

}  // namespace
