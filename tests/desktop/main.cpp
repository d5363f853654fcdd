/*
 * Declares the desktop tests' entry through QV_TEST_MAIN, given TApplication.
 */
#include "tests/common/QtTestMain.h"

#include "ui/window/TApplication.h"
#include <gmock/gmock.h>

QV_TEST_MAIN(TApplication)
