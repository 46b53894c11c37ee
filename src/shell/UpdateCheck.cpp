#include "shell/UpdateCheck.h"

#include "settings/Services.h"

bool NoUpdateChecker::CheckForUpdate(bool checkOnly) {
    if (!checkOnly) messages_.Show(MessageKind::Information, QStringLiteral("No update is available."));
    return false;
}
