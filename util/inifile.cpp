#include "util/inifile.h"

#include <fstream>
#include <sstream>
#include <strings.h>

#include "util/text.h"

namespace zorv {

namespace {
bool EqNoCase(const std::string& a, const std::string& b) {
    return a.size() == b.size() && strcasecmp(a.c_str(), b.c_str()) == 0;
}

std::string Trim(const std::string& s) {
    const char* ws = " \t\r\f\v";
    size_t b = s.find_first_not_of(ws);
    if (b == std::string::npos) return {};
    size_t e = s.find_last_not_of(ws);
    return s.substr(b, e - b + 1);
}
}  // namespace

// The parser reads exactly what our writer stores rather than a general INI dialect,
// so that every value the writer stores reads back unchanged:
// a value runs from the first '=' to the end of its line (blanks around it dropped),
// with no inline comments, no ':' delimiter, no continuation lines and no length limit.
// Lines starting with ';' or '#' are comments; other lines without '=' are ignored.
// Within a section the first occurrence of a key wins.
IniFile::IniFile(std::string path) : path_(std::move(path)) {
    std::ifstream f(path_, std::ios::binary);
    if (!f) return;  // a missing or unreadable file simply has no entries
    std::stringstream ss;
    ss << f.rdbuf();
    std::string text = ss.str();
    if (text.compare(0, 3, "\xEF\xBB\xBF") == 0) text.erase(0, 3);  // UTF-8 byte order mark

    Section* sec = nullptr;
    auto section = [&](const std::string& name) {
        for (auto& s : sections_)
            if (EqNoCase(s.name, name)) return &s;
        sections_.push_back({name, {}});
        return &sections_.back();
    };
    size_t pos = 0;
    while (pos <= text.size()) {
        size_t nl = text.find('\n', pos);
        if (nl == std::string::npos) nl = text.size();
        std::string line = Trim(text.substr(pos, nl - pos));
        pos = nl + 1;
        if (line.empty() || line[0] == ';' || line[0] == '#') continue;
        if (line[0] == '[') {
            size_t close = line.find(']');
            if (close != std::string::npos) sec = section(Trim(line.substr(1, close - 1)));
            continue;
        }
        size_t eq = line.find('=');
        if (eq == std::string::npos) continue;
        std::string key = Trim(line.substr(0, eq));
        if (key.empty()) continue;
        if (!sec) sec = section("");
        bool seen = false;
        for (const auto& e : sec->entries)
            if (EqNoCase(e.key, key)) { seen = true; break; }
        if (!seen) sec->entries.push_back({key, Trim(line.substr(eq + 1))});
    }
}

const IniFile::Entry* IniFile::Find(const std::string& section, const std::string& key) const {
    for (const auto& s : sections_) {
        if (!EqNoCase(s.name, section)) continue;
        for (const auto& e : s.entries)
            if (EqNoCase(e.key, key)) return &e;
    }
    return nullptr;
}

std::string IniFile::ReadString(const std::string& section, const std::string& key, const std::string& def) const {
    const Entry* e = Find(section, key);
    return e ? e->value : def;
}

int IniFile::ReadInteger(const std::string& section, const std::string& key, int def) const {
    const Entry* e = Find(section, key);
    if (!e) return def;
    return StrToIntDef(e->value, def);
}

bool IniFile::ReadBool(const std::string& section, const std::string& key, bool def) const {
    return ReadInteger(section, key, def ? 1 : 0) != 0;
}

void IniFile::WriteString(const std::string& section, const std::string& key, const std::string& value) {
    Section* sec = nullptr;
    for (auto& s : sections_)
        if (EqNoCase(s.name, section)) { sec = &s; break; }
    if (!sec) { sections_.push_back({section, {}}); sec = &sections_.back(); }
    for (auto& e : sec->entries)
        if (EqNoCase(e.key, key)) { e.value = value; return; }
    sec->entries.push_back({key, value});
}

void IniFile::WriteInteger(const std::string& section, const std::string& key, int value) {
    WriteString(section, key, std::to_string(value));
}

void IniFile::WriteBool(const std::string& section, const std::string& key, bool value) {
    WriteString(section, key, value ? "1" : "0");
}

bool IniFile::Save() const {
    std::ofstream f(path_, std::ios::binary | std::ios::trunc);
    if (!f) return false;
    bool first = true;
    for (const auto& s : sections_) {
        if (!first) f << "\n";
        first = false;
        f << "[" << s.name << "]\n";
        for (const auto& e : s.entries) f << e.key << "=" << e.value << "\n";
    }
    return static_cast<bool>(f);
}

}  // namespace zorv
