/*
 * Turns two folder paths fixed at compile time into strings.
 */
#include "support/core/TestPaths.h"

namespace quib::test {
QString SourceDir() { return QStringLiteral(QUIB_SOURCE_DIR); }
QString ProgramDir() { return QStringLiteral(QUIB_PROGRAM_DIR); }
} // namespace quib::test
