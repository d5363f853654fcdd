/*
 * Tests how FileDialogState picks an extension from a "name|pattern|name|pattern" filter and a
 * 1-based filter index. It gives the extension of the chosen filter's pattern. When that pattern
 * names no single extension, or the index is 0 or past the last filter, it falls back to the
 * default "txt". The data module's own save and open dialogs are checked to offer txt and xls.
 */
#include "meter/records/FileDialogState.h"
#include "meter/records/TDMFrm.h"

#include <gtest/gtest.h>

namespace {

struct ExtensionCase {
    const char* filter;
    int index;
    const char* extension;
};

class FileDialogExtension : public ::testing::TestWithParam<ExtensionCase> {};

// A name typed without an extension gets the one of the filter chosen; a filter that names no
// single extension leaves the dialog's default.
TEST_P(FileDialogExtension, FollowsTheChosenFilter) {
    // The second argument is the default that every fallback case expects. The same index goes
    // both to the state and to ExtensionFor.
    const FileDialogState state{"dlg", "txt", GetParam().filter, QString(), GetParam().index};
    EXPECT_EQ(state.ExtensionFor(GetParam().index), GetParam().extension)
        << GetParam().filter << " #" << GetParam().index;
}

// "*.xml;*.XML" still counts as one extension, because the two patterns differ only in case.
// "*.*", "*" and "log*.t?t" fall back to the default.
INSTANTIATE_TEST_SUITE_P(
    Filters, FileDialogExtension,
    ::testing::Values(ExtensionCase{"TXT 文件(*.txt)|*.txt|EXCEL文件(*.xls)|*.xls", 1, "txt"},
                      ExtensionCase{"TXT 文件(*.txt)|*.txt|EXCEL文件(*.xls)|*.xls", 2, "xls"},
                      ExtensionCase{"BMP|*.bmp", 1, "bmp"}, ExtensionCase{"XML|*.xml;*.XML", 1, "xml"},
                      ExtensionCase{"All|*.*", 1, "txt"}, ExtensionCase{"All|*", 1, "txt"},
                      ExtensionCase{"Logs|log*.t?t", 1, "txt"}, ExtensionCase{"BMP|*.bmp", 2, "txt"},
                      ExtensionCase{"BMP|*.bmp", 0, "txt"}, ExtensionCase{"", 1, "txt"}));

TEST(FileDialogState, TheDataModulesDialogsOfferTheirOwnExtensions) {
    const TDMFrm dm(true);
    EXPECT_EQ(dm.dlgSave1.ExtensionFor(1), "txt");
    EXPECT_EQ(dm.dlgSave1.ExtensionFor(2), "xls");
    EXPECT_EQ(dm.dlgOpen1.ExtensionFor(2), "xls");
}

} // namespace
