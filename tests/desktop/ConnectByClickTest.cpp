// The harness itself: a click that xdotool makes through the X server reaches the program's
// toolbar, and the simulated meter's readings then arrive in real time.
#include "tests/desktop/DesktopFixture.h"

#include "meter/records/RecordTable.h"

#include <QToolButton>

namespace {

class ConnectByClickTest : public DesktopFixture {};

TEST_F(ConnectByClickTest, ClickOnConnConnectsAndReadingsArrive) {
    StartOnScreen(MeterModel::C);
    XClick(Button("btnConn"));
    ASSERT_TRUE(WaitForX());
    ASSERT_TRUE(WaitUntil([this] { return window->Link().Connected(); }, 5000));
    EXPECT_TRUE(WaitUntil([this] { return Rows() >= 2; }, 5000)) << Rows();
}

} // namespace
