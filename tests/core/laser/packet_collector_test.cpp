/*
 * Drives PacketCollector with byte chunks and explicit timestamps, then checks the packets it
 * returns, the bytes it holds, the count it discards and the end string it keeps. Each case builds
 * a fresh collector, optionally sets the end string, feeds its chunks in order and gathers every
 * returned packet. Time is passed into feed and expire rather than read from a clock, so the
 * time-out is tested at exact offsets without waiting. One stream test pushes megabytes through
 * and bounds what the collector holds.
 */
#include <gtest/gtest.h>

#include <random>

#include "core/laser/packet_collector.h"

using namespace tarnwick;
using namespace std::chrono_literals;

namespace {

using Clock = PacketCollector::Clock;
// A fixed epoch for every feed; only the offsets added to it matter to the time-out.
const Clock::time_point t0{};

// One table row: the end string to set, the chunks fed in order, and every packet expected across
// all feeds, in order.
struct Case {
    const char* name;
    std::string end;
    std::vector<std::string> chunks;  // fed one after another at t0
    std::vector<std::string> packets;
};

}  // namespace

TEST(PacketCollector, CutsTheStreamAtTheEndString) {
    const std::string big(256, '7');
    // The cap cases pin the limit at 256 characters: one more and the whole packet is dropped, yet
    // the packet after it still arrives. In the last case the overlong text ends in CR and its LF
    // arrives with the next chunk; no piece of the dropped packet surfaces, and only "+2" is
    // delivered.
    const Case cases[] = {
        {"one packet", "\r\n", {"+01234\r\n"}, {"+01234"}},
        {"restarts after each packet", "\r\n", {"+01234\r\n-00012\r\n"}, {"+01234", "-00012"}},
        {"end string split over reads", "\r\n", {"+012", "34\r", "\n5"}, {"+01234"}},
        {"CR alone does not end a CR LF packet", "\r\n", {"12\r34\r\n"}, {"12\r34"}},
        {"CR end leaves the LF to the next packet", "\r", {"12.34\r\n56.78\r"}, {"12.34", "\n56.78"}},
        {"empty packets are not delivered", "\r\n", {"\r\n\r\n1\r\n"}, {"1"}},
        {"end string matched without regard to case", "End", {"12.5eNd13.5END"}, {"12.5", "13.5"}},
        {"256 characters pass", "\r\n", {big + "\r\n"}, {big}},
        {"257 characters are discarded whole", "\r\n", {big + "7\r\n", "+1\r\n"}, {"+1"}},
        {"an overlong packet ending in a split end string", "\r\n", {big + "77\r", "\n+2\r\n"}, {"+2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PacketCollector pc;
        pc.setEndString(c.end);
        std::vector<std::string> got;
        for (const std::string& chunk : c.chunks)
            for (std::string& p : pc.feed(chunk, t0)) got.push_back(std::move(p));
        EXPECT_EQ(got, c.packets);
    }
}

TEST(PacketCollector, TimeOutDiscardsAPartialPacket) {
    struct TimeCase {
        const char* name;
        Clock::duration pause;
        std::vector<std::string> packets;
    };
    // The limit lies between 120 and 121 seconds after the first character: at 121 s the held
    // "+012" is dropped and only "34" survives as a packet.
    const TimeCase cases[] = {
        {"completed within the time-out", 120s, {"+01234"}},
        {"two minutes and more", 121s, {"34"}},
    };
    for (const TimeCase& c : cases) {
        SCOPED_TRACE(c.name);
        PacketCollector pc;
        EXPECT_TRUE(pc.feed("+012", t0).empty());
        EXPECT_EQ(pc.feed("34\r\n", t0 + c.pause), c.packets);
    }

    // The timer's check alone discards too, and only once.
    PacketCollector pc;
    pc.feed("+012", t0);
    // expire returns true only on the call that actually drops held data. At 100 s the four bytes
    // stay; at 121 s they go; at 500 s nothing is held, so it returns false and discarded stays at
    // 1.
    EXPECT_FALSE(pc.expire(t0 + 100s));
    EXPECT_EQ(pc.held(), 4u);
    EXPECT_TRUE(pc.expire(t0 + 121s));
    EXPECT_EQ(pc.held(), 0u);
    EXPECT_FALSE(pc.expire(t0 + 500s));
    EXPECT_EQ(pc.discarded(), 1u);
    // The time-out runs from a packet's first character.
    pc.feed("1", t0 + 600s);
    // The new packet starts at 600 s and is finished at 710 s, 110 s later, so it is delivered
    // whole.
    EXPECT_EQ(pc.feed("2\r\n", t0 + 710s), std::vector<std::string>{"12"});
}

TEST(PacketCollector, EndlessStreamStaysUnderTheCap) {
    struct StreamCase {
        const char* name;
        std::string end;
        bool random;
    };
    const StreamCase cases[] = {{"digits without an end string", "\r\n", false},
                                {"random bytes, CR end", "\r", true},
                                {"random bytes, CR LF end", "\r\n", true}};
    for (const StreamCase& c : cases) {
        SCOPED_TRACE(c.name);
        PacketCollector pc;
        pc.setEndString(c.end);
        std::mt19937 rng(14);
        std::string chunk(64 * 1024, '5');
        size_t largestHeld = 0, largestPacket = 0;
        // The digit case never contains the end string, so the collector has to keep discarding
        // overlong text instead of growing.
        for (int i = 0; i < 160; ++i) {  // 10 MB
            if (c.random)
                for (char& ch : chunk) ch = static_cast<char>(rng());
            for (const std::string& p : pc.feed(chunk, t0)) largestPacket = std::max(largestPacket, p.size());
            largestHeld = std::max(largestHeld, pc.held());
        }
        // Held bytes may pass kMaxPacket by no more than the end string's length, while delivered
        // packets never exceed kMaxPacket.
        EXPECT_LE(largestHeld, PacketCollector::kMaxPacket + c.end.size());
        EXPECT_LE(largestPacket, PacketCollector::kMaxPacket);
        // The line recovers with the next packet.
        EXPECT_EQ(pc.feed(c.end + "+01234" + c.end, t0).back(), "+01234");
    }
}

TEST(PacketCollector, EmptyEndStringIsRefused) {
    // An empty end string is ignored and the default CR LF stays in force.
    PacketCollector pc;
    pc.setEndString("");
    EXPECT_EQ(pc.endString(), "\r\n");
}
