#pragma once

// The chart panel inside a main window of model C, and points recorded as the live recording
// records them; shared by the chart panel's tests.

#include "meter/charts/PointLabels.h"
#include "models/ModelProfile.h"
#include "ui/charts/ChartPanel.h"
#include "ui/seams/FileDialogSeam.h"
#include "ui/seams/MessageSeam.h"
#include "ui/seams/PrintDialogSeam.h"
#include "ui/window/Program.h"
#include "ui/window/TMainFrm.h"

#include <QDate>
#include <QLocale>
#include <QTime>
#include <gtest/gtest.h>

#include <cmath>

// Records n points the way the live recording does: row number as X, a labelled point, the left
// axis widened, page 1000 selected.
inline void Record(ChartPanel& charts, int n, MeterModel model = MeterModel::C) {
    const PointLabelLayout layout = PointLabelLayoutFor(model);
    const QDate day(2015, 1, 27);
    const QTime stamp(14, 5, 9);
    for (int i = 0; i < n; ++i) {
        RecordChart& chart = charts.Record();
        const int no = chart.Series().Count() + 1;
        const double y = 3.2 * std::sin(no / 25.0) + 0.4 * std::sin(no / 3.0);
        chart.AddPoint(no, y, RecordPointLabel(layout, 3, {day, stamp.addSecs(no)}, QLocale::c()));
        chart.WidenLeftAxis(y);
        chart.SelectPage(1000);
    }
}

class ChartPanelTest : public ::testing::Test {
protected:
    void SetUp() override {
        QLocale::setDefault(QLocale::c());
        window.resize(1103, 572);
        window.show();
        charts = &window.Charts();
    }
    void TearDown() override {
        FileDialogSeam::SetHandler(nullptr);
        MessageSeam::SetHandler(nullptr);
        PrintDialogSeam::SetHandler(nullptr);
    }
    Program program{ProfileFor(MeterModel::C)};
    TMainFrm& window = program.MainFrm();
    ChartPanel* charts = nullptr;
};
