// Survey files in and out of the window: the File menu's imports and
// exports, the ": Export File" button, and the command-line export mode that
// an AGPS system starts the program in ("agps SPACING FILE.nez").

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QToolBar>
#include <QtTest>
#include <memory>

#include "core/session/session.h"
#include "gui/field/survey_model.h"
#include "gui/field/survey_page.h"
#include "gui/shell/gui_prompt.h"
#include "gui/shell/main_window.h"
#include "support/scripted_prompt.h"
#include "support/scripted_window.h"

using namespace tarnwick;
using namespace tarnwick::test;

namespace {

// The demo field from the source tree; the round-trip test expects its exports to hold 30 x 40
// station lines, or 40 row lines, and more than 100 stations.
const QString kDemo = QStringLiteral(TARNWICK_SOURCE_DIR "/examples/demo.fld");

// QVERIFY and QCOMPARE return only from this helper, so a failed write is recorded but the caller
// goes on.
void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(bytes), bytes.size());
}

QByteArray readFile(const QString& path) {
    QFile f(path);
    // A file that cannot be opened gives empty bytes, which crLfLines turns into an empty list, so
    // a missing export fails on the line count.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Lines of a file whose lines end in CR LF; empty when one does not.
QStringList crLfLines(const QByteArray& bytes) {
    // A last line without CR LF makes the whole file count as not CR LF.
    if (!bytes.endsWith("\r\n")) return {};
    QStringList lines = QString::fromLatin1(bytes).split(QStringLiteral("\r\n"));
    // Splitting "a\r\nb\r\n" gives "a", "b" and a trailing empty string, which is dropped here to
    // leave 2 lines.
    lines.removeLast();
    for (const QString& l : lines)
        if (l.contains(QLatin1Char('\n')) || l.contains(QLatin1Char('\r'))) return {};
    return lines;
}

// An AGPS point file as a GPS receiver writes it: 4 x 4 points on a 50-unit
// grid, northings 5000..5150, eastings 2000..2150, the top row first. The
// ground is not a plane, so the design differs from the readings.
QByteArray agpsPoints() {
    QByteArray out = "*slopes: 0.000 0.000\r\n";
    int k = 0;
    // Northing runs from 5150 down to 5000 and easting from 2000 up to 2150, so the points come a
    // row at a time, top row first, numbered 1 to 16.
    for (int north = 5150; north >= 5000; north -= 50)
        for (int east = 2000; east <= 2150; east += 50) {
            // r and c count rows and columns from 0; the diagonal bump of 0.3 keeps the ground
            // from being a plane, so r=0, c=0 gives 100.361, r=0, c=3 gives 99.941 and r=3, c=3
            // gives 100.541.
            const int r = (5150 - north) / 50, c = (east - 2000) / 50;
            const double z = 100.061 + 0.1 * r - 0.04 * c + (r == c ? 0.3 : 0.0);
            // The point number is zero-padded to five digits, six blanks separate the fields,
            // northing and easting carry ".000" and the height three decimals.
            out += QStringLiteral("%1      %2.000      %3.000      %4\r\n")
                       .arg(++k, 5, 10, QLatin1Char('0'))
                       .arg(north)
                       .arg(east)
                       .arg(z, 0, 'f', 3)
                       .toLatin1();
        }
    return out;
}

// The program's own prompt for its end (the main window closes), with every
// message, question and file choice answered from a script instead of a box.
class ExportModePrompt : public GuiPrompt {
public:
    // Records every message, question and file choice as text and serves the scripted answers and
    // files.
    ScriptedPrompt script;
    // Counts calls to endProgram, so the tests can tell the program ended exactly once.
    int ends = 0;

    void error(const std::string& t) override { script.error(t); }
    void warning(const std::string& t) override { script.warning(t); }
    void information(const std::string& t) override { script.information(t); }
    bool confirm(const std::string& t) override { return script.confirm(t); }
    Answer confirmOrCancel(const std::string& t) override { return script.confirmOrCancel(t); }
    void beep() override { script.beep(); }
    std::optional<std::string> chooseOpenFile(const FileChoice& c) override { return script.chooseOpenFile(c); }
    std::optional<std::string> chooseSaveFile(const FileChoice& c) override { return script.chooseSaveFile(c); }
    // The call is counted before the base does its own ending, which the endProgram test shows
    // closes the main window once the running command has returned.
    void endProgram() override {
        ++ends;
        GuiPrompt::endProgram();
    }
};

// The main window started as the program starts it: the arguments are in
// the session before the window is made, then it is shown and activated.
struct StartedWindow {
    // Declared before session, which is built with a reference to it, and before the window, so
    // members are built in this order.
    ExportModePrompt prompt;
    Session session{prompt};
    std::unique_ptr<MainWindow> window;

    explicit StartedWindow(const QStringList& args) {
        // The arguments go into the session before the window is constructed, so the window's
        // start-up sees them as the program's command line.
        for (const QString& a : args) session.commandLine.push_back(a.toStdString());
        window = std::make_unique<MainWindow>(session);
        prompt.setParentWidget(window.get());
        window->show();
        // Waiting for exposure gives start-up work that runs once the window is shown a real
        // window to act on.
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        QApplication::setActiveWindow(window.get());
    }
    // The export button is found by its object name, the same name the import tests look up
    // through ScriptedWindow.
    QAction* exportButton() const { return window->findChild<QAction*>(QStringLiteral("ExportFileButton")); }
    // The tool button that shows the action on the menu's tool bar; it is null if the action is
    // not on the bar.
    QWidget* exportToolButton() const { return window->menu()->toolBar()->widgetForAction(exportButton()); }
    const std::vector<std::string>& messages() const { return prompt.script.messages; }
};

// Takes every cell's text up to the largest field size, row by row, so two snapshots compare equal
// only if no cell changed, even outside the current field.
std::vector<std::string> surveyTexts(const Session& s) {
    std::vector<std::string> texts;
    for (int r = 1; r <= kMaxStationRows; ++r)
        for (int c = 1; c <= kMaxStationCols; ++c) texts.push_back(s.field.Survey.text(c, r));
    return texts;
}

// After the program ends no window may still be shown, not even a message box.
bool anyTopLevelWindowShown() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible()) return true;
    return false;
}

}  // namespace

class ExchangeTest : public QObject {
    Q_OBJECT

private slots:
    void agpsSystemStartsImportsExportsAndEnds() {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QString nez = folder.filePath(QStringLiteral("north40.nez"));
        const QString fbg = folder.filePath(QStringLiteral("north40.FBG"));
        writeFile(nez, agpsPoints());

        StartedWindow w({QStringLiteral("agps"), QStringLiteral("50"), nez});
        // The import runs after start-up, so the test waits for the button instead of checking it
        // at once.
        QTRY_VERIFY(w.exportButton()->isVisible());
        QTRY_VERIFY(w.exportToolButton() && w.exportToolButton()->isVisible());
        QCOMPARE(w.exportButton()->text(), QString(": Export File"));
        // At the end of the tool bar, after the separator and the laser panel.
        const QList<QAction*> onBar = w.window->menu()->toolBar()->actions();
        QCOMPARE(onBar.last(), w.exportButton());
        // Two actions before the last is a separator; the laser panel sits between it and the
        // button.
        QVERIFY(onBar[onBar.size() - 3]->isSeparator());
        QVERIFY(w.messages().empty());
        // The points are on the Survey page: the top row holds the largest
        // northing, column A the smallest easting.
        QCOMPARE(w.window->pages()->currentIndex(), int(MainWindow::SurveyTab));
        SurveyModel* model = w.window->surveyPage()->model();
        // Row 0, column 0 is A1, the point with the largest northing and smallest easting,
        // 100.361, shown to two decimals.
        QCOMPARE(model->data(model->index(0, 0), Qt::DisplayRole).toString(), QString("100.36"));  // 100.361
        QCOMPARE(model->data(model->index(0, 3), Qt::DisplayRole).toString(), QString("99.94"));   // 99.941
        QCOMPARE(model->data(model->index(3, 3), Qt::DisplayRole).toString(), QString("100.54"));  // 100.541
        QCOMPARE(w.session.field.NumCols, 4);
        QCOMPARE(w.session.field.NumRows, 4);
        // Nothing is written before the button is pressed.
        QVERIFY(!QFile::exists(fbg));

        // Pressing the button writes the file beside the .nez with the same base name and ends the
        // program once, with no message and no window left open.
        w.exportButton()->trigger();
        QTRY_VERIFY(!w.window->isVisible());
        QCOMPARE(w.prompt.ends, 1);
        QVERIFY(w.messages().empty());
        QVERIFY(!anyTopLevelWindowShown());

        const QStringList lines = crLfLines(readFile(fbg));
        // A slopes header and one line per point, 16 in all.
        QCOMPARE(lines.size(), 1 + 16);
        QVERIFY2(
            QRegularExpression(QStringLiteral("^\\*slopes: -?\\d+\\.\\d+ -?\\d+\\.\\d+$")).match(lines[0]).hasMatch(),
            qPrintable(lines[0]));
        const QRegularExpression point(
            QStringLiteral("^(\\d{5})      (\\d+)\\.000      (\\d+)\\.000        (-?\\d+\\.\\d{3})$"));
        const QRegularExpressionMatch first = point.match(lines[1]);
        QVERIFY2(first.hasMatch(), qPrintable(lines[1]));
        QCOMPARE(first.captured(1), QString("00001"));
        QCOMPARE(first.captured(2), QString("5150"));
        QCOMPARE(first.captured(3), QString("2000"));
        // The design's new elevation, not the reading.
        const double designed = w.session.field.station(1, 1)->FullNE;
        QVERIFY(qAbs(first.captured(4).toDouble() - designed) <= 0.0005);
        QVERIFY(qAbs(designed - 100.361) > 0.01);
        const QRegularExpressionMatch last = point.match(lines[16]);
        QVERIFY2(last.hasMatch(), qPrintable(lines[16]));
        QCOMPARE(last.captured(1), QString("00016"));
        QCOMPARE(last.captured(2), QString("5000"));
        QCOMPARE(last.captured(3), QString("2150"));
    }

    // Only the lowercase first argument starts the export mode; these rows try other cases.
    void exportModeOnlyFromLowerCaseAgps_data() {
        QTest::addColumn<QString>("first");
        QTest::newRow("AGPS") << QStringLiteral("AGPS");
        QTest::newRow("Agps") << QStringLiteral("Agps");
    }
    void exportModeOnlyFromLowerCaseAgps() {
        QFETCH(QString, first);
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QString nez = folder.filePath(QStringLiteral("north40.nez"));
        writeFile(nez, agpsPoints());

        StartedWindow w({first, QStringLiteral("50"), nez});
        // The wait gives start-up time to import or end the program by mistake, which would then
        // show in the checks below.
        QTest::qWait(100);
        QVERIFY(w.window->isVisible());
        QVERIFY(!w.exportButton()->isVisible());
        QVERIFY(!w.session.exportMode);
        // No import took place: the field is empty and keeps the name Untitled.
        QCOMPARE(w.session.field.NumStations, 0);
        QCOMPARE(w.session.FFileName, std::string("Untitled"));
        QVERIFY(w.messages().empty());
        QCOMPARE(w.prompt.ends, 0);
        // Closing asks as always.
        w.prompt.script.answers = {Answer::No};
        QVERIFY(!w.window->close());
        QCOMPARE(w.messages().back(), std::string("question: Exit Tarnwick?"));
    }

    // Empty strings count as missing arguments, while a file that does not exist gives its own
    // message.
    void exportModeChecksEndTheProgram_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("message");
        const QString notEnough = QStringLiteral("Not enough Command Line parameters");
        QTest::newRow("agps alone") << QStringList{"agps"} << notEnough;
        QTest::newRow("no file") << QStringList{"agps", "100"} << notEnough;
        QTest::newRow("empty file name") << QStringList{"agps", "100", ""} << notEnough;
        QTest::newRow("empty spacing") << QStringList{"agps", "", "north40.nez"} << notEnough;
        QTest::newRow("missing file") << QStringList{"agps", "50", "/nonexistent/north40.nez"}
                                      << QStringLiteral("Data File not Found");
    }
    void exportModeChecksEndTheProgram() {
        QFETCH(QStringList, args);
        QFETCH(QString, message);
        StartedWindow w(args);
        QTRY_VERIFY(!w.window->isVisible());
        QCOMPARE(w.prompt.ends, 1);
        // Every failed check beeps, shows one error and then ends the program without importing
        // anything.
        QCOMPARE(w.messages(), (std::vector<std::string>{"beep", "error: " + message.toStdString()}));
        QVERIFY(!w.exportButton()->isVisible());
        QCOMPARE(w.session.FFileName, std::string("Untitled"));
        QVERIFY(!anyTopLevelWindowShown());
    }

    void endProgramClosesTheMainWindowAfterTheCommand() {
        ExportModePrompt prompt;
        Session session(prompt);
        MainWindow window(session);
        prompt.setParentWidget(&window);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        session.exportMode = true;
        // The base endProgram is called directly, so ends stays 0 and only the closing itself is
        // checked.
        prompt.GuiPrompt::endProgram();
        // Not while the command that asked is still running.
        QVERIFY(window.isVisible());
        // QTRY_VERIFY runs the event loop, where the deferred close finally happens.
        QTRY_VERIFY(!window.isVisible());
        QVERIFY(prompt.script.messages.empty());  // no close questions in the export mode
    }

    void importsReplaceTheField_data() {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QByteArray>("bytes");
        // Each file holds A1 100.12, B1 100.34, A2 100.51, B2 100.47.
        const QByteArray controlBox =
            " PT0001    100.51\r\n PT0002    100.12\r\n \r\n PT0003    100.34\r\n"
            " PT0004    100.47\r\n";
        QTest::newRow("generic") << "ImportGenericItem"
                                 << "survey.xyz"
                                 << QByteArray("50,150,100.12\r\n150,150,100.34\r\n50,50,100.51\r\n150,50,100.47\r\n");
        QTest::newRow("csv") << "ImportCsvItem"
                             << "survey.csv" << QByteArray("100.12,100.34,\r\n100.51,100.47,\r\n\r\n");
        QTest::newRow("laser-tech") << "ImportLaserTechItem"
                                    << "survey.txt" << controlBox;
        QTest::newRow("agl") << "ImportAglItem"
                             << "survey.txt" << controlBox;
        QTest::newRow("agps") << "ImportAgpsItem"
                              << "survey.nez"
                              << QByteArray(
                                     "*slopes: 0.000 0.000\r\n1 5100 2000 100.12\r\n2\t5100\t2100 100.34\r\n"
                                     "3 5000.0001 2000 100.51\r\n4 5000 2100 100.47\r\n");
    }
    void importsReplaceTheField() {
        QFETCH(QString, item);
        QFETCH(QString, fileName);
        QFETCH(QByteArray, bytes);
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QString path = folder.filePath(fileName);
        writeFile(path, bytes);

        ScriptedWindow w;
        w.open(kDemo);
        QVERIFY(w.action(qPrintable(item))->isEnabled());
        // Yes to the format's question, No to saving the field on screen.
        w.prompt.answers = {Answer::Yes, Answer::No};
        w.prompt.files = {path.toStdString()};
        w.action(qPrintable(item))->trigger();

        // The one scripted file has been taken, so exactly one file dialog was shown.
        QVERIFY(w.prompt.files.empty());
        QVERIFY(w.prompt.messages[0].starts_with("question: "));
        // Only questions were asked, never an error or a warning.
        for (const std::string& m : w.prompt.messages) QVERIFY2(m.starts_with("question: "), m.c_str());
        QCOMPARE(w.session.field.NumCols, 2);
        QCOMPARE(w.session.field.NumRows, 2);
        SurveyModel* model = w.window.surveyPage()->model();
        const QStringList expected{"100.12", "100.34", "100.51", "100.47"};
        // i / 2 is the model row and i % 2 the column, matching the order of expected.
        for (int i = 0; i < 4; ++i)
            QCOMPARE(model->data(model->index(i / 2, i % 2), Qt::DisplayRole).toString(), expected[i]);
        // Column 3 of the demo field is empty afterwards: the import replaces the field, it does
        // not merge into it.
        QCOMPARE(w.session.field.Survey.text(3, 1), std::string());
        // The field takes the import's folder and base name with .fld, completeBaseName keeping
        // everything before the last dot.
        const QString named = QFileInfo(path).path() + QLatin1Char('/') + QFileInfo(path).completeBaseName() + ".fld";
        QCOMPARE(QString::fromStdString(w.session.FFileName), named);
        QCOMPARE(w.window.fileNamePanel()->text(), named);
        QVERIFY(!w.session.FieldSaved);
        // Only the command-line export mode shows the export button.
        QVERIFY(!w.action("ExportFileButton")->isVisible());
    }

    void importOverUnsavedChangesAsksFirst_data() {
        QTest::addColumn<QString>("item");
        for (const char* item :
             {"ImportGenericItem", "ImportCsvItem", "ImportLaserTechItem", "ImportAglItem", "ImportAgpsItem"})
            QTest::newRow(item) << QString::fromLatin1(item);
    }
    void importOverUnsavedChangesAsksFirst() {
        QFETCH(QString, item);
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QString path = folder.filePath(QStringLiteral("survey.csv"));
        writeFile(path, "100.12,100.34,\r\n100.51,100.47,\r\n");

        ScriptedWindow w;
        w.open(kDemo);
        // Editing A1 marks the field unsaved, so the import must ask about saving.
        QCOMPARE(w.session.finishEdit(1, 1, "101.5"), EditOutcome::Accepted);
        QVERIFY(!w.session.FieldSaved);
        const std::vector<std::string> before = surveyTexts(w.session);
        const std::string name = w.session.FFileName;

        // Yes to the format's question, Cancel to saving, which must stop the import before its
        // file dialog.
        w.prompt.answers = {Answer::Yes, Answer::Cancel};
        w.prompt.files = {path.toStdString()};
        w.action(qPrintable(item))->trigger();

        QCOMPARE(w.prompt.messages.size(), size_t(2));
        QVERIFY(w.prompt.messages[0].starts_with("question: "));
        QCOMPARE(w.prompt.messages[1], std::string("question: Save Data Before Closing?"));
        QCOMPARE(w.prompt.files.size(), size_t(1));  // no file dialog after Cancel
        // After Cancel every cell, the file name and its panel are as before the import.
        QVERIFY(surveyTexts(w.session) == before);
        QCOMPARE(w.session.field.Survey.text(1, 1), std::string("101.50"));
        QCOMPARE(w.session.FFileName, name);
        QCOMPARE(w.window.fileNamePanel()->text(), QString::fromStdString(name));
        QVERIFY(!w.session.FieldSaved);
    }

    void exportedReadingsImportBack_data() {
        QTest::addColumn<QString>("exportItem");
        QTest::addColumn<QString>("importItem");
        QTest::addColumn<QString>("fileName");
        QTest::newRow("generic") << "ExportGenericItem"
                                 << "ImportGenericItem"
                                 << "demo.xyz";
        QTest::newRow("csv") << "ExportCsvItem"
                             << "ImportCsvItem"
                             << "demo.CSV";
    }
    void exportedReadingsImportBack() {
        QFETCH(QString, exportItem);
        QFETCH(QString, importItem);
        QFETCH(QString, fileName);
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QString path = folder.filePath(fileName);

        ScriptedWindow w;
        w.open(kDemo);
        const std::vector<std::string> readings = surveyTexts(w.session);
        const int stations = w.session.field.NumStations;
        QVERIFY(stations > 100);

        w.prompt.files = {path.toStdString()};
        w.action(qPrintable(exportItem))->trigger();
        QVERIFY(w.prompt.messages.empty());
        // The generic format writes one line per station and the CSV one line per row.
        QCOMPARE(crLfLines(readFile(path)).size(),
                 exportItem == "ExportGenericItem" ? 30 * 40 : 40);  // a line per station, or per row

        w.prompt.answers = {Answer::Yes, Answer::No};
        w.prompt.files = {path.toStdString()};
        w.action(qPrintable(importItem))->trigger();
        QVERIFY(w.prompt.files.empty());
        for (const std::string& m : w.prompt.messages) QVERIFY2(m.starts_with("question: "), m.c_str());
        // Reading the export back gives every cell's text and the station count unchanged, and the
        // field is named after the exported file.
        QVERIFY(surveyTexts(w.session) == readings);
        QCOMPARE(w.session.field.NumStations, stations);
        QCOMPARE(QFileInfo(QString::fromStdString(w.session.FFileName)).fileName(),
                 QFileInfo(path).completeBaseName() + ".fld");
    }

    void agpsExportFromTheMenu() {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QString path = folder.filePath(QStringLiteral("demo.FBG"));

        ScriptedWindow w;
        w.open(kDemo);
        w.prompt.answers = {Answer::Yes};
        w.prompt.files = {path.toStdString()};
        w.action("ExportAgpsItem")->trigger();
        // The export asks one question and no other message follows.
        QCOMPARE(w.prompt.messages, (std::vector<std::string>{"question: This saves an AGPS .FBG grid formatted "
                                                              "Data File \rof proposed elevations. Continue?"}));
        const QStringList lines = crLfLines(readFile(path));
        QCOMPARE(lines.value(0),
                 QString::fromStdString("*slopes: " + w.session.panel.colSlope + " " + w.session.panel.rowSlope));
        // A field without a reference point counts its northings down from
        // rows x spacing and its eastings up from the column spacing.
        QCOMPARE(lines.size(), 1 + w.session.field.NumStations);
        QVERIFY2(lines.value(1).startsWith("00003      4000.000      300.000        "), qPrintable(lines.value(1)));
        // The window goes on outside the export mode.
        QTest::qWait(50);
        QVERIFY(w.window.isVisible());
    }
};

// QTEST_MAIN builds the QApplication and runs every private slot as a test; the moc include is
// needed because the Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(ExchangeTest)
#include "exchange_test.moc"
