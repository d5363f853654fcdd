// A print to a PDF file says why it failed, also when the file took every byte and the pages
// themselves could not be made.
#include "ui/printing/PdfFile.h"

#include <QDir>
#include <QPainter>
#include <QPrinter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The painter cannot begin on the PDF writer (another painter holds it): the file is fine, and the
// message names a cause all the same.
TEST(PdfFile, APainterThatFailsIsNamedAsTheCause) {
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("grid.pdf"));
    QPrinter like;
    PdfFile file(name, like);
    ASSERT_TRUE(file.Begin());
    QPainter holder(&file.Device());
    QPainter second;
    EXPECT_FALSE(second.begin(&file.Device()));
    EXPECT_EQ(file.ErrorString(), QStringLiteral("Cannot write %1: The PDF writer could not make the pages")
                                      .arg(QDir::toNativeSeparators(name)));
    holder.end();
}

} // namespace
