#pragma once

#include <QDialog>
#include <functional>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class TPubShareInfo;

// The settings dialog: skip repeated readings, and the interval and duration of the meter's own
// auto-save. With the clock feature it also carries the button that sets the meter's clock.
class TSetSetParameterFrm : public QDialog {
    Q_OBJECT
public:
    TSetSetParameterFrm(bool hasClockSync, QWidget* parent = nullptr);

    // Runs when the clock button is pressed (the window binds it to SyncDateTime).
    std::function<void()> SyncDateTime;

    // Runs the dialog on the settings (the "Parameter" command): loads the controls, shows the
    // dialog modally and, on OK, stores the controls; the dialog is freed in every case.
    static void Execute(TPubShareInfo& settings, bool hasClockSync, const std::function<void()>& syncDateTime,
                        QWidget* parent = nullptr);
    void LoadFrom(const TPubShareInfo& settings);
    void StoreTo(TPubShareInfo& settings) const;

    void edtInterValChange();
    void edtDurationChange();
    // Whether a typed character passes the key filter of both edits: backspace or a digit.
    static bool edtInterValKeyPress(QChar key);
    void SpeedButton1Click();

    QGroupBox* grp2;
    QCheckBox* chk1;
    QGroupBox* grp1;
    QLabel* lbl1;
    QLineEdit* edtInterVal;
    QLabel* lbl3;
    QLabel* lbl2;
    QLineEdit* edtDuration;
    QLabel* lbl4;
    QToolButton* SpeedButton1 = nullptr;
    QPushButton* btn3;
    QPushButton* btn1;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
