// Loads the built shared library with dlopen and calls every export through dlsym, the
// way an ERP host does: its life cycle (load, unload, load again, process exit), rejected
// input, and calls from two threads at once.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "host/host_exports.h"
#include "zorv_Lib.h"

namespace {

using namespace zorvhost;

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


// UTF-16 to UTF-8 (the output documents hold no unpaired surrogates).
std::string Utf8(const std::u16string& w) {
    std::string out;
    for (size_t i = 0; i < w.size(); ++i) {
        uint32_t c = w[i];
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < w.size()) c = 0x10000 + ((c - 0xD800) << 10) + (w[++i] - 0xDC00);
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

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

std::string ReadFile(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

std::string Data(const char* name) { return ReadFile(std::string(ZORV_TEST_DATA) + "/" + name); }

constexpr const char* kCriteria =
    R"({"type":"uStrukturaAPS.TKryteriaOcen","id":1,"fields":{"Cmax":1.0,"Csr":0,"Fmax":0,"Fsr":0.5,)"
    R"("Lmax":0,"Lsr":0,"Tmax":0,"Tsr":2.0,"Emax":0,"Esr":0,"U":1.0}})";

TEST_F(Host, TwoGenerujPResultsAreIndependent) {
    const std::string input = Data("json_worked_example.json");
    Sym<void (*)(const char*)>("DaneWejscioweJSON")(input.c_str());
    Sym<void (*)(const char*)>("ParametryHarmJSON")(kParams);
    auto gen = Sym<char16_t* (*)()>("Generuj_P");
    auto fre = Sym<void (*)(char16_t*)>("FreePChar");
    char16_t* a = gen();
    char16_t* b = gen();
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b);
    EXPECT_NE(Wide(a).find(u"uStrukturaAPS.TOperacjaWy"), std::u16string::npos);  // a real plan
    EXPECT_EQ(Wide(a), Wide(b));
    fre(a);
    fre(b);
}

// The file interface as a host drives it: paths in, generation, the planned-times file out;
// then a generation export tells what the JSON face would.
TEST_F(Host, XmlFileInPlannedTimesFileOut) {
    const std::string out = "/tmp/zorv-host-xml-" + std::to_string(getpid()) + ".xml";
    std::remove(out.c_str());
    const std::string in = std::string(ZORV_TEST_DATA) + "/xml-plant.xml";
    Sym<void (*)(const char*)>("ParametryHarmJSON")(kParams);
    Sym<void (*)(const char16_t*)>("Aps_wejsciowy")(std::u16string(in.begin(), in.end()).c_str());
    Sym<void (*)(const char16_t*)>("Aps_wyjsciowy")(std::u16string(out.begin(), out.end()).c_str());
    Sym<void (*)()>("PobierzDanePrzezOpenDialog")();
    const std::string planned = ReadFile(out);
    std::remove(out.c_str());
    EXPECT_EQ(planned.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<APS>\n<NumerWersjiXML>1</NumerWersjiXML>\n", 0), 0u);
    EXPECT_NE(planned.find("<Operacja ID=\"13\">\n<Zasob ID=\"W\">"), std::string::npos);  // workers come too
    EXPECT_EQ(planned.find("<Operacja ID=\"90\">"), std::string::npos);  // planned by the host: not written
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
    std::string text = Data("json_worked_example.json");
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

// ---------------------------------------------------------------- life cycle

// A child host in a process of its own (tests/host/host_child.cpp) runs one life cycle
// and leaves through exit(), so every teardown of process exit runs as in a real host;
// its exit status is 0 when every step did what it should, otherwise the failing step.
struct PrzypadekCyklu {
    const char* nazwa;
};

void PrintTo(const PrzypadekCyklu& c, std::ostream* os) { *os << c.nazwa; }

class HostLifeCycle : public ::testing::TestWithParam<PrzypadekCyklu> {};

TEST_P(HostLifeCycle, ChildHostExitsCleanly) {
    const char* const argv[] = {ZORV_HOST_CHILD, GetParam().nazwa, ZORV_LIB_PATH,
                                ZORV_TEST_DATA "/json_worked_example.json", nullptr};
    std::fflush(nullptr);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        execv(argv[0], const_cast<char* const*>(argv));
        _exit(127);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status)) << "the child host died by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    EXPECT_EQ(WEXITSTATUS(status), 0) << "step that failed in the child host";
}

INSTANTIATE_TEST_SUITE_P(Host, HostLifeCycle,
                         ::testing::Values(PrzypadekCyklu{"IntakeThenExit"}, PrzypadekCyklu{"IntakeUnloadReloadIsFresh"},
                                           PrzypadekCyklu{"PlanUnloadReloadPlan"},
                                           PrzypadekCyklu{"PlanOnThreadUnloadIsFresh"}),
                         [](const auto& info) { return std::string(info.param.nazwa); });

// ---------------------------------------------------------------- rejected input

const std::string kNotePrefix =
    "Harmonogram nie został utworzony, ponieważ nie udało się odczytać dokumentu danych wejściowych: ";

size_t Count(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

// Every generation export answers an unreadable input with the one "not generated"
// schedule, marked incorrect, whose remark says why the document could not be read.
void ExpectNotGenerated(const Exports& e, const std::string& why) {
    const std::string as = e.AS();
    const std::string p = Utf8(e.P());
    const std::string sx = Utf8(e.S());
    for (const std::string* out : {&as, &p, &sx}) {
        SCOPED_TRACE(why + ": " + out->substr(0, 400));
        EXPECT_EQ(Count(*out, "\"type\":\"uStrukturaAPS.THarmonogram\""), 1u);
        EXPECT_EQ(Count(*out, "\"type\":\"uStrukturaAPS.TOperacjaWy\""), 0u);
        EXPECT_NE(out->find("\"Nazwa\":\"nie wygenerowany\""), std::string::npos);
        EXPECT_NE(out->find("\"Poprawnosc\":false"), std::string::npos);
        EXPECT_EQ(out->find("\"Poprawnosc\":true"), std::string::npos);
        // The note and the reader's reason after it (a non-empty line).
        const size_t at = out->find(kNotePrefix);
        ASSERT_NE(at, std::string::npos);
        const size_t reason = at + kNotePrefix.size();
        ASSERT_LT(reason, out->size());
        EXPECT_NE((*out)[reason], '"');
    }
}

struct PrzypadekOdrzucenia {
    const char* nazwa;
    bool dobreNajpierw;   // a good planning run comes first
    const char* zlyTekst;  // nullptr: a null pointer
    bool dobrePotem;      // a good input follows the bad one
};

void PrintTo(const PrzypadekOdrzucenia& c, std::ostream* os) { *os << c.nazwa; }

class HostRejectedInput : public Host, public ::testing::WithParamInterface<PrzypadekOdrzucenia> {};

TEST_P(HostRejectedInput, NeverYieldsAPlanMarkedCorrect) {
    const PrzypadekOdrzucenia& c = GetParam();
    Exports e{};
    ASSERT_TRUE(Exports::Resolve(lib_, e));
    const std::string input = Data("json_worked_example.json");
    e.parametry(kParams);
    e.dane(input.c_str());
    const std::u16string good = e.P();
    ASSERT_NE(good.find(u"uStrukturaAPS.TOperacjaWy"), std::u16string::npos);
    // Start from a fresh load unless the good run is part of the case.
    TearDown();
    SetUp();
    ASSERT_TRUE(Exports::Resolve(lib_, e));
    e.parametry(kParams);

    if (c.dobreNajpierw) {
        e.dane(input.c_str());
        ASSERT_EQ(e.P(), good);
    }
    e.dane(c.zlyTekst);
    if (!c.dobrePotem) {
        ExpectNotGenerated(e, c.nazwa);
        return;
    }
    e.dane(input.c_str());
    EXPECT_EQ(e.P(), good);
}

// A parameter document where the input document belongs, text that is no JSON, a field
// the input record does not have, and a null pointer.
const char* const kNotJson = "this is not a document";
const char* const kWrongType = kParams;
const char* const kUnknownField =
    R"({"type":"uStrukturaAPS.TDaneWejsciowe","id":1,"fields":{"DataStop":600,"Kolor":1}})";

INSTANTIATE_TEST_SUITE_P(
    Host, HostRejectedInput,
    ::testing::Values(PrzypadekOdrzucenia{"GoodThenNotJson", true, kNotJson, false},
                      PrzypadekOdrzucenia{"GoodThenWrongType", true, kWrongType, false},
                      PrzypadekOdrzucenia{"FirstIsUnknownField", false, kUnknownField, false},
                      PrzypadekOdrzucenia{"FirstIsNull", false, nullptr, false},
                      PrzypadekOdrzucenia{"GoodBadGoodRecovers", true, kNotJson, true},
                      PrzypadekOdrzucenia{"BadFirstThenGoodRecovers", false, kWrongType, true}),
    [](const auto& info) { return std::string(info.param.nazwa); });

// ---------------------------------------------------------------- threads

// Two host threads run the whole sequence (intake, parameters, criteria, limit, two
// generations) over and over without any lock of their own; every call is atomic, and
// both threads plan the same data, so every output equals the serial run's.
TEST_F(Host, TwoThreadsRunningTheSequenceGetTheSerialOutput) {
    Exports e{};
    ASSERT_TRUE(Exports::Resolve(lib_, e));
    const std::string input = Data("json_worked_example.json");
    auto sequence = [&e, &input](std::u16string& p, std::string& as) {
        e.dane(input.c_str());
        e.parametry(kParams);
        e.kryteria(kCriteria);
        e.limit(0);
        p = e.P();
        as = e.AS();
    };
    std::u16string serialP;
    std::string serialAS;
    sequence(serialP, serialAS);
    ASSERT_NE(serialP.find(u"uStrukturaAPS.TOperacjaWy"), std::u16string::npos);

    constexpr int kRuns = 60;
    std::atomic<int> differing{0};
    auto worker = [&] {
        for (int i = 0; i < kRuns; ++i) {
            std::u16string p;
            std::string as;
            sequence(p, as);
            if (p != serialP || as != serialAS) differing.fetch_add(1);
        }
    };
    std::thread a(worker), b(worker);
    a.join();
    b.join();
    EXPECT_EQ(differing.load(), 0) << "of " << 2 * kRuns << " runs";
}

}  // namespace
