// Loads the built shared library with dlopen and calls every export through dlsym, the
// way an ERP host does.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "zorv_Lib.h"

namespace {

class Host : public ::testing::Test {
   protected:
    void SetUp() override {
        lib_ = dlopen(ZORV_LIB_PATH, RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(lib_, nullptr) << dlerror();
    }
    void TearDown() override {
        if (lib_) dlclose(lib_);
    }
    template <typename F>
    F Sym(const char* name) {
        void* p = dlsym(lib_, name);
        EXPECT_NE(p, nullptr) << name;
        return reinterpret_cast<F>(p);
    }
    void* lib_ = nullptr;
};

std::u16string Wide(const char16_t* s) { return s ? std::u16string(s) : std::u16string(); }

TEST_F(Host, WpdReturnsTheSameStaticText) {
    auto wpd = Sym<const char16_t* (*)()>("wpd");
    const char16_t* a = wpd();
    const char16_t* b = wpd();
    EXPECT_EQ(a, b);
    EXPECT_EQ(Wide(a), u"wynik działania funkcji z biblioteki DLL");
}

TEST_F(Host, HeadlessExportsAnswerWithoutBlocking) {
    EXPECT_EQ(Sym<int32_t (*)()>("ShowAboutForm")(), 1);
    EXPECT_EQ(Sym<int32_t (*)()>("Po")(), 1);
    Sym<void (*)(const char16_t*)>("Aps_wejsciowy")(u"/nonexistent/file.xml");
    Sym<void (*)(const char16_t*)>("Aps_wyjsciowy")(nullptr);
    Sym<void (*)()>("PobierzDanePrzezOpenDialog")();  // open dialog answers "cancelled"
}

TEST_F(Host, FreePCharIgnoresNull) { Sym<void (*)(char16_t*)>("FreePChar")(nullptr); }

TEST_F(Host, TwoGenerujPResultsAreIndependent) {
    auto gen = Sym<char16_t* (*)()>("Generuj_P");
    auto fre = Sym<void (*)(char16_t*)>("FreePChar");
    char16_t* a = gen();
    char16_t* b = gen();
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b);
    EXPECT_EQ(Wide(a), Wide(b));
    fre(a);
    fre(b);
}

TEST_F(Host, NegativeLimitAndNullInputsAreHarmless) {
    Sym<void (*)(int32_t)>("MaksymalnyCzasGenerowania")(-5);
    Sym<void (*)(const char*)>("DaneWejscioweJSON")(nullptr);
    Sym<void (*)(const char*)>("ParametryHarmJSON")(nullptr);
    Sym<void (*)(const char*)>("KryteriaHarmJSON")("not json at all");
    char16_t* s = nullptr;
    auto genS = Sym<void (*)(char16_t**)>("Generuj_S");
    genS(&s);
    ASSERT_NE(s, nullptr);
    genS(&s);  // the previous text is released by the library
    char* n = nullptr;
    auto genAS = Sym<void (*)(char**)>("Generuj_AS");
    genAS(&n);
    ASSERT_NE(n, nullptr);
    auto fre = Sym<void (*)(char16_t*)>("FreePChar");
    fre(s);
    fre(reinterpret_cast<char16_t*>(n));
}

// A cyclic input: the worked example with the relations 101 -> 5000 -> 101.
std::string CyclicInput() {
    std::ifstream f(std::string(ZORV_TEST_DATA) + "/json_worked_example.json", std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    std::string text = ss.str();
    const std::string empty = "\"id\":9,\"fields\":{\"OwnsObject\":true,\"Items\":[]}";
    const std::string cyclic =
        "\"id\":9,\"fields\":{\"OwnsObject\":true,\"Items\":["
        "{\"type\":\"uStrukturaAPS.TRelacja\",\"id\":91,\"fields\":{\"OperacjaNad\":5000,\"OperacjaPod\":101,"
        "\"Procent\":100,\"Opoznienie\":0,\"Typ\":0}},"
        "{\"type\":\"uStrukturaAPS.TRelacja\",\"id\":92,\"fields\":{\"OperacjaNad\":101,\"OperacjaPod\":5000,"
        "\"Procent\":100,\"Opoznienie\":0,\"Typ\":0}}]}";
    size_t at = text.find(empty);
    if (at != std::string::npos) text.replace(at, empty.size(), cyclic);
    return text;
}

TEST_F(Host, RejectedInputReportReachesEveryGenerationExport) {
    const std::string input = CyclicInput();
    ASSERT_NE(input.find("\"id\":92"), std::string::npos);
    Sym<void (*)(const char*)>("DaneWejscioweJSON")(input.c_str());
    const std::string report = "Zbiór relacji nr 1<br>OperacjaPod (poprzednik) = <op>101";
    const std::u16string reportW = u"Zbiór relacji nr 1<br>OperacjaPod (poprzednik) = <op>101";
    auto fre = Sym<void (*)(char16_t*)>("FreePChar");

    char* n = nullptr;
    Sym<void (*)(char**)>("Generuj_AS")(&n);
    ASSERT_NE(n, nullptr);
    const std::string narrow(n);
    EXPECT_NE(narrow.find("\"Nazwa\":\"nie wygenerowany\""), std::string::npos) << narrow;
    EXPECT_NE(narrow.find(report), std::string::npos) << narrow;
    EXPECT_EQ(narrow.find("Nie zostały zaplanowane"), std::string::npos);
    fre(reinterpret_cast<char16_t*>(n));

    char16_t* p = Sym<char16_t* (*)()>("Generuj_P")();
    ASSERT_NE(p, nullptr);
    const std::u16string wideP(p);
    EXPECT_NE(wideP.find(u"nie wygenerowany"), std::u16string::npos);
    EXPECT_NE(wideP.find(reportW), std::u16string::npos);
    fre(p);

    // Generuj_S adds the control check: every input operation is missing.
    char16_t* s = nullptr;
    Sym<void (*)(char16_t**)>("Generuj_S")(&s);
    ASSERT_NE(s, nullptr);
    const std::u16string wideS(s);
    EXPECT_NE(wideS.find(u"nie wygenerowany"), std::u16string::npos);
    EXPECT_NE(wideS.find(reportW), std::u16string::npos);
    EXPECT_NE(wideS.find(u"<br>Nie zostały zaplanowane następujące operacje:<br> Operacja <op>101<br>"),
              std::u16string::npos);
    fre(s);
}

}  // namespace
