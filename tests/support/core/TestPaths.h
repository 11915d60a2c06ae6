#pragma once
#include <QString>

namespace quib::test {
// The source tree, for committed test files.
QString SourceDir();
// The staged program folder of this build (defprofil.txt and the folders).
QString ProgramDir();
} // namespace quib::test
