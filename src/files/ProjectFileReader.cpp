#include "files/ProjectFile.h"

#include "files/DetailedKeys.h"
#include "files/ProjectFileChecks.h"
#include "files/ProjectFileCodec.h"
#include "files/ProjectFileEconomics.h"
#include "files/ProjectFileFormat.h"
#include "files/ProjectFileKeys.h"
#include "settings/ProgramSetupSettings.h"
#include "settings/Session.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <optional>
#include <utility>

using namespace ProjectFile;

namespace {

constexpr int kCurveCount = int(kCurves.size());
constexpr int kDriveEfficiencyParam = 11;
constexpr const char* kDutyCycleError = "DUTY CYCLE ERROR";

// The order in which the end of a read stores the curves: custom 1, custom 2, outlet damper,
// throttling valve, inlet vane (indexes into kCurves).
constexpr int kCurveStoreOrder[] = {3, 4, 0, 2, 1};

// Characters a..z only: the file's names and keys are plain ASCII.
QString AsciiUpper(const QString& s) {
    QString u = s;
    for (QChar& c : u)
        if (c >= u'a' && c <= u'z') c = QChar(c.unicode() - 32);
    return u;
}

// Blanks and control characters at both ends.
QStringView Trim(QStringView s) {
    qsizetype b = 0, e = s.size();
    while (b < e && s[b].unicode() <= 0x20) ++b;
    while (e > b && s[e - 1].unicode() <= 0x20) --e;
    return s.mid(b, e - b);
}

std::optional<Section> HeaderOf(const QString& upper) {
    if (upper.size() < 2 || upper.front() != u'[' || upper.back() != u']') return std::nullopt;
    const QStringView name = QStringView(upper).mid(1, upper.size() - 2);
    for (const auto& entry : kSections)
        if (name == QLatin1String(entry.name.data(), qsizetype(entry.name.size()))) return entry.section;
    return std::nullopt;
}

class Reader {
public:
    Reader(Session& s, ReadMode mode) : s_(s), mode_(mode) {
        s_.LoadedProjectInfo.Reset();
        Energy::ApplyNewSystemDefaults(scratch_);
    }

    // False once the read has ended.
    bool Line(const QString& raw);
    ReadResult Finish();

    ReadResult Fail(ReadFailure failure) {
        result_.failure = failure;
        result_.ok = false;
        result_.items = itemsEnded_;
        done_ = true;
        return result_;
    }
    bool Done() const { return done_; }
    const ReadResult& Result() const { return result_; }

private:
    bool ContentError(const char* name) {
        result_.line = line_;
        result_.message = ContentErrorMessage(name, line_);
        s_.Messages().Show(MessageKind::Error, result_.message);
        Fail(ReadFailure::ContentError);
        return false;
    }

    void Header(Section section);
    bool SectionLine(const QString& raw, QStringView trimmed, const QString& upper);
    bool KeyLine(QStringView trimmed, const QString& upper);
    bool ParameterLine(const QString& upper);
    void TakeText(QString& field, const QString& raw, QStringView trimmed, int length) {
        if (!trimmed.isEmpty()) field = raw.left(length);
    }
    bool DriveEfficiency(QStringView value);
    void ApplySettings();
    bool LoadSystems();

    Session& s_;
    const ReadMode mode_;
    ReadResult result_;
    bool done_ = false;
    int line_ = 0;
    Section section_ = Section::None;
    bool itemOpen_ = false;
    int itemKeys_ = 0;
    int itemsEnded_ = 0;
    int infoLines_ = 0;
    EnergySystem scratch_;

    // Project settings: seen marks, and the values that take effect at the end of the file.
    bool currencySeen_ = false, dimensionSeen_ = false, powerSeen_ = false;
    std::optional<int> co2Source_;
    std::optional<QString> co2Title_;
    std::array<std::optional<double>, kCo2FactorSections.size()> co2Factors_; // by CO2 source
    std::optional<double> driveEfficiency_;
    std::array<std::optional<bool>, 2> customSelected_;
    std::array<std::optional<QString>, 2> customTitles_;
    std::array<std::optional<std::array<double, 10>>, kCurveCount> curves_;
    EconomicsKeys economics_; // the project's life-cycle values, kept in the items
    // Older layout: duty times and curve points gathered until their last parameter arrives.
    std::array<uint16_t, 10> oldTimes_{};
    std::array<std::array<double, 10>, kCurveCount> oldCurves_{};
};

bool Reader::Line(const QString& raw) {
    if (done_) return false;
    ++line_;
    const QStringView trimmed = Trim(raw);
    const QString upper = AsciiUpper(trimmed.toString());
    if (const auto header = HeaderOf(upper)) {
        Header(*header);
        return !done_;
    }
    return SectionLine(raw, trimmed, upper);
}

void Reader::Header(Section section) {
    section_ = section;
    if (section == Section::ItemStart) {
        itemOpen_ = true;
        Energy::ApplyNewSystemDefaults(scratch_);
        itemKeys_ = 0;
    } else if (section == Section::ItemEnd) {
        itemOpen_ = false;
        if (++itemsEnded_ > kMaxItems) {
            Fail(ReadFailure::TooManyItems);
            return;
        }
        if (itemKeys_ > kMaxItemKeys) {
            ContentError("ITEM INFORMATION ERROR");
            return;
        }
        if (mode_ == ReadMode::Load) s_.Project.System(itemsEnded_)->Assign(scratch_);
    }
}

bool Reader::SectionLine(const QString& raw, QStringView trimmed, const QString& upper) {
    ProjectFileInfo& info = s_.LoadedProjectInfo;
    ProgramSettings& settings = s_.Settings;
    const bool empty = trimmed.isEmpty();

    switch (section_) {
    case Section::None:
    case Section::FileInfo:
    case Section::ItemEnd:
    case Section::Incentive:
    case Section::Co2Weight:
        return true;

    case Section::Project:
        TakeText(info.ProjectName, raw, trimmed, 45);
        return true;
    case Section::Contact:
        TakeText(info.Contact, raw, trimmed, 45);
        return true;
    case Section::Company:
        TakeText(info.Company, raw, trimmed, 45);
        return true;
    case Section::Title:
        TakeText(info.Title, raw, trimmed, 25);
        return true;
    case Section::Address:
        TakeText(info.Address, raw, trimmed, 45);
        return true;
    case Section::City:
        TakeText(info.City, raw, trimmed, 45);
        return true;
    case Section::State:
        TakeText(info.StateCode, raw, trimmed, 2);
        return true;
    case Section::Zip:
        TakeText(info.Zip, raw, trimmed, 20);
        return true;
    case Section::Country:
        TakeText(info.Country, raw, trimmed, 45);
        return true;
    case Section::TelArea:
        TakeText(info.TelArea, raw, trimmed, 3);
        return true;
    case Section::TelNum:
        TakeText(info.TelNumber, raw, trimmed, 25);
        return true;
    case Section::FaxNum:
        TakeText(info.FaxNumber, raw, trimmed, 25);
        return true;
    case Section::Email:
        TakeText(info.Email, raw, trimmed, 45);
        return true;

    case Section::Power:
        if (upper == u"HP" || upper == u"KW") {
            s_.Project.SetMetricPower(upper == u"KW");
            powerSeen_ = true;
        }
        return true;
    case Section::CurrencyMode:
        if (trimmed.size() == 1 && trimmed[0] >= u'0' && trimmed[0] <= u'3') {
            settings.CurrencyMode = trimmed[0].unicode() - u'0';
            currencySeen_ = true;
        }
        return true;
    case Section::CustomCurrency:
        if (!empty) settings.CustomCurrency = raw.left(kCustomCurrencyLength);
        return true;
    case Section::DimensionMode:
        if (trimmed == u"0" || trimmed == u"1") {
            settings.MetricUnits = trimmed == u"1";
            dimensionSeen_ = true;
        }
        return true;
    case Section::Co2Mode:
        if (trimmed.size() == 1 && trimmed[0] >= u'0' && trimmed[0] <= u'3')
            co2Source_ = trimmed[0].unicode() - u'0';
        return true;
    case Section::Co2Title:
        if (!empty) co2Title_ = raw.left(kCo2TitleLength);
        return true;
    case Section::Cfp01:
    case Section::Cfp02:
    case Section::Cfp03:
    case Section::Cfpc1: {
        if (empty) return true;
        double v = 0;
        if (!ReadReal(upper, v) || v < 0 || v > 3) return ContentError("CFP RATIO ERROR");
        const auto source = std::find(kCo2FactorSections.begin(), kCo2FactorSections.end(), section_);
        co2Factors_[size_t(source - kCo2FactorSections.begin())] = v;
        return true;
    }
    case Section::DriveEfficiency:
        return empty || DriveEfficiency(upper);
    case Section::ProjectType: {
        if (empty) return true;
        int64_t v = 0;
        if (!ReadDigitLed(upper, '9', v) || v > 1) return ContentError("PROJECT TYPE ERROR");
        info.ProjectType = int32_t(v);
        return true;
    }
    case Section::Custom1Selected:
    case Section::Custom2Selected:
        if (trimmed == u"0" || trimmed == u"1")
            customSelected_[section_ == Section::Custom1Selected ? 0 : 1] = trimmed == u"1";
        return true;
    case Section::Custom1Title:
    case Section::Custom2Title:
        if (!empty) customTitles_[section_ == Section::Custom1Title ? 0 : 1] = raw.left(kCustomTitleLength);
        return true;
    case Section::OutletDamperCurve:
    case Section::InletVaneCurve:
    case Section::ThrottlingValveCurve:
    case Section::Custom1Curve:
    case Section::Custom2Curve: {
        if (empty) return true;
        for (size_t c = 0; c < kCurves.size(); ++c) {
            if (kCurves[c].section != section_) continue;
            std::array<double, 10> values{};
            if (!ReadCurveList(upper, values)) return ContentError(kCurves[c].error);
            for (int j = 0; j < 10; ++j)
                if (!WithinParam(values[size_t(j)], kCurves[c].firstParam + j, s_.Params))
                    return ContentError(kCurves[c].error);
            curves_[c] = values;
        }
        return true;
    }
    case Section::ItemStart:
        return KeyLine(trimmed, upper);

    case Section::Application:
        if (empty) return true;
        if (upper == u"FAN")
            scratch_.SetAppType(0);
        else if (upper == u"PUMP")
            scratch_.SetAppType(1);
        else if (upper == u"COOLING TOWER")
            scratch_.SetAppType(2);
        else
            return ContentError("APPLICATION TYPE ERROR");
        return true;
    case Section::Info: {
        // The first twelve lines of INFO over the whole file, empty ones counted: ten customer
        // fields, then the two custom method titles.
        struct InfoLine {
            QString ProjectFileInfo::*field;
            int length;
        };
        static const InfoLine kInfoLines[] = {
            {&ProjectFileInfo::Contact, 45},   {&ProjectFileInfo::Title, 25},
            {&ProjectFileInfo::Company, 45},   {&ProjectFileInfo::Address, 45},
            {&ProjectFileInfo::Zip, 20},       {&ProjectFileInfo::Country, 45},
            {&ProjectFileInfo::TelNumber, 25}, {&ProjectFileInfo::FaxNumber, 25},
            {&ProjectFileInfo::Email, 45},     {&ProjectFileInfo::ProjectName, 45},
        };
        constexpr int kFieldLines = int(std::size(kInfoLines));
        ++infoLines_;
        if (infoLines_ <= kFieldLines) {
            const InfoLine& line = kInfoLines[infoLines_ - 1];
            TakeText(info.*line.field, raw, trimmed, line.length);
        } else if (infoLines_ <= kFieldLines + 2) {
            if (!empty) customTitles_[size_t(infoLines_ - kFieldLines - 1)] = raw.left(kCustomTitleLength);
        } else {
            infoLines_ = kFieldLines + 2;
        }
        return true;
    }
    case Section::DataEnergySaver:
        return empty || ParameterLine(upper);
    }
    return true;
}

bool Reader::KeyLine(QStringView trimmed, const QString& upper) {
    const auto key = KeyOfLine(upper);
    if (!key) {
        const EconomicsLine economics = ReadEconomicsKey(upper, economics_);
        if (economics == EconomicsLine::Rejected) return ContentError(kEconomicsError);
        if (economics == EconomicsLine::Taken) return true;
        const DetailedKeyVerdict detailed = ApplyDetailedKey(upper, scratch_);
        return detailed.outcome == DetailedKeyOutcome::Rejected ? ContentError(detailed.error) : true;
    }
    // Names keep their letter case; every other value comes from the upper-case copy.
    const QStringView value =
        (*key == Key::APP || *key == Key::UNM) ? trimmed.mid(4) : QStringView(upper).mid(4);
    const KeyVerdict verdict = ApplyItemKey(*key, value, scratch_, s_.LoadedProjectInfo, s_.Params);
    if (verdict.outcome == KeyOutcome::Rejected) return ContentError(verdict.error);
    if (verdict.outcome == KeyOutcome::Counted) ++itemKeys_;
    return true;
}

bool Reader::ParameterLine(const QString& upper) {
    ProjectFile::ParameterLine p;
    if (!ReadParameterLine(upper, p) || p.number < 1 || p.number > 73)
        return ContentError("DATA ENERGY SAVER ERROR");
    const int n = p.number;
    EnergySystem& sys = scratch_;

    // The values that a current file keeps under a key take that key's check and error.
    static constexpr std::pair<int, Key> kKeyOfParameter[] = {
        {1, Key::HPD}, {2, Key::DPW}, {3, Key::WPY}, {4, Key::URT},  {5, Key::MHP},
        {6, Key::MEF}, {8, Key::UMR}, {9, Key::SPR}, {73, Key::UMI},
    };
    for (const auto& [number, key] : kKeyOfParameter) {
        if (number != n) continue;
        const KeyVerdict verdict =
            ApplyItemKey(key, p.value, sys, s_.LoadedProjectInfo, s_.Params, Minimum::Parameter);
        return verdict.outcome == KeyOutcome::Rejected ? ContentError(verdict.error) : true;
    }

    if (n == 71 || n == 72) {
        if (p.value != u"0" && p.value != u"1") return ContentError("DATA ENERGY SAVER ERROR");
        customSelected_[size_t(n - 71)] = p.value == u"1";
    } else if (n == 7 || n == 20) {
        return DriveEfficiency(p.value);
    } else if (n >= 10 && n <= 19) {
        int64_t v = 0;
        if (!ReadWhole(p.value, v) || v < 0 || v > 100) return ContentError(kDutyCycleError);
        oldTimes_[size_t(n - 10)] = uint16_t(v);
        if (n == 19) {
            int sum = 0;
            for (uint16_t t : oldTimes_) sum += t;
            if (sum > 100) return ContentError(kDutyCycleError);
            for (int j = 1; j <= 10; ++j) sys.SetTimePercent(j, oldTimes_[size_t(j - 1)]);
        }
    } else if (n >= 21 && n <= 70) {
        // Blocks of ten in the order of kCurves.
        const int curve = (n - 21) / 10, point = (n - 21) % 10;
        double v = 0;
        if (!ReadReal(p.value, v) || !WithinParam(v, kCurves[size_t(curve)].firstParam + point, s_.Params))
            return ContentError(kCurves[size_t(curve)].error);
        oldCurves_[size_t(curve)][size_t(point)] = v;
        if (point == 9) curves_[size_t(curve)] = oldCurves_[size_t(curve)];
    }
    return true;
}

bool Reader::DriveEfficiency(QStringView value) {
    double v = 0;
    if (!ReadReal(value, v) || !WithinParam(v, kDriveEfficiencyParam, s_.Params))
        return ContentError("DRIVE EFFICIENCY ERROR");
    driveEfficiency_ = v;
    return true;
}

ReadResult Reader::Finish() {
    if (done_) return result_;
    if (itemOpen_) {
        result_.message = QStringLiteral("ITEM NOT CLOSED ERROR !");
        s_.Messages().Show(MessageKind::Confirmation, result_.message);
        return Fail(ReadFailure::ItemNotClosed);
    }

    ProgramSettings& settings = s_.Settings;
    if (currencySeen_ && dimensionSeen_ && powerSeen_) {
        // the current layout
    } else if (currencySeen_ && powerSeen_ && !dimensionSeen_) {
        // The older single-system layout: its one system is built from the parameter lines.
        itemsEnded_ = 1;
        // Known after the check too, so that Open can refuse a file before it loads anything.
        s_.LoadedProjectInfo.ProjectType = 0;
        if (mode_ == ReadMode::Load) {
            settings.MetricUnits = false;
            s_.Project.System(1)->Assign(scratch_);
        }
    } else if (!currencySeen_ && !dimensionSeen_ && !powerSeen_) {
        settings.CurrencyMode = 1;
        settings.MetricUnits = false;
        s_.Project.SetMetricPower(false);
    } else {
        return Fail(ReadFailure::PartialUnitSections);
    }

    if (mode_ == ReadMode::Load) {
        ApplyEconomicsKeys(economics_, s_);
        ApplySettings();
        if (!LoadSystems()) return Fail(ReadFailure::SystemRefused);
    }
    result_.ok = true;
    result_.items = itemsEnded_;
    done_ = true;
    return result_;
}

void Reader::ApplySettings() {
    ProgramSettings& settings = s_.Settings;
    SetupModel& setup = s_.Setup;
    ProjectAnalysis& project = s_.Project;

    if (co2Source_) {
        project.SetCo2Source(*co2Source_);
        setup.CheckCo2Source(*co2Source_);
    }
    if (co2Title_) {
        settings.Co2Title = *co2Title_;
        setup.CfpDes = *co2Title_;
    }
    switch (settings.CurrencyMode) {
    case 1:
        settings.CurrencySymbol = QStringLiteral("$");
        break;
    case 2:
        settings.CurrencySymbol = QStringLiteral("\u00A3");
        break;
    case 3:
        settings.CurrencySymbol = settings.CustomCurrency;
        setup.CurrCustom = settings.CustomCurrency;
        break;
    default:
        settings.CurrencySymbol = QStringLiteral("\u20AC");
        settings.CurrencyMode = 0;
        break;
    }
    setup.CheckCurrency(settings.CurrencyMode);
    if (customTitles_[0]) settings.Custom1Title = *customTitles_[0];
    if (customTitles_[1]) settings.Custom2Title = *customTitles_[1];
    setup.Kw = project.MetricPower();
    setup.Hp = !setup.Kw;
    setup.Metric = settings.MetricUnits;
    setup.English = !setup.Metric;
    // The weight unit shown beside CO2 figures follows the units, or a metric file would show "Lbs".
    setup.WeightLabel = WeightLabelText(setup.Metric);

    SettingsRegistry& reg = s_.Regist;
    reg.OpenStore();
    reg.WriteProgramFlag(QStringLiteral("PS"), project.MetricPower());
    reg.WriteProgramFlag(QStringLiteral("DS"), settings.MetricUnits);
    reg.WriteInteger(SettingsGroups::Program, QStringLiteral("CS"), settings.CurrencyMode);
    reg.WriteString(SettingsGroups::Program, QStringLiteral("CC"), settings.CustomCurrency);
    if (co2Source_) reg.WriteInteger(SettingsGroups::Carbon, QStringLiteral("CFP"), *co2Source_);
    if (co2Title_) reg.WriteString(SettingsGroups::Carbon, QStringLiteral("CFPDES"), *co2Title_);

    for (size_t f = 0; f < kCo2Factors.size(); ++f) {
        if (!co2Factors_[f]) continue;
        const Co2FactorField& field = kCo2Factors[f];
        project.SetCo2Factor(field.Source, *co2Factors_[f]);
        const QString text = Co2FactorText(project.Co2Factor(field.Source));
        reg.WriteString(SettingsGroups::Carbon, field.StoredName, text);
        // The next save writes the factor from its parameter, and confirming Program Setup takes it
        // from its edit: both carry the file's factor, or it would be lost.
        s_.Params.SetParamValue(field.Param, float(*co2Factors_[f]));
        s_.Setup.*field.Edit = text;
    }
    for (int c = 0; c < 2; ++c) {
        if (!customSelected_[size_t(c)]) continue;
        const bool v = *customSelected_[size_t(c)];
        (c == 0 ? settings.Custom1Selected : settings.Custom2Selected) = v;
        reg.WriteBool(SettingsGroups::Efficiency,
                      c == 0 ? QStringLiteral("CUSTOM1") : QStringLiteral("CUSTOM2"), v);
    }
    const Parameters::EfficiencyContext curves = s_.Curves();
    for (int c : kCurveStoreOrder) {
        if (!curves_[size_t(c)]) continue;
        for (int j = 0; j < 10; ++j)
            s_.Params.SetParamValue(kCurves[size_t(c)].firstParam + j,
                                    float((*curves_[size_t(c)])[size_t(j)]));
        Parameters::StoreEfficiency(curves, kCurves[size_t(c)].type, Parameters::CurveStore::FromParameters);
    }
    if (driveEfficiency_) {
        s_.Params.SetParamValue(kDriveEfficiencyParam, float(*driveEfficiency_));
        Parameters::StoreEfficiency(curves, Parameters::mtDrive, Parameters::CurveStore::FromParameters);
    }
    reg.CloseStore();

    // The efficiency table takes up what was just stored, as a settings reload would.
    for (int type : Parameters::kLoadOrder)
        Parameters::ApplyEfficiency(curves, type, Parameters::CurveApply::FromStore);
    for (int type : Parameters::kLoadOrder)
        Parameters::ApplyEfficiency(curves, type, Parameters::CurveApply::FromParameters);
}

bool Reader::LoadSystems() {
    ProjectAnalysis& project = s_.Project;
    project.SetSystemCount(itemsEnded_);
    for (int k = 1; k <= itemsEnded_; ++k) {
        if (!project.ReloadSystem(k)) {
            project.SetSystemCount(0);
            return false;
        }
    }
    return true;
}

// Splits bytes into lines at CR LF, a lone CR or a lone LF; Ctrl-Z ends the text, as it does for
// the Windows program's text files.
class LineSplitter {
public:
    explicit LineSplitter(Reader& reader) : reader_(reader) {}

    void Feed(const char* data, qsizetype size) {
        for (qsizetype i = 0; i < size && !Ended() && !tooLong_; ++i) {
            const char c = data[i];
            if (afterCr_) {
                afterCr_ = false;
                if (c == '\n') continue;
            }
            if (c == '\r' || c == '\n') {
                afterCr_ = c == '\r';
                Emit();
            } else if (c == '\x1A') {
                eof_ = true;
            } else {
                // The run of ordinary bytes in one go.
                qsizetype end = i + 1;
                while (end < size && data[end] != '\r' && data[end] != '\n' && data[end] != '\x1A') ++end;
                if (pending_.size() + (end - i) > kMaxProjectLineBytes) {
                    tooLong_ = true;
                    break;
                }
                pending_.append(data + i, end - i);
                i = end - 1;
            }
        }
    }
    bool Ended() const { return eof_ || reader_.Done(); }
    bool LineTooLong() const { return tooLong_; }
    // The last line may lack its line end.
    void Finish() {
        if (!pending_.isEmpty() && !reader_.Done() && !tooLong_) Emit();
    }

private:
    void Emit() {
        // No text of a project holds a control character; one from outside would reach a terminal,
        // a spreadsheet cell or a report as it stands.
        reader_.Line(WithoutControlCharacters(DecodeCp1252(pending_)));
        pending_.clear();
    }

    Reader& reader_;
    QByteArray pending_;
    bool afterCr_ = false;
    bool eof_ = false;
    bool tooLong_ = false;
};

// Shows the "FILE ERROR !" box; `r` comes back failed with its text.
ReadResult FileError(Session& session, ReadResult r) {
    session.Messages().Show(MessageKind::Warning, kFileErrorMessage);
    r.ok = false;
    r.failure = ReadFailure::FileError;
    r.message = kFileErrorMessage;
    return r;
}

// The "FILE ERROR !" box with the reason under it, for a file that is no project file at all.
ReadResult Refused(Session& session, ReadResult r, ReadFailure failure) {
    r.ok = false;
    r.failure = failure;
    QString reason = ReadFailureReason(r);
    reason[0] = reason[0].toUpper();
    r.message = kFileErrorMessage + QLatin1Char('\n') + reason + QLatin1Char('.');
    session.Messages().Show(MessageKind::Warning, r.message);
    return r;
}

ReadResult ReadDevice(Session& session, QIODevice& device, ReadMode mode) {
    Reader reader(session, mode);
    LineSplitter splitter(reader);
    char chunk[1 << 16];
    qint64 total = 0;
    while (!splitter.Ended()) {
        const qint64 n = device.read(chunk, sizeof chunk);
        if (n < 0) return FileError(session, reader.Fail(ReadFailure::FileError));
        if (n == 0) break;
        total += n;
        if (total > kMaxProjectFileBytes)
            return Refused(session, reader.Fail(ReadFailure::TooLarge), ReadFailure::TooLarge);
        splitter.Feed(chunk, qsizetype(n));
        if (splitter.LineTooLong())
            return Refused(session, reader.Fail(ReadFailure::LineTooLong), ReadFailure::LineTooLong);
    }
    splitter.Finish();
    return reader.Finish();
}

} // namespace

ReadResult ReadProjectFile(Session& session, const QString& path, ReadMode mode) {
    // Only a regular file, after links: opening a pipe waits for a writer for good, and a device never ends.
    const QFileInfo info(path);
    if (info.exists() && !info.isFile()) return Refused(session, ReadResult{}, ReadFailure::NotARegularFile);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return FileError(session, ReadResult{});
    if (file.isSequential()) return Refused(session, ReadResult{}, ReadFailure::NotARegularFile);
    return ReadDevice(session, file, mode);
}

ReadResult ReadProjectData(Session& session, const QByteArray& bytes, ReadMode mode) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return ReadDevice(session, buffer, mode);
}

QString ReadFailureReason(const ReadResult& r) {
    switch (r.failure) {
    case ReadFailure::None:
        return {};
    case ReadFailure::FileError:
        return QStringLiteral("the file cannot be read");
    case ReadFailure::ContentError:
        return r.message;
    case ReadFailure::ItemNotClosed:
        return QStringLiteral("a system item is not closed");
    case ReadFailure::TooManyItems:
        return QStringLiteral("more than 250 system items");
    case ReadFailure::PartialUnitSections:
        return QStringLiteral("only some of the sections CURRENCY MODE, DIMENSION MODE and POWER");
    case ReadFailure::SystemRefused:
        return QStringLiteral("the project refused a system");
    case ReadFailure::NotARegularFile:
        return QStringLiteral("the path names no regular file but a device, a pipe or a folder");
    case ReadFailure::TooLarge:
        return QStringLiteral("the file is larger than any project file (256 MB)");
    case ReadFailure::LineTooLong:
        return QStringLiteral("the file holds a line longer than any project file's (1 MB)");
    }
    return {};
}
