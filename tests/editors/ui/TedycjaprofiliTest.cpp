/*
 * Drives the subject-list dialog Tedycjaprofili as a user would, then reads the widgets and the
 * project data behind them. Every test builds its own project from School() and opens the dialog
 * on it. Edits gather in SubjectDrafts while the dialog is open; OK carries them into Subjects and
 * Cancel drops them, but a deletion reaches Subjects either way. Questions are answered by a
 * scripted message service, so an answer has to be queued before the click that asks for it.
 */
#include "editors/ui/Tedycjaprofili.h"

#include "support/core/QtPrinters.h"
#include "support/core/SchoolFixture.h"
#include "support/core/ScriptedMessages.h"
#include "support/ui/WidgetDriving.h"

#include <QListWidget>
#include <QPushButton>
#include <QComboBox>
#include <QLabel>
#include <QRadioButton>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

using namespace quib;
using quib::test::ScopedMessageService;
using quib::test::ScriptedMessageService;
using quib::test::SchoolFixture;

namespace {

// Gives the list three rows: 0 is the form period, 1 is Polski and 2 is Fizyka. The tests address
// subjects by these row numbers, so the order of the calls matters.
ProjectData School()
{
    SchoolFixture f;
    f.FormPeriod();
    f.Subject(QStringLiteral("Polski")).Subject(QStringLiteral("Fizyka"));
    return f.Build();
}

} // namespace

TEST(TedycjaprofiliWindow, ButtonsFollowTheSelectionAndCancelKeepsOnlyTheDeletion)
{
    ProjectData d = School();
    ScriptedMessageService messages;
    ScopedMessageService install(messages);
    int changed = 0;
    {
        // The inner scope destroys the dialog before the project is checked, so the last
        // expectations see what is left once it is gone.
        Tedycjaprofili dialog(d);
        QObject::connect(&dialog, &Tedycjaprofili::SubjectsChanged, [&] { ++changed; });
        dialog.show();
        EXPECT_EQ(dialog.ListBox1->count(), 3);
        // No row is selected in a new dialog, so there is nothing to delete and neither radio
        // button may claim a state.
        EXPECT_FALSE(dialog.BitBtn4->isEnabled());
        EXPECT_FALSE(dialog.RadioButton1->isChecked() || dialog.RadioButton2->isChecked());

        dialog.SelectRow(2);
        EXPECT_TRUE(dialog.BitBtn4->isEnabled());
        EXPECT_TRUE(dialog.RadioButton1->isChecked()); // grade link 1: not obligatory
        messages.AnswerInput(QStringLiteral("Fizyka R"));
        dialog.BitBtn5->click();
        dialog.RadioButton2->click();
        // The second radio button adds 1024 to the grade link and keeps the link itself: 1 becomes
        // 1025. The change is in the draft only.
        EXPECT_EQ(d.SubjectDrafts[2].GradeScale, 1025);

        // Row 1 is deleted after row 2 was edited, so the outcome shows that the deletion outlives
        // Cancel while the rename and the new scale do not.
        dialog.SelectRow(1);
        messages.AnswerYes(QStringLiteral("usunąć przedmiot/profil"));
        dialog.BitBtn4->click();
        EXPECT_EQ(dialog.ListBox1->count(), 2);
        EXPECT_EQ(changed, 1);
        dialog.BitBtn2->click();
        EXPECT_TRUE(d.SubjectDrafts.isEmpty());
    }
    ASSERT_EQ(d.Subjects.size(), 2);
    // Fizyka has moved from index 2 to 1 and has its old name and scale 1 again, not "Fizyka R"
    // and 1025.
    EXPECT_EQ(d.Subjects[1].ShortName.str(), QStringLiteral("Fizyka"));
    EXPECT_EQ(d.Subjects[1].GradeScale, 1);
}

TEST(TedycjaprofiliWindow, OkStoresTheEdits)
{
    ProjectData d = School();
    ScriptedMessageService messages;
    ScopedMessageService install(messages);
    Tedycjaprofili dialog(d);
    dialog.show();
    // Row 0 is the form period. Renaming it brings up a warning, yet the new name is still taken.
    dialog.SelectRow(0);
    messages.AnswerInput(QStringLiteral("Wych."));
    dialog.BitBtn5->click();
    EXPECT_EQ(messages.Messages().size(), 1); // the form-period warning
    dialog.BitBtn1->click();
    EXPECT_EQ(d.Subjects[0].ShortName.str(), QStringLiteral("Wych."));
    EXPECT_TRUE(d.SubjectDrafts.isEmpty());
}

// The mouse works the list as the keyboard does: a click selects the row and
// the controls follow it, and a double click on a fresh dialog runs the
// command of its column.
TEST(TedycjaprofiliWindow, TheMouseSelectsRowsAndTheDoubleClickRunsTheColumnsCommand)
{
    ProjectData d = School();
    ScriptedMessageService messages;
    ScopedMessageService install(messages);
    // A point of a row in the dialog's window, where the system's events go.
    auto rowPoint = [](Tedycjaprofili& dialog, int row, int x) {
        // The row gives the height and the caller gives x, which picks the column. The point
        // starts in viewport coordinates and must be mapped to the dialog, because the events are
        // sent to its window and not to the list.
        const QRect r = dialog.ListBox1->visualItemRect(dialog.ListBox1->item(row));
        return dialog.ListBox1->viewport()->mapTo(&dialog, QPoint(x, r.center().y()));
    };
    auto controlsEnabled = [](Tedycjaprofili& dialog) {
        return dialog.BitBtn4->isEnabled() && dialog.BitBtn5->isEnabled() && dialog.BitBtn6->isEnabled()
            && dialog.BitBtn7->isEnabled() && dialog.RadioButton1->isEnabled() && dialog.RadioButton2->isEnabled()
            && dialog.ComboBox1->isEnabled();
    };
    {
        Tedycjaprofili dialog(d);
        dialog.show();
        QTest::mouseClick(dialog.windowHandle(), Qt::LeftButton, {}, rowPoint(dialog, 2, 150));
        EXPECT_EQ(dialog.SelectedRow(), 2);
        EXPECT_TRUE(controlsEnabled(dialog)) << "a click on a row";
        EXPECT_TRUE(dialog.RadioButton1->isChecked());
        QTest::mouseClick(dialog.windowHandle(), Qt::LeftButton, {}, rowPoint(dialog, 1, 150));
        EXPECT_EQ(dialog.SelectedRow(), 1);
        EXPECT_TRUE(controlsEnabled(dialog)) << "a click on another row";
    }
    {
        // A second dialog is opened so that the double click is the first input it gets, with no
        // row selected beforehand.
        Tedycjaprofili dialog(d);
        dialog.show();
        messages.AnswerInput(QStringLiteral("Fizyka R"), QStringLiteral("Wprowadź nową nazwę"));
        QTest::mouseDClick(dialog.windowHandle(), Qt::LeftButton, {}, rowPoint(dialog, 2, 150));
        // The queued answer is used up only if the double click really opened the name prompt.
        EXPECT_EQ(messages.PendingAnswers(), 0) << "the double click asked nothing";
        // At x 150 the double click lands in the short name column, so the short name changes and
        // the full name stays.
        EXPECT_EQ(d.SubjectDrafts[2].ShortName.str(), QStringLiteral("Fizyka R"));
        EXPECT_EQ(d.SubjectDrafts[2].FullName.str(), QStringLiteral("Fizyka"));
    }
}

// The column headings show whole and none runs into the next at this
// system's font ("Wymagany" and "Krótka nazwa" among them).
TEST(TedycjaprofiliWindow, HeadingsShowWholeAndApart)
{
    ProjectData d = School();
    Tedycjaprofili dialog(d);
    dialog.show();
    EXPECT_EQ(quib::test::CutLabels(&dialog), QStringList());
    QList<QLabel*> headings;
    for (const char* title : {"Lp.", "Kolor", "Wymagany", "Krótka nazwa", "Pełna nazwa", "Skala ocen"}) {
        // The first of that text: "Skala ocen" also heads the scale box.
        for (QLabel* label : dialog.findChildren<QLabel*>()) {
            if (label->text() == QString::fromUtf8(title)) {
                headings.append(label);
                break;
            }
        }
    }
    // A title that was not found would pair the wrong neighbours below, so the count is checked
    // first.
    ASSERT_EQ(headings.size(), 6);
    for (int i = 1; i < headings.size(); ++i) {
        SCOPED_TRACE(headings[i]->text().toStdString());
        // QRect::right() is the last pixel inside the label, so labels that touch still pass: one
        // at x 0 with width 50 ends at 49 and the next may start at 50.
        EXPECT_LT(headings[i - 1]->geometry().right(), headings[i]->geometry().left());
        EXPECT_GE(headings[i]->width(), headings[i]->fontMetrics().horizontalAdvance(headings[i]->text()));
    }
}
