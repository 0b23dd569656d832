#pragma once
// tarnwick-cli laser-sim: a laser receiver on a serial device.

#include <string>
#include <vector>

namespace tarnwick::cli {

inline constexpr const char* kLaserSimUsage =
    "tarnwick-cli laser-sim --device PATH [--model 0|1|2] [--interval MS] FIELD.fld|READINGS.txt\n";

// Writes the readings of a field (in the serpentine order of a survey) or
// of a text file of readings, one packet every interval, to the device.
int laserSim(const std::vector<std::string>& args);

}  // namespace tarnwick::cli
