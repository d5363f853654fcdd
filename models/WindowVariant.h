#pragma once

// How a model's program starts, ends and lays out its main window.
struct WindowVariant {
    // The data module is created before the main window, and so destroyed after it. Otherwise the
    // main window comes first and binds its grids to the data module once that exists.
    bool DataModuleFirst;
    // The caption is set when the window is first shown; otherwise when it is created.
    bool CaptionOnShow;
    // The LCD panel, the grid and the record chart sit on page 0 of page controls whose page 1
    // holds the pulse-output panel, grid and waveform chart. Otherwise they fill their regions
    // directly and there are no page controls.
    bool PageControls;
    // The About handler writes the product and version labels each time; otherwise the box
    // shows its own texts.
    bool AboutTextsSetOnClick;
};
