#pragma once
// How the timetable pages show the plan: the week shown, the zoom, the room
// numbers and the left panel. One of these belongs to the open project's
// session and every page that shows the plan reads and writes it, so a
// switch moved on one page is the same switch on the others. Each setter
// keeps its value within its limits and emits its signal only when the
// value changed.
//
// The week is also written to the data set's ShownWeek, which the rules
// and paint decisions read. A routine that sets ShownWeek itself (the
// insert command's switch to week 1) is followed by SetWeek(ShownWeek), and
// the pages hear of it then. A replaced project leaves the view as it is.

#include <QObject>

namespace quib {

struct ProjectData;

class PlanView : public QObject {
    Q_OBJECT
public:
    explicit PlanView(ProjectData& data, QObject* parent = nullptr);

    // The week slot shown, 1..4.
    int Week() const { return week_; }
    void SetWeek(int week);

    // The zoom in tenths, within MinPlanZoomTenths..MaxPlanZoomTenths.
    int ZoomTenths() const { return zoomTenths_; }
    void SetZoomTenths(int tenths);
    void ZoomIn() { SetZoomTenths(zoomTenths_ + 1); }
    void ZoomOut() { SetZoomTenths(zoomTenths_ - 1); }
    void ZoomNormal();

    bool RoomNumbersShown() const { return roomNumbersShown_; }
    void SetRoomNumbersShown(bool shown);

    bool LeftPanelShown() const { return leftPanelShown_; }
    void SetLeftPanelShown(bool shown);

Q_SIGNALS:
    void WeekChanged();
    void ZoomChanged();
    void RoomNumbersShownChanged();
    void LeftPanelShownChanged();

private:
    ProjectData& data_;
    int week_;
    int zoomTenths_;
    bool roomNumbersShown_ = true;
    bool leftPanelShown_ = true;
};

} // namespace quib
