// The class tool window driven through its controls beside the real main
// window, and the class pick of the print options and of the elective panel.
#include "app/ui/Tmain.h"

#include "editors/ClassTool.h"
#include "editors/Teachers.h"
#include "editors/ui/ClassesPage.h"
#include "editors/ui/TPrzedmioty.h"
#include "editors/ui/TeachersPage.h"
#include "editors/ui/Tktool.h"
#include "editors/ui/Tszkola.h"
#include "platform/ui/PrintPreview.h"
#include "printing/ui/PrintPage.h"
#include "printing/ui/TOpcje_druku.h"
#include "project/ProjectFile.h"
#include "support/core/ProgramSeams.h"
#include "support/core/MemorySettings.h"
#include "support/core/ProgramFolder.h"
#include "support/core/SchoolFixture.h"
#include "support/core/ScriptedFileDialogs.h"
#include "support/core/ScriptedMessages.h"
#include "support/core/TestPaths.h"
#include "support/ui/ModalDriving.h"
#include "support/ui/WidgetDriving.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

namespace quib {
namespace {

using test::MemorySettings;
using test::Member;
using test::ModalScript;
using test::SchoolFixture;
using test::ScopedFileDialogs;
using test::ScopedMessageService;
using test::ScopedSettingsStore;
using test::ScriptedFileDialogs;
using test::ScriptedMessageService;

// Subjects 0 form period, 1 Matematyka, 2 Fizyka, 3 Angielski; one teacher;
// cohort 1: 1a (28), 1b (26), the group "Ang" (Angielski; 10 from 1b).
ProjectData School()
{
    return SchoolFixture()
        .FormPeriod()
        .Subject(QStringLiteral("Matematyka"))
        .Subject(QStringLiteral("Fizyka"))
        .Subject(QStringLiteral("Angielski"))
        .Teacher(QStringLiteral("Anna"), QStringLiteral("Nowak"), {1})
        .Cohort()
        .Class(QStringLiteral("a"), 28)
        .Curriculum(1, 4)
        .Class(QStringLiteral("b"), 26)
        .Elective(QStringLiteral("Ang"), 3, {Member{1, 2, 10}})
        .StandardHours(6)
        .ShapePlan()
        .Build();
}

// Every widget of the main window with its own enabled flag.
QList<std::pair<QWidget*, bool>> OwnFlags(QWidget* main)
{
    QList<std::pair<QWidget*, bool>> flags;
    for (QWidget* w : main->findChildren<QWidget*>()) {
        if (w->window() == main)
            flags.append({w, !w->testAttribute(Qt::WA_ForceDisabled)});
    }
    return flags;
}

class TmainClassToolTest : public ::testing::Test, protected test::ProgramSeams {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        const QString path = QDir::toNativeSeparators(folder.filePath(QStringLiteral("Dokumenty/plan.fpl")));
        ProjectData school = School();
        ASSERT_TRUE(SaveProject(school, path));
        window = std::make_unique<Tmain>(folder.path());
        window->StartupProjectPath = path;
        window->show();
        tool = window->ClassTool;
        window->SpeedButton2->click();
    }

    // A press and release on the box of entry k (from 0) of cohort c (from 0).
    void ClickBox(int c, int k, Qt::MouseButton button = Qt::LeftButton)
    {
        const QPoint at = ClassBoxOrigin(window->Classes->Map, c, k) + QPoint(20, 15);
        test::SendMousePress(window->Classes->PaintBox1, at, button);
        test::SendMouseRelease(window->Classes->PaintBox1, at, button);
    }

    ProjectData& D() { return window->Data(); }

    std::unique_ptr<Tmain> window;
    Tktool* tool = nullptr;
};

// Values a damaged file may hold that the controls cannot show: the tool
// shows the nearest it can, the entry keeps what is shown, and the map
// follows at once.
TEST_F(TmainClassToolTest, AnEntryTheControlsCannotHoldIsShownAndKeptFitted)
{
    D().Cohorts[0][0].StudentCount = 0;
    D().Cohorts[0][2].Profiles[0] = 99;
    ClickBox(0, 0);
    ASSERT_TRUE(tool->isVisible());
    EXPECT_EQ(tool->SpinEdit1->value(), MinClassStudents);
    EXPECT_EQ(D().Cohorts[0][0].StudentCount, MinClassStudents);
    EXPECT_EQ(D().Cohorts[0][0].Symbol.str(), QStringLiteral("a"));

    ClickBox(0, 2);
    ASSERT_TRUE(tool->Panel4->isVisible());
    EXPECT_EQ(tool->ComboBox2->currentIndex(), 0);
    EXPECT_EQ(D().Cohorts[0][2].Profiles[0], 0);
    EXPECT_EQ(D().Cohorts[0][2].Symbol.str(), QStringLiteral("Ang"));
}

TEST_F(TmainClassToolTest, ClassPanelEditsTheClassThroughItsControls)
{
    EXPECT_FALSE(tool->isVisible()) << "nothing selected yet";
    ClickBox(0, 0);
    ASSERT_TRUE(tool->isVisible());
    EXPECT_EQ(tool->Label7->text(), QStringLiteral("Informacja o klasie"));
    EXPECT_TRUE(tool->Panel3->isVisible());
    EXPECT_FALSE(tool->Panel4->isVisible());
    EXPECT_EQ(tool->Edit1->text(), QStringLiteral("a"));
    EXPECT_EQ(tool->SpinEdit1->value(), 28);
    EXPECT_EQ(tool->ListBox1->count(), 1);
    EXPECT_EQ(tool->CheckListBox1->count(), 4);
    EXPECT_FALSE(tool->bitbtn2->isEnabled()) << "no profile selected";
    EXPECT_FALSE(tool->SpeedButton15->isEnabled());
    EXPECT_EQ(tool->Label16->text(), QStringLiteral("Szkoła bez nazwy"));
    Tklasa& k = D().Cohorts[0][0];

    // Symbol: typed text is cut to 10; an emptied edit gets the old one back.
    tool->activateWindow();
    tool->Edit1->setFocus();
    ASSERT_TRUE(test::WaitUntil([&] { return tool->Edit1->hasFocus(); }));
    tool->Edit1->selectAll();
    QTest::keyClicks(tool->Edit1, QStringLiteral("abcdefghijkl"));
    EXPECT_EQ(k.Symbol.str(), QStringLiteral("abcdefghij"));
    tool->SpinEdit1->setFocus();
    tool->Edit1->setFocus();
    ASSERT_TRUE(test::WaitUntil([&] { return tool->Edit1->hasFocus(); }));
    tool->Edit1->selectAll();
    QTest::keyClick(tool->Edit1, Qt::Key_Delete);
    EXPECT_EQ(k.Symbol.str(), QString());
    tool->SpinEdit1->setFocus();
    ASSERT_TRUE(test::WaitUntil([&] { return !tool->Edit1->hasFocus(); }));
    EXPECT_EQ(tool->Edit1->text(), QStringLiteral("abcdefghijkl"));
    EXPECT_EQ(k.Symbol.str(), QStringLiteral("abcdefghij"));

    tool->SpinEdit1->setValue(31);
    EXPECT_EQ(k.StudentCount, 31);
    tool->ComboBox1->setCurrentIndex(1);
    Q_EMIT tool->ComboBox1->activated(1);
    EXPECT_EQ(k.FormTutor, 1);

    // Profiles: the form period refuses its tick; another one is stored.
    tool->CheckListBox1->item(0)->setCheckState(Qt::Checked);
    EXPECT_EQ(messages.Messages().last(),
              QStringLiteral("Ten profil jest zarezerwowany i nie można go przyporządkować żadnej z klas."));
    EXPECT_EQ(tool->CheckListBox1->item(0)->checkState(), Qt::Unchecked);
    tool->CheckListBox1->item(2)->setCheckState(Qt::Checked);
    ASSERT_EQ(k.ProfileCount, 1);
    EXPECT_EQ(k.Profiles[0], 2);
    tool->CheckListBox1->setCurrentRow(2);
    EXPECT_TRUE(tool->bitbtn2->isEnabled());
    EXPECT_TRUE(tool->SpeedButton15->isEnabled());

    // "Nowy profil" reaches the teachers page's qualification list as well.
    messages.AnswerInput(QStringLiteral("Biologia"), QStringLiteral("Wprowadź nazwę nowego profilu"));
    tool->SpeedButton1->click();
    EXPECT_EQ(tool->CheckListBox1->count(), 5);
    EXPECT_EQ(window->TeachersPage1->CheckListBox1->count(), 5);
    EXPECT_EQ(tool->ComboBox2->count(), 6) << "the kind list names the new subject";

    // "Ustal przedmioty": Fizyka ticked with 2 lessons, Ok.
    ModalScript modals;
    modals.Then([](QWidget* w) {
        auto* dialog = qobject_cast<TPrzedmioty*>(w);
        ASSERT_NE(dialog, nullptr);
        // A tick on another row's box selects that row.
        dialog->CheckListBox1->item(3)->setCheckState(Qt::Checked);
        EXPECT_EQ(dialog->SelectedRow(), 3);
        EXPECT_TRUE(dialog->RadioButton1->isChecked());
        dialog->CheckListBox1->item(3)->setCheckState(Qt::Unchecked);
        EXPECT_TRUE(dialog->RadioButton5->isChecked());
        dialog->SelectRow(2);
        dialog->CheckListBox1->item(2)->setCheckState(Qt::Checked);
        EXPECT_TRUE(dialog->SpinEdit1->isVisible());
        EXPECT_EQ(dialog->SpinEdit1->value(), 1);
        dialog->SpinEdit1->setValue(2);
        EXPECT_EQ(dialog->Label3->text(), QStringLiteral("Razem 6 godz."));
        dialog->BitBtn1->click();
    });
    tool->SpeedButton2->click();
    ASSERT_EQ(k.CurriculumCount, 2);
    EXPECT_EQ(k.Curriculum[1], 2);
    EXPECT_EQ(k.Hours[1], 2);
    EXPECT_EQ(tool->ListBox1->count(), 2);

    // Cancelled: the curriculum comes back although the ticks rewrote it.
    modals.Then([](QWidget* w) {
        auto* dialog = qobject_cast<TPrzedmioty*>(w);
        ASSERT_NE(dialog, nullptr);
        dialog->CheckListBox1->item(1)->setCheckState(Qt::Unchecked);
        dialog->BitBtn2->click();
    });
    tool->SpeedButton2->click();
    ASSERT_EQ(k.CurriculumCount, 2);
    EXPECT_EQ(k.Curriculum[0], 1);
    EXPECT_EQ(k.Hours[0], 4);
    EXPECT_EQ(modals.Unexpected(), 0);
}

TEST_F(TmainClassToolTest, ElectivePanelAndAMemberPickedOnTheMap)
{
    ClickBox(0, 2);
    ASSERT_TRUE(tool->isVisible());
    EXPECT_EQ(tool->Label7->text(), QStringLiteral("Fakultet"));
    EXPECT_EQ(tool->Label13->text(), QStringLiteral("dla klas pierwszych"));
    EXPECT_TRUE(tool->Panel4->isVisible());
    EXPECT_FALSE(tool->Panel3->isVisible());
    EXPECT_EQ(tool->Edit2->text(), QStringLiteral("Ang"));
    EXPECT_EQ(tool->ComboBox2->currentIndex(), 4);
    EXPECT_EQ(tool->SpinEdit2->value(), 10);
    ASSERT_EQ(tool->ListBox2->count(), 1);
    EXPECT_FALSE(tool->SpeedButton6->isEnabled());
    EXPECT_FALSE(tool->SpeedButton8->isEnabled());
    EXPECT_TRUE(tool->SpeedButton7->isEnabled());
    tool->ListBox2->setCurrentRow(0);
    EXPECT_TRUE(tool->SpeedButton6->isEnabled());
    EXPECT_TRUE(tool->SpeedButton8->isEnabled());
    Tklasa& group = D().Cohorts[0][2];

    messages.AnswerInput(QStringLiteral("Angielski2"), QStringLiteral("Wprowadź symbol fakultetu"));
    tool->SpeedButton9->click();
    EXPECT_EQ(tool->Edit2->text(), QStringLiteral("Angielski2"));
    EXPECT_EQ(group.Symbol.str(), QStringLiteral("Angielski2"));

    tool->ComboBox2->setCurrentIndex(2);
    Q_EMIT tool->ComboBox2->activated(2);
    EXPECT_EQ(group.Profiles[0], 2);

    messages.AnswerNumber(QStringLiteral("27"), QStringLiteral("Wpisz ile uczniów")).AnswerNumber(QStringLiteral("12"));
    tool->SpeedButton8->click();
    EXPECT_EQ(group.Hours[0], 12);
    EXPECT_EQ(tool->SpinEdit2->value(), 12);

    // "Przypisz klasę": the tool goes, the map waits for a class.
    tool->SpeedButton3->click();
    EXPECT_FALSE(tool->isVisible());
    EXPECT_EQ(D().ClassMapMode, 1);
    EXPECT_EQ(window->Label1->text(), QStringLiteral("Wybierz, którą klasę chcesz dodać..."));
    EXPECT_FALSE(window->Classes->SpeedButton6->isEnabled());
    messages.AnswerNumber(QStringLiteral("5"));
    ClickBox(0, 0);
    EXPECT_EQ(D().ClassMapMode, 0);
    EXPECT_TRUE(tool->isVisible());
    EXPECT_EQ(D().CurrentClass, 3) << "the group stays selected";
    EXPECT_EQ(window->Label1->text(), QStringLiteral("Lista klas"));
    ASSERT_EQ(group.CurriculumCount, 2);
    EXPECT_EQ(group.Curriculum[1], MemberCode(1, 1));
    EXPECT_EQ(tool->ListBox2->count(), 2);
    EXPECT_EQ(tool->SpinEdit2->value(), 17);
    EXPECT_TRUE(window->Classes->SpeedButton6->isEnabled());

    // A right press cancels the next pick: nothing is added.
    tool->SpeedButton3->click();
    test::SendMousePress(window->Classes->PaintBox1, QPoint(5, 5), Qt::RightButton);
    EXPECT_EQ(D().ClassMapMode, 0);
    EXPECT_TRUE(tool->isVisible());
    EXPECT_EQ(group.CurriculumCount, 2);

    messages.AnswerYes(QStringLiteral("wyczyścić całą listę"));
    tool->SpeedButton7->click();
    EXPECT_EQ(tool->ListBox2->count(), 0);
    EXPECT_FALSE(tool->SpeedButton7->isEnabled());
    EXPECT_EQ(group.StudentCount, 0);
}

TEST_F(TmainClassToolTest, PrintPickEndedByEscOrARightPressRestoresEveryControl)
{
    ClickBox(0, 1);
    window->SpeedButton16->click();
    ASSERT_EQ(window->CurrentPage, 4);
    TOpcje_druku* options = window->PrintPageWidget()->Options;
    // A control disabled before the pick must stay so after it.
    window->Classes->SpeedButton41->setEnabled(false);
    // A control disabled only through its container must come back with it.
    QWidget* container = window->TeachersPage1->Panel28;
    QWidget* insideIt = window->TeachersPage1->SpeedButton54;
    container->setEnabled(false);
    ASSERT_FALSE(insideIt->isEnabled());
    const auto before = OwnFlags(window.get());
    QList<bool> shown;
    for (const auto& [w, own] : before)
        shown.append(w->isEnabled());

    struct Ending {
        const char* name;
        std::function<void()> end;
    };
    const Ending endings[] = {
        {"Esc", [&] { test::SendKeyClick(window.get(), Qt::Key_Escape); }},
        {"right press",
         [&] { test::SendMousePress(window->Classes->PaintBox1, QPoint(5, 5), Qt::RightButton); }},
    };
    for (const Ending& ending : endings) {
        SCOPED_TRACE(ending.name);
        ASSERT_TRUE(options->SpeedButton2->isEnabled());
        options->SpeedButton2->click();
        EXPECT_TRUE(options->RadioButton3->isChecked());
        EXPECT_EQ(D().ClassMapMode, 1);
        EXPECT_EQ(window->CurrentPage, 2);
        EXPECT_EQ(window->Label1->text(), QStringLiteral("Wybierz klasę..."));
        EXPECT_EQ(window->Label3->text(), QStringLiteral("Naciśnij Esc lub Prawy przycisk myszy aby Anulować."));
        EXPECT_FALSE(tool->isVisible());
        EXPECT_TRUE(window->menuBar()->isVisible());
        EXPECT_FALSE(window->menuBar()->isEnabled());
        EXPECT_TRUE(window->Classes->PaintBox1->isEnabled());
        EXPECT_TRUE(window->Label1->isEnabled());
        EXPECT_TRUE(window->Label2->isEnabled());
        EXPECT_TRUE(window->Label3->isEnabled());
        EXPECT_FALSE(window->Classes->SpeedButton6->isEnabled());
        EXPECT_FALSE(window->Classes->ScrollBar1->isEnabled());
        EXPECT_FALSE(window->SpeedButton1->isEnabled());
        EXPECT_FALSE(window->TeachersPage1->SpeedButton4->isEnabled());

        ending.end();
        EXPECT_EQ(D().ClassMapMode, 0);
        EXPECT_EQ(window->CurrentPage, 4);
        EXPECT_TRUE(window->menuBar()->isVisible());
        EXPECT_EQ(window->Label3->text(), QString());
        EXPECT_EQ(OwnFlags(window.get()), before);
        for (int i = 0; i < before.size(); ++i)
            EXPECT_EQ(before[i].first->isEnabled(), shown[i]) << before[i].first->objectName().toStdString();
        EXPECT_FALSE(window->Classes->SpeedButton41->isEnabled());
        EXPECT_FALSE(insideIt->isEnabled());
        container->setEnabled(true);
        EXPECT_TRUE(insideIt->isEnabled()) << "enabled again with its container";
        container->setEnabled(false);
        EXPECT_EQ(D().CurrentClass, 2) << "a cancelled pick keeps the selection";
    }

    // A pick made: the printout's class is the one pressed.
    options->SpeedButton1->click();
    ClickBox(0, 0);
    EXPECT_EQ(D().ClassMapMode, 0);
    EXPECT_EQ(D().CurrentClass, 1);
    EXPECT_EQ(options->Label3->text(), QStringLiteral("Rocznik: 1\nSymbol klasy: a"));
    EXPECT_EQ(OwnFlags(window.get()), before);
}

// A teacher renamed on the teachers page (title, first name or surname):
// the class tool's tutor box names them as they now are, the class's tutor
// still chosen.
TEST_F(TmainClassToolTest, TheTutorBoxFollowsATeacherRename)
{
    ClickBox(0, 0);
    ASSERT_TRUE(tool->isVisible());
    tool->ComboBox1->setCurrentIndex(1);
    Q_EMIT tool->ComboBox1->activated(1);
    ASSERT_EQ(D().Cohorts[0][0].FormTutor, 1);
    ASSERT_TRUE(tool->ComboBox1->currentText().contains(QStringLiteral("Anna Nowak")));

    // Each edit gives the text the teacher's entry must now hold.
    struct Rename {
        const char* name;
        std::function<QString(TeachersPage*)> edit;
    };
    const Rename renames[] = {
        {"surname", [](TeachersPage* p) {
             p->Edit3->setText(QStringLiteral("Kowalczyk"));
             Q_EMIT p->Edit3->textEdited(p->Edit3->text());
             return QStringLiteral("Anna Kowalczyk");
         }},
        {"first name", [](TeachersPage* p) {
             p->Edit2->setText(QStringLiteral("Janina"));
             Q_EMIT p->Edit2->textEdited(p->Edit2->text());
             return QStringLiteral("Janina Kowalczyk");
         }},
        {"title", [](TeachersPage* p) {
             const int title = p->ComboBox1->currentIndex() == 0 ? 1 : 0;
             p->ComboBox1->setCurrentIndex(title);
             Q_EMIT p->ComboBox1->activated(title);
             return (TeacherTitleTexts().value(title) + QStringLiteral(" Janina Kowalczyk")).simplified();
         }},
    };
    for (const Rename& rename : renames) {
        SCOPED_TRACE(rename.name);
        window->SpeedButton1->click();
        const QString expected = rename.edit(window->TeachersPage1);
        window->SpeedButton2->click();
        ClickBox(0, 0);
        ASSERT_TRUE(tool->isVisible());
        EXPECT_TRUE(tool->ComboBox1->itemText(1).simplified().endsWith(expected))
            << tool->ComboBox1->itemText(1).toStdString();
        EXPECT_EQ(tool->ComboBox1->currentIndex(), 1);
        EXPECT_EQ(D().Cohorts[0][0].FormTutor, 1);
    }
}

// The text a combo box shows, and whether it shows whole in the box's text
// field at the box's font.
bool ComboShowsWhole(const QComboBox* box)
{
    QStyleOptionComboBox option;
    option.initFrom(box);
    option.editable = box->isEditable();
    option.frame = box->hasFrame();
    option.currentText = box->currentText();
    const QRect field = box->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, box);
    // The label is drawn a pixel in from either side of the field.
    return box->fontMetrics().horizontalAdvance(box->currentText()) <= field.width() - 2;
}

// Long tutors' names show whole in the tool's tutor box at this system's
// fonts.
TEST_F(TmainClassToolTest, ALongTutorNameShowsWholeInTheTutorBox)
{
    struct Name {
        int title; // of the teachers page's list: 2 "mgr ", 5 "dr "
        const char* first;
        const char* surname;
    };
    const Name names[] = {{2, "Anna", "Kowalska-Nowak"}, {5, "Żaneta", "Ćwierć-Łęcka"}, {4, "Małgorzata", "Wąs"}};
    for (const Name& name : names) {
        Tnauczyciel t;
        t.Title = name.title;
        t.FirstName = QString::fromUtf8(name.first);
        t.Surname = QString::fromUtf8(name.surname);
        D().Teachers.append(t);
    }
    tool->FillTutorAndSubjectCombos();
    ClickBox(0, 0);
    ASSERT_TRUE(tool->isVisible());
    for (int i = 0; i < int(std::size(names)); ++i) {
        const int item = int(D().Teachers.size()) - int(std::size(names)) + i + 1;
        tool->ComboBox1->setCurrentIndex(item);
        Q_EMIT tool->ComboBox1->activated(item);
        SCOPED_TRACE(tool->ComboBox1->currentText().toStdString());
        ASSERT_TRUE(tool->ComboBox1->currentText().contains(QString::fromUtf8(names[i].surname)));
        EXPECT_TRUE(ComboShowsWhole(tool->ComboBox1))
            << tool->ComboBox1->fontMetrics().horizontalAdvance(tool->ComboBox1->currentText()) << " px in a box of "
            << tool->ComboBox1->width();
        EXPECT_LE(tool->ComboBox1->mapTo(tool, QPoint(tool->ComboBox1->width(), 0)).x(), tool->width() - 2)
            << "inside the frame";
    }
    EXPECT_EQ(test::CutLabels(tool), QStringList());
}

// A tutor chosen in the students window opened from the class map shows in
// the tool's tutor box as soon as the window closes.
TEST_F(TmainClassToolTest, TheTutorBoxFollowsATutorChosenInTheStudentList)
{
    ClickBox(0, 0);
    ASSERT_TRUE(tool->isVisible());
    ASSERT_EQ(tool->ComboBox1->currentIndex(), 0);
    ModalScript modals;
    modals.Then([](QWidget* w) {
        auto* tutor = w->findChild<QComboBox*>(QStringLiteral("ComboBox3"));
        ASSERT_NE(tutor, nullptr);
        tutor->setCurrentIndex(1);
        Q_EMIT tutor->activated(1);
        w->findChild<QPushButton*>(QStringLiteral("BitBtn1"))->click(); // "Zamknij"
    });
    window->Classes->Listauczniw1->trigger(); // "Lista uczniów dla tej klasy"
    EXPECT_EQ(modals.Shown(), 1);
    ASSERT_EQ(D().Cohorts[0][0].FormTutor, 1);
    EXPECT_TRUE(tool->isVisible());
    EXPECT_EQ(tool->ComboBox1->currentIndex(), 1);
}

// A button of the class tool or of the teachers page that its own press
// disables (the selection it works on goes) leaves the focus on its list,
// not on the next control of the tab chain ("Wyczyść listę" after "Usuń z
// listy").
TEST_F(TmainClassToolTest, AButtonThatDisablesItselfLeavesTheFocusOnItsList)
{
    struct Press {
        const char* button;
        std::function<void()> show;        // the page and the entry
        std::function<QListWidget*()> list; // what the button works on, row 0 chosen
        std::function<QWidget*()> control;
        QString question; // answered "&Tak"
    };
    // The group with a second member, so that "Wyczyść listę" stays enabled
    // after a member goes.
    auto groupOfTwo = [this] {
        Tklasa& group = D().Cohorts[0][2];
        group.Curriculum = {52, 51}; // 1b, 1a
        group.Hours = {10, 5};
        group.CurriculumCount = 2;
        ClickBox(0, 2);
    };
    const Press presses[] = {
        {"class tool: Usuń z listy", groupOfTwo, [this] { return tool->ListBox2; },
         [this] { return tool->SpeedButton6; }, QStringLiteral("Czy na pewno chcesz usunąć z listy zaznaczoną pozycję?")},
        {"class tool: Wyczyść listę", groupOfTwo, [this] { return tool->ListBox2; },
         [this] { return tool->SpeedButton7; }, QStringLiteral("Czy na pewno chcesz wyczyścić całą listę?")},
        {"class tool: the profile's Usuń", [this] { ClickBox(0, 0); }, [this] { return tool->CheckListBox1; },
         [this] { return tool->bitbtn2; },
         QStringLiteral("Czy na pewno chcesz usunąć profil/kwalifikacje z powyższej listy?")},
        {"teachers page: Usuń profil", [this] { window->SpeedButton1->click(); },
         [this] { return window->TeachersPage1->CheckListBox1; },
         [this] { return window->TeachersPage1->SpeedButton14; },
         QStringLiteral("Czy na pewno chcesz usunąć profil/kwalifikacje z powyższej listy?")},
    };
    for (const Press& press : presses) {
        SCOPED_TRACE(press.button);
        window->SpeedButton2->click();
        press.show();
        QListWidget* list = press.list();
        QWidget* control = press.control();
        ASSERT_TRUE(list->isVisible());
        QWidget* owner = list->window();
        owner->activateWindow();
        ASSERT_TRUE(test::WaitUntil([&] { return owner->isActiveWindow(); }));
        ASSERT_GE(list->count(), 2);
        list->setCurrentRow(list->count() - 1);
        ASSERT_TRUE(control->isEnabled());
        control->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(control->hasFocus());
        messages.AnswerYes(press.question);
        test::SendKeyClick(control, Qt::Key_Space);
        test::ProcessEventsFor(5);
        ASSERT_FALSE(control->isEnabled()) << "the press took the selection away";
        owner->activateWindow();
        ASSERT_TRUE(test::WaitUntil([&] { return owner->isActiveWindow(); }));
        EXPECT_EQ(QApplication::focusWidget(), list)
            << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "none");
        messages.ClearCalls();
    }
}

// Both class picks, "Wybierz klasę" of the print options and "Przypisz
// klasę" of the elective panel: the menu bar stays in its place, disabled
// with the other controls, its keys dead; nothing in the window moves.
TEST_F(TmainClassToolTest, AClassPickDisablesTheMenuBarInPlace)
{
    struct Pick {
        const char* name;
        std::function<void()> begin;
        const char* title;
    };
    const Pick picks[] = {
        {"Wybierz klasę", [&] {
             ClickBox(0, 1);
             window->SpeedButton16->click();
             window->PrintPageWidget()->Options->SpeedButton2->click();
         }, "Wybierz klasę..."},
        {"Przypisz klasę", [&] {
             window->SpeedButton2->click();
             ClickBox(0, 2);
             tool->SpeedButton3->click();
         }, "Wybierz, którą klasę chcesz dodać..."},
    };
    for (const Pick& pick : picks) {
        SCOPED_TRACE(pick.name);
        pick.begin();
        test::ProcessEventsFor(20);
        ASSERT_EQ(D().ClassMapMode, 1);
        ASSERT_EQ(window->Label1->text(), QString::fromUtf8(pick.title));
        const QRect frame = window->geometry();
        const QPoint pages = window->Pages->mapTo(window.get(), QPoint());
        EXPECT_TRUE(window->menuBar()->isVisible());
        EXPECT_FALSE(window->menuBar()->isEnabled());
        EXPECT_FALSE(window->SpeedButton1->isEnabled());
        test::SendWindowKeyClick(window.get(), Qt::Key_F1, Qt::NoModifier, QString());
        EXPECT_EQ(window->CurrentPage, 2) << "F1 of the disabled menu";
        EXPECT_EQ(D().ClassMapMode, 1);

        test::SendKeyClick(window.get(), Qt::Key_Escape);
        test::ProcessEventsFor(20);
        EXPECT_EQ(D().ClassMapMode, 0);
        EXPECT_TRUE(window->menuBar()->isVisible());
        EXPECT_TRUE(window->menuBar()->isEnabled());
        EXPECT_EQ(window->geometry(), frame);
        EXPECT_EQ(window->Pages->mapTo(window.get(), QPoint()), pages);
    }
}

// The end of a pick for printing shows the print page again and builds the
// printout at the zoom the page was left at, whether a class was picked or
// the pick cancelled; only a new visit of the page starts at its opening zoom.
// Where every shown control of a window stands, by its name, and the
// window itself.
QStringList ControlPlaces(QWidget* window)
{
    auto place = [](const QString& name, const QRect& r) {
        return QStringLiteral("%1 at %2,%3 size %4x%5").arg(name).arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
    };
    QStringList places{place(QStringLiteral("(window)"), window->geometry())};
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (!w->isVisible())
            continue;
        QString name = w->objectName();
        if (name.isEmpty())
            name = QString::fromLatin1(w->metaObject()->className()) + QLatin1Char(' ') + w->property("text").toString();
        places.append(place(name, QRect(w->mapTo(window, QPoint(0, 0)), w->size())));
    }
    places.sort();
    return places;
}

// A class picked for a printout fills the options window's class label, and
// nothing in the window moves or grows: the label holds the room of its two
// lines from the start, and a click aimed at the control under it lands there.
TEST_F(TmainClassToolTest, APrintPickMovesNoControlOfTheOptionsWindow)
{
    struct Pick {
        const char* name;
        int kind;
        std::function<void(TOpcje_druku*)> start;
        int cohort, entry; // the box pressed, from 0; -1: Esc
        QString symbol = {}; // the class's symbol, when another
    };
    const Pick picks[] = {
        {"Plan lekcji dla klasy: Wybierz klasę, 1b", PrintClassTimetable,
         [](TOpcje_druku* o) { o->SpeedButton2->click(); }, 0, 1},
        {"Lista klas: Wybrany rocznik, ..., 1a", PrintClassList,
         [](TOpcje_druku* o) {
             o->RadioButton2->click();
             o->SpeedButton1->click();
         }, 0, 0},
        {"Lista klas: Wybraną klasę, ..., 1b", PrintClassList,
         [](TOpcje_druku* o) {
             o->RadioButton3->click();
             o->SpeedButton1->click();
         }, 0, 1},
        {"Plan lekcji dla klasy: Wybierz klasę, a symbol of ten letters", PrintClassTimetable,
         [](TOpcje_druku* o) { o->SpeedButton2->click(); }, 0, 1, QStringLiteral("WWWWWWWWWW")},
        {"Plan lekcji dla klasy: Wybierz klasę, Esc", PrintClassTimetable,
         [](TOpcje_druku* o) { o->SpeedButton2->click(); }, -1, -1},
    };
    PrintPage* page = window->PrintPageWidget();
    TOpcje_druku* options = page->Options;
    for (const Pick& pick : picks) {
        SCOPED_TRACE(pick.name);
        window->SpeedButton1->click();
        D().CurrentCohort = 0; // nothing chosen yet: the labels are empty
        D().CurrentClass = 0;
        window->SpeedButton16->click();
        page->KindItems[pick.kind - 1]->trigger();
        ASSERT_TRUE(options->isVisible());
        QLabel* label = pick.kind == PrintClassList ? options->Label3 : options->Label5;
        ASSERT_TRUE(label->text().isEmpty());
        const QStringList before = ControlPlaces(options);
        if (!pick.symbol.isEmpty())
            D().Cohorts[pick.cohort][pick.entry].Symbol = pick.symbol;

        pick.start(options);
        ASSERT_EQ(window->CurrentPage, 2);
        if (pick.cohort >= 0)
            ClickBox(pick.cohort, pick.entry);
        else
            test::SendKeyClick(window.get(), Qt::Key_Escape);
        ASSERT_EQ(window->CurrentPage, 4);
        ASSERT_TRUE(options->isVisible());
        if (pick.cohort >= 0) {
            EXPECT_EQ(label->text(), QStringLiteral("Rocznik: 1\nSymbol klasy: ")
                                         + D().Cohorts[pick.cohort][pick.entry].Symbol.str());
        }
        EXPECT_EQ(ControlPlaces(options), before);
        EXPECT_EQ(test::CutLabels(options), QStringList());
    }
}

TEST_F(TmainClassToolTest, APrintPickLeavesTheZoomAsItWas)
{
    ClickBox(0, 1);
    window->SpeedButton16->click();
    ASSERT_EQ(window->CurrentPage, 4);
    PrintPage* page = window->PrintPageWidget();
    TOpcje_druku* options = page->Options;
    const int opening = page->Preview->Zoom(); // "cała strona"
    page->SpeedButton17->click();
    const int zoomed = page->Preview->Zoom();
    ASSERT_NE(zoomed, opening);
    ASSERT_NE(zoomed, 35) << "the zoom a page shown anew starts at";
    const QString shown = page->ComboBox2->currentText();

    options->SpeedButton2->click();
    ASSERT_EQ(window->CurrentPage, 2);
    ClickBox(0, 0);
    EXPECT_EQ(window->CurrentPage, 4);
    EXPECT_EQ(D().CurrentClass, 1);
    EXPECT_EQ(page->Preview->Zoom(), zoomed);
    EXPECT_EQ(page->ComboBox2->currentText(), shown);

    options->SpeedButton2->click();
    test::SendKeyClick(window.get(), Qt::Key_Escape);
    EXPECT_EQ(window->CurrentPage, 4);
    EXPECT_EQ(page->Preview->Zoom(), zoomed);

    window->SpeedButton1->click();
    window->SpeedButton16->click();
    EXPECT_EQ(page->Preview->Zoom(), opening);
}

// "Edytuj szkoły" of the range panel: a school added there can be chosen at
// once, and the range panel stays; with a class shown, the tool shows the
// school's new name.
TEST_F(TmainClassToolTest, SchoolsEditedFromTheRangePanelCanBeChosenThere)
{
    QWidget* map = window->Classes->PaintBox1;
    const QPoint from = ClassBoxOrigin(window->Classes->Map, 0, 0) + QPoint(20, 15);
    const QPoint to = ClassBoxOrigin(window->Classes->Map, 0, 1) + QPoint(20, 15);
    test::SendMousePress(map, from);
    test::SendMouseMove(map, to);
    test::SendMouseRelease(map, to);
    ASSERT_TRUE(tool->Panel7->isVisible());
    EXPECT_EQ(tool->ComboBox3->count(), 2);
    EXPECT_EQ(test::CutLabels(tool), QStringList());

    messages.AnswerInput(QStringLiteral("Liceum"), QStringLiteral("Wprowadz nazwę szkoły"));
    bool ran = false;
    QTimer::singleShot(0, [&] {
        Tszkola* dialog = nullptr;
        test::WaitUntil([&] { return (dialog = qobject_cast<Tszkola*>(QApplication::activeModalWidget())); });
        ASSERT_NE(dialog, nullptr);
        ran = true;
        dialog->Edit1->setText(QStringLiteral("Zespół Szkół nr 2"));
        dialog->CheckBox1->click();
        dialog->BitBtn3->click();
        dialog->BitBtn1->click();
    });
    tool->SpeedButton10->click();
    ASSERT_TRUE(ran);
    EXPECT_TRUE(tool->Panel7->isVisible()) << "the range panel closed";
    ASSERT_EQ(tool->ComboBox3->count(), 3);
    EXPECT_EQ(tool->ComboBox3->itemText(1), QStringLiteral("Zespół Szkół nr 2"));
    EXPECT_EQ(tool->ComboBox3->itemText(2), QStringLiteral("Liceum"));
    EXPECT_EQ(tool->ComboBox3->currentIndex(), 0);

    messages.AnswerYes(QStringLiteral("Czy na pewno chcesz zmienić dla zaznaczonych klas szkołę do której należą?"));
    tool->ComboBox3->setCurrentIndex(2);
    Q_EMIT tool->ComboBox3->activated(2);
    EXPECT_EQ(D().Cohorts[0][0].School, 1);
    EXPECT_EQ(D().Cohorts[0][1].School, 1);
    EXPECT_EQ(D().Cohorts[0][2].School, 0);

    // With a class shown, the tool is refreshed: its school label follows.
    ClickBox(0, 0);
    ASSERT_TRUE(tool->Panel3->isVisible());
    ran = false;
    QTimer::singleShot(0, [&] {
        Tszkola* dialog = nullptr;
        test::WaitUntil([&] { return (dialog = qobject_cast<Tszkola*>(QApplication::activeModalWidget())); });
        ASSERT_NE(dialog, nullptr);
        ran = true;
        dialog->ListBox1->setCurrentRow(0);
        messages.AnswerInput(QStringLiteral("Technikum"), QStringLiteral("Wprowadz nową nazwę szkoły"));
        dialog->BitBtn4->click();
        dialog->BitBtn1->click();
    });
    window->Informacjeoszkole1->trigger();
    ASSERT_TRUE(ran);
    EXPECT_EQ(tool->Label16->text(), QStringLiteral("Technikum"));
    EXPECT_EQ(tool->ComboBox3->itemText(2), QStringLiteral("Technikum"));
}

TEST_F(TmainClassToolTest, TeachersPageProfileButtons)
{
    TeachersPage* page = window->TeachersPage1;
    window->SpeedButton1->click();
    EXPECT_TRUE(page->SpeedButton13->isEnabled());
    EXPECT_FALSE(page->SpeedButton14->isEnabled()) << "no qualification selected";

    messages.AnswerInput(QStringLiteral("MATEMATYKA"), QStringLiteral("Wprowadź nazwę nowego profilu"))
        .AnswerInput(QStringLiteral("Chemia"));
    page->SpeedButton13->click();
    EXPECT_EQ(messages.Messages().last(),
              QStringLiteral("Wpisana nazwa profilu/kwalifikacji już istnieje. Wprowadź inną nazwę."));
    page->SpeedButton13->click();
    ASSERT_EQ(D().Subjects.size(), 5);
    EXPECT_EQ(D().Subjects[4].ShortName.str(), QStringLiteral("Chemia"));
    EXPECT_EQ(page->CheckListBox1->count(), 5);
    EXPECT_EQ(tool->CheckListBox1->count(), 5);

    page->CheckListBox1->setCurrentRow(0);
    ASSERT_TRUE(test::WaitUntil([&] { return page->SpeedButton14->isEnabled(); }));
    page->SpeedButton14->click();
    EXPECT_TRUE(messages.Messages().last().startsWith(QStringLiteral("Nie można usunąć tej pozycji")));

    page->CheckListBox1->setCurrentRow(1);
    messages.AnswerYes(QStringLiteral("usunąć profil/kwalifikacje"));
    page->SpeedButton14->click();
    EXPECT_EQ(D().Subjects.size(), 4);
    EXPECT_EQ(page->CheckListBox1->count(), 4);
    EXPECT_EQ(tool->CheckListBox1->count(), 4);
    EXPECT_EQ(D().Cohorts[0][0].CurriculumCount, 0) << "Matematyka left the curriculum";
}

} // namespace
} // namespace quib
