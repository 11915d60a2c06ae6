#pragma once
#include <QString>
#include <QTemporaryDir>

namespace quib::test {

// A program folder for one main window: a temporary folder holding this
// build's defprofil.txt and an empty Dokumenty/, as the build stages them.
class ProgramFolder {
public:
    ProgramFolder();
    ProgramFolder(const ProgramFolder&) = delete;
    ProgramFolder& operator=(const ProgramFolder&) = delete;

    // The folder exists and holds both.
    bool isValid() const { return ready_; }
    QString path() const { return dir_.path(); }
    QString filePath(const QString& name) const { return dir_.filePath(name); }

private:
    QTemporaryDir dir_;
    bool ready_ = false;
};

} // namespace quib::test
