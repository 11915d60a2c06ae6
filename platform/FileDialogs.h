#pragma once
// The common file dialogs behind an interface, so the commands that ask for a
// file name can be driven by a script in tests. The program installs the
// dialog one; an empty result means cancelled.

#include <QString>

namespace quib {

struct FileDialogRequest {
    QString title;
    QString filter;        // Qt form: "Plan lekcji (*.fpl)"
    QString folder;        // the folder the dialog opens in
    QString defaultSuffix; // appended by the dialog to a name typed without one
    bool confirmOverwrite = true; // save dialogs: ask before replacing a file
};

class FileDialogs {
public:
    virtual ~FileDialogs() = default;
    virtual QString GetSaveFileName(const FileDialogRequest& request) = 0;
    virtual QString GetOpenFileName(const FileDialogRequest& request) = 0;
};

// Installs the dialogs (not owned); returns the ones installed before.
FileDialogs* InstallFileDialogs(FileDialogs* dialogs);
FileDialogs* CurrentFileDialogs();

// Through the installed dialogs; cancelled (empty) when none is installed.
QString GetSaveFileName(const FileDialogRequest& request);
QString GetOpenFileName(const FileDialogRequest& request);

} // namespace quib
