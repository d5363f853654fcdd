// Every include of the program's sources points down its layers or stays in its own folder: the
// layers of the tree (each uses only those before it) and the folders of meter/ (frames at the
// bottom, TMainCore, in meter/ itself, on top). Includes name a file's path from the project root,
// so the first folders of the path say where it points.
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QStringList>
#include <gtest/gtest.h>

#include <optional>
#include <ostream>

namespace {

struct LayerCase {
    const char* name;
    // The layers from the bottom up, as folders below Under; "" is Under itself.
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

// "file:line: include" for each include that points up or into no layer.
QStringList UpwardIncludes(const LayerCase& c) {
    const QString root = QStringLiteral(QV_SOURCE_DIR "/");
    static const QRegularExpression include(QStringLiteral(R"re(^\s*#\s*include\s*"([^"]+)")re"));
    QStringList found;
    const QStringList folders = c.Under.isEmpty() ? c.Layers : QStringList{c.Under};
    for (const QString& folder : folders) {
        QDirIterator it(root + folder, {"*.h", "*.cpp", "*.c"}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next().mid(root.size());
            const int from = c.Layers.indexOf(*LayerOf(c, path));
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
                const std::optional<QString> to = LayerOf(c, m.captured(1));
                if (to && (from < 0 || c.Layers.indexOf(*to) < 0 || c.Layers.indexOf(*to) > from))
                    found << QStringLiteral("%1:%2: %3").arg(path).arg(line).arg(m.captured(1));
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
                                QStringLiteral("meter/")}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
