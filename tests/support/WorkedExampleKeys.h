#pragma once

#include <QStringList>

// The duty cycle and weekly schedule of the worked example fan (tests/support/WorkedExample.h) as
// keys of a project file's system item: the default duty cycle, 24 h x 7 d x 52 w.
inline QStringList WorkedExampleScheduleKeys() {
    return {"FTC=100,90,80,70,60,50,40,30,20,10;",
            "DTC=1,2,9,17,24,17,13,11,6,0;",
            "HPD=24",
            "DPW=7",
            "WPY=52",
            "HSL=0"};
}
