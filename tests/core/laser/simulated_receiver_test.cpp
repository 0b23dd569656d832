/*
 * Checks the simulated receiver against the laser parsing it feeds. Each model's packet text must
 * make a round trip through PacketCollector and scaledLaserReading back to the value sent. A
 * surveyed field is read back in serpentine order after fieldScan. Readings text is parsed one
 * line at a time, and the error names the first line that fails.
 */
#include <gtest/gtest.h>

#include "core/laser/laser_reading.h"
#include "core/laser/packet_collector.h"
#include "core/laser/simulated_receiver.h"

using namespace tarnwick;

TEST(SimulatedReceiver, PacketsOfEachModelReadBackAsSent) {
    struct Case {
        double reading;
        int model;
        std::string packet;
        std::string multiplyBy, end;  // what the model sets on the receiving side
    };
    // Model 1 sends a sign and at least five digits of hundredths ended by CR LF, read back with a
    // multiplier of .01, so 12.34 becomes "+01234" and 1234.56 becomes "+123456". Models 0 and 2
    // send the decimal value ended by CR, with a multiplier of 1.
    const Case cases[] = {
        {12.34, 1, "+01234\r\n", ".01", "\r\n"},
        {-2.5, 1, "-00250\r\n", ".01", "\r\n"},
        {1234.56, 1, "+123456\r\n", ".01", "\r\n"},
        {0, 1, "+00000\r\n", ".01", "\r\n"},
        {12.34, 0, "12.34\r", "1", "\r"},
        {-0.05, 2, "-0.05\r", "1", "\r"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.packet);
        EXPECT_EQ(receiverPacket(c.reading, c.model), c.packet);
        PacketCollector pc;
        pc.setEndString(c.end);
        // Time plays no part in this test, so a default time point is passed.
        const auto packets = pc.feed(c.packet, {});
        ASSERT_EQ(packets.size(), 1u);
        const double back = scaledLaserReading(packets[0], c.multiplyBy, "0");
        EXPECT_NEAR(back, c.reading, 1e-9);
    }
}

TEST(SimulatedReceiver, FieldWalkedInASerpentine) {
    Field f;
    const char* rows[3][3] = {{"1", "2", "3"}, {"4", "", "6"}, {"7", "8", "9"}};
    for (int r = 1; r <= 3; ++r)
        for (int c = 1; c <= 3; ++c) f.Survey.setText(c, r, rows[r - 1][c - 1]);
    fieldScan(f);
    // Row 1 runs left to right, row 2 right to left and row 3 left to right again; the blank
    // middle cell yields no reading.
    EXPECT_EQ(serpentineReadings(f), (std::vector<double>{1, 2, 3, 6, 4, 7, 8, 9}));
}

TEST(SimulatedReceiver, ReadingsText) {
    // Blank lines and spaces around a number are skipped.
    const ReadingsList ok = readingsFromText("100.25\r\n\n  99.5 \n-1\n");
    EXPECT_EQ(ok.readings, (std::vector<double>{100.25, 99.5, -1}));
    EXPECT_TRUE(ok.error.empty());
    const ReadingsList bad = readingsFromText("1\nfeet\n2\n");
    // Lines are counted from 1, blank ones included.
    EXPECT_EQ(bad.error, "line 2 is not a reading: feet");
}
