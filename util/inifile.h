// A small INI file reader and writer: sections in square brackets, key=value lines,
// keys and sections matched without regard to letter case, missing entries give the
// caller's default. The file is read when the object is made and written by Save.
// Every single-line value without leading or trailing blanks reads back as written.
#pragma once

#include <string>
#include <vector>

namespace zorv {

class IniFile {
   public:
    explicit IniFile(std::string path);

    std::string ReadString(const std::string& section, const std::string& key, const std::string& def) const;
    int ReadInteger(const std::string& section, const std::string& key, int def) const;
    // Any non-zero integer is true; a value that is not an integer gives the default.
    bool ReadBool(const std::string& section, const std::string& key, bool def) const;

    void WriteString(const std::string& section, const std::string& key, const std::string& value);
    void WriteInteger(const std::string& section, const std::string& key, int value);
    void WriteBool(const std::string& section, const std::string& key, bool value);  // 1 / 0

    // Writes the whole content back; false when the file cannot be written.
    bool Save() const;

   private:
    struct Entry { std::string key, value; };
    struct Section { std::string name; std::vector<Entry> entries; };
    const Entry* Find(const std::string& section, const std::string& key) const;
    std::string path_;
    std::vector<Section> sections_;
};

}  // namespace zorv
