/*
 * Sets up the data module by naming itself, filling the open and save dialog states, and building
 * the record tables from the fixed column lists. Each table has this object as its Qt parent, so
 * it is deleted with the module and never by hand.
 */
#include "meter/records/TDMFrm.h"

TDMFrm::TDMFrm(bool hasPulseOutput, QObject* parent) : QObject(parent) {
    setObjectName(QStringLiteral("DMFrm"));
    dlgOpen1 = {QStringLiteral("dlgOpen1"), QStringLiteral("txt"), QStringLiteral("Txt File|*.txt|Xls File|*.xls"),
                QString(), 1};
    dlgSave1 = {QStringLiteral("dlgSave1"), QStringLiteral("txt"),
                QStringLiteral("TXT 文件(*.txt)|*.txt|EXCEL文件(*.xls)|*.xls"), QString(), 1};
    DataModuleCreate(hasPulseOutput);
}

std::vector<FieldDef> TDMFrm::MainTableFields() {
    return {{QStringLiteral("No"), FieldType::Integer},       {QStringLiteral("DateTime"), FieldType::DateTime},
            {QStringLiteral("RangMin"), FieldType::Integer},  {QStringLiteral("RangMax"), FieldType::Integer},
            {QStringLiteral("mainValue"), FieldType::String}, {QStringLiteral("mainUnit"), FieldType::String},
            {QStringLiteral("auxValue"), FieldType::String},  {QStringLiteral("auxUnit"), FieldType::String},
            {QStringLiteral("remark"), FieldType::String}};
}

std::vector<FieldDef> TDMFrm::PulseTableFields() {
    return {{QStringLiteral("No"), FieldType::Integer},   {QStringLiteral("DateTime"), FieldType::DateTime},
            {QStringLiteral("Freq"), FieldType::String},  {QStringLiteral("Duty"), FieldType::String},
            {QStringLiteral("Width"), FieldType::String}, {QStringLiteral("Remark"), FieldType::String}};
}

void TDMFrm::DataModuleCreate(bool hasPulseOutput) {
    // The table is opened here, before any caller can reach it through the module.
    cds560 = new RecordTable(QStringLiteral("cds560"), MainTableFields(), this);
    cds560->Open();
    if (hasPulseOutput) {
        // Without pulse output, cds_2 keeps its nullptr initializer, so every use of it must check
        // for null first.
        cds_2 = new RecordTable(QStringLiteral("cds_2"), PulseTableFields(), this);
        cds_2->Open();
    }
}
