#include "meter/records/TableFileNames.h"

#include <QFileInfo>

namespace TableFileNames {

Saved ForChosen(const QString& chosen) {
    // The extension runs from the last dot of the file part, the dot included ("log." has ".").
    const QString suffix = QFileInfo(chosen).suffix();
    const QString ext = suffix.isEmpty() && !chosen.endsWith(QLatin1Char('.'))
                            ? QString()
                            : QLatin1Char('.') + suffix.toLower();
    Saved saved{chosen, ext == QLatin1String(".xml") ? Form::Xml : Form::Text};
    if (ext != QLatin1String(".xml") && ext != QLatin1String(".xls") && ext != QLatin1String(".txt"))
        saved.FileName += QLatin1String(".xls");
    return saved;
}

} // namespace TableFileNames
