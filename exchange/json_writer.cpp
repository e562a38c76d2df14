// The JSON writer of the exchange records: streams the exact text into one
// string, numbering objects depth first as they are opened (no DOM, no whitespace).
#include <charconv>
#include <cstring>

#include "exchange/json_form.h"
#include "exchange/records_eq.h"

namespace zorv::json {
namespace {

class Writer {
public:
    std::string out;
    // With a sink, the text goes out in pieces of about kKawalek bytes as it is made (at
    // the start of a record), so that a large document is never held whole.
    const UjscieTekstu* ujscie = nullptr;
    bool ujscieOk = true;
    static constexpr size_t kKawalek = size_t(1) << 20;

    void Oddaj() {
        if (!ujscie || out.empty()) return;
        if (ujscieOk) ujscieOk = (*ujscie)(std::string_view(out));
        out.clear();
    }

    template <class T>
    void Record(const T& r) {
        Open("uStrukturaAPS.", RecordInfo<T>::kName);
        bool first = true;
        RecordInfo<T>::Fields([&](std::string_view name, auto member) { Member(name, r.*member, first); });
        out += "}}";
    }

private:
    int64_t next_ = 1;  // number of the next object opened

    // Writes {"type":"<prefix><name>","id":N,"fields":{ and takes the next number.
    void Open(std::string_view prefix, std::string_view name) {
        if (ujscie && out.size() >= kKawalek) Oddaj();
        out += R"({"type":")";
        out += prefix;
        out += name;  // type names hold none of the four replaced characters
        out += R"(","id":)";
        Number(next_++);
        out += R"(,"fields":{)";
    }

    void Number(int64_t v) {
        char buf[24];
        auto res = std::to_chars(buf, buf + sizeof buf, v);
        out.append(buf, res.ptr);
    }

    void Key(std::string_view name, bool& first) {
        if (!first) out += ',';
        first = false;
        out += '"';
        out += name;  // field names are plain ASCII identifiers
        out += "\":";
    }

    // A string value: backslash, double quote, LF and CR become "/u" and four upper-case hex
    // digits (in that order of replacement, which a single pass reproduces since no
    // replacement text holds any of the four); every other byte is copied as it is.
    void Text(std::string_view s) {
        out += '"';
        size_t from = 0;
        for (;;) {
            size_t at = s.find_first_of("\\\"\n\r", from);
            if (at == std::string_view::npos) break;
            out.append(s.data() + from, at - from);
            switch (s[at]) {
                case '\\': out += "/u005C"; break;
                case '"': out += "/u0022"; break;
                case '\n': out += "/u000A"; break;
                default: out += "/u000D"; break;
            }
            from = at + 1;
        }
        out.append(s.data() + from, s.size() - from);
        out += '"';
    }

    void Member(std::string_view name, int32_t v, bool& first) {
        Key(name, first);
        Number(v);
    }
    void Member(std::string_view name, Currency v, bool& first) {
        Key(name, first);
        out += CurrencyToString(v);
    }
    void Member(std::string_view name, bool v, bool& first) {
        Key(name, first);
        out += v ? "true" : "false";
    }
    void Member(std::string_view name, const std::string& v, bool& first) {
        Key(name, first);
        Text(v);
    }
    // A record-typed field: the record's object, or null when it holds none.
    template <class R>
    void Member(std::string_view name, const std::unique_ptr<R>& v, bool& first) {
        Key(name, first);
        if (v)
            Record(*v);
        else
            out += "null";
    }
    // A List field: its envelope; an absent list has no member at all.
    template <class R>
    void Member(std::string_view name, const List<R>& v, bool& first) {
        if (!v) return;
        Key(name, first);
        Open("JSONSerializer.", "TSTObjectList");
        out += R"("OwnsObject":)";
        out += v->OwnsObject ? "true" : "false";
        out += R"(,"Items":[)";
        bool firstItem = true;
        for (const auto& item : v->Items) {
            if (!item) continue;  // a null item pointer holds no record: nothing to write
            if (!firstItem) out += ',';
            firstItem = false;
            Record(*item);
        }
        out += "]}}";
    }
};

template <class T>
std::string Write(const T& r) {
    Writer w;
    w.Record(r);
    return std::move(w.out);
}

}  // namespace

std::string Zapisz(const TDaneWejsciowe& r) { return Write(r); }
std::string Zapisz(const TParametryHarmonogramu& r) { return Write(r); }
std::string Zapisz(const TKryteriaOcen& r) { return Write(r); }
std::string Zapisz(const TDaneWyjsciowe& r) { return Write(r); }

bool Zapisz(const TDaneWyjsciowe& r, const UjscieTekstu& ujscie) {
    Writer w;
    w.ujscie = &ujscie;
    w.out.reserve(Writer::kKawalek + (Writer::kKawalek >> 2));
    w.Record(r);
    w.Oddaj();
    return w.ujscieOk;
}

}  // namespace zorv::json
