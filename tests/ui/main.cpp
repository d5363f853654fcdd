/*
 * Entry point of the UI tests, expanded from QV_TEST_MAIN given TApplication.
 */
#include "QtTestMain.h"

#include "TApplication.h"
#include <gmock/gmock.h>

QV_TEST_MAIN(TApplication)
