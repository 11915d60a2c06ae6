/*
 * Runs a modal QFileDialog set up from the request and returns the chosen path, or an empty string
 * when it is cancelled; opening and saving differ only in the mode given to Run.
 */
#include "platform/ui/QtFileDialogs.h"

#include <QApplication>
#include <QFileDialog>

namespace quib {

namespace {

QString Run(const FileDialogRequest& request, QFileDialog::AcceptMode mode)
{
    QFileDialog dialog(QApplication::activeWindow(), request.title, request.folder, request.filter);
    dialog.setAcceptMode(mode);
    // Opening asks for a file that exists; saving also takes a name not there yet.
    dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    if (!request.defaultSuffix.isEmpty())
        dialog.setDefaultSuffix(request.defaultSuffix);
    if (mode == QFileDialog::AcceptSave && !request.confirmOverwrite)
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
    if (dialog.exec() != QDialog::Accepted)
        return {};
    const QStringList files = dialog.selectedFiles();
    // Qt's paths use forward slashes, so they are turned into the platform's own form.
    return files.isEmpty() ? QString() : QDir::toNativeSeparators(files.first());
}

} // namespace

QString QtFileDialogs::GetSaveFileName(const FileDialogRequest& request)
{
    return Run(request, QFileDialog::AcceptSave);
}

QString QtFileDialogs::GetOpenFileName(const FileDialogRequest& request)
{
    return Run(request, QFileDialog::AcceptOpen);
}

} // namespace quib
