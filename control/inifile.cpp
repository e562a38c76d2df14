/*
 * Loads an INI file into memory through the inih parser, answers case-insensitive lookups from
 * that copy, and writes the whole copy back on request. The constructor fills an ordered list of
 * sections, each with an ordered list of key/value entries. The Read* methods fall back to the
 * caller's default for a missing key. The Write* methods change only the in-memory copy, so a
 * change reaches the disk only after Save. A file that is missing or cannot be read gives an empty
 * copy.
 */
#include "control/inifile.h"

#include <ini.h>

#include <cstdio>
#include <fstream>
#include <strings.h>

#include "control/text.h"

namespace zorv {

namespace {
// The length check rejects strings of different sizes before strcasecmp compares them letter by
// letter, ignoring case.
bool EqNoCase(const std::string& a, const std::string& b) {
    return a.size() == b.size() && strcasecmp(a.c_str(), b.c_str()) == 0;
}
}  // namespace

IniFile::IniFile(std::string path) : path_(std::move(path)) {
    // Returning 1 tells inih to keep parsing. Sections merge case-insensitively, so "[Options]"
    // and "[options]" share one entry list, which keeps the names of sections unique.
    auto handler = [](void* user, const char* section, const char* name, const char* value) -> int {
        auto* self = static_cast<IniFile*>(user);
        if (!name) return 1;
        Section* sec = nullptr;
        for (auto& s : self->sections_)
            if (EqNoCase(s.name, section)) { sec = &s; break; }
        // The pointer into sections_ is used only inside this call. A later push_back may
        // reallocate the vector and move its elements.
        if (!sec) { self->sections_.push_back({section, {}}); sec = &self->sections_.back(); }
        for (auto& e : sec->entries)
            if (EqNoCase(e.key, name)) return 1;  // first occurrence wins
        sec->entries.push_back({name, value ? value : ""});
        return 1;
    };
    // A missing or unreadable file simply has no entries.
    ini_parse(path_.c_str(), handler, this);
}

// Section names are unique, so at most one section can match. The search is linear in both
// sections and entries.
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
    // A value that is present but not numeric is left to StrToIntDef, with the same default.
    return StrToIntDef(e->value, def);
}

bool IniFile::ReadBool(const std::string& section, const std::string& key, bool def) const {
    // A missing key gives def. Otherwise any nonzero number counts as true: "0" gives false and
    // "5" gives true.
    return ReadInteger(section, key, def ? 1 : 0) != 0;
}

void IniFile::WriteString(const std::string& section, const std::string& key, const std::string& value) {
    Section* sec = nullptr;
    for (auto& s : sections_)
        if (EqNoCase(s.name, section)) { sec = &s; break; }
    if (!sec) { sections_.push_back({section, {}}); sec = &sections_.back(); }
    // An existing key keeps its place and the spelling it was read with; only its value changes.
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

// Truncates the file and writes every section with a blank line between sections. Lines the parser
// did not keep are not written back. Returns false when the file cannot be opened or a write
// fails.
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
