/*
 * Drives a laser survey through a Session with a fake serial port. The Survey fixture connects the
 * port and a results listener, then applies the default settings (model 1). laserStartStop opens
 * or closes the port. receive passes characters to laserReceived, which collects packets and
 * updates the display and LastValue. pressEnter stores the display in the current cell and moves
 * along the serpentine walk. Stopping closes the port and recalculates. The tests also cover model
 * changes, failures to open or keep the port, closing the window, the SetUp dialog and the stored
 * port name.
 */
#include <gtest/gtest.h>

#include <map>

#include "core/files/settings.h"
#include "core/session/laser_commands.h"
#include "core/session/session.h"
#include "support/memory_store.h"
#include "support/scripted_prompt.h"

using namespace tarnwick;
using namespace tarnwick::test;

namespace {

using Clock = PacketCollector::Clock;

// A serial port that opens what it is told to, or fails with a reason.
struct FakePort : SerialPort {
    // With the default Com of 1 this list selects "/dev/ttyUSB0".
    std::vector<std::string> list{"/dev/ttyS0", "/dev/ttyUSB0"};
    std::optional<std::string> failWith;
    std::string opened;
    SerialLineSettings openedWith;
    int closes = 0;
    std::vector<std::string> availablePorts() override { return list; }
    // nullopt means the port opened; any string is the reason it failed, and nothing is recorded
    // then.
    std::optional<std::string> open(const std::string& name, const SerialLineSettings& s) override {
        if (failWith) return failWith;
        opened = name;
        openedWith = s;
        return std::nullopt;
    }
    void close() override { ++closes; }
};


// Counts results notifications, which show whether a recalculation took place.
struct Counter : SessionListener {
    int results = 0;
    void changed(const Changes& c) override { results += c.results ? 1 : 0; }
};

struct Survey {
    // Members initialize in declaration order, so prompt exists before the Session that is built
    // from it.
    ScriptedPrompt prompt;
    Session s{prompt};
    FakePort port;
    Counter counter;
    Survey() {
        s.laser.port = &port;
        s.addListener(&counter);
        applySettings(s, Settings{});  // model 1: CR LF, MULTIPLY BY ".01"
    }
    void start() { ASSERT_TRUE(laserStartStop(s)); }
    // Every chunk carries the same default time point, so each test runs at one fixed time.
    void receive(const std::string& chars) { laserReceived(s, chars, Clock::time_point{}); }
    // One station: the receiver's packet, then Enter.
    void record(const std::string& packet) {
        // CR LF ends a model 1 packet, so the reading is complete before Enter.
        receive(packet + "\r\n");
        s.pressEnter();
    }
    const std::string& cell(int c, int r) { return s.field.Survey.text(c, r); }
};

}  // namespace

TEST(LaserSurvey, PacketsShowScaledReadings) {
    struct Case {
        const char* name;
        int model;
        std::string addTo, multiplyBy;  // multiplyBy typed after the model was applied ("-": as the model left it)
        std::string chars;
        std::string display;
    };
    // The last case holds two complete packets and one partial one: the display shows the second
    // packet, 200 x .01 = "2.00".
    const Case cases[] = {
        {"model 1 hundredths", 1, "0", "-", "+01234\r\n", "12.34"},
        {"model 1 with ADD TO 100", 1, "100", "-", "+01234\r\n", "112.34"},
        {"model 0 reads whole units, CR ends", 0, "0", "-", "5.27\r", "5.27"},
        {"Other with an empty MULTIPLY BY gives ADD TO", 2, "3.5", "", "+01234\r", "3.50"},
        {"packet without digits gives ADD TO", 1, "2", "-", "E\r\n", "2.00"},
        {"two numbers give ADD TO", 1, "7", "-", "1.25 2.50\r\n", "7.00"},
        {"the last complete packet counts", 1, "0", "-", "+00100\r\n+00200\r\n+003", "2.00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Survey f;
        f.s.laserAddTo = c.addTo;
        // The port is still closed here, so the model may set MULTIPLY BY before an override
        // replaces it.
        applyDeviceModel(f.s, c.model);
        if (c.multiplyBy != "-") f.s.laser.multiplyBy = c.multiplyBy;
        f.start();
        f.receive(c.chars);
        EXPECT_EQ(f.s.laser.display, c.display);
        EXPECT_EQ(f.s.LastValue, c.display);
    }
}

TEST(LaserSurvey, DeviceModelChoices) {
    Survey f;
    // Model 1 after model 0 keeps the CR end string.
    applyDeviceModel(f.s, 0);
    applyDeviceModel(f.s, 1);
    EXPECT_EQ(f.s.laser.collector.endString(), "\r");
    EXPECT_EQ(f.s.laser.multiplyBy, ".01");
    EXPECT_EQ(f.s.laserModel, 1);

    // A model chosen while the port is open keeps MULTIPLY BY.
    f.start();
    // Changing the model while the port is open keeps MULTIPLY BY ".01", so "+01234" under model 0
    // still reads 12.34.
    applyDeviceModel(f.s, 0);
    EXPECT_EQ(f.s.laser.multiplyBy, ".01");
    EXPECT_EQ(f.s.laserModel, 0);
    f.receive("+01234\r");
    EXPECT_EQ(f.s.laser.display, "12.34");
}

TEST(LaserSurvey, SerpentineWalkRecordsEveryStation) {
    Survey f;
    f.start();
    // Model 1 scales each packet by .01, so +10001 records as "100.01".
    for (const char* p : {"+10001", "+10002", "+10003"}) f.record(p);  // A1 B1 C1
    EXPECT_EQ(f.s.current, (CellPos{4, 1}));
    // New Row drops to the next row at the last column and reverses the walk. It also clears
    // LastValue.
    laserNewRow(f.s);
    EXPECT_EQ(f.s.current, (CellPos{3, 2}));
    EXPECT_EQ(f.s.direction, Direction::RL);
    EXPECT_TRUE(f.s.LastValue.empty());
    for (const char* p : {"+10004", "+10005", "+10006"}) f.record(p);  // C2 B2 A2
    laserTurnKey(f.s);  // the keys do "New Row (+)" while walking rows
    EXPECT_EQ(f.s.current, (CellPos{1, 3}));
    EXPECT_EQ(f.s.direction, Direction::LR);

    const std::vector<std::string> row1{f.cell(1, 1), f.cell(2, 1), f.cell(3, 1)};
    const std::vector<std::string> row2{f.cell(1, 2), f.cell(2, 2), f.cell(3, 2)};
    EXPECT_EQ(row1, (std::vector<std::string>{"100.01", "100.02", "100.03"}));
    EXPECT_EQ(row2, (std::vector<std::string>{"100.06", "100.05", "100.04"}));

    // "New Col (+)" does nothing while walking a row.
    laserNewCol(f.s);
    EXPECT_EQ(f.s.current, (CellPos{1, 3}));
    EXPECT_EQ(f.s.direction, Direction::LR);
}

TEST(LaserSurvey, EnterRecordsWithoutCheckOrRecalculationUntilStop) {
    Survey f;
    // Cell A1 holds a typed reading and is the only station counted until Stop recalculates.
    f.s.finishEdit(1, 1, "50");  // a typed reading, replaced by the laser's
    f.s.current = {1, 1};
    const int resultsBefore = f.counter.results;
    f.start();
    f.s.laser.multiplyBy = "1";
    f.record("1234.5");  // above 999: taken all the same
    f.record("+2");
    f.record("+3");
    EXPECT_EQ(f.cell(1, 1), "1234.50");
    EXPECT_EQ(f.cell(2, 1), "2.00");
    // No results notification means Enter did not recalculate while the port was open.
    EXPECT_EQ(f.counter.results, resultsBefore);
    EXPECT_EQ(f.s.field.NumStations, 1);

    // Returns false because the call stopped the survey and closed the port.
    EXPECT_FALSE(laserStartStop(f.s));  // Stop
    EXPECT_EQ(f.s.field.NumStations, 3);  // recalculated
    EXPECT_EQ(f.s.laser.display, "");
    EXPECT_EQ(f.port.closes, 1);
    // With the port closed Enter is the typed survey's again.
    f.s.current = {5, 1};
    f.s.pressEnter();
    EXPECT_EQ(f.cell(5, 1), "3.00");  // LastValue, the last reading received
}

TEST(LaserSurvey, EnterWithoutAReadingKeepsTheStation) {
    Survey f;
    f.s.finishEdit(1, 1, "50");
    f.s.current = {1, 1};
    f.start();
    f.s.laser.display.clear();  // emptied by an earlier Stop, nothing received since
    // With nothing on the display, Enter beeps and neither writes the cell nor moves.
    f.s.pressEnter();
    EXPECT_EQ(f.cell(1, 1), "50.00");
    EXPECT_EQ(f.s.current, (CellPos{1, 1}));
    EXPECT_EQ(f.prompt.messages.back(), "beep");
}

TEST(LaserSurvey, PortsThatCannotBeUsed) {
    struct Case {
        const char* name;
        std::vector<std::string> list;
        // name_ is the remembered port name; name is already the case label.
        std::string name_;
        int com;
        std::optional<std::string> failure;
        std::string message;
    };
    // The one-port list makes index 1 fall outside it. The typed path is tried even with an empty
    // list, and the open failure's reason is quoted in the message.
    const Case cases[] = {
        {"no port in the list", {}, "", 1, std::nullopt,
         "error: No serial port is selected. Choose the laser receiver's port with \"SetUp\"."},
        {"Com beyond the list", {"/dev/ttyS0"}, "", 1, std::nullopt,
         "error: No serial port is selected. Choose the laser receiver's port with \"SetUp\"."},
        {"busy", {"/dev/ttyS0", "/dev/ttyUSB0"}, "", 1, "Device or resource busy",
         "error: The serial port /dev/ttyUSB0 could not be opened: Device or resource busy."},
        {"typed path missing", {}, "/tmp/no-such-pty", 0, "No such file or directory",
         "error: The serial port /tmp/no-such-pty could not be opened: No such file or directory."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Survey f;
        f.port.list = c.list;
        f.port.failWith = c.failure;
        f.s.laser.portName = c.name_;
        f.s.serialPortIndex = c.com;
        EXPECT_FALSE(laserStartStop(f.s));
        EXPECT_FALSE(f.s.laser.portOpen);
        ASSERT_FALSE(f.prompt.messages.empty());
        EXPECT_EQ(f.prompt.messages.back(), c.message);
    }
}

TEST(LaserSurvey, PortLostMidSurveyKeepsTheReadings) {
    Survey f;
    f.start();
    f.record("+01000");
    f.record("+01100");
    // This packet is never completed, so the collector must discard it when the port fails.
    f.receive("+012");  // a packet under way
    laserPortFailed(f.s, "Input/output error");
    EXPECT_FALSE(f.s.laser.portOpen);
    EXPECT_EQ(f.port.closes, 1);
    EXPECT_EQ(f.prompt.messages.back(),
              "error: The serial port /dev/ttyUSB0 stopped working: Input/output error. The laser survey has stopped; "
              "every reading recorded so far is kept.");
    EXPECT_EQ(f.cell(1, 1), "10.00");
    EXPECT_EQ(f.cell(2, 1), "11.00");
    // The two recorded stations are counted, so the failure stopped the survey with a
    // recalculation.
    EXPECT_EQ(f.s.field.NumStations, 2);  // recalculated
    EXPECT_EQ(f.s.laser.collector.held(), 0u);
    // A second report of the same failure says nothing more.
    const size_t said = f.prompt.messages.size();
    laserPortFailed(f.s, "Input/output error");
    EXPECT_EQ(f.prompt.messages.size(), said);
    // Characters after the port closed are not taken.
    f.receive("+09999\r\n");
    EXPECT_EQ(f.s.laser.display, "");
}

TEST(LaserSurvey, TheWindowClosesThePortOnlyWhenItCloses) {
    Survey f;
    f.start();
    f.record("+01000");
    // Refusing the exit prompt must leave the survey running with the port open.
    f.prompt.answers = {Answer::No};  // "Exit Tarnwick?"
    EXPECT_FALSE(f.s.closeCommand());
    EXPECT_TRUE(f.s.laser.portOpen);
    EXPECT_EQ(f.port.closes, 0);

    const int resultsBefore = f.counter.results;
    f.prompt.answers = {Answer::Yes};
    EXPECT_TRUE(f.s.closeCommand());
    EXPECT_FALSE(f.s.laser.portOpen);
    EXPECT_EQ(f.port.closes, 1);
    EXPECT_EQ(f.counter.results, resultsBefore);  // no recalculation on the way out
}

TEST(LaserSurvey, SetUpStopsTheSurveyAndKeepsItsChoices) {
    Survey f;
    f.start();
    f.record("+01000");
    MemoryStore store;
    // The form opens showing the current choices, and the test changes each of port, line
    // settings, ADD TO and model.
    f.prompt.onSerialSetup = [](SerialSetupForm& form) {
        EXPECT_EQ(form.port, "/dev/ttyUSB0");  // Com 1
        EXPECT_EQ(form.model, 1);
        form.port = "/dev/ttyS0";
        form.line.baud = 4800;
        form.line.dataBits = 7;
        form.line.parity = Parity::Even;
        form.addTo = "1.5";
        form.model = 0;
    };
    laserSetUp(f.s, &store);
    EXPECT_FALSE(f.s.laser.portOpen);
    // SetUp stops a running survey first, with the same recalculation as Stop.
    EXPECT_EQ(f.s.field.NumStations, 1);  // stopped: recalculated
    EXPECT_EQ(f.s.serialPortIndex, 0);
    EXPECT_EQ(f.s.laserModel, 0);
    EXPECT_EQ(f.s.laser.multiplyBy, "1");
    EXPECT_EQ(f.s.laser.collector.endString(), "\r");
    EXPECT_EQ(store.stored("serial", "Mast"), "0");
    EXPECT_EQ(store.stored("serial", "add"), "1.5");
    EXPECT_EQ(store.stored("serial", "Com"), "0");
    // The port name is stored as well as its index, so a reordered list can still find it.
    EXPECT_EQ(store.stored("serial", "Port"), "/dev/ttyS0");

    f.start();
    EXPECT_EQ(f.port.opened, "/dev/ttyS0");
    EXPECT_EQ(f.port.openedWith.baud, 4800);
    EXPECT_EQ(f.port.openedWith.dataBits, 7);
    // Model 0 uses MULTIPLY BY 1, so 10.25 x 1 + 1.5 = "11.75".
    f.receive("10.25\r");
    EXPECT_EQ(f.s.laser.display, "11.75");

    // A later start-up finds the port by its name, wherever the list puts it.
    Survey g;
    // In this list index 0 points at another port, so only the stored name leads back to
    // /dev/ttyS0.
    g.port.list = {"/dev/ttyACM0", "/dev/ttyS0", "/dev/ttyUSB0"};
    applySettings(g.s, readSettings(store));
    EXPECT_EQ(g.s.laser.multiplyBy, "1");
    g.start();
    EXPECT_EQ(g.port.opened, "/dev/ttyS0");
}

TEST(LaserSurvey, PortNameInTheSettingsFile) {
    struct Case {
        const char* name;
        std::optional<std::string> stored;
        std::string read;
    };
    // A stored name is kept verbatim unless it holds a line break; missing or refused names read
    // back as "".
    const Case cases[] = {
        {"missing: the list position decides", std::nullopt, ""},
        {"a device path", "/dev/ttyUSB0", "/dev/ttyUSB0"},
        {"a Windows port", "COM3", "COM3"},
        {"a line break cannot be a port", "/dev/tty\nS0", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MemoryStore store;
        if (c.stored) store.values[{"serial", "Port"}] = *c.stored;
        EXPECT_EQ(readSettings(store).port, c.read);
    }
    // Nothing is written for a port never named, so files stay as they were.
    for (const SettingsEntry& e : settingsEntries(Settings{})) EXPECT_NE(e.key, "Port");
}

TEST(LaserSurvey, TypedDisplayIsRecorded) {
    Survey f;
    f.start();
    // Typed display text is reformatted to two decimals, and text that cannot be read leaves the
    // display as it was.
    laserDisplayTyped(f.s, "98.7");
    EXPECT_EQ(f.s.laser.display, "98.70");
    laserDisplayTyped(f.s, "oops");
    EXPECT_EQ(f.s.laser.display, "98.70");
    // The current cell starts at A1, so Enter records the typed value there.
    f.s.pressEnter();
    EXPECT_EQ(f.cell(1, 1), "98.70");
}
