/*
 * Drives the teachers page through its buttons, fields, lists and dialogs, and checks both what it
 * shows and what reaches the teacher records. Open moves a project into the fixture's d and builds
 * a page on it, so a test can read the records directly after an action. Dialogs and messages
 * appear in the middle of a click, so their steps and answers are queued before it. Teachers have
 * two orders: d.Teachers is the stored list, and d.TeacherOrder says which of them each row shows.
 */
#include "editors/ui/TeachersPage.h"

#include "editors/Teachers.h"
#include "editors/WorkingHours.h"
#include "editors/ui/TAdd_nauczyciel.h"
#include "editors/ui/TKsortuj.h"
#include "editors/ui/Tgodziny.h"
#include "platform/ui/StringGrid.h"
#include "school/SchoolData.h"
#include "support/core/FixedScreen.h"
#include "support/core/QtPrinters.h"
#include "support/core/SchoolFixture.h"
#include "support/core/ScriptedMessages.h"
#include "support/ui/ModalDriving.h"
#include "support/ui/WidgetDriving.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimeEdit>
#include <QToolButton>

#include <gtest/gtest.h>

namespace quib {
namespace {

using test::Child;
using test::FixedScreen;
using test::ModalScript;
using test::SchoolFixture;
using test::ScopedMessageService;
using test::ScriptedMessageService;

// Fills the add dialog and presses "&Dodaj".
std::function<void(QWidget*)> AddDialog(int title, const QString& first, const QString& surname)
{
    // Captures copies, because the step runs later, when the dialog opens, and the strings passed
    // in are gone by then.
    return [=](QWidget* w) {
        auto* dialog = qobject_cast<TAdd_nauczyciel*>(w);
        ASSERT_NE(dialog, nullptr) << w->objectName().toStdString();
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Dodaj nauczyciela"));
        EXPECT_EQ(dialog->ComboBox1->count(), 9);
        EXPECT_EQ(dialog->ComboBox1->currentIndex(), 0) << "\"Pan \" comes first";
        dialog->ComboBox1->setCurrentIndex(title);
        dialog->Edit1->setText(first);
        dialog->Edit2->setText(surname);
        dialog->Dodaj->click();
    };
}

// setText does not emit textEdited, which Qt keeps for typing by the user. The signal is sent by
// hand once the new text is in place.
void Edit(QLineEdit* edit, const QString& text)
{
    edit->setText(text);
    Q_EMIT edit->textEdited(text);
}

// setCurrentIndex does not emit activated. Sending it by hand also covers a user who picks the
// entry that is already chosen, as the sort test does.
void Choose(QComboBox* box, int index)
{
    box->setCurrentIndex(index);
    Q_EMIT box->activated(index);
}

// The event goes straight to the widget, so this works on a page that was never shown and cannot
// hold the real focus.
void Focus(QWidget* widget, QEvent::Type type)
{
    QFocusEvent event(type, Qt::OtherFocusReason);
    QApplication::sendEvent(widget, &event);
}

class TeachersPageTest : public ::testing::Test {
protected:
    // May be called again within a test. The old page lives until the new one is built and is then
    // destroyed, and its signal connections go with it, so a test must connect again after each
    // call.
    void Open(ProjectData data)
    {
        d = std::move(data);
        page = std::make_unique<TeachersPage>(d);
        page->resize(1000, 600);
        // A bare ProjectData sends no signals, so the page has to be told about the load.
        page->AfterProjectChanged();
    }

    bool CardEnabled() const
    {
        return page->ComboBox1->isEnabled() && page->Edit2->isEnabled() && page->Edit3->isEnabled()
            && page->CheckListBox1->isEnabled() && page->SpinEdit2->isEnabled() && page->ListBox1->isEnabled()
            && page->SpeedButton12->isEnabled() && page->ComboBox3->isEnabled();
    }

    // Not the opposite of CardEnabled: on a card with some fields on and some off, both are false.
    bool CardDisabled() const
    {
        return !page->ComboBox1->isEnabled() && !page->Edit2->isEnabled() && !page->Edit3->isEnabled()
            && !page->CheckListBox1->isEnabled() && !page->SpinEdit2->isEnabled() && !page->ListBox1->isEnabled()
            && !page->SpeedButton12->isEnabled() && !page->ComboBox3->isEnabled();
    }

    // Item i of the list stands for subject i, so the result can be read as subject numbers, with
    // 0 for the form period.
    QList<int> TickedItems() const
    {
        QList<int> ticked;
        for (int i = 0; i < page->CheckListBox1->count(); ++i) {
            if (page->CheckListBox1->item(i)->checkState() == Qt::Checked)
                ticked.append(i);
        }
        return ticked;
    }

    // The page comes last and is therefore destroyed first, while the project, the screen and the
    // message service still exist.
    ScriptedMessageService messages;
    ScopedMessageService install{messages};
    // Wider than 800, so the additional information may appear; the test of that limit sets its
    // own width.
    FixedScreen screen{1280};
    ProjectData d;
    std::unique_ptr<TeachersPage> page;
};

// No teachers, and three subjects: 0 the form period, 1 Matematyka, 2 Fizyka.
ProjectData SchoolWithSubjects()
{
    return SchoolFixture()
        .FormPeriod()
        .Subject(QStringLiteral("Matematyka"))
        .Subject(QStringLiteral("Fizyka"))
        .Build();
}

TEST_F(TeachersPageTest, AddTwoEditTheCardSortAndDelete)
{
    Open(SchoolWithSubjects());
    EXPECT_FALSE(page->Panel15->isHidden()) << "the hint covers the empty list";
    EXPECT_EQ(page->Label20->text(),
              QStringLiteral("Jeżeli chcesz wprowadzić nowego \nnauczyciela kliknij dwukrotnie \n"
                             "w tym miejscu, lub naciśnij przycisk \nDodaj nauczyciela."));
    EXPECT_TRUE(CardDisabled());
    EXPECT_FALSE(page->SpeedButton5->isEnabled());
    // The grid keeps one row even without teachers, so the row count cannot tell an empty list
    // from a list of one.
    EXPECT_EQ(page->StringGrid1->RowCount(), 1);

    ModalScript modals;
    // Both steps are queued here, and each click on SpeedButton4 below uses up the next one.
    modals.Then(AddDialog(2, QStringLiteral("jan"), QStringLiteral("nowak")))
        .Then(AddDialog(1, QStringLiteral("ewa"), QStringLiteral("adamska")));
    page->SpeedButton4->click();
    ASSERT_EQ(d.Teachers.size(), 1);
    // The dialog was given "jan", so the capital was added on the way into the record.
    EXPECT_EQ(d.Teachers[0].FirstName.str(), QStringLiteral("Jan"));
    EXPECT_TRUE(page->Panel15->isHidden());
    EXPECT_TRUE(CardEnabled());
    EXPECT_TRUE(page->SpeedButton5->isEnabled());
    EXPECT_EQ(page->Edit3->text(), QStringLiteral("Nowak"));
    EXPECT_EQ(TickedItems(), QList<int>{0}) << "the form period is every new teacher's qualification";
    EXPECT_EQ(page->Label19->text(), QStringLiteral("Normalne godziny pracy 8:00-16:00"));

    page->SpeedButton4->click();
    ASSERT_EQ(d.Teachers.size(), 2);
    EXPECT_EQ(modals.Shown(), 2);
    EXPECT_EQ(page->StringGrid1->RowCount(), 2);
    // By title: "mgr " (2) before "Pani " (1); the new teacher's row is selected.
    EXPECT_EQ(d.TeacherOrder, (QList<qint32>{0, 1}));
    // With the title sort the higher title number comes first here, so Ewa, with 1, stands below
    // Jan, with 2.
    EXPECT_EQ(page->SelectedRow(), 1);
    EXPECT_EQ(page->Edit2->text(), QStringLiteral("Ewa"));

    // Edits go straight into the record and do not move the row.
    Edit(page->Edit3, QStringLiteral("Adamska-Kos"));
    Choose(page->ComboBox1, 5);
    // A spin box and a list item report a change made by code just like one made by the user, so
    // these two lines need no helper.
    page->SpinEdit2->setValue(12);
    page->CheckListBox1->item(2)->setCheckState(Qt::Checked);
    // The reference holds only while the list keeps its elements in place, so the checks after the
    // deletions read d.Teachers again.
    const Tnauczyciel& ewa = d.Teachers[1];
    EXPECT_EQ(ewa.Surname.str(), QStringLiteral("Adamska-Kos"));
    EXPECT_EQ(ewa.Title, 5);
    EXPECT_EQ(ewa.Seniority, 12);
    EXPECT_EQ(ewa.QualificationCount, 2);
    // Slot 0 already holds the form period; the ticked Fizyka, subject 2, goes into the next slot.
    EXPECT_EQ(ewa.Qualifications[1], 2);
    EXPECT_EQ(d.TeacherOrder, (QList<qint32>{0, 1})) << "typing does not re-sort";
    EXPECT_EQ(page->SelectedRow(), 1);

    // Choosing the sort again does: "dr " (5) now comes before "mgr ".
    Choose(page->ComboBox3, SortByTitle);
    EXPECT_EQ(d.TeacherOrder, (QList<qint32>{1, 0}));
    // The selection stays with row 1 and not with Ewa, and after the sort that row belongs to
    // teacher 0.
    EXPECT_EQ(page->Edit3->text(), QStringLiteral("Nowak")) << "the selected row shows its new teacher";
    Choose(page->ComboBox3, SortBySurname);
    // Adamska-Kos comes before Nowak in the alphabet, so the surname sort gives the same order as
    // the titles did.
    EXPECT_EQ(d.TeacherOrder, (QList<qint32>{1, 0}));

    // Deleting row 1 (Nowak) leaves Adamska-Kos shown.
    messages.AnswerNo(QStringLiteral("Czy na pewno chcesz usunąć nauczyciela z powyższej listy?"));
    page->SpeedButton5->click();
    EXPECT_EQ(d.Teachers.size(), 2) << "\"&Nie\" deletes nothing";
    messages.AnswerYes(QStringLiteral("Czy na pewno chcesz usunąć nauczyciela z powyższej listy?"));
    page->SpeedButton5->click();
    ASSERT_EQ(d.Teachers.size(), 1);
    // Removing teacher 0 moves Ewa from index 1 to 0. TeacherOrder has to be renumbered with it,
    // or the row would point past the end of the list.
    EXPECT_EQ(d.Teachers[0].Surname.str(), QStringLiteral("Adamska-Kos"));
    EXPECT_EQ(page->StringGrid1->RowCount(), 1);
    EXPECT_EQ(page->Edit3->text(), QStringLiteral("Adamska-Kos"));
    EXPECT_TRUE(page->SpeedButton5->isEnabled());

    // Deleting the last one leaves an empty, disabled card under the hint.
    messages.AnswerYes();
    page->SpeedButton5->click();
    EXPECT_TRUE(d.Teachers.isEmpty());
    EXPECT_TRUE(d.TeacherOrder.isEmpty());
    EXPECT_TRUE(CardDisabled());
    EXPECT_FALSE(page->SpeedButton5->isEnabled());
    EXPECT_FALSE(page->Panel15->isHidden());
    EXPECT_TRUE(page->Panel28->isHidden());
    EXPECT_EQ(page->StringGrid1->RowCount(), 1);
    EXPECT_TRUE(page->Edit2->text().isEmpty());
    EXPECT_TRUE(page->Edit3->text().isEmpty());
    EXPECT_EQ(page->ComboBox1->currentIndex(), 0);
    EXPECT_EQ(page->SpinEdit2->value(), 0);
    EXPECT_TRUE(TickedItems().isEmpty());
    EXPECT_EQ(page->ListBox1->count(), 0);
    EXPECT_EQ(modals.Unexpected(), 0);
}

TEST_F(TeachersPageTest, ShowingTeachersWritesNothingIntoTheRecords)
{
    SchoolFixture f;
    // These records hold values that a field could cut or alter while it is filled: a surname of
    // 55 letters, the last title, a seniority of 0 and of 37, and hours for a single day.
    f.FormPeriod()
        .Subject(QStringLiteral("Matematyka"))
        .Teacher(QStringLiteral("Anna"), QString(55, QLatin1Char('n')), {1}, 8)
        .Seniority(0)
        .Teacher(QStringLiteral("Jan"), QStringLiteral("Kos"), {}, 0)
        .Seniority(37)
        .DayHours(3, QStringLiteral("09:00"), QStringLiteral("12:00"))
        .Cohort()
        .Class(QStringLiteral("a"))
        .Tutor(1);
    ProjectData data = f.Build();
    // The fixture names the tutor on the class; this call brings the teachers' side into line. It
    // must run before the records are copied for comparison.
    RebuildTutorLinks(data);
    Open(data);
    // QList shares its data until one side is written to, so this copy keeps the old values even
    // if the page changes d.Teachers.
    const QList<Tnauczyciel> before = d.Teachers;

    // Going back and forth enters each row from the other one, so a field that still held the
    // previous teacher's value and wrote it back would be caught.
    for (int round = 0; round < 2; ++round) {
        for (int row : {1, 0}) {
            ASSERT_TRUE(page->StringGrid1->SelectCell(0, row));
            page->ShowPageContents();
        }
    }
    EXPECT_EQ(page->Edit3->text(), QString(55, QLatin1Char('n')));
    EXPECT_TRUE(d.Teachers == before) << "filling the card changed a teacher";
    ASSERT_TRUE(page->StringGrid1->SelectCell(0, 1));
    // Jan has title 0 and stands in row 1; he is teacher 1, the tutor of 1a.
    EXPECT_EQ(page->ListBox1->count(), 1);
    EXPECT_EQ(page->ListBox1->item(0)->text(), QStringLiteral("1a"));
    EXPECT_EQ(page->Label19->text(), QStringLiteral("Inne godziny pracy."));
    EXPECT_TRUE(messages.Calls().isEmpty());
}

TEST_F(TeachersPageTest, AddRefusesTheFiveHundredFirstAndANameless)
{
    ProjectData data = SchoolWithSubjects();
    // One short of the limit of 500, so one more can be added through the dialog before the
    // refusal.
    data.Teachers = QList<Tnauczyciel>(MaxTeachers - 1, NewTeacher(2, QStringLiteral("Jan"), QStringLiteral("Kos")));
    Open(data);

    ModalScript modals;
    modals.Then([this](QWidget* w) {
        auto* dialog = qobject_cast<TAdd_nauczyciel*>(w);
        ASSERT_NE(dialog, nullptr);
        dialog->Edit1->setText(QStringLiteral("Ola"));
        dialog->Dodaj->click();
        EXPECT_TRUE(dialog->isVisible()) << "without a surname the dialog stays";
        EXPECT_EQ(messages.Messages(), QStringList{QStringLiteral("Wprowadź imię i nazwisko nauczyciela.")});
        // The step has to close the dialog itself, since the refused "Dodaj" left it open.
        dialog->Anuluj->click();
    });
    page->SpeedButton4->click();
    EXPECT_EQ(d.Teachers.size(), MaxTeachers - 1);

    modals.Then(AddDialog(0, QStringLiteral("Ola"), QStringLiteral("Lis")));
    page->SpeedButton4->click();
    EXPECT_EQ(d.Teachers.size(), MaxTeachers) << "the 500th is added";

    // Drops the message about the missing name, so the list below holds the refusal alone.
    messages.ClearCalls();
    page->SpeedButton4->click();
    EXPECT_EQ(d.Teachers.size(), MaxTeachers);
    EXPECT_EQ(messages.Messages(), QStringList{QStringLiteral("Nie można wprowadzić więcej niż 500 nauczycieli.")});
    EXPECT_EQ(modals.Shown(), 2) << "the full list opens no dialog";
    EXPECT_EQ(modals.Unexpected(), 0);
}

TEST_F(TeachersPageTest, DoubleClickOnTheHintAddsATeacher)
{
    Open(SchoolWithSubjects());
    ModalScript modals;
    modals.Then(AddDialog(0, QStringLiteral("Piotr"), QStringLiteral("Lis")));
    // The double-click event is sent by itself, without the press and release that come first with
    // a real mouse.
    QMouseEvent click(QEvent::MouseButtonDblClick, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(page->Label20, &click);
    EXPECT_EQ(d.Teachers.size(), 1);
    EXPECT_TRUE(page->Panel15->isHidden());
}

TEST_F(TeachersPageTest, QualificationRulesOnTheCard)
{
    SchoolFixture f;
    f.FormPeriod();
    // With the form period this makes 35 items, three more than the 32 qualifications a record can
    // hold.
    for (int s = 1; s <= 34; ++s)
        f.Subject(QStringLiteral("P%1").arg(s));
    f.Teacher(QStringLiteral("Jan"), QStringLiteral("Kos"), {3});
    Open(f.Build());
    const Tnauczyciel before = d.Teachers[0];

    page->CheckListBox1->item(0)->setCheckState(Qt::Unchecked);
    EXPECT_EQ(page->CheckListBox1->item(0)->checkState(), Qt::Checked) << "ticked again";
    EXPECT_EQ(d.Teachers[0], before);
    // Putting the tick back changes the item a second time, inside the handling of the first
    // change. A single message shows that this is not taken for another click by the user.
    EXPECT_EQ(messages.Messages(), QStringList{ReservedQualificationMessage()});

    messages.ClearCalls();
    for (int i = 1; i <= 34; ++i)
        page->CheckListBox1->item(i)->setCheckState(Qt::Checked);
    EXPECT_EQ(d.Teachers[0].QualificationCount, 32);
    // The form period and subject 3 are there from the start. Ticking 1 to 31 adds the other 30
    // and fills slot 31 with subject 31, so items 32, 33 and 34 are the ones refused.
    EXPECT_EQ(d.Teachers[0].Qualifications[31], 31);
    EXPECT_EQ(messages.Messages().size(), 3) << "one message for each tick past the 32nd";
    EXPECT_EQ(messages.Messages().value(0), TooManyQualificationsMessage());
    EXPECT_EQ(TickedItems().size(), 35) << "the extra ticks stay on screen";
    // Fills the card from the record again, which drops the ticks that were never stored.
    page->ShowPageContents();
    EXPECT_EQ(TickedItems().size(), 32) << "until the teacher is shown again";
}

TEST_F(TeachersPageTest, DoubleClickRenamesAQualificationUnlessTheNameIsTaken)
{
    Open(SchoolFixture()
             .FormPeriod()
             .Subject(QStringLiteral("Matematyka"))
             .Subject(QStringLiteral("Fizyka"))
             .Teacher(QStringLiteral("Jan"), QStringLiteral("Kos"))
             .Build());
    QList<int> renamed;
    QObject::connect(page.get(), &TeachersPage::SubjectRenamed, [&](int subject) { renamed.append(subject); });

    page->CheckListBox1->setCurrentRow(1);
    messages.AnswerInput(QStringLiteral("Algebra"), QString());
    // Called directly, without a mouse event. It works on the current row, so that has to be set
    // first.
    page->CheckListBox1DblClick();
    EXPECT_EQ(d.Subjects[1].ShortName.str(), QStringLiteral("Algebra"));
    EXPECT_EQ(page->CheckListBox1->item(1)->text(), QStringLiteral("Algebra"));
    ASSERT_FALSE(messages.Calls().isEmpty());
    EXPECT_EQ(messages.Calls().first().caption, QStringLiteral("Zmień nazwę kwalifikacji nauczyciela"));
    EXPECT_EQ(messages.Calls().first().text, QStringLiteral("Wprowadź nową nazwę"));
    EXPECT_EQ(messages.Calls().first().defaultText, QStringLiteral("Matematyka"));

    messages.ClearCalls();
    // The name differs from Fizyka in case alone and still counts as taken.
    messages.AnswerInput(QStringLiteral("FIZYKA"));
    page->CheckListBox1DblClick();
    EXPECT_EQ(d.Subjects[1].ShortName.str(), QStringLiteral("Algebra"));
    EXPECT_EQ(messages.Messages(), QStringList{DuplicateQualificationMessage()});

    messages.ClearCalls();
    page->CheckListBox1->setCurrentRow(0);
    page->CheckListBox1DblClick();
    EXPECT_TRUE(messages.Calls().isEmpty()) << "the form period is not renamed here";
    // One signal in the whole test: neither the refused name nor the form period sends one.
    EXPECT_EQ(renamed, QList<int>{1});
}

TEST_F(TeachersPageTest, PressingAQualificationRefreshesTheProfileButtonsOnItsNewSelection)
{
    Open(SchoolFixture()
             .FormPeriod()
             .Subject(QStringLiteral("Matematyka"))
             .Teacher(QStringLiteral("Jan"), QStringLiteral("Kos"))
             .Build());
    page->show();
    QList<int> selectedAtRefresh;
    // The row is read inside the signal. A refresh sent before the press had moved the selection
    // would record the old row.
    QObject::connect(page.get(), &TeachersPage::ProfileButtonsStale,
                     [&] { selectedAtRefresh.append(page->CheckListBox1->currentRow()); });

    const QRect item = page->CheckListBox1->visualItemRect(page->CheckListBox1->item(1));
    test::SendMousePress(page->CheckListBox1->viewport(), item.center() + QPoint(20, 0));
    test::SendMouseRelease(page->CheckListBox1->viewport(), item.center() + QPoint(20, 0));
    // The refresh may arrive after the press has been handled, so the test lets the event loop run
    // until it comes.
    ASSERT_TRUE(test::WaitUntil([&] { return !selectedAtRefresh.isEmpty(); }));
    EXPECT_EQ(selectedAtRefresh.last(), 1);
}

TEST_F(TeachersPageTest, EscOrLeavingANameEmptyPutsBackTheNameItHadOnEntry)
{
    Open(SchoolFixture().FormPeriod().Teacher(QStringLiteral("Jan"), QStringLiteral("Kos")).Build());

    // Entering the field is when the page notes the name to put back, so this must come before the
    // typing.
    Focus(page->Edit3, QEvent::FocusIn);
    Edit(page->Edit3, QStringLiteral("Kowal"));
    EXPECT_EQ(d.Teachers[0].Surname.str(), QStringLiteral("Kowal"));
    // The page answers to the release of Esc, so no press is needed.
    QKeyEvent esc(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(page->Edit3, &esc);
    EXPECT_EQ(page->Edit3->text(), QStringLiteral("Kos"));
    EXPECT_EQ(d.Teachers[0].Surname.str(), QStringLiteral("Kos"));

    Focus(page->Edit2, QEvent::FocusIn);
    Edit(page->Edit2, QString());
    // Even an empty name goes into the record while typing; the old one comes back when the focus
    // leaves the field.
    EXPECT_TRUE(d.Teachers[0].FirstName.isEmpty());
    Focus(page->Edit2, QEvent::FocusOut);
    EXPECT_EQ(page->Edit2->text(), QStringLiteral("Jan"));
    EXPECT_EQ(d.Teachers[0].FirstName.str(), QStringLiteral("Jan"));
}

// Each field of the card goes into the shown teacher alone, and only the
// name fields tell the lists that name the teachers.
TEST_F(TeachersPageTest, EachCardFieldGoesIntoTheShownTeacherAndOnlyNamesRenameIt)
{
    struct Case {
        const char* Name;
        std::function<void(TeachersPage&)> Act;
        std::function<void(Tnauczyciel&)> Expect; // the teacher as the edit leaves it
        // How often TeacherRenamed must be sent during Act.
        int Renamed;
    };
    const Case cases[] = {
        {"title", [](TeachersPage& p) { Choose(p.ComboBox1, 5); }, [](Tnauczyciel& t) { t.Title = 5; }, 1},
        {"first name", [](TeachersPage& p) { Edit(p.Edit2, QStringLiteral("Ewa")); },
         [](Tnauczyciel& t) { t.FirstName = QStringLiteral("Ewa"); }, 1},
        {"surname", [](TeachersPage& p) { Edit(p.Edit3, QStringLiteral("Nowak")); },
         [](Tnauczyciel& t) { t.Surname = QStringLiteral("Nowak"); }, 1},
        {"seniority", [](TeachersPage& p) { p.SpinEdit2->setValue(12); }, [](Tnauczyciel& t) { t.Seniority = 12; },
         0},
        {"surname put back by Esc",
         [](TeachersPage& p) {
             Focus(p.Edit3, QEvent::FocusIn);
             // Typing sends one TeacherRenamed and putting the old surname back sends another,
             // hence 2, though the record ends as it began.
             Edit(p.Edit3, QStringLiteral("Nowak"));
             QKeyEvent esc(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier);
             QApplication::sendEvent(p.Edit3, &esc);
         },
         [](Tnauczyciel&) {}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Open(SchoolFixture()
                 .FormPeriod()
                 .Teacher(QStringLiteral("Anna"), QStringLiteral("Adamska"), {}, 1)
                 .Seniority(3)
                 .Teacher(QStringLiteral("Jan"), QStringLiteral("Kos"), {}, 2)
                 .Seniority(7)
                 .Build());
        // By title, Kos (2) stands above Adamska (1), so row 1 shows teacher 0. Row and index
        // differ on purpose here: code that took one for the other would change the wrong teacher.
        ASSERT_TRUE(page->StringGrid1->SelectCell(0, 1));
        const int shown = page->SelectedTeacher();
        ASSERT_GE(shown, 0);
        // A copy of the whole list with the one expected change, so a stray write to the other
        // teacher fails the comparison too.
        QList<Tnauczyciel> expected = d.Teachers;
        c.Expect(expected[shown]);
        int renamed = 0;
        // Connected after the row is selected, so the count covers the act alone.
        QObject::connect(page.get(), &TeachersPage::TeacherRenamed, [&] { ++renamed; });

        c.Act(*page);
        EXPECT_TRUE(d.Teachers == expected) << "another field or another teacher changed";
        EXPECT_EQ(renamed, c.Renamed);
    }
}

TEST_F(TeachersPageTest, AdditionalInformationOnlyOnScreensWiderThan800)
{
    SchoolFixture f;
    f.FormPeriod().Teacher(QStringLiteral("Jan"), QStringLiteral("Kos")).Cohort().Class(QStringLiteral("a")).Tutor(0);
    ProjectData data = f.Build();
    // Gives the teacher the link to the class, which the information for tutors is drawn from.
    RebuildTutorLinks(data);

    // The two sides of the limit: 800 still hides the panel, 801 shows it.
    for (const int width : {800, 801}) {
        SCOPED_TRACE(width);
        // Set before Open, so that the new page meets this width from the start.
        screen.SetWidth(width);
        Open(data);
        EXPECT_EQ(page->Panel28->isHidden(), width == 800);
        if (width > 800) {
            EXPECT_EQ(page->Label38->text(), TutorLessonInfo(d, 0));
        }
    }
}

TEST_F(TeachersPageTest, SortByQualificationThroughItsDialog)
{
    // By surname: Adamska (1), Bednarz (3), Cieślak (2), Dudek (0); only Dudek holds Fizyka.
    Open(SchoolFixture()
             .FormPeriod()
             .Subject(QStringLiteral("Matematyka"))
             .Subject(QStringLiteral("Fizyka"))
             .Teacher(QStringLiteral("S"), QStringLiteral("Dudek"), {2}, 0)
             .Teacher(QStringLiteral("P"), QStringLiteral("Adamska"), {1}, 1)
             .Teacher(QStringLiteral("R"), QStringLiteral("Cieślak"), {}, 2)
             .Teacher(QStringLiteral("Q"), QStringLiteral("Bednarz"), {1}, 3)
             .Build());

    ModalScript modals;
    modals
        .Then([](QWidget* w) {
            auto* dialog = qobject_cast<TKsortuj*>(w);
            ASSERT_NE(dialog, nullptr);
            EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Sortuj według kwalifikacji"));
            EXPECT_EQ(dialog->CheckListBox1->count(), 3);
            EXPECT_FALSE(dialog->SpeedButton2->isEnabled()) << "nothing ticked yet";
            dialog->CheckListBox1->item(1)->setCheckState(Qt::Checked);
            dialog->CheckListBox1->item(2)->setCheckState(Qt::Checked);
            EXPECT_TRUE(dialog->SpeedButton2->isEnabled());
            dialog->SpeedButton2->click();
        })
        .Then([](QWidget* w) {
            auto* dialog = qobject_cast<TKsortuj*>(w);
            ASSERT_NE(dialog, nullptr);
            // SpeedButton1 cancels this dialog, while SpeedButton2 in the first step confirmed it.
            dialog->SpeedButton1->click();
        });
    Choose(page->ComboBox3, SortByQualification);
    EXPECT_EQ(d.QualificationSortKeys, (QList<qint32>{1, 2}));
    // Dudek leads in spite of the lowest title number, as the one holder of Fizyka. Behind come
    // titles 3, 2 and 1, and holding Matematyka does not lift Adamska above Cieślak.
    EXPECT_EQ(d.TeacherOrder, (QList<qint32>{0, 3, 2, 1}));
    EXPECT_EQ(page->Edit3->text(), QStringLiteral("Dudek"));

    // The entry is already the chosen one, but picking it again opens the dialog again and uses
    // the second step.
    Choose(page->ComboBox3, SortByQualification);
    EXPECT_EQ(page->ComboBox3->currentIndex(), SortByTitle) << "\"&Anuluj\" returns to the title sort";
    // The cancelled sort falls back to falling title numbers, which puts Dudek, with 0, at the
    // end.
    EXPECT_EQ(d.TeacherOrder, (QList<qint32>{3, 2, 1, 0}));
    EXPECT_EQ(d.QualificationSortKeys, (QList<qint32>{1, 2})) << "the keys stay until the next qualification sort";
    EXPECT_EQ(modals.Unexpected(), 0);
}

// --- working hours ---

TEST_F(TeachersPageTest, WorkingHoursDialogOkWritesBackAndAnulujChangesNothing)
{
    Open(SchoolWithSubjects());
    ModalScript modals;
    modals.Then(AddDialog(0, QStringLiteral("Jan"), QStringLiteral("Kos")));
    page->SpeedButton4->click();
    ASSERT_EQ(d.Teachers.size(), 1);

    // A new teacher opened and confirmed.
    modals.Then([](QWidget* w) {
        auto* dialog = qobject_cast<Tgodziny*>(w);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Godziny pracy nauczyciela"));
        // RadioButton1 stands for normal mode and RadioButton2 for per-day mode. The dialog's
        // arrays are indexed by day like the record, from 2 for Monday to 8 for Sunday.
        EXPECT_TRUE(dialog->RadioButton1->isChecked());
        EXPECT_EQ(dialog->Label28->text(), QStringLiteral("40 godz. 0 min."));
        EXPECT_EQ(dialog->DayStarts[2]->time(), QTime(8, 0));
        EXPECT_FALSE(dialog->DayBoxes[7]->isChecked());
        EXPECT_EQ(dialog->DayEnds[8]->time(), QTime(0, 0));
        EXPECT_FALSE(dialog->DayLabels[8][0]->isEnabled()) << "an unticked day's labels are disabled";
        dialog->Ok->click();
    });
    page->SpeedButton12->click();
    const Tnauczyciel& t = d.Teachers[0];
    EXPECT_EQ(t.NormalHours, 1);
    for (int day = 2; day <= 8; ++day) {
        EXPECT_EQ(t.WorksOnDay[day], day <= 6 ? 1 : 0) << day;
        // Compared in whole minutes: 480 is 8:00 and 960 is 16:00, while a free day stays at 0.
        EXPECT_EQ(TimeToMinutes(t.StartTime[day]), day <= 6 ? 480 : 0) << day;
        EXPECT_EQ(TimeToMinutes(t.EndTime[day]), day <= 6 ? 960 : 0) << day;
    }
    EXPECT_EQ(page->Label19->text(), QStringLiteral("Normalne godziny pracy 8:00-16:00"));

    // Changes, then "Anuluj": record and card stay.
    const Tnauczyciel confirmed = t;
    modals.Then([](QWidget* w) {
        auto* dialog = qobject_cast<Tgodziny*>(w);
        ASSERT_NE(dialog, nullptr);
        // Ticking a day leaves normal mode. Saturday takes the range 8:00-16:00, which raises 40
        // hours to 48.
        dialog->DayBoxes[7]->click(); // Saturday
        EXPECT_TRUE(dialog->RadioButton2->isChecked());
        EXPECT_EQ(dialog->DayStarts[7]->time(), QTime(8, 0));
        EXPECT_EQ(dialog->Label28->text(), QStringLiteral("48 godz. 0 min."));
        // Changing the common start returns to normal mode and drops Saturday again: five days of
        // 8 h 30 min make 42 h 30 min.
        dialog->DateTimePicker3->setTime(QTime(7, 30)); // Monday-Friday start
        EXPECT_TRUE(dialog->RadioButton1->isChecked());
        EXPECT_FALSE(dialog->DayBoxes[7]->isChecked());
        EXPECT_EQ(dialog->DayStarts[4]->time(), QTime(7, 30));
        EXPECT_EQ(dialog->Label28->text(), QStringLiteral("42 godz. 30 min."));
        dialog->DayEnds[3]->setTime(QTime(12, 0)); // Tuesday, ticked: the typed time stays
        EXPECT_TRUE(dialog->RadioButton2->isChecked());
        EXPECT_EQ(dialog->DayEnds[3]->time(), QTime(12, 0));
        dialog->Anuluj->click();
    });
    page->SpeedButton12->click();
    // The whole record is compared, so neither the times nor the mode may have leaked out of the
    // cancelled dialog.
    EXPECT_EQ(d.Teachers[0], confirmed);
    EXPECT_EQ(page->Label19->text(), QStringLiteral("Normalne godziny pracy 8:00-16:00"));

    // Per-day hours confirmed.
    modals.Then([](QWidget* w) {
        auto* dialog = qobject_cast<Tgodziny*>(w);
        ASSERT_NE(dialog, nullptr);
        // The record still has 40 hours, as the last dialog was cancelled. Without Wednesday 32
        // remain.
        dialog->DayBoxes[4]->click(); // Wednesday off
        dialog->DayStarts[8]->setTime(QTime(16, 0)); // Sunday, unticked: takes the range
        EXPECT_TRUE(dialog->DayBoxes[8]->isChecked());
        EXPECT_EQ(dialog->DayStarts[8]->time(), QTime(8, 0));
        // The first 16:00 was spent on ticking Sunday and gave way to the range. Now that the day
        // is ticked, the same entry stays.
        dialog->DayStarts[8]->setTime(QTime(16, 0));
        dialog->DayEnds[8]->setTime(QTime(8, 0));
        // Sunday's 8 hours on top of the 32 left without Wednesday bring the total back to 40.
        EXPECT_EQ(dialog->Label28->text(), QStringLiteral("40 godz. 0 min.")) << "16:00 to 08:00 counts 8 hours";
        dialog->Ok->click();
    });
    page->SpeedButton12->click();
    EXPECT_EQ(d.Teachers[0].NormalHours, 0);
    EXPECT_EQ(d.Teachers[0].WorksOnDay[4], 0);
    EXPECT_EQ(d.Teachers[0].StartTime[4], 0.0);
    EXPECT_EQ(d.Teachers[0].WorksOnDay[8], 1);
    // The start is stored as typed, 16:00 or 960 minutes, although it is later than the day's end.
    EXPECT_EQ(TimeToMinutes(d.Teachers[0].StartTime[8]), 960);
    EXPECT_EQ(page->Label19->text(), QStringLiteral("Inne godziny pracy."));
    EXPECT_EQ(modals.Unexpected(), 0);
}

TEST_F(TeachersPageTest, EscClosesTheWorkingHoursDialogAsCancelled)
{
    Open(SchoolFixture().FormPeriod().Teacher(QStringLiteral("Jan"), QStringLiteral("Kos")).Build());
    const Tnauczyciel before = d.Teachers[0];
    ModalScript modals;
    modals.Then([](QWidget* w) {
        auto* dialog = qobject_cast<Tgodziny*>(w);
        ASSERT_NE(dialog, nullptr);
        // Changes something first, so that a dialog which saved on Esc would leave a trace in the
        // record.
        dialog->DayBoxes[2]->click();
        // A real Esc gives a press and then a release, and the dialog gets both in that order.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(dialog, &press);
        QApplication::sendEvent(dialog, &release);
    });
    page->SpeedButton12->click();
    // Without this check the test would also pass if the dialog had never opened.
    EXPECT_EQ(modals.Shown(), 1);
    EXPECT_EQ(d.Teachers[0], before);
}

TEST_F(TeachersPageTest, ButtonsFollowTheShownTeacherAndTheSelection)
{
    Open(SchoolFixture().FormPeriod().Teacher(QStringLiteral("Jan"), QStringLiteral("Kos")).Build());
    EXPECT_TRUE(CardEnabled());
    EXPECT_TRUE(page->SpeedButton54->isEnabled());
    EXPECT_TRUE(page->SpeedButton42->isEnabled());
    EXPECT_TRUE(page->SpeedButton43->isEnabled());
    EXPECT_TRUE(page->SpeedButton13->isEnabled());
    EXPECT_FALSE(page->SpeedButton14->isEnabled()) << "no qualification is selected";
}

} // namespace
TEST_F(TeachersPageTest, StartTextIsTheStartSectionOfTheHelpDocument)
{
    // The states the help file can be in. Unreadable is staged with a folder of the same name: the
    // path exists but cannot be opened as a file.
    enum class File { Missing, Good, WithoutHeading, Unreadable };
    const struct {
        const char* name;
        File file;
        const char* expected;
        QStringList messages;
    } cases[] = {
        {"the section only", File::Good, "Jak rozpocząć pracę z programem?\nNajpierw nauczyciele.\n", {}},
        {"no file: the box as designed", File::Missing, "", {}},
        {"no start heading: nothing rather than all", File::WithoutHeading, "", {}},
        {"unreadable: the busy message and an empty box", File::Unreadable, "",
         {QStringLiteral("Pliku pomoc jest używany przez inny program.")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Open(SchoolWithSubjects());
        // The message service is shared by the rounds, so each one starts from an empty record.
        messages.ClearCalls();
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("pomoc.rtf"));
        // The \' escapes are single bytes that must come out as Polish letters; the heading added
        // below has to read "rozpocząć pracę" in the box.
        QByteArray rtf = "{\\rtf1\\ansi Wst\\'eap\\par Na pocz\\'b9tek.\\par\\par\\par ";
        if (c.file == File::Good)
            rtf += "Jak rozpocz\\'b9\\'e6 prac\\'ea z programem?\\par Najpierw nauczyciele.\\par\\par\\par ";
        // What comes before this is all that may be shown. The expected text keeps one line break
        // at its end, so the two empty paragraphs in front of this heading are dropped.
        rtf += "Krok pierwszy\\par Nauczyciele.";
        // The rest of a large help file: never in the box, not even for a moment.
        for (int i = 0; i < 5000; ++i)
            rtf += "\\par Dalszy tekst pomocy, kt\\'f3rego pocz\\'b9tek nie potrzebuje.";
        rtf += "}";
        if (c.file == File::Unreadable) {
            ASSERT_TRUE(QDir().mkdir(path)); // there, but no file to read
        } else if (c.file != File::Missing) {
            QFile out(path);
            ASSERT_TRUE(out.open(QIODevice::WriteOnly));
            out.write(rtf);
        }
        // The largest size seen at any change of the text. Loading the whole file and cutting it
        // afterwards would give the right final text but a far higher number here.
        int mostCharacters = 0;
        const QMetaObject::Connection watch
            = QObject::connect(page->RichEdit1->document(), &QTextDocument::contentsChanged, [&] {
                  mostCharacters = std::max(mostCharacters, page->RichEdit1->document()->characterCount());
              });
        page->LoadStartText(folder.path());
        // The watch writes to mostCharacters, which ends with this round, while the page lives on
        // until the next Open. Left connected, a later change would write to a dead variable.
        QObject::disconnect(watch);
        EXPECT_EQ(page->RichEdit1->toPlainText(), QString::fromUtf8(c.expected));
        // characterCount includes the paragraph mark that closes a document, so an empty box
        // already counts 1.
        EXPECT_LE(mostCharacters, QString::fromUtf8(c.expected).size() + 1) << "the box held more than the section";
        EXPECT_TRUE(page->RichEdit1->isReadOnly());
        EXPECT_EQ(messages.Messages(), c.messages);
    }
}

} // namespace quib
