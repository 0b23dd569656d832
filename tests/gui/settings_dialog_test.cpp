// The settings file on disk and the "Data Preferences" dialog.

#include <unistd.h>

#include <algorithm>

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include "gui/files/ini_settings_store.h"
#include "gui/files/preferences_dialog.h"
#include "core/files/recent_fields.h"
#include "core/files/settings.h"
#include "core/session/session.h"
#include "support/scripted_prompt.h"

using namespace tarnwick;

namespace {

// Reads the whole file. A file that cannot be opened reads as an empty array, so comparing it with
// non-empty expected content fails instead of passing by accident.
QByteArray fileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// True only when the file opened for writing and every byte went in. QIODevice::WriteOnly
// truncates any old content first. The callers wrap it in QVERIFY, so a failed setup stops the
// test.
bool writeBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// Values the round trip can tell apart from the defaults, for example RowGrid 50 against the
// default 100. The header lines carry commas, a semicolon, quotes, an equals sign, an at sign, a
// non-ASCII letter and an empty fourth line, so reading them back shows each one survives the INI
// file.
Settings unusualSettings() {
    Settings s;
    s.elevations = false;
    s.rowGrid = "50";
    s.colGrid = "25";
    s.ratio = "1.40";
    s.yards = false;
    s.headerLines = {"Smith, Sons & Co.", "@home; \"quoted\" = yes", "Müller Agrar", ""};
    s.mast = 2;
    s.add = "-0.35";
    s.com = 0;
    return s;
}

}  // namespace

// Each slot makes its own temporary folder or its own Preferences and dialog, so the slots share
// no state.
class SettingsDialogTest : public QObject {
    Q_OBJECT
private slots:
    void defaultPathIsInTheConfigFolder();
    void roundTripCreatesTheFolder();
    void handWrittenFileKeepsItsOtherKeys();
    void failedWriteLeavesTheOldFile();
    void recentFieldsKeptInTheFile();
    void metersShowThirtyAndMeters();
    void rowChoiceFollowsIntoColumnBox();
    void ratioBoxTakesTypingAndEnterMovesOn();
};

// The expected path is built from XDG_CONFIG_HOME, so the check is skipped without it. With the
// variable set to /cfg, the default must be /cfg/tarnwick/tvk.ini, and a store built without a
// path must use that default.
void SettingsDialogTest::defaultPathIsInTheConfigFolder() {
    const QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (config.isEmpty()) QSKIP("XDG_CONFIG_HOME is not set");
    QCOMPARE(IniSettingsStore::defaultPath(), QDir(config).absoluteFilePath("tarnwick/tvk.ini"));
    QCOMPARE(IniSettingsStore().path(), IniSettingsStore::defaultPath());
}

// Neither config nor config/tarnwick exists yet, so the write itself must create both folders.
void SettingsDialogTest::roundTripCreatesTheFolder() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath("config/tarnwick/tvk.ini");
    IniSettingsStore store(path);

    // No file: the defaults.
    QCOMPARE(readSettings(store).rowGrid, std::string("100"));
    // The store reports the key absent, so the 100 above is readSettings' default and not a value
    // read from a file.
    QVERIFY(!store.value("Options", "RowGrid"));

    const Settings s = unusualSettings();
    QVERIFY(store.write(settingsEntries(s)));
    QVERIFY(QFile::exists(path));
    const QByteArray text = fileBytes(path);
    // QVERIFY2 names the line that is missing from the raw text.
    for (const char* line :
         {"[Options]", "elevations=0", "RowGrid=50", "Yards=0", "[Header]", "[serial]", "Mast=2", "add=-0.35", "Com=0"})
        QVERIFY2(text.contains(line), line);

    // A fresh store on the same path, so every value below comes from the file, not from anything
    // the first store kept.
    const Settings back = readSettings(IniSettingsStore(path));
    QCOMPARE(back.elevations, s.elevations);
    QCOMPARE(back.rowGrid, s.rowGrid);
    QCOMPARE(back.colGrid, s.colGrid);
    QCOMPARE(back.ratio, s.ratio);
    QCOMPARE(back.yards, s.yards);
    // The loop indexes back.headerLines by s's size, so the read must return at least four lines,
    // including the empty one.
    for (size_t i = 0; i < s.headerLines.size(); ++i) QCOMPARE(back.headerLines[i], s.headerLines[i]);
    QCOMPARE(back.mast, s.mast);
    QCOMPARE(back.add, s.add);
    QCOMPARE(back.com, s.com);

    // Writing again replaces the values and leaves no temporary file behind.
    QVERIFY(store.write(settingsEntries(Settings{})));
    // RowGrid back at 100 shows the second write replaced the file's values.
    QCOMPARE(readSettings(store).rowGrid, std::string("100"));
    // A listing of only tvk.ini shows no temporary or backup file was left beside it.
    QCOMPARE(QDir(dir.filePath("config/tarnwick")).entryList(QDir::Files), QStringList{"tvk.ini"});
}

void SettingsDialogTest::handWrittenFileKeepsItsOtherKeys() {
    QTemporaryDir dir;
    const QString path = dir.filePath("tvk.ini");
    QVERIFY(writeBytes(path,
                       "[Options]\r\nRowGrid=25\r\nYards=0\r\n[Header]\r\nLine2=Smith, Sons\r\n"
                       "[Other]\r\nkept=yes\r\n"));
    IniSettingsStore store(path);
    // Keys absent from the file fall back to defaults, so ColGrid reads 100. RowGrid 25 and Yards
    // 0 come from the CRLF file. Line2 lands in headerLines[1].
    const Settings s = readSettings(store);
    QCOMPARE(s.rowGrid, std::string("25"));
    QCOMPARE(s.yards, false);
    QCOMPARE(s.colGrid, std::string("100"));
    QCOMPARE(s.headerLines[1], std::string("Smith, Sons"));

    // Writing the settings back must keep [Other] kept=yes, a key the settings themselves do not
    // hold.
    QVERIFY(store.write(settingsEntries(s)));
    QCOMPARE(store.value("Other", "kept").value_or(""), std::string("yes"));
    QCOMPARE(readSettings(store).headerLines[1], std::string("Smith, Sons"));

    // A file with lines QSettings cannot parse is still replaced.
    QVERIFY(writeBytes(path, "[Options\r\nnot a key\r\n"));
    // The malformed file, whose [Options lacks its closing bracket, must not block the write.
    // Reading RowGrid 50 afterwards shows unusualSettings replaced it.
    QVERIFY(store.write(settingsEntries(unusualSettings())));
    QCOMPARE(readSettings(store).rowGrid, std::string("50"));
}

void SettingsDialogTest::failedWriteLeavesTheOldFile() {
    QTemporaryDir dir;
    // A folder that cannot be made: its parent is a file.
    QVERIFY(writeBytes(dir.filePath("plain"), "x"));
    // mkpath cannot make a folder below a plain file, so write must report false.
    QVERIFY(!IniSettingsStore(dir.filePath("plain/tarnwick/tvk.ini")).write(settingsEntries(Settings{})));

    // Root ignores owner permissions, so the cases below would be written. The check above still
    // runs as root.
    if (geteuid() == 0) QSKIP("root writes into read-only folders and files");
    const QByteArray old = "[Options]\nRowGrid=25\n";
    struct Case {
        const char* name;
        QFile::Permissions folder;
        QFile::Permissions file;
    };
    // The folder keeps its execute bit in every case, so the file inside stays reachable and the
    // folder stays listable.
    const QFile::Permissions rw = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
    // The first case keeps the file writable but forbids new files in the folder. The second lets
    // the folder take new files but makes tvk.ini read-only.
    const Case cases[] = {
        {"read-only folder", QFile::ReadOwner | QFile::ExeOwner, QFile::ReadOwner | QFile::WriteOwner},
        {"read-only file", rw, QFile::ReadOwner},
    };
    for (const Case& c : cases) {
        const QString folder = dir.filePath(c.name);
        QVERIFY(QDir().mkpath(folder));
        const QString path = folder + "/tvk.ini";
        QVERIFY(writeBytes(path, old));
        QVERIFY(QFile::setPermissions(path, c.file));
        QVERIFY(QFile::setPermissions(folder, c.folder));
        // The result is kept and the folder made writable again before any check. This way a
        // failing QVERIFY2 does not leave behind a folder that QTemporaryDir cannot empty.
        const bool written = IniSettingsStore(path).write(settingsEntries(unusualSettings()));
        QFile::setPermissions(folder, rw);
        QVERIFY2(!written, c.name);
        // Old bytes intact and nothing else in the folder: the failed write neither changed
        // tvk.ini nor left a partial file.
        QCOMPARE(fileBytes(path), old);
        QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList{"tvk.ini"});
    }
}

// The list of recent fields in a real settings file: the file stays byte
// for byte until a field is opened or saved, names with the characters an
// INI file treats specially come back as they were, and the other keys stay.
void SettingsDialogTest::recentFieldsKeptInTheFile() {
    QTemporaryDir dir;
    const QString path = dir.filePath("tvk.ini");
    const QByteArray old = "[Options]\r\nRowGrid=25\r\n[Other]\r\nkept=yes\r\n";
    QVERIFY(writeBytes(path, old));
    IniSettingsStore store(path);
    test::ScriptedPrompt prompt;
    Session session(prompt);
    session.setRecentFieldsStore(&store);
    QVERIFY(session.recentFields.empty());
    // An edit and a failed open must not write to the store, so the file still matches the old
    // bytes, CRLF line ends included.
    session.finishEdit(2, 2, "101.00");
    QVERIFY(!session.openFieldCommand(dir.filePath("none.fld").toStdString()));
    QCOMPARE(fileBytes(path), old);

    // The names hold a comma, a semicolon, an equals sign, a hash, quotes, an apostrophe,
    // brackets, a backslash and a percent sequence.
    const QStringList names = {"North 40, east; part.fld", "a=b #1 \"quoted\".fld", "M\u00fcller's [Feld].fld",
                               "back\\slash %20.fld"};
    for (const QString& name : names) {
        const QString field = dir.filePath(name);
        QVERIFY(QFile::copy(TARNWICK_TEST_DATA "/reference/small-6x5.fld", field));
        // Each successful open adds that field's path to the list kept in the store.
        QVERIFY2(session.openFieldCommand(field.toStdString()), qPrintable(name));
    }
    QCOMPARE(session.recentFields.size(), size_t(4));
    // A second store on the same path reads the same list, so the list was written to the file and
    // not only kept in the session.
    QCOMPARE(readRecentFields(IniSettingsStore(path)), session.recentFields);
    // The newest entry comes first: the last name opened is paths()[0].
    QCOMPARE(QString::fromStdString(session.recentFields.paths()[0]), dir.filePath(names.back()));
    QCOMPARE(store.value("Other", "kept").value_or(""), std::string("yes"));
    QCOMPARE(readSettings(store).rowGrid, std::string("25"));

    // The next start takes the list from the file.
    Session next(prompt);
    // The list is loaded when the store is set, so the new session matches without opening
    // anything.
    next.setRecentFieldsStore(&store);
    QCOMPARE(next.recentFields, session.recentFields);
}

void SettingsDialogTest::metersShowThirtyAndMeters() {
    Preferences prefs;
    PreferencesDialog dialog(prefs);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QCOMPARE(dialog.windowTitle(), QString("Data Preferences"));
    // Radio buttons are clicked on their round button.
    const auto click = [](QRadioButton* b) { QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(6, b->height() / 2)); };
    auto* row = dialog.findChild<QComboBox*>("ComboBxRow");
    auto* col = dialog.findChild<QComboBox*>("ComboBxCol");
    auto* meters = dialog.findChild<QRadioButton*>("RadioMeters");
    auto* feet = dialog.findChild<QRadioButton*>("RadioFeet");
    auto* rod = dialog.findChild<QRadioButton*>("RadioRodReadings");
    // All five are checked before use; an object name missing from the dialog would otherwise be
    // dereferenced as null.
    QVERIFY(row && col && meters && feet && rod);
    QVERIFY(dialog.findChild<QRadioButton*>("RadioElevations")->isChecked());
    QVERIFY(feet->isChecked());
    QCOMPARE(row->currentText(), QString("100"));

    // Choosing meters resets both spacing boxes to 30 and relabels the two unit captions.
    click(meters);
    QCOMPARE(row->currentText(), QString("30"));
    QCOMPARE(col->currentText(), QString("30"));
    const auto labels = dialog.findChildren<QLabel*>();
    const int metersCaptions =
        static_cast<int>(std::count_if(labels.begin(), labels.end(), [](QLabel* l) { return l->text() == "meters"; }));
    QCOMPARE(metersCaptions, 2);
    QCOMPARE(prefs.feet, false);
    // Meters give a divisor of 1.0 and feet give 27.0, as shown below.
    QCOMPARE(prefs.Divisor(), 1.0);

    // The data type button resets the spacings too.
    row->lineEdit()->selectAll();
    // Typing updates prefs.rowSpacingText at once, without OK.
    QTest::keyClicks(row->lineEdit(), "25");
    QCOMPARE(prefs.rowSpacingText, std::string("25"));
    // Switching to rod readings throws the typed 25 away and restores the meters default of 30.
    click(rod);
    QVERIFY(prefs.RodReadings);
    QCOMPARE(row->currentText(), QString("30"));

    // Back in feet both boxes show 100 again. The data type stays on rod readings, so the unit
    // choice does not reset it.
    click(feet);
    QCOMPARE(row->currentText(), QString("100"));
    QCOMPARE(col->currentText(), QString("100"));
    QCOMPARE(prefs.Divisor(), 27.0);
    QVERIFY(prefs.RodReadings);
}

void SettingsDialogTest::rowChoiceFollowsIntoColumnBox() {
    Preferences prefs;
    PreferencesDialog dialog(prefs);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    auto* row = dialog.findChild<QComboBox*>("ComboBxRow");
    auto* col = dialog.findChild<QComboBox*>("ComboBxCol");
    // The row box holds six preset spacings.
    QCOMPARE(row->count(), 6);

    // Choosing from the list with the arrow keys: the row box's entry 50,
    // then the column box's next entries 30 and 25.
    row->setFocus();
    // Down moves the row box from 100 to 50, and the column box follows it to 50.
    QTest::keyClick(row, Qt::Key_Down);
    QCOMPARE(row->currentText(), QString("50"));
    QCOMPARE(col->currentText(), QString("50"));

    col->setFocus();
    // Two Downs take the column box from 50 to 30 and then 25. The row box stays at 50, so the
    // following runs only from row to column.
    QTest::keyClick(col, Qt::Key_Down);
    QTest::keyClick(col, Qt::Key_Down);
    QCOMPARE(col->currentText(), QString("25"));
    QCOMPARE(row->currentText(), QString("50"));

    // OK hides the dialog, and the label is row by column, 50x25.
    QTest::mouseClick(dialog.findChild<QPushButton*>("ButtonOK"), Qt::LeftButton);
    QVERIFY(!dialog.isVisible());
    QCOMPARE(QString::fromStdString(prefs.stationSizeLabel()), QString("50x25"));

    // Typing a spacing changes that box only.
    dialog.show();
    // The same dialog object is shown again, with the values from before.
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    row->lineEdit()->selectAll();
    // Typing into the row box changes the label at once: 40x25.
    QTest::keyClicks(row->lineEdit(), "40");
    QCOMPARE(QString::fromStdString(prefs.stationSizeLabel()), QString("40x25"));

    // A spacing of 0 cannot be typed; a box left empty takes nothing and
    // shows the spacing in force when the dialog closes.
    row->lineEdit()->selectAll();
    QTest::keyClicks(row->lineEdit(), "0");
    // The typed 0 is refused, so the selected 40 is not replaced.
    QCOMPARE(row->currentText(), QString("40"));
    row->lineEdit()->selectAll();
    // Emptying the box leaves prefs at 40, and OK writes 40 back into the empty box.
    QTest::keyClick(row->lineEdit(), Qt::Key_Backspace);
    QCOMPARE(row->currentText(), QString());
    QCOMPARE(QString::fromStdString(prefs.stationSizeLabel()), QString("40x25"));
    QTest::mouseClick(dialog.findChild<QPushButton*>("ButtonOK"), Qt::LeftButton);
    QCOMPARE(row->currentText(), QString("40"));
}

void SettingsDialogTest::ratioBoxTakesTypingAndEnterMovesOn() {
    Preferences prefs;
    PreferencesDialog dialog(prefs);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    auto* ratio = dialog.findChild<QLineEdit*>("EditRatio");
    QVERIFY(ratio);
    QCOMPARE(ratio->text(), QString("1.25"));
    // The text colour before any typing, compared after Enter.
    const QColor normal = ratio->palette().color(QPalette::Text);

    ratio->setFocus();
    ratio->selectAll();
    QTest::keyClicks(ratio, "1.5x55");  // letters and a third decimal are refused
    // The x and the third decimal are dropped, which leaves 1.55. Prefs take that value at once,
    // and the text shows red until Enter formats it.
    QCOMPARE(ratio->text(), QString("1.55"));
    QCOMPARE(prefs.defaultRatioText, std::string("1.55"));
    QCOMPARE(ratio->palette().color(QPalette::Text), QColor(Qt::red));

    ratio->selectAll();
    QTest::keyClicks(ratio, "2");
    // Enter neither closes the dialog nor keeps focus on the box. It reformats 2 as 2.00 and
    // restores the normal colour.
    QTest::keyClick(ratio, Qt::Key_Return);
    QVERIFY(dialog.isVisible());
    QVERIFY(!ratio->hasFocus());
    QCOMPARE(ratio->text(), QString("2.00"));
    QCOMPARE(prefs.defaultRatioText, std::string("2.00"));
    QCOMPARE(ratio->palette().color(QPalette::Text), normal);

    // Esc closes the dialog like OK and keeps what was typed.
    ratio->setFocus();
    ratio->selectAll();
    QTest::keyClicks(ratio, "1.3");
    // Escape goes to the dialog while the box still holds 1.3, and prefs receive it formatted as
    // 1.30.
    QTest::keyClick(&dialog, Qt::Key_Escape);
    QVERIFY(!dialog.isVisible());
    QCOMPARE(prefs.defaultRatioText, std::string("1.30"));
}

QTEST_MAIN(SettingsDialogTest)
#include "settings_dialog_test.moc"
