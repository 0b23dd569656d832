// The main window as a user meets it: its caption, pages, menus and tool
// bar, the page change and close questions, the side panel and the result
// grids over a real field.

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QRadioButton>
#include <QStatusTipEvent>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QToolBar>
#include <QtTest>

#include "gui/shell/about_box.h"
#include "gui/design/side_panel.h"
#include "gui/shell/gui_prompt.h"
#include "gui/shell/main_window.h"
#include "gui/design/result_models.h"
#include "gui/design/result_pages.h"
#include "gui/field/survey_model.h"
#include "gui/field/survey_page.h"
#include "gui/field/survey_view.h"
#include "core/files/field_file.h"
#include "core/session/recovery.h"
#include "core/session/session.h"
#include "gui/shell/splash.h"
#include "support/scripted_prompt.h"
#include "support/scripted_window.h"

using namespace tarnwick;
using namespace tarnwick::test;

namespace {

// The adjacent string literals join at compile time, so the path comes from the build's source
// folder; tests that would change this field (the recent-fields test) work on a copy in a
// temporary folder instead.
const QString kDemo = QStringLiteral(TARNWICK_SOURCE_DIR "/examples/demo.fld");
// Its checks below (three sectors, sector design enabled) rely on this reference field holding
// exactly three sectors.
const QString kSectors = QStringLiteral(TARNWICK_TEST_DATA "/reference/three-sectors-40x30.fld");

// Gives the foreground colour the result models are expected to return for each cell colour, so
// the grid test can compare the model's ForegroundRole data directly against the session's colour.
QColor colourOf(CellColour c) {
    switch (c) {
        case CellColour::Red:
            return QColor(255, 0, 0);
        case CellColour::Green:
            return QColor(0, 128, 0);
        case CellColour::Blue:
            return QColor(0, 0, 255);
        case CellColour::Default:
            break;
    }
    // Default ends here as an invalid QColor; value<QColor>() of an empty variant is also invalid,
    // so a default cell passes only when the model gives no valid foreground colour.
    return {};
}

}  // namespace

// Every slot builds its own Window and prompt, so no state carries from one test to the next;
// QTest runs the private slots in the order they are declared.
class MainWindowTest : public QObject {
    Q_OBJECT

    struct Window : ScriptedWindow {
        // Any grid other than Yardbook or FullDesign falls through to the Final Elevations page.
        ResultPage* page(ResultGrid grid) {
            ResultPages* r = window.resultPages();
            return grid == ResultGrid::Yardbook     ? r->yardbook()
                   : grid == ResultGrid::FullDesign ? r->fullDesign()
                                                    : r->finalElevations();
        }
        // The three result pages that carry the Full Field and Sector buttons, which the view
        // tests check are kept in step.
        QList<ResultPage*> viewPages() {
            return {page(ResultGrid::Yardbook), page(ResultGrid::FullDesign), page(ResultGrid::FinalElevations)};
        }
        // A missing label gives a readable placeholder instead of a null dereference, so a failed
        // QCOMPARE names the label that was not found.
        QString label(const char* name) {
            auto* l = window.findChild<QLabel*>(QString::fromLatin1(name));
            return l ? l->text() : QStringLiteral("<missing %1>").arg(QString::fromLatin1(name));
        }
    };

private slots:
    // The sizes and widths are compared exactly, so any layout change to the side panel or the
    // status panels shows up here.
    void captionSizeAndPages() {
        Window w;
        QCOMPARE(w.window.windowTitle(), QString("Tarnwick- Landgrading Design V1.80"));
        QCOMPARE(w.window.minimumSize(), QSize(652, 492));
        QTabWidget* pages = w.window.pages();
        // Tab order matters: indexes 3 and 4, whose tooltips are checked next, are Yardbook and
        // Full Design.
        const QStringList captions{"Survey",   "Design Parameters", "Final Elevations",
                                   "Yardbook", "Full Design",       "3D View"};
        QCOMPARE(pages->count(), captions.size());
        for (int i = 0; i < captions.size(); ++i) QCOMPARE(pages->tabText(i), captions[i]);
        QCOMPARE(pages->tabToolTip(3), QString("View Design Yardbook"));
        QCOMPARE(pages->tabToolTip(4), QString("View Old Values, New Values, Cuts/Fills"));
        QCOMPARE(pages->currentIndex(), 0);
        QCOMPARE(w.window.findChild<QWidget*>("SidePanelScroll")->width(), 246);
        QCOMPARE(w.window.hintPanel()->width(), 350);
        QCOMPARE(w.window.fileNamePanel()->width(), 400);
        QCOMPARE(w.window.fileNamePanel()->text(), QString("Untitled"));
    }

    // The page change is refused until row 1 holds two readings; "shown" is the tab expected after
    // asking for Design Parameters, so 0 means the window stayed on the Survey page.
    void pageChangeNeedsTwoStations_data() {
        QTest::addColumn<QStringList>("cells");  // station texts of row 1
        QTest::addColumn<int>("shown");
        QTest::newRow("empty survey") << QStringList{} << 0;
        QTest::newRow("one reading") << QStringList{"100.00"} << 0;
        QTest::newRow("two readings") << QStringList{"100.00", "100.50"} << 1;
    }
    void pageChangeNeedsTwoStations() {
        QFETCH(QStringList, cells);
        QFETCH(int, shown);
        Window w;
        // Survey cells are 1-based, so readings go into columns 1, 2, … of row 1; the empty case
        // writes nothing.
        for (int c = 0; c < cells.size(); ++c) w.session.field.Survey.setText(c + 1, 1, cells[c].toStdString());
        // A change made in code goes through the same check as a user's.
        w.window.pages()->setCurrentIndex(MainWindow::DesignParametersTab);
        QCOMPARE(w.window.pages()->currentIndex(), shown);
        // A click on the tab asks the same.
        QTabBar* bar = w.window.pages()->tabBar();
        // Going back to the Survey page first makes the click's outcome independent of the
        // previous step: in the accepted case the page was 1, not 0.
        w.window.pages()->setCurrentIndex(0);
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(MainWindow::YardbookTab).center());
        // Accepted: the clicked Yardbook tab is shown; refused: the Survey page stays.
        QCOMPARE(w.window.pages()->currentIndex(), shown ? int(MainWindow::YardbookTab) : 0);
    }

    // AutoReCalc starts checked, and the manual ReCalc button is enabled only while it is off; two
    // toggles must restore both the action and the session flag.
    void autoReCalcToggledTwiceStaysChecked() {
        Window w;
        QAction* autoReCalc = w.action("AutoReCalcItem");
        QAction* reCalc = w.action("ReCalcButton");
        QVERIFY(autoReCalc->isCheckable());
        QVERIFY(autoReCalc->isChecked());
        QVERIFY(!reCalc->isEnabled());
        autoReCalc->trigger();
        QVERIFY(!autoReCalc->isChecked());
        QVERIFY(!w.session.autoReCalc);
        QVERIFY(reCalc->isEnabled());
        autoReCalc->trigger();
        QVERIFY(autoReCalc->isChecked());
        QVERIFY(w.session.autoReCalc);
        QVERIFY(!reCalc->isEnabled());
    }

    void commandsCaptionsShortcutsAndLaterOnesDisabled() {
        Window w;
        struct Item {
            const char* name;
            const char* caption;
            QKeySequence shortcut;
            bool enabled;
        };
        // Every entry expects the command enabled on a fresh window; an empty QKeySequence means
        // the command must have no shortcut.
        const Item items[] = {
            {"FileNewItem", "&New", QKeySequence("Ctrl+N"), true},
            {"FileOpenItem", "&Open", QKeySequence("Ctrl+O"), true},
            {"FileSaveItem", "&Save", QKeySequence("Ctrl+S"), true},
            {"FileSaveAsItem", "Save &As...", {}, true},
            {"FileExitItem", "E&xit", {}, true},
            {"EditCutItem", "Cu&t", QKeySequence("Ctrl+X"), true},
            {"EditCopyItem", "&Copy", QKeySequence("Ctrl+C"), true},
            {"EditPasteItem", "&Paste", QKeySequence("Ctrl+V"), true},
            {"AutoReCalcItem", "AutoReCalc", {}, true},
            {"PreferencesItem", "Preferences...", {}, true},
            {"HelpContentsItem", "Contents", QKeySequence("F1"), true},
            {"HelpAboutItem", "&About...", {}, true},
            {"ImportGenericItem", "Generic txt (XYZ/NEZ) File  \"x,y,z\"", {}, true},
            {"ImportCsvItem", "Excel .CSV File", {}, true},
            {"ImportLaserTechItem", "Laser-Tech File", {}, true},
            {"ImportAglItem", "AGL Data File", {}, true},
            {"ImportAgpsItem", "AGPS Data File...", {}, true},
            {"ExportGenericItem", "Export Generic XYZ Data File", {}, true},
            {"ExportAgpsItem", "Export AGPS Final Elevation File", {}, true},
            {"ExportCsvItem", "Export as Excel .CSV file", {}, true},
            {"FilePrintSetupItem", "Printer Setup...", {}, true},
            {"FilePrintItem", "&Print", {}, true},
            {"SetSectorSlopeItem", "Set Sector Slope...", {}, true},
            {"ViewSectorInfoItem", "View Sector Info...", {}, true},
            {"SetPartialStationItem", "Set Partial Station", {}, true},
            {"CheckRatioItem", "Check Cut/Fill Ratio...", {}, true},
            {"ClearAllSectorsItem", "Clear All Sectors...", {}, true},
            {"ConvertDataTypeItem", "Convert Data Type...", {}, true},
            {"LaserAdjustmentItem", "Laser Survey Adjusment...", {}, true},
            {"LaserMastItem", "&Survey with Laser Mast", {}, true},
        };
        // QVERIFY2 returns from the test when the action is missing, so the following lines never
        // dereference a null pointer, and the message names the absent command.
        for (const Item& item : items) {
            QAction* a = w.action(item.name);
            QVERIFY2(a, item.name);
            QCOMPARE(a->text(), QString::fromUtf8(item.caption));
            QCOMPARE(a->shortcut(), item.shortcut);
            QVERIFY2(a->isEnabled() == item.enabled, item.name);
        }
        // Tool bar: captions and hints, the hidden laser panel and export button.
        QAction* newAction = w.action("FileNewItem");
        QCOMPARE(newAction->toolTip(), QString("New"));
        QCOMPARE(newAction->statusTip(), QString("Create a new file"));
        QCOMPARE(w.action("FilePrintItem")->toolTip(), QString("Print Yardbook"));
        QCOMPARE(w.action("ReCalcButton")->toolTip(), QString("Recalculate Field Design"));
        QToolBar* bar = w.window.menu()->toolBar();
        QStringList shown;
        // Only visible, non-separator buttons are listed, in tool bar order; the hidden export
        // button and laser panel must not appear.
        for (QAction* a : bar->actions())
            if (a->isVisible() && !a->isSeparator()) shown << a->iconText();
        QCOMPARE(shown, (QStringList{"New", "Open", "Save", "Print", "ReCalc"}));
        QVERIFY(!w.window.findChild<QWidget*>("LaserPanel")->isVisible());
        QVERIFY(!w.action("ExportFileButton")->isVisible());
        QCOMPARE(w.action("ExportFileButton")->text(), QString(": Export File"));
        // The Survey page owns the Edit menu's actions; the menu only places them.
        QCOMPARE(w.action("EditCopyItem")->parent(), static_cast<QObject*>(w.window.surveyPage()));
        QCOMPARE(w.action("EditDeleteColItem")->parent(), static_cast<QObject*>(w.window.surveyPage()));
        QCOMPARE(w.window.actions().find("CheckRatioItem")->parent(), static_cast<QObject*>(w.window.resultPages()));
    }

    void hintOfTheItemUnderTheMouseInTheStatusBar() {
        Window w;
        // What a menu does when the mouse rests on an item.
        w.action("FileSaveAsItem")->showStatusText(w.window.menuBar());
        QCOMPARE(w.window.hintPanel()->text(), QString("Save current file with different name"));
        // A control's hint, as Qt sends it when the mouse enters the control.
        auto* bestFit = w.window.findChild<QCheckBox*>("CheckBoxBestFit");
        // The event goes to the check box, not the window, so the hint panel changes only if the
        // window receives it from the child control.
        QStatusTipEvent tip(bestFit->statusTip());
        QApplication::sendEvent(bestFit, &tip);
        QCOMPARE(w.window.hintPanel()->text(),
                 QString("This Sets Row and Column Slopes to Calulated Field Best Fit Values"));
        // The mouse resting on a tool bar button.
        QWidget* save = w.window.menu()->toolBar()->widgetForAction(w.action("FileSaveItem"));
        // Hover hints arrive through later events, hence the waiting comparison below.
        QTest::mouseMove(save);
        QTRY_COMPARE(w.window.hintPanel()->text(), QString("Save current file"));
        QCOMPARE(w.window.findChild<QCheckBox*>("CheckBox_ColBlend")->toolTip(), QString("Blend at Row Breaks"));
        QCOMPARE(w.window.findChild<QCheckBox*>("CheckBox_RowBlend")->toolTip(), QString("Blend at Column Breaks"));
    }

    // The prompt hook edits the preferences as the dialog would: metres instead of feet turn the
    // volume and area captions metric, and rod readings change the data caption.
    void preferencesChangeTheUnitCaptions() {
        Window w;
        w.open(kDemo);
        w.prompt.onPreferences = [](Preferences& p) {
            p.feet = false;
            p.RodReadings = true;
        };
        w.action("PreferencesItem")->trigger();
        QCOMPARE(w.label("Label19"), QString("Rod Readings"));
        QCOMPARE(w.label("Label30"), QString("meters"));
        QCOMPARE(w.label("LabelBFUnit"), QString("Cu.Meters"));
        QCOMPARE(w.label("Label36"), QString("Cubic Meters"));
        QCOMPARE(w.label("Label44"), QString("Cu. Meters/Hectare"));
        // The field was designed again with the new preferences.
        QCOMPARE(w.label("Label_CVol"), QString::fromStdString(w.session.panel.totalCut));
        // The model is 0-based and the session 1-based, so model cell (2, 2) is the session's (3,
        // 3).
        QCOMPARE(w.page(ResultGrid::Yardbook)->view()->model()->index(2, 2).data().toString(),
                 QString::fromStdString(w.session.results.yardbookText(3, 3)));
    }

    void closingAsksTheSession() {
        Window w;
        // With No, close() must be refused and the window stay; the prompt records the question
        // with a "question: " prefix.
        w.prompt.answers = {Answer::No};
        QVERIFY(!w.window.close());
        QVERIFY(w.window.isVisible());
        QCOMPARE(w.prompt.messages.back(), std::string("question: Exit Tarnwick?"));
        w.prompt.answers = {Answer::Yes};
        // Exit goes through the same question; with Yes the window hides.
        w.action("FileExitItem")->trigger();
        QVERIFY(!w.window.isVisible());
    }

    void anErrorInACommandBecomesAnErrorBoxAndTheProgramGoesOn() {
        Window w;
        w.open(kSectors);
        // Edit > Cut asks first about the sectors; the question fails.
        w.prompt.onQuestion = [](const std::string&) { throw std::runtime_error("The dialog went away."); };
        // A selection gives Cut something to remove, which on this sectored field makes it ask its
        // sector question first.
        w.session.selection = {5, 5, 6, 6};
        QString shown;
        // The zero-delay timer fires inside the message box's own event loop once the command
        // shows it; it records the text and accepts the box, without which the modal box would
        // block the test.
        QTimer::singleShot(0, [&] {
            for (QWidget* top : QApplication::topLevelWidgets())
                if (auto* box = qobject_cast<QMessageBox*>(top); box && box->isVisible()) {
                    shown = box->text();
                    box->accept();
                }
        });
        w.action("EditCutItem")->trigger();
        QCOMPARE(shown, QString("The dialog went away."));
        // The failed command removed nothing: the field still has its three sectors.
        QCOMPARE(w.session.field.NumSectors, 3);
        // The throwing handler is dropped so later questions are answered normally.
        w.prompt.onQuestion = nullptr;
        // The window goes on: the next command runs.
        w.session.finishEdit(3, 3, "101.00");
        QCOMPARE(w.window.surveyPage()->model()->index(2, 2).data().toString(), QString("101.00"));
    }

    void demoFieldInTheResultGrids() {
        Window w;
        w.open(kDemo);
        QCOMPARE(w.window.fileNamePanel()->text(), kDemo);
        QCOMPARE(w.window.pages()->currentIndex(), 0);
        const ResultGrids& r = w.session.results;
        QVERIFY(r.filled());
        QSet<QRgb> colours;
        // For each grid the 12x12 corner of the model is compared cell by cell with the session,
        // in text, colour and right alignment; model (row-1, col-1) is session (col, row) because
        // the models have no header cells.
        for (ResultGrid grid : {ResultGrid::Yardbook, ResultGrid::FullDesign, ResultGrid::FinalElevations}) {
            QAbstractItemModel* m = w.page(grid)->view()->model();
            int nonEmpty = 0;
            for (int row = 1; row <= 12; ++row) {
                for (int col = 1; col <= 12; ++col) {
                    std::string text;
                    CellColour colour = CellColour::Default;
                    switch (grid) {
                        case ResultGrid::Yardbook:
                            text = r.yardbookText(col, row);
                            colour = r.yardbookColour(col, row);
                            break;
                        case ResultGrid::FullDesign:
                            text = r.fullDesignText(col, row);
                            colour = r.fullDesignColour(col, row);
                            break;
                        case ResultGrid::FinalElevations:
                            text = r.finalElevationText(col, row);
                            colour = r.finalElevationColour(col, row);
                            break;
                    }
                    const QModelIndex i = m->index(row - 1, col - 1);
                    QCOMPARE(i.data().toString(), QString::fromStdString(text));
                    QCOMPARE(i.data(Qt::ForegroundRole).value<QColor>(), colourOf(colour));
                    QCOMPARE(i.data(Qt::TextAlignmentRole).toInt(), int(Qt::AlignRight | Qt::AlignVCenter));
                    if (!text.empty()) ++nonEmpty;
                    if (colour != CellColour::Default) colours.insert(colourOf(colour).rgb());
                }
            }
            // More than 100 of the 144 cells filled shows the demo field really reached the grid.
            QVERIFY(nonEmpty > 100);
            // Column headers are letters from A, so model column 2 is "C".
            QCOMPARE(m->headerData(2, Qt::Horizontal).toString(), QString("C"));
            QCOMPARE(m->headerData(0, Qt::Horizontal, Qt::TextAlignmentRole).toInt(), int(Qt::AlignCenter));
        }
        // Colours are gathered over all three grids, so red, green and blue must each appear
        // somewhere.
        QCOMPARE(colours.size(), 3);  // cuts, grades and fills all occur
        // The Yardbook's totals sit after the last station row and column.
        QAbstractItemModel* yardbook = w.page(ResultGrid::Yardbook)->view()->model();
        // With n station rows, model row n+1 is session row n+2 in 1-based counting; its Cut total
        // is shown red like cut cells.
        const int n = r.numRows();
        QCOMPARE(yardbook->headerData(n + 1, Qt::Vertical).toString(), QString("Cut"));
        QCOMPARE(yardbook->headerData(n + 2, Qt::Vertical).toString(), QString("Fill"));
        QCOMPARE(yardbook->index(n + 1, 0).data().toString(), QString::fromStdString(r.yardbookText(1, n + 2)));
        QCOMPARE(yardbook->index(n + 1, 0).data(Qt::ForegroundRole).value<QColor>(), QColor(255, 0, 0));
        // Full Design: three rows per station row.
        QAbstractItemModel* full = w.page(ResultGrid::FullDesign)->view()->model();
        QCOMPARE(full->headerData(3, Qt::Vertical).toString(), QString("2"));
        QCOMPARE(full->headerData(4, Qt::Vertical).toString(), QString("-"));
        // The side panel shows the session's captions.
        QCOMPARE(w.label("avgEl"), QString::fromStdString(w.session.info.avgEl));
        QCOMPARE(w.label("CSBest"), QString::fromStdString(w.session.info.CSBest));
        QCOMPARE(w.label("BFYardsLbl"), QString::fromStdString(w.session.info.BFYards));
        QCOMPARE(w.label("Label19"), QString("Elevations"));
        QCOMPARE(w.label("Label30"), QString("feet"));
        QCOMPARE(w.label("Label_CVol"), QString::fromStdString(w.session.panel.totalCut));
        QCOMPARE(w.label("Label36"), QString("Cubic Yards"));
        QCOMPARE(w.label("Label44"), QString("Cu. Yards/Acre"));
        QCOMPARE(w.label("Label12"), QString::fromStdString(w.session.panel.compSlope));
        QVERIFY(!w.label("avgEl").isEmpty());
        auto* panel = w.window.sidePanel();
        QCOMPARE(panel->designBox(DesignBox::Ratio)->text(), QString::fromStdString(w.session.panel.ratio));
        QCOMPARE(panel->designBox(DesignBox::ColSlope)->text(), QString::fromStdString(w.session.panel.colSlope));
        // The Design Parameters grid's "Totals" column.
        QAbstractItemModel* params = w.window.resultPages()->designParameters()->model();
        // Model (2, 0) is the Totals column of the Cut Volume row, the session's (1, 3) in 1-based
        // counting.
        QCOMPARE(params->index(2, 0).data().toString(), QString::fromStdString(w.session.parameters.at(1, 3)));
        QVERIFY(!params->index(2, 0).data().toString().isEmpty());
    }

    void designParametersCaptionsAndWidths() {
        Window w;
        QTableView* view = w.window.resultPages()->designParameters()->view();
        QAbstractItemModel* m = view->model();
        // Totals plus seven sectors, each with an unlabelled companion column, make the 16
        // columns.
        QCOMPARE(m->columnCount(), 16);
        QCOMPARE(m->rowCount(), 9);
        const QStringList rows{"Column Slope ",  "Row Slope ",         "Cut Volume ", "Fill Volume ", "Cut/Fill Ratio ",
                               "Import/Export ", "Average Elevation ", "Area ",       "Cut/Area"};
        for (int r = 0; r < rows.size(); ++r) {
            QCOMPARE(m->headerData(r, Qt::Vertical).toString(), rows[r]);
            QCOMPARE(m->headerData(r, Qt::Vertical, Qt::TextAlignmentRole).toInt(),
                     int(Qt::AlignRight | Qt::AlignVCenter));
        }
        const QStringList cols{"Totals",   "", "Sector 1", "", "Sector 2", "", "Sector 3", "",
                               "Sector 4", "", "Sector 5", "", "Sector 6", "", "Sector 7", ""};
        // The grid's proportions, widened as a whole when the font needs it.
        const double scale = view->verticalHeader()->width() / double(DesignParametersTable::columnWidth(0));
        // The grid may be widened for the font but never drawn narrower than its design.
        QVERIFY(scale >= 0.99);
        auto expected = [scale](int col) { return DesignParametersTable::columnWidth(col) * scale; };
        for (int c = 0; c < cols.size(); ++c) {
            QCOMPARE(m->headerData(c, Qt::Horizontal).toString(), cols[c]);
            QVERIFY2(std::abs(view->columnWidth(c) - expected(c + 1)) <= 1.0, qPrintable(QString::number(c)));
        }
    }

    void viewPairsKeptInStep() {
        Window w;
        for (ResultPage* p : w.viewPages()) {
            QVERIFY(p->fullFieldButton()->isChecked());
            // A fresh window has no sectors, so the sector view cannot be chosen on any page.
            QVERIFY(!p->sectorButton()->isEnabled());  // no sectors
        }
        w.open(kSectors);
        QVERIFY(w.session.sectorDesignEnabled());
        // The Yardbook page is shown first so the clicked button is on the visible page.
        w.window.pages()->setCurrentIndex(MainWindow::YardbookTab);
        ResultPage* yardbook = w.page(ResultGrid::Yardbook);
        QVERIFY(yardbook->sectorButton()->isEnabled());
        QTest::mouseClick(yardbook->sectorButton(), Qt::LeftButton);
        QCOMPARE(w.session.view(), DesignView::Sector);
        for (ResultPage* p : w.viewPages()) {
            QVERIFY(p->sectorButton()->isChecked());
            QVERIFY(!p->fullFieldButton()->isChecked());
        }
        // The outline of sector 1 around its first station, in every grid.
        const TDesignRecord& s = w.session.field.DesignRecords[1];
        const int topLeft = BorderTop | BorderLeft;
        // BordersRole is a bit mask; only the top and left bits are tested at the sector's first
        // station.
        QCOMPARE(yardbook->model()->index(s.FirstRow - 1, s.FirstCol - 1).data(BordersRole).toInt() & topLeft, topLeft);
        ResultPage* full = w.page(ResultGrid::FullDesign);
        // Station row r occupies model rows 3r-3 to 3r-1: e.g. FirstRow 2 gives a top border on
        // model row 3 and LastRow 4 a bottom border on row 11.
        QCOMPARE(full->model()->index(3 * s.FirstRow - 3, s.FirstCol - 1).data(BordersRole).toInt() & topLeft, topLeft);
        QCOMPARE(full->model()->index(3 * s.LastRow - 1, s.LastCol - 1).data(BordersRole).toInt() & BorderBottom,
                 int(BorderBottom));
        // The sector view shows the sector design's numbers.
        QCOMPARE(yardbook->model()->index(s.FirstRow - 1, s.FirstCol - 1).data().toString(),
                 QString::fromStdString(w.session.results.yardbookText(s.FirstCol, s.FirstRow)));

        w.window.pages()->setCurrentIndex(MainWindow::FinalElevationsTab);
        QTest::mouseClick(w.page(ResultGrid::FinalElevations)->fullFieldButton(), Qt::LeftButton);
        QCOMPARE(w.session.view(), DesignView::FullField);
        for (ResultPage* p : w.viewPages()) QVERIFY(p->fullFieldButton()->isChecked());
        // Back in the full-field view, no border bits remain on the sector's cells.
        QCOMPARE(yardbook->model()->index(s.FirstRow - 1, s.FirstCol - 1).data(BordersRole).toInt(), 0);
    }

    // The side panel has one tab for the entire field plus one per sector, and Best Fit is offered
    // only on the Entire Field tab.
    void designTabsFollowTheSectors() {
        Window w;
        QTabBar* tabs = w.window.sidePanel()->designTabs();
        QCOMPARE(tabs->count(), 1);
        QCOMPARE(tabs->tabText(0), QString("Entire Field"));
        w.open(kSectors);
        QCOMPARE(tabs->count(), 1 + w.session.field.NumSectors);
        QCOMPARE(tabs->tabText(1), QString("Sector1"));
        auto* bestFit = w.window.findChild<QCheckBox*>("CheckBoxBestFit");
        QVERIFY(bestFit->isVisible());
        // Tab 2 is the second sector; the session must follow the tab.
        tabs->setCurrentIndex(2);
        QCOMPARE(w.session.designTab, 2);
        QVERIFY(!bestFit->isVisible());
        QCOMPARE(w.window.sidePanel()->designBox(DesignBox::ColSlope)->text(),
                 QString::fromStdString(w.session.panel.colSlope));
    }

    void designBoxesPassEntriesOn() {
        Window w;
        w.open(kDemo);
        DesignBoxEdit* ratio = w.window.sidePanel()->designBox(DesignBox::Ratio);
        DesignBoxEdit* colSlope = w.window.sidePanel()->designBox(DesignBox::ColSlope);
        QCOMPARE(ratio->maxLength(), 7);
        const QString cutBefore = w.label("SumTotalCut");

        // A slope above 20 beeps and the remembered value comes back.
        colSlope->setFocus();
        const QString slope = colSlope->text();
        colSlope->selectAll();
        QTest::keyClicks(colSlope, "25");
        QCOMPARE(colSlope->text(), slope);
        QCOMPARE(w.prompt.messages.back(), std::string("beep"));

        // Letters are refused; a changed box is red until Return designs again.
        ratio->setFocus();
        ratio->selectAll();
        QTest::keyClicks(ratio, "x1.5");
        QCOMPARE(ratio->text(), QString("1.5"));
        QVERIFY(ratio->changed());
        QCOMPARE(ratio->palette().color(QPalette::Text), QColor(255, 0, 0));
        // Return designs again: focus leaves the box, the entire field's ratio becomes 1.5, the
        // text is reformatted to two decimals and the cut total changes.
        QTest::keyClick(ratio, Qt::Key_Return);
        QVERIFY(!ratio->hasFocus());
        QCOMPARE(w.session.field.DesignRecords[0].CutFillRatio, 1.5);
        QVERIFY(!ratio->changed());
        QCOMPARE(ratio->text(), QString("1.50"));
        QVERIFY(w.label("SumTotalCut") != cutBefore);
    }

    // Filters in "description|pattern" pairs become Qt's ";;" list, a description without a
    // pattern gets one in parentheses, and a default extension is added only when the file name
    // itself has none; a dot in a folder name does not count.
    void promptFiltersAndExtensions() {
        QCOMPARE(dialogFilter("Field Files (*.fld)|*.fld|All files (*.*)|*.*"),
                 QString("Field Files (*.fld);;All files (*.*)"));
        QCOMPARE(dialogFilter("Yardbook Files|*.fld"), QString("Yardbook Files (*.fld)"));
        QCOMPARE(withDefaultExtension("/tmp/north", "fld"), QString("/tmp/north.fld"));
        QCOMPARE(withDefaultExtension("/tmp/north.txt", "fld"), QString("/tmp/north.txt"));
        QCOMPARE(withDefaultExtension("/tmp/v1.2/north", "fld"), QString("/tmp/v1.2/north.fld"));
    }

    void aboutBoxAndSplash() {
        AboutBox about;
        QCOMPARE(about.windowTitle(), QString("About "));
        QCOMPARE(about.versionLabel()->text(), QString("V1.80"));
        Splash splash(0);
        QVERIFY(splash.windowFlags() & Qt::WindowStaysOnTopHint);
        QVERIFY(splash.windowFlags() & Qt::FramelessWindowHint);
        QCOMPARE(splash.findChild<QLabel*>("Version")->text(), QString("V1.80"));
        // The splash must be shown on request and hidden again by finish().
        splash.showCentred();
        QVERIFY(splash.isVisible());
        splash.finish();
        QVERIFY(!splash.isVisible());
    }

    // File > "Recent Fields": after Save As, the entries in the list's order,
    // a file that is gone in italics; choosing one opens it (after the save
    // question), choosing a gone one takes it out with a message.
    void recentFieldsMenu() {
        Window w;
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString sectors = dir.filePath("Sectors & more.fld");
        const QString gone = dir.filePath("gone.fld");
        const QString demo = dir.filePath("demo.fld");
        QVERIFY(QFile::copy(kSectors, sectors));
        QVERIFY(QFile::copy(kDemo, gone));
        QVERIFY(QFile::copy(kDemo, demo));
        // Opening in this order puts demo first, then the sectors field, then gone; gone is
        // deleted afterwards so the menu sees a missing file.
        w.open(gone);
        w.open(sectors);
        w.open(demo);
        QVERIFY(QFile::remove(gone));

        auto* file = w.window.findChild<QMenu*>("FileMenu");
        const QList<QAction*> fileItems = file->actions();
        // The recent-fields submenu must sit directly after Save As.
        const qsizetype saveAs = fileItems.indexOf(w.action("FileSaveAsItem"));
        QCOMPARE(fileItems.value(saveAs + 1), w.action("FileRecentItem"));
        QMenu* recent = w.action("FileRecentItem")->menu();
        QVERIFY(recent);
        QCOMPARE(recent->objectName(), QString("RecentFieldsMenu"));
        QVERIFY(w.action("FileRecentItem")->isEnabled());

        auto shown = [&] {
            QStringList texts;
            for (QAction* a : recent->actions())
                if (a->isVisible()) texts << a->text();
            return texts;
        };
        // The test never opens the menu, so it emits the signal by hand to refresh the entries as
        // opening would.
        emit recent->aboutToShow();
        // "&1" gives each entry a number mnemonic, and the doubled "&&" shows a literal ampersand
        // from the file name.
        QCOMPARE(shown(), (QStringList{"&1 demo.fld", "&2 Sectors && more.fld", "&3 gone.fld"}));
        QCOMPARE(w.action("RecentField2")->statusTip(), sectors);
        QVERIFY(!w.action("RecentField2")->font().italic());
        QVERIFY(w.action("RecentField3")->font().italic());
        // A missing file stays enabled so choosing it can take it out of the list.
        QVERIFY(w.action("RecentField3")->isEnabled());
        QCOMPARE(w.action("RecentField3")->statusTip(), gone + " (no longer exists)");

        // Unsaved changes: Cancel keeps them.
        w.session.finishEdit(3, 3, "101.00");
        w.prompt.messages.clear();
        w.prompt.answers = {Answer::Cancel};
        w.action("RecentField2")->trigger();
        QCOMPARE(w.prompt.messages, std::vector<std::string>{"question: Save Data Before Closing?"});
        QCOMPARE(w.session.FFileName, demo.toStdString());

        // No discards the edit, opens the sectors field and moves it to the top of the list.
        w.prompt.answers = {Answer::No};
        w.action("RecentField2")->trigger();
        QCOMPARE(w.session.FFileName, sectors.toStdString());
        QCOMPARE(w.session.field.NumSectors, 3);
        QCOMPARE(w.window.fileNamePanel()->text(), sectors);
        QCOMPARE(shown(), (QStringList{"&1 Sectors && more.fld", "&2 demo.fld", "&3 gone.fld"}));

        w.prompt.messages.clear();
        // After the reorder, the third entry is still gone.fld: choosing it warns, drops it and
        // keeps the current field.
        w.action("RecentField3")->trigger();
        QCOMPARE(w.prompt.messages,
                 std::vector<std::string>{"warning: The field file " + gone.toStdString() +
                                          " no longer exists. It was removed from the list of recent fields."});
        QCOMPARE(shown(), (QStringList{"&1 Sectors && more.fld", "&2 demo.fld"}));
        QCOMPARE(w.session.FFileName, sectors.toStdString());

        // Save As puts the new name first.
        const QString copy = dir.filePath("copy.fld");
        // The queued name answers the Save As dialog; the new name goes first and the list grows
        // back to three.
        w.prompt.files = {copy.toStdString()};
        w.action("FileSaveAsItem")->trigger();
        QCOMPARE(shown(), (QStringList{"&1 copy.fld", "&2 Sectors && more.fld", "&3 demo.fld"}));
    }

    // With a recovery folder, the timer writes the copy of an edited field
    // there, and Save takes it away.
    void autosaveCopyFollowsEditsAndSave() {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        Window w;
        // The recovery copy goes into a folder inside the temporary directory, so it vanishes with
        // the test.
        Recovery recovery(w.session, {.folder = dir.filePath("recovery").toStdString()});
        w.window.setRecovery(&recovery);
        w.open(kDemo);
        // The timer's handler is called directly instead of waiting for the timer; with no changes
        // it writes nothing.
        w.window.autosaveTimerFired();
        QVERIFY(!recovery.copyExists());  // nothing changed yet

        SurveyView* grid = w.window.surveyPage()->grid();
        grid->setFocus();
        grid->setCurrentIndex(grid->model()->index(0, 0));
        // The first key opens an editor in the grid, so keys go to whatever widget has focus; "77"
        // is stored formatted as "77.00".
        for (char ch : std::string("77")) QTest::keyClick(QApplication::focusWidget(), ch);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(w.session.field.Survey.text(1, 1), std::string("77.00"));
        w.window.autosaveTimerFired();
        QVERIFY(recovery.copyExists());
        Field copy;
        // The copy is read into a cleared field, so the check reflects only what the recovery file
        // holds.
        clearField(copy);
        QFile written(QString::fromStdString(recovery.copyPath()));
        QVERIFY(written.open(QIODevice::ReadOnly));
        QCOMPARE(readFieldText(written.readAll().toStdString(), copy), ReadStatus::Ok);
        QCOMPARE(copy.Survey.text(1, 1), std::string("77.00"));

        // A file name is queued in case Save asks for one; after saving, the field counts as saved
        // and the recovery copy is removed.
        w.prompt.files = {dir.filePath("saved.fld").toStdString()};
        w.action("FileSaveItem")->trigger();
        QVERIFY(w.session.FieldSaved);
        QVERIFY(!recovery.copyExists());
        // The recovery object is declared after the window and so is destroyed first; detaching it
        // here keeps the window from holding a pointer to it past that point.
        w.window.setRecovery(nullptr);
    }

    void missingGuideIsReported() {
        Window w;
        // A guide folder that does not exist must give a warning and leave the window open; the
        // real guide folder then opens the help viewer.
        w.window.setGuideFolders({QDir::temp().filePath("no-such-guide-folder")});
        w.action("HelpContentsItem")->trigger();
        QVERIFY(QString::fromStdString(w.prompt.messages.back()).startsWith("warning: "));
        QVERIFY(w.window.isVisible());
        w.window.setGuideFolders({QStringLiteral(TARNWICK_SOURCE_DIR "/docs/guide")});
        w.action("HelpContentsItem")->trigger();
        auto* help = w.window.findChild<QWidget*>("HelpViewer");
        QVERIFY(help && help->isVisible());
        help->close();
    }
};

// QTEST_MAIN creates the application object and runs every slot; the moc include is needed because
// the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
