#pragma once

// The splash screen: shown while the program starts, hidden by a click on it or by the main
// window two seconds after that is shown.

#include <QSplashScreen>

class SplashScreen : public QSplashScreen {
    Q_OBJECT

public:
    SplashScreen();
};
