#pragma once

#include "meter/records/FileDialogState.h"
#include "ui/printing/PrintTarget.h"

#include <QPageLayout>
#include <QString>
#include <memory>

class FileReplacer;
class QIODevice;
class QPdfWriter;

// A print to a PDF file through the program's file writer: the pages stream into a new file
// beside the old one as they are painted, and the new file is moved in its place, the folder
// synced, only once the print is complete. A print that fails (a full disk, say) or is dropped
// leaves the old file as it was.
// Memory: the page being painted, what the PDF writer keeps for the file's end (the fonts used)
// and a piece of about 256 KiB at most not yet handed to the file. Where the folder cannot take a new
// file and the file is rewritten in place instead (FileReplacer), the whole PDF is held until the
// print is complete, so that a failure before then leaves the old file untouched.
class PdfFile : public PrintTarget {
public:
    // The pages take the paper, margins and resolution `like` has now (the printer a preview lays
    // its pages out on), so that they are the pages the preview shows.
    PdfFile(const QString& fileName, const QPrinter& like);
    // A file begun and not finished is removed.
    ~PdfFile() override;
    PdfFile(const PdfFile&) = delete;
    PdfFile& operator=(const PdfFile&) = delete;

    // The file a print to PDF writes for the name chosen in its save dialog: ".pdf" appended unless
    // the name already ends in it, in any letter case. The dialog itself adds it only to a name
    // without a dot, so "log.2024" would otherwise become a file no PDF reader offers to open.
    static QString FileNameFor(const QString& chosen);
    // The save dialog of a print to PDF, named `name`: PDF files only.
    static FileDialogState SaveDialog(const QString& name);

    bool Begin() override;
    QPagedPaintDevice& Device() override;
    bool Ok() const override;
    bool Finish() override;
    void Abort() override {}
    QString ErrorString() const override;

private:
    bool Fail(const QString& cause);

    QString FFileName;
    QPageLayout FLayout;
    int FResolution;
    std::unique_ptr<FileReplacer> FFile;
    std::unique_ptr<QIODevice> FStream;  // into FFile
    std::unique_ptr<QPdfWriter> FWriter; // onto FStream; ends before it
    QString FCause;
};
