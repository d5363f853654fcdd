#pragma once

#include <QString>

// The types a record table column can have.
enum class FieldType { Integer, DateTime, String };

struct FieldDef {
    QString Name; // also the display label and the header text of table files
    FieldType Type;
    int Size = 20; // String columns: the most characters kept
};
