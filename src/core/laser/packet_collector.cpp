/*
 * Accumulates characters in buffer_ until its tail matches the end string, then hands out the text
 * before it. started_ and startedAt_ time the packet under way, and overlong_ marks one already
 * too long to deliver. Every path that ends a packet goes through reset, or through discard, which
 * also counts it. feed calls expire first, so a stale partial packet is dropped before new
 * characters are added.
 */
#include "core/laser/packet_collector.h"

namespace tarnwick {

namespace {

char lower(char c) {
    // Folds only ASCII letters, independent of the locale.
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

}  // namespace

void PacketCollector::setEndString(std::string end) {
    if (end.empty()) return;
    end_ = std::move(end);
    // Resetting drops a packet begun under the old end string.
    reset();
}

void PacketCollector::reset() {
    buffer_.clear();
    overlong_ = false;
    started_ = false;
}

void PacketCollector::discard() {
    ++discarded_;
    reset();
}

bool PacketCollector::endsWithEnd() const {
    // Only the tail is compared; since it is checked after each character, the first character
    // that completes the end string ends the packet.
    if (buffer_.size() < end_.size()) return false;
    const size_t from = buffer_.size() - end_.size();
    for (size_t i = 0; i < end_.size(); ++i)
        if (lower(buffer_[from + i]) != lower(end_[i])) return false;
    return true;
}

bool PacketCollector::expire(Clock::time_point now) {
    if (!started_ || now - startedAt_ < kTimeOut) return false;
    discard();
    return true;
}

std::vector<std::string> PacketCollector::feed(std::string_view chars, Clock::time_point now) {
    std::vector<std::string> packets;
    expire(now);
    for (char c : chars) {
        if (!started_) {
            started_ = true;
            startedAt_ = now;
        }
        buffer_ += c;
        if (endsWithEnd()) {
            // A packet already too long is dropped when its end string arrives, and the next
            // packet starts clean.
            if (overlong_) {
                discard();
                continue;
            }
            buffer_.resize(buffer_.size() - end_.size());
            // An empty packet is not delivered but still resets the collector.
            if (!buffer_.empty()) packets.push_back(std::move(buffer_));
            reset();
            continue;
        }
        // An end string completed from here on would leave more than
        // kMaxPacket characters before it: the packet is lost whatever
        // follows. Keep only what may still begin its end string.
        if (buffer_.size() >= kMaxPacket + end_.size()) {
            overlong_ = true;
            // Keeps end_.size() - 1 characters, the most that could begin an end string. With CR
            // LF, 258 characters without an end string are cut down to the last 1.
            buffer_.erase(0, buffer_.size() - (end_.size() - 1));
        }
    }
    return packets;
}

}  // namespace tarnwick
