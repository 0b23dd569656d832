// Survey files in and out of the window: the File menu's imports and
// exports.

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QTemporaryDir>
#include <QtTest>

#include "core/session/session.h"
#include "gui/field/survey_model.h"
#include "gui/field/survey_page.h"
#include "gui/shell/main_window.h"
#include "support/scripted_prompt.h"
#include "support/scripted_window.h"

using namespace tarnwick;
using namespace tarnwick::test;

namespace {

const QString kDemo = QStringLiteral(TARNWICK_SOURCE_DIR "/examples/demo.fld");

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(bytes), bytes.size());
}

QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Lines of a file whose lines end in CR LF; empty when one does not.
QStringList crLfLines(const QByteArray& bytes) {
    if (!bytes.endsWith("\r\n")) return {};
    QStringList lines = QString::fromLatin1(bytes).split(QStringLiteral("\r\n"));
    lines.removeLast();
    for (const QString& l : lines)
        if (l.contains(QLatin1Char('\n')) || l.contains(QLatin1Char('\r'))) return {};
    return lines;
}

std::vector<std::string> surveyTexts(const Session& s) {
    std::vector<std::string> texts;
    for (int r = 1; r <= kMaxStationRows; ++r)
        for (int c = 1; c <= kMaxStationCols; ++c) texts.push_back(s.field.Survey.text(c, r));
    return texts;
}

}  // namespace

class ExchangeTest : public QObject {
    Q_OBJECT

private slots:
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

        QVERIFY(w.prompt.files.empty());
        QVERIFY(w.prompt.messages[0].starts_with("question: "));
        for (const std::string& m : w.prompt.messages) QVERIFY2(m.starts_with("question: "), m.c_str());
        QCOMPARE(w.session.field.NumCols, 2);
        QCOMPARE(w.session.field.NumRows, 2);
        SurveyModel* model = w.window.surveyPage()->model();
        const QStringList expected{"100.12", "100.34", "100.51", "100.47"};
        for (int i = 0; i < 4; ++i)
            QCOMPARE(model->data(model->index(i / 2, i % 2), Qt::DisplayRole).toString(), expected[i]);
        QCOMPARE(w.session.field.Survey.text(3, 1), std::string());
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
        QCOMPARE(w.session.finishEdit(1, 1, "101.5"), EditOutcome::Accepted);
        QVERIFY(!w.session.FieldSaved);
        const std::vector<std::string> before = surveyTexts(w.session);
        const std::string name = w.session.FFileName;

        w.prompt.answers = {Answer::Yes, Answer::Cancel};
        w.prompt.files = {path.toStdString()};
        w.action(qPrintable(item))->trigger();

        QCOMPARE(w.prompt.messages.size(), size_t(2));
        QVERIFY(w.prompt.messages[0].starts_with("question: "));
        QCOMPARE(w.prompt.messages[1], std::string("question: Save Data Before Closing?"));
        QCOMPARE(w.prompt.files.size(), size_t(1));  // no file dialog after Cancel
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
        QCOMPARE(crLfLines(readFile(path)).size(),
                 exportItem == "ExportGenericItem" ? 30 * 40 : 40);  // a line per station, or per row

        w.prompt.answers = {Answer::Yes, Answer::No};
        w.prompt.files = {path.toStdString()};
        w.action(qPrintable(importItem))->trigger();
        QVERIFY(w.prompt.files.empty());
        for (const std::string& m : w.prompt.messages) QVERIFY2(m.starts_with("question: "), m.c_str());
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

QTEST_MAIN(ExchangeTest)
#include "exchange_test.moc"
