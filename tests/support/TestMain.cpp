/*
 * Test entry point: holds the test environment and sets up child sanitizer report tracking and run
 * folders before any test. The run fails when the folders are missing, or when any child wrote a
 * report, whatever the tests' result.
 */
#include "ChildSanitizerReports.h"
#include "RunFolders.h"
#include "TestEnvironment.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <iostream>

int main(int argc, char** argv)
{
    HoldTestEnvironment();
    const ChildSanitizerReports childReports;
    const RunFolders folders;
    if (!folders.Ready()) {
        std::cerr << "The run's own home and user folders could not be made; no test runs.\n";
        return 1;
    }
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    return childReports.NoneWritten() ? result : 1;
}
