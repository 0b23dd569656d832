/*
 * Builds and runs the modal dialogs of the design view: sector slope entry, sector info, partial
 * station size, set elevation and the cut/fill ratio check. Each editing dialog fills its widgets
 * from a form struct and runs exec. On OK it writes the widget values back into that form and
 * returns true. On Cancel it returns false and leaves the form as it was. The two sector dialogs
 * share the heading block from sectorDialogHead. Typed numbers go in through numberBox and come
 * back through valueOf. The info and ratio-check dialogs only display a const form.
 */
#include "gui/design/design_dialogs.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QVBoxLayout>
#include <functional>

#include "core/base/number_format.h"
#include "gui/common/dialog_helpers.h"
#include "gui/common/qt_text.h"

namespace tarnwick {
namespace {

// A number box of the dialogs: digits, point and (when signed) a minus
// sign, at most 7 characters.
QLineEdit* numberBox(QWidget* parent, const char* name, bool isSigned, double value, int decimals) {
    // The validator must match the whole text, so each box holds at most one point and, when
    // signed, one leading minus. The pattern also accepts an empty box, a lone point or a lone
    // minus, and valueOf receives such text as it is.
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    // Seven characters is exactly enough for a signed slope such as "-12.345".
    edit->setMaxLength(7);
    edit->setAlignment(Qt::AlignRight);
    edit->setValidator(new QRegularExpressionValidator(
        QRegularExpression(isSigned ? "-?[0-9]*\\.?[0-9]*" : "[0-9]*\\.?[0-9]*"), edit));
    edit->setText(QString::fromStdString(formatFixed(value, decimals)));
    return edit;
}

// Reads the box's text back as a number through parseReading; callers use it only after exec has
// returned Accepted.
double valueOf(const QLineEdit* edit) { return parseReading(edit->text().toStdString()); }

// Sets the object name and returns the same label, so a label can be created and named in one
// expression.
QLabel* named(QLabel* label, const char* name) {
    label->setObjectName(name);
    return label;
}

// The heading and best-fit block shared by the two sector dialogs.
QVBoxLayout* sectorDialogHead(QDialog& dialog, const char* name, const char* caption, const std::string& heading,
                              const std::string& average, const std::string& unit, const std::string& col,
                              const std::string& row) {
    // Returns the dialog's top-level vertical layout, so each caller appends its own widgets below
    // the heading. The grid has three rows: the average elevation with its unit, the best-fit
    // column slope and the best-fit row slope. Every widget is parented to the dialog and goes
    // away with it.
    dialog.setObjectName(name);
    dialog.setWindowTitle(caption);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(named(new QLabel(QString::fromStdString(heading), &dialog), "Label2"));
    auto* grid = new QGridLayout;
    QWidget* parent = &dialog;
    grid->addWidget(new QLabel("Average  Elevation", parent), 0, 0);
    grid->addWidget(named(new QLabel(QString::fromStdString(average), parent), "Avg_Label"), 0, 1);
    grid->addWidget(named(new QLabel(QString::fromStdString(unit), parent), "Label38"), 0, 2);
    grid->addWidget(new QLabel("Best Fit - Column Slope", parent), 1, 0);
    grid->addWidget(named(new QLabel(QString::fromStdString(col), parent), "Label_ColFit"), 1, 1);
    grid->addWidget(new QLabel("Row Slope", parent), 2, 0);
    grid->addWidget(named(new QLabel(QString::fromStdString(row), parent), "Label_Rfit"), 2, 1);
    layout->addLayout(grid);
    return layout;
}

// "[-Reset-]": a label that acts on a click.
class ClickLabel : public QLabel {
public:
    ClickLabel(const QString& text, QWidget* parent, std::function<void()> onClick)
        : QLabel(text, parent), onClick_(std::move(onClick)) {
        // The pointing-hand cursor marks the label as clickable; only a left-button release runs
        // the callback.
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void mouseReleaseEvent(QMouseEvent* e) override {
        if (e->button() == Qt::LeftButton) onClick_();
    }

private:
    std::function<void()> onClick_;
};

}  // namespace

bool showSectorSlopeDialog(QWidget* parent, SectorSlopeForm& form) {
    QDialog dialog(parent);
    QVBoxLayout* layout = sectorDialogHead(dialog, "TOKBottomDlg", "Enter Sector Slope", form.heading, form.average,
                                           form.lengthUnit, form.bestColSlope, form.bestRowSlope);
    // Not auto-default, so this button never becomes the dialog's default button and Enter is left
    // to the OK/Cancel buttons.
    auto* bestFit = new QPushButton("Use Best Fit Slopes", &dialog);
    bestFit->setObjectName("Button_Bfit");
    bestFit->setToolTip("Click set Column/Row Slopes to Best Fit Values");
    bestFit->setAutoDefault(false);
    layout->addWidget(bestFit);

    auto* boxes = new QFormLayout;
    // All four boxes accept a minus sign. The slopes show three decimals, the ratio two, and
    // import/export a whole number.
    QLineEdit* col = numberBox(&dialog, "AdvEdit_CS2", true, form.colSlope, 3);
    QLineEdit* row = numberBox(&dialog, "AdvEdit_RS2", true, form.rowSlope, 3);
    QLineEdit* ratio = numberBox(&dialog, "AdvEdit_Ratio", true, form.ratio, 2);
    QLineEdit* io = numberBox(&dialog, "AdvEdit_IO", true, form.importExport, 0);
    boxes->addRow("Column Slope:", col);
    boxes->addRow("Row Slope:", row);
    boxes->addRow("Cut/Fill Ratio:", ratio);
    boxes->addRow("Input/Export:", io);
    layout->addLayout(boxes);
    layout->addWidget(okCancelButtons(&dialog));

    // The lambda captures form and the boxes by reference, which holds because exec runs inside
    // this function. It applies the best fit to a copy, so only the two slope boxes change. The
    // form receives those values only if the user then presses OK and they are read back from the
    // boxes; the ratio and import/export boxes are untouched.
    QObject::connect(bestFit, &QPushButton::clicked, &dialog, [&] {
        SectorSlopeForm shown = form;
        useBestFitSlopes(shown);
        col->setText(QString::fromStdString(formatFixed(shown.colSlope, 3)));
        row->setText(QString::fromStdString(formatFixed(shown.rowSlope, 3)));
    });
    // On Cancel this returns before any member of form is written.
    if (dialog.exec() != QDialog::Accepted) return false;
    // Values come from the boxes, so what is kept is whatever they show at OK, whether typed or
    // filled in by the best-fit button.
    form.colSlope = valueOf(col);
    form.rowSlope = valueOf(row);
    form.ratio = valueOf(ratio);
    form.importExport = valueOf(io);
    return true;
}

// The same heading as the slope dialog but with no entry boxes; the exec result is ignored because
// nothing can be changed.
void showSectorInfoDialog(QWidget* parent, const SectorInfoForm& form) {
    QDialog dialog(parent);
    QVBoxLayout* layout = sectorDialogHead(dialog, "TDialog_info", "Sector Info", form.heading, form.average,
                                           form.lengthUnit, form.bestColSlope, form.bestRowSlope);
    layout->addWidget(okCancelButtons(&dialog, false));
    dialog.exec();
}

bool showPartialStationDialog(QWidget* parent, PartialStationForm& form) {
    QDialog dialog(parent);
    dialog.setObjectName("TWeightDlg1");
    dialog.setWindowTitle("Partial Station");
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(named(new QLabel("Enter %  Station Size: ( 5%  to  200%)", &dialog), "Label1"));
    auto* row = new QHBoxLayout;
    row->addWidget(named(new QLabel("Station %: ", &dialog), "Label3"));
    auto* spin = new QDoubleSpinBox(&dialog);
    spin->setObjectName("AdvSpinEdit1");
    // QDoubleSpinBox clamps to this range, both for the starting value and for anything typed, so
    // percent always comes back within kMin..kMax.
    spin->setRange(PartialStationForm::kMin, PartialStationForm::kMax);
    spin->setDecimals(2);
    spin->setSingleStep(1);
    spin->setValue(form.percent);
    row->addWidget(spin);
    // "[-Reset-]" puts the spin box back to 100 percent, the full station size.
    row->addWidget(named(new ClickLabel("[-Reset-]", &dialog, [spin] { spin->setValue(100); }), "Label2"));
    layout->addLayout(row);
    layout->addWidget(okCancelButtons(&dialog));
    if (dialog.exec() != QDialog::Accepted) return false;
    form.percent = spin->value();
    return true;
}

bool showSetElevationDialog(QWidget* parent, SetElevationForm& form) {
    QDialog dialog(parent);
    dialog.setObjectName("TElevDlg");
    dialog.setWindowTitle("Set Elevation");
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(new QLabel("Enter Desired Final Elevation", &dialog));
    // Unsigned box with two decimals, so a minus sign cannot be typed here.
    QLineEdit* value = numberBox(&dialog, "AdvEdit1", false, form.value, 2);
    layout->addWidget(value);
    layout->addWidget(okCancelButtons(&dialog));
    if (dialog.exec() != QDialog::Accepted) return false;
    form.value = valueOf(value);
    return true;
}

void showRatioCheckDialog(QWidget* parent, const RatioCheckForm& form) {
    QDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("CheckRatioDialog"));
    dialog.setWindowTitle(QStringLiteral("Check Cut/Fill Ratio"));
    auto* layout = new QVBoxLayout(&dialog);
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(16);
    grid->setVerticalSpacing(2);

    // A line: the caption and the ratio, below them the direction and the change.
    auto addLine = [&](int row, const std::string& caption, const std::string& ratio, const std::string& direction,
                       const std::string& change, const char* prefix, bool shown) {
        // Each line takes two grid rows: the caption and the ratio in `row`, the direction and the
        // change in `row + 1`. The full line therefore uses rows 0–1 and the sector line rows 3–4,
        // with row 2 as the gap. Object names get the prefix, for example "SectorRatioLabel".
        const QString p = QString::fromLatin1(prefix);
        QLabel* labels[] = {plainLabel(qs(caption), &dialog), boldLabel(qs(ratio), &dialog, nullptr),
                            plainLabel(qs(direction), &dialog), boldLabel(qs(change), &dialog, nullptr)};
        const char* names[] = {"CaptionLabel", "RatioLabel", "DirectionLabel", "ChangeLabel"};
        for (int i = 0; i < 4; ++i) {
            labels[i]->setObjectName(p + QString::fromLatin1(names[i]));
            // A hidden line's labels are still created and placed, but invisible; they take no
            // room in the layout.
            labels[i]->setVisible(shown);
        }
        grid->addWidget(labels[0], row, 0);
        grid->addWidget(labels[1], row, 1, Qt::AlignRight);
        grid->addWidget(labels[2], row + 1, 0, Qt::AlignRight);
        grid->addWidget(labels[3], row + 1, 1, Qt::AlignRight);
    };
    addLine(0, form.fullCaption, form.fullRatio, form.fullDirection, form.fullChange, "Full", true);
    // The sector line only for a field with sectors.
    addLine(3, form.sectorCaption, form.sectorRatio, form.sectorDirection, form.sectorChange, "Sector",
            form.sectorLineShown);
    // The gap row gets a 10-pixel height only when there is a sector line below it; otherwise the
    // empty row adds nothing.
    if (form.sectorLineShown) grid->setRowMinimumHeight(2, 10);
    layout->addLayout(grid);
    layout->addSpacing(6);
    QDialogButtonBox* box = okCancelButtons(&dialog, false);
    box->setCenterButtons(true);
    layout->addWidget(box);
    // SetFixedSize holds the dialog at its layout's size hint and stops it from being resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // Fixed size, in the middle of the screen.
    dialog.adjustSize();
    // adjustSize has just fixed the final size, so the centring uses the real rectangle. The
    // dialog goes on the parent's screen, or the primary screen without a parent; with neither, it
    // stays where Qt places it.
    if (QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen())
        dialog.move(screen->availableGeometry().center() - dialog.rect().center());
    dialog.exec();
}

}  // namespace tarnwick
