#include "shell/SplashScreen.h"

#include "shell/Pictures.h"
#include "shell/ShellTexts.h"

SplashScreen::SplashScreen()
    : QSplashScreen(SplashPicture(), Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("TLoading"));
    setWindowTitle(Shell::ProgramTitle());
    setFixedSize(513, 340);
}
