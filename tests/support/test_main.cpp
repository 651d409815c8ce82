// Shared main of every test program: widgets need a QApplication.
#include "headless.h"

#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    HeadlessEnvironment headless;
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
