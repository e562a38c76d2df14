// The JSON reader of the exchange records. Two stages:
//  1. A flat DOM: one vector of nodes, one of child indices, one byte arena for strings and
//     number texts. Our own scanner (iterative, one pass) builds it for the plain JSON that
//     documents are; on anything it does not take (an error, a BOM, a number beyond double,
//     nesting past kMaxDepth) the text goes to nlohmann's (iterative) SAX parser, which builds
//     the same DOM from the same events or names the error. Nesting is cut at kMaxDepth while
//     parsing, and the flat vectors free without recursion, so no input can overflow the stack.
//  2. A converter walks that DOM from the top record down, resolving "ref" objects by
//     converting the referenced record again (a deep copy), and builds the record tree. Its
//     recursion follows the record nesting of the result, which it also holds to kMaxDepth.
// Any failure throws Failure, which unwinds the partial tree; the caller sees nullptr and a Blad.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "exchange/json_form.h"
#include "exchange/json_scan.h"
#include "util/large_alloc.h"
#include "exchange/records_eq.h"

namespace zorv::json {
namespace {

constexpr int kMaxDepth = 512;              // deepest nesting of JSON containers accepted
constexpr uint32_t kNone = UINT32_MAX;      // "no node"
constexpr size_t kMaxText = size_t(1) << 31;  // node and text offsets are 32-bit

constexpr std::string_view kListType = "JSONSerializer.TSTObjectList";

struct Failure {
    Blad blad;
};

[[noreturn]] void Fail(RodzajBledu kind, std::string opis, size_t pos = 0) {
    throw Failure{Blad{kind, std::move(opis), pos}};
}

// ---------------------------------------------------------------------------------------
// Stage 1: the flat DOM.

enum class Kind : uint8_t { Null, False, True, Int, Uint, Float, String, Object, Array };

// 12 bytes a node: the DOM of a 50 MB text is a few hundred MB at most, touched once.
struct Node {
    uint32_t a = 0;  // String, Float: offset of its text in Dom::text; Object, Array: first entry in
                     // Dom::kids; Int, Uint: low 32 bits of the value
    uint32_t b = 0;  // String, Float: length of the text; Object: member count; Array: element
                     // count; Int, Uint: high 32 bits of the value
    Kind kind = Kind::Null;
};

// Large arrays of a document's DOM, made on pages the first touch of which is cheap.
template <class T>
using DuzyWektor = std::vector<T, DuzaPamiec<T>>;

struct Dom {
    DuzyWektor<Node> nodes;     // node 0 is the top value
    DuzyWektor<uint32_t> kids;  // Object: key, value, key, value ...; Array: elements
    std::basic_string<char, std::char_traits<char>, DuzaPamiec<char>> text;  // bytes of strings, keys and
                                                                             // float numbers (their exact text)

    const Node& at(uint32_t n) const { return nodes[n]; }
    Kind kind(uint32_t n) const { return nodes[n].kind; }
    std::string_view str(uint32_t n) const { return {text.data() + nodes[n].a, nodes[n].b}; }
    uint64_t bits(uint32_t n) const { return uint64_t(nodes[n].a) | uint64_t(nodes[n].b) << 32; }
    int64_t i64(uint32_t n) const { return static_cast<int64_t>(bits(n)); }  // Int
    uint64_t u64(uint32_t n) const { return bits(n); }                        // Uint
    double f64(uint32_t n) const {                                           // Float
        double d = 0;
        std::string_view t = str(n);
        std::from_chars(t.data(), t.data() + t.size(), d);
        return d;
    }
    uint32_t count(uint32_t n) const { return nodes[n].b; }
    uint32_t key(uint32_t obj, uint32_t i) const { return kids[size_t(nodes[obj].a) + 2 * size_t(i)]; }
    uint32_t val(uint32_t obj, uint32_t i) const { return kids[size_t(nodes[obj].a) + 2 * size_t(i) + 1]; }
    uint32_t elem(uint32_t arr, uint32_t i) const { return kids[size_t(nodes[arr].a) + i]; }
    // The value of the first member named `name`, or kNone.
    uint32_t member(uint32_t obj, std::string_view name) const {
        for (uint32_t i = 0; i < count(obj); ++i)
            if (str(key(obj, i)) == name) return val(obj, i);
        return kNone;
    }
};

// SAX handler that appends nodes in document order. The children of every open container
// collect on `scratch_`; when the container closes they move, contiguous, to Dom::kids.
class Builder : public nlohmann::json_sax<nlohmann::json> {
public:
    explicit Builder(Dom& dom) : dom_(dom) {}

    bool tooDeep = false;
    size_t errorPos = 0;  // nlohmann's count of bytes read when the error was found
    int errorId = 0;
    std::string errorWhat;
    size_t errorTokenSize = 0;  // bytes of the last token read

    bool null() override { return Leaf(Kind::Null), true; }
    bool boolean(bool v) override { return Leaf(v ? Kind::True : Kind::False), true; }
    bool number_integer(number_integer_t v) override { return Bits(Leaf(Kind::Int), static_cast<uint64_t>(v)), true; }
    bool number_unsigned(number_unsigned_t v) override { return Bits(Leaf(Kind::Uint), v), true; }
    bool number_float(number_float_t, const string_t& s) override { return Text(Leaf(Kind::Float), s), true; }
    bool string(string_t& s) override { return Text(Leaf(Kind::String), s), true; }
    bool key(string_t& s) override { return Text(Leaf(Kind::String), s), true; }
    bool binary(binary_t&) override { return false; }  // never produced from JSON text
    bool start_object(std::size_t) override { return Open(Kind::Object); }
    bool end_object() override { return Close(true), true; }
    bool start_array(std::size_t) override { return Open(Kind::Array); }
    bool end_array() override { return Close(false), true; }
    // The same events for our own scanner (SkanerJSON), without a std::string per text.
    void Tekst(std::string_view s) { Text(Leaf(Kind::String), s); }
    void Calkowita(int64_t v) { Bits(Leaf(Kind::Int), static_cast<uint64_t>(v)); }
    void Naturalna(uint64_t v) { Bits(Leaf(Kind::Uint), v); }
    void Zmiennoprzecinkowa(std::string_view tekst) { Text(Leaf(Kind::Float), tekst); }
    void Klucz(std::string_view s) { Tekst(s); }
    void Prawda() { Leaf(Kind::True); }
    void Falsz() { Leaf(Kind::False); }
    void Nic() { Leaf(Kind::Null); }
    bool Otworz(bool object) { return Open(object ? Kind::Object : Kind::Array); }
    void Zamknij(bool object) { Close(object); }

    bool parse_error(std::size_t pos, const std::string& lastToken, const nlohmann::detail::exception& ex) override {
        errorPos = pos;
        errorTokenSize = lastToken.size();
        errorId = ex.id;
        errorWhat = ex.what();
        return false;
    }

private:
    struct Frame {
        uint32_t node;
        size_t start;  // first child's place on scratch_
    };
    Dom& dom_;
    std::vector<uint32_t> scratch_;
    std::vector<Frame> open_;

    Node& Leaf(Kind k) {
        auto n = static_cast<uint32_t>(dom_.nodes.size());
        dom_.nodes.emplace_back().kind = k;
        scratch_.push_back(n);
        return dom_.nodes.back();
    }
    static void Bits(Node& n, uint64_t v) {
        n.a = static_cast<uint32_t>(v);
        n.b = static_cast<uint32_t>(v >> 32);
    }
    void Text(Node& n, std::string_view s) {
        n.a = static_cast<uint32_t>(dom_.text.size());
        n.b = static_cast<uint32_t>(s.size());
        dom_.text += s;
    }
    bool Open(Kind k) {
        if (open_.size() >= size_t(kMaxDepth)) {
            tooDeep = true;
            return false;
        }
        auto n = static_cast<uint32_t>(dom_.nodes.size());
        Leaf(k);
        open_.push_back({n, scratch_.size()});
        return true;
    }
    void Close(bool object) {
        Frame f = open_.back();
        open_.pop_back();
        size_t count = scratch_.size() - f.start;
        Node& n = dom_.nodes[f.node];
        n.a = static_cast<uint32_t>(dom_.kids.size());
        n.b = static_cast<uint32_t>(object ? count / 2 : count);
        dom_.kids.insert(dom_.kids.end(), scratch_.begin() + static_cast<ptrdiff_t>(f.start), scratch_.end());
        scratch_.resize(f.start);
    }
};

// A short, single-line rendering of untrusted bytes for a message.
std::string Printable(std::string_view s, size_t max = 40) {
    std::string out;
    for (size_t i = 0; i < s.size() && i < max; ++i) {
        auto c = static_cast<unsigned char>(s[i]);
        out += (c < 0x20 || c == 0x7F) ? '?' : static_cast<char>(c);
    }
    if (s.size() > max) out += "...";
    return out;
}

// One pass over the text before parsing. Where the writer leaves control characters as they
// are (every one but LF and CR), a string holds them raw, which strict JSON forbids: `raw` gets
// the offsets of raw control characters inside strings, to be escaped before parsing.
// `values` bounds the number of DOM nodes (every value and key but the first follows one of
// , : [ { outside strings), so that the DOM's vectors are allocated once.
struct Survey {
    std::vector<size_t> raw;
    size_t values = 1;
};

Survey SurveyText(std::string_view t) {
    Survey s;
    bool inString = false;
    for (size_t i = 0; i < t.size(); ++i) {
        auto c = static_cast<unsigned char>(t[i]);
        if (!inString) {
            if (c == '"') inString = true;
            else if (c == ',' || c == ':' || c == '[' || c == '{') ++s.values;
        } else if (c == '\\') {
            ++i;
        } else if (c == '"') {
            inString = false;
        } else if (c < 0x20) {
            s.raw.push_back(i);
        }
    }
    return s;
}

// Offset of the container opening that goes past kMaxDepth (for the ZaGleboko message).
size_t TooDeepPosition(std::string_view t) {
    int depth = 0;
    bool inString = false;
    for (size_t i = 0; i < t.size(); ++i) {
        char c = t[i];
        if (inString) {
            if (c == '\\') ++i;
            else if (c == '"') inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > kMaxDepth) return i;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return 0;
}

void LineColumn(std::string_view t, size_t pos, size_t& line, size_t& column) {
    pos = std::min(pos, t.size());
    line = 1 + static_cast<size_t>(std::count(t.begin(), t.begin() + static_cast<ptrdiff_t>(pos), '\n'));
    size_t nl = t.rfind('\n', pos == 0 ? std::string_view::npos : pos - 1);
    column = (nl == std::string_view::npos || pos == 0) ? pos + 1 : pos - nl;
}

// The DOM by our own scanner; false when it does not take the text (then `dom` is partial).
bool SzybkieParsowanie(std::string_view text, Dom& dom) {
    // Every value takes a few bytes of text: the vectors are made about large enough at once
    // (capacity never touched costs no memory).
    dom.nodes.reserve(text.size() / 6 + 16);
    dom.kids.reserve(text.size() / 6 + 16);
    dom.text.reserve(text.size());
    Builder b(dom);
    return SkanerJSON<Builder>(text, b).Czytaj();
}

// The DOM by nlohmann's parser, or the Failure that names the error.
Dom ParseNlohmann(std::string_view text);

Dom Parse(std::string_view text) {
    if (text.size() >= kMaxText) Fail(RodzajBledu::ZlaStruktura, "the document is larger than 2 GiB");
    if (Dom dom; SzybkieParsowanie(text, dom)) return dom;
    return ParseNlohmann(text);
}

Dom ParseNlohmann(std::string_view text) {

    // Raw control characters inside strings become \u00XX escapes; `moved` remembers where,
    // to give error positions in the caller's text.
    Survey survey = SurveyText(text);
    const std::vector<size_t>& moved = survey.raw;
    std::string escaped;
    std::string_view src = text;
    if (!moved.empty()) {
        static const char kHex[] = "0123456789ABCDEF";
        escaped.reserve(text.size() + 5 * moved.size());
        size_t from = 0;
        for (size_t at : moved) {
            escaped.append(text.data() + from, at - from);
            auto c = static_cast<unsigned char>(text[at]);
            escaped += "\\u00";
            escaped += kHex[c >> 4];
            escaped += kHex[c & 15];
            from = at + 1;
        }
        escaped.append(text.data() + from, text.size() - from);
        src = escaped;
    }
    auto original = [&](size_t p) {  // offset in `src` -> offset in `text`
        size_t k = 0;
        while (k < moved.size() && moved[k] + 5 * k < p) ++k;
        return p - 5 * k;
    };

    Dom dom;
    dom.nodes.reserve(survey.values);
    dom.kids.reserve(survey.values);
    dom.text.reserve(src.size());
    Builder b(dom);
    bool ok = nlohmann::json::sax_parse(src.data(), src.data() + src.size(), &b);
    if (ok) return dom;

    if (b.tooDeep) {
        size_t pos = TooDeepPosition(text);
        Fail(RodzajBledu::ZaGleboko,
             "nesting deeper than " + std::to_string(kMaxDepth) + " levels at byte " + std::to_string(pos), pos);
    }
    // nlohmann counts the bytes read, the offending one included.
    size_t pos = original(b.errorPos > 0 ? b.errorPos - 1 : 0);
    std::string detail = b.errorWhat;
    if (size_t col = detail.find(", column "); col != std::string::npos) {
        if (size_t colon = detail.find(": ", col); colon != std::string::npos) detail.erase(0, colon + 2);
    } else if (size_t br = detail.find("] "); br != std::string::npos) {
        detail.erase(0, br + 2);
    }
    size_t line = 0, column = 0;
    LineColumn(text, pos, line, column);
    std::string where = "at byte " + std::to_string(pos) + " (line " + std::to_string(line) + ", column " +
                        std::to_string(column) + ")";
    if (b.errorId == 406) {  // a number beyond the range of a double: valid JSON, fits no field
        pos = original(b.errorPos >= b.errorTokenSize ? b.errorPos - b.errorTokenSize : 0);  // its first byte
        LineColumn(text, pos, line, column);
        Fail(RodzajBledu::ZlaWartosc, "number out of range at byte " + std::to_string(pos) + " (line " + std::to_string(line) +
                                          ", column " + std::to_string(column) + "): " + Printable(detail, 200), pos);
    }
    Fail(RodzajBledu::NieJSON, "not JSON " + where + ": " + Printable(detail, 200), pos);
}

// ---------------------------------------------------------------------------------------
// Exact decimal values of JSON numbers.

// |value| = digits x 10^exp, digits without leading or trailing zeros (empty for zero).
struct Decimal {
    bool neg = false;
    std::string digits;
    int64_t exp = 0;
};

Decimal ParseDecimal(std::string_view t) {  // t is a valid JSON number
    Decimal d;
    size_t i = 0;
    if (i < t.size() && t[i] == '-') d.neg = true, ++i;
    int64_t fraction = 0;
    while (i < t.size() && t[i] >= '0' && t[i] <= '9') d.digits += t[i++];
    if (i < t.size() && t[i] == '.') {
        ++i;
        while (i < t.size() && t[i] >= '0' && t[i] <= '9') d.digits += t[i++], ++fraction;
    }
    int64_t e = 0;
    bool eneg = false;
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        ++i;
        if (i < t.size() && (t[i] == '+' || t[i] == '-')) eneg = t[i++] == '-';
        while (i < t.size() && t[i] >= '0' && t[i] <= '9') e = std::min<int64_t>(e * 10 + (t[i++] - '0'), 1'000'000'000'000);
    }
    d.exp = (eneg ? -e : e) - fraction;
    size_t lead = d.digits.find_first_not_of('0');
    if (lead == std::string::npos) return Decimal{d.neg, "", 0};
    d.digits.erase(0, lead);
    size_t last = d.digits.find_last_not_of('0');
    d.exp += static_cast<int64_t>(d.digits.size() - 1 - last);
    d.digits.erase(last + 1);
    return d;
}

uint64_t DigitsValue(std::string_view digits) {  // at most 19 digits
    uint64_t v = 0;
    for (char c : digits) v = v * 10 + uint64_t(c - '0');
    return v;
}

// Applies the sign to a magnitude; false when it does not fit int64.
bool Signed(bool neg, uint64_t mag, int64_t& out) {
    constexpr uint64_t kMax = uint64_t(std::numeric_limits<int64_t>::max());
    if (neg) {
        if (mag > kMax + 1) return false;
        out = mag == kMax + 1 ? std::numeric_limits<int64_t>::min() : -static_cast<int64_t>(mag);
    } else {
        if (mag > kMax) return false;
        out = static_cast<int64_t>(mag);
    }
    return true;
}

enum class NumFit { Ok, NotWhole, OutOfRange };

NumFit DecimalToInt32(const Decimal& d, int32_t& out) {
    if (d.digits.empty()) return out = 0, NumFit::Ok;
    if (d.exp < 0) return NumFit::NotWhole;
    if (static_cast<int64_t>(d.digits.size()) + d.exp > 10) return NumFit::OutOfRange;
    uint64_t mag = DigitsValue(d.digits);
    for (int64_t k = 0; k < d.exp; ++k) mag *= 10;
    int64_t v = 0;
    if (!Signed(d.neg, mag, v) || v < INT32_MIN || v > INT32_MAX) return NumFit::OutOfRange;
    out = static_cast<int32_t>(v);
    return NumFit::Ok;
}

// Ten-thousandths of the value, digits past the fourth decimal rounded half to even.
bool DecimalToCurrencyRaw(const Decimal& d, int64_t& out) {
    if (d.digits.empty()) return out = 0, true;
    const auto size = static_cast<int64_t>(d.digits.size());
    int64_t e4 = d.exp + 4;  // exponent of the value in ten-thousandths
    uint64_t mag = 0;
    if (e4 >= 0) {
        if (size + e4 > 19) return false;
        mag = DigitsValue(d.digits);
        for (int64_t k = 0; k < e4; ++k) mag *= 10;
    } else {
        int64_t drop = -e4;  // digits behind the fourth decimal
        if (drop <= size) {
            std::string_view all = d.digits;
            std::string_view kept = all.substr(0, static_cast<size_t>(size - drop));
            std::string_view gone = all.substr(static_cast<size_t>(size - drop));
            if (kept.size() > 19) return false;
            mag = DigitsValue(kept);
            // `gone` ends in a non-zero digit, so more than one digit means "above the half".
            bool up = gone[0] > '5' || (gone[0] == '5' && (gone.size() > 1 || (mag & 1) != 0));
            if (up) ++mag;
        }  // else: below a tenth of a ten-thousandth, rounds to 0
    }
    return Signed(d.neg, mag, out);
}

// ---------------------------------------------------------------------------------------
// Stage 2: DOM to records.

template <class T>
const std::string& FullName() {
    static const std::string name = "uStrukturaAPS." + std::string(RecordInfo<T>::kName);
    return name;
}

bool KnownType(std::string_view name) {
    if (name == kListType) return true;
    bool known = false;
    ForEachRecordType([&]<class T>() { known = known || name == FullName<T>(); });
    return known;
}

// Where a value stands, for messages: field `field` (item `item` of it, for list items) of
// the record of type `type` whose id is `idNode`; the top of the document when type is empty.
struct Place {
    std::string_view type;
    uint32_t idNode = kNone;
    std::string_view field;
    int64_t item = -1;
};

class Converter {
public:
    explicit Converter(const Dom& dom) : d_(dom), busy_(dom.nodes.size(), 0) { CollectIds(); }

    template <class T>
    std::unique_ptr<T> Top() {
        if (d_.kind(0) != Kind::Object)
            Fail(RodzajBledu::ZlyTypDokumentu, "the document is " + Show(0) + ", not a " + FullName<T>() + " record");
        return ReadRecord<T>(0, 1, Place{}, RodzajBledu::ZlyTypDokumentu);
    }

private:
    const Dom& d_;
    std::vector<std::pair<int64_t, uint32_t>> intIds_;       // whole-number ids -> object
    std::vector<std::pair<std::string, uint32_t>> textIds_;  // other ids (canonical text) -> object
    DuzyWektor<uint8_t> busy_;                               // objects being converted (cycle check)
    size_t made_ = 0;                                        // records and lists built so far
    size_t budget_ = 0;                                      // most records and lists that refs may expand to

    // ---- messages ----

    std::string Show(uint32_t n) const {
        switch (d_.kind(n)) {
            case Kind::Null: return "null";
            case Kind::False: return "false";
            case Kind::True: return "true";
            case Kind::Int: return std::to_string(d_.i64(n));
            case Kind::Uint: return std::to_string(d_.u64(n));
            case Kind::Float: return Printable(d_.str(n));
            case Kind::String: return "\"" + Printable(d_.str(n)) + "\"";
            case Kind::Object: return "an object";
            case Kind::Array: return "an array";
        }
        return "?";
    }
    std::string Record(std::string_view type, uint32_t idNode) const {
        std::string s(type);
        if (idNode != kNone) s += " (id " + Show(idNode) + ")";
        return s;
    }
    std::string Where(const Place& p) const {
        if (p.type.empty()) return "the document";
        std::string s;
        if (p.item >= 0) s = "item " + std::to_string(p.item) + " of ";
        s += "field '" + std::string(p.field) + "' of " + Record(p.type, p.idNode);
        return s;
    }

    // ---- ids ----

    // A whole number within 64 bits is kept as an integer key, so 7 and 7.0 are one id.
    bool IntKey(uint32_t n, int64_t& k) const {
        switch (d_.kind(n)) {
            case Kind::Int: k = d_.i64(n); return true;
            case Kind::Uint: return d_.u64(n) <= uint64_t(INT64_MAX) ? (k = int64_t(d_.u64(n)), true) : false;
            case Kind::Float: {
                double d = d_.f64(n);
                if (d >= -9223372036854775808.0 && d < 9223372036854775808.0 && d == std::trunc(d))
                    return k = static_cast<int64_t>(d), true;
                return false;
            }
            default: return false;
        }
    }
    // Canonical text of any other JSON value (objects with their members sorted by name).
    void TextKey(uint32_t n, std::string& out) const {
        const Node& x = d_.at(n);
        switch (x.kind) {
            case Kind::Null: out += 'z'; return;
            case Kind::False: out += 'f'; return;
            case Kind::True: out += 't'; return;
            case Kind::Int: out += 'n' + std::to_string(d_.i64(n)) + ';'; return;
            case Kind::Uint: out += 'n' + std::to_string(d_.u64(n)) + ';'; return;
            case Kind::Float: {
                double d = d_.f64(n);
                if (d >= 0 && d < 18446744073709551616.0 && d == std::trunc(d)) {
                    out += 'n' + std::to_string(static_cast<uint64_t>(d)) + ';';
                } else {
                    char buf[40];
                    snprintf(buf, sizeof buf, "d%.17g;", d);
                    out += buf;
                }
                return;
            }
            case Kind::String: {
                std::string_view s = d_.str(n);
                out += 's' + std::to_string(s.size()) + ':';
                out += s;
                return;
            }
            case Kind::Array:
                out += '[';
                for (uint32_t i = 0; i < x.b; ++i) TextKey(d_.elem(n, i), out);
                out += ']';
                return;
            case Kind::Object: {
                std::vector<std::string> members;
                for (uint32_t i = 0; i < x.b; ++i) {
                    std::string m;
                    TextKey(d_.key(n, i), m);
                    TextKey(d_.val(n, i), m);
                    members.push_back(std::move(m));
                }
                std::sort(members.begin(), members.end());
                out += '{';
                for (auto& m : members) out += m;
                out += '}';
                return;
            }
        }
    }

    // Every object in a record position (the top, a member of "fields", an element of an
    // array in "fields") that has an "id" is a record; ids must be unique in the document.
    void CollectIds() {
        std::vector<uint32_t> todo{0};
        size_t records = 0;
        while (!todo.empty()) {
            uint32_t n = todo.back();
            todo.pop_back();
            if (d_.kind(n) != Kind::Object) continue;
            if (uint32_t id = d_.member(n, "id"); id != kNone) {
                ++records;
                int64_t k = 0;
                if (IntKey(id, k)) {
                    intIds_.emplace_back(k, n);
                } else {
                    std::string key;
                    TextKey(id, key);
                    textIds_.emplace_back(std::move(key), n);
                }
            }
            uint32_t fields = d_.member(n, "fields");
            if (fields == kNone || d_.kind(fields) != Kind::Object) continue;
            for (uint32_t i = 0; i < d_.count(fields); ++i) {
                uint32_t v = d_.val(fields, i);
                if (d_.kind(v) == Kind::Object) todo.push_back(v);
                if (d_.kind(v) == Kind::Array)
                    for (uint32_t j = 0; j < d_.count(v); ++j) todo.push_back(d_.elem(v, j));
            }
        }
        budget_ = 4 * records + 1'000'000;
        CheckUnique(intIds_);
        CheckUnique(textIds_);
    }
    template <class K>
    void CheckUnique(std::vector<std::pair<K, uint32_t>>& ids) {
        std::sort(ids.begin(), ids.end());
        for (size_t i = 1; i < ids.size(); ++i)
            if (ids[i].first == ids[i - 1].first)
                Fail(RodzajBledu::ZlaStruktura,
                     "id " + Show(d_.member(ids[i].second, "id")) + " is given to more than one record");
    }
    template <class K>
    static uint32_t Find(const std::vector<std::pair<K, uint32_t>>& ids, const K& key) {
        auto it = std::lower_bound(ids.begin(), ids.end(), std::make_pair(key, uint32_t(0)));
        return (it != ids.end() && it->first == key) ? it->second : kNone;
    }
    uint32_t Lookup(uint32_t refNode) const {
        int64_t k = 0;
        if (IntKey(refNode, k)) return Find(intIds_, k);
        std::string key;
        TextKey(refNode, key);
        return Find(textIds_, key);
    }

    // ---- record objects ----

    struct Members {
        uint32_t type = kNone, id = kNone, fields = kNone, ref = kNone;
    };
    Members ReadMembers(uint32_t n, const Place& at) const {
        Members m;
        for (uint32_t i = 0; i < d_.count(n); ++i) {
            std::string_view k = d_.str(d_.key(n, i));
            uint32_t* slot = k == "type" ? &m.type : k == "id" ? &m.id : k == "fields" ? &m.fields : k == "ref" ? &m.ref : nullptr;
            if (!slot)
                Fail(RodzajBledu::ZlaStruktura, Where(at) + ": unexpected member '" + Printable(k) +
                                                    "' in a record object (only type, id, fields or type, ref)");
            if (*slot != kNone)
                Fail(RodzajBledu::ZlaStruktura, Where(at) + ": member '" + std::string(k) + "' given twice");
            *slot = d_.val(n, i);
        }
        return m;
    }
    std::string_view TypeName(uint32_t typeNode, const Place& at) const {
        if (d_.kind(typeNode) != Kind::String)
            Fail(RodzajBledu::ZlaStruktura, Where(at) + ": \"type\" is " + Show(typeNode) + ", not a type name");
        std::string_view t = d_.str(typeNode);
        if (!KnownType(t)) Fail(RodzajBledu::NieznanyTyp, Where(at) + ": unknown type \"" + Printable(t, 80) + "\"");
        return t;
    }

    struct Opened {
        uint32_t node;    // the object with the id
        uint32_t id;      // its id value
        uint32_t fields;  // its "fields" object
    };
    // Checks the value standing where a `want` record or list is expected and returns the
    // object that holds its fields: the value itself, or the record its "ref" names.
    // A value of the wrong kind or type fails with `wrong`.
    Opened Open(uint32_t n, std::string_view want, const Place& at, RodzajBledu wrong) {
        if (d_.kind(n) != Kind::Object)
            Fail(wrong, Where(at) + ": expected a " + std::string(want) + " object, got " + Show(n));
        Members m = ReadMembers(n, at);
        if (m.id != kNone) {
            if (m.ref != kNone) Fail(RodzajBledu::ZlaStruktura, Where(at) + ": a record object with both \"id\" and \"ref\"");
            if (m.type == kNone) Fail(RodzajBledu::ZlaStruktura, Where(at) + ": a record object without \"type\"");
            std::string_view type = TypeName(m.type, at);
            if (type != want) Fail(wrong, Where(at) + ": expected a " + std::string(want) + ", got a " + std::string(type));
            if (m.fields == kNone)
                Fail(RodzajBledu::ZlaStruktura, Where(at) + ": " + Record(type, m.id) + " has no \"fields\"");
            if (d_.kind(m.fields) != Kind::Object)
                Fail(RodzajBledu::ZlaStruktura, Where(at) + ": \"fields\" of " + Record(type, m.id) + " is " +
                                                    Show(m.fields) + ", not an object");
            return {n, m.id, m.fields};
        }
        if (m.ref == kNone) Fail(RodzajBledu::ZlaStruktura, Where(at) + ": an object with neither \"id\" nor \"ref\"");
        if (m.fields != kNone) Fail(RodzajBledu::ZlaStruktura, Where(at) + ": a \"ref\" object with \"fields\"");
        std::string_view said = m.type != kNone ? TypeName(m.type, at) : std::string_view();
        uint32_t target = Lookup(m.ref);
        if (target == kNone)
            Fail(RodzajBledu::ZlaStruktura, Where(at) + ": \"ref\" " + Show(m.ref) + " names no record of the document");
        if (busy_[target])
            Fail(RodzajBledu::ZlaStruktura, Where(at) + ": \"ref\" " + Show(m.ref) + " names a record that contains it");
        if (m.type != kNone) {
            uint32_t targetType = d_.member(target, "type");
            if (targetType != kNone && d_.kind(targetType) == Kind::String && d_.str(targetType) != said)
                Fail(RodzajBledu::ZlaStruktura, Where(at) + ": \"ref\" " + Show(m.ref) + " is marked " + std::string(said) +
                                                    " but names a " + Printable(d_.str(targetType), 80));
        }
        return Open(target, want, at, wrong);  // the target has an id: no further indirection
    }

    // Counts one more record or list whose deepest own container sits at `deepest`.
    void Enter(uint32_t node, int deepest) {
        if (deepest > kMaxDepth)
            Fail(RodzajBledu::ZaGleboko, "references nest the records deeper than " + std::to_string(kMaxDepth) + " levels");
        if (++made_ > budget_)
            Fail(RodzajBledu::ZlaStruktura,
                 "references expand the document to more than " + std::to_string(budget_) + " records");
        busy_[node] = 1;
    }

    // A record of type T at JSON depth `depth` (its own object; "fields" is one deeper).
    template <class T>
    std::unique_ptr<T> ReadRecord(uint32_t n, int depth, const Place& at, RodzajBledu wrong) {
        Opened o = Open(n, FullName<T>(), at, wrong);
        Enter(o.node, depth + 1);
        auto r = std::make_unique<T>();
        Place here{FullName<T>(), o.id, {}, -1};
        uint32_t seen = 0;  // fields already set (by declaration index)
        for (uint32_t i = 0; i < d_.count(o.fields); ++i) {
            std::string_view key = d_.str(d_.key(o.fields, i));
            uint32_t value = d_.val(o.fields, i);
            bool found = false;
            unsigned index = 0;
            RecordInfo<T>::Fields([&](std::string_view name, auto member) {
                if (!found && name == key) {
                    found = true;
                    if (seen & (1u << index))
                        Fail(RodzajBledu::ZlaStruktura, Record(here.type, here.idNode) + ": field '" + std::string(name) + "' given twice");
                    seen |= 1u << index;
                    here.field = name;
                    ReadValue((*r).*member, value, depth + 2, here);
                }
                ++index;
            });
            if (!found)
                Fail(RodzajBledu::NieznanePole,
                     Record(here.type, here.idNode) + ": unknown field '" + Printable(key, 80) + "'");
        }
        busy_[o.node] = 0;
        return r;
    }

    // A list envelope at JSON depth `depth` ("fields" one deeper, "Items" two deeper).
    template <class T>
    List<T> ReadList(uint32_t n, int depth, const Place& at) {
        Opened o = Open(n, kListType, at, RodzajBledu::ZlaWartosc);
        Enter(o.node, depth + 2);
        auto list = std::make_unique<TSTObjectList<T>>();
        list->OwnsObject = false;  // a field without a member keeps its zero value
        Place here{kListType, o.id, {}, -1};
        bool ownsSeen = false, itemsSeen = false;
        for (uint32_t i = 0; i < d_.count(o.fields); ++i) {
            std::string_view key = d_.str(d_.key(o.fields, i));
            uint32_t value = d_.val(o.fields, i);
            bool* seen = key == "OwnsObject" ? &ownsSeen : key == "Items" ? &itemsSeen : nullptr;
            if (!seen)
                Fail(RodzajBledu::NieznanePole, Record(kListType, o.id) + ": unknown field '" + Printable(key, 80) + "'");
            if (*seen)
                Fail(RodzajBledu::ZlaStruktura, Record(kListType, o.id) + ": field '" + std::string(key) + "' given twice");
            *seen = true;
            here.field = key;
            if (key == "OwnsObject") {
                ReadValue(list->OwnsObject, value, depth + 2, here);
                continue;
            }
            if (d_.kind(value) == Kind::Null) continue;  // no items
            if (d_.kind(value) != Kind::Array)
                Fail(RodzajBledu::ZlaWartosc, Where(here) + ": expected an array of " + FullName<T>() + ", got " + Show(value));
            list->Items.reserve(d_.count(value));
            for (uint32_t j = 0; j < d_.count(value); ++j) {
                Place item = at;  // items are named after the list's field in its owner
                item.item = j;
                list->Items.push_back(ReadRecord<T>(d_.elem(value, j), depth + 3, item, RodzajBledu::ZlaWartosc));
            }
        }
        busy_[o.node] = 0;
        return list;
    }

    // ---- field values (n is the value, depth the JSON depth of a container value) ----

    template <class R>
    void ReadValue(std::unique_ptr<R>& dst, uint32_t n, int depth, const Place& at) {
        if (d_.kind(n) == Kind::Null) return;  // null: the field holds no record
        dst = ReadRecord<R>(n, depth, at, RodzajBledu::ZlaWartosc);
    }
    template <class R>
    void ReadValue(List<R>& dst, uint32_t n, int depth, const Place& at) {
        if (d_.kind(n) == Kind::Null) return;  // null: the list is absent
        dst = ReadList<R>(n, depth, at);
    }
    void ReadValue(bool& dst, uint32_t n, int, const Place& at) {
        Kind k = d_.kind(n);
        if (k != Kind::True && k != Kind::False)
            Fail(RodzajBledu::ZlaWartosc, Where(at) + ": expected true or false, got " + Show(n));
        dst = k == Kind::True;
    }
    void ReadValue(std::string& dst, uint32_t n, int, const Place& at) {
        if (d_.kind(n) != Kind::String) Fail(RodzajBledu::ZlaWartosc, Where(at) + ": expected a string, got " + Show(n));
        dst.assign(d_.str(n));
    }
    void ReadValue(int32_t& dst, uint32_t n, int, const Place& at) {
        NumFit fit = NumFit::Ok;
        switch (d_.kind(n)) {
            case Kind::Int:
                if (d_.i64(n) < INT32_MIN || d_.i64(n) > INT32_MAX) fit = NumFit::OutOfRange;
                else dst = static_cast<int32_t>(d_.i64(n));
                break;
            case Kind::Uint:
                if (d_.u64(n) > uint64_t(INT32_MAX)) fit = NumFit::OutOfRange;
                else dst = static_cast<int32_t>(d_.u64(n));
                break;
            case Kind::Float: fit = DecimalToInt32(ParseDecimal(d_.str(n)), dst); break;
            default: Fail(RodzajBledu::ZlaWartosc, Where(at) + ": expected a whole number, got " + Show(n));
        }
        if (fit == NumFit::NotWhole) Fail(RodzajBledu::ZlaWartosc, Where(at) + ": " + Show(n) + " is not a whole number");
        if (fit == NumFit::OutOfRange)
            Fail(RodzajBledu::ZlaWartosc, Where(at) + ": " + Show(n) + " is outside the 32-bit Integer range");
    }
    void ReadValue(Currency& dst, uint32_t n, int, const Place& at) {
        bool fits = true;
        int64_t raw = 0;
        switch (d_.kind(n)) {
            case Kind::Int:
            case Kind::Uint: {
                bool neg = d_.kind(n) == Kind::Int && d_.i64(n) < 0;
                uint64_t mag = d_.kind(n) == Kind::Uint ? d_.u64(n) : neg ? uint64_t(0) - d_.u64(n) : d_.u64(n);
                fits = mag <= uint64_t(INT64_MAX) / Currency::Scale + 1 &&
                       Signed(neg, mag * uint64_t(Currency::Scale), raw);
                break;
            }
            case Kind::Float: fits = DecimalToCurrencyRaw(ParseDecimal(d_.str(n)), raw); break;
            default: Fail(RodzajBledu::ZlaWartosc, Where(at) + ": expected a number, got " + Show(n));
        }
        if (!fits)
            Fail(RodzajBledu::ZlaWartosc, Where(at) + ": " + Show(n) + " is outside the Currency range");
        dst = Currency::FromRaw(raw);
    }
};

template <class T>
std::unique_ptr<T> Read(std::string_view text, Blad* blad) {
    try {
        Dom dom = Parse(text);
        return Converter(dom).Top<T>();
    } catch (Failure& f) {
        if (blad) *blad = std::move(f.blad);
        return nullptr;
    }
}

}  // namespace

namespace detail {
bool SzybkieCzytanieZgodne(std::string_view tekst, bool* przeczytane) {
    Dom szybki;
    const bool ok = tekst.size() < kMaxText && SzybkieParsowanie(tekst, szybki);
    if (przeczytane) *przeczytane = ok;
    if (!ok) return true;
    try {
        Dom wzor = ParseNlohmann(tekst);
        auto rowne = [](const Node& x, const Node& y) { return x.kind == y.kind && x.a == y.a && x.b == y.b; };
        return std::equal(szybki.nodes.begin(), szybki.nodes.end(), wzor.nodes.begin(), wzor.nodes.end(), rowne) &&
               szybki.kids == wzor.kids && szybki.text == wzor.text;
    } catch (Failure&) {
        return false;
    }
}
}  // namespace detail

std::unique_ptr<TDaneWejsciowe> CzytajDaneWejsciowe(std::string_view tekst, Blad* blad) {
    return Read<TDaneWejsciowe>(tekst, blad);
}
std::unique_ptr<TParametryHarmonogramu> CzytajParametry(std::string_view tekst, Blad* blad) {
    return Read<TParametryHarmonogramu>(tekst, blad);
}
std::unique_ptr<TKryteriaOcen> CzytajKryteria(std::string_view tekst, Blad* blad) {
    return Read<TKryteriaOcen>(tekst, blad);
}
std::unique_ptr<TDaneWyjsciowe> CzytajDaneWyjsciowe(std::string_view tekst, Blad* blad) {
    return Read<TDaneWyjsciowe>(tekst, blad);
}

}  // namespace zorv::json
