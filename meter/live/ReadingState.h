#pragma once

#include <QString>

// Indexes into StatusFlags (bit k of status byte 1 at k, bit k of status byte 2 at 8 + k).
enum TStatusFlag {
    sfAux = 0,
    sfAutoStore = 1,
    sfBar = 3,
    sfRelative = 4,
    sfMaxMin = 5,
    sfPeak = 6,
    sfHold = 7,
    sfAutoRange = 8,
    sfFlash = 9,
    sfNoRecord = 10,
    sfAggregateLo = 13,
    sfAggregateHi = 14,
};

// The fields of the last decoded reading (live frame or recalled record). They keep their values
// from frame to frame; the display routines, the recording and the commands read them.
struct TReadingState {
    // Sixteen '0'/'1' characters; before the first frame every character is the zero character,
    // which counts as not set.
    QString StatusFlags = QString(16, QChar(0));
    QString FMaxMin_code;

    int FMeasure_Code = 0;
    int FRange_Code = 0;

    int FMain_dot = 0;
    int FMain_vst = 0;
    QString FMain_dotStr;
    int FMainUnit_Code = 0;
    QString FMainUnitStr;
    QString FMainValueStr;

    int FAux_dot = 0;
    int FAux_vst = 0;
    QString FAux_dotStr;
    int FAuxUnit_Code = 0;
    QString FAuxUnitStr;
    QString FAuxValueStr;

    bool FBarISView = false;

    double FFreqWidth = 0;
    QString FFreqWidthStr;

    bool FRecalled = false;

    bool Flag(int index) const { return StatusFlags.at(index) == QLatin1Char('1'); }
};
