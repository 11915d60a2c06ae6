/*
 * Forwards file name requests to the one installed dialog object, or answers with an empty name
 * when there is none.
 */
#include "platform/FileDialogs.h"

namespace quib {

namespace {
FileDialogs* installed = nullptr;
}

FileDialogs* InstallFileDialogs(FileDialogs* dialogs)
{
    // Handed back so that the caller can reinstall it afterwards.
    FileDialogs* previous = installed;
    installed = dialogs;
    return previous;
}

FileDialogs* CurrentFileDialogs()
{
    return installed;
}

QString GetSaveFileName(const FileDialogRequest& request)
{
    return installed ? installed->GetSaveFileName(request) : QString();
}

QString GetOpenFileName(const FileDialogRequest& request)
{
    return installed ? installed->GetOpenFileName(request) : QString();
}

} // namespace quib
