// The print page's serial documents: the template and field commands of the
// options window, the navigation between the chosen students, the designer's
// mouse on the preview page and the printing of one document per student.
#include "printing/ui/PrintPage.h"

#include "platform/FileDialogs.h"
#include "platform/ui/PrintPreview.h"
#include "printing/SerialPrinting.h"
#include "printing/ui/FontColourDialog.h"
#include "printing/ui/TOpcje_druku.h"
#include "printing/ui/Tseryjna.h"
#include "school/Messages.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QToolButton>

namespace quib {

namespace {

// How far a scroll bar moves for one mouse move beyond an edge, in the bar's own units.
constexpr int AutoScrollStep = 100;

FileDialogRequest TemplateDialog(const QString& programFolder, bool save)
{
    FileDialogRequest r;
    r.title = save ? QStringLiteral("Zapisz jako") : QStringLiteral("Otwórz");
    r.filter = QStringLiteral("Wzór dokumentu seryjnego (*.fwz)");
    // The dialog starts in "wzory" inside the program folder, so a program folder of /opt/plan
    // gives /opt/plan/wzory.
    r.folder = QDir(programFolder).filePath(QStringLiteral("wzory"));
    r.confirmOverwrite = false;
    return r;
}

} // namespace

// Called at the end of the constructor, because it connects signals of Options, Preview and ikony.
// The pop-up menu's entries run the same methods as the options window's buttons, so both ways of
// giving a command behave alike.
void PrintPage::ConnectSerialCommands()
{
    PopupMenu4 = new QMenu(this);
    PopupMenu4->setObjectName(QStringLiteral("PopupMenu4"));
    Modyfikujpole1 = PopupMenu4->addAction(QStringLiteral("Modyfikuj pole"));
    Modyfikujpole1->setObjectName(QStringLiteral("Modyfikujpole1"));
    Odstppomidzypolami1 = PopupMenu4->addAction(QStringLiteral("Odstęp pomiędzy polami"));
    Odstppomidzypolami1->setObjectName(QStringLiteral("Odstppomidzypolami1"));
    Usupole1 = PopupMenu4->addAction(QStringLiteral("Usuń pole"));
    Usupole1->setObjectName(QStringLiteral("Usupole1"));
    PopupMenu4->addSeparator();
    PopupMenu4->addAction(QStringLiteral("Anuluj"));
    connect(Modyfikujpole1, &QAction::triggered, this, &PrintPage::SpeedButton14Click);
    connect(Odstppomidzypolami1, &QAction::triggered, this, &PrintPage::Odstppomidzypolami1Click);
    connect(Usupole1, &QAction::triggered, this, &PrintPage::DeleteFieldClick);

    connect(Options, &TOpcje_druku::SerialCommandRequested, this, &PrintPage::RunSerialCommand);
    connect(Options, &TOpcje_druku::PageCountChosen, this, &PrintPage::ComboBox3Change);

    connect(Preview, &PrintPreview::PageMouseDown, this, &PrintPage::PreviewPageMouseDown);
    connect(Preview, &PrintPreview::PageMouseMove, this,
            [this](int page, QPointF mm, Qt::MouseButtons) { PreviewPageMouseMove(page, mm); });
    connect(Preview, &PrintPreview::PageMouseUp, this, &PrintPage::PreviewPageMouseUp);
    connect(ikony, &PageThumbnails::ThumbnailMouseDown, this, &PrintPage::ikonyThumbMouseDown);
    // The preview's own mouse, in pixels of the control, scrolls while a drag
    // goes beyond its edges.
    Preview->widget()->installEventFilter(this);
    // Sets the commands to the designer's starting state. It touches Odstppomidzypolami1, so it
    // has to follow the creation of the menu.
    ShowDesignerCommands();
}

bool PrintPage::eventFilter(QObject* watched, QEvent* event)
{
    // Only a move during a designer drag on a serial document scrolls; moving the mouse without
    // the button held, or over another printout, does nothing here.
    if (event->type() == QEvent::MouseMove && watched == Preview->widget() && designer_.DesignerMouseDown == 1
        && d_.PrintKind == PrintSerialDocuments) {
        const auto* e = static_cast<QMouseEvent*>(event);
        // The event's own position is relative to the inner widget, which shifts as the view
        // scrolls, so the point is converted to the preview's coordinates. In a preview 600 high,
        // y 620 scrolls down by one step. The two directions are checked separately, so a drag
        // past a corner scrolls both ways, and the scroll bars stop at their ends by themselves.
        const QPoint p = Preview->mapFromGlobal(e->globalPosition().toPoint());
        QScrollBar* v = Preview->verticalScrollBar();
        QScrollBar* h = Preview->horizontalScrollBar();
        if (p.y() < 0)
            v->setValue(v->value() - AutoScrollStep);
        if (p.x() < 0)
            h->setValue(h->value() - AutoScrollStep);
        if (p.y() > Preview->height())
            v->setValue(v->value() + AutoScrollStep);
        if (p.x() > Preview->width())
            h->setValue(h->value() + AutoScrollStep);
    }
    // The event is passed on and not consumed, so the preview still reports the move and the
    // dragged field keeps following the mouse.
    return QFrame::eventFilter(watched, event);
}

// Copies the designer's flags to the controls. Nothing does this automatically, so a method that
// changes designer_ has to call it afterwards, or the commands stay enabled or disabled as they
// were.
void PrintPage::ShowDesignerCommands()
{
    Options->SetFieldCommandsEnabled(designer_.ModifyEnabled);
    Odstppomidzypolami1->setEnabled(designer_.SpacingEnabled);
}

void PrintPage::ShowDocTemplateSettings()
{
    // The reverse of the table in ComboBox3Change: 1, 2 and 4 pages give items 0, 1 and 2. Any
    // other count gives -1, for no matching item.
    const int item = d_.DocTemplate.Pages == 1 ? 0 : d_.DocTemplate.Pages == 2 ? 1 : d_.DocTemplate.Pages == 4 ? 2 : -1;
    Options->ShowTemplate(item, d_.DocTemplate.Title.str());
}

// Builds the whole document and brings the preview and thumbnails up to date, whereas
// DrawSerialPage renews a single page. The result of the build is handed to the caller unchanged.
qint32 PrintPage::BuildSerialDocument()
{
    const qint32 e = quib::BuildSerialDocument(d_, serial_, document_);
    Preview->Refresh();
    ikony->show();
    ikony->Refresh();
    return e;
}

void PrintPage::ShowSerialDocuments()
{
    ChoosePrintKind(PrintSerialDocuments);
    DrawSerialPage(document_.CurrentPage());
    Preview->Refresh();
}

// Makes the drawn page the current one but does not refresh the preview; RedrawSerialPage adds
// that for the page in view. The thumbnails are left alone as well.
qint32 PrintPage::DrawSerialPage(int page)
{
    const qint32 e = quib::DrawSerialPage(d_, serial_, document_, page);
    Preview->SetCurrentPage(page);
    return e;
}

void PrintPage::RedrawSerialPage()
{
    DrawSerialPage(document_.CurrentPage());
    Preview->Refresh();
}

void PrintPage::ClearSerialFieldSelection()
{
    // The quib:: is needed, since the member of the same name hides the free function. The
    // commands are updated right after, because without a selection some of them no longer apply.
    quib::ClearSerialFieldSelection(d_.DocTemplate, serial_, designer_);
    ShowDesignerCommands();
}

void PrintPage::ResetSerialDesigner()
{
    quib::ResetSerialDesigner(serial_, designer_);
    ShowDesignerCommands();
}

void PrintPage::ShowSerialDataPosition()
{
    const SerialNavigation n = SerialNavigationState(d_);
    Options->ShowRecordNavigation(n.FirstEnabled, n.LastEnabled, n.Label, n.LabelVisible);
    ClearSerialFieldSelection();
    // Remembered across the build so that moving between students keeps the page: someone
    // comparing page 2 of each document stays on page 2. The selection is cleared before the
    // build, so the new pages are drawn without its marks.
    const int page = document_.CurrentPage();
    BuildSerialDocument();
    Preview->SetCurrentPage(page);
}

void PrintPage::RunSerialCommand(SerialCommand command)
{
    switch (command) {
    case SerialCommand::NewTemplate:
        return SpeedButton6Click();
    case SerialCommand::OpenTemplate:
        return SpeedButton7Click();
    case SerialCommand::SaveTemplate:
        return SpeedButton9Click();
    case SerialCommand::RenameTemplate:
        return SpeedButton12Click();
    case SerialCommand::DocumentFont:
        return DocumentFontClick();
    case SerialCommand::NewField:
        return SpeedButton10Click();
    case SerialCommand::ModifyField:
        return SpeedButton14Click();
    case SerialCommand::DeleteField:
        return DeleteFieldClick();
    case SerialCommand::FieldSeries:
        return SpeedButton23Click();
    case SerialCommand::DataRange:
        return DataRangeClick();
    case SerialCommand::FirstRecord:
        return MoveDataPosition(0);
    case SerialCommand::PreviousRecord:
        // May pass -1 from the first record, just as NextRecord may go one past the end. Both rely
        // on MoveDataPosition to bring the number back into range.
        return MoveDataPosition(d_.DocDataPos - 1);
    case SerialCommand::NextRecord:
        return MoveDataPosition(d_.DocDataPos + 1);
    case SerialCommand::LastRecord:
        return MoveDataPosition(int(d_.DocDataRange.size()) - 1);
    }
}

void PrintPage::MoveDataPosition(int position)
{
    // With 5 students the positions run from 0 to 4, so 5 becomes 4 and -1 becomes 0. With none
    // the size less one would be -1; the inner max raises it to 0, because std::clamp requires an
    // upper limit that is not below the lower one.
    d_.DocDataPos = std::clamp(position, 0, std::max(0, int(d_.DocDataRange.size()) - 1));
    ShowSerialDataPosition();
}

void PrintPage::DataRangeClick()
{
    if (d_.Cohorts.isEmpty()) {
        ShowMessageOk(
            QStringLiteral("Nie można ustalić zakresu danych, ponieważ nie ustalono liczby klas. Przejdź na zakładkę "
                           "Lista klas i wprowadź wszystkie klasy w Twojej szkoły."));
        return;
    }
    // The lines below run as soon as the signal returns. They show the new range only if the
    // receiver is connected directly and keeps control until the student list has closed.
    Q_EMIT StudentListRequested();
    if (d_.PrintKind == PrintSerialDocuments)
        ShowSerialDataPosition();
}

void PrintPage::ComboBox3Change(int item)
{
    // The list offers 1, 2 or 4 pages, so item 2 means 4 pages. An index outside the list, such as
    // -1 for no choice, leaves the template as it is.
    static constexpr qint32 Pages[] = {1, 2, 4};
    if (item < 0 || item > 2)
        return;
    d_.DocTemplate.Pages = Pages[item];
    Options->TakeFocusFromSerialPanel();
    BuildSerialDocument();
}

void PrintPage::SpeedButton6Click()
{
    if (AskYesNo(
            QStringLiteral("Czy na pewno chcesz stworzyć nowy projekt świadectwa bez zapisywania aktualnego projektu?"))
        != AnswerFirst)
        return;
    ResetDocTemplate(d_.DocTemplate);
    // The selection refers to fields by number, and those fields have just been replaced. It is
    // dropped before anything is shown or drawn, so that no command acts on a field of the former
    // template.
    ClearSerialFieldSelection();
    ShowDocTemplateSettings();
    BuildSerialDocument();
}

void PrintPage::SpeedButton7Click()
{
    if (AskYesNo(
            QStringLiteral("Czy na pewno chcesz odczytać wzór bez zapisywania aktualnego wzoru dokumentu seryjnego?"))
        != AnswerFirst)
        return;
    const QString chosen = GetOpenFileName(TemplateDialog(host_.ProgramFolder, false));
    // An empty name means the dialog was cancelled. Up to this point nothing has been changed, so
    // leaving here keeps the current template.
    if (chosen.isEmpty() || !QFileInfo::exists(chosen))
        return;
    LoadDocTemplate(d_.DocTemplate, WithTemplateExtension(chosen));
    ClearSerialFieldSelection();
    RedrawSerialPage();
    ShowDocTemplateSettings();
    BuildSerialDocument();
}

void PrintPage::SpeedButton9Click()
{
    const QString chosen = GetSaveFileName(TemplateDialog(host_.ProgramFolder, true));
    if (chosen.isEmpty())
        return;
    // The selection goes before the file is written: no mark reaches it,
    // and the commands that need a selected field are off afterwards.
    ClearSerialFieldSelection();
    SaveDocTemplate(d_.DocTemplate, WithTemplateExtension(chosen));
    // The selection was cleared in the data only; this takes its marks off the page in view.
    RedrawSerialPage();
}

void PrintPage::SpeedButton12Click()
{
    QString name;
    InputQueryDefault(QStringLiteral("Zmień nazwę profilu klasy"),
                      QStringLiteral("Wprowadź nową nazwę dla zaznaczonego profilu"), d_.DocTemplate.Title.str(), name);
    RenameDocTemplate(d_.DocTemplate, name);
    // The title is read back from the template and not taken from the entered name, so the window
    // shows what was really stored.
    Options->ShowTemplateTitle(d_.DocTemplate.Title.str());
}

void PrintPage::DocumentFontClick()
{
    const Tczcionka& current = d_.DocTemplate.Font;
    // The template keeps each effect in a field of its own, while the dialog wants them as bits of
    // one number. They are joined here and split again after the dialog.
    const int style = (current.Italic ? FontItalic : 0) | (current.Bold ? FontBold : 0)
        | (current.StrikeOut ? FontStrikeOut : 0) | (current.Underline ? FontUnderline : 0);
    FontColourDialog dialog({current.Name.str(), int(current.Size), style, ColourRef(current.Color)}, Options);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const FontChoice chosen = dialog.Choice();
    // current refers to the template's own font, so the changes go into a copy. Whatever the
    // dialog does not offer keeps its value, and the template changes only through
    // ApplyDocumentFont.
    Tczcionka font = current;
    // Limits the stored face name to 128 characters.
    font.Name = chosen.Face.left(128);
    font.Size = chosen.Size;
    font.Color = qint32(chosen.Colour);
    font.Bold = (chosen.Style & FontBold) ? 1 : 0;
    font.Italic = (chosen.Style & FontItalic) ? 1 : 0;
    font.Underline = (chosen.Style & FontUnderline) ? 1 : 0;
    font.StrikeOut = (chosen.Style & FontStrikeOut) ? 1 : 0;
    ClearSerialFieldSelection();
    ApplyDocumentFont(d_.DocTemplate, font);
    RedrawSerialPage();
}

void PrintPage::DeleteFieldClick()
{
    // A false result ends the method only in group mode. In the other modes the commands and the
    // page are still brought up to date.
    if (!DeleteSelectedSerialFields(d_.DocTemplate, serial_, designer_)
        && serial_.FieldSelectionMode == FieldSelectionGroup)
        return; // the group stays after a no
    ShowDesignerCommands();
    RedrawSerialPage();
}

void PrintPage::SpeedButton10Click()
{
    ClearSerialFieldSelection();
    // Field number 0 asks for a new field, starting in a rectangle 90 wide and 10 high. The
    // selection is cleared beforehand, so the dialog is not opened for a selected group.
    EditSerialField(0, 10, 10, 100, 20);
}

void PrintPage::SpeedButton14Click()
{
    // The rectangle is all zeros because it matters only for a new field; an existing one has its
    // own.
    if (CanModifySerialField(serial_, designer_))
        EditSerialField(designer_.SelectedField, 0, 0, 0, 0);
}

void PrintPage::SpeedButton23Click()
{
    const std::optional<int> count = AskSeriesCount();
    if (!count)
        return;
    MakeSerialFieldSeries(d_.DocTemplate, serial_, designer_, document_.CurrentPage(), *count);
    ShowDesignerCommands();
    // Opens the field dialog for the new series at once, provided the designer allows it. The
    // redraw below is still needed, since this call may return without drawing anything.
    SpeedButton14Click();
    RedrawSerialPage();
}

void PrintPage::Odstppomidzypolami1Click()
{
    if (const std::optional<int> step = AskFieldSpacing())
        SpaceSelectedFields(d_.DocTemplate, *step);
    RedrawSerialPage();
}

void PrintPage::EditSerialField(int n, double left, double top, double right, double bottom)
{
    // Begins an edit that FinishSerialFieldEdit has to end, whether the dialog is accepted or not.
    // n counts from 1, with 0 for a new field, while edit.Field is used directly as an index into
    // Fields.
    const SerialFieldEdit edit =
        BeginSerialFieldEdit(d_.DocTemplate, serial_, n, document_.CurrentPage(), left, top, right, bottom);
    // A negative index means there is nothing to edit, so no dialog opens and no finish is due.
    if (edit.Field < 0)
        return;
    {
        const QStringList items = SerialSubjectItems(d_);
        Tseryjna dialog(items, host_.MainWindow);
        dialog.SetForm(SerialFieldToForm(d_.DocTemplate.Fields[edit.Field], int(items.size()), edit.Group), n > 0);
        if (dialog.exec() == QDialog::Accepted) {
            const SerialFieldForm form = dialog.Form();
            FinishSerialFieldEdit(d_.DocTemplate, serial_, designer_, edit, &form);
        } else {
            // A cancel is reported as a null form, so the edit is closed here too and not left
            // half open.
            FinishSerialFieldEdit(d_.DocTemplate, serial_, designer_, edit, nullptr);
        }
    }
    ShowDesignerCommands();
    RedrawSerialPage();
}

void PrintPage::PreviewPageMouseDown(int page, QPointF mm, Qt::MouseButton)
{
    // Cleared before the kind is checked, so a click on any printout drops the selected field
    // number.
    designer_.SelectedField = 0;
    if (d_.PrintKind != PrintSerialDocuments)
        return;
    const bool redraw = SerialDesignerMouseDown(d_.DocTemplate, serial_, designer_, page, mm.x(), mm.y());
    // The commands are updated even when no redraw is asked for, because a click can change the
    // selection state without changing the picture.
    ShowDesignerCommands();
    if (redraw)
        RedrawSerialPage();
}

void PrintPage::PreviewPageMouseMove(int, QPointF mm)
{
    if (d_.PrintKind != PrintSerialDocuments)
        return;
    // Mouse moves arrive in quick succession, so the page is drawn again only when the designer
    // says something changed.
    if (SerialDesignerMouseMove(d_.DocTemplate, serial_, designer_, mm.x(), mm.y()))
        RedrawSerialPage();
}

void PrintPage::PreviewPageMouseUp(int page, QPointF mm, Qt::MouseButton button)
{
    if (d_.PrintKind != PrintSerialDocuments)
        return;
    // The designer finishes the drag first, because the commands, the redraw and the pop-up menu
    // below all depend on the state it leaves.
    SerialDesignerMouseUp(d_.DocTemplate, serial_, designer_, page, mm.x(), mm.y());
    ShowDesignerCommands();
    RedrawSerialPage();
    // The pop-up menu belongs to the preview only while something is selected.
    if (button == Qt::RightButton && designer_.PopupAttached)
        PopupMenu4->popup(QCursor::pos());
}

void PrintPage::ikonyThumbMouseDown()
{
    SerialDesignerThumbMouseDown(serial_, designer_);
}

void PrintPage::PrintSerial(bool currentOnly)
{
    // Handed to the printing functions so that they can renew the preview without knowing about
    // it. PrintPages has already run the print dialog and adopted the printer's page before this
    // method is called.
    auto refresh = [this] { Preview->Refresh(); };
    if (currentOnly)
        PrintSerialCurrentPage(d_, serial_, designer_, document_, *service_, refresh);
    else
        PrintSerialJobs(d_, serial_, designer_, document_, *service_, refresh);
    // Printing works on the same serial_, designer_ and document_ as the screen, so the commands,
    // the page in view and the thumbnails are matched to them again afterwards.
    ShowDesignerCommands();
    Preview->SetCurrentPage(document_.CurrentPage());
    ikony->Refresh();
}

} // namespace quib
