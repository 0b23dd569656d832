// The print commands in the main window: the "Print Options" dialog's
// defaults and rules (its view shared with the result pages, "Sector
// Design" only with sectors, the page header written when left), Print
// below two stations, "Print Graph" and "Save as PDF...".

#include <QBuffer>
#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QPdfWriter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QtTest>

#include "core/base/number_format.h"
#include "gui/design/result_pages.h"
#include "gui/files/ini_settings_store.h"
#include "gui/print/print_controller.h"
#include "gui/print/print_options_dialog.h"
#include "gui/print/qt_page_device.h"
#include "gui/view3d/view3d_page.h"
#include "support/scripted_window.h"

using namespace tarnwick;
using namespace tarnwick::test;

namespace {

// Reference field files live under the test data folder; each test appends a file name to this
// prefix.
const QString kRef = QStringLiteral(TARNWICK_TEST_DATA "/reference/");

// Adds shortcuts to the print controller, its options dialog and the dialog's controls found by
// object name.
struct Window : ScriptedWindow {
    PrintController* print() { return window.printController(); }
    PrintOptionsDialog* dialog() { return print()->dialog(); }
    // findChild returns null when no child has that object name, which lets the loop below check
    // that each button exists.
    template <class W>
    W* control(const char* name) {
        return dialog()->findChild<W*>(QString::fromLatin1(name));
    }
    // Runs File > "&Print"; `inside` sees the dialog while it is shown and
    // closes it. False when the dialog never came up.
    bool printWith(const std::function<void()>& inside) {
        // Stays false unless the timer callback finds the dialog visible, so a Print that never
        // shows the dialog reports false.
        bool shown = false;
        // Queued before the action fires, so it runs inside the dialog's own event loop while it
        // is shown, or in processEvents below if the dialog never opened.
        QTimer::singleShot(0, [&] {
            if (!dialog()->isVisible()) return;
            shown = true;
            inside();
            // Closes the dialog if `inside` left it open, so the triggered action can return.
            if (dialog()->isVisible()) dialog()->reject();
        });
        action("FilePrintItem")->trigger();
        QApplication::processEvents();
        return shown;
    }
};

}  // namespace

class PrintTest : public QObject {
    Q_OBJECT
private slots:
    // Opens a small reference field and checks the dialog's starting state: full field chosen,
    // Sector Design disabled, the box defaults, the field name and the header box.
    void dialogStartsWithItsDefaults() {
        Window w;
        w.open(kRef + "small-6x5.fld");
        const bool shown = w.printWith([&] {
            QCOMPARE(w.dialog()->windowTitle(), QString("Print Options"));
            QVERIFY(w.control<QRadioButton>("RadioButton4")->isChecked());
            QVERIFY(!w.control<QRadioButton>("RadioButton5")->isEnabled());
            QVERIFY(w.control<QCheckBox>("CheckBox_CS")->isChecked());
            QVERIFY(!w.control<QCheckBox>("CheckBox_OE")->isChecked());
            QVERIFY(!w.control<QCheckBox>("CheckBox_NewElevations")->isChecked());
            QCOMPARE(w.control<QCheckBox>("CheckBox_All")->text(),
                     QString("Old Elevations, New Elevations, Cuts && Fills"));
            QVERIFY(!w.control<QCheckBox>("CheckBox_All")->isChecked());
            QVERIFY(w.control<QCheckBox>("CheckBox_ShrinkPrint")->isChecked());
            QCOMPARE(w.control<QLineEdit>("AdvEditFldName")->text(), QString::fromStdString(w.session.field.fieldName));
            QCOMPARE(w.control<QPlainTextEdit>("Memo1")->toPlainText(),
                     QString("Tarnwick\nLandgrading Design Software\nsupport@tarnwick.example\n"));
            QCOMPARE(w.control<QPlainTextEdit>("Memo1")->toolTip(), QString("You can change this page header"));
            QVERIFY(w.control<QPushButton>("OKBtn")->isDefault());
            for (const char* b : {"Button1", "PreviewButton", "SavePdfButton", "CancelBtn"})
                QVERIFY2(w.control<QPushButton>(b), b);
            // The choices last until the next Print.
            w.control<QCheckBox>("CheckBox_OE")->setChecked(true);
        });
        // The OE box is checked inside the dialog and the dialog then closes through reject, yet
        // the form keeps the choice and the next dialog shows it again.
        QVERIFY(shown);
        QVERIFY(w.print()->form().oldElevations);
        w.printWith([&] { QVERIFY(w.control<QCheckBox>("CheckBox_OE")->isChecked()); });
    }

    // A single entered value is not enough for Print to open the dialog; once a second is entered
    // it opens.
    void printNeedsTwoStations() {
        Window w;
        w.session.finishEdit(1, 1, "100.00");
        QVERIFY(!w.printWith([] {}));
        w.session.finishEdit(2, 1, "100.50");
        QVERIFY(w.printWith([] {}));
        // The tool bar's button is the same command.
        QCOMPARE(w.action("FilePrintItem")->iconText(), QString("Print"));
        QVERIFY(w.action("FilePrintSetupItem")->isEnabled());
    }

    // Uses a field with sectors so Sector Design is enabled; the radio choice drives the session's
    // view and the yardbook's buttons in both directions.
    void sectorDesignFollowsTheFieldAndTheMainWindow() {
        Window w;
        w.open(kRef + "three-sectors-40x30.fld");
        ResultPage* yardbook = w.window.resultPages()->yardbook();
        w.printWith([&] {
            QRadioButton* sector = w.control<QRadioButton>("RadioButton5");
            QVERIFY(sector->isEnabled());
            // The click lands 5 pixels in from the left at mid-height, on the radio's indicator,
            // so it goes through the mouse path instead of setChecked.
            QTest::mouseClick(sector, Qt::LeftButton, {}, QPoint(5, sector->height() / 2));
            QVERIFY(sector->isChecked());
            QCOMPARE(w.session.view(), DesignView::Sector);
            QVERIFY(yardbook->sectorButton()->isChecked());
            QRadioButton* full = w.control<QRadioButton>("RadioButton4");
            QTest::mouseClick(full, Qt::LeftButton, {}, QPoint(5, full->height() / 2));
            QCOMPARE(w.session.view(), DesignView::FullField);
            QVERIFY(yardbook->fullFieldButton()->isChecked());
        });
        // Chosen on the result pages, shown by the dialog.
        yardbook->sectorButton()->click();
        // After the yardbook's own Sector button is clicked, the next dialog opens with Sector
        // Design already chosen.
        w.printWith([&] { QVERIFY(w.control<QRadioButton>("RadioButton5")->isChecked()); });
    }

    // The header box is written to the settings file and the session when focus leaves it.
    void leavingThePageHeaderWritesTheSettingsFile() {
        Window w;
        w.open(kRef + "small-6x5.fld");
        w.printWith([&] {
            QPlainTextEdit* memo = w.control<QPlainTextEdit>("Memo1");
            memo->setFocus();
            memo->setPlainText("Smith Grading\nRoute 9\nsmith@example.com\n555-0100\nline five");
            // The focus-out is sent straight to the box, so the write happens without a real focus
            // move to another widget.
            QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
            QApplication::sendEvent(memo, &out);
        });
        IniSettingsStore store;
        // Header lines are stored as numbered keys under the Header section; Line4 here is the
        // fourth typed line.
        QCOMPARE(QString::fromStdString(store.value("Header", "Line1").value_or("")), QString("Smith Grading"));
        QCOMPARE(QString::fromStdString(store.value("Header", "Line4").value_or("")), QString("555-0100"));
        // The session's header list is zero-based, so index 1 holds the second typed line.
        QCOMPARE(w.session.headerLines[1], std::string("Route 9"));
        // The box keeps all five lines for the graph page.
        QCOMPARE(w.print()->form().headerLines.size(), size_t(5));
    }

    // A name typed in the dialog becomes the field's name and marks the field as unsaved.
    void namesTypedInTheDialogAreTheFieldsNames() {
        Window w;
        w.open(kRef + "small-6x5.fld");
        w.session.FieldSaved = true;
        w.printWith([&] {
            QLineEdit* name = w.control<QLineEdit>("AdvEditFldName");
            name->clear();
            QTest::keyClicks(name, "North, 40");
            // Typing "North, 40" gives two spaces, because the comma is replaced by a space and
            // the space already typed stays.
            QCOMPARE(name->text(), QString("North  40"));  // a comma would break the field file
        });
        QCOMPARE(w.session.field.fieldName, std::string("North  40"));
        QVERIFY(!w.session.FieldSaved);
    }

    // The proposed PDF name is the field file's path with .pdf in place of .fld; the queued file
    // answer is used by the save prompt and the result must start with the PDF signature.
    void saveAsPdfWritesTheChosenPrintouts() {
        Window w;
        w.open(kRef + "small-6x5.fld");
        QCOMPARE(w.print()->proposedPdfName(), kRef + "small-6x5.pdf");
        const QString pdf = QDir::temp().filePath("tarnwick-print-test.pdf");
        // All three printouts are chosen before saving, so the PDF holds each of them.
        w.print()->form().allThree = true;
        w.prompt.files.push_back(pdf.toStdString());
        w.print()->saveAsPdf();
        QVERIFY(w.prompt.files.empty());
        QCOMPARE(QString::fromStdString(w.prompt.fileChoices.back().proposedName), kRef + "small-6x5.pdf");
        QFile file(pdf);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(file.read(5) == "%PDF-");
        file.close();
        QFile::remove(pdf);
        // A folder that does not exist makes writePdf return false and post an error message whose
        // text begins as checked.
        QVERIFY(!w.print()->writePdf("/no/such/folder/out.pdf"));
        QVERIFY(w.prompt.messages.back().rfind("error: Error Writing this File", 0) == 0);
    }

    // The device reports the writer's own resolution, paper and printable
    // area, so the pages measure the real sheet.
    void qtDeviceReportsTheRealSheet() {
        // Writes into memory so the test needs no file.
        QBuffer bytes;
        bytes.open(QIODevice::WriteOnly);
        QPdfWriter writer(&bytes);
        writer.setResolution(600);
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Landscape,
                                         QMarginsF(0.25, 0.5, 0.25, 0.5), QPageLayout::Inch));
        QtPageDevice device(writer, true);
        QCOMPARE(device.pixelsPerInchX(), 600);
        // Landscape Letter at 600 dpi: 11 × 600 = 6600 across and 8.5 × 600 = 5100 down.
        QCOMPARE(device.physicalWidth(), 6600);  // 11 inches across in landscape
        QCOMPARE(device.physicalHeight(), 5100);
        // Margins are given as left, top, right, bottom, so 0.25 × 600 = 150 and 0.5 × 600 = 300.
        QCOMPARE(device.printingOffsetX(), 150);
        QCOMPARE(device.printingOffsetY(), 300);
        // Printable size takes both margins off each side: 6600 − 2 × 150 = 6300 and 5100 − 2 ×
        // 300 = 4500.
        QCOMPARE(device.printableWidth(), 6300);
        QCOMPARE(device.printableHeight(), 4500);
        device.setFont({"Arial", 8, 0, kPrintBlack});
        const TextMetrics m = device.textMetrics();
        QVERIFY(m.height > 60 && m.height < 90);  // about 0.13 inch
        // An eight-character number at 8 points is checked within a range, so small font
        // differences between systems still pass.
        QVERIFY(device.textWidth("+0000.00") > 250 && device.textWidth("+0000.00") < 320);
        device.beginJob("TW DOC");
        device.drawText(0, 0, "x", 0);
        device.beginJob("TW DOC");  // a second printout of one document: a new page
        // Two jobs on one device give two pages; the device counts pages across jobs.
        QCOMPARE(device.pages(), 2);
        QVERIFY(device.finish());
        QVERIFY(bytes.data().startsWith("%PDF-"));
    }

    // The 3D page's Print Graph button is usable on a fresh window with no field opened.
    void printGraphButtonIsWired() {
        Window w;
        QVERIFY(w.window.view3DPage()->printGraphButton()->isEnabled());
    }
};

// QTEST_MAIN supplies main and the application object; the moc include is needed because the
// Q_OBJECT class is declared in this source file.
QTEST_MAIN(PrintTest)
#include "print_test.moc"
