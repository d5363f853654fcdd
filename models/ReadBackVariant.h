#pragma once

#include "models/MeterModel.h"

// How a model reads back the records stored in the meter, where QV560C differs from QV560A and
// QV560B: the start of a single read and of Read-ALL, and the pace and end of Read-ALL's progress.
struct ReadBackVariant {
    // Reading one record waits 300 ms after pausing the stream and then shows the main grid page.
    bool ReadOneWaitsAndShowsGrid;
    // Read-ALL starts with a count query of its own (pause, 200 ms, query, 200 ms); otherwise it
    // lets waiting events run once and takes the count shown.
    bool ReadAllQueriesCount;
    // A wait after Read-ALL's checks that processes no events (0: none).
    int ReadAllBlockingWaitMs;
    // ReadAllState before the first request: True lets the first tick request record 2 without
    // waiting for the answer to record 1.
    bool ReadAllStateAtStart;
    // Tick of the progress timer, in milliseconds.
    int ProgressIntervalMs;
    // A silent record is requested again after 100 silent ticks and given up after the third
    // repetition; otherwise the progress just waits.
    bool ProgressResends;
    // The progress closes itself with Ok after the last record and the completion message follows;
    // otherwise its timer stops and the dialog waits for OK or Cancel.
    bool ProgressClosesWithOk;
    // The progress dialog shows an OK button besides Cancel.
    bool ProgressHasOkButton;
    // The progress bar's minimum (its maximum is the count, its first position 1).
    double ProgressMinimum;
    // Read-ALL shows the main grid page at its end.
    bool ReadAllShowsGrid;
};

ReadBackVariant ReadBackVariantFor(MeterModel model);
