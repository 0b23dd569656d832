// File > "Import Data..." > "Scattered Survey Points (GPS)..." and the
// georeferenced export, through the real window and dialog.

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDoubleSpinBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>
#include <cmath>

#include "core/base/number_format.h"
#include "support/scripted_window.h"

using namespace tarnwick;
using namespace tarnwick::test;

namespace {

// A rover's passes over a triangle of ground 200 m wide: the stations of
// the rectangle around it that the triangle does not reach stay empty.
QByteArray triangleSurvey() {
    QByteArray out = "Easting,Northing,Elevation\n";
    for (int y = 0; y <= 200; y += 4)
        for (int x = 0; x <= 200 - y; x += 3)
            out +=
                QByteArray::fromStdString(formatFixed(500000.0 + x, 3, 15) + "," + formatFixed(4000000.0 + y, 3, 15) +
                                          "," + formatFixed(100.0 + 0.01 * x - 0.02 * y, 3) + "\n");
    return out;
}

// Acts on the dialog once it is shown.
void whenShown(const char* name, const std::function<void(QDialog*)>& act) {
    QTimer::singleShot(0, [=] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<QDialog*>(w); d && d->objectName() == name && d->isVisible()) return act(d);
        QFAIL("dialog not shown");
    });
}

}  // namespace

class GpsImportTest : public QObject {
    Q_OBJECT

private slots:
    void importsThroughTheDialogAndExportsWithCoordinates() {
        QTemporaryDir dir;
        const QString points = dir.filePath("rover.csv");
        QFile f(points);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(triangleSurvey());
        f.close();

        ScriptedWindow w;
        w.prompt.files.push_back(points.toStdString());
        QString summary;
        whenShown("GpsImportDialog", [&](QDialog* d) {
            QVERIFY(
                d->findChild<QPlainTextEdit*>("PreviewMemo")->toPlainText().startsWith("Easting,Northing,Elevation"));
            QVERIFY(d->findChild<QLabel*>("MappingLabel")->text().contains("1: Easting"));
            d->findChild<QLineEdit*>("CrsEdit")->setText("EPSG:32614");
            d->findChild<QSpinBox*>("SpacingEdit")->setValue(10);
            d->findChild<QCheckBox*>("AutoHeadingBox")->setChecked(false);
            d->findChild<QDoubleSpinBox*>("HeadingEdit")->setValue(90);
            QTRY_VERIFY(d->findChild<QLabel*>("SummaryLabel")->text().contains("Extent: 21 columns x 21 rows"));
            summary = d->findChild<QLabel*>("SummaryLabel")->text();
            d->findChild<QPushButton*>("OKBtn")->click();
        });
        w.action("ImportGpsItem")->trigger();
        QVERIFY2(summary.contains("points outside the stations: 0"), qPrintable(summary));
        QVERIFY2(summary.contains("heading 90.000°"), qPrintable(summary));

        const Field& field = w.session.field;
        QCOMPARE(QString::fromStdString(w.session.FFileName), dir.filePath("rover.fld"));
        QVERIFY(field.NumStations > 200);
        // Row 1 is the north edge, column A the west edge (the model has no
        // header cells): the north-east corner lies beyond the triangle and
        // stays empty on the Survey page.
        auto* grid = w.window.findChild<QTableView*>("AdvStringGrid1");
        QVERIFY(grid);
        QCOMPARE(grid->model()->index(0, 20).data().toString(), QString());
        QCOMPARE(grid->model()->index(0, 0).data().toString(), QString("96.00"));     // x 0, y 200
        QCOMPARE(grid->model()->index(20, 0).data().toString(), QString("100.00"));   // x 0, y 0
        QCOMPARE(grid->model()->index(20, 10).data().toString(), QString("101.00"));  // x 100, y 0

        const QString out = dir.filePath("design.geojson");
        w.prompt.files.push_back(out.toStdString());
        w.action("ExportGeoItem")->trigger();
        QFile exported(out);
        QVERIFY(exported.open(QIODevice::ReadOnly));
        QVERIFY(exported.readAll().contains("\"FeatureCollection\""));
    }

    void exportWithoutGeoreferenceSaysWhy() {
        ScriptedWindow w;
        w.open(TARNWICK_SOURCE_DIR "/examples/demo.fld");
        w.action("ExportGeoItem")->trigger();
        QVERIFY(!w.prompt.messages.empty());
        QVERIFY(QString::fromStdString(w.prompt.messages.back()).contains("This field has no georeference"));
    }
};

QTEST_MAIN(GpsImportTest)
#include "gps_import_test.moc"
