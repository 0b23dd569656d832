/*
 * Tests the pure conversions behind the laser display. laserDisplayText pulls one number out of a
 * receiver packet, multiplies it by MULTIPLY BY, adds ADD TO and formats the result to two
 * decimals, or gives nullopt when the result cannot be shown. It also checks typed display text,
 * the end string and MULTIPLY BY that each device model imposes, baud parsing, and which serial
 * port name is chosen from a list.
 */
#include <gtest/gtest.h>

#include "core/laser/laser_reading.h"
#include "core/laser/serial_line.h"

using namespace tarnwick;

TEST(LaserReading, PacketToDisplay) {
    struct Case {
        const char* name;
        std::string packet, multiplyBy, addTo;
        std::optional<std::string> shown;
    };
    // Non-digit characters are dropped but digits are kept, so "L2 5.23" reads 25.23. When no
    // single number can be read, only ADD TO is shown; for example "ERR" with ADD TO 3.25 gives
    // "3.25". An unreadable or empty MULTIPLY BY counts as 0.
    const Case cases[] = {
        {"hundredths of model 1", "+01234", ".01", "0", "12.34"},
        {"ADD TO added", "+01234", ".01", "100", "112.34"},
        {"negative", "-00250", ".01", "0", "-2.50"},
        {"device prefix and unit", "ELEV +5.23 FT", "1", "0", "5.23"},
        {"digits of a prefix join the number", "L2 5.23", "1", "0", "25.23"},
        {"control bytes and blanks", "\x02 +012.5\x03", "1", "0.5", "13.00"},
        {"two numbers do not parse", "A 1.25 B 2.50", "1", "7", "7.00"},
        {"no digits", "ERR", "1", "3.25", "3.25"},
        {"empty MULTIPLY BY counts 0", "+01234", "", "4", "4.00"},
        {"empty ADD TO counts 0", "+01234", ".01", "", "12.34"},
        {"MULTIPLY BY that is not a number", "+01234", "x", "1", "1.00"},
        {"rounds half away from zero", "0.125", "1", "0", "0.13"},
        {"beyond what a station holds", "99999999", "1", "0", std::nullopt},
        {"not finite", std::string(300, '9'), "1e300", "0", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(laserDisplayText(c.packet, c.multiplyBy, c.addTo), c.shown);
    }
    // Only digits, signs and points survive; line ends and letters are removed.
    EXPECT_EQ(readingCharacters("a+1.2-b\r\n3"), "+1.2-3");
}

TEST(LaserReading, TypedIntoTheDisplay) {
    EXPECT_EQ(typedLaserReading("12.3"), "12.30");
    // Leading blanks are allowed, and -0.004 rounds to "0.00" with no minus sign.
    EXPECT_EQ(typedLaserReading(" -0.004"), "0.00");
    EXPECT_EQ(typedLaserReading("abc"), std::nullopt);
    EXPECT_EQ(typedLaserReading(""), std::nullopt);
    EXPECT_EQ(typedLaserReading("2e6"), std::nullopt);
}

TEST(LaserReading, DeviceModels) {
    struct Case {
        int model;
        bool portOpen;
        std::optional<std::string> end, multiplyBy;
    };
    // nullopt means the value is left as it was. Model 0 sets a CR end string, model 2 sets it
    // too, model 1 leaves it alone and model 7 changes nothing. MULTIPLY BY is set only while the
    // port is closed: "1" for model 0 and ".01" for model 1.
    const Case cases[] = {
        {0, false, "\r", "1"}, {0, true, "\r", std::nullopt},
        {1, false, std::nullopt, ".01"}, {1, true, std::nullopt, std::nullopt},
        {2, false, "\r", std::nullopt}, {2, true, "\r", std::nullopt},
        {7, false, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "model " << c.model << (c.portOpen ? " open" : " closed"));
        const DeviceModelEffect e = deviceModelEffect(c.model, c.portOpen);
        EXPECT_EQ(e.endString, c.end);
        EXPECT_EQ(e.multiplyBy, c.multiplyBy);
    }
}

TEST(SerialLine, BaudTextAndPortChoice) {
    EXPECT_EQ(baudFromText("19200"), 19200);
    EXPECT_EQ(baudFromText(" 300 "), 300);
    EXPECT_EQ(baudFromText("96OO"), std::nullopt);
    EXPECT_EQ(baudFromText("0"), std::nullopt);
    EXPECT_EQ(baudFromText("9600.5"), std::nullopt);

    const std::vector<std::string> ports{"/dev/ttyS0", "/dev/ttyUSB0"};
    // With no name the index picks from the list, and an index outside the list gives nullopt.
    EXPECT_EQ(chosenPort(ports, "", 1), "/dev/ttyUSB0");
    EXPECT_EQ(chosenPort(ports, "", 2), std::nullopt);
    EXPECT_EQ(chosenPort(ports, "", -1), std::nullopt);
    EXPECT_EQ(chosenPort({}, "", 0), std::nullopt);
    // The name wins when the list changed under the remembered position.
    EXPECT_EQ(chosenPort({"/dev/ttyACM0", "/dev/ttyS0", "/dev/ttyUSB0"}, "/dev/ttyUSB0", 1), "/dev/ttyUSB0");
    // A named path is used even when the list does not contain it.
    EXPECT_EQ(chosenPort(ports, "/tmp/laser-pty", 0), "/tmp/laser-pty");
}
