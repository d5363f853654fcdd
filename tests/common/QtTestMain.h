#pragma once

#include <QtGlobal>

// Test binaries that need a Qt application object define their main with this. GUI tests always
// run on the offscreen platform, also when CTest lists them.
#define QV_TEST_MAIN(AppClass)                                                                          \
    int main(int argc, char** argv) {                                                                 \
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))                                           \
            qputenv("QT_QPA_PLATFORM", "offscreen");                                                  \
        AppClass app(argc, argv);                                                                     \
        ::testing::InitGoogleMock(&argc, argv);                                                       \
        return RUN_ALL_TESTS();                                                                       \
    }
