#pragma once
// Page 4 of the main window: the print preview of the chosen printout with
// its zoom, orientation, printer set-up and print commands, the page
// thumbnails, the "Jaki wydruk?" menu and the options window beside it.

#include "platform/PageDocument.h"
#include "platform/PrintService.h"
#include "printing/Printouts.h"
#include "timetable/TeacherPlan.h"

#include <QFrame>
#include <QList>

#include <functional>
#include <memory>

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QMenu;
class QToolButton;

namespace quib {

class OrientationImage;
class PageThumbnails;
class PrintPreview;
class TOpcje_druku;

// What the page uses of the main window.
struct PrintPageHost {
    QWidget* MainWindow = nullptr;
    QLabel* Title = nullptr;           // Label1
    QLabel* Status = nullptr;          // Label3
    QToolButton* KindButton = nullptr; // SpeedButton19 "Jaki wydruk?"
    QToolButton* PortraitButton = nullptr;
    QToolButton* LandscapeButton = nullptr;
    std::function<void(bool landscape)> UpdateOrientationButtons;
    std::function<void()> ShowPrintPage; // ShowPage(4)
};

class PrintPage : public QFrame {
    Q_OBJECT
public:
    PrintPage(ProjectData& data, const PrintPageHost& host, QWidget* parent);
    ~PrintPage() override;

    // Replaces the print service (not owned); tests print to PDF or count jobs.
    void SetPrintService(PrintService* service);
    PrintService& Service() { return *service_; }

    // "Wydruk", "Drukuj": opens the page with the printout of PrintKind.
    void SpeedButton16Click();
    // What ShowPage does for page 4, and for every other page.
    void PageShown();
    void PageHidden();

    // "Jaki wydruk?" and its entries (kinds 1..7).
    void SpeedButton19Click();
    void ChoosePrintKind(int kind);
    // Builds the printout of PrintKind into the preview.
    void BuildPrintout();

    void SpeedButton17Click(); // zoom in
    void SpeedButton18Click(); // zoom out
    void ComboBox2Change(int item);
    void PreviewZoom(int oldZoom, int newZoom);
    void SetOrientation(bool landscape); // "Pionowo" / "Poziomo"
    void SpeedButton21Click();           // "Właściwości drukarki"
    void SpeedButton20Click();           // "Drukuj"
    void SpeedButton32Click();           // "Drukuj bieżącą stronę"
    void PrintAllClasses();              // "Drukuj wszystkie klasy"
    void PrintAllTeachers();             // "Drukuj dla wszystkich"

    PageDocument& Document() { return document_; }
    const TeacherPlanTable& TeacherPlan() const { return teacherPlan_; }

    // --- controls ---
    PrintPreview* Preview = nullptr;
    PageThumbnails* ikony = nullptr;
    OrientationImage* orientacja = nullptr;
    TOpcje_druku* Options = nullptr;
    QMenu* PopupMenu1 = nullptr;
    QList<QAction*> KindItems; // by kind - 1
    QToolButton* SpeedButton17 = nullptr;
    QToolButton* SpeedButton18 = nullptr;
    QComboBox* ComboBox2 = nullptr;
    QToolButton* SpeedButton21 = nullptr;
    QToolButton* SpeedButton20 = nullptr;
    QToolButton* SpeedButton32 = nullptr;
    QCheckBox* hide_checkbox = nullptr;

private:
    void BuildTeacherPlanForPrint();
    void FollowTitle();
    // After a printer dialog: the printer's orientation and paper; true when the page changed.
    bool AdoptPrinterPage();
    void PrintPages(bool currentOnly);

    ProjectData& d_;
    PrintPageHost host_;
    PageDocument document_;
    TeacherPlanTable teacherPlan_;
    std::unique_ptr<PrintService> ownService_;
    PrintService* service_ = nullptr;
    bool building_ = false;
};

// The caption of a printout kind, also the page title.
QString PrintKindCaption(int kind);

} // namespace quib
