/*
 * A dialog that previews a point file and collects the choices for gridding scattered GPS points:
 * column order, coordinate system, station spacing and units, column heading, and origin. It keeps
 * the whole file in bytes_. Each edit restarts a 150 ms single-shot timer whose timeout calls
 * refresh. refresh parses the fields with options(), grids the survey with geo::gridSurvey, and
 * shows the column mapping, counts, extent and any error. The Import button is enabled only when
 * the options parse and gridding reports no error. The caller reads options() after acceptance.
 */
#include "gui/files/gps_import_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFontDatabase>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>

#include "core/base/number_format.h"
#include "core/base/text_file.h"
#include "core/field/field.h"
#include "gui/common/dialog_helpers.h"
#include "gui/common/qt_text.h"

namespace tarnwick {

namespace {

constexpr int kPreviewLines = 8;

// Skip, and any value not listed, reads "(not used)".
QString columnCaption(geo::PointColumn c) {
    switch (c) {
        case geo::PointColumn::N:
            return QStringLiteral("Northing");
        case geo::PointColumn::E:
            return QStringLiteral("Easting");
        case geo::PointColumn::Z:
            return QStringLiteral("Elevation");
        case geo::PointColumn::Lat:
            return QStringLiteral("Latitude");
        case geo::PointColumn::Lon:
            return QStringLiteral("Longitude");
        case geo::PointColumn::Skip:
            break;
    }
    return QStringLiteral("(not used)");
}

}  // namespace

GpsImportDialog::GpsImportDialog(const QString& fileName, std::string bytes, const geo::GridOptions& initial,
                                 QWidget* parent)
    : QDialog(parent), bytes_(std::move(bytes)) {
    setObjectName(QStringLiteral("GpsImportDialog"));
    setWindowTitle(QStringLiteral("Scattered Survey Points (GPS)"));
    auto* layout = new QVBoxLayout(this);

    layout->addWidget(boldLabel(fileName, this, "FileLabel"));
    preview_ = new QPlainTextEdit(this);
    preview_->setObjectName(QStringLiteral("PreviewMemo"));
    preview_->setReadOnly(true);
    preview_->setLineWrapMode(QPlainTextEdit::NoWrap);
    preview_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    TextLines lines(bytes_);
    std::string line;
    QStringList first;
    // At most kPreviewLines lines are read; a shorter file ends the loop early.
    for (int i = 0; i < kPreviewLines && lines.next(line); ++i) first << qs(line);
    preview_->setPlainText(first.join(QLatin1Char('\n')));
    // The height fits kPreviewLines plus one line, plus 8 pixels. With a 16-pixel line spacing
    // that is 16 * 9 + 8 = 152 pixels.
    preview_->setFixedHeight(preview_->fontMetrics().lineSpacing() * (kPreviewLines + 1) + 8);
    layout->addWidget(plainLabel(QStringLiteral("First lines of the file:"), this));
    layout->addWidget(preview_);

    auto* form = new QFormLayout;
    columns_ = new QLineEdit(this);
    columns_->setObjectName(QStringLiteral("ColumnsEdit"));
    columns_->setPlaceholderText(QStringLiteral("from the header line, or n,e,z"));
    if (initial.columns) columns_->setText(qs(initial.columns->text()));
    form->addRow(QStringLiteral("Columns:"), columns_);
    mapping_ = plainLabel(QString(), this, "MappingLabel");
    form->addRow(QString(), mapping_);
    crs_ = new QLineEdit(qs(initial.crs), this);
    crs_->setObjectName(QStringLiteral("CrsEdit"));
    crs_->setPlaceholderText(QStringLiteral("EPSG:32614; empty: UTM zone of latitude/longitude points"));
    form->addRow(QStringLiteral("Coordinate system:"), crs_);

    auto* spacingRow = new QHBoxLayout;
    spacing_ = new QSpinBox(this);
    spacing_->setObjectName(QStringLiteral("SpacingEdit"));
    spacing_->setRange(kMinSpacing, kMaxSpacing);
    // An initial spacing below kMinSpacing falls back to 10.
    spacing_->setValue(initial.spacing >= kMinSpacing ? initial.spacing : 10);
    units_ = new QComboBox(this);
    units_->setObjectName(QStringLiteral("UnitsCombo"));
    units_->addItems({QStringLiteral("meters"), QStringLiteral("feet")});
    // Index 1 means feet; options() reads the same index back.
    units_->setCurrentIndex(initial.feet ? 1 : 0);
    spacingRow->addWidget(spacing_);
    spacingRow->addWidget(units_);
    spacingRow->addStretch();
    form->addRow(QStringLiteral("Station spacing:"), spacingRow);

    auto* headingRow = new QHBoxLayout;
    autoHeading_ = new QCheckBox(QStringLiteral("Auto"), this);
    autoHeading_->setObjectName(QStringLiteral("AutoHeadingBox"));
    // No initial heading means Auto. The spin box then shows 90 but stays disabled, and options()
    // ignores it.
    autoHeading_->setChecked(!initial.heading);
    heading_ = new QDoubleSpinBox(this);
    heading_->setObjectName(QStringLiteral("HeadingEdit"));
    heading_->setRange(0, 359.999);
    heading_->setDecimals(3);
    heading_->setSuffix(QStringLiteral("°"));
    heading_->setValue(initial.heading.value_or(90));
    heading_->setEnabled(initial.heading.has_value());
    headingRow->addWidget(autoHeading_);
    headingRow->addWidget(heading_);
    headingRow->addStretch();
    form->addRow(QStringLiteral("Heading of the columns:"), headingRow);

    origin_ = new QLineEdit(this);
    origin_->setObjectName(QStringLiteral("OriginEdit"));
    origin_->setPlaceholderText(QStringLiteral("E,N of station A1; empty: the corner of the points"));
    if (initial.origin)
        origin_->setText(qs(formatShortest(initial.origin->e) + "," + formatShortest(initial.origin->n)));
    form->addRow(QStringLiteral("Origin:"), origin_);
    layout->addLayout(form);

    summary_ = plainLabel(QString(), this, "SummaryLabel");
    summary_->setWordWrap(true);
    summary_->setMinimumHeight(summary_->fontMetrics().lineSpacing() * 5);
    layout->addWidget(summary_);

    auto* buttons = okCancelButtons(this);
    importButton_ = buttons->button(QDialogButtonBox::Ok);
    importButton_->setText(QStringLiteral("Import"));
    layout->addWidget(buttons);

    // Working the grid out takes a moment for large surveys: once typing
    // pauses.
    delay_ = new QTimer(this);
    delay_->setSingleShot(true);
    delay_->setInterval(150);
    connect(delay_, &QTimer::timeout, this, &GpsImportDialog::refresh);
    // Each edit restarts the timer, so refresh runs once, 150 ms after the last change.
    const auto later = [this] { delay_->start(); };
    connect(columns_, &QLineEdit::textChanged, this, later);
    connect(crs_, &QLineEdit::textChanged, this, later);
    connect(origin_, &QLineEdit::textChanged, this, later);
    connect(spacing_, &QSpinBox::valueChanged, this, later);
    connect(units_, &QComboBox::currentIndexChanged, this, later);
    connect(heading_, &QDoubleSpinBox::valueChanged, this, later);
    connect(autoHeading_, &QCheckBox::toggled, this, [this, later](bool on) {
        heading_->setEnabled(!on);
        later();
    });
    resize(660, sizeHint().height());
    // Run once now so the mapping, summary and Import button match the initial choices before any
    // edit.
    refresh();
}

std::optional<geo::GridOptions> GpsImportDialog::options() const {
    geo::GridOptions o;
    // Empty text after trimming leaves o.columns unset. Text that parseColumnList rejects empties
    // the whole result, as does an origin parseEastNorth rejects.
    const std::string columns = columns_->text().trimmed().toStdString();
    if (!columns.empty()) {
        o.columns = geo::parseColumnList(columns);
        if (!o.columns) return std::nullopt;
    }
    o.crs = crs_->text().trimmed().toStdString();
    o.spacing = spacing_->value();
    o.feet = units_->currentIndex() == 1;
    // A heading is set only when Auto is off; otherwise o.heading stays empty.
    if (!autoHeading_->isChecked()) o.heading = heading_->value();
    const std::string origin = origin_->text().trimmed().toStdString();
    if (!origin.empty()) {
        o.origin = geo::parseEastNorth(origin);
        if (!o.origin) return std::nullopt;
    }
    return o;
}

QString GpsImportDialog::summary() const {
    return summary_->text();
}

void GpsImportDialog::refresh() {
    const std::optional<geo::GridOptions> o = options();
    // Options that do not parse clear the mapping, explain the expected form and block the import.
    if (!o) {
        mapping_->setText(QString());
        summary_->setText(
            QStringLiteral("Columns must name z and n,e or lat,lon (for example e,n,z); the origin is "
                           "E,N."));
        importButton_->setEnabled(false);
        return;
    }
    const geo::GriddedSurvey g = geo::gridSurvey(bytes_, *o);
    QStringList mapping;
    if (g.points) {
        int k = 1;
        // The mapping lists columns 1-based in the parsed order, e.g. an order of E, N, Z reads
        // "1: Easting, 2: Northing, 3: Elevation".
        for (geo::PointColumn c : g.points->columns.order)
            mapping << QStringLiteral("%1: %2").arg(k++).arg(columnCaption(c));
    }
    mapping_->setText(mapping.join(QStringLiteral(", ")));
    QStringList lines;
    if (g.points) {
        // The skipped-lines and duplicates parts are added only when their counts are nonzero; an
        // empty crs shows as "local".
        lines << QStringLiteral("%1 points read%2%3; coordinates: %4")
                     .arg(g.points->pointsRead)
                     .arg(g.points->linesSkipped ? QStringLiteral(", ") + qs(geo::skippedLinesText(*g.points))
                                                 : QString())
                     .arg(g.points->duplicatesMerged
                              ? QStringLiteral(", %1 duplicates averaged").arg(g.points->duplicatesMerged)
                              : QString())
                     .arg(g.points->crs.empty() ? QStringLiteral("local") : qs(g.points->crs));
    }
    if (g.layout.grid) {
        const geo::StationGrid& grid = *g.layout.grid;
        const QString unit = o->feet ? QStringLiteral("feet") : QStringLiteral("meters");
        // The extent counts the gaps between stations: 5 columns at spacing 10 span (5 - 1) * 10 =
        // 40 units.
        lines << QStringLiteral("Extent: %1 columns x %2 rows (%3 x %4 %5), heading %6°")
                     .arg(grid.cols)
                     .arg(grid.rows)
                     .arg((grid.cols - 1) * grid.spacing)
                     .arg((grid.rows - 1) * grid.spacing)
                     .arg(unit)
                     .arg(qs(formatFixed(grid.heading, 3)));
        lines << QStringLiteral("Station A1 at E %1, N %2")
                     .arg(qs(formatFixed(grid.origin.e, 3, 15)))
                     .arg(qs(formatFixed(grid.origin.n, 3, 15)));
        lines << QStringLiteral("Stations: %1 of %2 filled; points outside the stations: %3")
                     .arg(g.values ? g.values->filled : 0)
                     .arg(grid.cols * grid.rows)
                     .arg(g.layout.pointsOutside);
    }
    // CRLF pairs become spaces, so each error line stays on one line of the summary.
    if (!g.error.empty()) lines << qs(g.error).replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    summary_->setText(lines.join(QLatin1Char('\n')));
    // Import depends only on the error text: gridding that reports no error enables it.
    importButton_->setEnabled(g.error.empty());
}

}  // namespace tarnwick
