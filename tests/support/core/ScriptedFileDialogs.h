#pragma once
// File dialogs for tests: each dialog takes the next scripted answer (a file
// name, or cancel) and records what it was asked. A dialog with no scripted
// answer fails the running test and is cancelled; answers left unused fail
// the test when the object goes.
//
//   ScriptedFileDialogs dialogs;
//   ScopedFileDialogs install(dialogs);
//   dialogs.AnswerSave(dir.filePath("plan"));

#include "platform/FileDialogs.h"

#include <QList>
#include <QString>

#include <deque>

namespace quib::test {

struct FileDialogCall {
    bool save = false;
    FileDialogRequest request;
};

class ScriptedFileDialogs : public FileDialogs {
public:
    ScriptedFileDialogs() = default;
    ScriptedFileDialogs(const ScriptedFileDialogs&) = delete;
    ScriptedFileDialogs& operator=(const ScriptedFileDialogs&) = delete;
    ~ScriptedFileDialogs() override;

    ScriptedFileDialogs& AnswerSave(const QString& path);
    ScriptedFileDialogs& AnswerOpen(const QString& path);
    ScriptedFileDialogs& CancelSave();
    ScriptedFileDialogs& CancelOpen();

    const QList<FileDialogCall>& Calls() const { return calls_; }
    int PendingAnswers() const { return static_cast<int>(script_.size()); }

    QString GetSaveFileName(const FileDialogRequest& request) override;
    QString GetOpenFileName(const FileDialogRequest& request) override;

private:
    struct Answer {
        bool save = false;
        QString path; // empty: cancelled
    };
    QString Take(bool save, const FileDialogRequest& request);

    QList<FileDialogCall> calls_;
    std::deque<Answer> script_;
};

class ScopedFileDialogs {
public:
    explicit ScopedFileDialogs(FileDialogs& dialogs);
    ~ScopedFileDialogs();
    ScopedFileDialogs(const ScopedFileDialogs&) = delete;
    ScopedFileDialogs& operator=(const ScopedFileDialogs&) = delete;

private:
    FileDialogs* previous_;
};

} // namespace quib::test
