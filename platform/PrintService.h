#pragma once
// Print jobs. The print page runs the printer's dialogs and prints pages of
// its document through this seam: the program's service drives a real
// printer with Qt's dialogs, the PDF service writes each job to a file, and
// tests count jobs with a fake.

#include "platform/PageDocument.h"

#include <QList>
#include <QString>

namespace quib {

class PrintService {
public:
    virtual ~PrintService() = default;
    // The printer's page: paper, orientation and unprintable offsets.
    virtual PageSetup PrinterPage() const = 0;
    // The preview's orientation given to the printer before its dialogs.
    virtual void SetPrinterOrientation(bool landscape) = 0;
    // The standard print dialog; false when cancelled.
    virtual bool RunPrintDialog() = 0;
    // The standard printer set-up dialog; false when cancelled.
    virtual bool RunPrinterSetupDialog() = 0;
    // Pages from..to (1-based, inclusive) of the document as one job titled
    // with the document's title. False when the job could not be started.
    virtual bool Print(const PageDocument& document, int from, int to) = 0;
    // One command of the user may print several jobs (a class, a teacher or
    // a student each). The jobs printed between BeginCommand and EndCommand
    // belong to one command: a printer that prints into a file puts them
    // all into that file, in order, where each job would overwrite the last.
    virtual void BeginCommand() {}
    virtual void EndCommand() {}
};

// Holds a print command open for its lifetime.
class PrintCommand {
public:
    explicit PrintCommand(PrintService& service) : service_(service) { service_.BeginCommand(); }
    ~PrintCommand() { service_.EndCommand(); }
    PrintCommand(const PrintCommand&) = delete;
    PrintCommand& operator=(const PrintCommand&) = delete;

private:
    PrintService& service_;
};

struct PrintJob {
    QString Title;
    int From = 0;
    int To = 0;
    int Pages = 0;
    PageSetup Setup;
    QString File; // PDF service: the file written
    int Command = 0; // the print command it belongs to, from 1; 0 for none
};

// Writes every job to its own PDF file in a folder ("<n>.pdf", n from 1),
// painting the pages exactly as the preview shows them. Its dialogs answer
// as set (Ok by default) and keep the printer's page as it is.
class PdfPrintService : public PrintService {
public:
    explicit PdfPrintService(const QString& folder, const PageSetup& page = {});

    PageSetup PrinterPage() const override { return page_; }
    void SetPrinterOrientation(bool landscape) override { page_.Landscape = landscape; }
    bool RunPrintDialog() override { ++printDialogs_; return Answer(); }
    bool RunPrinterSetupDialog() override { ++setupDialogs_; return Answer(); }
    bool Print(const PageDocument& document, int from, int to) override;
    void BeginCommand() override { command_ = ++commands_; }
    void EndCommand() override { command_ = 0; }

    void SetAcceptDialogs(bool accept) { acceptDialogs_ = accept; }
    void SetPrinterPage(const PageSetup& page) { page_ = page; }
    // What the user picks in the dialogs: the page the printer takes on every Ok.
    void SetDialogChoice(const PageSetup& page) { choice_ = page; hasChoice_ = true; }
    const QList<PrintJob>& Jobs() const { return jobs_; }
    int PrintDialogCount() const { return printDialogs_; }
    int SetupDialogCount() const { return setupDialogs_; }
    // When off, jobs are counted but no file is written.
    void SetWriteFiles(bool write) { writeFiles_ = write; }

private:
    bool Answer()
    {
        if (acceptDialogs_ && hasChoice_)
            page_ = choice_;
        return acceptDialogs_;
    }

    QString folder_;
    PageSetup choice_;
    bool hasChoice_ = false;
    PageSetup page_;
    QList<PrintJob> jobs_;
    bool acceptDialogs_ = true;
    bool writeFiles_ = true;
    int printDialogs_ = 0;
    int setupDialogs_ = 0;
    int commands_ = 0;
    int command_ = 0;
};

// Writes pages from..to of the document into one PDF file; false when the
// file cannot be written.
bool WriteDocumentPdf(const PageDocument& document, int from, int to, const PageSetup& page, const QString& path);

} // namespace quib
