#pragma once

#include <QString>

// File names of the table save.
namespace TableFileNames {

// The form a table is saved in.
enum class Form { Text, Xml };

struct Saved {
    QString FileName; // the file written
    Form Kind = Form::Text;
};

// Where and how a table is saved for the name chosen in the save dialog: a name ending in ".xml",
// ".xls" or ".txt" (in any letter case) is kept, any other gets ".xls" appended; ".xml" is the XML
// data packet, everything else tab-separated text.
Saved ForChosen(const QString& chosen);

} // namespace TableFileNames
