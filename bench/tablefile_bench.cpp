// Saving and importing a day of readings (345,600 rows, 4 a second) as a table text file, in
// several locales, beside Python 3's csv module doing the same work on the same file:
//   save:   our TableTextFile::Save of the table, against csv.writer writing the same rows, once
//           formatting the values (str() of the numbers, strftime of the dates) and once writing
//           the texts as read;
//   import: our import (file read, every field converted, rows and chart points made), against
//           csv.reader reading the file and parsing No, RangMin, RangMax (int), DateTime
//           (strptime) and mainValue (float).
// Prints rows per second (the best of three runs of each) and the ratio ours / Python's (above 1:
// we are faster). The ratio for the save is taken against the faster of Python's two writes.
//
//   tablefile_bench [--rows=N] [--locales=C,en_US,...]
#include "meter/charts/RecordChart.h"
#include "meter/frames/FrameFields.h"
#include "meter/records/LocaleFormats.h"
#include "meter/records/RecordImporter.h"
#include "meter/records/RecordTable.h"
#include "meter/records/RecordTableError.h"
#include "meter/records/TDMFrm.h"
#include "meter/records/TableTextFile.h"
#include "meter/records/TableTextReader.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <cstdio>

namespace {

constexpr qint64 MsPerDay = 86400000;

// The table a day of live readings leaves: No, the PC's time every 250 ms from 07:51:03.250 (so
// one row falls on 00:00:00.250 and is written without its time), the range, a value with three
// decimals in the locale's form, units with non-ASCII letters, an aux value on every other row.
void Fill(RecordTable& t, int rows) {
    const QLocale l;
    const QString units[] = {QStringLiteral("VDC"), QString::fromUtf8("kΩ"), QString::fromUtf8("°C")};
    const qint64 startDay = QDate(2015, 1, 27).toJulianDay();
    const qint64 startMs = QTime(7, 51, 3, 250).msecsSinceStartOfDay();
    const int no = t.FieldIndex(QStringLiteral("No")), dt = t.FieldIndex(QStringLiteral("DateTime"));
    const int lo = t.FieldIndex(QStringLiteral("RangMin")), hi = t.FieldIndex(QStringLiteral("RangMax"));
    const int mv = t.FieldIndex(QStringLiteral("mainValue")), mu = t.FieldIndex(QStringLiteral("mainUnit"));
    const int av = t.FieldIndex(QStringLiteral("auxValue")), au = t.FieldIndex(QStringLiteral("auxUnit"));
    t.DisableControls();
    for (int i = 0; i < rows; ++i) {
        t.Append();
        const qint64 ms = startMs + 250LL * i;
        t.SetInteger(no, i + 1);
        t.SetDateTime(dt, {QDate::fromJulianDay(startDay + ms / MsPerDay),
                           QTime::fromMSecsSinceStartOfDay(static_cast<int>(ms % MsPerDay))});
        t.SetInteger(lo, -6);
        t.SetInteger(hi, 6);
        t.SetText(mv, FrameFields::FormatFixed(((i * 7919LL) % 12000 - 6000) / 1000.0, 3, l));
        t.SetText(mu, units[i % 3]);
        if (i % 2 == 0) {
            t.SetText(av, FrameFields::FormatFixed(21.5 + (i % 10) / 10.0, 1, l));
            t.SetText(au, units[2]);
        }
        t.Post();
    }
    t.EnableControls();
}

// A Qt date or time format as Python's strptime (read) and strftime (write, glibc's "%-d" for
// fields without leading zeros) formats.
struct PyFormats {
    QString Read, Write;
};

PyFormats PythonFormats(const QString& format) {
    PyFormats f;
    const bool hasAmPm = format.contains(QLatin1Char('A')) || format.contains(QLatin1Char('a'));
    for (qsizetype i = 0; i < format.size();) {
        const QChar c = format.at(i);
        qsizetype run = 1;
        while (i + run < format.size() && format.at(i + run) == c)
            ++run;
        auto add = [&](const char* read, const char* write) {
            f.Read += QLatin1String(read);
            f.Write += QLatin1String(write);
        };
        if (c == QLatin1Char('\'')) {
            const qsizetype end = format.indexOf(QLatin1Char('\''), i + 1);
            const QString lit = format.mid(i + 1, (end < 0 ? format.size() : end) - i - 1);
            f.Read += lit;
            f.Write += lit;
            i = end < 0 ? format.size() : end + 1;
            continue;
        }
        switch (c.unicode()) {
        case 'd':
            run == 1 ? add("%d", "%-d") : add("%d", "%d");
            break;
        case 'M':
            run == 1   ? add("%m", "%-m")
            : run == 2 ? add("%m", "%m")
            : run == 3 ? add("%b", "%b")
                       : add("%B", "%B");
            break;
        case 'y':
            run == 2 ? add("%y", "%y") : add("%Y", "%Y");
            break;
        case 'h':
            if (hasAmPm)
                run == 1 ? add("%I", "%-I") : add("%I", "%I");
            else
                run == 1 ? add("%H", "%-H") : add("%H", "%H");
            break;
        case 'H':
            run == 1 ? add("%H", "%-H") : add("%H", "%H");
            break;
        case 'm':
            run == 1 ? add("%M", "%-M") : add("%M", "%M");
            break;
        case 's':
            run == 1 ? add("%S", "%-S") : add("%S", "%S");
            break;
        case 'A':
        case 'a':
            add("%p", "%p");
            run = (i + 1 < format.size() &&
                   (format.at(i + 1) == QLatin1Char('P') || format.at(i + 1) == QLatin1Char('p')))
                      ? 2
                      : 1;
            break;
        case '%':
            add("%%", "%%");
            break;
        default:
            f.Read += QString(run, c);
            f.Write += QString(run, c);
            break;
        }
        i += run;
    }
    return f;
}

struct Result {
    double Save = 0, Import = 0, PyRead = 0, PyWrite = 0, PyWriteTexts = 0;
    bool ImportOk = false, SameFile = false;
    QString Error;
};

Result RunLocale(const QString& name, int rows, const QString& script) {
    Result r;
    QLocale::setDefault(QLocale(name));
    const QLocale l;
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("day.txt"));
    // The best of three runs of each, as for Python.
    {
        TDMFrm dm(true);
        Fill(*dm.cds560, rows);
        for (int run = 0; run < 3; ++run) {
            QElapsedTimer t;
            t.start();
            if (!TableTextFile::Save(*dm.cds560, file)) {
                r.Error = QStringLiteral("save failed");
                return r;
            }
            const double s = t.nsecsElapsed() / 1e9;
            r.Save = run == 0 ? s : std::min(r.Save, s);
        }
    }
    for (int run = 0; run < 3; ++run) {
        TDMFrm dm(true);
        RecordChart chart;
        RecordImporter imp;
        imp.cds560 = dm.cds560;
        imp.cds_2 = dm.cds_2;
        imp.cht2 = &chart;
        QElapsedTimer t;
        t.start();
        try {
            TableTextReader reader(file);
            imp.Import(reader);
            const double s = t.nsecsElapsed() / 1e9;
            r.Import = run == 0 ? s : std::min(r.Import, s);
            r.ImportOk = dm.cds560->RecordCount() == rows && chart.Series().Count() == rows;
            if (!r.ImportOk)
                r.Error = QStringLiteral("imported %1 rows").arg(dm.cds560->RecordCount());
        } catch (const RecordTableError& e) {
            r.Error = e.Message();
        }
        if (!r.ImportOk)
            break;
    }

    // Python: the same file, the locale's forms as strptime/strftime formats and text mappings.
    const QString date = LocaleFormats::ShortDateFormat(), time = LocaleFormats::LongTimeFormat();
    const PyFormats d = PythonFormats(date), dtf = PythonFormats(date + QLatin1Char(' ') + time);
    QJsonObject toAscii, fromAscii;
    const QString zero = l.zeroDigit();
    if (zero != QLatin1String("0")) {
        for (int k = 0; k < 10; ++k) {
            QString digit = zero;
            digit[digit.size() - 1] = QChar(digit.back().unicode() + k);
            toAscii[digit] = QString::number(k);
            fromAscii[QString::number(k)] = digit;
        }
    }
    if (time.contains(QLatin1Char('A')) || time.contains(QLatin1Char('a'))) {
        const QString am = l.toString(QTime(1, 0), QStringLiteral("AP")),
                      pm = l.toString(QTime(13, 0), QStringLiteral("AP"));
        if (am != QLatin1String("AM")) {
            toAscii[am] = QStringLiteral("AM");
            fromAscii[QStringLiteral("AM")] = am;
        }
        if (pm != QLatin1String("PM")) {
            toAscii[pm] = QStringLiteral("PM");
            fromAscii[QStringLiteral("PM")] = pm;
        }
    }
    QJsonObject job{{"file", file},
                     {"out", dir.filePath(QStringLiteral("py.txt"))},
                     {"strptime", dtf.Read},
                     {"strptime_date", d.Read},
                     {"strftime", dtf.Write},
                     {"strftime_date", d.Write},
                     {"to_ascii", toAscii},
                     {"from_ascii", fromAscii},
                     {"decimal", l.decimalPoint()}};
    QFile jobFile(dir.filePath(QStringLiteral("job.json")));
    if (!jobFile.open(QIODevice::WriteOnly)) {
        r.Error = QStringLiteral("no job file");
        return r;
    }
    jobFile.write(QJsonDocument(job).toJson());
    jobFile.close();
    QProcess py;
    py.start(QStringLiteral("python3"), {script, jobFile.fileName()});
    if (!py.waitForFinished(600000) || py.exitCode() != 0) {
        r.Error += QStringLiteral(" python: ") + QString::fromUtf8(py.readAllStandardError()).trimmed();
        return r;
    }
    const QJsonObject out = QJsonDocument::fromJson(py.readAllStandardOutput()).object();
    r.PyRead = out.value(QStringLiteral("read_s")).toDouble();
    r.PyWrite = out.value(QStringLiteral("write_s")).toDouble();
    r.PyWriteTexts = out.value(QStringLiteral("write_texts_s")).toDouble();

    // Python's formatted write must give our file (without a byte-order mark), or it did other work.
    QFile ours(file), theirs(dir.filePath(QStringLiteral("py.txt")));
    if (ours.open(QIODevice::ReadOnly) && theirs.open(QIODevice::ReadOnly)) {
        QByteArray a = ours.readAll();
        if (a.startsWith("\xEF\xBB\xBF"))
            a.remove(0, 3);
        r.SameFile = a == theirs.readAll();
    }
    return r;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    int rows = 345600;
    QStringList locales{"C", "en_US", "de_DE", "fi_FI", "ru_RU", "zh_CN", "ko_KR", "ar_EG", "fa_IR"};
    for (const QString& a : app.arguments().mid(1)) {
        if (a.startsWith(QLatin1String("--rows=")))
            rows = a.mid(7).toInt();
        else if (a.startsWith(QLatin1String("--locales=")))
            locales = a.mid(10).split(QLatin1Char(','));
    }
    const QString script = QStringLiteral(QV_BENCH_DIR "/tablefile_python.py");
    std::printf("%d rows per file; rows/s (ratio = ours / Python)\n", rows);
    std::printf("%-6s %12s %12s %12s %7s | %12s %12s %7s | %s\n", "locale", "save", "py write", "py texts",
                "ratio", "import", "py read", "ratio", "python's file");
    for (const QString& name : locales) {
        const Result r = RunLocale(name, rows, script);
        const double pyWrite = r.PyWriteTexts > 0 && r.PyWriteTexts < r.PyWrite ? r.PyWriteTexts : r.PyWrite;
        auto rate = [rows](double s) { return s > 0 ? rows / s : 0.0; };
        std::printf(
            "%-6s %12.0f %12.0f %12.0f %7.2f | %12.0f %12.0f %7.2f | %s%s\n", qPrintable(name), rate(r.Save),
            rate(r.PyWrite), rate(r.PyWriteTexts), pyWrite > 0 && r.Save > 0 ? pyWrite / r.Save : 0.0,
            r.ImportOk ? rate(r.Import) : 0.0, rate(r.PyRead),
            r.ImportOk && r.PyRead > 0 ? r.PyRead / r.Import : 0.0, r.SameFile ? "same" : "differs",
            r.Error.isEmpty() ? "" : qPrintable(QStringLiteral("  (") + r.Error.left(80) + QLatin1Char(')')));
        std::fflush(stdout);
    }
    return 0;
}
