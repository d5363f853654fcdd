#include "QtTestMain.h"

#include <QApplication>
#include <gmock/gmock.h>

QV_TEST_MAIN(QApplication)
