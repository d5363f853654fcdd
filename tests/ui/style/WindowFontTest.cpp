// The window font's faces are found by what they are, as fontconfig reads them, not by the names of
// their files.
#include "ui/style/WindowFont.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <vector>

namespace {

// The replacement faces that Debian's fonts-wine installs, and a bold face of another family.
const char* const kRegular = "/usr/share/wine/fonts/tahoma.ttf";
const char* const kBold = "/usr/share/wine/fonts/tahomabd.ttf";
const char* const kOtherBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

struct FolderCase {
    const char* what;
    std::vector<std::pair<const char*, const char*>> files; // source (nullptr: not a font), name
    const char* regular;                                    // expected file name, "" for none
    const char* bold;
};

class WindowFontFaces : public ::testing::TestWithParam<FolderCase> {};

// Each case copies real faces into a fresh folder under names chosen to mislead, so a face found
// by its file name rather than by its contents fails the case.
TEST_P(WindowFontFaces, FoundByWhatTheyAre) {
    // Checked first, so a missing system font fails with the package to install rather than as a
    // wrong face.
    for (const char* font : {kRegular, kBold, kOtherBold})
        ASSERT_TRUE(QFile::exists(QString::fromLatin1(font)))
            << font << " is missing (Debian: fonts-wine, fonts-dejavu-core)";
    const FolderCase c = GetParam();
    QTemporaryDir dir;
    for (const auto& [source, name] : c.files) {
        const QString target = dir.filePath(QString::fromLatin1(name));
        if (source) {
            ASSERT_TRUE(QFile::copy(QString::fromLatin1(source), target));
        } else {
            // A null source makes a file that looks like a font by its extension but holds plain
            // text; FacesIn is expected to pass over it.
            QFile junk(target);
            ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
            junk.write("not a font at all");
        }
    }
    const WindowFont::FaceFiles faces = WindowFont::FacesIn(dir.path());
    auto expected = [&dir](const char* name) {
        // An empty expected name stands for no face found and maps to an empty QString, never to a
        // path inside the folder.
        return *name ? dir.filePath(QString::fromLatin1(name)) : QString();
    };
    EXPECT_EQ(faces.Regular, expected(c.regular)) << c.what;
    EXPECT_EQ(faces.Bold, expected(c.bold)) << c.what;
}

// In "renamed", the bold face of another family comes first as "0.ttf", and the regular face
// carries an upper-case extension. In "the regular face only", the regular face sits under the
// bold face's installed name.
INSTANTIATE_TEST_SUITE_P(
    Folders, WindowFontFaces,
    ::testing::Values(
        FolderCase{"renamed",
                   {{kOtherBold, "0.ttf"}, {kBold, "a.ttf"}, {kRegular, "b.TTF"}, {nullptr, "c.ttf"}},
                   "b.TTF",
                   "a.ttf"},
        FolderCase{"as installed",
                   {{kRegular, "tahoma.ttf"}, {kBold, "tahomabd.ttf"}},
                   "tahoma.ttf",
                   "tahomabd.ttf"},
        FolderCase{"the regular face only", {{kRegular, "tahomabd.ttf"}}, "tahomabd.ttf", ""},
        FolderCase{"the bold face only", {{kBold, "tahoma.ttf"}}, "", "tahoma.ttf"},
        FolderCase{"another family", {{kOtherBold, "tahomabd.ttf"}, {nullptr, "tahoma.ttf"}}, "", ""},
        FolderCase{"an empty folder", {}, "", ""}),
    [](const auto& info) { return std::to_string(info.index); });

// A folder that does not exist yields two empty paths.
TEST(WindowFontFaces, NoFolderNoFaces) {
    const WindowFont::FaceFiles faces = WindowFont::FacesIn(QStringLiteral("/nonexistent/qv560/fonts"));
    EXPECT_TRUE(faces.Regular.isEmpty());
    EXPECT_TRUE(faces.Bold.isEmpty());
}

} // namespace
