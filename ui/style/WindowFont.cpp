#include "ui/style/WindowFont.h"

#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QPainterPath>
#include <QRawFont>
#include <QStringList>
#include <QtEndian>

#include <fontconfig/fontconfig.h>

#include <cmath>
#include <memory>

namespace {

// Where Debian's fonts-wine puts its fonts: a folder that the system's font configuration does not
// list, so that the program has to ask fontconfig about its files itself.
const char* const ReplacementFolder = "/usr/share/wine/fonts";

struct FcConfigFree {
    void operator()(FcConfig* config) const { FcConfigDestroy(config); }
};
struct FcPatternFree {
    void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
};
struct FcObjectSetFree {
    void operator()(FcObjectSet* set) const { FcObjectSetDestroy(set); }
};
struct FcFontSetFree {
    void operator()(FcFontSet* set) const { FcFontSetDestroy(set); }
};

bool Listed() {
    return QFontDatabase::families().contains(WindowFont::Family(), Qt::CaseInsensitive);
}

QByteArray ReadFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The width of the outline of the letter 'l', a plain stem, at 100 pixels.
qreal StemWidth(const QByteArray& font) {
    const QRawFont raw(font, 100);
    if (!raw.isValid())
        return 0;
    const QList<quint32> glyphs = raw.glyphIndexesForString(QStringLiteral("l"));
    return glyphs.isEmpty() ? 0 : raw.pathForGlyph(glyphs.first()).boundingRect().width();
}

// The offset of a table of a TrueType font, or -1 when the font has no such table of at least
// `size` bytes.
qsizetype TableOffset(const QByteArray& font, const char* tag, qsizetype size) {
    const auto* data = reinterpret_cast<const uchar*>(font.constData());
    if (font.size() < 12)
        return -1;
    const int tables = qFromBigEndian<quint16>(data + 4);
    for (int i = 0; i < tables; ++i) {
        const qsizetype record = 12 + 16 * qsizetype(i);
        if (record + 16 > font.size())
            return -1;
        if (font.mid(record, 4) != tag)
            continue;
        const qsizetype offset = qFromBigEndian<quint32>(data + record + 8);
        const qsizetype length = qFromBigEndian<quint32>(data + record + 12);
        return length >= size && offset + size <= font.size() ? offset : -1;
    }
    return -1;
}

// fonts-wine's bold face is bold only in its small bitmaps: its outlines are those of the regular
// face, so text drawn from them comes out as thin as the regular face, only spaced wider. The same
// face with its bold marks taken off and a weight just below bold is still what a bold request
// finds, with the bold face's advances, and the font engine then thickens its outlines itself.
// An empty result when the font is not laid out as expected.
QByteArray WithOutlinesThickened(QByteArray font) {
    const qsizetype head = TableOffset(font, "head", 54);
    const qsizetype os2 = TableOffset(font, "OS/2", 64);
    if (head < 0 || os2 < 0)
        return QByteArray();
    auto* data = reinterpret_cast<uchar*>(font.data());
    constexpr quint16 MacStyleBold = 0x0001;
    constexpr quint16 SelectionItalic = 0x0001, SelectionBold = 0x0020, SelectionRegular = 0x0040;
    const quint16 macStyle = qFromBigEndian<quint16>(data + head + 44);
    qToBigEndian<quint16>(macStyle & ~MacStyleBold, data + head + 44);
    qToBigEndian<quint16>(600, data + os2 + 4); // usWeightClass: the engine thickens below 700
    quint16 selection = qFromBigEndian<quint16>(data + os2 + 62) & ~SelectionBold;
    if (!(selection & SelectionItalic))
        selection |= SelectionRegular;
    qToBigEndian<quint16>(selection, data + os2 + 62);
    return font;
}

void LoadReplacement() {
    const WindowFont::FaceFiles faces = WindowFont::FacesIn(QString::fromLatin1(ReplacementFolder));
    const QByteArray regular = faces.Regular.isEmpty() ? QByteArray() : ReadFile(faces.Regular);
    const QByteArray bold = faces.Bold.isEmpty() ? QByteArray() : ReadFile(faces.Bold);
    if (!regular.isEmpty())
        QFontDatabase::addApplicationFontFromData(regular);
    if (bold.isEmpty())
        return;
    // Only a bold face whose stems are no wider than the regular face's needs its outlines thickened.
    const bool outlinesRegular = StemWidth(bold) <= StemWidth(regular) * 1.05;
    const QByteArray thickened = outlinesRegular ? WithOutlinesThickened(bold) : QByteArray();
    QFontDatabase::addApplicationFontFromData(thickened.isEmpty() ? bold : thickened);
}

} // namespace

namespace WindowFont {

QString Family() {
    return QStringLiteral("Tahoma");
}

FaceFiles FacesIn(const QString& folder) {
    FaceFiles found;
    const QDir dir(folder);
    const QStringList files =
        dir.entryList({QStringLiteral("*.ttf"), QStringLiteral("*.otf"), QStringLiteral("*.ttc")},
                      QDir::Files | QDir::Readable, QDir::Name);
    if (files.isEmpty())
        return found;
    // A configuration of these files alone: nothing of the system's, no cache written for them.
    const std::unique_ptr<FcConfig, FcConfigFree> config(FcConfigCreate());
    for (const QString& file : files)
        FcConfigAppFontAddFile(config.get(), reinterpret_cast<const FcChar8*>(
                                                 QFile::encodeName(dir.filePath(file)).constData()));
    const std::unique_ptr<FcPattern, FcPatternFree> pattern(FcPatternCreate());
    const QByteArray family = Family().toUtf8();
    FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(family.constData()));
    FcPatternAddInteger(pattern.get(), FC_SLANT, FC_SLANT_ROMAN);
    const std::unique_ptr<FcObjectSet, FcObjectSetFree> objects(
        FcObjectSetBuild(FC_FILE, FC_WEIGHT, nullptr));
    const std::unique_ptr<FcFontSet, FcFontSetFree> faces(
        FcFontList(config.get(), pattern.get(), objects.get()));
    // The upright faces nearest to the regular and to the bold weight.
    double regularOff = HUGE_VAL, boldOff = HUGE_VAL;
    for (int i = 0; faces && i < faces->nfont; ++i) {
        FcChar8* file = nullptr;
        double weight = 0;
        if (FcPatternGetString(faces->fonts[i], FC_FILE, 0, &file) != FcResultMatch ||
            FcPatternGetDouble(faces->fonts[i], FC_WEIGHT, 0, &weight) != FcResultMatch)
            continue;
        const QString path = QFile::decodeName(reinterpret_cast<const char*>(file));
        const bool bold = weight >= FC_WEIGHT_DEMIBOLD;
        double& off = bold ? boldOff : regularOff;
        const double distance = std::abs(weight - (bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR));
        if (distance < off) {
            off = distance;
            (bold ? found.Bold : found.Regular) = path;
        }
    }
    return found;
}

bool EnsureLoaded() {
    static const bool usable = [] {
        if (Listed())
            return true;
        LoadReplacement();
        return Listed();
    }();
    return usable;
}

QFont WithPointSize(int points, bool bold) {
    EnsureLoaded();
    QFont f(Family());
    f.setPointSize(points);
    f.setBold(bold);
    return f;
}

QFont WithPixelSize(int pixels, bool bold) {
    EnsureLoaded();
    QFont f(Family());
    f.setPixelSize(pixels);
    f.setBold(bold);
    return f;
}

} // namespace WindowFont
