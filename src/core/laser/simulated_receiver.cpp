/*
 * Turns readings into the packets a receiver would send and gathers readings from a field or from
 * text. The three functions share no state: receiverPacket formats one reading, serpentineReadings
 * walks a scanned field, and readingsFromText parses one number a line.
 */
#include "core/laser/simulated_receiver.h"

#include <cmath>

#include "core/base/number_format.h"
#include "core/base/text_file.h"

namespace tarnwick {

std::string receiverPacket(double reading, int model) {
    if (model != 1) return formatFixed(reading, 2) + "\r";
    // Rounded to hundredths before the sign is split off. 12.34 becomes 1234 and the packet
    // "+01234\r\n". -0.5 becomes -50 and "-00050\r\n". A reading that rounds to 0 gets "+".
    const long long hundredths = std::llround(reading * 100);
    std::string digits = std::to_string(hundredths < 0 ? -hundredths : hundredths);
    if (digits.size() < 5) digits.insert(0, 5 - digits.size(), '0');
    return (hundredths < 0 ? "-" : "+") + digits + "\r\n";
}

std::vector<double> serpentineReadings(const Field& f) {
    std::vector<double> out;
    for (int r = 1; r <= f.NumRows; ++r) {
        // Odd rows run from column 1 up and even rows from NumCols down. Stations without a
        // reading are skipped, so the list can be shorter than rows times columns.
        const bool leftToRight = r % 2 == 1;
        for (int i = 1; i <= f.NumCols; ++i) {
            const int c = leftToRight ? i : f.NumCols + 1 - i;
            if (f.Survey.holdsReading(c, r)) out.push_back(f.Survey.reading(c, r));
        }
    }
    return out;
}

ReadingsList readingsFromText(std::string_view text) {
    ReadingsList list;
    TextLines lines(text);
    std::string line;
    // n counts blank lines too, so the error gives the line's place in the text. The first bad
    // line stops the parse, and the readings before it stay in the list.
    for (int n = 1; lines.next(line); ++n) {
        if (line.find_first_not_of(" \t") == std::string::npos) continue;
        const auto v = parseNumber(line);
        if (!v || !std::isfinite(*v)) {
            list.error = "line " + std::to_string(n) + " is not a reading: " + line.substr(0, 40);
            return list;
        }
        list.readings.push_back(*v);
    }
    return list;
}

}  // namespace tarnwick
