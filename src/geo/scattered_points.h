#pragma once
// Survey points from a GPS rover: one point per line of a text or CSV
// file, fields separated by commas, semicolons, tabs or blanks, with an
// optional header line naming the columns. Latitude/longitude are projected
// to a projected system (the one asked for, or the UTM zone of the points'
// centroid); points closer than a millimetre are averaged into one.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarnwick::geo {

enum class PointColumn { Skip, N, E, Z, Lat, Lon };

// The meaning of each field of a line, first to last.
struct PointColumns {
    std::vector<PointColumn> order;
    bool latLon() const;
    // Holds Z and either N and E or Lat and Lon.
    bool complete() const;
    // "n,e,z", "lat,lon,z", with "-" for a field that is skipped.
    std::string text() const;
    bool operator==(const PointColumns&) const = default;
};

// A header or --columns name: N/Northing/Y, E/Easting/X, Z/Elev/Elevation/H,
// Lat/Latitude, Lon/Long/Longitude (any case); anything else is skipped.
PointColumn columnNamed(std::string_view name);
// A --columns list ("e,n,z", "id,lat,lon,z"): nothing when it does not name
// Z and a position.
std::optional<PointColumns> parseColumnList(std::string_view text);

// The fields of one line: split at every comma, or at every semicolon when
// the line holds one (a decimal comma then stays inside its field), or else
// at runs of blanks and tabs; blanks, tabs and double quotes around each
// field are dropped.
std::vector<std::string_view> splitPointLine(std::string_view line);

// A first line whose fields are all names, as columns; nothing for a line
// that holds a number or names no complete set of columns.
std::optional<PointColumns> headerColumns(std::string_view line);
// Whether a line holds no number at all (a header, or a title).
bool isNameLine(std::string_view line);

struct SurveyPoint {
    double e = 0;
    double n = 0;
    double z = 0;
};

struct PointFileOptions {
    std::optional<PointColumns> columns;  // --columns; otherwise the header, or n,e,z
    std::string crs;                      // of E/N, or the target of Lat/Lon; empty: UTM zone (Lat/Lon), none (E/N)
    // Meters per unit of easting/northing when no system is known: the
    // field's own units.
    double metersPerLocalUnit = 1;
};

// At most this many point lines are taken from one file.
inline constexpr long long kMaxScatteredPoints = 1'000'000;
// Coordinates beyond this are not survey points.
inline constexpr double kMaxCoordinate = 1e9;

struct PointSet {
    std::vector<SurveyPoint> points;  // duplicates averaged, in the system's units
    std::string crs;                  // empty: local coordinates, no system
    double metersPerUnit = 1;
    PointColumns columns;            // as used
    bool header = false;             // the first line named the columns
    long long pointsRead = 0;        // lines read as points
    long long linesSkipped = 0;      // lines that were not points (blank lines aside)
    long long firstSkippedLine = 0;  // line number of the first of them, 0 when none
    long long duplicatesMerged = 0;  // points folded into another within 1 mm
};

struct PointReadResult {
    std::optional<PointSet> set;  // nothing when refused
    std::string error;            // why it was refused
};

// Reads every point of a file's bytes.
PointReadResult readScatteredPoints(std::string_view bytes, const PointFileOptions& options);

// "3 lines were not points (the first is line 1)." or empty.
std::string skippedLinesText(const PointSet& set);

}  // namespace tarnwick::geo
