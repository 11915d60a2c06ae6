/*
 * Answers save and open file dialogs from one first-in, first-out queue shared by both kinds, so a
 * test scripts its answers in the order the dialogs will come. Both dialog entry points go through
 * Take, which records the request before it looks at the queue, so calls that fail are recorded
 * too. The scoped installer swaps itself in on construction and puts the earlier dialogs back on
 * destruction, so nested scopes must end in reverse order.
 */
#include "support/core/ScriptedFileDialogs.h"

#include <gtest/gtest.h>

namespace quib::test {

ScriptedFileDialogs::~ScriptedFileDialogs()
{
    if (!script_.empty())
        ADD_FAILURE() << script_.size() << " scripted file dialog answer(s) were never used";
}

ScriptedFileDialogs& ScriptedFileDialogs::AnswerSave(const QString& path)
{
    script_.push_back({true, path});
    return *this;
}

ScriptedFileDialogs& ScriptedFileDialogs::AnswerOpen(const QString& path)
{
    script_.push_back({false, path});
    return *this;
}

ScriptedFileDialogs& ScriptedFileDialogs::CancelSave()
{
    script_.push_back({true, {}});
    return *this;
}

ScriptedFileDialogs& ScriptedFileDialogs::CancelOpen()
{
    script_.push_back({false, {}});
    return *this;
}

QString ScriptedFileDialogs::Take(bool save, const FileDialogRequest& request)
{
    calls_.append({save, request});
    const char* kind = save ? "save" : "open";
    if (script_.empty()) {
        ADD_FAILURE() << "unexpected " << kind << " dialog: " << request.title.toStdString();
        return {};
    }
    const Answer answer = script_.front();
    // The answer is used up before its kind is checked: with a save and then an open answer
    // scripted, two open dialogs fail once and the second still gets its path.
    script_.pop_front();
    if (answer.save != save) {
        ADD_FAILURE() << "a " << kind << " dialog came where the script expected another kind: "
                      << request.title.toStdString();
        return {};
    }
    return answer.path;
}

QString ScriptedFileDialogs::GetSaveFileName(const FileDialogRequest& request)
{
    return Take(true, request);
}

QString ScriptedFileDialogs::GetOpenFileName(const FileDialogRequest& request)
{
    return Take(false, request);
}

ScopedFileDialogs::ScopedFileDialogs(FileDialogs& dialogs)
    : previous_(InstallFileDialogs(&dialogs))
{
}

ScopedFileDialogs::~ScopedFileDialogs()
{
    InstallFileDialogs(previous_);
}

} // namespace quib::test
