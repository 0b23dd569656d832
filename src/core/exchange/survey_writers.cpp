#include "core/exchange/survey_writers.h"

#include <charconv>
#include <cmath>

#include "core/base/number_format.h"

namespace tarnwick {
namespace {

constexpr const char* kLineEnd = "\r\n";

// A whole coordinate in plain digits ("5400", "50"): never an exponent,
// so the AGPS reader takes it back whatever its size.
std::string coordinateText(double v) {
    if (v == 0) return "0";  // no "-0"
    char buf[400];
    const auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed);
    return std::string(buf, res.ptr);
}

}  // namespace

std::string xyzFileText(const Field& f) {
    std::string out;
    for (int r = 1; r <= f.NumRows; ++r)
        for (int c = 1; c <= f.NumCols; ++c) {
            out += std::to_string(100 * (c - 1) + 50);
            out += ',';
            out += std::to_string(100 * (f.NumRows - r + 1) - 50);
            out += ',';
            out += f.Survey.text(c, r);
            out += kLineEnd;
        }
    return out;
}

std::string spreadsheetFileText(const Field& f) {
    std::string out;
    for (int r = 1; r <= f.NumRows; ++r) {
        for (int c = 1; c <= f.NumCols; ++c) {
            out += f.Survey.text(c, r);
            out += ',';
        }
        out += kLineEnd;
    }
    // A first reading that starts with the byte order mark character would
    // be read back as the mark and lost: a blank in front keeps it a field.
    if (out.rfind("\xEF\xBB\xBF", 0) == 0) out.insert(0, " ");
    return out;
}

std::string agpsFileText(const Field& f, const AgpsFileSource& source) {
    const Preferences& p = f.prefs;
    double n0 = f.NorthRef, e0 = f.EastRef;
    if (f.EastRef == 0) {
        n0 = static_cast<double>(f.NumRows) * p.rowSpacing();
        e0 = p.colSpacing();
    }
    const double s = p.rowSpacing();
    std::string out = "*slopes: " + source.colSlopeText + " " + source.rowSlopeText + kLineEnd;
    out.reserve(out.size() + static_cast<size_t>(f.NumRows) * static_cast<size_t>(f.NumCols) * 56);
    long long k = 0;
    for (int r = 1; r <= f.NumRows; ++r) {
        const std::string northing = coordinateText(n0 - (r - 1) * s);
        for (int c = 1; c <= f.NumCols; ++c) {
            ++k;
            if (!source.grids || !source.grids->finalElevationShown(c, r)) continue;
            const TFieldData* st = f.station(c, r);
            if (!st) continue;
            const double elevation = source.view == DesignView::FullField ? st->FullNE : st->SecNE;
            // The point number: the last five digits of "0000" and k.
            const std::string number = "0000" + std::to_string(k);
            out.append(number, number.size() - 5, 5);
            out += "      ";
            out += northing;
            out += ".000      ";
            out += coordinateText(e0 + (c - 1) * s);
            out += ".000        ";
            out += formatFixed(elevation, 3);
            out += kLineEnd;
        }
    }
    return out;
}

}  // namespace tarnwick
