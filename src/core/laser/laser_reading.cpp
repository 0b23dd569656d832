/*
 * Turns laser packets into display text: keep the numeric characters, parse them, scale them by
 * the "MULTIPLY BY:" and "ADD TO:" texts, then format to two decimals, refusing values that are
 * not finite or exceed kLargestReading. Typed readings go through the same last step.
 * deviceModelEffect maps a model index to the end string and multiplier it sets.
 */
#include "core/laser/laser_reading.h"

#include <cmath>

#include "core/base/number_format.h"

namespace tarnwick {

namespace {

// A station holds no more than the field file keeps.
constexpr double kLargestReading = 1e6;

std::optional<std::string> shown(double v) {
    // The bound is inclusive: 1,000,000 is shown, 1,000,000.01 is not.
    if (!std::isfinite(v) || std::fabs(v) > kLargestReading) return std::nullopt;
    return formatFixed(v, 2);
}

}  // namespace

std::string readingCharacters(std::string_view packet) {
    std::string kept;
    for (char c : packet)
        if ((c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.') kept += c;
    return kept;
}

double rawLaserReading(std::string_view packet) {
    return parseReading(readingCharacters(packet));
}

double scaledLaserReading(std::string_view packet, std::string_view multiplyBy, std::string_view addTo) {
    return rawLaserReading(packet) * parseReading(multiplyBy) + parseReading(addTo);
}

std::optional<std::string> laserDisplayText(std::string_view packet, std::string_view multiplyBy,
                                            std::string_view addTo) {
    return shown(scaledLaserReading(packet, multiplyBy, addTo));
}

std::optional<std::string> typedLaserReading(std::string_view text) {
    // Parsed with parseNumber, so text that is not a number gives nothing rather than a value.
    auto v = parseNumber(text);
    if (!v) return std::nullopt;
    return shown(*v);
}

DeviceModelEffect deviceModelEffect(int model, bool portOpen) {
    DeviceModelEffect e;
    switch (model) {
        // Models 0 and 2 end packets with CR alone, while model 1 keeps the current end string. A
        // multiplier is set only while the port is closed.
        case 0:
            e.endString = "\r";
            if (!portOpen) e.multiplyBy = "1";
            break;
        case 1:
            if (!portOpen) e.multiplyBy = ".01";
            break;
        case 2: e.endString = "\r"; break;
        default: break;
    }
    return e;
}

}  // namespace tarnwick
