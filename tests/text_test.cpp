// Text conversions at the library boundary (UTF-8 narrow text, UTF-16 wide text) and
// the integer texts the model keeps identifiers in.
#include "util/text.h"
#include "util/large_alloc.h"

#include <gtest/gtest.h>

#include <climits>
#include <random>
#include <string>
#include <vector>

namespace zorv {
namespace {

// The sample holds every Polish diacritic in both cases, so each of those two-byte sequences is
// converted both ways, and empty input must give empty output in either direction.
TEST(Text, PolishLettersRoundTrip) {
    const std::string s = "Zakończenie harmonogramowania: zażółć gęślą jaźń ŻÓŁĆ ĘŚĄ Ń";
    const std::u16string w = Utf8ToUtf16(s);
    EXPECT_EQ(w, u"Zakończenie harmonogramowania: zażółć gęślą jaźń ŻÓŁĆ ĘŚĄ Ń");
    EXPECT_EQ(Utf16ToUtf8(w), s);
    EXPECT_EQ(Utf8ToUtf16(""), u"");
    EXPECT_EQ(Utf16ToUtf8(u""), "");
}

TEST(Text, EncodingsOfEveryLength) {
    struct Case { std::string utf8; std::u16string utf16; };
    // The cases sit on both sides of each UTF-8 length boundary, from one to four bytes up to the
    // highest code point, and each must convert exactly both ways, so neither converter may drop
    // or pad a character.
    const Case cases[] = {
        {"A", u"A"},
        {std::string("\0", 1), std::u16string(1, u'\0')},  // an embedded zero is a character
        {"\x7F", u"\x7F"},
        {"\xC2\x80", u"\x0080"},
        {"\xC5\x82", u"ł"},
        {"\xDF\xBF", u"\x07FF"},
        {"\xE0\xA0\x80", u"\x0800"},
        {"\xE2\x82\xAC", u"€"},
        {"\xEF\xBF\xBF", u"\xFFFF"},
        {"\xF0\x90\x80\x80", u"\U00010000"},
        {"\xF0\x9F\x98\x80", u"😀"},
        {"\xF4\x8F\xBF\xBF", u"\U0010FFFF"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "bytes " << c.utf8.size());
        EXPECT_EQ(Utf8ToUtf16(c.utf8), c.utf16);
        EXPECT_EQ(Utf16ToUtf8(c.utf16), c.utf8);
    }
}

TEST(Text, MalformedUtf8BecomesReplacementCharacters) {
    struct Case { std::string in; std::u16string want; };
    // Each expectation fixes how many replacement characters a bad run becomes, so a change in
    // where the decoder resumes after an error changes the output length and fails here; valid
    // bytes after the bad ones must pass through unchanged.
    const Case cases[] = {
        {"\x80", u"\xFFFD"},                          // lone continuation byte
        {"a\xC5", u"a\xFFFD"},                        // truncated at the end
        {"\xC5z", u"\xFFFDz"},                        // missing continuation
        {"\xC0\xAF", u"\xFFFD\xFFFD"},                // overlong '/'
        {"\xE0\x80\xAF", u"\xFFFD\xFFFD\xFFFD"},      // overlong, three bytes
        {"\xED\xA0\x80", u"\xFFFD\xFFFD\xFFFD"},      // encoded surrogate
        {"\xF4\x90\x80\x80", u"\xFFFD\xFFFD\xFFFD\xFFFD"},  // past U+10FFFF
        {"\xFF\xFEok", u"\xFFFD\xFFFDok"},
        {"\xE2\x82", u"\xFFFD\xFFFD"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "case of " << c.in.size() << " bytes");
        EXPECT_EQ(Utf8ToUtf16(c.in), c.want);
    }
}

TEST(Text, UnpairedSurrogatesBecomeReplacementCharacters) {
    // A lone high or low surrogate, a high one followed by a letter, and a low one before a high
    // one each become one three-byte replacement sequence, while the letter is kept.
    EXPECT_EQ(Utf16ToUtf8(std::u16string(1, char16_t(0xD800))), "\xEF\xBF\xBD");
    EXPECT_EQ(Utf16ToUtf8(std::u16string(1, char16_t(0xDC00))), "\xEF\xBF\xBD");
    std::u16string hiThenLetter{char16_t(0xD83D), u'a'};
    EXPECT_EQ(Utf16ToUtf8(hiThenLetter), "\xEF\xBF\xBD" "a");
    std::u16string lowThenHigh{char16_t(0xDE00), char16_t(0xD83D)};
    EXPECT_EQ(Utf16ToUtf8(lowThenHigh), "\xEF\xBF\xBD\xEF\xBF\xBD");
}

// Every valid code point survives UTF-16 -> UTF-8 -> UTF-16.
TEST(Text, RandomValidTextRoundTrips) {
    std::mt19937 rng(2024);
    // The range is short by 0x800, the size of the surrogate block, so shifting values at or above
    // 0xD800 up by 0x800 reaches every non-surrogate code point once, up to 0x10FFFF.
    std::uniform_int_distribution<uint32_t> cp(0, 0x10FFFF - 0x800);
    for (int round = 0; round < 200; ++round) {
        std::u16string w;
        for (int i = 0; i < 50; ++i) {
            uint32_t c = cp(rng);
            if (c >= 0xD800) c += 0x800;  // skip the surrogate range
            if (c >= 0x10000) {
                // Code points above the first plane are split into a surrogate pair by hand: for c
                // = 0x10000 the offset is 0, giving 0xD800 then 0xDC00.
                c -= 0x10000;
                w.push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
                w.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
            } else {
                w.push_back(static_cast<char16_t>(c));
            }
        }
        ASSERT_EQ(Utf8ToUtf16(Utf16ToUtf8(w)), w);
    }
}

TEST(Text, IntToStr) {
    EXPECT_EQ(IntToStr(0), "0");
    EXPECT_EQ(IntToStr(-17), "-17");
    EXPECT_EQ(IntToStr(2147483647), "2147483647");
    // The LL arguments are 64-bit; 9000000000 lies beyond the 32-bit range and must still print in
    // full.
    EXPECT_EQ(IntToStr(-2147483648LL), "-2147483648");
    EXPECT_EQ(IntToStr(9000000000LL), "9000000000");
}

TEST(Text, TryStrToIntAcceptsOnlyWholeDecimal32BitNumbers) {
    struct Case { const char* s; bool ok; int v; };
    static const Case cases[] = {
        {"0", true, 0},          {"42", true, 42},        {"-42", true, -42},       {"+42", true, 42},
        {"007", true, 7},        {"-0", true, 0},         {"2147483647", true, INT_MAX},
        {"-2147483648", true, INT_MIN},
        {"2147483648", false, 0}, {"-2147483649", false, 0}, {"", false, 0},       {"+", false, 0},
        {"-", false, 0},         {" 1", false, 0},        {"1 ", false, 0},         {"1.0", false, 0},
        {"1e3", false, 0},       {"0x10", false, 0},      {"abc", false, 0},        {"12abc", false, 0},
        {"+-1", false, 0},       {"--1", false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.s);
        // -999 is outside every expected value, so the check below can tell that a failed parse
        // left the output alone.
        int v = -999;
        EXPECT_EQ(TryStrToInt(c.s, v), c.ok);
        if (c.ok) {
            EXPECT_EQ(v, c.v);
        } else {
            EXPECT_EQ(v, -999);  // untouched on failure
        }
        // StrToIntDef must agree with TryStrToInt case by case, returning the default -5 wherever
        // parsing fails.
        EXPECT_EQ(StrToIntDef(c.s, -5), c.ok ? c.v : -5);
    }
}

TEST(Text, IntToStrAndBackRoundTrip) {
    for (long long v : {0LL, 1LL, -1LL, 123456789LL, -987654321LL, 2147483647LL, -2147483648LL}) {
        int back = 0;
        ASSERT_TRUE(TryStrToInt(IntToStr(v), back)) << v;
        EXPECT_EQ(back, v);
    }
}

// The reading arrays of large documents: blocks on both sides of the threshold of their own
// mapping keep their contents through growth, copying and freeing (the sanitizer build
// checks that each block goes back the way it came).
TEST(DuzaPamiec, LargeAndSmallBlocksHoldTheirContents) {
    std::vector<uint32_t, DuzaPamiec<uint32_t>> v;
    // 3,000,000 four-byte elements make 12,000,000 bytes, so growth passes through blocks on both
    // sides of kProg, which the next assertion confirms.
    for (uint32_t i = 0; i < 3'000'000; ++i) v.push_back(i * 7u);  // grows across 4 MiB
    ASSERT_GE(v.capacity() * sizeof(uint32_t), DuzaPamiec<uint32_t>::kProg);
    auto kopia = v;
    v.resize(10);
    // Shrinking copies the ten survivors out of the large block, so their values check a move from
    // one kind of block to the other.
    v.shrink_to_fit();  // back below the threshold
    for (uint32_t i = 0; i < 10; ++i) EXPECT_EQ(v[i], i * 7u);
    EXPECT_EQ(kopia[2'999'999], 2'999'999u * 7u);
    // 5 << 20 is 5,242,880 characters; appending six more forces the string to grow and its tail
    // must come through intact.
    std::basic_string<char, std::char_traits<char>, DuzaPamiec<char>> t(5u << 20, 'x');
    t += "koniec";
    EXPECT_EQ(std::string_view(t).substr(t.size() - 6), "koniec");
}

}  // namespace
}  // namespace zorv
