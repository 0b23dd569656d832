#pragma once
// What a laser receiver would send for a list of readings: the packets of
// each device model, and the readings of a field in the order a surveyor
// walks it (row 1 left to right, row 2 right to left, ...). tarnwick-cli
// laser-sim writes them to a serial device so the laser survey can be tried
// without a receiver.

#include <string>
#include <string_view>
#include <vector>

#include "core/field/field.h"

namespace tarnwick {

// Model 1 ("Laser Alignment/Leica Control Box", MULTIPLY BY .01): a signed
// whole number of hundredths, at least five digits, then CR LF ("+01234"
// for 12.34). Models 0 and 2: the reading with two decimals, then CR.
std::string receiverPacket(double reading, int model);

// The stations holding a reading, walked row by row in a serpentine; the
// field must have been scanned.
std::vector<double> serpentineReadings(const Field& f);

// One reading a line; blank lines are skipped. `error` names the first line
// that is not a number.
struct ReadingsList {
    std::vector<double> readings;
    std::string error;
};
ReadingsList readingsFromText(std::string_view text);

}  // namespace tarnwick
