#include "files/ProjectFileOpen.h"

#include "settings/Session.h"

#include <algorithm>
#include <functional>

namespace {

float EditNumber(const QString& text) {
    double v = 0;
    return Parameters::ParsePlainNumber(text.toStdString(), v) ? static_cast<float>(v) : 0.0f;
}

} // namespace

void LoadCustomerInfo(Session& session) {
    const ProjectFileInfo& in = session.LoadedProjectInfo;
    ProjectDataModel& d = session.ProjectData;
    d.Address = in.Address;
    d.TelArea = in.TelArea;
    d.City = in.City;
    d.Company = in.Company;
    d.Contact = in.Contact;
    d.Country = in.Country;
    d.Email = in.Email;
    d.FaxNumber = in.FaxNumber;
    d.ProjectName = in.ProjectName;
    d.StateCode = in.StateCode;
    d.TelNumber = in.TelNumber;
    d.Title = in.Title;
    d.UtilityName = in.UtilityName;
    d.Zip = in.Zip;
    d.DemandUnit = in.DemandUnit != 0 ? 1 : 0;
    d.RebateYearly = in.RebateOneTime == 0;

    Parameters::ParameterRegistry& p = session.Params;
    p.SetParamValue(5, in.AltRate);
    p.SetParamValue(6, in.DemandCharge);
    p.SetParamValue(13, in.DemandRebate);
    p.SetParamValue(7, in.ProjectRebate);
    p.SetParamValue(92, in.Incentive);
    p.SetParamValue(4, in.UtilityRate);
    d.AltRateText = QString::fromStdString(p.ParamText(5));
    d.DemandChargeText = QString::fromStdString(p.ParamText(6));
    d.ProjectRebateText = QString::fromStdString(p.ParamText(7));
    d.UtilityRateText = QString::fromStdString(p.ParamText(4));

    session.ProjectModified = false;
    session.ProjectType = in.ProjectType;
}

namespace {

using Read = std::function<ReadResult(ReadMode)>;

bool IsProjectType(int type) {
    return type == 0 || type == 1;
}

OpenResult Open(Session& session, const QString& path, const Read& read) {
    OpenResult result;
    session.ProjectActive = false;
    auto failed = [&result] {
        result.message = result.read.message.isEmpty() ? ReadFailureReason(result.read) : result.read.message;
        return result;
    };
    result.read = read(ReadMode::CheckOnly);
    if (!result.read.ok) return failed();
    // Refused before the load, so that nothing of the file reaches the project or the settings.
    if (!IsProjectType(session.LoadedProjectInfo.ProjectType)) {
        session.Messages().Show(MessageKind::Warning, kInvalidProjectMessage);
        result.invalidType = true;
        result.message = kInvalidProjectMessage;
        return result;
    }
    result.read = read(ReadMode::Load);
    if (!result.read.ok) return failed();

    session.ProjectActive = true;
    session.ProjectFileName = path;
    session.ProjectReopened = true;
    // An opened project lists its systems in the file's order, which is their index order.
    session.SystemDisplayOrder.clear();
    LoadCustomerInfo(session);
    // The reader never takes more than 250 systems.
    ProjectAnalysis& project = session.Project;
    if (session.ProjectType == 0) project.SetSystemCount(std::min(project.SystemCount(), 1));
    session.ProjectModified = false;
    result.ok = true;
    return result;
}

} // namespace

OpenResult OpenProject(Session& session, const QString& path) {
    return Open(session, path, [&](ReadMode mode) { return ReadProjectFile(session, path, mode); });
}

OpenResult OpenProjectData(Session& session, const QByteArray& bytes) {
    return Open(session, QString(), [&](ReadMode mode) { return ReadProjectData(session, bytes, mode); });
}

void ApplyProjectUtilityValues(Session& session, int k) {
    const ProjectDataModel& d = session.ProjectData;
    Parameters::ParameterRegistry& p = session.Params;
    ProjectAnalysis& project = session.Project;
    p.SetParamValue(4, EditNumber(d.UtilityRateText));
    p.SetParamValue(5, EditNumber(d.AltRateText));
    p.SetParamValue(6, EditNumber(d.DemandChargeText));
    p.SetParamValue(7, EditNumber(d.ProjectRebateText));
    project.SetRebateOneTime(d.RebateYearly ? 0 : 1);
    project.SetProjectRebate(p.ParamValue(7));
    if (session.ProjectType != 1 || !project.IsValidSystem(k)) return;
    SystemAnalysis& s = *project.System(k);
    s.SetAltRate(p.ParamValue(5));
    s.SetDemandCharge(p.ParamValue(6));
    s.SetDemandRebate(p.ParamValue(13));
    s.SetDemandUnit(d.DemandUnit);
    s.SetUtilityRate(p.ParamValue(4));
}
