#pragma once
// What a test of a window that runs like the program needs around it: a
// program folder of its own, settings in memory and scripted messages and
// file dialogs, each installed for as long as the test runs.

#include "support/core/MemorySettings.h"
#include "support/core/ProgramFolder.h"
#include "support/core/ScriptedFileDialogs.h"
#include "support/core/ScriptedMessages.h"

namespace quib::test {

struct ProgramSeams {
    ProgramFolder folder;
    MemorySettings settings;
    ScopedSettingsStore installSettings{settings};
    ScriptedMessageService messages;
    ScopedMessageService installMessages{messages};
    ScriptedFileDialogs dialogs;
    ScopedFileDialogs installDialogs{dialogs};
};

} // namespace quib::test
