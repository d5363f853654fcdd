// Every include of the program's sources points down its layers or stays in its own folder: the
// layers of the tree (each uses only those before it), the folders of meter/ (clock at the bottom,
// TMainCore, in meter/ itself, on top) and those of ui/ (seams at the bottom, the window on top;
// folders on one level, such as the LCD panel and the grids, use neither each other).
// Includes name a file's path from the project root, so the first folders of the path say where
// it points; a project header included with angle brackets is checked all the same (the compiler
// finds it through the root on the include path).
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QStringList>
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <ostream>

namespace {

struct LayerCase {
    const char* name;
    // The layers from the bottom up, as folders below Under; "" is Under itself. Folders on one
    // level stand in one entry, parted by blanks.
    QStringList Layers;
    // Where the layers lie: "" the project root, else a folder with its slash.
    QString Under;
};

void PrintTo(const LayerCase& c, std::ostream* os) { *os << c.name; }

// The layer a project path belongs to, or nothing when it lies outside Under.
std::optional<QString> LayerOf(const LayerCase& c, const QString& path) {
    if (!path.startsWith(c.Under))
        return std::nullopt;
    const QString rest = path.mid(c.Under.size());
    return rest.contains(QLatin1Char('/')) ? rest.section(QLatin1Char('/'), 0, 0) : QString();
}

// The level of a layer, or -1 when it is none of them.
int LevelOf(const LayerCase& c, const QString& layer) {
    for (int level = 0; level < c.Layers.size(); ++level)
        if (c.Layers[level].split(QLatin1Char(' ')).contains(layer))
            return level;
    return -1;
}

// The folders of all levels.
QStringList Folders(const LayerCase& c) {
    QStringList all;
    for (const QString& level : c.Layers)
        all << level.split(QLatin1Char(' '));
    return all;
}

// "file:line: include" for each include that points up, sideways or into no layer.
QStringList UpwardIncludes(const LayerCase& c) {
    const QString root = QStringLiteral(QV_SOURCE_DIR "/");
    static const QRegularExpression include(QStringLiteral(R"re(^\s*#\s*include\s*(?:"([^"]+)"|<([^>]+)>))re"));
    static const QStringList projectFolders = {"models/", "meter/", "bridge/", "link/", "ui/", "app/", "tests/",
                                               "bench/"};
    QStringList found;
    const QStringList folders = c.Under.isEmpty() ? Folders(c) : QStringList{c.Under};
    for (const QString& folder : folders) {
        QDirIterator it(root + folder, {"*.h", "*.cpp", "*.c"}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next().mid(root.size());
            const QString fromLayer = *LayerOf(c, path);
            const int from = LevelOf(c, fromLayer);
            QFile file(root + path);
            if (!file.open(QIODevice::ReadOnly)) {
                found << path + QStringLiteral(": unreadable");
                continue;
            }
            int line = 0;
            while (!file.atEnd()) {
                ++line;
                const QRegularExpressionMatch m = include.match(QString::fromUtf8(file.readLine()));
                if (!m.hasMatch())
                    continue;
                const bool quoted = m.capturedLength(1) > 0;
                const QString target = quoted ? m.captured(1) : m.captured(2);
                // <QString>, <vector>: not the project's.
                if (!quoted && std::none_of(projectFolders.begin(), projectFolders.end(),
                                            [&](const QString& f) { return target.startsWith(f); }))
                    continue;
                const std::optional<QString> to = LayerOf(c, target);
                if (!to || *to == fromLayer)
                    continue;
                const int level = LevelOf(c, *to);
                if (from < 0 || level < 0 || level >= from)
                    found << QStringLiteral("%1:%2: %3").arg(path).arg(line).arg(target);
            }
        }
    }
    return found;
}

class IncludeLayersTest : public ::testing::TestWithParam<LayerCase> {};

TEST_P(IncludeLayersTest, NoIncludePointsUp) {
    const QStringList up = UpwardIncludes(GetParam());
    EXPECT_TRUE(up.isEmpty()) << up.join(QLatin1Char('\n')).toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Layers, IncludeLayersTest,
    ::testing::Values(LayerCase{"Tree", {"models", "meter", "bridge", "link", "ui", "app"}, QString()},
                      LayerCase{"Meter",
                                {"clock", "files", "frames", "settings", "charts", "records", "live", "commands", "memory", ""},
                                QStringLiteral("meter/")},
                      LayerCase{"Ui", {"seams", "style printing", "lcd grids charts dialogs", "ribbon", "window"},
                                QStringLiteral("ui/")}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
