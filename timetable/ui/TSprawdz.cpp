/*
 * Builds a report dialog with one prepared row per problem kind, then counts the plan errors each
 * time it is shown and displays just the rows the report names. The constructor creates the
 * controls hidden or with provisional sizes; FormShow fills, stacks and sizes them from the
 * counts. The caller must set the column range before showing the dialog, because the counting
 * happens in showEvent. A row's button stores its kind and closes the dialog, and the caller then
 * reads that kind and its first hit.
 */
#include "timetable/ui/TSprawdz.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QStyle>

#include <algorithm>

namespace quib {
namespace {

// Also the minimum width: FormShow starts from it and can only widen the dialog.
constexpr int DialogWidth = 640;
constexpr int PanelLeft = 10;
constexpr int PanelTop = 36;
constexpr int LineHeight = 30;
constexpr int ButtonWidth = 80;
constexpr int ButtonHeight = 25;
constexpr int LabelLeft = 28;

QLabel* Icon(QWidget* parent, QStyle::StandardPixmap kind)
{
    auto* icon = new QLabel(parent);
    icon->setPixmap(QApplication::style()->standardIcon(kind).pixmap(16, 16));
    icon->setGeometry(6, 7, 16, 16);
    return icon;
}

} // namespace

// Only a reference to the data is kept, so it must outlive the dialog.
TSprawdz::TSprawdz(const ProjectData& data, QWidget* parent, bool canShowCells)
    : FramedDialog(parent)
    , data_(data)
{
    setObjectName(QStringLiteral("Sprawdz"));
    setWindowTitle(QStringLiteral("Sprawdzenie spójności planu lekcji"));
    setWindowFlag(Qt::WindowStaysOnTopHint, true);

    const int panelWidth = DialogWidth - 2 * PanelLeft;
    Bevel1 = new QFrame(this);
    Bevel1->setObjectName(QStringLiteral("Bevel1"));
    Bevel1->setFrameShape(QFrame::Box);
    Bevel1->setFrameShadow(QFrame::Sunken);
    // Created after Bevel1, which covers the same area, so that it lies above it and its buttons
    // get the mouse clicks.
    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));

    // Index 0 is a placeholder because kinds start at 1. The seventh kind uses Label8, since
    // Label7 is the message for a plan without errors.
    const char* labelNames[CheckKindCount + 1] = {"", "Label1", "Label2", "Label3", "Label4",
                                                  "Label5", "Label6", "Label8"};
    for (int kind = 1; kind <= CheckKindCount; ++kind) {
        QFrame* line = new QFrame(Panel1);
        line->setObjectName(QStringLiteral("a%1").arg(kind));
        line->setGeometry(0, 0, panelWidth, LineHeight);
        Icon(line, QStyle::SP_MessageBoxWarning);
        QLabel* label = new QLabel(line);
        label->setObjectName(QLatin1String(labelNames[kind]));
        label->setGeometry(LabelLeft, 0, panelWidth - LabelLeft - ButtonWidth - 10, LineHeight);
        QPushButton* show = new QPushButton(QStringLiteral("Pokaż ..."), line);
        show->setObjectName(QStringLiteral("Pokaz%1").arg(kind));
        show->setProperty("tag", kind);
        show->setGeometry(panelWidth - ButtonWidth - 4, 3, ButtonWidth, LineHeight - 6);
        // Keeps Enter on "&Ok" even when one of these buttons has the focus.
        show->setAutoDefault(false);
        show->setVisible(canShowCells);
        connect(show, &QPushButton::clicked, this, [this, kind] { BitBtn2Click(kind); });
        line->hide();
        a[size_t(kind)] = line;
        Labels[size_t(kind)] = label;
        Show[size_t(kind)] = show;
    }

    blad = new QFrame(Panel1);
    blad->setObjectName(QStringLiteral("blad"));
    blad->setGeometry(0, 0, panelWidth, 100);
    // Centres the 16 pixel icon in the 100 pixel box: (100 - 16) / 2 = 42.
    Icon(blad, QStyle::SP_MessageBoxInformation)->move(6, 42);
    Label7 = new QLabel(blad);
    Label7->setObjectName(QStringLiteral("Label7"));
    Label7->setGeometry(28, 0, panelWidth - 40, 100);

    BitBtn1 = new QPushButton(QStringLiteral("&Ok"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setDefault(true);
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
    resize(DialogWidth, 200);
}

void TSprawdz::showEvent(QShowEvent* event)
{
    // Spontaneous events come from the window system, for example on restoring a minimised window;
    // they must not recount or clear the chosen kind.
    if (!event->spontaneous())
        FormShow();
    FramedDialog::showEvent(event);
}

void TSprawdz::FormShow()
{
    // Cleared first so that closing with Esc or "&Ok" does not report a choice from an earlier
    // run.
    shownKind_ = 0;
    counts_ = CountPlanErrors(data_, FirstColumn, LastColumn);
    const PlanCheckReport report = PlanCheckTexts(counts_, FirstColumn == LastColumn);

    for (int kind = 1; kind <= CheckKindCount; ++kind)
        a[size_t(kind)]->hide();
    int top = 5;
    for (const PlanCheckLine& line : report.Lines) {
        QFrame* panel = a[size_t(line.Kind)];
        Labels[size_t(line.Kind)]->setText(line.Text);
        panel->move(0, top);
        panel->show();
        top += LineHeight;
    }
    const bool none = report.Lines.isEmpty();
    blad->setVisible(none);
    Label7->setText(report.NoErrorText);

    // The dialog widens so that the longest line shows its whole text and
    // count before its button.
    int labelWidth = DialogWidth - 2 * PanelLeft - LabelLeft - ButtonWidth - 10;
    for (const PlanCheckLine& line : report.Lines) {
        const QLabel* label = Labels[size_t(line.Kind)];
        labelWidth = std::max(labelWidth, label->fontMetrics().horizontalAdvance(line.Text) + 4);
    }
    // With the minimum label width of 502 this gives 28 + 502 + 10 + 80 = 620, and so a 640 pixel
    // dialog.
    const int panelWidth = LabelLeft + labelWidth + 10 + ButtonWidth;
    const int dialogWidth = panelWidth + 2 * PanelLeft;
    for (int kind = 1; kind <= CheckKindCount; ++kind) {
        a[size_t(kind)]->resize(panelWidth, LineHeight);
        Labels[size_t(kind)]->setGeometry(LabelLeft, 0, labelWidth, LineHeight);
        Show[size_t(kind)]->setGeometry(panelWidth - ButtonWidth - 4, 3, ButtonWidth, LineHeight - 6);
    }
    blad->resize(panelWidth, 100);
    Label7->resize(panelWidth - 40, 100);

    // Three lines give 3 * 30 + 10 = 100, the extra 10 being the margin of 5 above and below the
    // rows.
    const int panelHeight = LineHeight * int(report.Lines.size()) + (none ? 100 : 10);
    Panel1->setGeometry(PanelLeft, PanelTop, panelWidth, panelHeight);
    Bevel1->setGeometry(PanelLeft, PanelTop - 1, panelWidth, panelHeight + 2);
    const int clientHeight = PanelTop + panelHeight + ButtonHeight + 20;
    setFixedSize(dialogWidth, clientHeight);
    BitBtn1->setGeometry((dialogWidth - ButtonWidth) / 2, clientHeight - 10 - ButtonHeight, ButtonWidth,
                         ButtonHeight);
}

void TSprawdz::BitBtn2Click(int tag)
{
    if (tag < 1 || tag > CheckKindCount || counts_[tag].Count <= 0)
        return;
    // Must be set before the dialog closes. Esc rejects too, so the caller tells them apart by
    // ShownKind, not by the dialog result.
    shownKind_ = tag;
    reject();
}

} // namespace quib
