#pragma once
// The program's print service: one QPrinter for the whole run, full-page,
// with Qt's print and page set-up dialogs.

#include "platform/PrintService.h"

#include <memory>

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

private:
    std::unique_ptr<QPrinter> printer_;
    QWidget* parent_;
};

} // namespace quib
