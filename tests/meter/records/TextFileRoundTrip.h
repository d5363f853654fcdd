#pragma once

#include "meter/charts/RecordChart.h"
#include "meter/records/RecordImporter.h"
#include "meter/records/RecordTable.h"
#include "meter/records/TDMFrm.h"
#include "meter/records/TableTextFile.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <exception>
#include <initializer_list>

// Record tables saved as text files and imported again, as a user does with "Save" and "Import".

// An importer that fills the tables of the data module and the record chart.
inline RecordImporter ImporterInto(TDMFrm& dm, RecordChart& chart) {
    RecordImporter imp;
    imp.cds560 = dm.cds560;
    imp.cds_2 = dm.cds_2;
    imp.cht2 = &chart;
    return imp;
}

// Saves each table as a text file, then imports the files in turn into the data module and the
// chart; fails at the first table that is not saved or whose file is not imported.
inline ::testing::AssertionResult SaveAndImport(std::initializer_list<RecordTable*> tables, TDMFrm& into,
                                                RecordChart& chart) {
    QTemporaryDir dir;
    RecordImporter imp = ImporterInto(into, chart);
    for (RecordTable* table : tables) {
        const QString name = dir.filePath(table->Name() + ".txt");
        if (!TableTextFile::Save(*table, name))
            return ::testing::AssertionFailure() << table->Name().toStdString() << " was not saved";
        try {
            imp.Import(TableTextFile::ReadLines(name));
        } catch (const std::exception& e) {
            return ::testing::AssertionFailure() << table->Name().toStdString() << " was not imported: " << e.what();
        } catch (...) {
            return ::testing::AssertionFailure() << table->Name().toStdString() << " was not imported";
        }
    }
    return ::testing::AssertionSuccess();
}
