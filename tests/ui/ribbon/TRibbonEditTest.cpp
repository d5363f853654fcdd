// The ribbon's edit item with a key filter: every character a key brings goes through the filter,
// and a key is dropped whole when the filter refuses any of them.
#include "ui/ribbon/TRibbonEdit.h"

#include <QApplication>
#include <QKeyEvent>
#include <gtest/gtest.h>

namespace {

struct KeyCase {
    const char* what;
    QString keyText; // what one key press brings
    QString after;   // the edit's text after it, from "1"
};

void PrintTo(const KeyCase& c, std::ostream* os) {
    *os << c.what;
}

class RibbonEditKey : public ::testing::TestWithParam<KeyCase> {};

TEST_P(RibbonEditKey, EveryCharacterOfTheKeyPassesTheFilter) {
    const KeyCase c = GetParam();
    TRibbonEdit edit(QStringLiteral("edit"));
    edit.KeyPress = [](QChar key) { return key.isDigit() && key.unicode() < 128 ? key : QChar(0); };
    edit.setText(QStringLiteral("1"));
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, c.keyText);
    QApplication::sendEvent(&edit, &press);
    EXPECT_EQ(edit.text(), c.after) << c.what;

    // Without a filter the edit takes whatever is typed.
    TRibbonEdit open(QStringLiteral("open"));
    open.setText(QStringLiteral("1"));
    QApplication::sendEvent(&open, &press);
    EXPECT_EQ(open.text(), QStringLiteral("1") + c.keyText) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Keys, RibbonEditKey,
    ::testing::Values(KeyCase{"a digit", QStringLiteral("5"), QStringLiteral("15")},
                      KeyCase{"a letter", QStringLiteral("a"), QStringLiteral("1")},
                      KeyCase{"two digits from one key", QStringLiteral("55"), QStringLiteral("155")},
                      KeyCase{"a digit and a letter from one key", QStringLiteral("5a"), QStringLiteral("1")},
                      KeyCase{"a letter and a digit from one key", QStringLiteral("a5"), QStringLiteral("1")},
                      KeyCase{"a digit beyond 16 bits (two halves)", QString::fromUcs4(U"\U0001D7D8"),
                              QStringLiteral("1")}));

} // namespace
