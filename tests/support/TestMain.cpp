#include "ChildSanitizerReports.h"

#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    const ChildSanitizerReports childReports;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    return childReports.NoneWritten() ? result : 1;
}
