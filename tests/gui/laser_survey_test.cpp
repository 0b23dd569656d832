// The laser-mast survey in the real main window, with a pseudo-terminal
// pair made by socat as the laser receiver: the test (or tarnwick-cli
// laser-sim) writes packets into one end, the program reads the other.

#include <fcntl.h>
#include <sys/prctl.h>
#include <csignal>
#include <unistd.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QProcess>
#include <QAbstractButton>
#include <QRadioButton>
#include <QRandomGenerator>
#include <QSerialPort>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QToolBar>
#include <QtTest>

#include "core/session/laser_commands.h"
#include "gui/field/survey_page.h"
#include "gui/field/survey_view.h"
#include "gui/laser/serial_setup_dialog.h"
#include "support/scripted_window.h"

using namespace tarnwick;
using namespace tarnwick::test;

namespace {

// Two linked pseudo-terminals; the receiver end is written to, the program
// opens the other. The socat process ends with the pair.
class PtyPair {
public:
    PtyPair() {
        receiver_ = dir_.filePath(QStringLiteral("receiver"));
        program_ = dir_.filePath(QStringLiteral("program"));
        socat_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // socat ends with the test, even when the test dies.
        socat_.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
        socat_.start(QStringLiteral("socat"),
                     {QStringLiteral("-d"), QStringLiteral("-d"),
                      QStringLiteral("pty,raw,echo=0,link=%1").arg(receiver_),
                      QStringLiteral("pty,raw,echo=0,link=%1").arg(program_)});
    }
    ~PtyPair() {
        if (fd_ >= 0) ::close(fd_);
        kill();
    }
    // Both ends exist.
    bool ready() {
        if (!socat_.waitForStarted(5000)) return false;
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 5000) {
            if (QFileInfo::exists(receiver_) && QFileInfo::exists(program_)) {
                // Never blocks: a full line waits in send() with the event loop
                // running, so the program keeps reading the other end.
                fd_ = ::open(receiver_.toLocal8Bit().constData(), O_WRONLY | O_NOCTTY | O_NONBLOCK);
                return fd_ >= 0;
            }
            QTest::qWait(20);
        }
        return false;
    }
    void send(const QByteArray& bytes) {
        qsizetype done = 0;
        while (done < bytes.size()) {
            const ssize_t n = ::write(fd_, bytes.constData() + done, static_cast<size_t>(bytes.size() - done));
            if (n < 0) {
                if (errno == EINTR) continue;
                if (errno == EAGAIN) {
                    QTest::qWait(5);
                    continue;
                }
                QFAIL(qPrintable(QStringLiteral("write to the receiver end failed: %1").arg(strerror(errno))));
            }
            done += n;
        }
    }
    void kill() {
        if (socat_.state() == QProcess::NotRunning) return;
        socat_.kill();
        socat_.waitForFinished(5000);
    }
    const QString& programEnd() const { return program_; }
    const QString& receiverEnd() const { return receiver_; }

private:
    QTemporaryDir dir_;
    QString receiver_, program_;
    QProcess socat_;
    int fd_ = -1;
};

}  // namespace

class LaserSurveyTest : public QObject {
    Q_OBJECT

    struct Survey : ScriptedWindow {
        QAbstractButton* button(const char* name) { return window.findChild<QAbstractButton*>(QString::fromLatin1(name)); }
        QLineEdit* display() { return window.findChild<QLineEdit*>(QStringLiteral("LaserDisplay")); }
        SurveyView* grid() { return window.surveyPage()->grid(); }
        const std::string& cell(int c, int r) { return session.field.Survey.text(c, r); }
        // "&Survey with Laser Mast", then SetUp choosing the port `path`.
        void setUp(const QString& path, int model = 1) {
            action("LaserMastItem")->trigger();
            prompt.onSerialSetup = [path, model](SerialSetupForm& f) {
                f.port = path.toStdString();
                f.model = model;
            };
            button("SetUpButton")->click();
        }
        void enter() {
            grid()->setFocus();
            QTest::keyClick(grid(), Qt::Key_Return);
        }
        bool saidError(const char* part) {
            for (const std::string& m : prompt.messages)
                if (m.rfind("error: ", 0) == 0 && m.find(part) != std::string::npos) return true;
            return false;
        }
    };

    static bool haveSocat() { return !QStandardPaths::findExecutable(QStringLiteral("socat")).isEmpty(); }

private slots:
    void initTestCase() {
        if (!haveSocat()) QFAIL("socat is missing: scripts/setup.sh installs it (apt-get install socat)");
    }

    void panelShowsAndHides() {
        Survey w;
        QWidget* panel = w.window.findChild<QWidget*>(QStringLiteral("LaserPanel"));
        QVERIFY(!panel->isVisible());
        QAction* item = w.action("LaserMastItem");
        QVERIFY(item->isEnabled());
        item->trigger();
        QVERIFY(item->isChecked());
        // Shown whole beside the file commands, even on an 800-pixel screen
        // (a panel too wide would go to the tool bar's overflow menu).
        QTRY_VERIFY(panel->isVisible());
        QCOMPARE(w.button("StartButton")->text(), QString("Start"));
        QCOMPARE(w.button("NewColButton")->text(), QString(" New Col (+)"));
        QCOMPARE(w.button("NewRowButton")->text(), QString("New Row (+)"));
        QCOMPARE(w.display()->text(), QString("0.00"));
        QVERIFY(w.display()->font().bold());
        QCOMPARE(w.display()->focusPolicy(), Qt::ClickFocus);
        item->trigger();
        QTRY_VERIFY(!panel->isVisible());
    }

    // Packets show, Enter records and advances, the keypad turns the walk,
    // random bytes are survived, Stop recalculates.
    void surveyOverAPseudoTerminal() {
        PtyPair pty;
        QVERIFY(pty.ready());
        Survey w;
        w.setUp(pty.programEnd());
        w.button("StartButton")->click();
        QVERIFY2(w.prompt.messages.empty(), w.prompt.messages.empty() ? "" : w.prompt.messages.back().c_str());
        QCOMPARE(w.button("StartButton")->text(), QString("Stop"));
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w.grid()));

        const char* packets[] = {"+10012\r\n", "ELEV +10034 FT\r\n", "+10056\r\n"};
        const char* shown[] = {"100.12", "100.34", "100.56"};
        for (int i = 0; i < 3; ++i) {
            pty.send(packets[i]);
            QTRY_COMPARE(w.display()->text(), QString(shown[i]));
            w.enter();
        }
        QCOMPARE(w.cell(1, 1), std::string("100.12"));
        QCOMPARE(w.cell(3, 1), std::string("100.56"));
        QCOMPARE(w.session.current, (CellPos{4, 1}));
        QCOMPARE(w.session.field.NumStations, 0);  // no recalculation while surveying

        // Keypad "+" turns into the next row under the last station.
        QTest::keyClick(w.grid(), Qt::Key_Plus, Qt::KeypadModifier);
        QCOMPARE(w.session.current, (CellPos{3, 2}));
        QCOMPARE(w.session.direction, Direction::RL);
        QCOMPARE(w.grid()->currentIndex().column(), 2);
        QCOMPARE(w.grid()->currentIndex().row(), 1);

        // Three seconds of random bytes: the window keeps answering and the
        // collector stays under its cap.
        auto* rng = QRandomGenerator::global();
        QElapsedTimer t;
        t.start();
        size_t largest = 0;
        bool lit = false;
        QWidget* light = w.window.findChild<QWidget*>(QStringLiteral("ReceiveLight"));
        while (t.elapsed() < 3000) {
            QByteArray noise(4096, Qt::Uninitialized);
            for (char& c : noise) c = static_cast<char>(rng->bounded(256));
            pty.send(noise);
            QTest::qWait(10);
            largest = std::max(largest, w.session.laser.collector.held());
            lit = lit || light->property("lit").toBool();
        }
        QVERIFY(largest <= PacketCollector::kMaxPacket + 2);
        QVERIFY(lit);  // green while characters arrive
        QTRY_VERIFY(!light->property("lit").toBool());  // and out soon after
        QVERIFY(w.session.laser.portOpen);
        pty.send("\r\n+09988\r\n");
        QTRY_COMPARE(w.display()->text(), QString("99.88"));
        w.enter();
        QCOMPARE(w.cell(3, 2), std::string("99.88"));

        // A reading typed into the display is not overwritten while it is
        // typed, and Enter in the grid records it.
        w.display()->setFocus();
        w.display()->selectAll();
        QTest::keyClicks(w.display(), "99.9");
        pty.send("+05000\r\n");
        QTest::qWait(1200);  // a packet and the time-out check have run
        QCOMPARE(w.display()->text(), QString("99.9"));
        QTest::keyClick(w.display(), Qt::Key_Return);
        QCOMPARE(w.display()->text(), QString("99.90"));
        w.enter();
        QCOMPARE(w.cell(2, 2), std::string("99.90"));

        // Stop: the port closes, the display empties, the field is designed.
        w.button("StartButton")->click();
        QCOMPARE(w.button("StartButton")->text(), QString("Start"));
        QCOMPARE(w.display()->text(), QString());
        QCOMPARE(w.session.field.NumStations, 5);
        QVERIFY(!w.window.findChild<QWidget*>(QStringLiteral("ReceiveLight"))->property("lit").toBool());
    }

    // The receiver's end vanishes mid-survey: the error names the port, the
    // button is "Start" again, every reading stays and the window answers.
    void receiverLostMidSurvey() {
        PtyPair pty;
        QVERIFY(pty.ready());
        Survey w;
        w.setUp(pty.programEnd());
        w.button("StartButton")->click();
        QCOMPARE(w.button("StartButton")->text(), QString("Stop"));
        pty.send("+01500\r\n");
        QTRY_COMPARE(w.display()->text(), QString("15.00"));
        w.enter();
        pty.send("+01600\r\n");
        QTRY_COMPARE(w.display()->text(), QString("16.00"));
        w.enter();
        pty.send("+017");  // a packet under way

        pty.kill();
        QTRY_VERIFY_WITH_TIMEOUT(w.saidError("stopped working"), 10000);
        QVERIFY(w.saidError(qPrintable(pty.programEnd())));
        QCOMPARE(w.button("StartButton")->text(), QString("Start"));
        QVERIFY(!w.session.laser.portOpen);
        QCOMPARE(w.cell(1, 1), std::string("15.00"));
        QCOMPARE(w.cell(2, 1), std::string("16.00"));
        QCOMPARE(w.session.field.NumStations, 2);  // recalculated

        // The program goes on: a typed reading is taken as usual.
        w.grid()->setFocus();
        w.grid()->setCurrentIndex(w.window.surveyPage()->grid()->model()->index(0, 2));
        for (char c : std::string("17.5")) QTest::keyClick(QApplication::focusWidget(), c);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(w.cell(3, 1), std::string("17.50"));

        // Starting again on the vanished port says why it cannot.
        w.prompt.messages.clear();
        w.button("StartButton")->click();
        QVERIFY(w.saidError("could not be opened"));
        QCOMPARE(w.button("StartButton")->text(), QString("Start"));
    }

    // A port that does not exist is refused with its name; the window
    // closes the port only when it really closes.
    void openFailureAndClose() {
        Survey w;
        w.setUp(QStringLiteral("/dev/tarnwick-no-such-port"));
        w.button("StartButton")->click();
        QVERIFY(w.saidError("The serial port /dev/tarnwick-no-such-port could not be opened: there is no such device"));
        QCOMPARE(w.button("StartButton")->text(), QString("Start"));

        PtyPair pty;
        QVERIFY(pty.ready());
        w.prompt.onSerialSetup = [&](SerialSetupForm& f) { f.port = pty.programEnd().toStdString(); };
        w.button("SetUpButton")->click();
        {
            // Another program holds the port.
            QSerialPort holder(pty.programEnd());
            QVERIFY(holder.open(QIODevice::ReadWrite));
            w.prompt.messages.clear();
            w.button("StartButton")->click();
            QVERIFY(w.saidError(qPrintable(
                QStringLiteral("The serial port %1 could not be opened: another program is using it").arg(pty.programEnd()))));
            QVERIFY(!w.session.laser.portOpen);
        }
        w.button("StartButton")->click();
        QVERIFY(w.session.laser.portOpen);
        w.prompt.answers = {Answer::No};  // "Exit Tarnwick?"
        QVERIFY(!w.window.close());
        QVERIFY(w.session.laser.portOpen);
        pty.send("+02000\r\n");
        QTRY_COMPARE(w.display()->text(), QString("20.00"));
        w.prompt.answers = {Answer::Yes};
        QVERIFY(w.window.close());
        QVERIFY(!w.session.laser.portOpen);
    }

    // tarnwick-cli laser-sim drives the program through the pair.
    void laserSimDrivesTheSurvey() {
        PtyPair pty;
        QVERIFY(pty.ready());
        QTemporaryDir dir;
        const QString readings = dir.filePath(QStringLiteral("readings.txt"));
        {
            QFile f(readings);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("101.25\n101.50\n101.75\n");
        }
        Survey w;
        w.setUp(pty.programEnd(), 0);  // model 0: two decimals and CR
        w.button("StartButton")->click();
        QVERIFY(w.session.laser.portOpen);

        QProcess sim;
        sim.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        sim.start(QStringLiteral(TARNWICK_CLI), {"laser-sim", "--device", pty.receiverEnd(), "--model", "0",
                                                 "--interval", "1500", readings});
        for (const char* expected : {"101.25", "101.50", "101.75"}) {
            QTRY_COMPARE_WITH_TIMEOUT(w.display()->text(), QString(expected), 8000);
            w.enter();
        }
        QVERIFY(sim.state() == QProcess::NotRunning || sim.waitForFinished(10000));
        QCOMPARE(sim.exitStatus(), QProcess::NormalExit);
        QCOMPARE(sim.exitCode(), 0);
        QCOMPARE(w.cell(1, 1), std::string("101.25"));
        QCOMPARE(w.cell(2, 1), std::string("101.50"));
        QCOMPARE(w.cell(3, 1), std::string("101.75"));
        w.button("StartButton")->click();
        QCOMPARE(w.session.field.NumStations, 3);
    }

    // "Serial Port Setup": every control writes into the form as it changes.
    void setupDialogAppliesEachControl() {
        ScriptedPrompt prompt;
        SerialSetupForm form;
        form.ports = {"/dev/ttyS0", "/dev/ttyUSB0"};
        form.port = "/dev/ttyUSB0";
        SerialSetupDialog dialog(nullptr, prompt, form);
        auto* port = dialog.findChild<QComboBox*>(QStringLiteral("ComboBoxPort"));
        QCOMPARE(port->currentText(), QString("/dev/ttyUSB0"));
        port->setCurrentIndex(0);
        QCOMPARE(form.port, std::string("/dev/ttyS0"));
        port->setEditText(QStringLiteral("/tmp/laser-pty"));
        QCOMPARE(form.port, std::string("/tmp/laser-pty"));

        auto* baud = dialog.findChild<QComboBox*>(QStringLiteral("ComboBoxBaud"));
        QCOMPARE(baud->currentText(), QString("9600"));
        baud->setCurrentIndex(baud->findText(QStringLiteral("19200")));
        QCOMPARE(form.line.baud, 19200);
        baud->setEditText(QStringLiteral("96x"));
        emit baud->lineEdit()->editingFinished();
        QCOMPARE(form.line.baud, 19200);
        QCOMPARE(prompt.messages.back(), std::string("error: '96x' is not a valid baud rate: type a whole number."));
        QCOMPARE(baud->currentText(), QString("19200"));

        auto radio = [&](const char* group, const char* caption) {
            for (auto* b : dialog.findChild<QWidget*>(QString::fromLatin1(group))->findChildren<QRadioButton*>())
                if (b->text() == QLatin1String(caption)) return b;
            return static_cast<QRadioButton*>(nullptr);
        };
        radio("RadioGroupParity", "Even")->click();
        radio("RadioGroupDataBits", "7 bits")->click();
        radio("RadioGroupStopBits", "2 bits")->click();
        QCOMPARE(form.line.parity, Parity::Even);
        QCOMPARE(form.line.dataBits, 7);
        QCOMPARE(form.line.stopBits, 2);
        dialog.findChild<QCheckBox*>(QStringLiteral("CheckBoxRTS"))->click();
        QVERIFY(form.line.dtr);
        QVERIFY(!form.line.rts);
        dialog.findChild<QComboBox*>(QStringLiteral("ComboBoxModel"))->setCurrentIndex(2);
        QCOMPARE(form.model, 2);
        dialog.findChild<QLineEdit*>(QStringLiteral("EditAddTo"))->setText(QStringLiteral("100"));
        dialog.findChild<QLineEdit*>(QStringLiteral("EditMultiplyBy"))->setText(QString());
        QCOMPARE(form.addTo, std::string("100"));
        QCOMPARE(form.multiplyBy, std::string());
    }
};

QTEST_MAIN(LaserSurveyTest)
#include "laser_survey_test.moc"
