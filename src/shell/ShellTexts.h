#pragma once

// Names and addresses the shell shows in more than one window.

#include "network/ProgramVersion.h"

#include <QString>

namespace Shell {

inline QString ProgramTitle() {
    return QStringLiteral("Korvale Vantoro");
}
inline QString ProgramVersion() {
    return Updates::ProgramVersion();
}
// The maker's web site: the link's caption and its target.
inline QString WebCaption() {
    return QStringLiteral("www.korvale.com");
}
inline QString WebAddress() {
    return QStringLiteral("https://www.korvale.com");
}

} // namespace Shell
