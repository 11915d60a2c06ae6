#pragma once
// Deleting a subject: one list serves as subjects, class profiles and
// teacher qualifications, and every reference to its entries is brought
// into line with the shortened list in the same step.

#include "school/ProjectData.h"

#include <QObject>

namespace quib {

// Tells the windows that mirror the subject list about a deletion, so that
// whichever of them exist follow it.
class SubjectListNotifier : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

Q_SIGNALS:
    // Before the data change: lists that show one row per subject drop row `index`.
    void SubjectRemoving(int index);
    // After every reference has been renumbered.
    void SubjectRemoved(int index);
};

// Removes subject `index` (1 <= index < number of subjects; the callers
// refuse the form period and ask first) and renumbers every reference:
// references to it become "none" or go, later ones drop by one. A template
// field whose grade subject was the deleted one becomes automatic.
void DeleteSubject(ProjectData& d, int index, SubjectListNotifier* notifier = nullptr);

} // namespace quib
