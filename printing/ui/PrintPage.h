#pragma once
// Page 4 of the main window: the print preview of the chosen printout with
// its zoom, orientation, printer set-up and print commands, the page
// thumbnails, the "Jaki wydruk?" menu and the options window beside it.

#include "platform/PageDocument.h"
#include "platform/PrintService.h"
#include "printing/Printouts.h"
#include "printing/SerialDesigner.h"
#include "timetable/TeacherPlan.h"

#include <QFrame>
#include <QList>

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
enum class SerialCommand;

// What the page uses of the main window. The page's title and the status
// line are the main window's; the page says what they show through
// TitleChanged and StatusChanged.
struct PrintPageHost {
    QWidget* MainWindow = nullptr; // the options window's and dialogs' parent
    QString ProgramFolder; // "wzory" is inside it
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
    void OpenWithPrintout();
    // What ShowPage does for page 4, and for every other page.
    void PageShown();
    void PageHidden();

    // "Jaki wydruk?" and its entries (kinds 1..7).
    void SpeedButton19Click();
    // The same menu, opened at a point of the screen (under the main
    // window's "Jaki wydruk?").
    void ShowKindMenu(const QPoint& globalPos);
    void ChoosePrintKind(int kind);
    // Builds the printout of PrintKind into the preview.
    void BuildPrintout();
    // The project changed: the printout, which holds its own copy of what
    // it prints, is built again now when the page is shown, else when it
    // is shown next.
    void ProjectChanged();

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

    // --- serial documents ---
    // The template's page count and name in the options window.
    void ShowDocTemplateSettings();
    // The navigation between the chosen students, then the document again.
    void ShowSerialDataPosition();
    // Every selection gone, the commands disabled (page switches, saving).
    void ClearSerialFieldSelection();
    // The designer's state gone, the field marks kept (a print kind chosen).
    void ResetSerialDesigner();
    qint32 BuildSerialDocument();
    qint32 DrawSerialPage(int page);
    // The serial documents chosen as the printout, drawn at the page the
    // preview is at (the student list's "Wydruk świadectw").
    void ShowSerialDocuments();
    // The field dialog for field n (1-based), or for a new field (n 0) with
    // the rectangle, or for the selected group.
    void EditSerialField(int n, double left, double top, double right, double bottom);
    void SpeedButton6Click();  // "Nowy wzór"
    void SpeedButton7Click();  // "Otwórz"
    void SpeedButton9Click();  // "Zapisz"
    void SpeedButton12Click(); // "Zmień nazwę wzoru"
    void DocumentFontClick();  // "Czcionka dla całości"
    void DeleteFieldClick();   // "Usuń pole"
    void SpeedButton10Click(); // "Nowe pole"
    void SpeedButton14Click(); // "Modyfikuj"
    void SpeedButton23Click(); // "Seria pól"
    void DataRangeClick();     // "Zakres danych"
    void ComboBox3Change(int item);    // "Ilość stron"
    void MoveDataPosition(int position);
    // A command of the options window's serial-document panel.
    void RunSerialCommand(SerialCommand command);
    void Odstppomidzypolami1Click();
    void PreviewPageMouseDown(int page, QPointF mm, Qt::MouseButton button);
    void PreviewPageMouseMove(int page, QPointF mm);
    void PreviewPageMouseUp(int page, QPointF mm, Qt::MouseButton button);
    void ikonyThumbMouseDown();
    SerialDocState& SerialState() { return serial_; }
    SerialDesigner& Designer() { return designer_; }
    QMenu* PopupMenu4 = nullptr;
    QAction* Modyfikujpole1 = nullptr;
    QAction* Odstppomidzypolami1 = nullptr;
    QAction* Usupole1 = nullptr;

    PageDocument& Document() { return document_; }
    const TeacherPlanTable& TeacherPlan() const { return teacherPlan_; }

Q_SIGNALS:
    // The main window's page title and status line follow the page.
    void TitleChanged(const QString& title);
    void StatusChanged(const QString& status);
    // "Wydruk", "Drukuj": the printout opens, so the page is to be shown
    // (before the printout is built).
    void PageWanted();
    // "Zakres danych": the student list is to be opened; its selection
    // becomes the data range when it closes.
    void StudentListRequested();

public:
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
    QToolButton* PortraitButton = nullptr;  // "Pionowa", enabled while the page lies
    QToolButton* LandscapeButton = nullptr; // "Pozioma", enabled while it stands
    QToolButton* SpeedButton21 = nullptr;
    QToolButton* SpeedButton20 = nullptr;
    QToolButton* SpeedButton32 = nullptr;
    QCheckBox* hide_checkbox = nullptr;

private:
    // "Pionowa" and "Pozioma" offer the orientation the page does not have.
    void ShowOrientation(bool landscape);
    void BuildTeacherPlanForPrint();
    void FollowTitle();
    // After a printer dialog: the printer's orientation and paper; true when the page changed.
    bool AdoptPrinterPage();
    void PrintPages(bool currentOnly);
    // The printout built again from the project as it now is, at the page
    // the preview was at.
    void RebuildFromProject();
    bool projectChanged_ = false;

    ProjectData& d_;
    PrintPageHost host_;
    PageDocument document_;
    TeacherPlanTable teacherPlan_;
    std::unique_ptr<PrintService> ownService_;
    PrintService* service_ = nullptr;
    bool building_ = false;
    void ConnectSerialCommands();
    void ShowDesignerCommands();
    void RedrawSerialPage();
    void PrintSerial(bool currentOnly);
    bool eventFilter(QObject* watched, QEvent* event) override;
    SerialDocState serial_;
    SerialDesigner designer_;
};

// The caption of a printout kind, also the page title.
QString PrintKindCaption(int kind);

} // namespace quib
