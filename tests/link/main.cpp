/*
 * Runs the link tests under a QCoreApplication through the shared test main.
 */
#include "tests/common/QtTestMain.h"

#include <QCoreApplication>
#include <gmock/gmock.h>

QV_TEST_MAIN(QCoreApplication)
