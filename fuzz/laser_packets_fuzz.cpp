// libFuzzer target: the laser receiver's packet collector and the packet ->
// reading rule over any bytes a serial line may carry. The first byte picks
// the end string, the read size and the scaling; the rest is the stream.
// Fed in pieces without pauses, the packets are exactly the stream cut at
// its end strings (without regard to case), empty and overlong pieces left
// out; fed again with pauses of minutes, the collector still never holds
// more than its cap. Every reading shown is a two-decimal number a station
// may hold.

#include <chrono>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/number_format.h"
#include "core/laser/laser_reading.h"
#include "core/laser/packet_collector.h"
#include "fuzz_check.h"

using namespace tarnwick;

namespace {

char lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool endsAt(std::string_view s, size_t pos, std::string_view end) {
    if (pos + end.size() > s.size()) return false;
    for (size_t i = 0; i < end.size(); ++i)
        if (lower(s[pos + i]) != lower(end[i])) return false;
    return true;
}

// The stream cut at its end strings, the simple way.
std::vector<std::string> expectedPackets(std::string_view s, std::string_view end) {
    std::vector<std::string> out;
    size_t start = 0;
    for (size_t i = 0; i + end.size() <= s.size();) {
        if (!endsAt(s, i, end)) {
            ++i;
            continue;
        }
        const size_t length = i - start;
        if (length > 0 && length <= PacketCollector::kMaxPacket) out.emplace_back(s.substr(start, length));
        i += end.size();
        start = i;
    }
    return out;
}

void checkShown(const std::string& packet, const char* multiplyBy, const char* addTo) {
    const auto shown = laserDisplayText(packet, multiplyBy, addTo);
    if (!shown) return;
    const auto v = parseNumber(*shown);
    fuzz::require(v && std::isfinite(*v) && std::fabs(*v) <= 1e6 + 0.005, "a reading a station may hold");
    const size_t point = shown->find('.');
    fuzz::require(point != std::string::npos && shown->size() - point == 3, "two decimals");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const std::string_view ends[] = {"\r\n", "\r", "End"};
    const std::string_view end = ends[data[0] % 3];
    const size_t piece = 1 + (data[0] >> 2) % 64;
    const char* multiplyBy[] = {".01", "1", "", "1e300"};
    const char* addTo[] = {"0", "100", "", "-999999"};
    const int scale = (data[0] >> 4) % 4;
    const std::string_view stream(reinterpret_cast<const char*>(data + 1), size - 1);
    using Clock = PacketCollector::Clock;

    PacketCollector pc;
    pc.setEndString(std::string(end));
    std::vector<std::string> got;
    for (size_t at = 0; at < stream.size(); at += piece) {
        for (std::string& p : pc.feed(stream.substr(at, piece), Clock::time_point{})) got.push_back(std::move(p));
        fuzz::require(pc.held() <= PacketCollector::kMaxPacket + end.size(), "the collector stays under its cap");
    }
    fuzz::require(got == expectedPackets(stream, end), "packets are the stream cut at its end strings");
    for (const std::string& p : got) checkShown(p, multiplyBy[scale], addTo[scale]);

    // Again with a pause of a minute before every piece: partial packets
    // time out, and nothing ever exceeds the cap.
    PacketCollector slow;
    slow.setEndString(std::string(end));
    Clock::time_point now{};
    for (size_t at = 0; at < stream.size(); at += piece) {
        now += std::chrono::seconds(61);
        for (const std::string& p : slow.feed(stream.substr(at, piece), now))
            fuzz::require(!p.empty() && p.size() <= PacketCollector::kMaxPacket, "a packet within the cap");
        fuzz::require(slow.held() <= PacketCollector::kMaxPacket + end.size(), "the collector stays under its cap");
    }
    return 0;
}
