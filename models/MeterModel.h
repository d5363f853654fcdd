#pragma once

#include <QString>

// The model a program is built for. Each program fixes it at build time; the libraries take it
// as a value so that one test binary can exercise all three.
enum class MeterModel { A, B, C };

// Parses the build-time letter ('A', 'B', 'C'); anything else is a build error in the program.
constexpr MeterModel MeterModelFromLetter(char letter) {
    return letter == 'A' ? MeterModel::A : letter == 'B' ? MeterModel::B : MeterModel::C;
}

// The texts that differ per model.
struct ModelTexts {
    QString ApplicationTitle; // caption of plain message boxes and of the error box
    QString MainCaption;      // main window caption
    QString AboutProduct;
    QString AboutVersion;
    QString HelpFileName; // in the program's folder
    QString RecordChartTitle;
};

// What a model's meter can do beyond the common function set.
struct ModelFeatures {
    bool Has600A = false;
    bool HasPulseOutput = false;
    bool HasFreqDuty = false;
    bool HasClockSync = false;
    bool HasRecordTime = false;
    bool HasPeak = false;
};

// How the receive handler keeps its buffer small when blocks keep arriving without frames.
struct ReceiveLimit {
    int MaxItems = 200;        // the buffer is "full" above this many items
    bool EmptyWhenFull = true; // true: empty the buffer, then append; false: drop the new block
};

// How a model decodes and shows live readings, where QV560C differs from QV560A and QV560B.
struct LiveDecodeVariant {
    bool PulseOutputLayout;          // measure code 29 has its own frame layout and pages
    bool EmptyTablesOnMeasureChange; // a new measure code empties the record tables and chart
    bool SwitchPages;                // ordinary readings show page 0 and the chart's axis labels
    bool RecordAxisFromRange;        // every ordinary reading sets the record chart's value axis
    bool RecordAxisFromBar;          // only readings with a bar value set that axis
};
