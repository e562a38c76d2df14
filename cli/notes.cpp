/*
 * Splits a schedule's notes into display lines. The text is cut at each "<br>" and each piece
 * again at each line feed. Every line is trimmed, dropped if empty, and has its markers rewritten
 * by ReadOut.
 */
#include "notes.h"

namespace zorv::cli {

namespace {

std::string Trimmed(std::string_view s) {
    const size_t a = s.find_first_not_of(" \t\r\n");
    // A string of only spaces, tabs or line ends gives an empty result, which NotesPieces then
    // drops.
    if (a == std::string_view::npos) return {};
    const size_t b = s.find_last_not_of(" \t\r\n");
    return std::string(s.substr(a, b - a + 1));
}

std::string ReadOut(std::string s) {
    static const std::pair<const char*, const char*> kMarkers[] = {
        {"<op>", ""}, {"<zl>", ""}, {"<data>", "t="}, {"/u0022", "\""}};
    for (const auto& [marker, text] : kMarkers) {
        const std::string m(marker), t(text);
        // The next search starts after the inserted text, so that text is never searched again;
        // "<data>640" becomes "t=640" and "<zl>7" becomes "7".
        for (size_t at = s.find(m); at != std::string::npos; at = s.find(m, at + t.size())) s.replace(at, m.size(), t);
    }
    return s;
}

}  // namespace

std::vector<std::string> NotesPieces(std::string_view uwagi) {
    std::vector<std::string> out;
    size_t from = 0;
    // The <= lets an empty text, or the empty tail after a final "<br>", pass once; such a piece
    // yields no line.
    while (from <= uwagi.size()) {
        const size_t br = uwagi.find("<br>", from);
        std::string_view piece = uwagi.substr(from, br == std::string_view::npos ? std::string_view::npos : br - from);
        // line breaks inside a piece part it too
        size_t p = 0;
        while (p <= piece.size()) {
            const size_t nl = piece.find('\n', p);
            std::string line = Trimmed(piece.substr(p, nl == std::string_view::npos ? std::string_view::npos : nl - p));
            if (!line.empty()) out.push_back(ReadOut(std::move(line)));
            if (nl == std::string_view::npos) break;
            p = nl + 1;
        }
        if (br == std::string_view::npos) break;
        // Skips the four characters of "<br>" itself.
        from = br + 4;
    }
    return out;
}

}  // namespace zorv::cli
