/*
 * Drives the designer of serial documents through a real main window: button clicks, menu actions,
 * mouse events on the preview and scripted modal dialogs. The fixture loads a school of two
 * students and switches to the serial print kind, so a test starts from an empty one-page template
 * already on show. Answers for dialogs and message boxes are queued before the click that opens
 * them, because that click returns only once the modal is closed. The results are then read from
 * the shared project data, above all its DocTemplate, and from the state of the print page and its
 * options window.
 */
#include "app/ui/Tmain.h"
#include "platform/ui/PrintPreview.h"
#include "platform/PrintFonts.h"
#include "printing/ui/FontColourDialog.h"
#include "printing/ui/PrintPage.h"
#include "printing/ui/TOpcje_druku.h"
#include "printing/ui/Tseryjna.h"
#include "records/ui/Tunczniowie.h"

#include "support/core/ProgramSeams.h"
#include "support/core/MemorySettings.h"
#include "support/core/ProgramFolder.h"
#include "support/core/SchoolFixture.h"
#include "support/core/ScriptedFileDialogs.h"
#include "support/core/ScriptedMessages.h"
#include "support/core/TestPaths.h"
#include "support/ui/ModalDriving.h"
#include "support/ui/WidgetDriving.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFontDialog>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

namespace quib {
namespace {

using test::ModalScript;
using test::SchoolFixture;

// One class with two students with grades, a one-page template without fields.
ProjectData School()
{
    // The tests lean on these values: index 0 is Jan Kowalski, male, with grade 4, and index 1 is
    // Anna Nowak, female, with grade 5. Changing the order or the sexes changes which student a
    // DocDataRange of {0} means and whether a male condition is met.
    SchoolFixture f;
    f.FormPeriod().Subject(QStringLiteral("Matematyka")).StandardGradeScales();
    f.Cohort().Class(QStringLiteral("a"));
    f.StandardHours(6).ShapePlan();
    f.Student(QStringLiteral("Jan"), QStringLiteral("Kowalski"), 1, 1, SexMale).Grade(1, QStringLiteral("4"));
    f.Student(QStringLiteral("Anna"), QStringLiteral("Nowak"), 1, 1, SexFemale).Grade(1, QStringLiteral("5"));
    f.Template(QStringLiteral("Świadectwo"));
    return f.Build();
}

// Button names repeat between widgets: options->SpeedButton20 deletes fields while
// page->SpeedButton20 prints, so the object in front matters as much as the number. The folder,
// settings, messages and dialogs used below are inherited from ProgramSeams, which as a base class
// is constructed before the members here.
class SerialDesignerUiTest : public ::testing::Test, protected test::ProgramSeams {
protected:
    // The order counts: folders and the project setting are in place before Tmain is constructed,
    // and the school data is loaded before the print page is switched to serial documents, so the
    // page draws from that data.
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        for (const char* sub : {"wzory", "pdf"})
            ASSERT_TRUE(QDir(folder.path()).mkdir(QLatin1String(sub)));
        // Set before the window exists, so that anything Tmain reads at construction finds this
        // project path inside the test folder.
        settings.Set(QStringLiteral("Projekt"), folder.filePath(QStringLiteral("Dokumenty/nowy.fpl")));
        window = std::make_unique<Tmain>(folder.path());
        window->resize(1200, 900);
        window->show();
        window->Data() = School();
        page = window->PrintPageWidget();
        ASSERT_NE(page, nullptr);
        // Jobs are still recorded and can be counted through Jobs(), but no files are written.
        printer.SetWriteFiles(false);
        page->SetPrintService(&printer);
        window->SpeedButton16->click();
        window->SpeedButton19->click();
        // Print kinds count from 1 and the menu items from 0, hence the minus one. Triggering the
        // action directly does not close a pop-up menu, so the menu is hidden by hand afterwards.
        page->KindItems[PrintSerialDocuments - 1]->trigger();
        page->PopupMenu1->hide();
        options = page->Options;
    }
    // Destroys the window while the printer and the inherited seams still exist. The raw pointers
    // page and options must not be used after this.
    void TearDown() override { window.reset(); }

    Tswiadestwo& Template() { return window->Data().DocTemplate; }

    // The preview's pixel of a page point in millimetres.
    QPoint PixelOf(double x, double y) const
    {
        // Dots per inch times the zoom in percent gives pixels per inch, and 25.4 turns that into
        // pixels per millimetre. At 96 dpi and 100 % zoom this is about 3.78, so x = 30 lies about
        // 113 pixels to the right of the gutter.
        const double ppm = page->Preview->ScreenDpi() * page->Preview->Zoom() / 100.0 / 25.4;
        return {int(std::lround(PrintPreview::Gutter + x * ppm)), int(std::lround(PrintPreview::Gutter + y * ppm))};
    }
    void Mouse(QEvent::Type type, double x, double y, Qt::MouseButton button = Qt::LeftButton)
    {
        QWidget* view = page->Preview->widget();
        const QPointF local = PixelOf(x, y);
        // Qt reports in buttons() the state after the event, so a release holds nothing while a
        // press and a move hold the button. A move in turn has no button that caused it, which is
        // why NoButton is passed as the event's own button below.
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
        QMouseEvent event(type, local, view->mapToGlobal(local), type == QEvent::MouseMove ? Qt::NoButton : button,
                          held, Qt::NoModifier);
        // sendEvent delivers at once, so the designer has already reacted when this returns and a
        // test can check the template on its next line.
        QApplication::sendEvent(view, &event);
    }
    // The only move goes halfway, so the end point reaches the designer with the release alone. A
    // designer that took its last position from the move would leave a field dragged by 5 mm only
    // 2.5 mm further.
    void Drag(double x1, double y1, double x2, double y2)
    {
        Mouse(QEvent::MouseButtonPress, x1, y1);
        Mouse(QEvent::MouseMove, (x1 + x2) / 2, (y1 + y2) / 2);
        Mouse(QEvent::MouseButtonRelease, x2, y2);
    }

    // Initialised from the inherited folder, so the path is fixed at construction, before SetUp
    // creates the pdf directory itself.
    PdfPrintService printer{folder.filePath(QStringLiteral("pdf"))};
    std::unique_ptr<Tmain> window;
    PrintPage* page = nullptr;
    TOpcje_druku* options = nullptr;
};

// Uses EXPECT because the ASSERT macros of GoogleTest need a function that returns void. A wrong
// dialog type is recorded as a failure and yields null.
Tseryjna* Dialog(QWidget* modal)
{
    auto* dialog = qobject_cast<Tseryjna*>(modal);
    EXPECT_NE(dialog, nullptr);
    return dialog;
}

// Checks the state SetUp leaves behind, then the page count and the stepping between students.
TEST_F(SerialDesignerUiTest, TheSeventhKindShowsTheTemplatePanelAndItsDocument)
{
    EXPECT_EQ(window->Data().PrintKind, PrintSerialDocuments);
    EXPECT_EQ(window->Label1->text(), QStringLiteral("Drukuj świadectwa, dyplomy, oceny"));
    EXPECT_TRUE(options->Panel11->isVisible());
    EXPECT_FALSE(options->Panel8->isVisible());
    EXPECT_FALSE(options->Panel1->isVisible());
    EXPECT_EQ(page->Document().Title(), SerialDocumentTitle);
    EXPECT_EQ(options->Label7->text(), QStringLiteral("Świadectwo"));
    EXPECT_EQ(options->ComboBox3->currentIndex(), 0);
    // Modify and delete need a selected field, and the template has none yet.
    EXPECT_FALSE(options->SpeedButton14->isEnabled());
    EXPECT_FALSE(options->SpeedButton20->isEnabled());
    EXPECT_FALSE(options->SpeedButton18->isEnabled()) << "no student chosen";
    EXPECT_FALSE(options->Label11->isVisible());

    // "Ilość stron"
    options->ComboBox3->setCurrentIndex(2);
    // setCurrentIndex does not emit activated, which Qt keeps for choices made by the user, so the
    // signal is emitted by hand. Index 2 stands for 4 pages, so the index is not the page count.
    Q_EMIT options->ComboBox3->activated(2);
    EXPECT_EQ(Template().Pages, 4);
    EXPECT_EQ(page->Document().PageCount(), 4);

    // The navigation between the chosen students.
    window->Data().DocDataRange = {0, 1};
    // The range and the position are written past the user interface, so ShowSerialDataPosition
    // has to be called to refresh the label and the arrows. The position counts from 0 and the
    // label from 1: position 0 of two students reads "1 z 2".
    window->Data().DocDataPos = 0;
    page->ShowSerialDataPosition();
    EXPECT_EQ(options->Label11->text(), QStringLiteral("1 z 2"));
    EXPECT_TRUE(options->SpeedButton22->isEnabled());
    options->SpeedButton22->click();
    EXPECT_EQ(window->Data().DocDataPos, 1);
    EXPECT_EQ(options->Label11->text(), QStringLiteral("2 z 2"));
    // At the last student the forward button goes off and the back button on, so the position
    // cannot run past the range.
    EXPECT_FALSE(options->SpeedButton18->isEnabled());
    EXPECT_TRUE(options->SpeedButton17->isEnabled());
    options->SpeedButton17->click();
    EXPECT_EQ(window->Data().DocDataPos, 0);
}

// Runs the dialog twice from the same button: the cancelled run must add no field and select
// nothing, the accepted one must add exactly one field and select it.
TEST_F(SerialDesignerUiTest, ANewFieldThroughTheDialogAndAnAnulujThatLeavesNothing)
{
    ModalScript modals;
    modals.Then([](QWidget* w) {
        Tseryjna* d = Dialog(w);
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Wstaw nowe pole"));
        EXPECT_EQ(d->SpinEdit2->value(), 10);
        EXPECT_EQ(d->SpinEdit4->value(), 90);
        EXPECT_EQ(d->Memo1->toPlainText(), QStringLiteral("Wpisz tekst"));
        d->BitBtn2->click();
    });
    options->SpeedButton10->click();
    EXPECT_TRUE(Template().Fields.isEmpty());
    EXPECT_FALSE(options->SpeedButton14->isEnabled());

    modals.Then([](QWidget* w) {
        Tseryjna* d = Dialog(w);
        d->SpinEdit2->setValue(30);
        // The order matters for the check below: typing a width switches the auto-fit off, which
        // is why the width and height entered here survive into the field.
        d->SpinEdit4->setValue(50); // unticks the auto-fit
        d->SpinEdit1->setValue(40);
        d->SpinEdit3->setValue(8);
        EXPECT_FALSE(d->CheckBox1->isChecked());
        d->Memo1->setPlainText(QStringLiteral("Świadectwo\nukończenia"));
        d->BitBtn1->click();
    });
    options->SpeedButton10->click();
    // Shown() counts over the life of the script, so the cancelled dialog is included.
    EXPECT_EQ(modals.Shown(), 2);
    ASSERT_EQ(Template().Fields.size(), 1);
    const Tpole& f = Template().Fields[0];
    // The dialog takes a position and a size while the field stores edges. Left 30 with width 50
    // gives right 80, and the vertical position 40 is the bottom edge, so height 8 puts the top at
    // 32.
    EXPECT_DOUBLE_EQ(f.Left, 30);
    EXPECT_DOUBLE_EQ(f.Right, 80);
    EXPECT_DOUBLE_EQ(f.Top, 32);
    EXPECT_DOUBLE_EQ(f.Bottom, 40);
    EXPECT_EQ(f.AutoSize, 0);
    // The memo's single newline is stored as carriage return plus line feed.
    EXPECT_EQ(f.TextMet.str(), QStringLiteral("Świadectwo\r\nukończenia"));
    // SelectedField counts from 1, with 0 for no selection, so 1 means Fields[0].
    EXPECT_EQ(page->Designer().SelectedField, 1);
    EXPECT_TRUE(options->SpeedButton14->isEnabled());
    EXPECT_TRUE(options->SpeedButton20->isEnabled());
    EXPECT_EQ(modals.Unexpected(), 0);
}

// Gives one field different content for a met and a not-met condition, with a font dialog opened
// from within the field dialog, and checks that neither branch spills into the other.
TEST_F(SerialDesignerUiTest, TheFieldDialogsConditionSourcesAndTheNotMetFont)
{
    // The four numbers are left, top, right and bottom in millimetres, and the 1 after the
    // template is the page.
    AddSerialField(Template(), 1, DocFieldText, DocSourceAddress, 20, 10, 70, 20);
    Template().Fields[0].Alignment = DocAlignCentre;
    Template().Fields[0].AutoSize = 0;
    Tczcionka metBefore;
    ModalScript modals;
    modals
        .Then([&](QWidget* w) {
            Tseryjna* d = Dialog(w);
            EXPECT_EQ(d->windowTitle(), QStringLiteral("Modyfikuj zaznaczone pole"));
            EXPECT_TRUE(d->SpeedButton17->isChecked());
            // For a centred field the horizontal position is its middle: left 20 and right 70 give
            // (20 + 70) / 2 = 45, with a width of 50.
            EXPECT_EQ(d->SpinEdit2->value(), 45);
            EXPECT_EQ(d->SpinEdit4->value(), 50);
            // isVisibleTo is false for a widget on a tab that is not current, so each tab is
            // brought to the front before its parts are checked.
            d->PageControl3->setCurrentIndex(1); // "Rodzaj tekstu oraz linii"
            EXPECT_FALSE(d->NotMetPart->isVisibleTo(d)) << "no condition, no not-met part";
            d->ComboBox1->setCurrentIndex(DocConditionMale);
            EXPECT_TRUE(d->NotMetPart->isVisibleTo(d));
            d->PageControl1->setCurrentIndex(2);
            EXPECT_FALSE(d->Panel6->isVisibleTo(d));
            d->ComboBox4->setCurrentIndex(DocSourceGradeWords);
            EXPECT_TRUE(d->Panel6->isVisibleTo(d));
            EXPECT_EQ(d->ComboBox2->itemText(0), QStringLiteral("Automatycznie"));
            EXPECT_EQ(d->ComboBox2->itemText(1), QStringLiteral("Zachowanie"));
            // The first two entries are fixed, so index 2 is the first one after them. The index
            // is stored unchanged, as GradeSubjectMet shows below.
            d->ComboBox2->setCurrentIndex(2);
            d->PageControl2->setCurrentIndex(1);
            d->SpeedButton3->click(); // not met: diagonal
            EXPECT_FALSE(d->SpeedButton2->isChecked());
            // The font dialog is modal, so a direct click would block inside this step. The zero
            // timer lets the step return first, and the next step can then take the font dialog.
            QTimer::singleShot(0, d->BitBtn4, &QPushButton::click); // not met "Czcionka"
        })
        .Then([](QWidget* w) {
            auto* font = qobject_cast<TCzcionkaPola*>(w);
            ASSERT_NE(font, nullptr);
            font->ColourBox->setCurrentIndex(font->ColourBox->findText(QStringLiteral("Czerwony")));
            font->StyleBox->setCurrentIndex(2); // bold
            font->OkButton->click();
        })
        .Then([](QWidget* w) { Dialog(w)->BitBtn1->click(); });
    // Student 0 is male, so the condition is met and the met branch is the one drawn; his grade 4
    // appears in words as "dobry".
    window->Data().DocDataRange = {0};
    // A click selects the field; "Modyfikuj" opens its dialog.
    Mouse(QEvent::MouseButtonPress, 40, 15);
    Mouse(QEvent::MouseButtonRelease, 40, 15);
    ASSERT_EQ(page->Designer().SelectedField, 1);
    // Copied just before the dialog opens, so that the comparison at the end shows only what the
    // dialog did to the met font.
    metBefore = Template().Fields[0].FontMet;
    options->SpeedButton14->click();
    EXPECT_EQ(modals.Shown(), 3);
    EXPECT_EQ(modals.Unexpected(), 0);
    const Tpole& f = Template().Fields[0];
    EXPECT_EQ(f.Condition, DocConditionMale);
    EXPECT_EQ(f.KindMet, DocFieldData);
    EXPECT_EQ(f.SourceMet, DocSourceGradeWords);
    EXPECT_EQ(f.GradeSubjectMet, 2);
    EXPECT_EQ(f.KindNotMet, DocFieldLine);
    EXPECT_EQ(f.LineStyleNotMet, DocLineDiagonal);
    // Colours hold red in the lowest byte, so red is 0x0000FF and not 0xFF0000.
    EXPECT_EQ(f.FontNotMet.Color, 0x0000FF);
    EXPECT_EQ(f.FontNotMet.Bold, 1);
    // Choosing a font for one branch marks that branch as having its own font.
    EXPECT_EQ(f.OwnFontNotMet, 1);
    EXPECT_EQ(f.FontMet, metBefore) << "the met font stays";
    EXPECT_EQ(f.TextMet.str(), QStringLiteral("dobry")) << "the grade of the male student drawn";
}

// Follows the fields from a single drag through a band selection, the dialog for a group, the
// spacing command and the deletion, each step working on the positions left by the one before.
TEST_F(SerialDesignerUiTest, DraggingABandAndTheGroupDialog)
{
    AddSerialField(Template(), 1, DocFieldText, DocSourceAddress, 20, 10, 60, 20);
    AddSerialField(Template(), 1, DocFieldText, DocSourceAddress, 30, 40, 50, 45);
    AddSerialField(Template(), 1, DocFieldText, DocSourceAddress, 100, 100, 150, 110);
    // Without the auto-fit the fields keep the sizes given here, which the width and height checks
    // rely on.
    for (Tpole& f : Template().Fields)
        f.AutoSize = 0;
    page->BuildSerialDocument();

    // One field dragged 5 mm right and 3 mm down.
    Drag(25, 15, 30, 18);
    // Pixels of the preview: within a pixel's millimetres of each end.
    EXPECT_NEAR(Template().Fields[0].Left, 25, 1);
    EXPECT_NEAR(Template().Fields[0].Top, 13, 1);
    // The distance moved is rounded to pixels, but both edges move by the same amount, so the
    // width of 40 is kept almost exactly.
    EXPECT_NEAR(Template().Fields[0].Right - Template().Fields[0].Left, 40, 1e-9);
    EXPECT_TRUE(options->SpeedButton20->isEnabled());
    // Spacing needs a group, and one selected field is not enough.
    EXPECT_FALSE(page->Odstppomidzypolami1->isEnabled());

    // A band from the bottom right around the first two.
    Drag(90, 60, 5, 5);
    // The band was drawn towards the top left, so its corners arrive in reverse order. It spans 5
    // to 90 mm across and 5 to 60 mm down, which takes in the first two fields and misses the
    // third at 100.
    EXPECT_EQ(page->SerialState().FieldSelectionMode, FieldSelectionGroup);
    EXPECT_EQ(Template().Fields[0].Selected, 1);
    EXPECT_EQ(Template().Fields[1].Selected, 1);
    EXPECT_EQ(Template().Fields[2].Selected, 0);
    EXPECT_TRUE(page->Odstppomidzypolami1->isEnabled());

    ModalScript modals;
    modals.Then([](QWidget* w) {
        Tseryjna* d = Dialog(w);
        d->PageControl3->setCurrentIndex(1);
        EXPECT_TRUE(d->Panel9->isVisibleTo(d)) << "the kinds are covered";
        d->PageControl3->setCurrentIndex(0);
        // For a group the width starts hidden behind Shape5 and no alignment is pressed. Pressing
        // the cover below brings the edit out, so a width is entered only on purpose.
        EXPECT_FALSE(d->SpinEdit4->isVisibleTo(d));
        EXPECT_TRUE(d->Shape5->isVisibleTo(d));
        EXPECT_FALSE(d->SpeedButton16->isChecked() || d->SpeedButton17->isChecked() || d->SpeedButton18->isChecked());
        EXPECT_TRUE(d->Panel10->isVisibleTo(d));
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(3, 3), d->Shape5->mapToGlobal(QPointF(3, 3)),
                          Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(d->Shape5, &press);
        EXPECT_TRUE(d->SpinEdit4->isVisibleTo(d));
        d->SpinEdit4->setValue(30);
        EXPECT_TRUE(d->SpeedButton16->isChecked()) << "the width presses the left alignment";
        d->BitBtn1->click();
    });
    options->SpeedButton14->click();
    EXPECT_EQ(modals.Shown(), 1);
    const Tpole& a = Template().Fields[0];
    const Tpole& b = Template().Fields[1];
    EXPECT_NEAR(a.Right - a.Left, 30, 1e-9);
    EXPECT_NEAR(b.Right - b.Left, 30, 1e-9);
    EXPECT_DOUBLE_EQ(b.Left, 30);
    // The second field was 27 mm below the first, near 40 against 13, and comes to 10. It also
    // takes the first field's height, 10 mm instead of its own 5.
    EXPECT_NEAR(b.Top - a.Top, 10, 1e-9) << "re-spaced from the first";
    EXPECT_NEAR(b.Bottom - b.Top, a.Bottom - a.Top, 1e-9);
    EXPECT_EQ(a.Alignment, DocAlignLeft);

    // "Odstęp pomiędzy polami" from the pop-up menu, then "Usuń pole" for the group.
    messages.AnswerNumber(QStringLiteral("20"), QStringLiteral("Wprowadź odstęp pomiędzy polami"));
    page->Odstppomidzypolami1->trigger();
    // Both fields now have the same height, so a spacing of 20 is the distance from top to top.
    EXPECT_NEAR(Template().Fields[1].Top - Template().Fields[0].Top, 20, 1e-9);
    messages.AnswerYes(QStringLiteral("Czy na pewno chcesz usunąć zaznaczone pola?"));
    options->SpeedButton20->click();
    ASSERT_EQ(Template().Fields.size(), 1);
    // The third field was outside the group, so it is the one left, and its left edge of 100
    // identifies it.
    EXPECT_DOUBLE_EQ(Template().Fields[0].Left, 100);
    EXPECT_FALSE(options->SpeedButton20->isEnabled());
}

// A selection lives in two places, the designer's SelectedField and the Selected mark in each
// field, and both must be cleared on leaving.
TEST_F(SerialDesignerUiTest, SwitchingKindsOrPagesLeavesNoSelection)
{
    AddSerialField(Template(), 1, DocFieldText, DocSourceAddress, 20, 10, 60, 20);
    Template().Fields[0].AutoSize = 0;
    page->BuildSerialDocument();
    Mouse(QEvent::MouseButtonPress, 30, 15);
    Mouse(QEvent::MouseButtonRelease, 30, 15);
    ASSERT_TRUE(options->SpeedButton14->isEnabled());

    // Goes to another print kind and back, because the selection has to be gone when the serial
    // kind is shown again.
    window->SpeedButton19->click();
    page->KindItems[PrintGeneralTimetable - 1]->trigger();
    page->PopupMenu1->hide();
    window->SpeedButton19->click();
    page->KindItems[PrintSerialDocuments - 1]->trigger();
    page->PopupMenu1->hide();
    EXPECT_EQ(page->Designer().SelectedField, 0);
    EXPECT_FALSE(options->SpeedButton14->isEnabled());
    EXPECT_FALSE(options->SpeedButton20->isEnabled());
    EXPECT_EQ(Template().Fields[0].Selected, 0) << "the data-range redraw clears the marks";

    // Selects the field again so that leaving for a different page of the main window is tested
    // from a real selection.
    Mouse(QEvent::MouseButtonPress, 30, 15);
    Mouse(QEvent::MouseButtonRelease, 30, 15);
    window->SpeedButton1->click(); // the teachers page
    EXPECT_EQ(Template().Fields[0].Selected, 0);
    EXPECT_EQ(page->Designer().SelectedField, 0);
}

TEST_F(SerialDesignerUiTest, ZapiszOtworzNowyWzorAndASavedProjectLeaveNoSelectionAndItsCommandsOff)
{
    AddSerialField(Template(), 1, DocFieldText, DocSourceAddress, 20, 10, 60, 20);
    Template().Fields[0].AutoSize = 0;
    page->BuildSerialDocument();
    const QString path = folder.filePath(QStringLiteral("wzory/wzor"));
    // The two ASSERT lines also show that the commands were on beforehand, without which the later
    // checks for "off" would prove nothing. A failing ASSERT leaves only this lambda, not the
    // test.
    auto select = [this] {
        Mouse(QEvent::MouseButtonPress, 30, 15);
        Mouse(QEvent::MouseButtonRelease, 30, 15);
        ASSERT_TRUE(options->SpeedButton14->isEnabled());
        ASSERT_TRUE(options->SpeedButton20->isEnabled());
    };
    auto expectNoSelection = [this](const char* after) {
        EXPECT_EQ(page->Designer().SelectedField, 0) << after;
        EXPECT_FALSE(options->SpeedButton14->isEnabled()) << "\"Modyfikuj\" after " << after;
        EXPECT_FALSE(options->SpeedButton20->isEnabled()) << "\"Usuń pole\" after " << after;
        // After "Nowy wzór" the template may hold no fields, and then this loop checks nothing;
        // the two buttons and SelectedField carry the check.
        for (const Tpole& f : Template().Fields)
            EXPECT_EQ(f.Selected, 0) << after;
    };

    select();
    // The path is given without an extension, and saving adds ".fwz".
    dialogs.AnswerSave(path);
    options->SpeedButton9->click();
    ASSERT_TRUE(QFile::exists(path + QStringLiteral(".fwz")));
    expectNoSelection("Zapisz");

    select();
    messages.AnswerYes(QStringLiteral("Czy na pewno chcesz odczytać wzór"));
    dialogs.AnswerOpen(path + QStringLiteral(".fwz"));
    options->SpeedButton7->click();
    // A field really came back from the file, so the check for marks that follows looks at a
    // loaded field.
    ASSERT_EQ(Template().Fields.size(), 1);
    expectNoSelection("Otwórz");

    select();
    messages.AnswerYes(QStringLiteral("Czy na pewno chcesz stworzyć nowy projekt świadectwa"));
    options->SpeedButton6->click();
    expectNoSelection("Nowy wzór");

    // The project saved (Ctrl+S): the file holds no mark, and the designer
    // keeps none.
    AddSerialField(Template(), 1, DocFieldText, DocSourceAddress, 20, 10, 60, 20);
    // The new field has the same place as the earlier one, so the click at 30, 15 in select() hits
    // it again.
    Template().Fields[0].AutoSize = 0;
    page->BuildSerialDocument();
    select();
    window->Zapisz1->trigger();
    expectNoSelection("Zapisz projekt");
}

TEST_F(SerialDesignerUiTest, ASeriesOfFieldsSavedAndOpenedAsATemplate)
{
    // "abc" is not a number, so the question is asked a second time and takes the next queued
    // answer, 3.
    messages.AnswerNumber(QStringLiteral("abc"), QStringLiteral("Wprowadź ile nowych pól ma zostać utworzonych"))
        .AnswerNumber(QStringLiteral("3"));
    ModalScript modals;
    modals.Then([](QWidget* w) { Dialog(w)->BitBtn1->click(); });
    options->SpeedButton23->click();
    ASSERT_EQ(Template().Fields.size(), 3);
    // Spaced by 10 mm from the first; the auto-fit then gives each its text's height.
    for (int i = 0; i < 3; ++i) {
        // The bottom edges come to 22, 32 and 42. The auto-fit changes the heights, so the bottom
        // is the edge that keeps the even spacing.
        EXPECT_DOUBLE_EQ(Template().Fields[i].Bottom, 22 + 10 * i);
        EXPECT_EQ(Template().Fields[i].Selected, 1);
    }

    const QString path = folder.filePath(QStringLiteral("wzory/dyplom"));
    dialogs.AnswerSave(path);
    options->SpeedButton9->click();
    ASSERT_TRUE(QFile::exists(path + QStringLiteral(".fwz")));
    // The save dialog must start in the wzory folder inside the program folder.
    EXPECT_EQ(dialogs.Calls().last().request.folder, QDir(folder.path()).filePath(QStringLiteral("wzory")));
    // The template takes 285 bytes and each field another 904, so three fields give 2997 bytes. A
    // change to the stored layout shows up here.
    EXPECT_EQ(QFileInfo(path + QStringLiteral(".fwz")).size(), 285 + 3 * 904);

    messages.AnswerYes(QStringLiteral("Czy na pewno chcesz stworzyć nowy projekt świadectwa"));
    options->SpeedButton6->click();
    EXPECT_TRUE(Template().Fields.isEmpty());

    messages.AnswerInput(QStringLiteral("Dyplom ukończenia szkoły"), QStringLiteral("Wprowadź nową nazwę"));
    options->SpeedButton12->click();
    // The name is cut to 15 characters, as "Dyplom ukończen" shows.
    EXPECT_EQ(options->Label7->text(), QStringLiteral("Dyplom ukończen"));

    messages.AnswerYes(QStringLiteral("Czy na pewno chcesz odczytać wzór"));
    dialogs.AnswerOpen(path + QStringLiteral(".fwz"));
    options->SpeedButton7->click();
    EXPECT_EQ(Template().Fields.size(), 3);
    // The name is part of the file, so opening it replaces the new name with the one that was
    // saved.
    EXPECT_EQ(options->Label7->text(), QStringLiteral("Świadectwo"));
}

// Cancelling must leave the whole template equal to its copy. OK passes name and size to both
// branches of a field, but style and colour only to a branch without its own font.
TEST_F(SerialDesignerUiTest, TheDocumentFontReachesEveryFieldOnOkOnly)
{
    AddSerialField(Template(), 1, DocFieldText, DocSourceAddress, 20, 10, 60, 20);
    Template().Fields[0].FontMet.Color = 0xFF;
    // Only the met branch is marked as having its own font, so the two branches must come out
    // differently below.
    Template().Fields[0].OwnFontMet = 1;
    const Tswiadestwo before = Template();
    ModalScript modals;
    modals.Then([](QWidget* w) {
        auto* dialog = qobject_cast<QDialog*>(w);
        ASSERT_NE(dialog, nullptr);
        dialog->reject();
    });
    options->SpeedButton16->click();
    EXPECT_EQ(Template(), before);

    modals.Then([](QWidget* w) {
        auto* dialog = qobject_cast<FontColourDialog*>(w);
        ASSERT_NE(dialog, nullptr);
        QFont font(QStringLiteral("DejaVu Sans"), 20);
        font.setBold(true);
        dialog->FontBox->setCurrentFont(font);
        dialog->ColourBox->setCurrentIndex(dialog->ColourBox->findText(QStringLiteral("Granatowy")));
        dialog->OkButton->click();
    });
    options->SpeedButton16->click();
    EXPECT_EQ(modals.Unexpected(), 0);
    const Tpole& f = Template().Fields[0];
    EXPECT_EQ(Template().Font.Name.str(), QStringLiteral("DejaVu Sans"));
    EXPECT_EQ(Template().Font.Size, 20);
    EXPECT_EQ(Template().Font.Bold, 1);
    // Navy has its blue part in the highest byte, the reverse of the usual RRGGBB order.
    EXPECT_EQ(Template().Font.Color, 0x800000) << "the colour chosen beside the font";
    EXPECT_EQ(f.FontMet.Size, 20);
    EXPECT_EQ(f.FontNotMet.Size, 20);
    EXPECT_EQ(f.FontMet.Name.str(), Template().Font.Name.str());
    EXPECT_EQ(f.FontMet.Bold, 0) << "the met branch keeps its own style";
    EXPECT_EQ(f.FontMet.Color, 0xFF);
    EXPECT_EQ(f.FontNotMet.Bold, 1);
    EXPECT_EQ(f.FontNotMet.Color, 0x800000);
}

// Guards against a silent change of font: the dialog may show a substitute family, but confirming
// it untouched must not write that substitute into the template.
TEST_F(SerialDesignerUiTest, TheDocumentFontDialogOpensOnTheDocumentFontAndOkWithoutAChangeKeepsIt)
{
    AddSerialField(Template(), 1, DocFieldText, DocSourceAddress, 20, 10, 60, 20);
    Template().Font.Name = QStringLiteral("Times New Roman");
    Template().Font.Size = 12;
    Template().Font.Color = 0x008000;
    const Tswiadestwo before = Template();
    ModalScript modals;
    modals.Then([](QWidget* w) {
        auto* dialog = qobject_cast<FontColourDialog*>(w);
        ASSERT_NE(dialog, nullptr);
        // The box shows the family that serves the stored name on this machine, so the expected
        // value is looked up and not written out.
        EXPECT_EQ(dialog->FontBox->currentFont().family(), ServingFontFamily(QStringLiteral("Times New Roman")));
        EXPECT_EQ(dialog->FontBox->currentFont().pointSize(), 12);
        EXPECT_FALSE(dialog->FontBox->currentFont().bold());
        EXPECT_FALSE(dialog->FontBox->currentFont().italic());
        EXPECT_EQ(dialog->ColourBox->currentText(), QStringLiteral("Zielony"));
        dialog->OkButton->click();
    });
    options->SpeedButton16->click();
    EXPECT_EQ(modals.Unexpected(), 0);
    EXPECT_EQ(Template().Font, before.Font);
    // The field also gets the stored name, not the family shown in the font box.
    EXPECT_EQ(Template().Fields[0].FontMet.Name.str(), QStringLiteral("Times New Roman"));
}

TEST_F(SerialDesignerUiTest, TheDataRangeNeedsClassesAndOpensTheStudentList)
{
    // With no classes there are no students to choose from, so the button gives this one message
    // and opens no list.
    window->Data().Cohorts.clear();
    options->SpeedButton19->click();
    EXPECT_EQ(messages.Messages(),
              QStringList{QStringLiteral(
                  "Nie można ustalić zakresu danych, ponieważ nie ustalono liczby klas. Przejdź na zakładkę "
                  "Lista klas i wprowadź wszystkie klasy w Twojej szkoły.")});

    window->Data() = School();
    // The fresh school replaces the whole project data, including the print kind chosen in SetUp,
    // so the kind is set again.
    window->Data().PrintKind = PrintSerialDocuments;
    ModalScript modals;
    modals.Then([&](QWidget* w) {
        auto* list = qobject_cast<Tunczniowie*>(w);
        ASSERT_NE(list, nullptr);
        // Opened while the print options are up, the list stands above them.
        EXPECT_TRUE(options->isVisible());
        EXPECT_TRUE(list->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        list->ListBox1->item(0)->setSelected(true);
        list->ListBox1->item(1)->setSelected(true);
        list->BitBtn1->click(); // "Zamknij"
    });
    options->SpeedButton19->click();
    EXPECT_EQ(modals.Shown(), 1);
    // Closing the list takes over its selection as the data range and starts at the first student.
    EXPECT_EQ(window->Data().DocDataRange.size(), 2);
    EXPECT_EQ(options->Label11->text(), QStringLiteral("1 z 2"));
    EXPECT_TRUE(options->SpeedButton18->isEnabled());
}

// Covers printing without students, printing the whole range, and printing only the current
// document.
TEST_F(SerialDesignerUiTest, PrintingOneDocumentPerChosenStudent)
{
    AddSerialField(Template(), 1, DocFieldData, DocSourceFirstAndSurname, 20, 10, 60, 20);
    page->SpeedButton20->click();
    // The range is still empty, so printing stops with a message before any job is made.
    EXPECT_TRUE(printer.Jobs().isEmpty());
    ASSERT_EQ(messages.Messages().size(), 1);
    EXPECT_TRUE(messages.Messages()[0].startsWith(
        QStringLiteral("Brak danych dla dokumentu seryjnego - Drukowanie przerwane.\n")));

    window->Data().DocDataRange = {0, 1};
    page->ShowSerialDataPosition();
    page->SpeedButton20->click();
    // One job is made for each student in the range. SpeedButton32 then adds a single job, which
    // brings the total to 3 and not 4.
    ASSERT_EQ(printer.Jobs().size(), 2);
    EXPECT_EQ(printer.Jobs()[0].Title, SerialDocumentTitle);
    page->SpeedButton32->click();
    EXPECT_EQ(printer.Jobs().size(), 3);
    // After printing the whole range the designer is at the first student again, so the field
    // holds his name.
    EXPECT_EQ(Template().Fields[0].TextMet.str(), QStringLiteral("Jan Kowalski"));
}

// Starts from another page of the main window, so the list itself has to switch to the print page
// and to the serial kind.
TEST_F(SerialDesignerUiTest, TheStudentListPrintsTheDocumentsOfItsSelection)
{
    AddSerialField(Template(), 1, DocFieldData, DocSourceFirstAndSurname, 20, 10, 60, 20);
    window->SpeedButton1->click();
    ModalScript modals;
    modals.Then([](QWidget* w) {
        auto* list = qobject_cast<Tunczniowie*>(w);
        ASSERT_NE(list, nullptr);
        ASSERT_TRUE(list->BitBtn7->isEnabled());
        // Makes sure that row 1 exists before it is selected below.
        ASSERT_GE(list->ListBox1->count(), 2);
        list->ListBox1->item(1)->setSelected(true);
        list->BitBtn7->click();
    });
    window->Listaklas1->trigger();
    EXPECT_EQ(modals.Shown(), 1);
    EXPECT_EQ(window->CurrentPage, 4);
    EXPECT_EQ(window->Data().PrintKind, PrintSerialDocuments);
    ASSERT_EQ(window->Data().DocDataRange.size(), 1);
    const QString name = Template().Fields[0].TextMet.str();
    // The test does not fix which student stands in row 1 of the list, so either name is accepted;
    // what counts is that the field was filled from the selection.
    EXPECT_TRUE(name == QStringLiteral("Jan Kowalski") || name == QStringLiteral("Anna Nowak")) << name.toStdString();
    EXPECT_EQ(options->Label11->text(), QStringLiteral("1 z 1"));
}

} // namespace
} // namespace quib
