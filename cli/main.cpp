// zorv: command-line face of the scheduling library. `zorv schedule` drives the shared
// library through its C exports in the order a host uses them; unlike the library, it
// first checks the documents and tells the user what is wrong with them.
#include <CLI/CLI.hpp>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "control/text.h"
#include "control/version.h"
#include "exchange/json_form.h"
#include "exchange/records.h"
#include "zorv_Lib.h"

namespace {

// Exit codes.
constexpr int kOk = 0;
constexpr int kFailure = 1;  // a file cannot be read or written, or is not a valid document
constexpr int kUsage = 2;    // the command line is wrong

// The parameter document the CLI passes when no --params file is given: the ten
// priority rules on, the pseudo-random rule off.
constexpr const char* kAllPriorityRules =
    R"({"type":"uStrukturaAPS.TParametryHarmonogramu","id":1,"fields":{"WgListy":true,"WgListyOdKonca":true,)"
    R"("MinPriorytetu":true,"MaxPriorytetu":true,"EDD":true,"LDD":true,"LPT":true,"SPT":true,)"
    R"("RegGupty":true,"RegPalmera":true,"Losowe":false,"LiczbaIteracjiLos":0}})";

// A failure that ends the program with a one-line message on stderr.
struct Blad {
    int code;
    std::string message;
};

// Keeps a message on one line whatever the text it quotes holds.
std::string OneLine(std::string s) {
    for (char& c : s)
        if (c == '\n' || c == '\r' || c == '\t') c = ' ';
    return s;
}

// The whole content of a file, or a failure naming the file and the reason.
std::optional<Blad> ReadWholeFile(const std::string& path, std::string& out) {
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) return Blad{kFailure, path + ": cannot read the file: it is a folder"};
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return Blad{kFailure, path + ": cannot read the file: " + std::strerror(errno)};
    out.clear();
    char buf[1 << 16];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
    bool bad = std::ferror(f) != 0;
    int err = errno;
    std::fclose(f);
    if (bad) return Blad{kFailure, path + ": cannot read the file: " + std::strerror(err)};
    return std::nullopt;
}

enum class Dokument { Wejscie, Parametry, Kryteria };

const char* TypeName(Dokument d) {
    switch (d) {
        case Dokument::Wejscie: return "uStrukturaAPS.TDaneWejsciowe";
        case Dokument::Parametry: return "uStrukturaAPS.TParametryHarmonogramu";
        case Dokument::Kryteria: return "uStrukturaAPS.TKryteriaOcen";
    }
    return "";
}

// What the JSON form reader said, as one line for the user.
std::string Describe(const zorv::json::Blad& b, Dokument d) {
    using zorv::json::RodzajBledu;
    std::string opis = OneLine(b.opis);
    if (b.rodzaj == RodzajBledu::NieJSON) {
        if (opis.empty()) return "not JSON (at byte " + std::to_string(b.pozycja) + ")";
        if (opis.find("byte") == std::string::npos) opis += " (at byte " + std::to_string(b.pozycja) + ")";
        return opis;
    }
    if (!opis.empty()) return opis;
    switch (b.rodzaj) {
        case RodzajBledu::ZlyTypDokumentu: return std::string("not a ") + TypeName(d) + " document";
        case RodzajBledu::NieznanyTyp: return "unknown record type";
        case RodzajBledu::NieznanePole: return "unknown field";
        case RodzajBledu::ZlaWartosc: return "a value does not fit its field";
        case RodzajBledu::ZlaStruktura: return "not in the record form of the exchange documents";
        case RodzajBledu::ZaGleboko: return "nested too deeply";
        default: return std::string("not a valid ") + TypeName(d) + " document";
    }
}

// Reads one document file and checks it with the library's own JSON form reader.
std::optional<Blad> LoadDocument(const std::string& path, Dokument d, std::string& text) {
    if (auto e = ReadWholeFile(path, text)) return e;
    zorv::json::Blad b;
    bool ok = false;
    switch (d) {
        case Dokument::Wejscie: ok = zorv::json::CzytajDaneWejsciowe(text, &b) != nullptr; break;
        case Dokument::Parametry: ok = zorv::json::CzytajParametry(text, &b) != nullptr; break;
        case Dokument::Kryteria: ok = zorv::json::CzytajKryteria(text, &b) != nullptr; break;
    }
    if (!ok) return Blad{kFailure, path + ": " + Describe(b, d)};
    // The exports take zero-terminated text: a zero byte would cut the document short.
    if (text.find('\0') != std::string::npos)
        return Blad{kFailure, path + ": the file holds a zero byte at byte " + std::to_string(text.find('\0'))};
    return std::nullopt;
}

// A folder where the output file can be created, checked before the work starts.
std::optional<Blad> CheckWritable(const std::string& path) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (fs::is_directory(path, ec)) return Blad{kFailure, path + ": cannot write the file: it is a folder"};
    if (fs::exists(path, ec)) {
        if (access(path.c_str(), W_OK) != 0)
            return Blad{kFailure, path + ": cannot write the file: " + std::strerror(errno)};
        return std::nullopt;
    }
    fs::path dir = fs::path(path).parent_path();
    if (dir.empty()) dir = ".";
    if (access(dir.c_str(), W_OK) != 0)
        return Blad{kFailure, path + ": cannot write the file: " + std::strerror(errno)};
    return std::nullopt;
}

std::optional<Blad> WriteWholeFile(const std::string& path, const std::string& text) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return Blad{kFailure, path + ": cannot write the file: " + std::strerror(errno)};
    bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
    int err = errno;
    ok = (std::fclose(f) == 0) && ok;
    if (!ok) return Blad{kFailure, path + ": cannot write the file: " + std::strerror(err ? err : EIO)};
    return std::nullopt;
}

struct ScheduleOptions {
    std::string input;
    std::string params;
    std::string criteria;
    int32_t minutes = 0;
    std::string output;
};

// `zorv schedule`: check every document, then call the exports in the host's order.
int Schedule(const ScheduleOptions& o) {
    std::string input, params = kAllPriorityRules, criteria;
    auto fail = [](const Blad& b) {
        std::cerr << "zorv: " << b.message << '\n';
        return b.code;
    };
    if (auto e = LoadDocument(o.input, Dokument::Wejscie, input)) return fail(*e);
    if (!o.params.empty())
        if (auto e = LoadDocument(o.params, Dokument::Parametry, params)) return fail(*e);
    if (!o.criteria.empty())
        if (auto e = LoadDocument(o.criteria, Dokument::Kryteria, criteria)) return fail(*e);
    if (!o.output.empty())
        if (auto e = CheckWritable(o.output)) return fail(*e);

    DaneWejscioweJSON(input.c_str());
    ParametryHarmJSON(params.c_str());
    if (!o.criteria.empty()) KryteriaHarmJSON(criteria.c_str());
    MaksymalnyCzasGenerowania(o.minutes);
    char16_t* wynik = Generuj_P();
    if (!wynik) return fail({kFailure, "the library returned no output document"});
    std::string out;
    try {
        out = zorv::Utf16ToUtf8(std::u16string_view(wynik));
    } catch (...) {
        FreePChar(wynik);
        return fail({kFailure, "out of memory while converting the output document"});
    }
    FreePChar(wynik);

    if (o.output.empty()) {
        std::cout << out << '\n';
        std::cout.flush();
        if (!std::cout) return fail({kFailure, "cannot write the output document to the standard output"});
        return kOk;
    }
    if (auto e = WriteWholeFile(o.output, out)) return fail(*e);
    return kOk;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"zorv - production scheduling engine (advanced planning and scheduling)", "zorv"};
    app.set_version_flag("--version", std::string("zorv ") + ZORV_VERSION);
    app.require_subcommand(0, 1);
    const char* exitCodes =
        "Exit codes: 0 success; 1 a file cannot be read or written, or is not a valid document;\n"
        "2 the command line is wrong.";
    app.footer(exitCodes);

    ScheduleOptions so;
    CLI::App* schedule =
        app.add_subcommand("schedule", "Schedule the orders of an input document (zorv schedule --help)");
    schedule->add_option("INPUT", so.input, "input document (uStrukturaAPS.TDaneWejsciowe)")->required();
    schedule->add_option("--params", so.params,
                         "parameter document (uStrukturaAPS.TParametryHarmonogramu); default: see below")
        ->type_name("P.json");
    schedule->add_option("--criteria", so.criteria, "criteria weights (uStrukturaAPS.TKryteriaOcen)")
        ->type_name("C.json");
    schedule->add_option("--minutes", so.minutes, "time limit of the generation in minutes; 0 or less: none")
        ->type_name("N");
    schedule->add_option("-o,--output", so.output, "write the output document here instead of to stdout")
        ->type_name("OUT.json");
    schedule->footer(std::string(
        "Reads the documents (JSON, UTF-8), checks each of them, then calls the library as a host\n"
        "does: DaneWejscioweJSON, ParametryHarmJSON, KryteriaHarmJSON (only with --criteria),\n"
        "MaksymalnyCzasGenerowania, Generuj_P, FreePChar. The output document\n"
        "(uStrukturaAPS.TDaneWyjsciowe) is written as UTF-8: to stdout followed by a newline, or\n"
        "byte for byte to OUT.json. A problem with a file is reported on one line naming the file,\n"
        "and the library is not called.\n"
        "\n"
        "Without --params the CLI selects the rules itself: it passes a parameter document with the\n"
        "ten priority rules WgListy, WgListyOdKonca, MinPriorytetu, MaxPriorytetu, EDD, LDD, LPT,\n"
        "SPT, RegGupty and RegPalmera on and the pseudo-random rule Losowe off.\n"
        "Without --criteria the criteria weights keep the library's defaults.\n\n") + exitCodes);

    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::CallForAllHelp& e) {
        return app.exit(e);
    } catch (const CLI::CallForVersion& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        std::cerr << "zorv: " << OneLine(e.what()) << " (see zorv" << (schedule->parsed() ? " schedule" : "")
                  << " --help)\n";
        return kUsage;
    }
    if (schedule->parsed()) return Schedule(so);
    std::cout << app.help();
    return kOk;
}
