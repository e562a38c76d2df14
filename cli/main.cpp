// zorv: command-line face of the scheduling library. `zorv schedule` drives the shared
// library through its C exports in the order a host uses them; unlike the library, it
// first checks the documents and tells the user what is wrong with them.
#include <CLI/CLI.hpp>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "util/atomic_file.h"
#include "util/text.h"
#include "util/timebase.h"
#include "control/exports.h"
#include "control/globals.h"
#include "util/random.h"
#include "control/version.h"
#include "gantt.h"
#include "notes.h"
#include "exchange/feasibility.h"
#include "exchange/input_findings.h"
#include "exchange/json_form.h"
#include "exchange/xml_check.h"
#include "exchange/xml_input.h"
#include "exchange/xml_output.h"
#include "control/controller.h"
#include "control/data_file.h"
#include "control/file_interface.h"
#include "control/own_xml.h"
#include "control/output.h"
#include "control/reschedule.h"
#include "knowledge/history.h"
#include "engine/harm.h"
#include "exchange/records.h"
#include "util/large_alloc.h"
#include "zorv_Lib.h"

namespace {

// Exit codes.
constexpr int kOk = 0;
constexpr int kFailure = 1;  // a file cannot be read or written, is not a valid document, or
                             // (zorv check) the schedules violate the input
constexpr int kUsage = 2;    // the command line is wrong
constexpr int kNotGenerated = 3;  // the library built no schedule (the output holds only its
                                  // placeholder "nie wygenerowany", whose notes say why)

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

// Reports a failure on stderr and gives its exit code.
int fail(const Blad& b) {
    std::cerr << "zorv: " << b.message << '\n';
    return b.code;
}

// Keeps a message on one line whatever the text it quotes holds.
std::string OneLine(std::string s) {
    for (char& c : s)
        if (c == '\n' || c == '\r' || c == '\t') c = ' ';
    return s;
}

// The text of a document file: on pages whose first touch is cheap (a plant's input is tens
// of megabytes, read once).
using TekstPliku = std::basic_string<char, std::char_traits<char>, zorv::DuzaPamiec<char>>;

// The whole content of a file, or a failure naming the file and the reason.
std::optional<Blad> ReadWholeFile(const std::string& path, TekstPliku& out) {
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) return Blad{kFailure, path + ": cannot read the file: it is a folder"};
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return Blad{kFailure, path + ": cannot read the file: " + std::strerror(errno)};
    out.clear();
    // Read straight into the text, sized by the file's length (a pipe or a growing file
    // just reads on).
    const auto dlugosc = std::filesystem::file_size(path, ec);
    if (!ec && dlugosc < (uintmax_t(1) << 40)) out.reserve(static_cast<size_t>(dlugosc));
    char buf[1 << 16];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
    bool bad = std::ferror(f) != 0;
    int err = errno;
    std::fclose(f);
    if (bad) return Blad{kFailure, path + ": cannot read the file: " + std::strerror(err)};
    return std::nullopt;
}

enum class Dokument { Wejscie, Parametry, Kryteria, Wyjscie };

const char* TypeName(Dokument d) {
    switch (d) {
        case Dokument::Wejscie: return "uStrukturaAPS.TDaneWejsciowe";
        case Dokument::Parametry: return "uStrukturaAPS.TParametryHarmonogramu";
        case Dokument::Kryteria: return "uStrukturaAPS.TKryteriaOcen";
        case Dokument::Wyjscie: return "uStrukturaAPS.TDaneWyjsciowe";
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

// Reads one document file and checks it with the library's own JSON form reader; the
// input record is kept in *wejscie when asked for.
std::optional<Blad> LoadDocument(const std::string& path, Dokument d, TekstPliku& text,
                                 std::unique_ptr<zorv::TDaneWejsciowe>* wejscie = nullptr) {
    if (auto e = ReadWholeFile(path, text)) return e;
    zorv::json::Blad b;
    bool ok = false;
    switch (d) {
        case Dokument::Wejscie: {
            auto we = zorv::json::CzytajDaneWejsciowe(text, &b);
            ok = we != nullptr;
            if (wejscie) *wejscie = std::move(we);
            break;
        }
        case Dokument::Parametry: ok = zorv::json::CzytajParametry(text, &b) != nullptr; break;
        case Dokument::Kryteria: ok = zorv::json::CzytajKryteria(text, &b) != nullptr; break;
        case Dokument::Wyjscie: ok = zorv::json::CzytajDaneWyjsciowe(text, &b) != nullptr; break;
    }
    if (!ok) return Blad{kFailure, path + ": " + Describe(b, d)};
    // The exports take zero-terminated text: a zero byte would cut the document short.
    if (text.find('\0') != std::string::npos)
        return Blad{kFailure, path + ": the file holds a zero byte at byte " + std::to_string(text.find('\0'))};
    return std::nullopt;
}

// Whether a document is XML rather than JSON: its first character after a byte-order mark
// and blanks is "<".
bool IsXml(std::string_view t) {
    if (t.substr(0, 3) == "\xEF\xBB\xBF") t.remove_prefix(3);
    else if (t.substr(0, 2) == "\xFF\xFE" || t.substr(0, 2) == "\xFE\xFF") return true;  // UTF-16 text
    for (char c : t) {
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') continue;
        return c == '<';
    }
    return false;
}

// Whether a file's first bytes say it is XML (an unreadable file is left to the reader).
// The own data file is named by its extension (its partner is the same name with "!").
bool IsOwnDataFile(const std::string& path) { return path.size() > 4 && path.ends_with(".mro"); }

bool IsXmlFile(const std::string& path) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    char buf[4096];
    const size_t n = std::fread(buf, 1, sizeof buf, f);
    std::fclose(f);
    return IsXml(std::string_view(buf, n));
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

// Shows the elapsed time of a long generation on stderr: nothing during the first second,
// then one line rewritten every second, erased at the end. Only when stderr is a terminal.
class Progress {
public:
    Progress() {
        if (!isatty(STDERR_FILENO)) return;
        thread_ = std::thread([this] { Run(); });
    }
    ~Progress() {
        if (!thread_.joinable()) return;
        {
            std::lock_guard<std::mutex> lock(m_);
            done_ = true;
        }
        cv_.notify_all();
        thread_.join();
    }
    Progress(const Progress&) = delete;
    Progress& operator=(const Progress&) = delete;

private:
    std::mutex m_;
    std::condition_variable cv_;
    bool done_ = false;
    std::thread thread_;

    void Run() {
        auto start = std::chrono::steady_clock::now();
        bool shown = false;
        std::unique_lock<std::mutex> lock(m_);
        for (int seconds = 1;; ++seconds) {
            if (cv_.wait_until(lock, start + std::chrono::seconds(seconds), [this] { return done_; })) break;
            const zorv::PostepPoszukiwania p = zorv::PostepPoszukiwan();
            if (p.zbudowane > 0 && p.cmax >= 0)
                std::fprintf(stderr, "\rzorv: scheduling ... %d s, %zu schedules searched, best score %.4f, makespan %d\033[K",
                             seconds, p.zbudowane, p.najlepsza, p.cmax);
            else
                std::fprintf(stderr, "\rzorv: scheduling ... %d s", seconds);
            std::fflush(stderr);
            shown = true;
        }
        if (shown) {
            std::fputs("\r\033[K", stderr);
            std::fflush(stderr);
        }
    }
};

// Width of a UTF-8 text on a terminal, counted in code points.
size_t Width(std::string_view s) {
    return static_cast<size_t>(std::count_if(s.begin(), s.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

// A table with a header row; columns listed in `right` are aligned to the right.
std::string Table(const std::vector<std::vector<std::string>>& rows, const std::vector<bool>& right) {
    std::vector<size_t> w(right.size(), 0);
    for (const auto& r : rows)
        for (size_t i = 0; i < r.size() && i < w.size(); ++i) w[i] = std::max(w[i], Width(r[i]));
    std::string out;
    for (const auto& r : rows) {
        std::string line;
        for (size_t i = 0; i < r.size() && i < w.size(); ++i) {
            std::string pad(w[i] - Width(r[i]), ' ');
            if (i) line += "  ";
            line += right[i] ? pad + r[i] : r[i] + pad;
        }
        while (!line.empty() && line.back() == ' ') line.pop_back();
        out += line + '\n';
    }
    return out;
}

// Notes of a schedule: the pieces of Uwagi between "<br>" markers that hold more than blanks.
int CountNotes(std::string_view uwagi) {
    int n = 0;
    size_t from = 0;
    while (true) {
        size_t at = uwagi.find("<br>", from);
        std::string_view piece = uwagi.substr(from, at == std::string_view::npos ? std::string_view::npos : at - from);
        if (piece.find_first_not_of(" \t\r\n") != std::string_view::npos) ++n;
        if (at == std::string_view::npos) break;
        from = at + 4;
    }
    return n;
}

// The summary table of an output document: one row per schedule, with its criteria score
// (`oceny`, in document order; "-" where there is none) and the best score marked "*".
std::string Summary(const zorv::TDaneWyjsciowe& wy, const std::vector<double>& oceny) {
    std::vector<std::vector<std::string>> rows = {
        {"#", "schedule", "score", "Cmax", "Tsum", "U", "notes", "correct", "partial"}};
    size_t najlepsza = oceny.size();
    for (size_t k = 0; k < oceny.size(); ++k)
        if (najlepsza == oceny.size() || oceny[k] > oceny[najlepsza]) najlepsza = k;
    size_t i = 0;
    for (const auto& h : zorv::ItemsOf(wy.Harmonogramy)) {
        if (!h) continue;
        const zorv::TWskazniki* w = h->Wskazniki.get();
        auto num = [w](int32_t v) { return w ? std::to_string(v) : std::string("-"); };
        std::string ocena = "-";
        if (i < oceny.size() && !zorv::feasibility::NotGenerated(*h)) {
            char b[32];
            std::snprintf(b, sizeof b, "%.4f%s", oceny[i], i == najlepsza ? " *" : "");
            ocena = b;
        }
        ++i;
        rows.push_back({std::to_string(i), OneLine(h->Nazwa), ocena, num(w ? w->Cmax : 0), num(w ? w->Tsum : 0),
                        num(w ? w->U : 0), std::to_string(CountNotes(h->Uwagi)), h->Poprawnosc ? "yes" : "no",
                        h->Czesciowy ? "yes" : "no"});
    }
    std::string t = Table(rows, {true, false, true, true, true, true, true, false, false});
    if (najlepsza < oceny.size() && najlepsza + 1 < rows.size())
        t += "best: #" + rows[najlepsza + 1][0] + " " + rows[najlepsza + 1][1] + " (score " +
             rows[najlepsza + 1][2].substr(0, rows[najlepsza + 1][2].size() - 2) + ", Cmax " + rows[najlepsza + 1][3] +
             ")\n";
    return t;
}

// A duration such as "10s", "500ms", "2m" (a bare number is seconds) in milliseconds; none
// for anything else, or for a duration of 0 or beyond a day.
std::optional<int64_t> Duration(std::string_view t) {
    size_t n = 0;
    while (n < t.size() && t[n] >= '0' && t[n] <= '9') ++n;
    if (n == 0 || n > 9) return std::nullopt;
    int64_t v = 0;
    for (size_t k = 0; k < n; ++k) v = v * 10 + (t[k] - '0');
    const std::string_view unit = t.substr(n);
    int64_t ms;
    if (unit.empty() || unit == "s") ms = v * 1000;
    else if (unit == "ms") ms = v;
    else if (unit == "m" || unit == "min") ms = v * 60000;
    else return std::nullopt;
    if (ms <= 0 || ms > 86400000) return std::nullopt;
    return ms;
}

// The notes of a schedule on one line: the pieces between "<br>" markers, trimmed, joined by "; ".
std::string NotesLine(std::string_view uwagi) {
    std::string out;
    for (const auto& piece : zorv::cli::NotesPieces(uwagi)) out += (out.empty() ? "" : "; ") + piece;
    return OneLine(out);
}

// `zorv notes`: every schedule's notes of an output document, a piece a line.
int Notes(const std::string& outputPath) {
    TekstPliku text;
    if (auto e = ReadWholeFile(outputPath, text)) return fail(*e);
    zorv::json::Blad b;
    auto wy = zorv::json::CzytajDaneWyjsciowe(text, &b);
    if (!wy) return fail({kFailure, outputPath + ": " + Describe(b, Dokument::Wyjscie)});
    size_t nr = 0;
    for (const auto& h : zorv::ItemsOf(wy->Harmonogramy)) {
        if (!h) continue;
        std::cout << ++nr << " \"" << OneLine(h->Nazwa) << "\"";
        const auto pieces = zorv::cli::NotesPieces(h->Uwagi);
        std::cout << (pieces.empty() ? ": no notes\n" : ":\n");
        for (const auto& p : pieces) std::cout << "  " << OneLine(p) << '\n';
    }
    if (nr == 0) std::cout << "no schedule\n";
    std::cout.flush();
    return std::cout ? kOk : fail({kFailure, "cannot write to the standard output"});
}

// Whether an output document holds at least one schedule the library built (anything but
// its placeholder); the notes of the first placeholder go to *why.
bool AnyGenerated(const zorv::TDaneWyjsciowe& wy, std::string* why) {
    bool any = false;
    for (const auto& h : zorv::ItemsOf(wy.Harmonogramy)) {
        if (!h) continue;
        if (!zorv::feasibility::NotGenerated(*h)) any = true;
        else if (why && why->empty()) *why = NotesLine(h->Uwagi);
    }
    return any;
}

struct ScheduleOptions {
    std::string input;
    std::string params;
    std::string criteria;
    int32_t minutes = 0;
    std::string output;
    bool summary = false;
    bool strict = false;
    int32_t threads = -1;  // below 0: the library's default (settings file, else every core)
    std::optional<unsigned long long> seed;  // the pseudo-random generator's seed (else the library's)
    std::vector<std::string> algorithms;     // names, or "all"; empty: the parameter document's
    std::optional<int32_t> iterations;       // of the randomised algorithms
    std::string timeLimit;                   // "10s", "500ms", "2m"
    bool timings = false;
    std::string gantt;                       // the Gantt page of the run (HTML), when given
    std::string ganttZero;                   // the date of time zero on that page
};

// Wall-clock seconds of the stages of one `zorv schedule` run (--timings).
class Etapy {
   public:
    // Milliseconds since the run began.
    int64_t OdStartuMs() const {
        return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start_).count();
    }
    void Koniec(const char* nazwa) {
        const auto teraz = std::chrono::steady_clock::now();
        wpisy_.emplace_back(nazwa, std::chrono::duration<double>(teraz - od_).count());
        od_ = teraz;
    }
    std::string Wiersz() const {
        std::string s = "zorv: timings:";
        double razem = 0;
        for (const auto& [n, t] : wpisy_) {
            s += ' ' + n + ' ' + Sekundy(t);
            razem += t;
        }
        return s + " total " + Sekundy(razem);
    }

   private:
    static std::string Sekundy(double t) {
        char b[32];
        std::snprintf(b, sizeof b, "%.3fs", t);
        return b;
    }
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
    std::chrono::steady_clock::time_point od_ = start_;
    std::vector<std::pair<std::string, double>> wpisy_;
};

// The XML exchange file as a host hands it: the file is checked first (one line naming the
// element or value at fault), then the exports run as a host calls them: ParametryHarmJSON,
// KryteriaHarmJSON, MaksymalnyCzasGenerowania, Aps_wejsciowy, Aps_wyjsciowy and
// PobierzDanePrzezOpenDialog, which loads the file, generates and writes the planned-times
// document to the output path (a temporary file copied to stdout without -o).
int ScheduleXml(const ScheduleOptions& o, const std::vector<std::string>& nazwy) {
    // A data set of the system's own files (the text + number pair, or the own XML dialect)
    // is checked by loading it once; the host's exchange file by reading it.
    const bool mro = IsOwnDataFile(o.input);
    TekstPliku tekst;
    if (auto e = ReadWholeFile(o.input, tekst)) return fail(*e);
    const bool wlasne = mro || tekst.find("<ZORV_XML_dane_we") != TekstPliku::npos;
    if (o.threads >= 0) zorv::SetThreadCount(o.threads);
    if (o.seed) {
        zorv::SetStartSeed(*o.seed);
        zorv::RandomSeed(*o.seed);
    }
    if (wlasne) {
        if (mro && !std::filesystem::exists(o.input + "!"))
            return fail({kFailure, o.input + ": its number file " + o.input + "! is missing"});
        if (!zorv::WczytajPlikXML(o.input)) return fail({kFailure, o.input + ": " + NotesLine(zorv::OS().Uwagi)});
    } else {
        auto wynik = zorv::CzytajDaneXML(std::string_view(tekst.data(), tekst.size()));
        if (auto* b = std::get_if<zorv::BladXML>(&wynik)) return fail({kFailure, o.input + ": " + OneLine(b->Tekst())});
        const auto& dane = std::get<zorv::TDaneXML>(wynik);
        if (!zorv::CzytajDateCzasu(dane.DataStart))
            return fail({kFailure, o.input + ": DataStart: \"" + OneLine(dane.DataStart.substr(0, 64)) +
                                       "\" is not a date and time such as 2026-03-02T06:00 or 02.03.2026 06:00"});
    }
    tekst.clear();
    tekst.shrink_to_fit();
    TekstPliku params = kAllPriorityRules, criteria;
    if (!o.params.empty())
        if (auto e = LoadDocument(o.params, Dokument::Parametry, params)) return fail(*e);
    if (!o.criteria.empty())
        if (auto e = LoadDocument(o.criteria, Dokument::Kryteria, criteria)) return fail(*e);
    std::string cel = o.output;
    bool tymczasowy = false;
    if (!cel.empty()) {
        if (auto e = CheckWritable(cel)) return fail(*e);
    } else {
        const char* tmp = std::getenv("TMPDIR");
        std::string wzor = std::string(tmp && *tmp ? tmp : "/tmp") + "/zorv-planned-XXXXXX";
        std::vector<char> bufor(wzor.begin(), wzor.end());
        bufor.push_back('\0');
        const int fd = mkstemp(bufor.data());
        if (fd < 0) return fail({kFailure, "cannot create a temporary file: " + std::string(std::strerror(errno))});
        close(fd);
        cel = bufor.data();
        tymczasowy = true;
    }
    struct Sprzatanie {
        std::string sciezka;
        ~Sprzatanie() {
            if (!sciezka.empty()) std::remove(sciezka.c_str());
        }
    } sprzatanie{tymczasowy ? cel : std::string()};

    // As for every input, the parameter document (the ten priority rules by default) and the
    // criteria document set the run: a data set of the own files carries switches and experts
    // of its own, but not the rest of the parameters. It is generated as loaded above
    // (loading it again through the exports would put its switches back).
    ParametryHarmJSON(params.c_str());
    if (!o.criteria.empty()) KryteriaHarmJSON(criteria.c_str());
    MaksymalnyCzasGenerowania(o.minutes);
    if (!nazwy.empty()) zorv::WybierzAlgorytmy(nazwy);
    if (o.iterations) zorv::LiczbaIteracji(*o.iterations);
    if (!o.timeLimit.empty()) zorv::LimitCzasuMs(*Duration(o.timeLimit));
    std::error_code ec;
    const std::string wejscie = std::filesystem::absolute(o.input, ec).string();
    Aps_wejsciowy(zorv::Utf8ToUtf16(wejscie).c_str());
    Aps_wyjsciowy(zorv::Utf8ToUtf16(cel).c_str());
    {
        Progress progress;
        if (wlasne) zorv::OS().GenerujHarmonogramy();
        else PobierzDanePrzezOpenDialog();
    }
    zorv::O_S& os = zorv::OS();
    if (!os.Uwagi.empty()) return fail({kNotGenerated, "no schedule was generated: " + NotesLine(os.Uwagi)});
    if (!os.UwagiPlikuWyjsciowego.empty())
        return fail({kFailure, (o.output.empty() ? std::string("the planned times: ") : std::string()) +
                                   OneLine(os.UwagiPlikuWyjsciowego)});
    const zorv::THarm_RS* wh = zorv::Historia().WyswietlanyHarmonogram;
    if (tymczasowy) {
        TekstPliku wynik;
        if (auto e = ReadWholeFile(cel, wynik)) return fail(*e);
        if (!o.summary) std::cout.write(wynik.data(), static_cast<std::streamsize>(wynik.size()));
    }
    if (o.summary) {
        const size_t pudelka = wh ? zorv::WpisyWynikuXML(*wh).size() : 0;
        std::cout << "schedule \"" << (wh ? OneLine(wh->NazwaAlgorytmu) : std::string("-")) << "\": " << pudelka
                  << (pudelka == 1 ? " box" : " boxes") << " planned"
                  << (o.output.empty() ? std::string() : " (written to " + o.output + ")") << '\n';
    }
    std::cout.flush();
    if (!std::cout) return fail({kFailure, "cannot write to the standard output"});
    if (!wh) return fail({kNotGenerated, "no schedule was generated"});
    return kOk;
}

// `zorv schedule`: check every document, then call the exports in the host's order.
// Time zero as the page shows it ("YYYY-MM-DDTHH:MM").
std::string ZeroText(zorv::DateTime dt) {
    const zorv::DateParts p = zorv::DecodeDateTime(dt);
    char b[40];
    std::snprintf(b, sizeof b, "%04d-%02d-%02dT%02d:%02d", p.year, p.month, p.day, p.hour, p.minute);
    return b;
}

// Writes a text file whole, through a temporary file renamed into place.
std::optional<Blad> WriteTextFile(const std::string& path, std::string_view text) {
    if (const int err = zorv::ZapiszPlikAtomowo(path, text))
        return Blad{kFailure, path + ": cannot write the file: " + std::strerror(err)};
    return std::nullopt;
}

// The page's heading: the input's file name.
std::string PageTitle(const std::string& inputPath) {
    return "Plan of " + std::filesystem::path(inputPath).filename().string();
}

int Schedule(const ScheduleOptions& o) {
    TekstPliku input, params = kAllPriorityRules, criteria;
    // The algorithms named on the command line, checked before any file is read.
    std::vector<std::string> nazwy;
    if (!o.algorithms.empty()) {
        const bool wszystkie = o.algorithms.size() == 1 && o.algorithms[0] == "all";
        nazwy = wszystkie ? zorv::NazwyAlgorytmow() : o.algorithms;
        // "all" takes the random algorithm in its order-level form.
        if (wszystkie) nazwy.erase(std::find(nazwy.begin(), nazwy.end(), std::string("RandomOP")));
        const std::string zla = zorv::BladNazwAlgorytmow(nazwy);
        if (zla == "Random+RandomOP") {
            std::cerr << "zorv: --algorithms: Random and RandomOP are two forms of one algorithm; name one of them\n";
            return kUsage;
        }
        if (!zla.empty()) {
            std::string lista;
            for (const auto& k : zorv::NazwyAlgorytmow()) lista += (lista.empty() ? "" : ", ") + k;
            std::cerr << "zorv: --algorithms: unknown algorithm \"" << OneLine(zla) << "\" (known: all, " << lista
                      << ")\n";
            return kUsage;
        }
    }
    Etapy etapy;
    const bool wlasne = IsOwnDataFile(o.input);
    if (wlasne || IsXmlFile(o.input)) return ScheduleXml(o, nazwy);
    std::unique_ptr<zorv::TDaneWejsciowe> we;
    if (auto e = LoadDocument(o.input, Dokument::Wejscie, input, &we)) return fail(*e);
    if (!o.params.empty())
        if (auto e = LoadDocument(o.params, Dokument::Parametry, params)) return fail(*e);
    if (!o.criteria.empty())
        if (auto e = LoadDocument(o.criteria, Dokument::Kryteria, criteria)) return fail(*e);
    if (!o.output.empty())
        if (auto e = CheckWritable(o.output)) return fail(*e);
    if (!o.gantt.empty())
        if (auto e = CheckWritable(o.gantt)) return fail(*e);

    // The meaning of the input: one line per finding; --strict refuses the input.
    const std::vector<std::string> findings = zorv::SprawdzZnaczenieWejscia(*we, input);
    for (const auto& f : findings)
        std::cerr << "zorv: " << o.input << (o.strict ? ": " : ": warning: ") << OneLine(f) << '\n';
    if (o.strict && !findings.empty()) return kFailure;
    etapy.Koniec("read+check");

    if (o.threads >= 0) zorv::SetThreadCount(o.threads);
    if (o.seed) {
        zorv::SetStartSeed(*o.seed);
        zorv::RandomSeed(*o.seed);
    }
    // The input goes to the library as the records read above (DaneWejscioweJSON without
    // its second reading of the text), and the output comes back as UTF-8 (Generuj_S
    // without the UTF-16 round trip): the same intake and generation a host gets.
    input.clear();
    input.shrink_to_fit();
    zorv::DaneWejscioweZRekordow(std::move(we));
    ParametryHarmJSON(params.c_str());
    if (!o.criteria.empty()) KryteriaHarmJSON(criteria.c_str());
    MaksymalnyCzasGenerowania(o.minutes);
    if (!nazwy.empty()) zorv::WybierzAlgorytmy(nazwy);
    if (o.iterations) zorv::LiczbaIteracji(*o.iterations);
    // A time limit bounds the whole run, not the generation alone: the generation gets what
    // is left after reading, less as much again for writing the output (writing a plant's
    // schedules takes about as long as reading the plant).
    const int64_t limitMs = !o.timeLimit.empty() ? *Duration(o.timeLimit) : (o.minutes > 0 ? int64_t(o.minutes) * 60000 : 0);
    if (limitMs > 0) {
        const int64_t uplynelo = etapy.OdStartuMs();
        zorv::LimitCzasuMs(std::max<int64_t>(1, limitMs - 2 * uplynelo));
    }
    etapy.Koniec("intake");
    // The document goes to the file (or stdout) in pieces as the library writes it, so a
    // large one is never held whole; the file is opened when the first piece arrives,
    // after the generation, and the summary reads the record it was written from.
    std::unique_ptr<zorv::TDaneWyjsciowe> wy;
    std::FILE* plik = nullptr;
    int bladZapisu = 0;
    size_t zapisane = 0;
    auto ujscie = [&](std::string_view kawalek) {
        zapisane += kawalek.size();
        if (!o.output.empty()) {
            if (!plik) {
                plik = std::fopen(o.output.c_str(), "wb");
                if (!plik) {
                    bladZapisu = errno;
                    return false;
                }
            }
            if (std::fwrite(kawalek.data(), 1, kawalek.size(), plik) != kawalek.size()) {
                bladZapisu = errno ? errno : EIO;
                return false;
            }
            return true;
        }
        if (!o.summary) std::cout.write(kawalek.data(), static_cast<std::streamsize>(kawalek.size()));
        return static_cast<bool>(std::cout);
    };
    bool wygenerowano = false, przekazano = false;
    {
        Progress progress;
        // The checked generation: planned times are compared with the input and
        // operations left out are named in the schedules' notes.
        wygenerowano = zorv::GenerujSprawdzone(ujscie, &wy, &przekazano);
    }
    etapy.Koniec("generation+writing");
    if (plik) {
        if (std::fclose(plik) != 0 && przekazano) {
            bladZapisu = errno ? errno : EIO;
            przekazano = false;
        }
        plik = nullptr;
    }
    if (!wygenerowano || zapisane == 0 || !wy) return fail({kFailure, "the library returned no output document"});
    if (!o.output.empty() && !przekazano)
        return fail({kFailure, o.output + ": cannot write the file: " + std::strerror(bladZapisu ? bladZapisu : EIO)});
    if (o.output.empty() && !o.summary) std::cout << '\n';
    if (o.summary) std::cout << Summary(*wy, zorv::OcenyHarmonogramow());
    std::cout.flush();
    if (!std::cout) return fail({kFailure, "cannot write to the standard output"});
    etapy.Koniec("summary");
    if (!o.gantt.empty()) {
        // The input went to the library as records: it is read again for the page, which
        // shows the run's own time zero and scores.
        std::unique_ptr<zorv::TDaneWejsciowe> wejscie;
        if (auto e = LoadDocument(o.input, Dokument::Wejscie, input, &wejscie)) return fail(*e);
        zorv::cli::GanttOptions g;
        g.title = PageTitle(o.input);
        if (!o.ganttZero.empty()) g.zero = ZeroText(*zorv::CzytajDateCzasu(o.ganttZero));
        g.scores = zorv::OcenyHarmonogramow();
        if (auto e = WriteTextFile(o.gantt, zorv::cli::GanttPage(*wejscie, *wy, g))) return fail(*e);
        etapy.Koniec("gantt");
    }
    if (o.timings) std::cerr << etapy.Wiersz() << '\n';
    std::string why;
    if (!AnyGenerated(*wy, &why))
        return fail({kNotGenerated, "no schedule was generated" + (why.empty() ? std::string() : ": " + why)});
    return kOk;
}

struct GanttCommand {
    std::string input, output, page, zero, title;
};

// `zorv gantt`: the page of an output document built from an input (JSON, or the XML
// exchange file with its planned-times document).
int Gantt(const GanttCommand& c) {
    zorv::cli::GanttOptions g;
    g.title = c.title.empty() ? PageTitle(c.input) : c.title;
    if (!c.zero.empty()) {
        const auto z = zorv::CzytajDateCzasu(c.zero);
        if (!z) return fail({kUsage, "--zero: \"" + OneLine(c.zero) + "\" is not a date (2026-12-14 or 2026-12-14T06:00)"});
        g.zero = ZeroText(*z);
    }
    if (auto e = CheckWritable(c.page)) return fail(*e);
    TekstPliku text;
    if (auto e = ReadWholeFile(c.input, text)) return fail(*e);
    std::string page;
    if (IsXml(text)) {
        auto we = zorv::CzytajDaneXML(std::string_view(text.data(), text.size()));
        if (auto* e = std::get_if<zorv::BladXML>(&we)) return fail({kFailure, c.input + ": " + OneLine(e->Tekst())});
        TekstPliku out;
        if (auto e = ReadWholeFile(c.output, out)) return fail(*e);
        if (!IsXml(out))
            return fail({kFailure, c.output + ": not an XML planned-times document (the input is an XML exchange file)"});
        auto wy = zorv::CzytajWynikXML(std::string_view(out.data(), out.size()));
        if (auto* e = std::get_if<zorv::BladXML>(&wy)) return fail({kFailure, c.output + ": " + OneLine(e->Tekst())});
        const auto& dane = std::get<zorv::TDaneXML>(we);
        const zorv::RekordyXML r = zorv::RekordyZXML(dane, &std::get<0>(wy));
        if (!g.zero)
            if (const auto z = zorv::CzytajDateCzasu(dane.DataStart)) g.zero = ZeroText(*z);
        g.names = &r.Nazwy;
        page = zorv::cli::GanttPage(*r.Wejscie, *r.Wyjscie, g);
    } else {
        zorv::json::Blad b;
        auto we = zorv::json::CzytajDaneWejsciowe(text, &b);
        if (!we) return fail({kFailure, c.input + ": " + Describe(b, Dokument::Wejscie)});
        if (auto e = ReadWholeFile(c.output, text)) return fail(*e);
        auto wy = zorv::json::CzytajDaneWyjsciowe(text, &b);
        if (!wy) return fail({kFailure, c.output + ": " + Describe(b, Dokument::Wyjscie)});
        page = zorv::cli::GanttPage(*we, *wy, g);
    }
    if (auto e = WriteTextFile(c.page, page)) return fail(*e);
    return kOk;
}

// "WHAT@TIME+MINUTES" of a disturbance; nothing when it is not of that form.
std::optional<zorv::Zaklocenie> ParseEvent(const std::string& t, bool awaria) {
    const size_t at = t.rfind('@');
    if (at == std::string::npos || at == 0) return std::nullopt;
    const size_t plus = t.find('+', at);
    if (plus == std::string::npos) return std::nullopt;
    auto liczba = [](const std::string& s, int32_t& v) {
        if (s.empty() || s.size() > 10) return false;
        size_t i = s[0] == '-' ? 1 : 0;
        if (i == s.size()) return false;
        for (size_t k = i; k < s.size(); ++k)
            if (s[k] < '0' || s[k] > '9') return false;
        const long long x = std::stoll(s);
        if (x < INT32_MIN || x > INT32_MAX) return false;
        v = static_cast<int32_t>(x);
        return true;
    };
    zorv::Zaklocenie z;
    z.awaria = awaria;
    (awaria ? z.stanowisko : z.operacja) = t.substr(0, at);
    if (!liczba(t.substr(at + 1, plus - at - 1), z.czas) || !liczba(t.substr(plus + 1), z.trwanie)) return std::nullopt;
    return z;
}

struct SaveOptions {
    std::string input, params, criteria, mro, xml;
};

// `zorv save`: the data set built from an input (a JSON input document, the host's XML
// exchange file, or a data set of the system's own files) written as the own data file
// (--mro) and/or the own XML dialect (--xml). The parameter and criteria documents (all
// ten priority rules by default) go into the data set's settings and experts.
int Save(const SaveOptions& o) {
    if (o.mro.empty() && o.xml.empty()) return fail({kUsage, "save: name --mro OUT.mro and/or --xml OUT.xml"});
    TekstPliku params = kAllPriorityRules, criteria;
    if (!o.params.empty())
        if (auto e = LoadDocument(o.params, Dokument::Parametry, params)) return fail(*e);
    if (!o.criteria.empty())
        if (auto e = LoadDocument(o.criteria, Dokument::Kryteria, criteria)) return fail(*e);
    for (const std::string* p : {&o.mro, &o.xml})
        if (!p->empty())
            if (auto e = CheckWritable(*p)) return fail(*e);
    const bool wlasne = IsOwnDataFile(o.input);
    if (wlasne || IsXmlFile(o.input)) {
        if (!std::filesystem::exists(o.input)) return fail({kFailure, "cannot open " + o.input});
        if (!zorv::WczytajPlikXML(o.input)) return fail({kFailure, o.input + ": " + NotesLine(zorv::OS().Uwagi)});
    } else {
        TekstPliku input;
        std::unique_ptr<zorv::TDaneWejsciowe> we;
        if (auto e = LoadDocument(o.input, Dokument::Wejscie, input, &we)) return fail(*e);
        zorv::DaneWejscioweZRekordow(std::move(we));
        if (!zorv::OS().Uwagi.empty()) return fail({kFailure, o.input + ": " + NotesLine(zorv::OS().Uwagi)});
    }
    ParametryHarmJSON(params.c_str());
    if (!o.criteria.empty()) KryteriaHarmJSON(criteria.c_str());
    std::string blad;
    if (!o.mro.empty() && !zorv::ZapiszPlikDanych(o.mro, &blad)) return fail({kFailure, OneLine(blad)});
    if (!o.xml.empty() && !zorv::ZapiszDaneXMLWlasne(o.xml, &blad)) return fail({kFailure, OneLine(blad)});
    return kOk;
}

struct RescheduleOptions {
    std::string input, params, criteria, output;
    std::vector<std::string> breakdowns, disturbances, algorithms;
    std::optional<int32_t> adopt;
    std::optional<unsigned long long> seed;
};

// `zorv reschedule`: generation as for `zorv schedule`, then the disturbances in time order
// through the library's rescheduling (control/reschedule.h); the output document holds the
// variants of the last event (or the adopted schedule).
int Reschedule(const RescheduleOptions& o) {
    std::vector<zorv::Zaklocenie> zdarzenia;
    for (const auto& b : o.breakdowns) {
        auto z = ParseEvent(b, true);
        if (!z) return fail({kUsage, "--breakdown " + OneLine(b) + ": expected WORKSTATION@TIME+MINUTES"});
        zdarzenia.push_back(*z);
    }
    for (const auto& d : o.disturbances) {
        auto z = ParseEvent(d, false);
        if (!z) return fail({kUsage, "--disturb " + OneLine(d) + ": expected OPERATION@TIME+MINUTES"});
        zdarzenia.push_back(*z);
    }
    if (zdarzenia.empty()) return fail({kUsage, "reschedule: name at least one --breakdown or --disturb"});
    TekstPliku input, params = kAllPriorityRules, criteria;
    std::unique_ptr<zorv::TDaneWejsciowe> we;
    if (auto e = LoadDocument(o.input, Dokument::Wejscie, input, &we)) return fail(*e);
    if (!o.params.empty())
        if (auto e = LoadDocument(o.params, Dokument::Parametry, params)) return fail(*e);
    if (!o.criteria.empty())
        if (auto e = LoadDocument(o.criteria, Dokument::Kryteria, criteria)) return fail(*e);
    if (!o.output.empty())
        if (auto e = CheckWritable(o.output)) return fail(*e);
    if (o.seed) {
        zorv::SetStartSeed(*o.seed);
        zorv::RandomSeed(*o.seed);
    }
    zorv::DaneWejscioweZRekordow(std::move(we));
    ParametryHarmJSON(params.c_str());
    if (!o.criteria.empty()) KryteriaHarmJSON(criteria.c_str());
    if (!o.algorithms.empty()) {
        const std::string zla = zorv::BladNazwAlgorytmow(o.algorithms);
        if (!zla.empty()) return fail({kUsage, "--algorithms: unknown algorithm \"" + OneLine(zla) + "\""});
        zorv::WybierzAlgorytmy(o.algorithms);
    }
    std::string blad;
    {
        Progress progress;
        blad = zorv::Przeplanuj(zdarzenia, o.adopt);
    }
    if (!blad.empty())
        return fail({blad.rfind("no schedule", 0) == 0 ? kNotGenerated : kFailure, OneLine(blad)});
    zorv::TDaneWyjsciowe wy;
    zorv::ZapisDanychDoStruktury_CorvaneJSON(wy);
    const std::string tekst = zorv::json::Zapisz(wy);
    if (!o.output.empty()) {
        std::FILE* f = std::fopen(o.output.c_str(), "wb");
        if (!f || std::fwrite(tekst.data(), 1, tekst.size(), f) != tekst.size() || std::fclose(f) != 0)
            return fail({kFailure, o.output + ": cannot write the file: " + std::strerror(errno)});
        std::cout << Summary(wy, zorv::OcenyHarmonogramow());
    } else {
        std::cout << tekst << '\n';
    }
    std::cout.flush();
    return std::cout ? kOk : fail({kFailure, "cannot write to the standard output"});
}

// The events of `zorv check --breakdown / --disturb`, as the check takes them.
std::optional<Blad> ReadEvents(const std::vector<std::string>& breakdowns, const std::vector<std::string>& disturbances,
                               std::vector<zorv::feasibility::Breakdown>& awarie,
                               std::vector<zorv::feasibility::Disturbance>& zaklocenia) {
    for (const auto& b : breakdowns) {
        auto z = ParseEvent(b, true);
        int32_t id = 0;
        if (!z || !zorv::TryStrToInt(z->stanowisko, id) || z->trwanie < 0)
            return Blad{kUsage, "--breakdown " + OneLine(b) + ": expected WORKSTATION@TIME+MINUTES"};
        awarie.push_back({id, z->czas, int64_t(z->czas) + z->trwanie});
    }
    for (const auto& d : disturbances) {
        auto z = ParseEvent(d, false);
        int32_t id = 0;
        if (!z || !zorv::TryStrToInt(z->operacja, id) || z->trwanie < 0)
            return Blad{kUsage, "--disturb " + OneLine(d) + ": expected OPERATION@TIME+MINUTES"};
        zaklocenia.push_back({id, z->czas, int64_t(z->czas) + z->trwanie});
    }
    return std::nullopt;
}

int CheckXml(const std::string& inputPath, const std::string& outputPath, const TekstPliku& text);
int Report(const std::vector<zorv::feasibility::ScheduleReport>& reports, const zorv::RekordyXML* nazwy);

// `zorv check`: reads both documents and reports every violation of every schedule.
int Check(const std::string& inputPath, const std::string& outputPath, const std::vector<std::string>& breakdowns,
          const std::vector<std::string>& disturbances) {
    std::vector<zorv::feasibility::Breakdown> awarie;
    std::vector<zorv::feasibility::Disturbance> zaklocenia;
    if (auto e = ReadEvents(breakdowns, disturbances, awarie, zaklocenia)) return fail(*e);
    TekstPliku text;
    zorv::json::Blad b;
    if (auto e = ReadWholeFile(inputPath, text)) return fail(*e);
    if (IsXml(text)) {
        if (!awarie.empty() || !zaklocenia.empty())
            return fail({kUsage, "--breakdown, --disturb: rescheduled plans come from JSON inputs; " + inputPath +
                                     " is XML"});
        return CheckXml(inputPath, outputPath, text);
    }
    auto we = zorv::json::CzytajDaneWejsciowe(text, &b);
    if (!we) return fail({kFailure, inputPath + ": " + Describe(b, Dokument::Wejscie)});
    if (auto e = ReadWholeFile(outputPath, text)) return fail(*e);
    auto wy = zorv::json::CzytajDaneWyjsciowe(text, &b);
    if (!wy) return fail({kFailure, outputPath + ": " + Describe(b, Dokument::Wyjscie)});

    return Report(zorv::feasibility::Check(*we, *wy, awarie, zaklocenia), nullptr);
}

// `zorv check` of an XML exchange run: the input file and the planned-times document, read
// as the records of exchange/xml_check.h.
int CheckXml(const std::string& inputPath, const std::string& outputPath, const TekstPliku& text) {
    auto we = zorv::CzytajDaneXML(std::string_view(text.data(), text.size()));
    if (auto* e = std::get_if<zorv::BladXML>(&we)) return fail({kFailure, inputPath + ": " + OneLine(e->Tekst())});
    TekstPliku out;
    if (auto e = ReadWholeFile(outputPath, out)) return fail(*e);
    if (!IsXml(out))
        return fail({kFailure, outputPath + ": not an XML planned-times document (the input is an XML exchange file)"});
    auto wy = zorv::CzytajWynikXML(std::string_view(out.data(), out.size()));
    if (auto* e = std::get_if<zorv::BladXML>(&wy)) return fail({kFailure, outputPath + ": " + OneLine(e->Tekst())});
    const zorv::RekordyXML r = zorv::RekordyZXML(std::get<zorv::TDaneXML>(we), &std::get<0>(wy));
    return Report(zorv::feasibility::Check(*r.Wejscie, *r.Wyjscie), &r);
}

// The check's report on stdout; `nazwy` names the numbers given to the identifiers of an XML run.
int Report(const std::vector<zorv::feasibility::ScheduleReport>& reports, const zorv::RekordyXML* nazwy) {
    size_t total = 0, faulty = 0, n = 0, generated = 0;
    for (const auto& r : reports) {
        ++n;
        std::cout << n << " \"" << OneLine(r.name) << "\": ";
        if (r.notGenerated) {
            const std::string why = NotesLine(r.notes);
            std::cout << "not generated" << (why.empty() ? "" : ": " + why) << '\n';
            continue;
        }
        ++generated;
        if (r.violations.empty()) {
            std::cout << "feasible\n";
            continue;
        }
        ++faulty;
        total += r.violations.size();
        std::cout << r.violations.size() << (r.violations.size() == 1 ? " violation\n" : " violations\n");
        for (const auto& v : r.violations)
            std::cout << "  " << zorv::feasibility::KindName(v.kind) << ": "
                      << OneLine(nazwy ? nazwy->Nazwij(v.text) : v.text) << '\n';
    }
    if (generated == 0)
        std::cout << "no schedule was generated\n";
    else if (faulty == 0)
        std::cout << n << (n == 1 ? " schedule" : " schedules") << ", no violation\n";
    else
        std::cout << n << (n == 1 ? " schedule" : " schedules") << ", " << total
                  << (total == 1 ? " violation" : " violations") << " in " << faulty << '\n';
    std::cout.flush();
    if (!std::cout) return fail({kFailure, "cannot write to the standard output"});
    if (faulty > 0) return kFailure;
    return generated == 0 ? kNotGenerated : kOk;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"zorv - production scheduling engine (advanced planning and scheduling)", "zorv"};
    app.set_version_flag("--version", std::string("zorv ") + ZORV_VERSION);
    app.require_subcommand(0, 1);
    const char* exitCodes =
        "Exit codes: 0 success; 1 a file cannot be read or written, or is not a valid document,\n"
        "or (zorv schedule --strict) the input has findings, or (zorv check) a schedule violates\n"
        "the input; 2 the command line is wrong; 3 no schedule was generated (the output holds\n"
        "only the placeholder \"nie wygenerowany\", whose notes say why; zorv schedule still\n"
        "writes it).";
    app.footer(exitCodes);

    ScheduleOptions so;
    CLI::App* schedule =
        app.add_subcommand("schedule", "Schedule the orders of an input document (zorv schedule --help)");
    schedule->add_option("INPUT", so.input,
                         "input document (uStrukturaAPS.TDaneWejsciowe), or the host's XML exchange file")
        ->required();
    schedule->add_option("--params", so.params,
                         "parameter document (uStrukturaAPS.TParametryHarmonogramu); default: see below")
        ->type_name("P.json");
    schedule->add_option("--criteria", so.criteria, "criteria weights (uStrukturaAPS.TKryteriaOcen)")
        ->type_name("C.json");
    schedule->add_option("--minutes", so.minutes, "time limit of the generation in minutes; 0 or less: none")
        ->type_name("N");
    schedule->add_option("-o,--output", so.output, "write the output document here instead of to stdout")
        ->type_name("OUT.json");
    schedule->add_flag("--summary", so.summary,
                       "print a table of the schedules on stdout (the document then goes only to -o)");
    schedule->add_option("--algorithms", so.algorithms,
                         "the algorithms to run, by the names their schedules carry (List, revList, minPR, "
                         "maxPR, EDD, LDD, LPT, SPT, Gupta, Palmer, ListOP, Random, RandomOP, Mrowkowy, MZ), "
                         "comma-separated, or all; in place of the parameter document's switches")
        ->delimiter(',')
        ->type_name("LIST");
    schedule->add_option("--iterations", so.iterations,
                         "iterations of the randomised algorithms (0: until the time limit, or 100 without one)")
        ->type_name("N")
        ->check(CLI::Range(0, 100000000));
    schedule
        ->add_option("--time-limit", so.timeLimit,
                     "time limit of the generation, finer than --minutes: 10s, 500ms, 2m (a bare number is seconds)")
        ->type_name("T")
        ->check([](const std::string& t) {
            return Duration(t) ? std::string() : std::string("not a duration such as 10s, 500ms or 2m (up to a day)");
        });
    schedule->add_option("--seed", so.seed,
                         "seed of the pseudo-random generator: a run with the same seed and input gives the "
                         "same schedules (default: the settings file's Seed, else the clock)")
        ->type_name("N");
    schedule->add_option("--threads", so.threads,
                         "how many algorithms run at once, each on its own thread; 0: one per core "
                         "(the default); the schedules are the same for any count")
        ->type_name("N")
        ->check(CLI::Range(0, 4096));
    schedule->add_option("--gantt", so.gantt,
                         "also write the plan as a page for the browser (zorv gantt --help), with every "
                         "schedule's criteria score")
        ->type_name("PLAN.html");
    schedule->add_option("--zero", so.ganttZero,
                         "with --gantt: the date of time zero (2026-12-14T06:00), so the page's axis shows dates; "
                         "without it the axis counts days and hours from time zero")
        ->type_name("DATE")
        ->check([](const std::string& t) {
            return zorv::CzytajDateCzasu(t) ? std::string() : "not a date (2026-12-14 or 2026-12-14T06:00)";
        });
    schedule->add_flag("--timings", so.timings,
                       "print the wall-clock seconds of the run's stages on stderr, one line: reading and "
                       "checking the documents, the library's intake, generation with the writing of the "
                       "output document, the summary");
    schedule->add_flag("--strict", so.strict,
                       "refuse an input with findings (exit code 1) instead of warning and scheduling it");
    schedule->footer(std::string(
        "Reads the documents (JSON, UTF-8), checks each of them, then calls the library as a host\n"
        "does: DaneWejscioweJSON (given the records the check read, so the input is read once),\n"
        "ParametryHarmJSON, KryteriaHarmJSON (only with --criteria), MaksymalnyCzasGenerowania,\n"
        "Generuj_S (the generation with the check of planned times against the input; its\n"
        "result taken as UTF-8). --threads N runs up to N of the selected algorithms at once\n"
        "(default: one per core; the schedules do not depend on it). The output document\n"
        "(uStrukturaAPS.TDaneWyjsciowe) is written as UTF-8: to stdout followed by a newline, or\n"
        "byte for byte to OUT.json. A problem with a file is reported on one line naming the file,\n"
        "and the library is not called.\n"
        "\n"
        "After its form, the meaning of the input is checked: values the engine cannot use as\n"
        "given are reported on stderr, one line per finding (\"zorv: INPUT: warning: ...\"),\n"
        "naming the order, operation, group and resource Ids and how the value is taken; for a\n"
        "misspelt direction the nearest valid one (did you mean \"Backward\"?). Findings: a\n"
        "Strategia other than \"Forward\" or \"Backward\" (the order is not planned); an order\n"
        "or operation Id given twice (the later operation is left out); a relation naming an\n"
        "operation that is not in the input (ignored) or joining an operation to itself (it is\n"
        "not planned); a resource of a group without a calendar record (never available); an\n"
        "operation without resources; free periods that are empty,\n"
        "end before they start or have an efficiency of 0 or less (non-working time), that are\n"
        "out of order or overlap (taken in time order, once); a Pojemnosc below 1 (counts as 1);\n"
        "negative times (Czas, CzasTpz, DataStartMin, DataStartMax, DataStopMax, DataStop, delays,\n"
        "planned times ending before they start); and an Id, DataStop, DataStopMax, DataStartMax\n"
        "or Czas left out of the text (read as 0). The library handles these values the same way\n"
        "with or without the CLI. With --strict the findings are errors: exit code 1, and the\n"
        "library is not called.\n"
        "\n"
        "Without --params the CLI selects the rules itself: it passes a parameter document with the\n"
        "ten priority rules WgListy, WgListyOdKonca, MinPriorytetu, MaxPriorytetu, EDD, LDD, LPT,\n"
        "SPT, RegGupty and RegPalmera on and the pseudo-random rule Losowe off.\n"
        "\n"
        "An INPUT whose first character is \"<\" is the host's XML exchange file: it is checked (one\n"
        "line naming the element or value at fault), then ParametryHarmJSON, KryteriaHarmJSON,\n"
        "MaksymalnyCzasGenerowania, Aps_wejsciowy, Aps_wyjsciowy and PobierzDanePrzezOpenDialog run as\n"
        "a host calls them, and the planned-times document (XML) goes to -o or to stdout; --summary\n"
        "names the schedule written and its number of boxes. zorv check PLANT.xml PLANNED.xml checks it.\n"
        "Without --criteria the criteria weights keep the library's defaults.\n"
        "\n"
        "--summary prints one row per schedule: its name, makespan Cmax, total tardiness Tsum,\n"
        "number of late orders U, number of notes (the pieces of Uwagi between \"<br>\" markers\n"
        "that hold more than blanks), and whether it is marked correct (Poprawnosc) and partial\n"
        "(Czesciowy); \"-\" where a schedule has no indicators. With --summary and without -o the\n"
        "output document is not printed.\n"
        "While a generation runs longer than a second, its elapsed time is shown on stderr when\n"
        "stderr is a terminal.\n\n") + exitCodes);

    std::string checkInput, checkOutput;
    std::vector<std::string> checkBreakdowns, checkDisturbances;
    CLI::App* check = app.add_subcommand(
        "check", "Check every schedule of an output document against its input (zorv check --help)");
    check->add_option("INPUT", checkInput, "input document (uStrukturaAPS.TDaneWejsciowe), or an XML exchange file")
        ->required();
    check->add_option("OUTPUT", checkOutput, "output document (uStrukturaAPS.TDaneWyjsciowe), or its planned-times XML")
        ->required();
    check->add_option("--breakdown", checkBreakdowns,
                      "a workstation down from TIME for MINUTES (as given to zorv reschedule): its calendar "
                      "loses that time before the check, and an operation it interrupted may pause there")
        ->type_name("WS@TIME+MINUTES");
    check->add_option("--disturb", checkDisturbances,
                      "an operation disturbed at TIME for MINUTES (as given to zorv reschedule): it may pause "
                      "there and does no work until the disturbance ends")
        ->type_name("OP@TIME+MINUTES");

    std::string notesOutput;
    CLI::App* notes = app.add_subcommand("notes", "Print every schedule's notes of an output document, a piece a line");
    notes->add_option("OUTPUT", notesOutput, "output document (uStrukturaAPS.TDaneWyjsciowe)")->required();
    notes->footer(
        "The notes come as one text with \"<br>\" between the pieces; each piece is printed on a line\n"
        "of its own. The sentence before a marker names what follows, so \"operacji <op>31\" reads\n"
        "\"operacji 31\" and \"Zlecenie <zl>7\" \"Zlecenie 7\"; \"<data>640\" reads \"t=640\" (a time in the\n"
        "plan's units from its time zero).\n");

    GanttCommand gc;
    CLI::App* gantt = app.add_subcommand("gantt", "Draw the schedules of an output document as a page for the browser");
    gantt->add_option("INPUT", gc.input, "input document, or the host's XML exchange file")->required();
    gantt->add_option("OUTPUT", gc.output, "output document, or its planned-times XML")->required();
    gantt->add_option("-o,--output", gc.page, "the page to write")->type_name("PLAN.html")->required();
    gantt->add_option("--zero", gc.zero,
                      "time zero as a date (2026-12-14T06:00): the axis shows dates; without it the axis counts "
                      "days and hours from time zero (an XML exchange file gives its own)")
        ->type_name("DATE");
    gantt->add_option("--title", gc.title, "the page's heading (default: \"Plan of\" and the input's file name)");
    gantt->footer(
        "Writes one self-contained HTML file (nothing is fetched when it is viewed): per schedule a\n"
        "chart whose rows are the workstations and then the workers, with non-working time shaded\n"
        "from the calendars, boxes coloured by order, setup pale and dashed, boxes of late orders\n"
        "outlined in red, operations the host planned hatched grey, and a tooltip per box (order,\n"
        "operation, resource, start, end, setup, processing, notes); a selector between the\n"
        "schedules and a table of their indicators.\n"
        "The criteria score compares the schedules of one run with each other and with bounds of\n"
        "the plant, so only the run knows it: zorv schedule --gantt PLAN.html writes the same page\n"
        "with the scores and opens it on the best schedule; this one shows \"-\" for the score and\n"
        "opens on the first. Open PLAN.html#N for schedule N, PLAN.html#all for every schedule\n"
        "one below the other (for printing).\n");

    SaveOptions sv;
    CLI::App* save = app.add_subcommand(
        "save", "Write the data set of an input as the system's own data file or XML (zorv save --help)");
    save->add_option("INPUT", sv.input,
                     "input document (uStrukturaAPS.TDaneWejsciowe), the host's XML exchange file, or an own "
                     "data file (.mro) or own XML")
        ->required();
    save->add_option("--params", sv.params, "parameter document whose switches the data set keeps (default: the "
                                            "ten priority rules)")
        ->type_name("P.json");
    save->add_option("--criteria", sv.criteria, "criteria weights the data set's experts keep")->type_name("C.json");
    save->add_option("--mro", sv.mro, "write the own data file here (and its number file at OUT.mro!)")
        ->type_name("OUT.mro");
    save->add_option("--xml", sv.xml, "write the own XML data file here")->type_name("OUT.xml");
    save->footer(
        "The own data file is a pair: the text file (one value a line, UTF-8) and the number file of the\n"
        "same name with \"!\" appended (32-bit little-endian integers). Both formats keep calendars,\n"
        "workstations, workers and competences, processes with their variants, orders, experts and\n"
        "settings; neither keeps the host's operation numbers, operation time windows or planned\n"
        "operations. zorv schedule reads either as its INPUT and writes the planned times as XML.\n");

    RescheduleOptions ro;
    CLI::App* reschedule = app.add_subcommand(
        "reschedule", "Re-plan after disturbances: variants of the best schedule (zorv reschedule --help)");
    reschedule->add_option("INPUT", ro.input, "input document (uStrukturaAPS.TDaneWejsciowe)")->required();
    reschedule->add_option("--breakdown", ro.breakdowns, "workstation WS breaks down at TIME for MINUTES")
        ->type_name("WS@TIME+MINUTES");
    reschedule->add_option("--disturb", ro.disturbances, "operation OP is disturbed at TIME for MINUTES")
        ->type_name("OP@TIME+MINUTES");
    reschedule->add_option("--adopt", ro.adopt, "adopt variant N (1-based) and write only it")->type_name("N");
    reschedule->add_option("--params", ro.params, "parameter document, as for zorv schedule")->type_name("P.json");
    reschedule->add_option("--criteria", ro.criteria, "criteria weights")->type_name("C.json");
    reschedule->add_option("--algorithms", ro.algorithms, "the algorithms to run, as for zorv schedule")
        ->delimiter(',')
        ->type_name("LIST");
    reschedule->add_option("--seed", ro.seed, "seed of the pseudo-random generator")->type_name("N");
    reschedule->add_option("-o,--output", ro.output, "write the output document here (a summary goes to stdout)")
        ->type_name("OUT.json");
    reschedule->footer(std::string(
        "Generates as zorv schedule does, takes the schedule with the best criteria score as the plan in\n"
        "force, then enters the events in time order. Each event moves \"now\" to its time: work that\n"
        "ended before it keeps its times, the operation a breakdown interrupts keeps what it did and\n"
        "does the rest after the breakdown, and every algorithm re-plans the rest from now. A breakdown\n"
        "takes the workstation out of its calendar for its duration (reaction rMa \"Stop the Resource\");\n"
        "a disturbance of an operation under way re-plans from its time (reaction rOp). Between events\n"
        "the best-scored variant (or variant N of --adopt) becomes the plan in force. The output\n"
        "document holds the variants of the last event, or with --adopt only the adopted one; every\n"
        "schedule's notes name the events and reactions and how the makespan (Cmax) and the total\n"
        "tardiness (Tsum) moved against the plan. Check the result with\n"
        "  zorv check INPUT.json OUT.json --breakdown WS@TIME+MINUTES --disturb OP@TIME+MINUTES ...\n"
        "An unknown workstation or operation, a time before 0 or after the plan, a negative duration or an\n"
        "operation not under way at its time is reported on one line (exit code 1).\n\n") +
                       exitCodes);
    check->footer(std::string(
        "Prints one line per schedule, \"feasible\" or the number of violations followed by one\n"
        "indented line per violation (kind: what, where, when), then a total. Kinds:\n"
        "  missing    an operation to plan is absent and the schedule does not say so\n"
        "             (Poprawnosc false, Czesciowy true or a note naming <op>Id)\n"
        "  foreign    an operation that is not in the input, or a resource none of its groups names\n"
        "  malformed  an occupation that ends before it starts\n"
        "  capacity   a resource carries more occupations than its capacity (Pojemnosc; 1 without\n"
        "             a calendar record), host-planned operations included\n"
        "  calendar   an occupation outside its resource's free periods (a resource named in a\n"
        "             group without a calendar record never works)\n"
        "  relation   a successor starts before its predecessor releases it (percentage, delay)\n"
        "  start-min  an operation starts before its DataStartMin or before time zero\n"
        "  start-max  an operation starts after its DataStartMax and the schedule does not say so\n"
        "  work       setup or processing consumed through a group outside its resources' times\n"
        "  interrupted  an operation with Podzielnosc false pauses in working time\n"
        "  lateness   a schedule marked correct ends after DataStop or has a late order\n"
        "The placeholder of a run that built no schedule (\"nie wygenerowany\" without operations)\n"
        "is listed as \"not generated\" with its notes, and not checked.\n\n") +
                  exitCodes +
                  "\nExit code 1 with the list on stdout: violations; with one line on stderr: a bad file."
                  "\nExit code 3: no violation, and the document holds no generated schedule.");

    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::CallForAllHelp& e) {
        return app.exit(e);
    } catch (const CLI::CallForVersion& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        const char* sub = schedule->parsed()     ? " schedule"
                          : check->parsed()      ? " check"
                          : reschedule->parsed() ? " reschedule"
                          : save->parsed()       ? " save"
                          : notes->parsed()      ? " notes"
                          : gantt->parsed()      ? " gantt"
                                                 : "";
        std::cerr << "zorv: " << OneLine(e.what()) << " (see zorv" << sub << " --help)\n";
        return kUsage;
    }
    if (schedule->parsed()) return Schedule(so);
    if (save->parsed()) return Save(sv);
    if (notes->parsed()) return Notes(notesOutput);
    if (gantt->parsed()) return Gantt(gc);
    if (check->parsed()) return Check(checkInput, checkOutput, checkBreakdowns, checkDisturbances);
    if (reschedule->parsed()) return Reschedule(ro);
    std::cout << app.help();
    return kOk;
}
