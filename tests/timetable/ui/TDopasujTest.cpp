#include "timetable/ui/TDopasuj.h"

#include "platform/ui/StringGrid.h"
#include "school/ByteStream.h"
#include "school/RecordCodec.h"
#include "timetable/ui/TimetablePage.h"
#include "timetable/ui/Ttip.h"
#include "support/core/MemorySettings.h"
#include "support/core/SchoolFixture.h"
#include "support/core/ScriptedMessages.h"
#include "support/ui/ModalDriving.h"
#include "support/ui/WidgetDriving.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

namespace quib {
namespace {

constexpr int None = test::NoIndex;
constexpr int Maths = 1, Polish = 2;
constexpr int Anna = 0, Jan = 1;
constexpr int R101 = 0, R102 = 1;
constexpr int C1a = 0, C1b = 1;

const int R = test::PlanRowOf(1, 2, 6); // Monday, lesson 2

ProjectData School()
{
    return test::SchoolFixture()
        .FormPeriod()
        .Subject("Matematyka")
        .Subject("Język polski")
        .Teacher("Anna", "Nowak", {Maths})
        .Teacher("Jan", "Kowalski", {Polish})
        .Room("101")
        .Room("102")
        .Cohort()
        .Class("a", 20)
        .Curriculum(Maths, 4)
        .Curriculum(Polish, 2)
        .Class("b", 20)
        .Curriculum(Polish, 2)
        .StandardHours(6)
        .ShapePlan()
        .Lesson(R, C1a, Maths, Anna, R101)
        .Lesson(R, C1b, Polish, Jan, R102)
        .Build();
}

QByteArray PlanBytes(const ProjectData& d)
{
    ByteWriter w;
    for (const PlanRow& row : d.Plan)
        for (const Tkomorka& cell : row)
            Encode(w, cell);
    return w.bytes();
}

class TDopasujTest : public ::testing::Test {
protected:
    void Open(const ProjectData& data)
    {
        d = data;
        page = std::make_unique<TimetablePage>(d, state);
        page->SetSplitDialog([this](int planRow, int column, const QString& title) {
            RunSplitDialog(d, state, *page, planRow, column, title, page.get());
        });
        page->resize(1000, 700);
        page->show();
        page->PageShown();
        test::ProcessEventsFor(20);
    }

    // Space on the selected cell of the timetable grid opens the dialog;
    // `step` runs on it inside its modal run.
    void SpaceOn(int column, int gridRow, std::function<void(TDopasuj*)> step)
    {
        page->StringGrid2->SetSelection(column, gridRow);
        test::ModalScript modals;
        modals.Then([step](QWidget* w) {
            auto* dialog = qobject_cast<TDopasuj*>(w);
            ASSERT_NE(dialog, nullptr);
            step(dialog);
            if (dialog->isVisible()) // a failed step must not leave the run hanging
                dialog->reject();
        });
        test::SendKeyClick(page->StringGrid2, Qt::Key_Space);
        EXPECT_EQ(modals.Shown(), 1);
        EXPECT_EQ(modals.Unexpected(), 0);
    }

    static QPoint Centre(TDopasuj* dialog, int column, int row)
    {
        return dialog->StringGrid1->CellRect(column, row).center();
    }

    static void Drag(TDopasuj* dialog, int column, int fromRow, int toRow)
    {
        QWidget* viewport = dialog->StringGrid1->viewport();
        test::SendMousePress(viewport, Centre(dialog, column, fromRow));
        for (int row = fromRow + 1; row <= toRow; ++row)
            test::SendMouseMove(viewport, Centre(dialog, column, row));
        test::SendMouseRelease(viewport, Centre(dialog, column, toRow));
    }

    test::MemorySettings settings;
    test::ScopedSettingsStore installSettings{settings};
    test::ScriptedMessageService messages;
    test::ScopedMessageService installMessages{messages};
    ProjectData d;
    PlanEditState state;
    std::unique_ptr<TimetablePage> page;
};

TEST_F(TDopasujTest, SpaceOpensTheHourAndADragToWeekFourIsStoredByOk)
{
    ProjectData data = School();
    data.Plan[R][C1a].Rotation = 2;
    Open(data);
    ASSERT_TRUE(page->Podzielnatygodnie1->isEnabled());

    SpaceOn(C1a, R + 1, [&](TDopasuj* dialog) {
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Rozplanowanie zajęć na grupy lub tygodnie"));
        EXPECT_EQ(dialog->Label7->text(), QString::fromUtf8("Poniedziałek  lekcja 2. 08:55-09:40"));
        EXPECT_EQ(dialog->StringGrid1->ColCount(), 2);
        EXPECT_EQ(state.SplitDialogRow, R);
        EXPECT_EQ(dialog->StringGrid1->Col(), 0);
        EXPECT_EQ(dialog->StringGrid1->Row(), 1);
        EXPECT_TRUE(dialog->BitBtn1->isEnabled());
        EXPECT_EQ(page->Label26->text(), QStringLiteral("Matematyka")) << "the main window's labels follow";

        Drag(dialog, 0, 1, 4);
        const Tkomorka& work = dialog->Copy().Columns[0];
        EXPECT_EQ(work.Rotation, 4);
        EXPECT_EQ(work.Weeks[4].Subject, Maths + 1);
        EXPECT_EQ(work.Weeks[1].Subject, 0);
        EXPECT_EQ(dialog->StringGrid1->Row(), 4) << "the selection followed the mouse";
        EXPECT_EQ(d.Plan[R][C1a].Rotation, 2) << "nothing stored before Ok";
        dialog->BitBtn1->click();
    });

    const Tkomorka& cell = d.Plan[R][C1a];
    EXPECT_EQ(cell.Rotation, 4);
    EXPECT_EQ(cell.Weeks[1].Subject, Maths + 1) << "week 4's lesson folded into slot 1";
    EXPECT_EQ(cell.Weeks[1].Teacher, Anna + 1);
    EXPECT_EQ(cell.Weeks[1].Room, R101 + 1);
    EXPECT_EQ(cell.Weeks[4].Subject, -4);
    EXPECT_EQ(cell.SplitState, 0);
    EXPECT_EQ(d.Plan[R][C1b].Weeks[1].Subject, Polish + 1);
    EXPECT_EQ(state.SplitDialogRow, -1);
    EXPECT_TRUE(messages.Calls().isEmpty());
}

TEST_F(TDopasujTest, CancelAndEscLeaveThePlanByteForByte)
{
    for (const bool esc : {false, true}) {
        SCOPED_TRACE(esc ? "Esc" : "Anuluj");
        ProjectData data = School();
        data.Plan[R][C1a].Rotation = 2;
        Open(data);
        const QByteArray before = PlanBytes(d);
        SpaceOn(C1a, R + 1, [&](TDopasuj* dialog) {
            Drag(dialog, 0, 1, 3);
            // A sideways drop: 1a and 1b exchange their rooms of week 1.
            dialog->StringGrid1->SetSelection(1, 1);
            QWidget* viewport = dialog->StringGrid1->viewport();
            test::SendMousePress(viewport, Centre(dialog, 1, 1));
            test::SendMouseMove(viewport, Centre(dialog, 0, 1));
            test::SendMouseRelease(viewport, Centre(dialog, 0, 1));
            test::SendKeyClick(dialog->StringGrid1, Qt::Key_Delete);
            ASSERT_NE(dialog->Copy().Columns[0], d.Plan[R][C1a]);
            if (esc)
                test::SendKeyClick(dialog->StringGrid1, Qt::Key_Escape);
            else
                dialog->BitBtn2->click();
            EXPECT_FALSE(dialog->isVisible());
        });
        EXPECT_EQ(PlanBytes(d), before);
    }
}

TEST_F(TDopasujTest, BlockCodeDisablesOkAndShowsItsMessage)
{
    ProjectData data = School();
    // Anna teaches 1a in week 1 and 1b in week 2: the two are tied.
    data.Plan[R][C1a].Rotation = 2;
    data.Plan[R][C1b].Rotation = 2;
    data.Plan[R][C1b].Weeks[2] = {PlanPoint{}, 0, Polish + 1, Anna + 1, 0};
    Open(data);
    SpaceOn(C1a, R + 1, [&](TDopasuj* dialog) {
        EXPECT_TRUE(dialog->BitBtn1->isEnabled());
        EXPECT_TRUE(dialog->Label5->isHidden());
        dialog->Cotydzie1->trigger(); // 1a every week, 1b every two weeks
        EXPECT_FALSE(dialog->BitBtn1->isEnabled());
        EXPECT_FALSE(dialog->Label5->isHidden());
        EXPECT_EQ(dialog->Label5->text(), QStringLiteral("Nie można synchronizować bloku."));
        dialog->BitBtn1->click(); // disabled: nothing happens
        EXPECT_TRUE(dialog->isVisible());
        dialog->Codwatygodnie1->trigger();
        EXPECT_TRUE(dialog->BitBtn1->isEnabled());
        dialog->BitBtn1->click();
    });
    EXPECT_EQ(d.Plan[R][C1a].SplitState, 1);
    EXPECT_EQ(d.Plan[R][C1b].SplitState, 1);
}

TEST_F(TDopasujTest, PickerInTheSplitContextWritesTheWorkingSlot)
{
    Open(School());
    SpaceOn(C1a, R + 1, [&](TDopasuj* dialog) {
        dialog->StringGrid1->SetSelection(0, 3);
        dialog->StringGrid1SelectCell(0, 3);
        dialog->SpeedButton1->click();
        Ttip* tip = page->Tip();
        ASSERT_TRUE(tip->isVisible());
        EXPECT_EQ(tip->Context, TipContextSplit);
        EXPECT_TRUE(tip->RadioButton3->isChecked());
        EXPECT_FALSE(tip->RadioButton1->isEnabled());
        // Room 101 is 1a's own in week 1 only: free in week 3, as is 102.
        EXPECT_EQ(tip->Rooms().Rows.size(), 3);
        test::SendKeyClick(tip->StringGrid1, Qt::Key_Return);
        EXPECT_FALSE(tip->isVisible());
        const Tkomorka& work = dialog->Copy().Columns[0];
        EXPECT_EQ(work.Rotation, 3);
        EXPECT_EQ(work.Weeks[3].Subject, Maths + 1);
        EXPECT_EQ(work.Weeks[1].Subject, Maths + 1);

        // "&Usuń" on week 1: the dialog's Delete key takes the lesson.
        dialog->StringGrid1->SetSelection(0, 1);
        dialog->SpeedButton1Click();
        ASSERT_TRUE(tip->isVisible());
        ASSERT_TRUE(tip->SpeedButton2->isEnabled());
        tip->SpeedButton2->click();
        EXPECT_FALSE(tip->isVisible());
        EXPECT_EQ(work.Weeks[1].Subject, 0);
        EXPECT_EQ(work.Weeks[1].Room, R101 + 1) << "the room stays";
        EXPECT_EQ(work.Rotation, 3);
        dialog->BitBtn1->click();
    });
    EXPECT_EQ(d.Plan[R][C1a].Weeks[1].Subject, Maths + 1) << "week 3's lesson folded into slot 1";
    EXPECT_EQ(d.Plan[R][C1a].Weeks[3].Subject, -3);
    EXPECT_EQ(page->Tip()->parentWidget(), page.get()) << "the picker is the page's again";
}

} // namespace
} // namespace quib
