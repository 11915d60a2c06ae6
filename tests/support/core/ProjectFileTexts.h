#pragma once
// What the tests of the project commands share, through the window or
// without it: the setting, the messages and questions as the user reads
// them, the file's bytes, and a small school to tell from a new project.

#include "support/core/SchoolFixture.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

namespace quib::test {

inline const QString Projekt = QStringLiteral("Projekt");
inline const QString CannotSave = QStringLiteral("Nie można zapisać pliku.");
inline const QString NotAProject =
    QStringLiteral("Nie można otworzyć pliku, ponieważ nie jest on zapisany w formacie fpl (Quib - Plan lekcji).");
inline const QString LeaveQuestion = QStringLiteral("Czy chcesz opuścić program?");
inline const QString SaveQuestion = QStringLiteral("Czy chcesz zapisać plan lekcji przed opuszczeniem programu?");

// After the user declined to replace a file that is no project.
inline const QString NotSavedSaveAsHint = QStringLiteral(
    "Projekt nie został zapisany. Aby go zachować, zapisz go pod inną nazwą poleceniem \"Zapisz projekt jako ...\" "
    "z menu Plik.");
// Once per session, before the first save that must write over the old file.
inline const QString SavingInPlaceNotice = QStringLiteral(
    "Ten folder nie pozwala utworzyć nowego pliku, dlatego projekt zostanie zapisany wprost w miejscu starego pliku. "
    "Dopóki zapis się nie zakończy, folder nie przechowuje ani starej, ani nowej wersji projektu.");

// A backup that cannot be written, said once for each cause.
inline const QString BackupNotSavedTail = QStringLiteral("\nZ tej przyczyny ten komunikat nie pojawi się ponownie.");
inline const QString BackupNameTooLong =
    QStringLiteral("Nie można zapisać kopii zapasowej projektu: nazwa pliku kopii (\"~\" i nazwa projektu) jest za "
                   "długa dla tego folderu.\nSam projekt zapisuje się jak dotąd poleceniem \"Zapisz projekt\"; aby "
                   "miał kopię zapasową, zapisz go pod krótszą nazwą poleceniem \"Zapisz projekt jako ...\" z menu "
                   "Plik.")
    + BackupNotSavedTail;
inline const QString BackupNamesTaken =
    QStringLiteral("Nie można zapisać kopii zapasowej projektu: nazwy kopii (\"~\", \"~~\", \"~~~\" i \"~~~~\" "
                   "przed nazwą projektu) zajmują wcześniejsze kopie, które program zachowuje.\nSam projekt zapisuje "
                   "się jak dotąd poleceniem \"Zapisz projekt\". Aby znów powstawały kopie zapasowe, przenieś "
                   "wcześniejsze kopie, gdy nie będą już potrzebne, do innego folderu.")
    + BackupNotSavedTail;
inline const QString BackupFolderGone =
    QStringLiteral("Nie można zapisać kopii zapasowej projektu: folder projektu nie istnieje (dysk mógł zostać "
                   "odłączony), więc nie da się w nim zapisać także samego projektu.\nAby zachować pracę, podłącz "
                   "dysk ponownie albo zapisz projekt w innym miejscu poleceniem \"Zapisz projekt jako ...\" z menu "
                   "Plik.")
    + BackupNotSavedTail;

// After the refusal of a start file, the backup copies found beside it.
inline QString KeptCopiesNote(const QStringList& names)
{
    if (names.size() == 1)
        return QStringLiteral("Obok pliku zachowała się jego kopia zapasowa: ") + names[0]
            + QStringLiteral(". Program jej nie zmieni; aby wrócić do zapisanej w niej pracy, otwórz ją poleceniem "
                             "\"Otwórz projekt\" z menu Plik.");
    return QStringLiteral("Obok pliku zachowały się jego kopie zapasowe: ") + names.mid(0, names.size() - 1).join(QStringLiteral(", "))
        + QStringLiteral(" i ") + names.last()
        + QStringLiteral(". Program ich nie zmieni; aby wrócić do zapisanej w nich pracy, otwórz jedną z nich "
                         "poleceniem \"Otwórz projekt\" z menu Plik.");
}

// A start file whose folder does not exist.
inline QString MissingFolderAtStart(const QString& folder, const QString& fileName)
{
    return QStringLiteral("Nie ma folderu ") + folder + QStringLiteral(", w którym miał być projekt ") + fileName
        + QStringLiteral(". Otwarto nowy, pusty projekt; aby go zachować, zapisz go w istniejącym folderze "
                         "poleceniem \"Zapisz projekt jako ...\" z menu Plik.");
}

// A project name typed into a folder that does not exist.
inline QString MissingFolderForName(const QString& folder)
{
    return QStringLiteral("Nie ma folderu ") + folder + QStringLiteral(". Wybierz istniejący folder.");
}

inline QString RefusedFileQuestion(const QString& fileName)
{
    return QStringLiteral("Plik ") + fileName
        + QStringLiteral(" nie jest poprawnym plikiem projektu. Czy chcesz go zastąpić nowym projektem?");
}

inline QByteArray FileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// One teacher, two classes and a lesson: enough to tell it from a new project.
inline ProjectData SmallSchool(const QString& surname = QStringLiteral("Nowak"))
{
    return SchoolFixture()
        .FormPeriod()
        .Subject(QStringLiteral("Matematyka"))
        .Teacher(QStringLiteral("Anna"), surname, {1})
        .Cohort()
        .Class(QStringLiteral("a"), 28)
        .Class(QStringLiteral("b"), 26)
        .StandardHours(6)
        .ShapePlan()
        .Lesson(0, 0, 1, 0)
        .Build();
}

} // namespace quib::test
