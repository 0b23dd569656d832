// A program killed outright: this test runs itself a second time as the
// "program" (the main window offscreen, with its recovery copies in a
// folder of the test's), types readings there, lets the autosave write its
// copy, types more, and kills it with SIGKILL. The next start offers the
// copy; Yes shows every reading typed before the autosave and none after.

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <cstdio>
#include <string>

#include "core/session/recovery.h"
#include "gui/field/survey_page.h"
#include "gui/field/survey_view.h"
#include "support/scripted_window.h"

using namespace tarnwick;
using namespace tarnwick::test;

namespace {

const char* const kBeforeCopy[] = {"101.25", "102.5", "99.75"};  // A1, B1, C1
const char* const kAfterCopy = "88";                             // D1, after the copy

void typeInto(ScriptedWindow& w, int col, const char* reading) {
    SurveyView* grid = w.window.surveyPage()->grid();
    grid->setFocus();
    grid->setCurrentIndex(grid->model()->index(0, col - 1));
    // Each key goes where a surveyor's would: the first one opens the editor.
    for (const char* ch = reading; *ch; ++ch) QTest::keyClick(QApplication::focusWidget(), *ch);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
}

// The killed program: recovery folder and field file from the command line.
int runProgram(const QString& folder, const QString& field) {
    ScriptedWindow w;
    Recovery recovery(w.session, {.folder = folder.toStdString()});
    w.window.setRecovery(&recovery);
    w.open(field);
    for (int c = 0; c < 3; ++c) typeInto(w, c + 1, kBeforeCopy[c]);
    w.window.autosaveTimerFired();
    if (!recovery.copyExists()) return 2;
    typeInto(w, 4, kAfterCopy);
    std::puts("copy written");
    std::fflush(stdout);
    return QApplication::exec();  // until killed
}

}  // namespace

class RecoveryProcessTest : public QObject {
    Q_OBJECT

private slots:
    void killedProgramIsRecoveredUpToItsLastCopy() {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString folder = dir.filePath("recovery");
        const QString field = dir.filePath("north.fld");
        QVERIFY(QFile::copy(TARNWICK_TEST_DATA "/reference/small-6x5.fld", field));
        QFile::setPermissions(field, QFile::ReadOwner | QFile::WriteOwner);

        QProcess program;
        program.start(QCoreApplication::applicationFilePath(), {"--program", folder, field});
        QVERIFY(program.waitForStarted());
        QVERIFY(program.waitForReadyRead(60000));
        QCOMPARE(program.readLine().trimmed(), QByteArray("copy written"));
        program.kill();  // SIGKILL: no clean exit, the copy stays
        QVERIFY(program.waitForFinished());
        QCOMPARE(program.exitStatus(), QProcess::CrashExit);

        ScriptedWindow w;
        Recovery recovery(w.session, {.folder = folder.toStdString()});
        w.prompt.answers = {Answer::Yes};
        QVERIFY(recovery.offerLeftovers());
        QCOMPARE(w.prompt.messages.size(), std::size_t(1));
        QVERIFY(QString::fromStdString(w.prompt.messages[0])
                    .startsWith("question: Tarnwick did not close normally. Recover the field " + field + " from "));
        QCOMPARE(w.session.FFileName, field.toStdString());
        QVERIFY(!w.session.FieldSaved);
        QCOMPARE(w.session.field.Survey.text(1, 1), std::string("101.25"));
        QCOMPARE(w.session.field.Survey.text(2, 1), std::string("102.50"));
        QCOMPARE(w.session.field.Survey.text(3, 1), std::string("99.75"));
        QVERIFY(w.session.field.Survey.text(4, 1) != std::string("88.00"));  // typed after the copy

        // A clean exit leaves no copy behind.
        recovery.cleanExit();
        QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList());
    }
};

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() == 4 && args[1] == QLatin1String("--program")) return runProgram(args[2], args[3]);
    RecoveryProcessTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "recovery_process_test.moc"
