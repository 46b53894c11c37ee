#include "engine/ParameterRegistry.h"

#include <cctype>
#include <charconv>
#include <cmath>

namespace Parameters {

int DecimalsOfScale(float scale) {
    if (scale > 1000) return 4;
    if (scale > 100) return 3;
    if (scale > 10) return 2;
    if (scale > 1) return 1;
    return 0;
}

std::string FormatFixed(double value, int decimals, int significantDigits) {
    if (std::isnan(value)) return "NAN";
    if (std::isinf(value)) return value > 0 ? "INF" : "-INF";
    if (decimals < 0) decimals = 0;
    if (decimals > 18) decimals = 18;
    if (significantDigits < 1) significantDigits = 1;
    if (significantDigits > 17) significantDigits = 17;

    // Decimal digits of |value| and the position of the decimal point within them.
    // to_chars ignores the C locale, unlike printf.
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific,
                                   significantDigits - 1);
    std::string digits;
    const char* p = buf;
    for (; p != res.ptr && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9') digits += *p;
    int exponent = 0;
    if (p != res.ptr) {
        const char* q = p + 1;
        if (q != res.ptr && *q == '+') ++q;
        std::from_chars(q, res.ptr, exponent);
    }
    int point = exponent + 1;
    if (point <= 0) {
        digits.insert(0, static_cast<size_t>(1 - point), '0');
        point = 1;
    }
    const size_t keep = static_cast<size_t>(point + decimals);
    if (digits.size() <= keep) digits.append(keep + 1 - digits.size(), '0');

    const bool roundUp = digits[keep] >= '5';
    digits.resize(keep);
    if (roundUp) {
        int i = static_cast<int>(keep) - 1;
        for (; i >= 0; --i) {
            if (digits[i] == '9') {
                digits[i] = '0';
            } else {
                ++digits[i];
                break;
            }
        }
        if (i < 0) {
            digits.insert(digits.begin(), '1');
            ++point;
        }
    }

    std::string intPart = digits.substr(0, static_cast<size_t>(point));
    const size_t firstNonZero = intPart.find_first_not_of('0');
    intPart = firstNonZero == std::string::npos ? "0" : intPart.substr(firstNonZero);
    const std::string fracPart = digits.substr(static_cast<size_t>(point));

    const bool isZero = digits.find_first_not_of('0') == std::string::npos;
    std::string out = (value < 0 && !isZero) ? "-" : "";
    out += intPart;
    if (decimals > 0) out += "." + fracPart;
    return out;
}

bool ParsePlainNumber(const std::string& text, double& value) {
    size_t b = text.find_first_not_of(' ');
    if (b == std::string::npos) return false;
    size_t e = text.find_last_not_of(' ');
    const std::string s = text.substr(b, e - b + 1);

    size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    size_t mantissaDigits = 0;
    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) ++i, ++mantissaDigits;
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) ++i, ++mantissaDigits;
    }
    if (mantissaDigits == 0) return false;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
        size_t expDigits = 0;
        while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) ++i, ++expDigits;
        if (expDigits == 0) return false;
    }
    if (i != s.size()) return false;
    // from_chars ignores the C locale (the desktop program sets it from the environment).
    const char* first = s.c_str();
    if (*first == '+') ++first;
    double v = 0;
    const auto res = std::from_chars(first, s.c_str() + s.size(), v);
    if (res.ec != std::errc{} || res.ptr != s.c_str() + s.size() || !std::isfinite(v)) return false;
    value = v;
    return true;
}

NumberSeparators NumberSeparators::Resolve(const std::string& decimal, const std::string& thousands) {
    if (decimal.empty() || decimal == thousands) return NumberSeparators{};
    return NumberSeparators{decimal, thousands};
}

bool ParseNumber(const std::string& text, const NumberSeparators& separators, double& value) {
    // A thousands separator that does not stand between groups of three digits is a typing slip
    // ("0,08" meant 0.08), not a grouping: dropping it would make the number 100 times larger.
    std::string plain;
    plain.reserve(text.size());
    bool inInteger = true; // before the decimal separator, the exponent or a trailing blank
    bool grouped = false;  // a thousands separator has been seen
    int run = 0;           // digits since the start of the number or the last thousands separator
    for (size_t i = 0; i < text.size();) {
        if (!separators.Decimal.empty() &&
            text.compare(i, separators.Decimal.size(), separators.Decimal) == 0) {
            if (grouped && run != 3) return false;
            inInteger = false;
            plain += '.';
            i += separators.Decimal.size();
        } else if (!separators.Thousands.empty() &&
                   text.compare(i, separators.Thousands.size(), separators.Thousands) == 0) {
            if (!inInteger || run < 1 || run > 3 || (grouped && run != 3)) return false;
            grouped = true;
            run = 0;
            i += separators.Thousands.size();
        } else {
            const char c = text[i++];
            if (std::isdigit(static_cast<unsigned char>(c))) {
                if (inInteger) ++run;
            } else if (inInteger && (run > 0 || grouped)) {
                if (grouped && run != 3) return false;
                inInteger = false;
            }
            plain += c;
        }
    }
    if (inInteger && grouped && run != 3) return false;
    return ParsePlainNumber(plain, value);
}

bool ParseEditNumber(const std::string& text, const NumberSeparators& separators, double& value) {
    return ParsePlainNumber(text, value) || ParseNumber(text, separators, value);
}

} // namespace Parameters
