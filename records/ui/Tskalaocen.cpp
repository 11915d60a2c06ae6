/*
 * Lets the user edit the grade scales of the project and the grades of the selected one. The
 * position in ComboBox1 is the shared key: it indexes both GradeScales and GradeScaleGrades, so
 * the box must be refilled or extended whenever the scales change. The buttons first change d_ and
 * then refresh the view, through FormShow after scales are removed or restored, or through
 * UpdateGradeGrid when only the grades differ. Edits take effect at once; Ok just closes the
 * dialog and there is no step that takes them back.
 */
#include "records/ui/Tskalaocen.h"

#include <algorithm>

#include "platform/ui/StringGrid.h"
#include "records/StudentList.h"
#include "records/StudentOps.h"
#include "school/Messages.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QFontMetrics>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace quib {

namespace {
QString Lines(const char* text)
{
    return QString::fromUtf8(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}
// 14089421 is 0xD6FCCD with red in the lowest byte, which gives CD, FC, D6 in this order.
const QColor SelectionColour(0xCD, 0xFC, 0xD6); // 14089421 as red, green, blue

// The caption is read as UTF-8 for its Polish letters, the object name as Latin-1, so names must
// stay plain. The parent owns the button.
QPushButton* Button(const char* name, const char* caption, QWidget* parent)
{
    auto* b = new QPushButton(QString::fromUtf8(caption), parent);
    b->setObjectName(QLatin1String(name));
    return b;
}
} // namespace

Tskalaocen::Tskalaocen(ProjectData& data, QWidget* parent) : FramedDialog(parent), d_(data)
{
    setObjectName(QStringLiteral("Tskalaocen"));
    setWindowTitle(QStringLiteral("Skala ocen"));
    setFixedSize(560, 470);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(14, DragStripHeight + 4, 14, 12);
    auto* intro = new QLabel(Lines("Wprowadź słowne nazwy ocen, które obowiązują w Twojej szkole. \r\nJeżeli chcesz "
                                   "możesz zdefiniować niestandardowe skale ocen, według \r\nwłasnego uznania."),
                             this);
    outer->addWidget(intro);
    outer->addWidget(new QLabel(QStringLiteral("Zdefiniowane wzory skal ocen"), this));
    auto* listRow = new QHBoxLayout;
    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->setMinimumWidth(300);
    Label5 = new QLabel(QStringLiteral("Brak "), this);
    listRow->addWidget(ComboBox1);
    listRow->addWidget(Label5);
    listRow->addStretch();
    outer->addLayout(listRow);
    auto* scaleButtons = new QHBoxLayout;
    BitBtn6 = Button("BitBtn6", "Nowa skala ocen", this);
    BitBtn10 = Button("BitBtn10", "Zmień nazwę", this);
    BitBtn7 = Button("BitBtn7", "Usuń skale ocen", this);
    BitBtn8 = Button("BitBtn8", "Usuń wszystko", this);
    for (QPushButton* b : {BitBtn6, BitBtn10, BitBtn7, BitBtn8})
        scaleButtons->addWidget(b);
    outer->addLayout(scaleButtons);

    Panel3 = new QWidget(this);
    Panel3->setObjectName(QStringLiteral("Panel3"));
    auto* panel = new QVBoxLayout(Panel3);
    panel->setContentsMargins(0, 6, 0, 0);
    panel->addWidget(new QLabel(QStringLiteral("Wybrana skala ocen"), Panel3));
    auto* titles = new QHBoxLayout;
    const char* const titleTexts[] = {"Symbol", "Skrót", "Pełna nazwa"};
    const char* const hints[] = {
        "W tej kolumnie wpisz symbol oceny np. 1, 2, 5, 6, bz, np, itp.",
        "W tej kolumnie wpisz skrót dla oceny np.: 1 - ndst, 5 - bdb, bz - bz , np - np, itp.",
        " W tej kolumnie wpisz pełną nazwę dla oceny np.: 1 - niedostateczny, 5 - bardzo dobry, bz - brak zadania, "
        "itp."};
    // The columns are at least as wide as their heading and a new grade's
    // texts need at this system's font, with a gap before the next column.
    int widths[] = {41, 39, 118};
    {
        const Tocena placeholder = NewGradeEntry();
        const QString samples[] = {placeholder.Symbol.str(), placeholder.Abbreviation.str(),
                                   placeholder.FullName.str()};
        const QFontMetrics metrics(Panel3->font());
        // If the first heading measured 45 pixels and its sample 30, the column would get max(41,
        // 53, 40) = 53.
        for (int i = 0; i < 3; ++i)
            widths[i] = std::max({widths[i], metrics.horizontalAdvance(QString::fromUtf8(titleTexts[i])) + 8,
                                  metrics.horizontalAdvance(samples[i]) + 10});
    }
    for (int i = 0; i < 3; ++i) {
        auto* t = new QLabel(QString::fromUtf8(titleTexts[i]), Panel3);
        t->setToolTip(QString::fromUtf8(hints[i]));
        t->setFixedWidth(widths[i] + 1);
        titles->addWidget(t);
    }
    titles->setSpacing(0);
    titles->addStretch();
    panel->addLayout(titles);
    auto* gridRow = new QHBoxLayout;
    StringGrid1 = new StringGrid(Panel3);
    StringGrid1->setObjectName(QStringLiteral("StringGrid1"));
    StringGrid1->SetColCount(3);
    StringGrid1->SetFixedCols(0);
    StringGrid1->SetFixedRows(0);
    StringGrid1->SetRowCount(1);
    StringGrid1->SetDefaultRowHeight(18);
    for (int i = 0; i < 3; ++i)
        StringGrid1->SetColWidth(i, widths[i]);
    StringGrid1->Editing = true;
    StringGrid1->RangeSelect = true;
    StringGrid1->setFixedSize(widths[0] + widths[1] + widths[2] + 24, 200);
    Label4 = new QLabel(Lines("Naciśnij przycisk Dodaj ocenę, jeśli chcesz\r\nwprowadzić nową pozycję."), Panel3);
    gridRow->addWidget(StringGrid1);
    gridRow->addWidget(Label4);
    auto* gradeButtons = new QVBoxLayout;
    BitBtn3 = Button("BitBtn3", "Dodaj ocenę", Panel3);
    BitBtn4 = Button("BitBtn4", "Usuń ocenę", Panel3);
    BitBtn5 = Button("BitBtn5", "Usuń wszystko", Panel3);
    gradeButtons->addWidget(BitBtn3);
    gradeButtons->addWidget(BitBtn4);
    gradeButtons->addWidget(BitBtn5);
    gradeButtons->addStretch();
    gridRow->addLayout(gradeButtons);
    gridRow->addStretch();
    panel->addLayout(gridRow);
    outer->addWidget(Panel3);
    outer->addStretch();

    auto* bottom = new QHBoxLayout;
    BitBtn9 = Button("BitBtn9", "Przywróć standardową skale ocen", this);
    BitBtn1 = Button("BitBtn1", "Ok", this);
    bottom->addWidget(BitBtn9);
    bottom->addStretch();
    bottom->addWidget(BitBtn1);
    outer->addLayout(bottom);

    // Cells are painted from d_ and not from the texts given to SetCell, so the picture follows
    // the stored grades after any repaint.
    StringGrid1->OnDrawCell = [this](QPainter& p, int col, int row, const QRect& rect, const GridDrawState& state) {
        p.fillRect(rect, state.Selected ? SelectionColour : QColor(Qt::white));
        QFont f(QStringLiteral("Tahoma"));
        f.setPixelSize(11);
        p.setFont(f);
        p.setPen(Qt::black);
        const QString text = GradeCellText(d_, SelectedScale(), row, col);
        p.drawText(rect.adjusted(3, 1, 0, 0), Qt::AlignLeft | Qt::AlignTop, text);
    };
    // Keeps the text the editor opened with, against which the next handler decides whether
    // anything was changed.
    connect(StringGrid1, &StringGrid::EditorShown, this, [this](int, int, const QString& text) { editStart_ = text; });
    connect(StringGrid1, &StringGrid::EditTextChanged, this, [this](int col, int row, const QString& text) {
        // Only a changed text is stored: opening and leaving "1!" keeps "1!".
        if (text != editStart_)
            SetGradeCell(d_, SelectedScale(), row, col, text);
        // Read back from the project because storing may alter the text: "AB" typed as a symbol is
        // kept as "a", and the grid's copy has to match.
        StringGrid1->SetCell(col, row, GradeCellText(d_, SelectedScale(), row, col));
    });

    // The activated signal comes only from a choice by the user. Code that calls setCurrentIndex
    // must therefore refresh the grid itself.
    connect(ComboBox1, &QComboBox::activated, this, &Tskalaocen::ComboBox1Change);
    connect(BitBtn6, &QPushButton::clicked, this, &Tskalaocen::BitBtn6Click);
    connect(BitBtn10, &QPushButton::clicked, this, &Tskalaocen::BitBtn10Click);
    connect(BitBtn7, &QPushButton::clicked, this, &Tskalaocen::BitBtn7Click);
    connect(BitBtn8, &QPushButton::clicked, this, &Tskalaocen::BitBtn8Click);
    connect(BitBtn9, &QPushButton::clicked, this, &Tskalaocen::BitBtn9Click);
    connect(BitBtn3, &QPushButton::clicked, this, &Tskalaocen::BitBtn3Click);
    connect(BitBtn4, &QPushButton::clicked, this, &Tskalaocen::BitBtn4Click);
    connect(BitBtn5, &QPushButton::clicked, this, &Tskalaocen::BitBtn5Click);
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
    // Has to come last: it fills and switches widgets that must all exist by now.
    FormShow();
}

// Counts from 0 and is -1 when there are no scales, so callers that index a list with it check it
// first.
int Tskalaocen::SelectedScale() const { return ComboBox1->currentIndex(); }

// Rebuilds the box from the project and goes back to the first scale. Needed after scales are
// deleted or replaced, since the old positions may then name other scales or none. The blocker
// keeps the box silent while it is half filled.
void Tskalaocen::FormShow()
{
    const QSignalBlocker block(ComboBox1);
    ComboBox1->clear();
    for (const Tskala& s : d_.GradeScales)
        ComboBox1->addItem(s.Name);
    if (ComboBox1->count() > 0)
        ComboBox1->setCurrentIndex(0);
    UpdateGradeScaleControls();
}

void Tskalaocen::UpdateGradeScaleControls()
{
    const bool any = ComboBox1->count() > 0;
    // Must precede UpdateGradeGrid, which returns early while the panel is hidden; after the first
    // scale is added the grid would otherwise stay unfilled.
    Panel3->setVisible(any);
    ComboBox1->setVisible(any);
    Label5->setVisible(!any);
    BitBtn7->setEnabled(any);
    BitBtn8->setEnabled(any);
    BitBtn10->setEnabled(any);
    if (any)
        UpdateGradeGrid();
}

void Tskalaocen::UpdateGradeGrid()
{
    // isHidden tells whether the panel itself was hidden. isVisible would also be false as long as
    // the dialog is not on screen, and the call from the constructor would then fill nothing.
    if (Panel3->isHidden())
        return;
    // value() yields an empty list for an index out of range, so a scale without an entry in
    // GradeScaleGrades simply shows no grades.
    const int count = int(d_.GradeScaleGrades.value(SelectedScale()).size());
    // The editor is closed before the rows change, so it does not stay open over a cell that now
    // belongs to another grade or scale.
    StringGrid1->HideEditor();
    // The grid keeps one row even for an empty scale; it is then hidden and Label4 takes its
    // place. The row count is thus not the number of grades.
    StringGrid1->SetRowCount(std::max(count, 1));
    for (int r = 0; r < count; ++r) {
        for (int c = 0; c < 3; ++c)
            StringGrid1->SetCell(c, r, GradeCellText(d_, SelectedScale(), r, c));
    }
    StringGrid1->setVisible(count > 0);
    Label4->setVisible(count == 0);
    BitBtn4->setEnabled(count > 0);
    BitBtn5->setEnabled(count > 0);
    StringGrid1->InvalidateGrid();
}

// The index argument is not needed, because UpdateGradeGrid asks the box through SelectedScale.
void Tskalaocen::ComboBox1Change(int)
{
    UpdateGradeGrid();
    BitBtn10->setFocus();
}

void Tskalaocen::BitBtn6Click()
{
    QString name;
    InputQueryDefault(QStringLiteral("Nowa skala ocen"), QStringLiteral("Wprowadź nazwę"), QString(), name);
    if (name.isEmpty())
        return;
    AddGradeScale(d_, name);
    // The name comes from the stored record, so the box shows it as cut by AddGradeScale and not
    // as typed.
    ComboBox1->addItem(d_.GradeScales.last().Name);
    ComboBox1->setCurrentIndex(ComboBox1->count() - 1);
    UpdateGradeScaleControls();
}

void Tskalaocen::BitBtn10Click()
{
    const int k = SelectedScale();
    if (k < 0)
        return;
    QString name;
    InputQueryDefault(QStringLiteral("Zmień nazwę dla skali ocen"), QStringLiteral("Wprowadź nazwę"),
                      d_.GradeScales[k].Name, name);
    if (name.isEmpty())
        return;
    // Applies the same limit of 60 characters as adding a scale. Position and grades stay, so
    // subjects keep their scale and the grid needs no refresh.
    d_.GradeScales[k].Name = name.left(60);
    ComboBox1->setItemText(k, d_.GradeScales[k].Name);
}

void Tskalaocen::BitBtn7Click()
{
    const int k = SelectedScale();
    // With no scale selected the test stops before the question is asked.
    if (k < 0 || AskYesNo(QStringLiteral("Czy na pewno chcesz usunąć wybraną skalę ocen?")) != AnswerFirst)
        return;
    // The box counts from 0 and DeleteGradeScale from 1: the first entry, k = 0, is scale 1.
    DeleteGradeScale(d_, k + 1);
    FormShow();
}

void Tskalaocen::BitBtn8Click()
{
    if (AskYesNo(QStringLiteral("Czy na pewno chcesz usunąć wszystkie skale ocen?")) != AnswerFirst)
        return;
    DeleteAllGradeScales(d_);
    FormShow();
}

void Tskalaocen::BitBtn9Click()
{
    if (AskYesNo(QStringLiteral("Czy na pewno chcesz przywrócić standardową skalę ocen?")) != AnswerFirst)
        return;
    // Replaces all scales, the user's own included, but not the subjects' links. A subject linked
    // to scale 3 then counts as having no scale, because only two exist.
    RestoreStandardGradeScales(d_);
    FormShow();
}

void Tskalaocen::BitBtn3Click()
{
    const int k = SelectedScale();
    if (k < 0)
        return;
    // The limit is enforced in AddGrade; the 64 in the message is separate text and has to be kept
    // in step with it.
    if (!AddGrade(d_, k)) {
        ShowMessageOk(QStringLiteral("Nie można wprowadzić więcej niż 64 pozycji."));
        return;
    }
    // The grid must take in the new row before its count is read, or the selection would land on
    // the previous grade.
    UpdateGradeGrid();
    const int rows = StringGrid1->RowCount();
    StringGrid1->SetSelection(0, rows - 1);
    // Scrolls so that the new grade is the ninth row from the top: with 12 rows the top row
    // becomes 3 and the new one is row 11. Up to nine rows start at 0.
    StringGrid1->SetTopRow(std::max(rows - 9, 0));
}

void Tskalaocen::BitBtn4Click()
{
    const int k = SelectedScale();
    if (k < 0 || k >= d_.GradeScaleGrades.size())
        return;
    // Only the top row of a selected range is deleted. The check below also covers the spare row
    // of an empty scale, which has no grade behind it.
    const int row = StringGrid1->Selection().Top;
    if (row < 0 || row >= d_.GradeScaleGrades[k].size())
        return;
    d_.GradeScaleGrades[k].removeAt(row);
    UpdateGradeGrid();
}

void Tskalaocen::BitBtn5Click()
{
    const int k = SelectedScale();
    if (k < 0 || AskYesNo(QStringLiteral("Czy na pewno chcesz usunąć wszystkie oceny z listy?")) != AnswerFirst)
        return;
    // Empties the scale's list but leaves the entry in place; removing it would shift the grades
    // of later scales onto the wrong names.
    if (k < d_.GradeScaleGrades.size())
        d_.GradeScaleGrades[k].clear();
    UpdateGradeGrid();
}

} // namespace quib
