#include "results/SystemTexts.h"

#include "results/ListItems.h"
#include "settings/ProgramSetupSettings.h"
#include "settings/Session.h"

namespace {

const QString kNotAvailable = QStringLiteral("N/A");

const SystemAnalysis* ValidSystem(const Session& session, int k) {
    return session.Project.IsValidSystem(k) ? session.Project.System(k) : nullptr;
}

} // namespace

QString SystemDisplayName(const Session& session, int k) {
    if (const SystemAnalysis* s = ValidSystem(session, k)) {
        const QString name = QString::fromStdString(s->SystemName());
        if (!name.isEmpty()) return name;
    }
    return QStringLiteral("<No Name>: ") + QString::asprintf("%.3d", k);
}

QString ProjectDisplayName(const Session& session) {
    const QString& name = session.ProjectData.ProjectName;
    return name.isEmpty() ? QStringLiteral("Project: <No Name>") : name;
}

QString GetPowerUnits(const Session& session) {
    return PowerUnitText(session.Project.MetricPower());
}

QString GetPressureUnits(const Session& session) {
    return session.Settings.MetricUnits ? QStringLiteral("kPa") : QStringLiteral("ft.wg.");
}

QString GetSystemType(const Session& session, int k) {
    const SystemAnalysis* s = ValidSystem(session, k);
    if (!s) return kNotAvailable;
    const QString text = ItemTextOfData(ApplicationItems(), s->AppType());
    return text.isEmpty() ? kNotAvailable : text + QStringLiteral(" System");
}

QString GetSystemFlowControl(const Session& session, int k) {
    const SystemAnalysis* s = ValidSystem(session, k);
    if (!s || s->AppType() == atCoolingTower) return QStringLiteral("Bypass");
    return ItemTextOfData(FlowControlItems(session, s->AppType()), s->FlowControl());
}

QString GetSystemCatalogNumber(const Session& session, int k) {
    const SystemAnalysis* s = ValidSystem(session, k);
    const QString number = s ? QString::fromStdString(s->CatalogNumber()) : QString();
    return number.isEmpty() ? kNotAvailable : number;
}

QString GetSystemMotorPowerRebatePer(const Session& session, int k) {
    const SystemAnalysis* s = ValidSystem(session, k);
    return s ? ItemTextOfData(IncentiveUnitItems(session), s->IncentiveUnit()) : QString();
}

QString GetSystemVoltage(const Session& session, int k) {
    const SystemAnalysis* s = ValidSystem(session, k);
    return s ? ItemTextAt(VoltageClassItems(), s->VoltageClass()) : QString();
}

double GetSystemVoltageValue(const Session& session, int k) {
    bool ok = false;
    const double v = GetSystemVoltage(session, k).toDouble(&ok);
    return ok ? v : 0.0;
}
