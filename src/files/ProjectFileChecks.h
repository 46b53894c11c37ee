#pragma once

// The value forms that the reader checks. Values are taken exactly as they stand: a blank
// before or after a number, or inside a list field, makes it no number.

#include <QString>
#include <QStringView>

#include <array>
#include <cstdint>

namespace Parameters {
class ParameterRegistry;
}

namespace ProjectFile {

// An optional sign, digits with an optional "." and fraction, an optional exponent; nothing else.
bool ReadReal(QStringView value, double& number);

// An optional sign and digits. Numbers too long for 64 bits are kept at a huge value of their sign.
bool ReadWhole(QStringView value, int64_t& number);

// Digits only, the first one at most `maxFirst` ('9' for any digit, '1' for "0" or "1").
bool ReadDigitLed(QStringView value, char maxFirst, int64_t& number);

// Within the range of parameter `param`. The minimum is compared as the float the parameter holds,
// so that a minimum written to a file reads back.
bool WithinParam(double value, int param, const Parameters::ParameterRegistry& params);

// Ten fields ended by "," or ";". An eleventh field ending, or fewer than ten, rejects the list;
// characters after the tenth field that no terminator ends are ignored.
bool ReadWholeList(QStringView value, int64_t limit, std::array<int64_t, 10>& fields);
bool ReadTextList(QStringView value, std::array<QString, 10>& fields);

// Ten fields of "-", "." and digits separated by ","; only the tenth may be empty. A field that
// is not a number reads as 0.
bool ReadCurveList(QStringView value, std::array<double, 10>& values);

// A curve point: 0 when it does not read.
double RealOrZero(QStringView value);

// "P", three digits, "=A1-", two digits, "=", then a value of "-", "." and digits up to the
// first ";"; the whole line must be longer than 12 characters.
struct ParameterLine {
    int number = 0;
    QStringView value;
};
bool ReadParameterLine(QStringView upper, ParameterLine& line);

// "<NAME>: LINE <n>." with "LINE <n>" cut to 10 characters.
QString ContentErrorMessage(const char* name, int line);

} // namespace ProjectFile
