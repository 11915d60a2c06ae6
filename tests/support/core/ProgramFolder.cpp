/*
 * Stages a temporary program folder and records whether that worked.
 */
#include "support/core/ProgramFolder.h"

#include "support/core/TestPaths.h"

#include <QDir>
#include <QFile>

namespace quib::test {

ProgramFolder::ProgramFolder()
{
    // Each step runs only if the one before succeeded.
    ready_ = dir_.isValid()
        && QFile::copy(ProgramDir() + QStringLiteral("/defprofil.txt"), dir_.filePath(QStringLiteral("defprofil.txt")))
        && QDir(dir_.path()).mkdir(QStringLiteral("Dokumenty"));
}

} // namespace quib::test
