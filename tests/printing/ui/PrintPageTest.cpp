/*
 * Drives the print page of the main window as a user would, by clicks, menu actions and keys, and
 * compares the preview's pages, the recorded print jobs, the stored settings and the PDF files
 * with what the project holds. The fixture builds a real Tmain over a temporary folder, swaps in a
 * small school and hands the page a print service that records jobs and writes PDFs; a test opens
 * the page first, then picks a kind of printout, then acts on the options. Dialogs run their own
 * event loop, so the steps for one are queued before the click that opens it. The last tests leave
 * the window out: they render the thumbnail strip of a hand-made document and compare it, pixel
 * for pixel, with a plain reference painter in this file.
 */
#include "app/ui/Tmain.h"
#include "platform/ui/PrintPreview.h"
#include "printing/PrintZoom.h"
#include "platform/PrintFonts.h"
#include "printing/ui/FontColourDialog.h"
#include "printing/ui/PrintPage.h"
#include "printing/ui/TOpcje_druku.h"
#include "editors/ui/Tedycjaprofili.h"
#include "editors/ui/Tgodz_lekcyjne.h"
#include "records/ui/Tadd_uczen.h"
#include "records/ui/Tskalaocen.h"
#include "records/ui/Tunczniowie.h"
#include "platform/ui/StringGrid.h"
#include "school/TimeOfDay.h"
#include "platform/ui/QtPrintService.h"

#include "support/core/ProgramSeams.h"
#include "support/core/MemorySettings.h"
#include "support/core/ProgramFolder.h"
#include "support/core/SchoolFixture.h"
#include "support/core/ScriptedFileDialogs.h"
#include "support/core/ScriptedMessages.h"
#include "support/core/TestPaths.h"
#include "support/ui/ModalDriving.h"
#include "support/ui/ReferencePagePainting.h"
#include "support/ui/WidgetDriving.h"
#include "timetable/PlanModel.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFontDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QMouseEvent>
#include <QScrollBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QTimeEdit>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace quib {
namespace {

using test::PlanRowOf;
using test::SchoolFixture;

// Both texts are given to the scripted messages together with an answer, so they have to agree
// with the wording the options window asks with.
const QString AllClassesQuestion = QStringLiteral("Wybrałeś opcję wydruku wszystkich klas");
const QString AllTeachersQuestion = QStringLiteral("Wybrałeś opcję wydruku wszystkich planów zajęć");

// Two cohorts of three classes, two teachers, lessons on Monday.
ProjectData School()
{
    // The sizes here are counted on further down: six classes give six jobs titled "Klasa: 1a" to
    // "Klasa: 2c" and a six-page file, and two teachers give two jobs. A class or teacher added
    // here changes those expectations.
    SchoolFixture f;
    f.FormPeriod().Subject(QStringLiteral("Matematyka")).Subject(QStringLiteral("Fizyka"));
    f.Teacher(QStringLiteral("Anna"), QStringLiteral("Nowak"), {1, 2});
    f.Teacher(QStringLiteral("Jan"), QStringLiteral("Kowalski"), {1});
    for (int cohort = 0; cohort < 2; ++cohort) {
        f.Cohort();
        for (const char* symbol : {"a", "b", "c"})
            f.Class(QLatin1String(symbol));
    }
    f.Room(QStringLiteral("101"));
    f.StandardHours(6).ShapePlan();
    f.Lesson(PlanRowOf(1, 1, 6), 0, 1, 0, 0).Lesson(PlanRowOf(1, 2, 6), 4, 2, 1);
    return f.Build();
}

// The number of pages a PDF file holds.
int PdfPageCount(const QString& path)
{
    // A file that cannot be opened gives -1, which no document's page count equals, so a
    // comparison fails instead of passing by accident.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray bytes = file.readAll();
    int count = 0;
    // Counts page objects by their type entry in the raw bytes. "/Type /Page" is 11 characters
    // long and also begins "/Type /Pages", the node of the page tree, so 12 bytes are taken at
    // each find and the longer word is left out. This works only while those dictionaries stand
    // uncompressed in the file.
    for (qsizetype at = bytes.indexOf("/Type /Page"); at >= 0; at = bytes.indexOf("/Type /Page", at + 1))
        if (bytes.mid(at, 12) != "/Type /Pages")
            ++count;
    return count;
}

// Fixture with a shown main window, a known school and a recording PDF printer. The folder, the
// settings and the scripted messages come from the ProgramSeams base, which is constructed before
// the members here, so `printer` can take its path from `folder` in its initializer. `page` only
// points into the window, which owns it.
class PrintPageTest : public ::testing::Test, protected test::ProgramSeams {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("pdf")));
        settings.Set(QStringLiteral("Projekt"), folder.filePath(QStringLiteral("Dokumenty/nowy.fpl")));
        window = std::make_unique<Tmain>(folder.path());
        window->resize(1200, 900);
        window->show();
        // Data() gives the window's own project, so this assignment replaces it in place, and
        // ReshapePlan follows at once. The tests that put in another school repeat the same pair
        // before they open the print page, so the printout is built from the new data.
        window->Data() = School();
        ReshapePlan(window->Data());
        page = window->PrintPageWidget();
        ASSERT_NE(page, nullptr);
        // From here on "Drukuj" reaches the fixture's printer: jobs are recorded in memory and
        // their files go to the pdf folder made above. A test that needs another service sets it
        // after this.
        page->SetPrintService(&printer);
        messages.SetRequireAllAnswersUsed(true);
    }
    void TearDown() override
    {
        // The window goes while the printer and the settings it was using still exist. `page`
        // points into it and must not be used after this.
        window.reset();
    }

    // Page 4 is the print page. An ASSERT that fails in this helper ends the helper alone, not the
    // test that called it; the same holds for ChooseKind.
    void OpenPage()
    {
        window->SpeedButton16->click();
        ASSERT_EQ(window->CurrentPage, 4);
    }
    // Kinds count from 1 and the menu items from 0, so kind 3 triggers KindItems[2]. The print
    // page must be open, as its button shows only then. Triggering an action from code does not
    // close the popup, so it is hidden by hand.
    void ChooseKind(int kind)
    {
        window->SpeedButton19->click();
        ASSERT_TRUE(page->PopupMenu1->isVisible());
        page->KindItems[kind - 1]->trigger();
        page->PopupMenu1->hide();
    }
    PageDocument& Document() { return page->Document(); }

    PdfPrintService printer{folder.filePath(QStringLiteral("pdf"))};
    std::unique_ptr<Tmain> window;
    PrintPage* page = nullptr;
};

// The texts of the pages every job printed, page by page.
class TextCapturingPrinter : public PdfPrintService {
public:
    using PdfPrintService::PdfPrintService;
    // Notes the texts of pages `from` to `to`, both included, and then prints as the base class
    // does. The pages of successive jobs follow one another in `Printed` without a mark between
    // them, so a test clears the list before the job it wants to look at.
    bool Print(const PageDocument& document, int from, int to) override
    {
        for (int p = from; p <= to; ++p)
            Printed.append(PageTexts(document, p));
        return PdfPrintService::Print(document, from, to);
    }
    // Collects the strings in drawing order and passes over operations without one, such as lines
    // and frames. Pages count from 1. Asking the document for a page has it drawn if it was not
    // yet, so counts of drawn pages must be taken before this is called.
    static QStringList PageTexts(const PageDocument& document, int page)
    {
        QStringList texts;
        for (const DrawOp& op : document.Page(page).Ops) {
            if (!op.String.isEmpty())
                texts.append(op.String);
        }
        return texts;
    }
    QList<QStringList> Printed;
};

// Looks for a part of a text, not a whole one: "Adam Lis" is found in "Adam Lisowski". An empty
// part is found in whatever text there is, which is why callers check for an empty expectation
// first.
bool AnyContains(const QStringList& texts, const QString& part)
{
    return std::any_of(texts.begin(), texts.end(), [&](const QString& t) { return t.contains(part); });
}

// Runs `steps` on the modal dialog of type D once it is up.
template <class D>
void WhenModalOpens(std::function<void(D&)> steps, bool& ran)
{
    // Must be called before the click that opens the dialog: that click returns only when the
    // dialog has closed, and this zero timer fires inside the dialog's own event loop. `steps` is
    // copied, but `ran` is a reference and must outlive the call.
    QTimer::singleShot(0, [steps, &ran] {
        ASSERT_TRUE(test::WaitUntil([] { return QApplication::activeModalWidget() != nullptr; }));
        auto* dialog = qobject_cast<D*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        // An ASSERT that fails above leaves only this lambda, so the caller learns of it by
        // finding `ran` still false.
        ran = true;
        steps(*dialog);
        // A dialog the steps left open is rejected, since the click that opened it would otherwise
        // never return and the test would hang.
        if (dialog->isVisible())
            dialog->reject();
    });
}

// With the print page shown, a change made from the menu reaches the
// preview at once and every page "Drukuj" prints, the pages not drawn
// before the change among them.
TEST_F(PrintPageTest, AChangeFromTheMenuReachesThePreviewAndThePrintedPages)
{
    {
        // Thirty classes with Matematyka in lesson 1: a printout several pages wide.
        SchoolFixture f;
        f.FormPeriod().Subject(QStringLiteral("Matematyka")).Subject(QStringLiteral("Fizyka"));
        f.Teacher(QStringLiteral("Anna"), QStringLiteral("Nowak"), {1, 2});
        f.Cohort();
        // Class symbols have to differ, and there are more classes than letters: k = 0 to 25 give
        // "a" to "z", then k = 26 to 29 give "ax" to "dx".
        for (int k = 0; k < 30; ++k)
            f.Class(QString(QChar(u'a' + k % 26)) + (k < 26 ? QString() : QStringLiteral("x")));
        f.StandardHours(6).ShapePlan();
        for (int k = 0; k < 30; ++k)
            f.Lesson(PlanRowOf(1, 1, 6), k, 1, 0);
        window->Data() = f.Build();
        ReshapePlan(window->Data());
    }
    ProjectData& d = window->Data();
    TextCapturingPrinter capture{folder.filePath(QStringLiteral("pdf"))};
    page->SetPrintService(&capture);

    // One change made from the menu, with its traces in the printout. The rows run in order on the
    // same project, which is not reset between them, so the second works on a school whose first
    // hour already starts at 07:30.
    struct Change {
        const char* name;
        std::function<void()> run;
        QString now;  // a text the pages hold after the change
        QString gone; // one no page holds any more
        bool everyPage; // `now` on every page, else on page 1 (the hours' column)
    };
    // The first five characters are the hours and minutes. The check below makes sure that 07:30
    // really is a new time; otherwise the text expected to vanish and the one expected to appear
    // would be the same.
    const QString firstStart = FormatTimeOfDay(d.LessonHours[0].Start).left(5);
    ASSERT_NE(firstStart, QStringLiteral("07:30"));
    const Change changes[] = {
        {"a lesson hour's start", [&] {
             bool ran = false;
             messages.AnswerYes(QStringLiteral("Czy chcesz kontynuować?"));
             WhenModalOpens<Tgodz_lekcyjne>([](Tgodz_lekcyjne& dialog) {
                 // Clicks the middle of the first cell with the mouse, so that the first lesson
                 // hour is the chosen one before the time is set.
                 const QRect rect = dialog.StringGrid1->visualRect(dialog.StringGrid1->model()->index(0, 0));
                 test::SendMousePress(dialog.StringGrid1->viewport(), rect.center());
                 test::SendMouseRelease(dialog.StringGrid1->viewport(), rect.center());
                 dialog.DateTimePicker1->setTime(QTime(7, 30));
                 dialog.BitBtn1->click();
             }, ran);
             window->Zdefiniujgodzinylekcyjne1->trigger();
             ASSERT_TRUE(ran);
             ASSERT_EQ(FormatTimeOfDay(d.LessonHours[0].Start).left(5), QStringLiteral("07:30"));
         }, QStringLiteral("1. 07:30"), QStringLiteral("1. ") + firstStart, false},
        {"a subject's short name", [&] {
             bool ran = false;
             messages.AnswerInput(QStringLiteral("Matma"));
             // Finds the subject by its short name instead of assuming its place. The same index
             // serves three times: to select the row in the dialog, to make sure the subject was
             // found, and to read the new name from the project afterwards.
             int row = 0;
             while (row < d.Subjects.size() && d.Subjects[row].ShortName.str() != QStringLiteral("Matematyka"))
                 ++row;
             ASSERT_LT(row, d.Subjects.size());
             WhenModalOpens<Tedycjaprofili>([row](Tedycjaprofili& dialog) {
                 dialog.SelectRow(row);
                 dialog.BitBtn5->click();
                 dialog.BitBtn1->click();
             }, ran);
             window->Edycjalistyprzedmiotwkwalifikacjiiprofilii1->trigger();
             ASSERT_TRUE(ran);
             ASSERT_EQ(d.Subjects[row].ShortName.str(), QStringLiteral("Matma"));
         }, QStringLiteral("Matma"), QStringLiteral("Matematyka"), true},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.name);
        OpenPage();
        // These conditions give the test its point: there must be a second page, and some page
        // must still be undrawn when the change comes, since such pages are the ones that could
        // later be drawn from old data.
        const int pages = Document().PageCount();
        ASSERT_GE(pages, 2);
        ASSERT_LT(Document().DrawnPageCount(), pages) << "some pages not drawn yet";
        ASSERT_TRUE(AnyContains(TextCapturingPrinter::PageTexts(Document(), 1), change.gone));

        change.run();
        ASSERT_EQ(window->CurrentPage, 4);
        // The page count must not move, as the loops below compare page by page and the print is
        // expected to hold exactly this number.
        ASSERT_EQ(Document().PageCount(), pages);
        for (int p = 1; p <= pages; ++p) {
            SCOPED_TRACE(p);
            const QStringList shown = TextCapturingPrinter::PageTexts(Document(), p);
            if (p == 1 || change.everyPage) {
                EXPECT_TRUE(AnyContains(shown, change.now));
            }
            EXPECT_FALSE(AnyContains(shown, change.gone));
        }
        // Drops what an earlier round printed, so that the list holds this job alone and page p
        // stands at index p - 1.
        capture.Printed.clear();
        page->SpeedButton20->click();
        ASSERT_EQ(capture.Printed.size(), pages);
        for (int p = 1; p <= pages; ++p) {
            SCOPED_TRACE(p);
            if (p == 1 || change.everyPage) {
                EXPECT_TRUE(AnyContains(capture.Printed[p - 1], change.now));
            }
            EXPECT_FALSE(AnyContains(capture.Printed[p - 1], change.gone));
        }
        // Leaves the print page, so that the next round's OpenPage builds the printout afresh. The
        // loops above asked for every page and so had them all drawn; without a new build the
        // check for undrawn pages would fail.
        window->SpeedButton1->click();
    }
}

// An option click builds the printout again at page 1: the thumbnail strip,
// left scrolled to the far end of a wide printout, brings the highlighted
// thumbnail of page 1 back into view.
TEST_F(PrintPageTest, AnOptionClickScrollsTheThumbnailOfPageOneIntoView)
{
    {
        SchoolFixture f;
        f.FormPeriod().Subject(QStringLiteral("Matematyka"));
        f.Teacher(QStringLiteral("Anna"), QStringLiteral("Nowak"), {1});
        // Four cohorts of 26 classes make 104 columns, enough for a timetable many pages across
        // and a thumbnail strip wider than its view.
        for (int c = 0; c < 4; ++c) {
            f.Cohort();
            for (int k = 0; k < 26; ++k)
                f.Class(QString(QChar(u'a' + k)));
        }
        f.StandardHours(6).ShapePlan();
        window->Data() = f.Build();
        ReshapePlan(window->Data());
    }
    OpenPage();
    test::ProcessEventsFor(20);
    PageThumbnails* strip = page->ikony;
    QScrollBar* across = strip->horizontalScrollBar();
    ASSERT_GT(across->maximum(), 0) << "a strip wider than its view, " << Document().GridWidth() << " across";
    // Scans the grid every second pixel for the first point that belongs to page 1, which lies at
    // the thumbnail's upper left, and tells whether that point falls inside the viewport. Grid
    // coordinates do not change with scrolling, so the point is mapped to the viewport first.
    // Finding no such point counts as not in view.
    auto firstInView = [&] {
        const QWidget* grid = strip->Grid();
        for (int x = 0; x < grid->width(); x += 2) {
            for (int y = 0; y < 80; y += 2) {
                if (strip->PageAt(QPoint(x, y)) == 1)
                    return strip->viewport()->rect().contains(grid->mapTo(strip->viewport(), QPoint(x, y)));
            }
        }
        return false;
    };
    ASSERT_TRUE(firstInView());

    TOpcje_druku* o = page->Options;
    for (int days : {2, 1}) {
        SCOPED_TRACE(days);
        // The strip is pushed to its far end and page 1 checked to be out of view, since otherwise
        // the check after the click would hold without any scrolling.
        across->setValue(across->maximum());
        ASSERT_FALSE(firstInView());
        o->ComboBox2->setCurrentIndex(days);
        // Setting the index from code does not send `activated`, which Qt keeps for a choice by
        // the user, so the signal is sent by hand. The same pair of lines stands wherever a test
        // chooses from a combo box.
        Q_EMIT o->ComboBox2->activated(days);
        test::ProcessEventsFor(20);
        EXPECT_EQ(Document().CurrentPage(), 1);
        EXPECT_TRUE(firstInView());
    }
}

// The options window follows a drag on its title strip itself, and the main
// window's shortcuts work straight after a press there (Ctrl+U opens the
// student list). The offscreen platform has no window manager to hand the
// move to: this case runs under openbox as well (under_window_manager.sh),
// where a move handed over leaves the window where it was.
TEST_F(PrintPageTest, TheOptionsWindowMovesByItsStripAndCtrlUWorksAfterAPressThere)
{
    OpenPage();
    TOpcje_druku* o = page->Options;
    ASSERT_TRUE(o->isVisible());
    const QPoint start = o->pos();
    // A point halfway across and ten pixels below the top edge, on the title strip. The window
    // must end displaced by exactly the drag, 120 pixels left and 90 up.
    const QPoint strip(o->width() / 2, 10);
    test::SendMousePress(o, strip);
    test::SendMouseMove(o, strip + QPoint(-120, -90));
    test::SendMouseRelease(o, strip + QPoint(-120, -90));
    EXPECT_EQ(o->pos(), start + QPoint(-120, -90));

    // A press without a move this time, so that the shortcut is tried in the state a plain click
    // on the strip leaves behind.
    test::SendMousePress(o, strip);
    test::SendMouseRelease(o, strip);
    bool opened = false;
    // The student list is modal, so the key click below returns only after it has closed. The
    // repeating timer goes on firing in the list's event loop, notes that it opened and rejects
    // it.
    QTimer watch;
    watch.setInterval(5);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (auto* list = qobject_cast<Tunczniowie*>(QApplication::activeModalWidget())) {
            opened = true;
            list->reject();
        }
    });
    watch.start();
    // A window manager gives the keyboard to a window in its own time.
    ASSERT_TRUE(test::WaitUntil([] { return QApplication::activeWindow() != nullptr; }))
        << "no window of the program has the keyboard";
    // The key goes to the options window, not to the main window that owns the shortcut: it has to
    // get through from there.
    test::SendWindowKeyClick(o, Qt::Key_U, Qt::ControlModifier, QStringLiteral("\x15"));
    test::ProcessEventsFor(10);
    watch.stop();
    EXPECT_TRUE(opened) << "Ctrl+U opened the student list";
}

// Every text the document's pages hold, the pages not drawn yet among them.
QStringList DocumentTexts(const PageDocument& document)
{
    QStringList texts;
    for (int p = 1; p <= document.PageCount(); ++p)
        texts += TextCapturingPrinter::PageTexts(document, p);
    return texts;
}

// One cohort of 1a and 1b, two teachers, two students of 1a graded in
// Matematyka on the standard scale; a template with the first student's
// name and his Matematyka grade in words.
ProjectData StudentSchool()
{
    SchoolFixture f;
    f.FormPeriod().Subject(QStringLiteral("Matematyka")).StandardGradeScales();
    f.Teacher(QStringLiteral("Anna"), QStringLiteral("Nowak"), {1});
    f.Teacher(QStringLiteral("Olga"), QStringLiteral("Wrona"), {1});
    f.Cohort().Class(QStringLiteral("a")).Curriculum(1, 4).Class(QStringLiteral("b")).Curriculum(1, 4);
    f.StandardHours(6).ShapePlan();
    // The two students carry the expectations of the student tests. Adam's 4 is printed in words
    // as "dobry", and with two students in 1a the class still has one after the other is moved or
    // deleted.
    f.Student(QStringLiteral("Adam"), QStringLiteral("Lis"), 1, 1, SexMale).Grade(1, QStringLiteral("4"));
    f.Student(QStringLiteral("Ewa"), QStringLiteral("Sowa"), 1, 1, SexFemale).Grade(1, QStringLiteral("3"));
    f.Template(QStringLiteral("Świadectwo"));
    f.Field(1, 3, 3, 20, 20, 120, 30);
    f.Field(1, 3, 8, 20, 40, 120, 50);
    ProjectData d = f.Build();
    // Field 1 is the second field added above, the one for the grade; both of its subject settings
    // name the same subject. The data range holds index 0, so the documents are made for the first
    // student, Adam Lis.
    d.DocTemplate.Fields[1].GradeSubjectMet = 2; // Matematyka
    d.DocTemplate.Fields[1].GradeSubjectNotMet = 2;
    d.DocDataRange = {0};
    return d;
}

// With the print page in view, what is changed in the students window
// (Ctrl+U) reaches the preview as soon as the window closes: its document
// holds the project as it now is, as the print does.
TEST_F(PrintPageTest, WhatTheStudentsWindowChangesReachesThePreview)
{
    // Clears the selection before choosing, so that exactly one row is selected whatever was
    // selected before.
    auto selectRow = [](Tunczniowie* w, int row) {
        w->ListBox1->clearSelection();
        w->ListBox1->setCurrentRow(row);
        w->ListBox1->item(row)->setSelected(true);
    };
    // Presses a button of the window after this step: the dialog it opens
    // is the script's next step.
    auto pressLater = [](QPushButton* button) { QTimer::singleShot(0, button, [button] { button->click(); }); };
    // The cast is not checked, here and in the steps below: a step has to be queued in the order
    // the windows come up, so that it gets the type it expects.
    auto close = [](QWidget* w) { static_cast<Tunczniowie*>(w)->BitBtn1->click(); };
    // "Zmień dane" on the first student, `text` typed into `field` of the
    // student's window, "Zmień"; then `then` in the students window.
    auto changeFirst = [&](QLineEdit* Tadd_uczen::*field, const QString& text,
                           const std::function<void(QWidget*)>& then) {
        // The returned script runs long after this call has ended, so the field, the text and the
        // last step are copied into it. The two helpers are taken by reference, as they live until
        // the end of the test.
        return [&selectRow, &pressLater, field, text, then](test::ModalScript& m) {
            m.Then([&selectRow, &pressLater](QWidget* w) {
                  auto* list = static_cast<Tunczniowie*>(w);
                  selectRow(list, 0);
                  pressLater(list->BitBtn6);
              })
                .Then([field, text](QWidget* w) {
                    auto* dialog = static_cast<Tadd_uczen*>(w);
                    // The member pointer lets one script type into either edit: Edit1 for the
                    // first name, as in "Adrian Lis", Edit2 for the surname, as in "Adam
                    // Lisowski".
                    test::TypeInto(dialog->*field, text);
                    dialog->BitBtn1->click(); // "Zmień"
                })
                .Then(then);
        };
    };

    // One change in the students window or in a window opened by another menu item. Either
    // expectation may be empty, and then only the other is checked: a deleted student leaves
    // nothing new to look for, an added one removes nothing.
    struct Row {
        const char* change;
        int kind;
        std::function<void(test::ModalScript&)> script; // the students window and what it opens
        QString now;  // a part of a text the preview holds after the change, not before
        QString gone; // a text the preview held before and holds no more
        QAction* opens = nullptr; // the menu item that opens the window; Ctrl+U when none
    };
    const Row rows[] = {
        {"Zmień dane: a student renamed", PrintClassList,
         changeFirst(&Tadd_uczen::Edit1, QStringLiteral("Adrian"), close),
         QStringLiteral("Adrian Lis"), QStringLiteral("Adam Lis")},
        {"Wychowawca klasy: a tutor chosen", PrintClassList,
         [&](test::ModalScript& m) {
             m.Then([](QWidget* w) {
                 auto* list = static_cast<Tunczniowie*>(w);
                 // The expected text stops after the word "Wychowawca", so the row checks that the
                 // class now has a tutor, not which of the teachers it is.
                 list->ComboBox3->setCurrentIndex(2);
                 Q_EMIT list->ComboBox3->activated(2);
                 list->BitBtn1->click();
             });
         },
         QStringLiteral("Klasa 1a     Wychowawca "), QStringLiteral("Klasa 1a     Brak wychowawcy")},
        {"Nowy uczeń: a student added", PrintClassList,
         [&](test::ModalScript& m) {
             m.Then([&](QWidget* w) { pressLater(static_cast<Tunczniowie*>(w)->BitBtn3); })
                 .Then([](QWidget* w) {
                     auto* dialog = static_cast<Tadd_uczen*>(w);
                     test::TypeInto(dialog->Edit1, QStringLiteral("Olaf"));
                     test::TypeInto(dialog->Edit2, QStringLiteral("Kruk"));
                     dialog->ComboBox1->setCurrentIndex(1);
                     dialog->BitBtn1->click(); // "Dodaj"
                 })
                 .Then(close);
         },
         QStringLiteral("Olaf Kruk"), QString()},
        {"Usuń pozycję: a student deleted", PrintClassList,
         [&](test::ModalScript& m) {
             // The question is answered by the scripted messages and no dialog comes up, so the
             // delete button can be clicked within the step itself, unlike the buttons that open a
             // window and go through pressLater.
             messages.AnswerYes(QStringLiteral("Czy na pewno chcesz usunąć ucznia z listy?"));
             m.Then([&](QWidget* w) {
                 auto* list = static_cast<Tunczniowie*>(w);
                 selectRow(list, 1);
                 list->BitBtn4->click();
                 list->BitBtn1->click();
             });
         },
         QString(), QStringLiteral("Ewa Sowa")},
        {"a drop on 1b: a student moved", PrintClassList,
         [&](test::ModalScript& m) {
             m.Then([&](QWidget* w) {
                 auto* list = static_cast<Tunczniowie*>(w);
                 selectRow(list, 0);
                 // The node is found by its text, not by its place in the tree. Class 1b had no
                 // student and printed "Nie przypisano żadnego ucznia"; after the drop it has
                 // Adam, while Ewa stays in 1a, so neither class prints that line any more.
                 for (int node = 0; node < list->Nodes().size(); ++node)
                     if (list->Nodes()[node].Text == QStringLiteral("1b"))
                         list->DropOnNode(node);
                 list->BitBtn1->click();
             });
         },
         QString(), QStringLiteral("Nie przypisano żadnego ucznia")},
        {"serial documents: the student renamed", PrintSerialDocuments,
         changeFirst(&Tadd_uczen::Edit2, QStringLiteral("Lisowski"),
                     [&](QWidget* w) {
                         // The list is filled again: chosen once more for the documents.
                         auto* list = static_cast<Tunczniowie*>(w);
                         selectRow(list, 0);
                         list->BitBtn1->click();
                     }),
         QStringLiteral("Adam Lisowski"), QStringLiteral("Adam Lis")},
        {"serial documents: a grade typed", PrintSerialDocuments,
         [&](test::ModalScript& m) {
             m.Then([&](QWidget* w) {
                 auto* list = static_cast<Tunczniowie*>(w);
                 selectRow(list, 0);
                 // Column 0, row 1. The 4 read "dobry" and the 5 reads "bardzo dobry", so the old
                 // text is a part of the new one; the check for the old text therefore compares
                 // whole texts.
                 test::TypeIntoCell(list->StringGrid1, 0, 1, QStringLiteral("5"));
                 list->BitBtn1->click();
             });
         },
         QStringLiteral("bardzo dobry"), QStringLiteral("dobry")},
        {"Skala ocen: a grade's name", PrintSerialDocuments,
         [&](test::ModalScript& m) {
             m.Then([&](QWidget* w) {
                 auto* dialog = static_cast<Tskalaocen*>(w);
                 // The grade is looked up by its symbol "4", the one Adam has, because only a
                 // grade in use shows in his document. The project is read when the step runs, as
                 // it is replaced for each row of the table.
                 const QList<Tocena>& grades = window->Data().GradeScaleGrades[0];
                 int row = 0;
                 while (row < grades.size() && grades[row].Symbol.str() != QStringLiteral("4"))
                     ++row;
                 test::TypeIntoCell(dialog->StringGrid1, 2, row, QStringLiteral("dobry plus"));
                 dialog->BitBtn1->click();
             });
         },
         QStringLiteral("dobry plus"), QStringLiteral("dobry"), window->Skalaocen1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.change);
        // The print page is left before the project is replaced, so OpenPage below builds the
        // printout from the fresh school and no row sees what an earlier one changed.
        window->SpeedButton1->click();
        window->Data() = StudentSchool();
        ReshapePlan(window->Data());
        OpenPage();
        ChooseKind(row.kind);
        // A click would toggle the box and switch the list off if an earlier row had left it on.
        // Setting the state and then sending `clicked` gives the same result from either state.
        page->Options->CheckBox19->setChecked(true); // "Drukuj listę uczniów"
        Q_EMIT page->Options->CheckBox19->clicked(true);
        ASSERT_TRUE(page->isVisible());
        auto holds = [](const QStringList& texts, const QString& part) { return AnyContains(texts, part); };
        const QStringList before = DocumentTexts(Document());
        // The new text must be absent and the old one present before the change; otherwise the
        // checks afterwards could pass although nothing had reached the preview.
        if (!row.now.isEmpty()) {
            ASSERT_FALSE(holds(before, row.now)) << before.join(QLatin1Char('|')).toStdString();
        }
        if (!row.gone.isEmpty()) {
            ASSERT_TRUE(before.contains(row.gone)) << before.join(QLatin1Char('|')).toStdString();
        }

        {
            // The script is filled before the menu item is triggered, since that call returns only
            // when the windows have closed. The block ends the script's life with its row, so the
            // next row starts with no step left over.
            test::ModalScript modals;
            row.script(modals);
            (row.opens ? row.opens : window->Listaklas1)->trigger();
            EXPECT_EQ(modals.PendingSteps(), 0);
            EXPECT_EQ(modals.Unexpected(), 0);
        }
        ASSERT_EQ(window->CurrentPage, 4);
        const QStringList after = DocumentTexts(Document());
        if (!row.now.isEmpty()) {
            EXPECT_TRUE(holds(after, row.now)) << after.join(QLatin1Char('|')).toStdString();
        }
        // The old text is compared as a whole list entry, while the new one is sought as a part.
        // With parts on both sides "Adam Lis" would still be found in "Adam Lisowski" and the row
        // would fail on a correct preview.
        if (!row.gone.isEmpty()) {
            EXPECT_FALSE(after.contains(row.gone)) << after.join(QLatin1Char('|')).toStdString();
        }
        messages.ClearCalls();
    }
}

// The main window's status line says a printout is being prepared while it
// is built, and is empty again once the preview shows it.
TEST_F(PrintPageTest, TheStatusLineSaysAPrintoutIsPreparedWhileItIsBuilt)
{
    OpenPage();
    QStringList shown;
    // Connected after the page has opened, so only the rebuild started by the option click is
    // recorded. Qt calls slots in the order they were connected, so the window's own handler has
    // already set the label when this one reads it.
    QObject::connect(page, &PrintPage::StatusChanged, page, [&] { shown.append(window->Label3->text()); });
    page->Options->CheckBox9->click();
    EXPECT_EQ(shown, (QStringList{QStringLiteral("Przygotowanie do wydruku..."), QString()}));
    EXPECT_EQ(window->Label3->text(), QString());
}

// Checks the state right after opening: title, caption and panel belong to the general timetable,
// and the options window and the kind button come and go with the page. The fitted zoom is usually
// no round figure of the list, so the box shows it in its spare item.
TEST_F(PrintPageTest, OpensWithTheGeneralTimetableAndItsOptions)
{
    OpenPage();
    EXPECT_EQ(window->Label1->text(), QStringLiteral("Drukuj ogólny Plan lekcji"));
    EXPECT_TRUE(window->SpeedButton19->isVisible());
    EXPECT_TRUE(page->Options->isVisible());
    EXPECT_TRUE(page->Options->Panel1->isVisible());
    EXPECT_FALSE(page->Options->Panel2->isVisible());
    EXPECT_EQ(Document().Title(), QStringLiteral("Quib - Ogólny plan lekcji"));
    EXPECT_EQ(page->ComboBox2->currentIndex(), ZoomItemOther) << "the fitted zoom shows in item 9";
    EXPECT_EQ(page->ComboBox2->currentText(), ZoomText(page->Preview->Zoom()));
    EXPECT_TRUE(window->Label3->text().isEmpty());

    window->SpeedButton1->click();
    EXPECT_FALSE(page->Options->isVisible()) << "the options go with the page";
    EXPECT_FALSE(window->SpeedButton19->isVisible());
}

TEST_F(PrintPageTest, EveryKindFromTheMenuBuildsItsPrintoutAndPrintsToPdf)
{
    // Set before the page opens, so that the timetable of a single class has a class to show. Both
    // count from 1.
    window->Data().CurrentCohort = 1;
    window->Data().CurrentClass = 2;
    OpenPage();
    struct Case {
        int kind;
        const char* title;
        QFrame* TOpcje_druku::*panel;
    };
    const Case cases[] = {
        {1, "Quib - Ogólny plan lekcji", &TOpcje_druku::Panel1},
        {2, "Quib - Plan lekcji dla klasy", &TOpcje_druku::Panel2},
        {3, "Quib - Lista nauczycieli", &TOpcje_druku::Panel3},
        {4, "Quib - Lista klas", &TOpcje_druku::Panel4},
        {5, "Quib - Ogólny plan zajęć dla nauczycieli", &TOpcje_druku::Panel5},
        {6, "Quib - Plan zajęć dla nauczyciela", &TOpcje_druku::Panel6},
    };
    // Each kind is chosen from the menu, checked on screen and printed once, which gives the six
    // jobs counted at the end. The page count is compared three ways: the document's, the job's
    // and the one read from the written file.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        ChooseKind(c.kind);
        EXPECT_EQ(window->Data().PrintKind, c.kind);
        EXPECT_EQ(window->Label1->text(), PrintKindCaption(c.kind));
        EXPECT_EQ(Document().Title(), QString::fromUtf8(c.title));
        EXPECT_TRUE((page->Options->*c.panel)->isVisible());
        EXPECT_TRUE(page->ikony->isVisible());
        page->SpeedButton20->click();
        ASSERT_FALSE(printer.Jobs().isEmpty());
        const PrintJob& job = printer.Jobs().last();
        EXPECT_EQ(job.Title, QString::fromUtf8(c.title));
        EXPECT_EQ(job.Pages, Document().PageCount());
        EXPECT_EQ(PdfPageCount(job.File), Document().PageCount());
    }
    EXPECT_EQ(printer.Jobs().size(), 6);
    EXPECT_TRUE(page->KindItems[6]->isEnabled()) << "the serial documents are the seventh kind";
    EXPECT_TRUE(messages.Calls().isEmpty());
}

// Follows the zoom through the box and the buttons and then turns the page. Whatever the zoom, the
// box goes back to its spare item and shows the figure there: choosing item 6 gives 200 and the
// text "200%", and one press of the button gives 220.
TEST_F(PrintPageTest, ZoomBoxButtonsAndOrientation)
{
    OpenPage();
    page->ComboBox2->setCurrentIndex(6);
    Q_EMIT page->ComboBox2->activated(6);
    EXPECT_EQ(page->Preview->Zoom(), 200);
    EXPECT_EQ(page->ComboBox2->currentIndex(), ZoomItemOther);
    EXPECT_EQ(page->ComboBox2->currentText(), QStringLiteral("200%"));

    page->SpeedButton17->click();
    EXPECT_EQ(page->Preview->Zoom(), 220);
    EXPECT_EQ(page->ComboBox2->itemText(ZoomItemOther), QStringLiteral("220%"));
    Q_EMIT page->ComboBox2->activated(ZoomItemOther);
    EXPECT_EQ(page->Preview->Zoom(), 220) << "the current zoom's item changes nothing";
    // Forty presses are more than the way down needs; the zoom must stop at its lower limit and
    // stay there.
    for (int i = 0; i < 40; ++i)
        page->SpeedButton18->click();
    EXPECT_EQ(page->Preview->Zoom(), PrintPreview::MinZoom);

    page->ComboBox2->setCurrentIndex(ZoomItemPageWidth);
    Q_EMIT page->ComboBox2->activated(ZoomItemPageWidth);
    const int pageWidthZoom = page->Preview->Zoom();
    EXPECT_GT(pageWidthZoom, PrintPreview::MinZoom);

    // Landscape: the page turns, the portrait button becomes the one to press.
    ASSERT_FALSE(page->Preview->Landscape());
    EXPECT_FALSE(page->PortraitButton->isEnabled());
    page->LandscapeButton->click();
    // The orientation is held in several places: the preview, the document's setup and the
    // orientation control must agree, and the button of the current orientation is the disabled
    // one.
    EXPECT_TRUE(page->Preview->Landscape());
    EXPECT_TRUE(Document().Setup().Landscape);
    EXPECT_TRUE(page->orientacja->Landscape());
    EXPECT_TRUE(page->PortraitButton->isEnabled());
    EXPECT_FALSE(page->LandscapeButton->isEnabled());
    page->PortraitButton->click();
    EXPECT_FALSE(page->Preview->Landscape());
    EXPECT_FALSE(page->PortraitButton->isEnabled());
}

TEST_F(PrintPageTest, PrintAllClassesMakesOneJobPerClass)
{
    OpenPage();
    ChooseKind(PrintClassTimetable);
    // Jobs are still recorded but no PDF is written, as only the list of jobs matters here.
    printer.SetWriteFiles(false);

    // Three rounds in turn: a "no" must stop before the print dialog, a "yes" with the dialog
    // cancelled must print nothing, and only a "yes" with the dialog accepted prints. The first
    // two leave the job list empty, so the titles below come from the third alone.
    messages.AnswerNo(AllClassesQuestion);
    page->Options->SpeedButton4->click();
    EXPECT_TRUE(printer.Jobs().isEmpty());
    EXPECT_EQ(printer.PrintDialogCount(), 0);

    messages.AnswerYes(AllClassesQuestion);
    printer.SetAcceptDialogs(false);
    page->Options->SpeedButton4->click();
    EXPECT_TRUE(printer.Jobs().isEmpty()) << "the print dialog cancelled";

    messages.AnswerYes(AllClassesQuestion);
    printer.SetAcceptDialogs(true);
    page->Options->SpeedButton4->click();
    QStringList titles;
    for (const PrintJob& job : printer.Jobs()) {
        titles.append(job.Title);
        EXPECT_EQ(job.Pages, 1);
    }
    EXPECT_EQ(titles, (QStringList{"Klasa: 1a", "Klasa: 1b", "Klasa: 1c", "Klasa: 2a", "Klasa: 2b", "Klasa: 2c"}));
    for (const PrintJob& job : printer.Jobs()) {
        // The jobs share one command number that is not 0, which marks them as parts of a single
        // print command.
        EXPECT_NE(job.Command, 0);
        EXPECT_EQ(job.Command, printer.Jobs().first().Command) << "one print command";
    }
    // The run walks the selection through the classes and leaves it on the last one, class 3 of
    // cohort 2, and the options' label has to follow.
    EXPECT_EQ(window->Data().CurrentCohort, 2);
    EXPECT_EQ(window->Data().CurrentClass, 3);
    EXPECT_EQ(page->Options->Label5->text(), QStringLiteral("Rocznik: 2\nSymbol klasy: c"));
}

// "Drukuj do pliku (PDF)" in the print dialog: the command that prints
// every class writes one file holding every class's page, in order, as the
// printers' own service does it; a later single print writes the file anew.
TEST_F(PrintPageTest, PrintingEveryClassIntoAFileKeepsEveryPage)
{
    QtPrintService service(window.get());
    const QString path = folder.filePath(QStringLiteral("pdf/plan.pdf"));
    // The printer is set to write a PDF beforehand, so accepting the print dialog is all the test
    // has to do to print into a file.
    service.Printer().setOutputFormat(QPrinter::PdfFormat);
    service.Printer().setOutputFileName(path);
    page->SetPrintService(&service);
    OpenPage();
    ChooseKind(PrintClassTimetable);
    auto acceptPrintDialog = [](QWidget* w) {
        auto* dialog = qobject_cast<QPrintDialog*>(w);
        ASSERT_NE(dialog, nullptr);
        dialog->accept();
    };

    test::ModalScript modals;
    modals.Then(acceptPrintDialog);
    messages.AnswerYes(AllClassesQuestion);
    page->Options->SpeedButton4->click();
    // One dialog serves all six classes, and the file name must still be the chosen one
    // afterwards. Had each class written the file anew, the count below would be 1 instead of 6.
    EXPECT_EQ(modals.Shown(), 1);
    EXPECT_EQ(service.Printer().outputFileName(), path);
    EXPECT_EQ(PdfPageCount(path), 6) << "a page for each of the six classes";

    // The second print goes to the same path. The count falls from six to that of a single sheet,
    // which shows that the file is replaced and not added to.
    modals.Then(acceptPrintDialog);
    page->SpeedButton20->click();
    EXPECT_EQ(modals.Shown(), 2);
    EXPECT_EQ(PdfPageCount(path), Document().PageCount()) << "one class sheet";
    // `service` ends with this function, but the window lives on until TearDown, so the page gets
    // the fixture's printer back first.
    page->SetPrintService(&printer);
}

TEST_F(PrintPageTest, PrintAllTeachersAndWithoutTeachers)
{
    OpenPage();
    ChooseKind(PrintTeacherTimetable);
    printer.SetWriteFiles(false);
    messages.AnswerYes(AllTeachersQuestion);
    page->Options->SpeedButton8->click();
    ASSERT_EQ(printer.Jobs().size(), 2);
    EXPECT_EQ(page->Options->ComboBox1->currentIndex(), 1) << "the last teacher stays selected";

    // The teachers are removed from the project directly, so the page is left and opened again to
    // take up the change. The printing command must then add no job to the two already recorded.
    window->Data().Teachers.clear();
    window->SpeedButton1->click();
    window->SpeedButton16->click();
    EXPECT_EQ(page->Options->ComboBox1->itemText(0), QStringLiteral("Brak nauczycieli"));
    EXPECT_FALSE(page->ikony->isVisible()) << "a teacher sheet without a teacher ends early";
    messages.AnswerYes(AllTeachersQuestion);
    page->Options->SpeedButton8->click();
    EXPECT_EQ(printer.Jobs().size(), 2) << "no teacher, no job";
}

TEST_F(PrintPageTest, CurrentPageAndAPrinterPageThatChangesTheLayout)
{
    // Cells of 100 mm tile the general timetable over four A4 portrait pages.
    settings.Set(QStringLiteral("RozmiarKomorki3"), QStringLiteral("100"));
    OpenPage();
    ASSERT_EQ(Document().PageCount(), 4);
    // Only the preview's current page is to be printed, so the job starts at page 2 and holds one
    // page, although the document has four.
    page->Preview->SetCurrentPage(2);
    page->SpeedButton32->click();
    ASSERT_EQ(printer.Jobs().size(), 1);
    EXPECT_EQ(printer.Jobs()[0].From, 2);
    EXPECT_EQ(printer.Jobs()[0].Pages, 1);
    EXPECT_EQ(PdfPageCount(printer.Jobs()[0].File), 1);

    // The user turns the paper in the print dialog: the printout is laid
    // out again on the landscape page before it prints.
    PageSetup landscape = printer.PrinterPage();
    // The page the printer reports is copied and turned, then given back as the user's choice in
    // the dialog. The number of pages may differ from the earlier four on turned paper, so the job
    // is compared with the document as it is after printing.
    landscape.Landscape = true;
    printer.SetDialogChoice(landscape);
    page->SpeedButton20->click();
    ASSERT_EQ(printer.Jobs().size(), 2);
    EXPECT_TRUE(printer.Jobs()[1].Setup.Landscape);
    EXPECT_TRUE(Document().Setup().Landscape);
    EXPECT_EQ(printer.Jobs()[1].Pages, Document().PageCount());
    EXPECT_TRUE(page->PortraitButton->isEnabled());
}

TEST_F(PrintPageTest, OptionsRebuildAndPersist)
{
    OpenPage();
    ChooseKind(PrintTeacherList);
    TOpcje_druku* o = page->Options;
    o->CheckBox4->click();
    EXPECT_TRUE(o->CheckBox4->isChecked());
    EXPECT_FALSE(o->CheckBox2->isChecked()) << "the two working-time boxes exclude each other";
    // The wording of the daily working time shows only in a list built with that option, so
    // finding it proves a rebuild and not just a ticked box.
    bool daily = false;
    for (const DrawOp& op : Document().Page(1).Ops)
        daily = daily || op.String.startsWith(QStringLiteral("Normalne godziny pracy:"));
    EXPECT_TRUE(daily) << "the click rebuilt the list";
    o->CheckBox2->click();
    EXPECT_TRUE(o->CheckBox2->isChecked());
    EXPECT_FALSE(o->CheckBox4->isChecked());

    ChooseKind(PrintGeneralTimetable);
    o->ComboBox2->setCurrentIndex(2);
    Q_EMIT o->ComboBox2->activated(2);
    EXPECT_EQ(settings.Value(QStringLiteral("PonPtSoN")), QStringLiteral("2"));
    bool sunday = false;
    for (int p = 1; p <= Document().PageCount(); ++p)
        for (const DrawOp& op : Document().Page(p).Ops)
            sunday = sunday || op.String == QStringLiteral("N");
    EXPECT_TRUE(sunday);

    // The cell sizes dialog shows 200 capped to 150, and Ok writes every value.
    settings.Set(QStringLiteral("RozmiarKomorki3"), QStringLiteral("200"));
    // Queued before the button is clicked, since the dialog blocks there. The boxes count from 0
    // and the settings from 1: box 2 is RozmiarKomorki3, shown as 150 instead of the stored 200,
    // and box 3 is RozmiarKomorki4, set to 7.
    QTimer::singleShot(0, [] {
        auto* dialog = qobject_cast<TRozmiarKomorek*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->SpinEdits[2]->value(), 150);
        dialog->SpinEdits[3]->setValue(7);
        dialog->Accept();
    });
    o->SpeedButton13->click();
    EXPECT_EQ(settings.Value(QStringLiteral("RozmiarKomorki3")), QStringLiteral("150"));
    EXPECT_EQ(settings.Value(QStringLiteral("RozmiarKomorki4")), QStringLiteral("7"));
    // Taken after the dialog has closed and the printout been built again. The first operation is
    // a frame of the header, so its height is the row height just entered.
    const QList<DrawOp>& ops = Document().Page(1).Ops;
    ASSERT_FALSE(ops.isEmpty());
    EXPECT_DOUBLE_EQ(ops.first().Y2 - ops.first().Y1, 7) << "the header rebuilt with 7 mm rows";
}

TEST_F(PrintPageTest, TheFontDialogOpensOnThePrintFontAndOkWithoutAChangeKeepsIt)
{
    OpenPage();
    TOpcje_druku* o = page->Options;
    const QString name = QStringLiteral("CzcionkaWydrukuFontName");
    ASSERT_TRUE(settings.Value(name).isEmpty()) << "no print font stored";
    // Asks the document anew at each call, because the pages are rebuilt whenever the dialog is
    // accepted. A page without text gives an empty name, which equals no expected face.
    auto faceOfFirstText = [this] {
        for (const DrawOp& op : Document().Page(1).Ops)
            if (op.Type == DrawOp::Text)
                return op.Font.Face;
        return QString();
    };
    EXPECT_EQ(faceOfFirstText(), QStringLiteral("Times New Roman"));

    // One script serves the whole test: each part adds its step just before it clicks the font
    // button again.
    test::ModalScript modals;
    modals.Then([](QWidget* w) {
        auto* dialog = qobject_cast<FontColourDialog*>(w);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->FontBox->currentFont().family(), ServingFontFamily(QStringLiteral("Times New Roman")));
        EXPECT_EQ(dialog->FontBox->currentFont().pointSize(), 9);
        EXPECT_FALSE(dialog->FontBox->currentFont().bold()) << "the regular style, not the family's first";
        EXPECT_FALSE(dialog->FontBox->currentFont().italic());
        EXPECT_EQ(dialog->ColourBox->currentText(), QStringLiteral("Czarny"));
        dialog->OkButton->click();
    });
    o->SpeedButton15->click();
    EXPECT_EQ(modals.Unexpected(), 0);
    // Nothing was stored before, so these four values show that Ok writes the font in full even
    // when the user changed nothing.
    EXPECT_EQ(settings.Value(name), QStringLiteral("Times New Roman"));
    EXPECT_EQ(settings.Value(QStringLiteral("CzcionkaWydrukuFontStyle")), QStringLiteral("0"));
    EXPECT_EQ(settings.Value(QStringLiteral("CzcionkaWydrukuFontSize")), QStringLiteral("9"));
    EXPECT_EQ(settings.Value(QStringLiteral("CzcionkaWydrukuFontColor")), QStringLiteral("0"));
    EXPECT_EQ(faceOfFirstText(), QStringLiteral("Times New Roman")) << "the printouts keep the serif face";

    // The colour is chosen in the same dialog; Anuluj changes nothing.
    modals.Then([](QWidget* w) {
        auto* dialog = qobject_cast<FontColourDialog*>(w);
        ASSERT_NE(dialog, nullptr);
        dialog->ColourBox->setCurrentIndex(dialog->ColourBox->findText(QStringLiteral("Czerwony")));
        dialog->OkButton->click();
    });
    o->SpeedButton15->click();
    // Red is stored as 255, so the red part sits in the lowest byte of the colour number. The same
    // number is looked for in the drawn texts below.
    EXPECT_EQ(settings.Value(QStringLiteral("CzcionkaWydrukuFontColor")), QStringLiteral("255"));
    bool red = false;
    for (const DrawOp& op : Document().Page(1).Ops)
        red = red || (op.Type == DrawOp::Text && op.Font.Colour == 255);
    EXPECT_TRUE(red) << "the printout is rebuilt in the new colour";

    modals.Then([](QWidget* w) {
        auto* dialog = qobject_cast<FontColourDialog*>(w);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->ColourBox->currentText(), QStringLiteral("Czerwony"));
        // Picks the first colour, black, and then cancels: the stored 255 must survive, although
        // the box showed another choice.
        dialog->ColourBox->setCurrentIndex(0);
        dialog->CancelButton->click();
    });
    o->SpeedButton15->click();
    EXPECT_EQ(settings.Value(QStringLiteral("CzcionkaWydrukuFontColor")), QStringLiteral("255"));

    // Enter in the face's edit is Ok, Esc there is Anuluj: the whole dialog
    // closes either way, never the chooser alone.
    for (const Qt::Key key : {Qt::Key_Escape, Qt::Key_Return}) {
        bool closed = false;
        modals.Then([key, &closed](QWidget* w) {
            auto* dialog = qobject_cast<FontColourDialog*>(w);
            ASSERT_NE(dialog, nullptr);
            dialog->ColourBox->setCurrentIndex(0);
            auto* edit = dialog->FontBox->findChild<QLineEdit*>();
            if (edit)
                test::SendKeyClick(edit, key);
            // Read straight after the key, while the step still has the dialog. One that stayed
            // open is rejected, so the test goes on and reports the failure below.
            closed = !dialog->isVisible();
            if (!closed)
                dialog->reject();
        });
        o->SpeedButton15->click();
        EXPECT_TRUE(closed) << key;
        EXPECT_EQ(settings.Value(QStringLiteral("CzcionkaWydrukuFontColor")),
                  key == Qt::Key_Return ? QStringLiteral("0") : QStringLiteral("255"));
    }
    EXPECT_EQ(modals.Unexpected(), 0);
}


// The thumbnails as they were painted before they were painted side by
// side: each in place, one after another, over the strip's grey; the part
// of the strip from `origin` on, `size` large.
QImage ThumbnailsPaintedInPlace(const PageDocument& doc, QPoint origin, QSize size, int viewportWidth)
{
    constexpr int Spacing = 6;
    const int columns = std::max(1, doc.GridWidth());
    // Shares the view among the columns, with 6 pixels around each thumbnail and a least width of
    // 20. In a view of 150 pixels one column gives 144 - 6 = 138, three give 48 - 6 = 42, and
    // twelve would give 6 and so get 20. The height follows the page's proportions: 42 wide makes
    // 59 high for upright A4.
    const int width = std::max(20, (viewportWidth - Spacing) / columns - Spacing);
    const QSize cell(width, int(width * doc.Setup().PageHeight() / std::max(1.0, doc.Setup().PageWidth())));
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    // Shifts the painter so that the rest can work in coordinates of the whole strip, even when
    // only a part of it is wanted; what lies outside the image is cut off.
    painter.translate(-origin);
    painter.fillRect(QRect(origin, size), QColor(0x80, 0x80, 0x80));
    for (int p = 1; p <= doc.PageCount(); ++p) {
        const int i = p - 1;
        // Pages fill the rows from left to right. With three columns 42 wide, page 5 has i = 4, so
        // column 1 and row 1, and its left edge is at 6 + 48 = 54.
        const QRect r(Spacing + (i % columns) * (cell.width() + Spacing),
                      Spacing + (i / columns) * (cell.height() + Spacing), cell.width(), cell.height());
        painter.save();
        painter.translate(r.topLeft());
        painter.setClipRect(0, 0, r.width(), r.height());
        // The scale is the thumbnail's width divided by the page's: 42 pixels for 210 mm make 0.2
        // pixels a millimetre.
        test::ReferencePaintRecordedPage(painter, doc.Page(p), doc.Setup(), r.width() / doc.Setup().PageWidth());
        painter.restore();
        // Drawn after the painter is restored, because the frame runs along the cell's edge and
        // the page's clip would cut part of it away. The current page gets a blue frame two pixels
        // wide, the others a thin black one.
        painter.setPen(p == doc.CurrentPage() ? QPen(Qt::blue, 2) : QPen(Qt::black));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(r);
    }
    return image;
}

// The thumbnails of a document, 150 x 420 pixels, shown and laid out.
struct ShownThumbnails {
    // The strip is built on the preview, so the preview is declared first and destroyed last; the
    // document is only referred to and must outlive both. Events are processed at the end so that
    // the layout is done before a test reads sizes or renders.
    explicit ShownThumbnails(PageDocument& document) : preview(document), thumbnails(preview)
    {
        thumbnails.resize(150, 420);
        thumbnails.show();
        thumbnails.Refresh();
        QCoreApplication::processEvents();
    }
    PrintPreview preview;
    PageThumbnails thumbnails;
};

// The thumbnails show what painting each page in place at its cell shows,
// for pages of texts at many sizes, faces and angles, frames and lines, in
// one column and in several, the current page in its blue frame, the whole
// strip and a part of it (a thumbnail cut at the edge).
TEST(PageThumbnailPainting, ThumbnailsShowWhatPaintingEachPageInPlaceShows)
{
    PageDocument document;
    document.ClearPages();
    for (int page = 1; page <= 14; ++page) {
        // ClearPages leaves one empty page, so a page is added only from the second on. The later
        // tests count the same way and start their loops at 2.
        if (page > 1)
            document.AddPage();
        PageCanvas& c = document.Canvas();
        for (int line = 0; line < 12; ++line) {
            PrintFont font;
            font.Face = line % 2 ? QStringLiteral("Arial") : QStringLiteral("Times New Roman");
            font.Size = 6 + (line * 5 + page) % 30;
            font.Style = line % 3 == 0 ? FontBold : 0;
            font.Angle = line == 5 ? 900 : 0;
            font.Colour = line == 7 ? 0x0000FF : ColourBlack;
            c.SetFont(font);
            c.TextOut(10 + line * 3, 15 + line * 20, QStringLiteral("Strona %1: Matematyka 101 żółć").arg(page));
            // Frames are filled on even lines and left clear on odd ones. Each is drawn after its
            // text and across it, so painting the operations in another order would change the
            // picture.
            c.Brush().Clear = line % 2 == 1;
            c.Brush().Colour = 0xC0E0FF;
            c.Rectangle(5 + line, 12 + line * 20, 120 + page, 30 + line * 20);
            c.MoveTo(5, 250 + line);
            c.LineTo(200, 260 + line * 2);
        }
    }
    document.SetCurrentPage(3);
    for (const int columns : {1, 3}) {
        document.SetGridWidth(columns);
        ShownThumbnails shown(document);
        PageThumbnails& thumbnails = shown.thumbnails;
        QWidget* grid = thumbnails.Grid();
        const int viewport = thumbnails.viewport()->width();
        QImage whole(grid->size(), QImage::Format_ARGB32_Premultiplied);
        grid->render(&whole);
        EXPECT_EQ(whole, ThumbnailsPaintedInPlace(document, {}, grid->size(), viewport)) << columns << " columns";
        // A band across the strip that cuts thumbnails above and below.
        const QRect band(0, 57, grid->width(), 150);
        // The band starts at y = 57 and is 150 high. It is rendered to the image's origin, so the
        // reference is painted with the band's corner as its own origin.
        QImage part(band.size(), QImage::Format_ARGB32_Premultiplied);
        grid->render(&part, QPoint(), QRegion(band));
        EXPECT_EQ(part, ThumbnailsPaintedInPlace(document, band.topLeft(), band.size(), viewport))
            << columns << " columns, a band";
        // The band painted where it stands: nothing around it is touched.
        QImage canvas(grid->size(), QImage::Format_ARGB32_Premultiplied);
        // Green appears nowhere in the strip, so whatever the grid paints outside the band shows
        // as a difference.
        canvas.fill(Qt::green);
        grid->render(&canvas, band.topLeft(), QRegion(band));
        QImage around(grid->size(), QImage::Format_ARGB32_Premultiplied);
        around.fill(Qt::green);
        // The painter is a temporary that ends with the statement, so the image is finished before
        // it is compared.
        QPainter(&around).drawImage(band.topLeft(),
                                    ThumbnailsPaintedInPlace(document, {}, grid->size(), viewport).copy(band));
        EXPECT_EQ(canvas, around) << columns << " columns, a band in place";
    }
}

// Pages drawn when first asked for: a page of lines and a text naming it.
class NumberedPages : public PageSource {
public:
    // Both the height of the text and the width of the frames depend on the page: the frames reach
    // to 68 on page 1 and to 76 on page 2. A thumbnail showing another page's drawing therefore
    // differs.
    void DrawPage(int page, PageCanvas& c) const override
    {
        c.TextOut(10, 10 + page, QStringLiteral("Strona %1").arg(page));
        for (int line = 0; line < 20; ++line)
            c.Rectangle(5, 20 + line * 12, 60 + page * 8, 28 + line * 12);
    }
};

// Only the thumbnails in view draw their pages, and they show what the
// pages drawn show; a thumbnail scrolled into view draws its page then.
TEST(PageThumbnailPainting, OnlyThePagesInViewAreDrawn)
{
    PageDocument document;
    document.ClearPages();
    for (int page = 2; page <= 30; ++page)
        document.AddPage();
    // Gives the document a source instead of finished pages: DrawPage runs when a page is first
    // asked for, and the document's count of drawn pages shows how many were.
    document.DrawPagesOf(std::make_shared<const NumberedPages>());
    document.SetGridWidth(1);
    ShownThumbnails strip(document);
    PageThumbnails& thumbnails = strip.thumbnails;
    QWidget* grid = thumbnails.Grid();
    // In a view 150 pixels wide an upright A4 thumbnail is 138 by 195, so 400 pixels hold about
    // two. The limits of 2 and 5 leave room for a scroll bar and for a neighbour just out of view.
    const QRect top(0, 0, grid->width(), 400);
    QImage shown(top.size(), QImage::Format_ARGB32_Premultiplied);
    grid->render(&shown, QPoint(), QRegion(top));
    EXPECT_GE(document.DrawnPageCount(), 2);
    EXPECT_LE(document.DrawnPageCount(), 5) << "pages out of view were drawn";
    // Scrolled to the end (which may paint the thumbnails come into view).
    const int before = document.DrawnPageCount();
    thumbnails.verticalScrollBar()->setValue(thumbnails.verticalScrollBar()->maximum());
    QCoreApplication::processEvents();
    // Goes up from the bottom of the grid to the lowest point that belongs to the last page, as
    // there may be empty space beneath it. The 150 pixels above that point then lie on the last
    // thumbnails.
    int end = grid->height();
    while (end > 0 && thumbnails.PageAt(QPoint(20, end)) != document.PageCount())
        --end;
    const QRect bottom(0, end - 150, grid->width(), 150);
    QImage last(bottom.size(), QImage::Format_ARGB32_Premultiplied);
    grid->render(&last, QPoint(), QRegion(bottom));
    EXPECT_GT(document.DrawnPageCount(), before);
    EXPECT_LT(document.DrawnPageCount(), document.PageCount());
    const int viewport = thumbnails.viewport()->width();
    // The comparisons have to come last: the reference painter asks for every page of the document
    // and so has them all drawn, which would spoil the counts checked above.
    EXPECT_EQ(shown, ThumbnailsPaintedInPlace(document, top.topLeft(), top.size(), viewport));
    EXPECT_EQ(last, ThumbnailsPaintedInPlace(document, bottom.topLeft(), bottom.size(), viewport));
}

// A printout many pages wide (the general timetable of a large school) gets
// as many thumbnails a row as pages across, more than the strip shows: the
// strip scrolls sideways to the last of a row, and a click there shows it.
TEST(PageThumbnailPainting, ThumbnailsWiderThanTheStripScrollSidewaysToTheLastOfARow)
{
    PageDocument document;
    document.ClearPages();
    for (int page = 2; page <= 36; ++page)
        document.AddPage();
    for (const int columns : {3, 12}) {
        SCOPED_TRACE(columns);
        document.SetGridWidth(columns);
        document.SetCurrentPage(1);
        ShownThumbnails strip(document);
        PageThumbnails& thumbnails = strip.thumbnails;
        QWidget* grid = thumbnails.Grid();
        // The last thumbnail of the first row, wherever the grid has it.
        QPoint last(-1, -1);
        // Looks for the first point of the page whose number equals the number of columns, the
        // last of the first row. With twelve columns 20 pixels wide it starts at 6 + 11 * 26 =
        // 292, and five more pixels each way put the point inside the thumbnail, clear of its
        // frame.
        for (int x = 0; x < 4000 && last.x() < 0; ++x)
            for (int y = 0; y < 60 && last.x() < 0; ++y)
                if (thumbnails.PageAt(QPoint(x, y)) == columns)
                    last = QPoint(x + 5, y + 5);
        ASSERT_GE(last.x(), 0) << "no thumbnail of page " << columns;
        ASSERT_TRUE(grid->rect().contains(last)) << "the grid holds the thumbnail of page " << columns;
        // Scrolls to the point and lets the events run before it is mapped to the viewport; the
        // check then proves that a user could reach the thumbnail and click it.
        thumbnails.ensureVisible(last.x(), last.y());
        QCoreApplication::processEvents();
        const QPoint inView = grid->mapTo(thumbnails.viewport(), last);
        ASSERT_TRUE(thumbnails.viewport()->rect().contains(inView)) << "scrolled into view";
        // The press is sent straight to the grid in the grid's own coordinates, so `last` is used
        // as found, whatever the scroll position.
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(last), grid->mapToGlobal(QPointF(last)), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(grid, &press);
        QCoreApplication::processEvents();
        EXPECT_EQ(strip.preview.Document().CurrentPage(), columns);
        // Three columns share the width and fit: 6 + 3 * 48 = 150. Twelve at the least width need
        // 6 + 12 * 26 = 318, more than the strip shows, so only they have something to scroll.
        EXPECT_EQ(thumbnails.horizontalScrollBar()->maximum() > 0, columns == 12);
    }
}

} // namespace
} // namespace quib
