// The ten priority rules on classic and synthetic instances, one rule per generation:
// makespan against the best known value, time per placed operation, and the feasibility
// check of each schedule. Drives the shared library through its exports, as a host does:
// one intake per instance, then per rule a parameter document and Generuj_P.
//
//   rules_table [--minutes N] [--best BEST.json] [--rules R1,R2] INSTANCE.json ...
//
// The instance name is the file name without ".json". BEST.json maps names to the best
// known makespan: a number, or [lower, upper] when only bounds are known (the gap is taken
// against the upper one). --minutes limits each generation (0: no limit); a schedule cut
// short by the limit is marked "partial".
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "util/text.h"
#include "exchange/feasibility.h"
#include "exchange/json_form.h"
#include "exchange/records.h"
#include "zorv_Lib.h"

namespace {

// The rule names, in the order they are written into every parameter document; without --rules
// each instance is generated once per entry.
const char* const kRules[] = {"WgListy", "WgListyOdKonca", "MinPriorytetu", "MaxPriorytetu", "EDD",
                              "LDD",     "LPT",            "SPT",           "RegGupty",      "RegPalmera"};

// Builds a parameter document in which only the given rule is true and every other listed rule
// false, followed by Losowe off and zero random iterations; for "EDD" it holds "EDD":true and the
// nine others false, and a name not in kRules gives all ten false.
std::string Params(const std::string& rule) {
    std::string s = R"({"type":"uStrukturaAPS.TParametryHarmonogramu","id":1,"fields":{)";
    for (const char* r : kRules) s += std::string("\"") + r + "\":" + (rule == r ? "true" : "false") + ",";
    return s + R"("Losowe":false,"LiczbaIteracjiLos":0}})";
}

// Reads the whole file in binary mode; returns false only when it cannot be opened, and out is
// then left as it was.
bool ReadFile(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream ss;
    ss << in.rdbuf();
    out = ss.str();
    return true;
}

std::string Stem(const std::string& path) {
    // With no '/' find_last_of gives npos and npos + 1 wraps to 0, so "a/b.json" gives "b" and
    // "b.json" gives "b"; the length test below keeps a bare ".json" instead of emptying it.
    std::string name = path.substr(path.find_last_of('/') + 1);
    if (name.size() > 5 && name.compare(name.size() - 5, 5, ".json") == 0) name.resize(name.size() - 5);
    return name;
}

// Right-aligns when right is set, else left-aligns; a text longer than w is returned whole, so
// that row is just wider than its column.
std::string Pad(std::string s, size_t w, bool right) {
    if (s.size() >= w) return s;
    std::string pad(w - s.size(), ' ');
    return right ? pad + s : s + pad;
}

}  // namespace

int main(int argc, char** argv) {
    int minutes = 0;
    std::string bestPath;
    std::vector<std::string> rules(std::begin(kRules), std::end(kRules));
    std::vector<std::string> files;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // A valued option takes the next argument only if one exists; a trailing "--minutes" with
        // nothing after it falls through to the dash branch and prints the usage.
        if (a == "--minutes" && i + 1 < argc) {
            minutes = std::atoi(argv[++i]);
        } else if (a == "--best" && i + 1 < argc) {
            bestPath = argv[++i];
        } else if (a == "--rules" && i + 1 < argc) {
            rules.clear();
            std::stringstream ss(argv[++i]);
            for (std::string r; std::getline(ss, r, ',');) rules.push_back(r);
        } else if (!a.empty() && a[0] == '-') {
            std::cerr << "usage: rules_table [--minutes N] [--best BEST.json] [--rules R1,R2] INSTANCE.json ...\n";
            return 2;
        } else {
            files.push_back(a);
        }
    }

    // A plain number is stored as equal bounds, so the table shows one value; arrays of another
    // length and other values are skipped.
    std::map<std::string, std::pair<long, long>> best;  // name -> (lower, upper)
    if (!bestPath.empty()) {
        std::string text;
        if (!ReadFile(bestPath, text)) {
            std::cerr << bestPath << ": cannot read the file\n";
            return 1;
        }
        auto j = nlohmann::json::parse(text, nullptr, false);
        if (!j.is_object()) {
            std::cerr << bestPath << ": not a JSON object\n";
            return 1;
        }
        for (auto& [k, v] : j.items()) {
            if (v.is_number_integer()) best[k] = {v.get<long>(), v.get<long>()};
            else if (v.is_array() && v.size() == 2) best[k] = {v[0].get<long>(), v[1].get<long>()};
        }
    }

    const std::vector<std::pair<std::string, size_t>> cols = {{"instance", 10}, {"rule", 14},    {"Cmax", 8},
                                                              {"best", 9},      {"gap %", 7},    {"ops", 7},
                                                              {"seconds", 9},   {"us/op", 9},    {"check", 8}};
    std::string head;
    for (size_t i = 0; i < cols.size(); ++i) head += (i ? "  " : "") + Pad(cols[i].first, cols[i].second, i >= 2);
    std::cout << head << '\n' << std::string(head.size(), '-') << std::endl;

    int worst = 0;
    for (const std::string& path : files) {
        std::string input;
        if (!ReadFile(path, input)) {
            std::cerr << path << ": cannot read the file\n";
            return 1;
        }
        zorv::json::Blad blad;
        // The instance is parsed here too: a malformed file stops the run, and the feasibility
        // check later compares the output against this parsed input.
        auto we = zorv::json::CzytajDaneWejsciowe(input, &blad);
        if (!we) {
            std::cerr << path << ": " << blad.opis << '\n';
            return 1;
        }
        const std::string name = Stem(path);
        // One intake per instance; every rule below generates from this loaded input, with only
        // the parameters and the time limit set again before each Generuj_P.
        DaneWejscioweJSON(input.c_str());
        for (const std::string& rule : rules) {
            ParametryHarmJSON(Params(rule).c_str());
            MaksymalnyCzasGenerowania(minutes);
            auto t0 = std::chrono::steady_clock::now();
            char16_t* w = Generuj_P();
            double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
            std::string out = w ? zorv::Utf16ToUtf8(w) : std::string();
            // The returned text is converted to UTF-8 before it is handed back to the library to
            // release.
            FreePChar(w);
            auto wy = zorv::json::CzytajDaneWyjsciowe(out, &blad);
            std::string cmax = "-", gap = "-", bestText = "-", check = "-";
            size_t ops = 0;
            bool partial = false;
            // Only the first schedule is scored; with no output or no schedule, Cmax, best, gap
            // and check stay "-" and ops stays 0.
            if (wy && !zorv::ItemsOf(wy->Harmonogramy).empty()) {
                const zorv::THarmonogram& h = *wy->Harmonogramy->Items.front();
                ops = zorv::ItemsOf(h.Operacje).size();
                partial = h.Czesciowy;
                if (h.Wskazniki) cmax = std::to_string(h.Wskazniki->Cmax);
                auto b = best.find(name);
                if (b != best.end()) {
                    bestText = b->second.first == b->second.second
                                   ? std::to_string(b->second.second)
                                   : std::to_string(b->second.first) + "-" + std::to_string(b->second.second);
                    // The gap is taken against the upper bound and skipped when that bound is not
                    // positive; for Cmax 1100 and best 1000 it reads 10.0.
                    if (h.Wskazniki && b->second.second > 0) {
                        char g[32];
                        std::snprintf(g, sizeof g, "%.1f",
                                      100.0 * (h.Wskazniki->Cmax - b->second.second) / b->second.second);
                        gap = g;
                    }
                }
                size_t n = 0;
                // Violations are summed over every report the check returns; any nonzero count
                // makes the exit code 1, the same code unreadable files give.
                for (const auto& r : zorv::feasibility::Check(*we, *wy)) n += r.violations.size();
                check = n == 0 ? "ok" : std::to_string(n);
                if (n) worst = 1;
            }
            char s[32], us[32];
            std::snprintf(s, sizeof s, "%.3f", secs);
            // For 0.5 s over 2000 operations this gives 250.0; the column shows "-" when the
            // schedule holds no operations.
            std::snprintf(us, sizeof us, "%.1f", ops ? secs * 1e6 / static_cast<double>(ops) : 0.0);
            const std::vector<std::string> row = {name, rule + (partial ? "*" : ""), cmax, bestText, gap,
                                                  std::to_string(ops), s, ops ? us : "-", check};
            std::string line;
            for (size_t i = 0; i < cols.size(); ++i) line += (i ? "  " : "") + Pad(row[i], cols[i].second, i >= 2);
            std::cout << line << std::endl;
        }
    }
    std::cout << "ops: operations in the schedule; us/op: generation time per placed operation;\n"
                 "check: violations found by the feasibility check; *: schedule marked partial.\n";
    return worst;
}
