#pragma once

// The program's own version: shown by the about box and the splash screen, stored at start-up and
// compared with the update server's information file.

#include <QString>

namespace Updates {

inline QString ProgramVersion() {
    return QStringLiteral("1.00.00");
}
inline QString ProgramDate() {
    return QStringLiteral("12/11/2009");
}

} // namespace Updates
