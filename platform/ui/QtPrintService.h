#pragma once
// The program's print service: one QPrinter for the whole run, full-page,
// with Qt's print and page set-up dialogs.

#include "platform/PrintService.h"

#include <memory>

class QPainter;
class QPrinter;
class QWidget;

namespace quib {

class QtPrintService : public PrintService {
public:
    explicit QtPrintService(QWidget* dialogParent = nullptr);
    ~QtPrintService() override;

    PageSetup PrinterPage() const override;
    void SetPrinterOrientation(bool landscape) override;
    bool RunPrintDialog() override;
    bool RunPrinterSetupDialog() override;
    bool Print(const PageDocument& document, int from, int to) override;
    void BeginCommand() override;
    void EndCommand() override;

    // The printer the dialogs set up.
    QPrinter& Printer() const { return *printer_; }

private:
    std::unique_ptr<QPrinter> printer_;
    bool inCommand_ = false;
    // Within a command to a file: the painter on that file, open from the
    // command's first job to its end.
    std::unique_ptr<QPainter> filePainter_;
    QWidget* parent_;
};

} // namespace quib
