// Test entry for widget-free tests: a QCoreApplication and a private HOME,
// so nothing reads or writes the real user's settings.
#include <QCoreApplication>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "platform/SideBySide.h"
#include "project/ProjectLoadParts.h"

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    QTemporaryDir home;
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/.config")).toUtf8());
    QStandardPaths::setTestModeEnabled(true);
    QCoreApplication app(argc, argv);
    // The helpers of the work done side by side, for the program's life.
    const quib::InstalledSideBySidePool sideBySide;
    // Tests write project files and load them at once; the tests of a file
    // that is still being written set the settling time themselves.
    quib::SetProjectSettleTime(std::chrono::milliseconds(0));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
