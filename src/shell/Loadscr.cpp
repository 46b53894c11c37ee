#include "shell/Loadscr.h"

#include "shell/Pictures.h"
#include "shell/ShellTexts.h"

TLoading::TLoading()
    : QSplashScreen(SplashPicture(), Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("TLoading"));
    setWindowTitle(Shell::ProgramTitle());
    setFixedSize(513, 340);
}
