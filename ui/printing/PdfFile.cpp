#include "ui/printing/PdfFile.h"

#include "meter/files/FileReplacer.h"

#include <QDir>
#include <QIODevice>
#include <QPdfWriter>
#include <QPrinter>

namespace {

// What the PDF writer writes, handed to the file writer in large pieces: the writer writes many
// small ones, each of which would otherwise be a system call.
class ReplacerStream : public QIODevice {
public:
    explicit ReplacerStream(FileReplacer& file) : FFile(file) {
        open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    }

    // Hands on what is held; false once anything could not be written.
    bool Flush() {
        if (!FFailed && !FHeld.isEmpty())
            FFailed = !FFile.Write(FHeld);
        FHeld.clear();
        return !FFailed;
    }
    bool Failed() const { return FFailed; }
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 size) override {
        if (FFailed)
            return -1;
        FHeld.append(data, size);
        if (FHeld.size() >= Piece && !Flush())
            return -1;
        return size;
    }

private:
    static constexpr qsizetype Piece = 256 * 1024;
    FileReplacer& FFile;
    QByteArray FHeld;
    bool FFailed = false;
};

} // namespace

PdfFile::PdfFile(const QString& fileName, const QPrinter& like)
    : FFileName(fileName), FLayout(like.pageLayout()), FResolution(like.resolution()) {}

QString PdfFile::FileNameFor(const QString& chosen) {
    if (chosen.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive))
        return chosen;
    return chosen + QStringLiteral(".pdf");
}

FileDialogState PdfFile::SaveDialog(const QString& name) {
    FileDialogState dialog;
    dialog.Name = name;
    dialog.DefaultExt = QStringLiteral("pdf");
    dialog.Filter = QStringLiteral("PDF files|*.pdf");
    return dialog;
}

PdfFile::~PdfFile() {
    FWriter.reset();
    FStream.reset();
    FFile.reset(); // removes a new file not moved in
}

bool PdfFile::Fail(const QString& cause) {
    FCause = cause;
    return false;
}

bool PdfFile::Begin() {
    FFile = std::make_unique<FileReplacer>(FFileName);
    if (!FFile->Open())
        return Fail(FFile->ErrorString());
    FStream = std::make_unique<ReplacerStream>(*FFile);
    FWriter = std::make_unique<QPdfWriter>(FStream.get());
    FWriter->setResolution(FResolution);
    FWriter->setPageLayout(FLayout);
    return true;
}

QPagedPaintDevice& PdfFile::Device() {
    return *FWriter;
}

bool PdfFile::Ok() const {
    return FCause.isEmpty() && !(FStream && static_cast<ReplacerStream&>(*FStream).Failed());
}

bool PdfFile::Finish() {
    if (!FFile || !FStream)
        return Fail(QStringLiteral("Not begun"));
    if (!static_cast<ReplacerStream&>(*FStream).Flush() || !FFile->Commit())
        return Fail(FFile->ErrorString());
    return true;
}

QString PdfFile::ErrorString() const {
    QString cause = FCause;
    if (cause.isEmpty() && FFile)
        cause = FFile->ErrorString();
    // The file took every byte it was given: the PDF writer (or the painter on it) failed, and Qt
    // says no more of why.
    if (cause.isEmpty())
        cause = QStringLiteral("The PDF writer could not make the pages");
    return QStringLiteral("Cannot write %1: %2").arg(QDir::toNativeSeparators(FFileName), cause);
}
