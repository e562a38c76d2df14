#include "util/arith.h"

namespace zorv {

std::string CurrencyToString(Currency c) {
    int64_t r = c.raw;
    bool neg = r < 0;
    // Work in unsigned to survive the most negative value.
    uint64_t u = neg ? (uint64_t(0) - static_cast<uint64_t>(r)) : static_cast<uint64_t>(r);
    // All digits of the value in ten-thousandths; the last four are the fraction.
    std::string digits = std::to_string(u);
    if (digits.size() < 5) digits.insert(0, 5 - digits.size(), '0');
    // General format keeps at most 15 significant digits: round the rest away
    // (halves up, as decimal text conversion does).
    size_t first = digits.find_first_not_of('0');
    if (first != std::string::npos && digits.size() - first > 15) {
        size_t keep = first + 15;  // index of the first dropped digit
        bool up = digits[keep] >= '5';
        for (size_t i = keep; i < digits.size(); ++i) digits[i] = '0';
        if (up) {
            size_t i = keep;
            while (i > 0) {
                --i;
                if (digits[i] == '9') { digits[i] = '0'; continue; }
                ++digits[i];
                up = false;
                break;
            }
            if (up) digits.insert(digits.begin(), '1');
        }
    }
    std::string whole = digits.substr(0, digits.size() - 4);
    std::string frac = digits.substr(digits.size() - 4);
    size_t w = whole.find_first_not_of('0');
    whole = (w == std::string::npos) ? "0" : whole.substr(w);
    while (!frac.empty() && frac.back() == '0') frac.pop_back();
    std::string s;
    if (neg && (whole != "0" || !frac.empty())) s = "-";
    s += whole;
    if (!frac.empty()) { s += '.'; s += frac; }
    return s;
}

}  // namespace zorv
