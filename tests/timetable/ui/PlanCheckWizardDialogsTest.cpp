/*
 * Drives two modal dialogs from inside their own event loops and checks what they show, which
 * result they return and what they leave behind. Each test builds a timetable or a settings store,
 * hands ExecWith a callback that reads the open dialog and presses its buttons, and checks the
 * outcome once exec() has returned. The callback has to end with a press that closes the dialog,
 * as exec() returns only then. Lessons are placed with columns counted from 0, while the checking
 * dialog takes and reports columns counted from 1.
 */
#include "timetable/ui/TSprawdz.h"
#include "timetable/ui/TWizard.h"

#include "support/core/MemorySettings.h"
#include "support/core/SchoolFixture.h"
#include "support/ui/WidgetDriving.h"

#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>

#include <gtest/gtest.h>

namespace quib {
namespace {

using test::MemorySettings;
using test::NoIndex;
using test::SchoolFixture;
using test::ScopedSettingsStore;

// Runs `act` on the dialog once it is the active modal window, from inside
// its event loop; the dialog's exec() returns what `act` leads to.
template <typename Dialog>
int ExecWith(Dialog& dialog, const std::function<void(Dialog&)>& act)
{
    bool acted = false;
    QTimer driver;
    // An interval of 0 fires whenever the event loop has nothing else to do, so the timer polls
    // until the dialog is the active modal window.
    driver.setInterval(0);
    QObject::connect(&driver, &QTimer::timeout, [&] {
        if (acted || QApplication::activeModalWidget() != &dialog)
            return;
        // Set before the call, because the timer keeps running: an `act` that processes events
        // itself would otherwise be entered a second time.
        acted = true;
        act(dialog);
    });
    // Started before exec(), which blocks until the dialog closes.
    driver.start();
    const int result = dialog.exec();
    EXPECT_TRUE(acted) << "the dialog was never shown modally";
    return result;
}

// 1a (column 1) without curriculum, 1b (column 2) needing Matematyka 5.
SchoolFixture School()
{
    SchoolFixture f;
    f.FormPeriod().Subject("Matematyka").Teacher("Anna", "Nowak", {1}).Room("101");
    f.Cohort().Class("a").Class("b").Curriculum(1, 5).StandardHours(4).ShapePlan();
    return f;
}

// ---------------------------------------------------------------------------
// TSprawdz

TEST(TSprawdzDialog, ShowsOneLinePerKindFoundAndPokazNamesTheFirstCell)
{
    // A lesson without a teacher in week 3 only, and 1b short of lessons.
    const int row = test::PlanRowOf(2, 3, 4);
    // Subjects count from 1, teachers and rooms from 0. The second call replaces only week 3 of
    // the same cell, with NoIndex as its teacher.
    ProjectData d = School().Lesson(row, 0, 1, 0, 0).Lesson(row, 0, 1, NoIndex, 0, 3).Build();
    TSprawdz dialog(d);
    dialog.FirstColumn = 1;
    dialog.LastColumn = 2;
    const int result = ExecWith<TSprawdz>(dialog, [](TSprawdz& s) {
        EXPECT_EQ(s.windowTitle(), QStringLiteral("Sprawdzenie spójności planu lekcji"));
        EXPECT_FALSE(s.blad->isVisible());
        for (int kind = 1; kind <= CheckKindCount; ++kind)
            EXPECT_EQ(s.a[size_t(kind)]->isVisible(), kind == CheckNoTeacher || kind == CheckUnplannedLessons)
                << kind;
        EXPECT_EQ(s.Labels[CheckNoTeacher]->text(),
                  QStringLiteral("Ilość przedmiotów bez przypisanego nauczyciela: 1"));
        EXPECT_EQ(s.Labels[CheckUnplannedLessons]->text(),
                  QStringLiteral("Ilość klas, którym nie rozplanowano wszystkich przedmiotów: 1"));
        EXPECT_LT(s.a[CheckNoTeacher]->y(), s.a[CheckUnplannedLessons]->y());
        // 30 pixels for each of the two visible lines plus 10 make 70; the hidden kinds take no
        // room.
        EXPECT_EQ(s.Panel1->height(), 2 * 30 + 10);
        EXPECT_EQ(s.height(), s.Panel1->y() + s.Panel1->height() + s.BitBtn1->height() + 20);
        // QRect::bottom() is the last row inside the rectangle, hence the + 1: the button ends 10
        // pixels above the dialog's lower edge.
        EXPECT_EQ(s.BitBtn1->geometry().bottom() + 1, s.height() - 10);
        EXPECT_EQ(s.Bevel1->height(), s.Panel1->height() + 2);
        EXPECT_TRUE(s.Show[CheckNoTeacher]->isVisible());
        s.Show[CheckNoTeacher]->click();
    });
    // Pokaz ends the dialog with the same result as Esc, so a caller tells them apart by
    // ShownKind(), which is 0 when no cell was chosen.
    EXPECT_EQ(result, QDialog::Rejected);
    EXPECT_EQ(dialog.ShownKind(), CheckNoTeacher);
    const PlanCheckCounter hit = dialog.ShownHit();
    EXPECT_EQ(hit.Column, 1);
    // Rows are reported from 1 as well, so the plan's index `row` comes back as row + 1.
    EXPECT_EQ(hit.Row, row + 1);
    EXPECT_EQ(hit.Week, 3);
}

TEST(TSprawdzDialog, EveryLineShowsItsWholeTextBesideItsButton)
{
    // Anna has no working hours and no Fizyka; "lab" is small and kept for
    // Matematyka: one lesson hits kinds 2, 3, 5 and 6, one 1 and 4, and 1b
    // is short of lessons.
    SchoolFixture f;
    f.FormPeriod().Subject("Matematyka").Subject("Fizyka").Teacher("Anna", "Nowak", {1}).DayHours(1, "12:00", "16:00");
    // Room for 10, kept for subject 1: the 25 pupils of 1a and their Fizyka, subject 2, break both
    // limits in a single lesson.
    f.Room("lab", 10, true, 1);
    f.Cohort().Class("a", 25).Class("b").Curriculum(1, 5).StandardHours(4).ShapePlan();
    ProjectData d = f.Lesson(0, 0, 2, 0, 0).Lesson(1, 0, 1, NoIndex, NoIndex).Build();
    TSprawdz dialog(d);
    dialog.FirstColumn = 1;
    dialog.LastColumn = 2;
    ExecWith<TSprawdz>(dialog, [](TSprawdz& s) {
        // With every kind found, all lines are visible at once, so no text or button escapes the
        // width checks.
        for (int kind = 1; kind <= CheckKindCount; ++kind) {
            ASSERT_TRUE(s.a[size_t(kind)]->isVisible()) << kind;
            const QLabel* label = s.Labels[size_t(kind)];
            EXPECT_TRUE(label->text().endsWith(QStringLiteral(": 1"))) << label->text().toStdString();
            EXPECT_GE(label->width(), label->fontMetrics().horizontalAdvance(label->text()))
                << label->text().toStdString();
            EXPECT_LT(label->geometry().right(), s.Show[size_t(kind)]->geometry().left()) << kind;
            EXPECT_LE(s.Show[size_t(kind)]->geometry().right(), s.a[size_t(kind)]->width()) << kind;
            EXPECT_LE(s.a[size_t(kind)]->width(), s.Panel1->width()) << kind;
        }
        EXPECT_LE(s.Panel1->geometry().right(), s.width());
        s.BitBtn1->click();
    });
}

TEST(TSprawdzDialog, NothingFoundShowsOnlyTheNoErrorLine)
{
    ProjectData d = School().Lesson(0, 0, 1, 0, 0).Build();
    struct Case {
        int first, last;
        const char* text;
    };
    // The second range ends before it starts and so covers no column: the five lessons 1b lacks go
    // unreported, and the text speaks of the whole plan instead of a column.
    const Case cases[] = {{1, 1, "Kolumna nie zawiera błędów."}, {1, 0, "Plan lekcji nie zawiera błędów."}};
    for (const Case& c : cases) {
        TSprawdz dialog(d);
        dialog.FirstColumn = c.first;
        dialog.LastColumn = c.last;
        const int result = ExecWith<TSprawdz>(dialog, [&](TSprawdz& s) {
            EXPECT_TRUE(s.blad->isVisible());
            EXPECT_EQ(s.Label7->text(), QString::fromUtf8(c.text));
            for (int kind = 1; kind <= CheckKindCount; ++kind)
                EXPECT_FALSE(s.a[size_t(kind)]->isVisible());
            // A fixed height for the message, not the sum over lines, which would give 10 here.
            EXPECT_EQ(s.Panel1->height(), 100);
            s.BitBtn1->click();
        });
        EXPECT_EQ(result, QDialog::Accepted);
        EXPECT_EQ(dialog.ShownKind(), 0);
    }
}

TEST(TSprawdzDialog, EscClosesWithoutACellAndPokazIsLeftOutWithoutAGrid)
{
    ProjectData d = School().Build();
    TSprawdz dialog(d, nullptr, false);
    dialog.FirstColumn = 2;
    dialog.LastColumn = 2;
    const int result = ExecWith<TSprawdz>(dialog, [](TSprawdz& s) {
        // For a single column this line counts missing lessons, not classes: 1b needs 5 and has
        // none planned.
        EXPECT_EQ(s.Labels[CheckUnplannedLessons]->text(),
                  QStringLiteral("Ilość przedmiotów, które należy przyporządkować klasie: 5"));
        EXPECT_FALSE(s.Show[CheckUnplannedLessons]->isVisible());
        test::SendKeyClick(&s, Qt::Key_Escape);
    });
    EXPECT_EQ(result, QDialog::Rejected);
    EXPECT_EQ(dialog.ShownKind(), 0);
}

// ---------------------------------------------------------------------------
// TWizard

TEST(TWizardDialog, ShowsTheSettingsAndStoresAllOfThemOnRozpocznij)
{
    // One usable number, one that is no number and one too large: they show as 3, the default 9
    // and the upper limit 50. Keys left out here show as checked boxes.
    MemorySettings settings{{QStringLiteral("KreatorO6"), QStringLiteral("3")},
                            {QStringLiteral("KreatorO7"), QStringLiteral("x")},
                            {QStringLiteral("KreatorO8"), QStringLiteral("77")},
                            {QStringLiteral("KreatorO1"), QStringLiteral("0")},
                            {QStringLiteral("Kreator11"), QStringLiteral("0")},
                            {QStringLiteral("Kreator15"), QStringLiteral("0")}};
    // Declared before the dialog, so it is destroyed after it and the dialog meets these settings
    // for its whole life.
    ScopedSettingsStore install(settings);
    TWizard dialog;
    const int result = ExecWith<TWizard>(dialog, [&](TWizard& w) {
        EXPECT_EQ(w.windowTitle(), QStringLiteral("Kreator planu lekcji"));
        EXPECT_EQ(w.SpinEdit1->value(), 3);
        EXPECT_EQ(w.SpinEdit2->value(), 9);
        EXPECT_EQ(w.SpinEdit3->value(), 50);
        EXPECT_TRUE(w.CheckBox1->isChecked());
        EXPECT_FALSE(w.CheckBox2->isChecked());
        EXPECT_TRUE(w.CheckBox3->isChecked());
        EXPECT_TRUE(w.CheckBox4->isChecked());
        EXPECT_TRUE(w.CheckBox5->isChecked());
        // Box order is not key order: Kreator15 is the last day key and holds 0, yet the last box
        // is checked.
        const bool days[7] = {true, true, false, true, true, false, true};
        for (int i = 0; i < 7; ++i)
            EXPECT_EQ(w.DayBoxes[size_t(i)]->isChecked(), days[i]) << i;
        EXPECT_FALSE(w.BitBtn3->isEnabled()) << "no help to open";
        EXPECT_EQ(settings.WriteCount(), 0) << "showing writes nothing";

        w.SpinEdit2->setValue(4);
        w.CheckBox4->click();
        w.BitBtn1->click();
    });
    EXPECT_EQ(result, QDialog::Accepted);
    // Five check boxes, three numbers and seven days: untouched values are written too, so the
    // stored 77 becomes 50.
    EXPECT_EQ(settings.WriteCount(), 15);
    const QMap<QString, QString> expected{
        {"KreatorO1", "0"}, {"KreatorO2", "1"}, {"KreatorO3", "1"}, {"KreatorO4", "0"}, {"KreatorO5", "1"},
        {"KreatorO6", "3"}, {"KreatorO7", "4"}, {"KreatorO8", "50"}, {"KreatorO9", "1"}, {"Kreator10", "1"},
        {"Kreator11", "0"}, {"Kreator12", "1"}, {"Kreator13", "1"}, {"Kreator14", "1"}, {"Kreator15", "0"}};
    EXPECT_EQ(settings.Values(), expected);
    EXPECT_EQ(dialog.Options().MaxPerDay, 4);
    EXPECT_FALSE(dialog.Options().SuitableRoomsOnly);
}

TEST(TWizardDialog, EscDoesNotCloseItAndAnulujStoresNothing)
{
    MemorySettings settings;
    ScopedSettingsStore install(settings);
    TWizard dialog;
    const int result = ExecWith<TWizard>(dialog, [](TWizard& w) {
        w.CheckBox1->click();
        test::SendKeyClick(&w, Qt::Key_Escape);
        // Lets a close that was only queued by the key take effect before visibility is checked.
        QCoreApplication::processEvents();
        EXPECT_TRUE(w.isVisible());
        w.BitBtn2->click();
    });
    EXPECT_EQ(result, QDialog::Rejected);
    EXPECT_EQ(settings.WriteCount(), 0);
}

TEST(TWizardDialog, HelpButtonCallsTheHelp)
{
    MemorySettings settings;
    ScopedSettingsStore install(settings);
    int helps = 0;
    TWizard dialog;
    QObject::connect(&dialog, &TWizard::HelpWanted, [&helps] { ++helps; });
    EXPECT_FALSE(dialog.BitBtn3->isEnabled()) << "connected is not yet offered";
    // A connected receiver alone leaves the button disabled; this call enables it.
    dialog.OfferHelp();
    ExecWith<TWizard>(dialog, [](TWizard& w) {
        EXPECT_TRUE(w.BitBtn3->isEnabled());
        w.BitBtn3->click();
        // Asking for help leaves the dialog open, so a second press has to end it.
        w.BitBtn2->click();
    });
    EXPECT_EQ(helps, 1);
}

} // namespace
} // namespace quib
