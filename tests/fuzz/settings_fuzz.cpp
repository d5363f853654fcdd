// sys.ini through the settings object, as a program run sees it: the settings object reads the
// file when it is created and writes its three keys when it is destroyed.
//
// Input: byte 0 says which settings the run changes before it ends (bit 0 skip repeated readings,
// bit 1 the interval, bit 2 the duration; the new values come from the bits above), the rest is
// the file.
//
// Invariants besides "no crash":
//   - every line the program does not own comes back byte for byte and in its order, and so does
//     a byte-order mark in front: the program owns only the lines of its three keys in section
//     "sys", a "[sys]" header it adds, and the line ends it writes;
//   - what was written reads back as the values written;
//   - a second run that changes nothing writes the same bytes again.
#include "meter/settings/TPubShareInfo.h"
#include "tests/fuzz/FuzzSupport.h"

#include <QDir>
#include <cstddef>
#include <cstdint>
#include <vector>

using FuzzSupport::Require;

namespace {

// Lines as the ini layout has them: ended by CR LF, CR or LF; a last line without an end counts
// when it is not empty.
std::vector<QByteArray> SplitLines(const QByteArray& bytes) {
    std::vector<QByteArray> lines;
    QByteArray line;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const char c = bytes.at(i);
        if (c == '\r' || c == '\n') {
            lines.push_back(line);
            line.clear();
            if (c == '\r' && i + 1 < bytes.size() && bytes.at(i + 1) == '\n')
                ++i;
        } else {
            line += c;
        }
    }
    if (!line.isEmpty())
        lines.push_back(line);
    return lines;
}

// How a line reads as text. The file may be UTF-8 or an 8-bit code page; a line counts as a header
// or as a key line of the program when it reads so in either, so that the check does not depend
// on which the reader takes.
enum class Reading { Utf8, Latin1 };
constexpr Reading kReadings[] = {Reading::Utf8, Reading::Latin1};

QString Text(const QByteArray& line, Reading r) {
    if (r == Reading::Latin1)
        return QString::fromLatin1(line).trimmed();
    // QString::fromUtf8 drops a byte-order mark in front; in front of a line inside the file it is
    // a character of the line (so "\xEF\xBB\xBF[x]" is no header), as it is to the settings reader.
    const QByteArray bom = QByteArrayLiteral("\xEF\xBB\xBF");
    if (line.startsWith(bom))
        return (QChar(0xFEFF) + QString::fromUtf8(line.mid(bom.size()))).trimmed();
    return QString::fromUtf8(line).trimmed();
}

// Whether the line is a section header, and the section it opens.
bool IsHeader(const QByteArray& line, Reading r, QString* name) {
    const QString t = Text(line, r);
    if (!t.startsWith(QLatin1Char('[')) || !t.contains(QLatin1Char(']')))
        return false;
    *name = t.mid(1, t.indexOf(QLatin1Char(']')) - 1).trimmed();
    return true;
}

bool IsSys(const QString& section) {
    return section.compare(QLatin1String("sys"), Qt::CaseInsensitive) == 0;
}

// Whether the line is "key=value" for one of the program's three keys.
bool IsOwnKeyLine(const QByteArray& line, Reading r) {
    const QString t = Text(line, r);
    const qsizetype eq = t.indexOf(QLatin1Char('='));
    if (eq <= 0)
        return false;
    const QString key = t.left(eq).trimmed();
    for (const char* own : {"ISskipRepeat", "InterVal_Second", "Duration_Minute"})
        if (key.compare(QLatin1String(own), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// The section each line stands in, per reading: true where it is "sys".
class Sections {
public:
    // Moves past the line; returns whether, in some reading, it is a header.
    bool Pass(const QByteArray& line) {
        bool header = false;
        for (Reading r : kReadings) {
            QString name;
            if (IsHeader(line, r, &name)) {
                FSys[static_cast<int>(r)] = IsSys(name);
                header = true;
            }
        }
        return header;
    }
    // Whether the line is a key line of the program inside section sys, in some reading.
    bool OwnKeyInSys(const QByteArray& line) const {
        for (Reading r : kReadings)
            if (FSys[static_cast<int>(r)] && IsOwnKeyLine(line, r))
                return true;
        return false;
    }

private:
    bool FSys[2] = {false, false};
};

// Walks the lines read and the lines written side by side: a line read must come back as it was,
// or, when it is a key line of the program in section sys, with the same bytes up to its "=" and
// a new value. A written line that matches no line read must be a key line of the program in
// section sys, or a "[sys]" header.
// A UTF-8 byte-order mark in front of the file belongs to the file, not to its first line: it
// must stay in front.
void CheckForeignLinesKept(const QByteArray& before, const QByteArray& after) {
    const QByteArray bom = QByteArrayLiteral("\xEF\xBB\xBF");
    Require(before.startsWith(bom) == after.startsWith(bom),
            "the settings writer drops or adds a byte-order mark");
    const qsizetype skip = before.startsWith(bom) ? bom.size() : 0;
    const std::vector<QByteArray> in = SplitLines(before.mid(skip));
    const std::vector<QByteArray> out = SplitLines(after.mid(skip));
    Sections inSections, outSections;
    size_t i = 0, j = 0;
    int changed = 0, headers = 0;
    while (j < out.size()) {
        const QByteArray& o = out[j];
        const bool outHeader = outSections.Pass(o);
        if (i < in.size()) {
            const QByteArray& line = in[i];
            Sections next = inSections;
            const bool header = next.Pass(line);
            if (o == line) {
                inSections = next;
                ++i, ++j;
                continue;
            }
            const qsizetype eq = line.indexOf('=');
            if (!header && eq >= 0 && inSections.OwnKeyInSys(line) && o.startsWith(line.left(eq + 1))) {
                ++changed;
                ++i, ++j;
                continue;
            }
        }
        // A line the program added.
        if (outHeader) {
            QString name;
            Require(IsHeader(o, Reading::Utf8, &name) && IsSys(name),
                    "the settings writer adds a section other than sys");
            ++headers;
        } else {
            Require(outSections.OwnKeyInSys(o),
                    "the settings writer changes or adds a line that is not its own");
            ++changed;
        }
        ++j;
    }
    Require(i == in.size(), "the settings writer drops a line that is not its own");
    Require(changed <= 3 && headers <= 1, "the settings writer writes more than its three keys");
}

struct Values {
    bool skip;
    int interval;
    int duration;
    bool operator==(const Values&) const = default;
};

Values Of(const TPubShareInfo& s) {
    return {s.FiSskipRepeat, s.FInterVal_Second, s.FDuration_Minute};
}

void FailWrite(const QString&) {
    Require(false, "the settings file cannot be written");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1)
        return 0;
    FuzzSupport::EnsureApplication();
    const QString folder = FuzzSupport::ScratchFolder();
    QDir(folder).mkpath(QStringLiteral("SystemIni"));
    const QString fileName = folder + QStringLiteral("/SystemIni/sys.ini");
    const QByteArray before(reinterpret_cast<const char*>(data) + 1, qsizetype(size) - 1);
    FuzzSupport::WriteFile(fileName, before);

    const uint8_t change = data[0];
    Values written{};
    {
        TPubShareInfo settings(QStringLiteral("help.pdf"), folder);
        settings.OnWriteError = FailWrite;
        if (change & 0x01)
            settings.FiSskipRepeat = !settings.FiSskipRepeat;
        if (change & 0x02)
            settings.FInterVal_Second = 1 + (change >> 3);
        if (change & 0x04)
            settings.FDuration_Minute = 40000 - (change >> 3);
        written = Of(settings);
    }
    const QByteArray after = FuzzSupport::ReadFile(fileName);
    CheckForeignLinesKept(before, after);

    {
        TPubShareInfo again(QStringLiteral("help.pdf"), folder);
        again.OnWriteError = FailWrite;
        Require(Of(again) == written, "the settings written do not read back");
    }
    Require(FuzzSupport::ReadFile(fileName) == after, "writing unchanged settings changes the file");
    return 0;
}
