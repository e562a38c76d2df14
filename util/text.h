// Text conversions at the library boundary: narrow text is UTF-8, wide text UTF-16.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace zorv {

// UTF-8 to UTF-16. Malformed byte sequences become U+FFFD; never throws on bad input.
std::u16string Utf8ToUtf16(std::string_view s);
// UTF-16 to UTF-8. Unpaired surrogates become U+FFFD.
std::string Utf16ToUtf8(std::u16string_view s);
// Appends code point cp (at most U+10FFFF) to `out` in UTF-8.
void DopiszUtf8(std::string& out, uint32_t cp);

// Decimal text of an integer (the model keeps host identifiers as such texts).
std::string IntToStr(long long v);
// Strict decimal integer parse of the whole text into 32 bits; false when the text is
// not such a number.
bool TryStrToInt(std::string_view s, int& out);
// As TryStrToInt, with a default for texts that are not numbers.
int StrToIntDef(std::string_view s, int def);

}  // namespace zorv
