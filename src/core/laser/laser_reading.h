#pragma once
// From a received packet to the reading the laser panel shows, and the
// receiver models the serial set-up knows.

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace tarnwick {

// The packet's "+", "-", "." and digits, in their order; everything else
// (a device prefix, blanks, a unit, control bytes) is dropped.
std::string readingCharacters(std::string_view packet);

// The reading a packet carries, before scaling: its kept characters parsed
// as a reading; 0 when they are not a number (no digits, two points).
double rawLaserReading(std::string_view packet);

// raw x "MULTIPLY BY:" + "ADD TO:", both parsed as readings, an empty text
// counting 0.
double scaledLaserReading(std::string_view packet, std::string_view multiplyBy, std::string_view addTo);

// The text the reading display shows for a packet: two decimals. Nothing
// when the value is beyond what a station may hold (+-1,000,000, and
// anything not finite): such a packet leaves the display as it was.
std::optional<std::string> laserDisplayText(std::string_view packet, std::string_view multiplyBy,
                                            std::string_view addTo);

// A reading typed into the display, as the display shows it (two decimals);
// nothing when it is not a number within the limits above.
std::optional<std::string> typedLaserReading(std::string_view text);

// "Mast/Control Box Model:".
inline constexpr std::array<const char*, 3> kLaserModels{"MEI Laser-Tech 304", "Laser Alignment/Leica Control Box",
                                                         "Other"};

// What choosing a model sets: the packets' end string (nothing: it stays)
// and "MULTIPLY BY:" (nothing: it stays; it is only set while the port is
// closed).
struct DeviceModelEffect {
    std::optional<std::string> endString;
    std::optional<std::string> multiplyBy;
};
DeviceModelEffect deviceModelEffect(int model, bool portOpen);

}  // namespace tarnwick
