// The pages, the class tool and the dialogs speak to the main window through
// signals it connects. One table works every such control the way a user
// does and checks what the window opens or sets in answer, so a connection
// left out or given the wrong receiver shows here.
#include "app/ui/Tmain.h"

#include "editors/ui/ClassesPage.h"
#include "editors/ui/TeachersPage.h"
#include "editors/ui/Tktool.h"
#include "platform/ui/StringGrid.h"
#include "printing/ui/PrintPage.h"
#include "project/ProjectFile.h"
#include "support/core/ProgramSeams.h"
#include "support/core/MemorySettings.h"
#include "support/core/ProgramFolder.h"
#include "support/core/ProjectFileTexts.h"
#include "support/core/ScriptedFileDialogs.h"
#include "support/core/ScriptedMessages.h"
#include "support/ui/WidgetDriving.h"
#include "timetable/ui/TeacherPlanPage.h"
#include "timetable/ui/TimetablePage.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace quib {
namespace {

using test::MemorySettings;
using test::ScopedFileDialogs;
using test::ScopedMessageService;
using test::ScopedSettingsStore;
using test::ScriptedFileDialogs;
using test::ScriptedMessageService;

// While `act` runs, every modal window that comes up is noted by its class
// and handed to `inside` (which may work it and returns true when it did),
// else closed as cancelled.
QStringList ModalsOpenedBy(const std::function<void()>& act,
                           const std::function<bool(QDialog*)>& inside = {})
{
    QStringList opened;
    QList<QDialog*> worked;
    QTimer watch;
    watch.setInterval(5);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        if (worked.contains(dialog)) {
            dialog->reject();
            return;
        }
        opened.append(QString::fromLatin1(dialog->metaObject()->className()).remove(QStringLiteral("quib::")));
        worked.append(dialog);
        if (!(inside && inside(dialog)))
            dialog->reject();
    });
    watch.start();
    act();
    test::ProcessEventsFor(10);
    watch.stop();
    return opened;
}

class TmainConnectionsTest : public ::testing::Test, protected test::ProgramSeams {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        ProjectData school = test::SmallSchool();
        school.Cohorts[0][0].FormTutor = 1;
        const QString path = QDir::toNativeSeparators(folder.filePath(QStringLiteral("Dokumenty/plan.fpl")));
        ASSERT_TRUE(SaveProject(school, path));
        window = std::make_unique<Tmain>(folder.path());
        window->StartupProjectPath = path;
        window->resize(1200, 900);
        window->show();
    }

    std::unique_ptr<Tmain> window;
};

TEST_F(TmainConnectionsTest, EveryConnectedPageControlReachesWhatItOpensOrSets)
{
    Tmain* w = window.get();
    auto showTimetable = [w] { w->Wywietl3->trigger(); };
    auto showTeacherPlans = [w] {
        w->Dyury1->trigger();
        w->TeacherPlans->StringGrid4->SetSelection(0, 1); // Nowak's lesson in 1a
    };
    auto selectClass = [w] {
        w->SpeedButton2->click();
        w->Data().CurrentCohort = 1;
        w->Data().CurrentClass = 1;
        w->ShowClassInTool();
    };
    auto clickIn = [](const char* button) {
        return [button](QDialog* dialog) {
            auto* b = dialog->findChild<QPushButton*>(QLatin1String(button));
            if (!b)
                return false;
            // After the watch's turn: a window the button opens runs its own loop.
            QTimer::singleShot(0, b, [b] { b->click(); });
            return true;
        };
    };

    struct Row {
        const char* control;
        std::function<void()> show;             // the page or state the control is worked on
        std::function<void()> work;             // the user's press
        QStringList opens;                      // the modal windows, in order
        std::function<void()> check = {};       // what else the window set
        std::function<bool(QDialog*)> inside = {}; // work inside an opened window
    };
    const Row rows[] = {
        {"timetable: Godziny lekcyjne", showTimetable,
         [&] {
             messages.AnswerYes(QStringLiteral("Czy chcesz kontynuować?"));
             w->Timetable->SpeedButton24->click();
         },
         {QStringLiteral("Tgodz_lekcyjne")}},
        {"timetable: Wykaz sal", showTimetable, [w] { w->Timetable->SpeedButton31->click(); },
         {QStringLiteral("Tfsale")}},
        {"timetable: Sprawdz", showTimetable, [w] { w->Timetable->SpeedButton36->click(); },
         {QStringLiteral("TSprawdz")}},
        {"timetable: Sprawdź całość", showTimetable, [w] { w->Timetable->Sprawdcao1->trigger(); },
         {QStringLiteral("TSprawdz")}},
        {"timetable: Sprawdź kolumnę", showTimetable, [w] { w->Timetable->Sprawdzkolumn1->trigger(); },
         {QStringLiteral("TSprawdz")}},
        {"timetable: Kreator", showTimetable, [w] { w->Timetable->SpeedButton34->click(); },
         {QStringLiteral("TWizard")}},
        {"timetable: back-quote key", showTimetable,
         [w] { test::SendKeyClick(w->Timetable->StringGrid2, Qt::Key_QuoteLeft); }, {},
         [w] { EXPECT_TRUE(w->Kolorowekomrki1->isChecked()); }},
        {"menu: Podpowiedz dla komórki", showTimetable, [w] { w->Podpowiedzdlakomrki1->trigger(); }, {},
         [w] {
             EXPECT_EQ(w->Timetable->HintsEnabled(), w->Podpowiedzdlakomrki1->isChecked());
             EXPECT_EQ(w->TeacherPlans->HintsEnabled(), w->Podpowiedzdlakomrki1->isChecked());
         }},
        {"teachers' timetables: Pokaż na planie zajęć", showTeacherPlans,
         [w] { w->TeacherPlans->Pokanaplaniezaj1->trigger(); }, {},
         [w] {
             EXPECT_EQ(w->CurrentPage, 3);
             EXPECT_EQ(w->Timetable->StringGrid2->Row(), 1);
         }},
        {"teachers' timetables: Informacje o klasie", showTeacherPlans,
         [w] { w->TeacherPlans->Informacjeoklasie1->trigger(); }, {QStringLiteral("Tunczniowie")}},
        {"teachers page: Plan zajęć", [w] { w->SpeedButton1->click(); },
         [w] { w->TeachersPage1->SpeedButton54->click(); }, {}, [w] { EXPECT_EQ(w->CurrentPage, 5); }},
        {"teachers page: Drukuj plan zajęć", [w] { w->SpeedButton1->click(); },
         [w] { w->TeachersPage1->SpeedButton42->click(); }, {},
         [w] {
             EXPECT_EQ(w->CurrentPage, 4);
             EXPECT_EQ(w->Data().PrintKind, PrintTeacherTimetable);
             EXPECT_EQ(w->Label1->text(), PrintKindCaption(PrintTeacherTimetable)) << "the page's title";
         }},
        {"teachers page: Lista uczniów", [w] { w->SpeedButton1->click(); },
         [w] { w->TeachersPage1->SpeedButton43->click(); }, {QStringLiteral("Tunczniowie")}},
        {"teachers page: a surname typed", [w] { w->SpeedButton1->click(); },
         [w] {
             w->TeachersPage1->Edit3->setText(QStringLiteral("Kowalczyk"));
             Q_EMIT w->TeachersPage1->Edit3->textEdited(w->TeachersPage1->Edit3->text());
         },
         {}, [w] { EXPECT_TRUE(w->ClassTool->ComboBox1->itemText(1).contains(QStringLiteral("Kowalczyk"))); }},
        {"classes page: Lista uczniów dla tej klasy", selectClass,
         [w] { w->Classes->Listauczniw1->trigger(); }, {QStringLiteral("Tunczniowie")}},
        {"class tool: Edytuj szkoły", selectClass, [w] { w->ClassTool->SpeedButton10->click(); },
         {QStringLiteral("Tszkola")}},
        {"print page: Jaki wydruk?", [w] { w->SpeedButton16->click(); }, [w] { w->SpeedButton19->click(); }, {},
         [w] {
             EXPECT_TRUE(w->PrintPageWidget()->PopupMenu1->isVisible());
             w->PrintPageWidget()->PopupMenu1->hide();
         }},
        {"print page: a kind chosen", [w] { w->SpeedButton16->click(); },
         [w] { w->PrintPageWidget()->KindItems[PrintClassList - 1]->trigger(); }, {},
         [w] { EXPECT_EQ(w->Label1->text(), PrintKindCaption(PrintClassList)); }},
        {"menu: Standartowa liczba uczniów", [w] { w->SpeedButton2->click(); },
         [&] {
             messages.AnswerNumber(QStringLiteral("31"));
             w->Standartowaliczbauczniw1->trigger();
         },
         {}, [w] { EXPECT_EQ(w->Classes->StandardClassSize(), 31); }},
        {"new year: Lista uczniów", [w] { w->SpeedButton1->click(); },
         [w] { w->Rozpocznijnowyrokszkolny1->trigger(); },
         {QStringLiteral("Tnowyrok"), QStringLiteral("Tunczniowie")}, {}, clickIn("BitBtn5")},
        {"school information: the school maps", [w] { w->SpeedButton1->click(); },
         [w] { w->Informacjeoszkole1->trigger(); }, {QStringLiteral("Tszkola"), QStringLiteral("Tmapaszkoly")}, {},
         clickIn("BitBtn6")},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.control);
        row.show();
        test::ProcessEventsFor(5);
        const QStringList opened = ModalsOpenedBy(row.work, row.inside);
        EXPECT_EQ(opened, row.opens);
        if (row.check)
            row.check();
        messages.ClearCalls();
    }
}

} // namespace
} // namespace quib
