#pragma once
// The program's file dialogs: QFileDialog, modal over the active window.

#include "platform/FileDialogs.h"

namespace quib {

class QtFileDialogs : public FileDialogs {
public:
    QString GetSaveFileName(const FileDialogRequest& request) override;
    QString GetOpenFileName(const FileDialogRequest& request) override;
};

} // namespace quib
