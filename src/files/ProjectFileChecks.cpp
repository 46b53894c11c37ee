#include "files/ProjectFileChecks.h"

#include "engine/ParameterRegistry.h"

#include <string>

namespace ProjectFile {

namespace {

bool IsDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

// Keeps far more digits than any limit needs, without overflowing.
constexpr int64_t kHuge = int64_t{1} << 60;

int64_t Digits(QStringView digits) {
    int64_t v = 0;
    for (QChar c : digits) {
        if (v > kHuge / 10) return kHuge;
        v = v * 10 + (c.unicode() - u'0');
    }
    return v;
}

bool AllDigits(QStringView s) {
    if (s.isEmpty()) return false;
    for (QChar c : s)
        if (!IsDigit(c)) return false;
    return true;
}

template <typename OnField> bool SplitList(QStringView value, OnField onField) {
    int ended = 0;
    qsizetype start = 0;
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value[i];
        if (c != u',' && c != u';') continue;
        if (ended == 10) return false;
        if (!onField(ended, value.mid(start, i - start))) return false;
        ++ended;
        start = i + 1;
    }
    return ended == 10;
}

} // namespace

bool ReadReal(QStringView value, double& number) {
    if (value.isEmpty() || value.front() == u' ' || value.back() == u' ') return false;
    for (QChar c : value)
        if (c.unicode() >= 0x80) return false;
    return Parameters::ParsePlainNumber(value.toString().toStdString(), number);
}

bool WithinParam(double value, int param, const Parameters::ParameterRegistry& params) {
    // The maximum first: a double beyond any float must not be converted.
    return value <= double(params.ParamMax(param)) && float(value) >= params.ParamMin(param);
}

bool ReadWhole(QStringView value, int64_t& number) {
    bool negative = false;
    if (!value.isEmpty() && (value.front() == u'+' || value.front() == u'-')) {
        negative = value.front() == u'-';
        value = value.mid(1);
    }
    if (!AllDigits(value)) return false;
    const int64_t v = Digits(value);
    number = negative ? -v : v;
    return true;
}

bool ReadDigitLed(QStringView value, char maxFirst, int64_t& number) {
    if (value.isEmpty() || value.front() < u'0' || value.front() > QChar::fromLatin1(maxFirst)) return false;
    if (!AllDigits(value)) return false;
    number = Digits(value);
    return true;
}

bool ReadWholeList(QStringView value, int64_t limit, std::array<int64_t, 10>& fields) {
    // A point's flag or percentage cannot be negative: a 16-bit field would turn it into a huge number.
    return SplitList(value, [&](int n, QStringView field) {
        int64_t v = 0;
        if (!ReadWhole(field, v) || v < 0 || v > limit) return false;
        fields[n] = v;
        return true;
    });
}

bool ReadTextList(QStringView value, std::array<QString, 10>& fields) {
    return SplitList(value, [&](int n, QStringView field) {
        fields[n] = field.toString();
        return true;
    });
}

bool ReadCurveList(QStringView value, std::array<double, 10>& values) {
    int ended = 0;
    qsizetype start = 0;
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value[i];
        if (IsDigit(c) || c == u'-' || c == u'.') continue;
        if (c != u',' || i == start || ended == 9) return false;
        values[ended++] = RealOrZero(value.mid(start, i - start));
        start = i + 1;
    }
    if (ended != 9) return false;
    values[9] = RealOrZero(value.mid(start));
    return true;
}

double RealOrZero(QStringView value) {
    double v = 0;
    return Parameters::ParsePlainNumber(value.toString().toStdString(), v) ? v : 0.0;
}

bool ReadParameterLine(QStringView upper, ParameterLine& line) {
    if (upper.size() <= 12 || upper[0] != u'P' || !AllDigits(upper.mid(1, 3)) || upper[4] != u'=' ||
        upper.mid(5, 3) != u"A1-" || !AllDigits(upper.mid(8, 2)) || upper[10] != u'=')
        return false;
    QStringView value = upper.mid(11);
    const qsizetype end = value.indexOf(u';');
    if (end >= 0) value = value.left(end);
    if (value.isEmpty()) return false;
    for (QChar c : value)
        if (!IsDigit(c) && c != u'-' && c != u'.') return false;
    line.number = int(Digits(upper.mid(1, 3)));
    line.value = value;
    return true;
}

QString ContentErrorMessage(const char* name, int line) {
    return QString::fromLatin1(name) + QStringLiteral(": ") +
           (QStringLiteral("LINE ") + QString::number(line)).left(10) + QLatin1Char('.');
}

} // namespace ProjectFile
