// Importing a large table text file through the main window (offscreen, grids and charts shown):
// the longest time the window's event loop does not run while the import goes on (a timer ticking
// every 5 ms measures it), the time of the whole import, and the memory it takes at its peak
// beside the file's size.
//
//   import_bench [--mib=250] [--locale=en_US]
#include "bench/BenchSupport.h"
#include "meter/frames/FrameFields.h"
#include "meter/records/LocaleFormats.h"
#include "meter/records/RecordTable.h"
#include "meter/records/TDMFrm.h"
#include "models/ModelProfile.h"
#include "ui/grids/TGridToolCommands.h"
#include "ui/seams/FileDialogSeam.h"
#include "ui/seams/MessageSeam.h"
#include "ui/window/Program.h"
#include "ui/window/TMainFrm.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLocale>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>

#include <cstdio>
#include <string>

namespace {

// Writes rows of live readings (the program's own file form) until the file has `bytes` bytes.
qint64 WriteFile(const QString& name, qint64 bytes) {
    QFile f(name);
    if (!f.open(QIODevice::WriteOnly))
        return 0;
    // The default locale, which the child process sets from --locale before it writes, so that
    // values and dates are in that locale's format.
    const QLocale l;
    const QDate day(2015, 1, 27);
    // The header row starts the first block; after each write the block is cleared, so the header
    // appears only once.
    QByteArray block = "No\tDateTime\tRangMin\tRangMax\tmainValue\tmainUnit\tauxValue\tauxUnit\tremark\r\n";
    qint64 written = 0, rows = 0;
    while (written < bytes) {
        // Up to 10,000 rows are built per write. The check comes before each row is added, so the
        // last row may take the file a little past `bytes`.
        for (int k = 0; k < 10000 && written + block.size() < bytes; ++k) {
            // Rows are 250 ms apart, four readings a second; the whole days in ms move the date
            // forward and the rest becomes the time of day.
            const qint64 ms = 28263250 + 250 * rows;
            const QString dt = LocaleFormats::DateTimeText(
                {day.addDays(ms / 86400000), QTime::fromMSecsSinceStartOfDay(int(ms % 86400000))});
            // Values run from -6.000 to 5.999, inside the -6 and 6 range columns. For example,
            // with rows = 1: 7919 % 12000 - 6000 = 1919, which gives 1.919.
            const QString value = FrameFields::FormatFixed(((rows * 7919) % 12000 - 6000) / 1000.0, 3, l);
            ++rows;
            // Rows alternate: odd row numbers carry only the main value, and even ones also carry
            // an aux value of 21.5 with its unit.
            block += QString::number(rows).toUtf8() + '\t' + dt.toUtf8() + "\t-6\t6\t" + value.toUtf8() +
                     (rows % 2 ? "\tVDC\t\t\t\r\n"
                               : "\tk\xCE\xA9\t21.5\t\xC2\xB0"
                                 "C\t\r\n");
        }
        if (block.isEmpty())
            break;
        written += f.write(block);
        block.clear();
    }
    // The number of data rows, not bytes; the parent reads it from this process's standard output.
    return rows;
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    qint64 mib = 250;
    QString locale = QStringLiteral("en_US");
    for (const QString& a : app.arguments().mid(1)) {
        if (a.startsWith(QLatin1String("--mib=")))
            mib = a.mid(6).toLongLong();
        else if (a.startsWith(QLatin1String("--locale=")))
            locale = a.mid(9);
    }
    QLocale::setDefault(QLocale(locale));
    // Index 0 is the program's own path, so a real --write is found at 1 or later and must be
    // followed by the file name.
    if (const qsizetype at = app.arguments().indexOf(QStringLiteral("--write"));
        at > 0 && at + 1 < app.arguments().size()) {
        // The child that writes the file, so that the importing process starts with a clean heap.
        std::printf("%lld\n", WriteFile(app.arguments().at(at + 1), mib * 1024 * 1024));
        return 0;
    }
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("big.txt"));
    QProcess writer;
    // Runs this same program again as the writer child, with the same size and locale.
    writer.start(app.applicationFilePath(),
                 {QStringLiteral("--mib=%1").arg(mib), QStringLiteral("--locale=") + locale,
                  QStringLiteral("--write"), file});
    writer.waitForFinished(-1);
    // The row count that the child printed.
    const qint64 rows = writer.readAllStandardOutput().trimmed().toLongLong();
    const qint64 fileBytes = QFile(file).size();

    Program program(ProfileFor(MeterModel::C));
    TMainFrm& w = program.MainFrm();
    w.resize(1280, 800);
    w.show();
    QStringList errors;
    // Messages are answered with OK and their text is kept, so that no dialog stops the import;
    // the first one goes into the report.
    MessageSeam::SetHandler([&](MessageSeam::Kind, const QString&, const QString& text, auto) {
        errors << text;
        return QMessageBox::Ok;
    });
    // Every file dialog is answered with the generated file.
    FileDialogSeam::SetHandler([&](FileDialogSeam::Mode, FileDialogState& state) {
        state.FileName = file;
        return true;
    });
    w.GridTool().ImportWaitMs = 0;
    // Lets the window show and lay itself out before anything is timed.
    for (int i = 0; i < 10; ++i)
        app.processEvents();

    QElapsedTimer clock;
    qint64 last = 0, longest = 0, importNs = 0;
    int ticks = 0;
    bool running = false;
    QTimer tick;
    tick.setInterval(5);
    // Gaps are counted only while the import runs, but `last` is updated on every tick, so the
    // first gap is measured from the start.
    QObject::connect(&tick, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        if (running) {
            longest = std::max(longest, now - last);
            ++ticks;
        }
        last = now;
    });
    // Read before the peak is reset, so peak minus this is what the import added.
    const qint64 rssBefore = StatusBytes("VmRSS:");
    ResetPeak();
    // Started from inside app.exec() so the tick timer is live. The import counts as ended when
    // click() returns.
    QTimer::singleShot(0, [&] {
        clock.start();
        last = 0;
        running = true;
        w.findChild<QToolButton*>(QStringLiteral("spBtnImport"))->click();
        importNs = clock.nsecsElapsed();
        longest = std::max(longest, importNs - last); // the stretch after the last tick
        running = false;
        app.quit();
    });
    tick.start();
    app.exec();
    const qint64 peak = StatusBytes("VmHWM:");

    const RecordTable& t = *w.DMFrm().cds560;
    std::printf("file %.1f MiB, %lld rows (%s)\n", fileBytes / 1048576.0, rows, qPrintable(locale));
    std::printf("import %.2f s, %.0f rows/s; rows in the table %d%s\n", importNs / 1e9,
                rows / (importNs / 1e9), t.RecordCount(),
                errors.isEmpty() ? "" : qPrintable(QStringLiteral("; error: ") + errors.first().left(100)));
    std::printf("longest freeze %.0f ms (%d ticks while importing)\n", longest / 1e6, ticks);
    // Example: 100 MiB before, a 600 MiB peak and a 250 MiB file give 500 MiB above, 2.0 x the
    // file.
    std::printf("peak memory during the import %.0f MiB above the %.0f MiB before (%.1f x the file)\n",
                (peak - rssBefore) / 1048576.0, rssBefore / 1048576.0, double(peak - rssBefore) / fileBytes);
    MessageSeam::SetHandler(nullptr);
    FileDialogSeam::SetHandler(nullptr);
    return 0;
}
