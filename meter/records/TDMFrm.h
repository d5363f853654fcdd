#pragma once

#include "meter/records/FileDialogState.h"
#include "meter/records/RecordTable.h"

#include <QObject>
#include <memory>

// The data module: the record tables and the state of the file dialogs that the grid and chart
// commands use. The main record table cds560 exists in every model; the pulse-output table cds_2
// only where the model has pulse output.
class TDMFrm : public QObject {
    Q_OBJECT
public:
    explicit TDMFrm(bool hasPulseOutput, QObject* parent = nullptr);

    // The columns of the two tables, in file and grid order.
    static std::vector<FieldDef> MainTableFields();
    static std::vector<FieldDef> PulseTableFields();

    RecordTable* cds560 = nullptr;
    RecordTable* cds_2 = nullptr; // nullptr in models without pulse output
    FileDialogState dlgOpen1;
    FileDialogState dlgSave1;

private:
    void DataModuleCreate(bool hasPulseOutput);
};
