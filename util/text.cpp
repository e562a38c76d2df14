/*
 * Converts text between UTF-8 and UTF-16 and parses decimal integers. Utf8ToUtf16 decodes one byte
 * sequence at a time and writes U+FFFD for each byte it cannot use. Utf16ToUtf8 first rebuilds
 * each code point from surrogate pairs, then encodes it through DopiszUtf8. StrToIntDef is
 * TryStrToInt with a fallback value.
 */
#include "util/text.h"

#include <charconv>
#include <cstdint>

namespace zorv {

std::u16string Utf8ToUtf16(std::string_view s) {
    std::u16string out;
    // Each input byte yields at most one UTF-16 unit, and a 4-byte sequence yields two, so the
    // output is never longer than the input.
    out.reserve(s.size());
    size_t i = 0, n = s.size();
    auto bad = [&]() { out.push_back(u'\uFFFD'); };
    while (i < n) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        uint32_t cp;
        size_t len;
        if (c < 0x80) { cp = c; len = 1; }
        else if ((c & 0xE0) == 0xC0) { cp = c & 0x1F; len = 2; }
        else if ((c & 0xF0) == 0xE0) { cp = c & 0x0F; len = 3; }
        else if ((c & 0xF8) == 0xF0) { cp = c & 0x07; len = 4; }
        else { bad(); ++i; continue; }
        // A sequence cut off at the end uses up only its lead byte. Any trailing continuation
        // bytes then fall into the branch above and become U+FFFD one by one, so "\xE2\x82" at the
        // end gives two U+FFFD.
        if (i + len > n) { bad(); ++i; continue; }
        bool ok = true;
        for (size_t k = 1; k < len; ++k) {
            unsigned char cc = static_cast<unsigned char>(s[i + k]);
            if ((cc & 0xC0) != 0x80) { ok = false; break; }
            cp = (cp << 6) | (cc & 0x3F);
        }
        // Reject overlong forms, surrogates and values past U+10FFFF.
        if (ok) {
            if ((len == 2 && cp < 0x80) || (len == 3 && cp < 0x800) || (len == 4 && cp < 0x10000) ||
                cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
                ok = false;
        }
        // Only one byte is skipped, so decoding starts again at the very next byte rather than
        // after the whole broken sequence.
        if (!ok) { bad(); ++i; continue; }
        // Example: U+1F600 minus 0x10000 is 0xF600, which is written as the pair D83D DE00.
        if (cp >= 0x10000) {
            cp -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(cp));
        }
        i += len;
    }
    return out;
}

std::string Utf16ToUtf8(std::u16string_view s) {
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        uint32_t cp = s[i];
        if (cp >= 0xD800 && cp <= 0xDBFF) {
            if (i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) {
                // Example: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
                cp = 0x10000 + ((cp - 0xD800) << 10) + (s[i + 1] - 0xDC00);
                ++i;
            } else {
                cp = 0xFFFD;
            }
        } else if (cp >= 0xDC00 && cp <= 0xDFFF) {
            cp = 0xFFFD;
        }
        DopiszUtf8(out, cp);
    }
    return out;
}

void DopiszUtf8(std::string& out, uint32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

std::string IntToStr(long long v) { return std::to_string(v); }

// std::from_chars does not accept a plus sign, so it is removed first. Without the check for a
// second sign, "+-5" would parse as -5.
bool TryStrToInt(std::string_view s, int& out) {
    if (s.empty()) return false;
    const char* b = s.data();
    const char* e = s.data() + s.size();
    if (*b == '+') {  // a leading plus sign is accepted, like the usual conversion ...
        ++b;
        if (b == e || *b == '-') return false;  // ... but not a second sign after it
    }
    int v = 0;
    auto [p, ec] = std::from_chars(b, e, v);
    // Out-of-range values make from_chars fail. The check p != e rejects trailing text such as
    // "12a" or a trailing blank.
    if (ec != std::errc() || p != e) return false;
    out = v;
    return true;
}

int StrToIntDef(std::string_view s, int def) {
    int v;
    return TryStrToInt(s, v) ? v : def;
}

}  // namespace zorv
