// SkanerJSON: a one-pass, iterative scanner of JSON text that hands SAX-like events to a
// receiver; the readers and the input checks take documents with it and hand any text it
// does not take to nlohmann's parser for the verdict and the message.
#pragma once

#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "util/text.h"

namespace zorv::json {

// A scanner of a whole JSON text (RFC 8259) that hands the receiver the events nlohmann's
// SAX parser gives for it, in the same order: containers opened (Otworz, false stops the
// scan) and closed (Zamknij), keys (Klucz) before their values, strings (Tekst), true,
// false and null (Prawda, Falsz, Nic), integers that fit int64 with a sign (Calkowita) or
// uint64 without (Naturalna), and every other number as its exact text (Zmiennoprzecinkowa).
// Strings are checked as nlohmann checks them (well-formed UTF-8, escapes, surrogate pairs);
// a raw control character in a string stands for itself, as its \u00XX escape would.
// Czytaj is false on anything else it does not take (an error, a leading BOM, a number
// beyond a double): the caller then hands the text to nlohmann's parser, which names the
// error. It is iterative: no input deepens the stack. Texts handed on are valid only during
// the call.
template <class Odbiorca>
class SkanerJSON {
   public:
    SkanerJSON(std::string_view t, Odbiorca& b) : p_(t.data()), e_(t.data() + t.size()), b_(b) {}

    bool Czytaj() {
        if (p_ < e_ && static_cast<unsigned char>(*p_) == 0xEF) return false;  // a BOM: nlohmann's
        std::vector<bool> obiekty;  // the open containers, innermost last
        for (;;) {
            // A value.
            Odstep();
            if (p_ == e_) return false;
            const char c = *p_;
            if (c == '{' || c == '[') {
                const bool obiekt = c == '{';
                ++p_;
                if (!b_.Otworz(obiekt)) return false;
                obiekty.push_back(obiekt);
                Odstep();
                if (p_ < e_ && *p_ == (obiekt ? '}' : ']')) {
                    ++p_;
                    b_.Zamknij(obiekt);
                    obiekty.pop_back();
                } else {
                    if (obiekt && !Klucz()) return false;
                    continue;
                }
            } else if (c == '"') {
                if (!Napis()) return false;
                b_.Tekst(napis_);
            } else if (c == 't' || c == 'f' || c == 'n') {
                if (!Stala()) return false;
            } else if (!Liczba()) {
                return false;
            }
            // After a value: the next member or element, or the ends of containers.
            for (;;) {
                Odstep();
                if (obiekty.empty()) return p_ == e_;
                if (p_ == e_) return false;
                const bool obiekt = obiekty.back();
                if (*p_ == ',') {
                    ++p_;
                    if (obiekt && !Klucz()) return false;
                    break;
                }
                if (*p_ != (obiekt ? '}' : ']')) return false;
                ++p_;
                b_.Zamknij(obiekt);
                obiekty.pop_back();
            }
        }
    }

   private:
    const char* p_;
    const char* e_;
    Odbiorca& b_;
    std::string_view napis_;
    std::string bufor_;

    void Odstep() {
        while (p_ < e_ && (*p_ == ' ' || *p_ == '\n' || *p_ == '\r' || *p_ == '\t')) ++p_;
    }
    // A member's key and its colon.
    bool Klucz() {
        Odstep();
        if (p_ == e_ || *p_ != '"' || !Napis()) return false;
        b_.Klucz(napis_);
        Odstep();
        if (p_ == e_ || *p_ != ':') return false;
        ++p_;
        return true;
    }
    bool Stala() {
        auto jest = [&](std::string_view w) {
            if (size_t(e_ - p_) < w.size() || std::string_view(p_, w.size()) != w) return false;
            p_ += w.size();
            return true;
        };
        if (jest("true")) return b_.Prawda(), true;
        if (jest("false")) return b_.Falsz(), true;
        if (jest("null")) return b_.Nic(), true;
        return false;
    }
    static int Hex(char c) {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    }
    bool Hex4(uint32_t& v) {
        if (e_ - p_ < 4) return false;
        v = 0;
        for (int i = 0; i < 4; ++i) {
            int h = Hex(p_[i]);
            if (h < 0) return false;
            v = v << 4 | uint32_t(h);
        }
        p_ += 4;
        return true;
    }
    // One well-formed UTF-8 sequence of two to four bytes at p_ (RFC 3629).
    bool ZnakUtf8() {
        auto b = [&](ptrdiff_t i) { return static_cast<unsigned char>(p_[i]); };
        auto w = [](unsigned char x, unsigned char lo, unsigned char hi) { return x >= lo && x <= hi; };
        const unsigned char c = b(0);
        const ptrdiff_t zostalo = e_ - p_;
        int n = 0;
        if (w(c, 0xC2, 0xDF)) n = zostalo >= 2 && w(b(1), 0x80, 0xBF) ? 2 : 0;
        else if (c == 0xE0) n = zostalo >= 3 && w(b(1), 0xA0, 0xBF) && w(b(2), 0x80, 0xBF) ? 3 : 0;
        else if (w(c, 0xE1, 0xEC) || c == 0xEE || c == 0xEF)
            n = zostalo >= 3 && w(b(1), 0x80, 0xBF) && w(b(2), 0x80, 0xBF) ? 3 : 0;
        else if (c == 0xED) n = zostalo >= 3 && w(b(1), 0x80, 0x9F) && w(b(2), 0x80, 0xBF) ? 3 : 0;
        else if (c == 0xF0)
            n = zostalo >= 4 && w(b(1), 0x90, 0xBF) && w(b(2), 0x80, 0xBF) && w(b(3), 0x80, 0xBF) ? 4 : 0;
        else if (w(c, 0xF1, 0xF3))
            n = zostalo >= 4 && w(b(1), 0x80, 0xBF) && w(b(2), 0x80, 0xBF) && w(b(3), 0x80, 0xBF) ? 4 : 0;
        else if (c == 0xF4)
            n = zostalo >= 4 && w(b(1), 0x80, 0x8F) && w(b(2), 0x80, 0xBF) && w(b(3), 0x80, 0xBF) ? 4 : 0;
        if (n == 0) return false;
        p_ += n;
        return true;
    }
    // The string at p_ (on its opening quote) into napis_: a view of the text when it has no
    // escape, else of bufor_.
    bool Napis() {
        ++p_;
        const char* start = p_;
        bool kopia = false;
        for (;;) {
            if (p_ == e_) return false;
            const auto c = static_cast<unsigned char>(*p_);
            if (c == '"') {
                napis_ = kopia ? std::string_view(bufor_) : std::string_view(start, size_t(p_ - start));
                ++p_;
                return true;
            }
            if (c == '\\') {
                if (!kopia) {
                    bufor_.assign(start, size_t(p_ - start));
                    kopia = true;
                }
                if (++p_ == e_) return false;
                const char z = *p_++;
                switch (z) {
                    case '"': bufor_ += '"'; break;
                    case '\\': bufor_ += '\\'; break;
                    case '/': bufor_ += '/'; break;
                    case 'b': bufor_ += '\b'; break;
                    case 'f': bufor_ += '\f'; break;
                    case 'n': bufor_ += '\n'; break;
                    case 'r': bufor_ += '\r'; break;
                    case 't': bufor_ += '\t'; break;
                    case 'u': {
                        uint32_t cp = 0;
                        if (!Hex4(cp)) return false;
                        if (cp >= 0xDC00 && cp <= 0xDFFF) return false;  // a low surrogate alone
                        if (cp >= 0xD800 && cp <= 0xDBFF) {
                            uint32_t lo = 0;
                            if (e_ - p_ < 2 || p_[0] != '\\' || p_[1] != 'u') return false;
                            p_ += 2;
                            if (!Hex4(lo) || lo < 0xDC00 || lo > 0xDFFF) return false;
                            cp = 0x10000 + ((cp - 0xD800) << 10) + (lo - 0xDC00);
                        }
                        DopiszUtf8(bufor_, cp);
                        break;
                    }
                    default: return false;
                }
                continue;
            }
            const char* znak = p_;
            if (c < 0x80) ++p_;
            else if (!ZnakUtf8()) return false;
            if (kopia) bufor_.append(znak, size_t(p_ - znak));
        }
    }
    bool Liczba() {
        const char* start = p_;
        auto cyfry = [&] {
            const char* od = p_;
            while (p_ < e_ && *p_ >= '0' && *p_ <= '9') ++p_;
            return p_ > od;
        };
        if (p_ < e_ && *p_ == '-') ++p_;
        if (p_ == e_) return false;
        if (*p_ == '0') ++p_;
        else if (!cyfry()) return false;
        bool calkowita = true;
        if (p_ < e_ && *p_ == '.') {
            ++p_;
            calkowita = false;
            if (!cyfry()) return false;
        }
        if (p_ < e_ && (*p_ == 'e' || *p_ == 'E')) {
            ++p_;
            calkowita = false;
            if (p_ < e_ && (*p_ == '+' || *p_ == '-')) ++p_;
            if (!cyfry()) return false;
        }
        const std::string_view tekst(start, size_t(p_ - start));
        if (calkowita) {
            if (tekst[0] == '-') {
                int64_t v = 0;
                auto r = std::from_chars(tekst.data(), tekst.data() + tekst.size(), v);
                if (r.ec == std::errc() && r.ptr == tekst.data() + tekst.size()) return b_.Calkowita(v), true;
            } else {
                uint64_t v = 0;
                auto r = std::from_chars(tekst.data(), tekst.data() + tekst.size(), v);
                if (r.ec == std::errc() && r.ptr == tekst.data() + tekst.size()) return b_.Naturalna(v), true;
            }
        }
        // A fraction, an exponent or an integer beyond 64 bits: a double, which must be finite
        // (else nlohmann refuses it) and is kept as its text.
        double d = 0;
        auto r = std::from_chars(tekst.data(), tekst.data() + tekst.size(), d);
        if (r.ec != std::errc() || r.ptr != tekst.data() + tekst.size() || !std::isfinite(d)) return false;
        b_.Zmiennoprzecinkowa(tekst);
        return true;
    }
};

}  // namespace zorv::json
