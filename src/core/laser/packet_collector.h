#pragma once
// Collects the characters received from the laser receiver into packets of
// text. A packet starts with any character and ends with the end string
// (CR LF, or CR for some receivers), matched without regard to letter case
// and not part of the packet; collection starts again after each packet.
//
// Two guards keep a bad line harmless:
// - a packet not completed within the time-out (2184 ticks of 55 ms, about
//   two minutes) is discarded;
// - a packet longer than kMaxPacket characters is discarded whole, and the
//   collector holds no more than kMaxPacket plus the end string's length
//   however long a stream without an end string runs.

#include <chrono>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tarnwick {

class PacketCollector {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr std::size_t kMaxPacket = 256;
    static constexpr Clock::duration kTimeOut = std::chrono::milliseconds(2184 * 55);

    // The end string; an empty one is refused (the old one stays).
    void setEndString(std::string end);
    const std::string& endString() const { return end_; }

    // The characters received at `now`; the packets they complete, in
    // order, without their end string. A partial packet older than the
    // time-out is discarded first. Empty packets (an end string right after
    // the last one) are not delivered.
    std::vector<std::string> feed(std::string_view chars, Clock::time_point now);
    // Discards a partial packet begun more than the time-out before `now`;
    // true when one was discarded.
    bool expire(Clock::time_point now);
    // Drops whatever was collected (the port was opened or closed).
    void reset();

    // Characters held for the packet under way.
    std::size_t held() const { return buffer_.size(); }
    // Packets discarded so far, for being too long or too slow.
    std::size_t discarded() const { return discarded_; }

private:
    bool endsWithEnd() const;
    void discard();

    std::string end_ = "\r\n";
    std::string buffer_;
    bool overlong_ = false;  // the packet under way is already too long
    bool started_ = false;
    Clock::time_point startedAt_{};
    std::size_t discarded_ = 0;
};

}  // namespace tarnwick
