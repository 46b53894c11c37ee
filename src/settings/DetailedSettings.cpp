#include "settings/DetailedSettings.h"

#include "settings/Session.h"

namespace {

const QString kDetailedName = QStringLiteral("DETAILED");
const QString kPartLoadName = QStringLiteral("DETAILEDPL");

} // namespace

void LoadDetailedSettings(Session& session, bool intoDialog) {
    Energy::Detailed::Options& options = session.Settings.Detailed;
    options.Enabled = session.Regist.ReadProgramFlag(kDetailedName, false);
    options.PartLoad = session.Regist.ReadProgramFlag(kPartLoadName, true);
    if (!intoDialog) return;
    session.Setup.DetailedOn = options.Enabled;
    session.Setup.DetailedPartLoad = options.PartLoad;
}

void SaveDetailedSettings(Session& session, const SetupModel* shown) {
    const SetupModel& setup = session.Setup;
    if (!shown || setup.DetailedOn != shown->DetailedOn)
        session.Regist.WriteProgramFlag(kDetailedName, setup.DetailedOn);
    if (!shown || setup.DetailedPartLoad != shown->DetailedPartLoad)
        session.Regist.WriteProgramFlag(kPartLoadName, setup.DetailedPartLoad);
    session.Settings.Detailed = {setup.DetailedOn, setup.DetailedPartLoad};
}
