#pragma once
// What the pages hear of the open project. The project session (project/)
// owns the data set and emits these; each page connects itself at
// construction to the ones it shows, so no window calls the others by hand
// after a load or a change.

#include <QObject>

namespace quib {

struct ProjectData;

class ProjectEvents : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    virtual ProjectData& Data() = 0;

    // The code that changed what follows tells the session, which passes
    // it on to every page.
    void NotifyPlanShapeChanged() { Q_EMIT PlanShapeChanged(); }
    void NotifySubjectsChanged() { Q_EMIT SubjectsChanged(); }
    void NotifySubjectAboutToBeDeleted(int index) { Q_EMIT SubjectAboutToBeDeleted(index); }
    void NotifySubjectDeleted(int index) { Q_EMIT SubjectDeleted(index); }
    void NotifyStudentRecordsChanged() { Q_EMIT StudentRecordsChanged(); }

Q_SIGNALS:
    // A load or a new project replaced the whole data set.
    void ProjectReplaced();
    // The plan's columns, rows or rooms changed: the grids are built again.
    void PlanShapeChanged();
    // Subjects were added, renamed in the subject-list editor or deleted.
    void SubjectsChanged();
    // Subject `index` is about to be deleted, the data still as it was: a
    // list with one row per subject drops that row.
    void SubjectAboutToBeDeleted(int index);
    // Subject `index` was deleted and every reference to the list renumbered.
    void SubjectDeleted(int index);
    // The students, their grades, the grade scales or the classes' form
    // tutors may have changed: the student list or the grade scales closed.
    void StudentRecordsChanged();
    // A save has its file open and writes next: no selection mark may stay.
    void BeforeSave();
};

} // namespace quib
