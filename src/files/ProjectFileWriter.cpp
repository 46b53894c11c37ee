#include "files/ProjectFile.h"

#include "files/DetailedKeys.h"
#include "files/ProjectFileCodec.h"
#include "files/ProjectFileEconomics.h"
#include "files/ProjectFileFormat.h"
#include "settings/ProgramSetupSettings.h"
#include "settings/Session.h"

#include <QDate>
#include <QDir>
#include <QLocale>
#include <QSaveFile>

using namespace ProjectFile;

namespace {

class LineWriter {
public:
    void Line(const QString& text) {
        out_ += EncodeCp1252(text);
        out_ += "\r\n";
    }
    void Header(Section s) {
        Line(QLatin1Char('[') + QLatin1String(SectionHeaderName(s)) + QLatin1Char(']'));
    }
    void HeaderAndValue(Section s, const QString& value) {
        Header(s);
        if (!value.isEmpty()) Line(value);
    }
    void Key(Key k, const QString& value) {
        if (!value.isEmpty()) Line(QLatin1String(KeyName(k)) + QLatin1Char('=') + value);
    }
    QByteArray Take() { return std::move(out_); }

private:
    QByteArray out_;
};

// A value is the rest of its line: a line break would start a new line, Ctrl-Z would end the file.
QString OneLine(QString text) {
    text.replace(QLatin1String("\r\n"), QLatin1String(" "));
    for (QChar& c : text)
        if (c == u'\r' || c == u'\n' || c == u'\x1A') c = u' ';
    return text;
}

// "," and ";" end the fields of a label list.
QString ListLabel(const std::string& label) {
    QString text = OneLine(QString::fromStdString(label));
    for (QChar& c : text)
        if (c == u',' || c == u';') c = u' ';
    return text;
}

QString Text(const std::string& text) {
    return OneLine(QString::fromStdString(text));
}
QString Real(double value, int decimals) {
    return QString::fromStdString(Parameters::FormatFixed(value, decimals, 7));
}
QString Flag(bool value) {
    return value ? QStringLiteral("1") : QStringLiteral("0");
}

QString ParamText(const Session& s, int n) {
    return QString::fromStdString(s.Params.ParamText(n));
}

// The number typed in a utility edit of the project form, 0 when it is no number.
double EditNumber(const QString& text) {
    double v = 0;
    return Parameters::ParsePlainNumber(text.toStdString(), v) ? v : 0.0;
}

QString CurveLine(const Session& s, int firstParam) {
    QStringList fields;
    for (int n = firstParam; n < firstParam + 10; ++n) fields << ParamText(s, n);
    return fields.join(QLatin1Char(','));
}

template <typename F> QString PointList(F field) {
    QString line;
    for (int j = 1; j <= 10; ++j) line += field(j) + QLatin1Char(j < 10 ? ',' : ';');
    return line;
}

void WriteHead(LineWriter& w, Session& s) {
    const ProjectDataModel& d = s.ProjectData;
    const ProgramSettings& st = s.Settings;

    w.Header(Section::FileInfo);
    w.Line(QStringLiteral("FILE TYPE  : VANTORO FILE 1.00.00"));
    w.Line(QStringLiteral("DATE       : ") +
           QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat));
    w.HeaderAndValue(Section::Project, OneLine(d.ProjectName));
    w.HeaderAndValue(Section::Power, s.Project.MetricPower() ? QStringLiteral("KW") : QStringLiteral("HP"));
    w.HeaderAndValue(Section::CurrencyMode, QString::number(st.CurrencyMode));
    w.HeaderAndValue(Section::CustomCurrency, OneLine(st.CustomCurrency));
    w.HeaderAndValue(Section::DimensionMode, Flag(st.MetricUnits));
    w.HeaderAndValue(Section::Co2Mode, QString::number(s.Project.Co2Source()));
    w.HeaderAndValue(Section::Co2Title, OneLine(st.Co2Title));
    for (size_t f = 0; f < kCo2Factors.size(); ++f)
        w.HeaderAndValue(kCo2FactorSections[f], ParamText(s, kCo2Factors[f].Param));
    w.HeaderAndValue(Section::DriveEfficiency, ParamText(s, 11));
    w.HeaderAndValue(Section::ProjectType, Flag(s.ProjectType == 1));
    const std::pair<Section, const QString*> customer[] = {
        {Section::Contact, &d.Contact},  {Section::Company, &d.Company},  {Section::Title, &d.Title},
        {Section::Address, &d.Address},  {Section::City, &d.City},        {Section::State, &d.StateCode},
        {Section::Zip, &d.Zip},          {Section::Country, &d.Country},  {Section::TelArea, &d.TelArea},
        {Section::TelNum, &d.TelNumber}, {Section::FaxNum, &d.FaxNumber}, {Section::Email, &d.Email},
    };
    for (const auto& [section, text] : customer) w.HeaderAndValue(section, OneLine(*text));
    w.HeaderAndValue(Section::Custom1Selected, Flag(st.Custom1Selected));
    w.HeaderAndValue(Section::Custom2Selected, Flag(st.Custom2Selected));
    w.HeaderAndValue(Section::Custom1Title, OneLine(st.Custom1Title));
    w.HeaderAndValue(Section::Custom2Title, OneLine(st.Custom2Title));
    for (const CurveSection& curve : kCurves) w.HeaderAndValue(curve.section, CurveLine(s, curve.firstParam));
}

void WriteItem(LineWriter& w, const Session& s, const EnergySystem& sys) {
    const ProjectDataModel& d = s.ProjectData;
    const auto word = [](uint16_t v) { return QString::number(v); };
    const auto integer = [](int32_t v) { return QString::number(v); };

    w.Header(Section::ItemStart);
    w.Key(Key::APP, Text(sys.SystemName()));
    w.Key(Key::ATP, integer(sys.AppType()));
    w.Key(Key::MHR, Real(sys.MinHead(), 1));
    w.Key(Key::FLW, integer(sys.FlowControl()));
    w.Key(Key::MHP, Real(sys.MotorHp(), 1));
    w.Key(Key::MEF, Real(sys.MotorEfficiency(), 1));
    w.Key(Key::MVL, integer(sys.VoltageClass()));
    w.Key(Key::MFL, Real(sys.MotorFla(), 1));
    w.Key(Key::UNM, OneLine(d.UtilityName));
    w.Key(Key::URT, Real(EditNumber(d.UtilityRateText), 2));
    w.Key(Key::ART, Real(EditNumber(d.AltRateText), 2));
    w.Key(Key::DCH, Real(EditNumber(d.DemandChargeText), 2));
    // The demand rebate per kW is the project's, as the form holds it, like the rates around it.
    w.Key(Key::DMR, Real(s.Params.ParamValue(13), 2));
    w.Key(Key::CHU, integer(d.DemandUnit));
    w.Key(Key::BYR, word(sys.BypassRequired()));
    w.Key(Key::CAT, Text(sys.CatalogNumber()));
    w.Key(Key::SPR, Real(sys.DriveCost(), 0));
    w.Key(Key::NSY, word(sys.Quantity()));
    w.Key(Key::INC, Real(sys.InstallCost(), 0));
    w.Key(Key::URB, Real(EditNumber(d.ProjectRebateText), 1));
    w.Key(Key::ASD, Flag(sys.AutoCatalog()));
    w.Key(Key::ASC, Flag(sys.CatalogOverride()));
    w.Key(Key::PRS, PointList([&](int j) { return Flag(sys.UseAltRate(j)); }));
    w.Key(Key::FTC, PointList([&](int j) { return word(sys.FlowPercent(j)); }));
    w.Key(Key::DTC, PointList([&](int j) { return word(sys.TimePercent(j)); }));
    w.Key(Key::HPD, word(sys.HoursPerDay()));
    w.Key(Key::DPW, word(sys.DaysPerWeek()));
    w.Key(Key::WPY, word(sys.WeeksPerYear()));
    w.Key(Key::HSL, word(sys.HoursMode()));
    w.Key(Key::HPY, word(sys.HoursPerYear()));
    w.Key(Key::URI, Flag(!d.RebateYearly));
    w.Key(Key::UMR, Real(sys.Incentive(), 1));
    w.Key(Key::DME, Real(sys.DriveMotorEfficiency(), 1));
    w.Key(Key::UMI, word(sys.IncentiveOneTime()));
    w.Key(Key::URP, integer(sys.IncentiveUnit()));
    w.Key(Key::FPL, PointList([&](int j) { return ListLabel(sys.PointLabel(j)); }));
    for (const QString& line : EconomicsKeyLines(s)) w.Line(line);
    for (const QString& line : DetailedKeyLines(sys)) w.Line(line);
    w.Header(Section::ItemEnd);
    w.Line(QString());
}

// "FILE ERROR !" with the file and the system's reason under it (a full disk, a read-only folder).
void ShowFileError(Session& s, const QString& path, const QString& reason) {
    s.Messages().Show(MessageKind::Warning, kFileErrorMessage + QLatin1Char('\n') +
                                                QDir::toNativeSeparators(path) + QStringLiteral(": ") +
                                                reason);
}

} // namespace

// The whole file, built before the old one is touched.
QByteArray ProjectFileBytes(Session& s) {
    LineWriter w;
    WriteHead(w, s);
    s.BuildSystemDisplayOrder();
    const int count = std::min<int>(s.SystemCount(), int(s.SystemDisplayOrder.size()));
    for (int i = 0; i < count; ++i)
        if (const EnergySystem* sys = s.Project.System(s.SystemDisplayOrder[size_t(i)]))
            WriteItem(w, s, *sys);
    return w.Take();
}

bool WriteProjectFile(Session& s, const QString& path) {
    // The old file is replaced only by a complete new one.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        ShowFileError(s, path, file.errorString());
        return false;
    }
    const QByteArray bytes = ProjectFileBytes(s);
    if (file.write(bytes) != bytes.size()) {
        const QString reason = file.errorString();
        file.cancelWriting();
        ShowFileError(s, path, reason);
        return false;
    }
    if (!file.commit()) {
        ShowFileError(s, path, file.errorString());
        return false;
    }
    return true;
}
