// The Read-ALL progress dialog: its frame, size, place and buttons per model, the bar it mirrors,
// and how it closes.
#include "meter/live/StatusPanels.h"
#include "meter/memory/ReadAllProgress.h"
#include "ui/dialogs/TSetProgressFrm.h"

#include <QDir>
#include <QMainWindow>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <gmock/gmock.h>

namespace {

// Each test runs once per meter model; the model picks the read-back variant that sets the
// progress minimum and which buttons the dialog shows.
class SetProgressFrmTest : public ::testing::TestWithParam<MeterModel> {
protected:
    // The members that progress takes addresses of are declared before it, so they already exist
    // when it is built; the lambda records every request index it is handed.
    SetProgressFrmTest()
        : progress(ReadBackVariantFor(GetParam()),
                   {&answered, [this](int i) { requests.push_back(i); }, &panels, nullptr}) {
        // A fixed, shown main window gives the centring check a known centre to compare the
        // dialog's frame centre against.
        main.setGeometry(100, 80, 1103, 572);
        main.show();
    }

    bool answered = false;
    std::vector<int> requests;
    StatusPanels panels;
    ReadAllProgress progress;
    QMainWindow main;
};

TEST_P(SetProgressFrmTest, AFramelessBarCentredOnTheMainWindow) {
    // The arguments are read as minimum, maximum and value: maximum 3 and value 1 here, as the bar
    // checks below confirm.
    progress.SetProgress(ReadBackVariantFor(GetParam()).ProgressMinimum, 3, 1);
    TSetProgressFrm dialog(progress, &main);
    dialog.show();
    EXPECT_EQ(dialog.objectName(), "SetProgressFrm");
    EXPECT_TRUE(dialog.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(dialog.isModal());
    EXPECT_EQ(dialog.size(), QSize(514, 43));
    EXPECT_LE((dialog.frameGeometry().center() - main.frameGeometry().center()).manhattanLength(), 2);
    EXPECT_TRUE(dialog.btn1->isVisible());
    EXPECT_EQ(dialog.btn1->text(), "Cancel");
    EXPECT_EQ(dialog.btn2->isVisible(), GetParam() != MeterModel::C);
    EXPECT_EQ(dialog.cxProgressBar1->value(), 1);
    EXPECT_EQ(dialog.cxProgressBar1->maximum(), 3);
    // Changing the shared progress after the dialog exists must move its bar from 1 to 2.
    progress.SetProgress(progress.Minimum(), 3, 2);
    EXPECT_EQ(dialog.cxProgressBar1->value(), 2);
    dialog.grab().save(QDir::temp().filePath(QStringLiteral("qv560_progress_%1.png").arg(int(GetParam()))));
}

TEST_P(SetProgressFrmTest, NoRecordToReadShowsAnEmptyRangeNotABusyBar) {
    // A maximum of 0 would make a 0..0 bar, which QProgressBar draws as busy; the dialog must
    // avoid that range.
    progress.SetProgress(ReadBackVariantFor(GetParam()).ProgressMinimum, 0, 1);
    TSetProgressFrm dialog(progress, &main);
    EXPECT_FALSE(dialog.cxProgressBar1->minimum() == 0 && dialog.cxProgressBar1->maximum() == 0);
}

TEST_P(SetProgressFrmTest, CancelRejectsAndOkAccepts) {
    progress.SetProgress(0, 3, 1);
    {
        TSetProgressFrm dialog(progress, &main);
        // A zero-delay shot fires only once exec() has started its event loop, so the click ends
        // that loop.
        QTimer::singleShot(0, dialog.btn1, &QPushButton::click);
        EXPECT_EQ(dialog.exec(), QDialog::Rejected);
    }
    {
        TSetProgressFrm dialog(progress, &main);
        QTimer::singleShot(0, dialog.btn2, &QPushButton::click);
        EXPECT_EQ(dialog.exec(), QDialog::Accepted);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Models, SetProgressFrmTest, ::testing::Values(MeterModel::A, MeterModel::B, MeterModel::C),
    [](const auto& info) {
        return std::string(info.param == MeterModel::A ? "A" : info.param == MeterModel::B ? "B" : "C");
    });

// With value equal to maximum and the answer flag set, the dialog closes itself as Accepted and
// sends no further request.
TEST(SetProgressFrm, TheLastAnswerClosesQV560CWithOk) {
    bool answered = false;
    std::vector<int> requests;
    StatusPanels panels;
    ReadAllProgress progress(ReadBackVariantFor(MeterModel::C),
                             {&answered, [&](int i) { requests.push_back(i); }, &panels, nullptr});
    progress.SetProgress(0, 1, 1);
    QMainWindow main;
    main.show();
    TSetProgressFrm dialog(progress, &main);
    answered = true;
    EXPECT_EQ(dialog.exec(), QDialog::Accepted) << "the timer's next tick ends it";
    EXPECT_TRUE(requests.empty());
}

} // namespace
