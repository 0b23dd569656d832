#pragma once
// Scattered survey points onto the square grid of stations: the grid's
// spacing, heading and origin (fixed, or from the smallest rectangle around
// the points), then the reading of every station by linear interpolation on
// the Delaunay triangulation of the points.

#include <optional>
#include <string>
#include <vector>

#include "geo/projection.h"
#include "geo/scattered_points.h"

namespace tarnwick::geo {

// Station (c, r) lies at origin + (c - 1)·step·(sin h, cos h) +
// (r - 1)·step·(cos h, -sin h): columns run along the heading h (degrees
// clockwise from grid north), rows along h + 90°.
struct StationGrid {
    EastNorth origin;     // the centre of station A1
    double heading = 90;  // degrees, 0 <= h < 360
    int spacing = 1;      // whole feet or meters, the field's units
    double step = 1;      // the spacing in the units of the coordinates
    int cols = 0;
    int rows = 0;

    EastNorth position(double col, double row) const;
    // Column and row offsets from station A1 in stations (A1 is 0, 0).
    void offsets(double e, double n, double& u, double& v) const;
};

struct GridRequest {
    int spacing = 0;                  // field units
    std::optional<double> heading;    // nothing: the smallest rectangle's
    std::optional<EastNorth> origin;  // nothing: that rectangle's corner
    double unitsPerSpacing = 1;       // coordinate units per field unit
};

struct GridLayout {
    std::optional<StationGrid> grid;
    std::string error;            // why there is none
    int smallestSpacing = 0;      // with a grid over 130 stations: the smallest whole spacing that fits
    long long pointsOutside = 0;  // points beyond columns 1..C or rows 1..R (from a fixed origin)
};

// The heading of the smallest-area rectangle around the points (of its two
// directions, the one nearer to 90°); nothing when they span no area.
std::optional<double> autoHeading(const std::vector<SurveyPoint>& points);

GridLayout layoutStations(const std::vector<SurveyPoint>& points, const GridRequest& request);

// Station readings, row by row: NaN where the points give none (outside
// their hull, or in a triangle with an edge longer than 3 spacings).
struct StationValues {
    int cols = 0;
    int rows = 0;
    std::vector<double> z;
    int filled = 0;
    double at(int col, int row) const { return z[static_cast<size_t>((row - 1) * cols + (col - 1))]; }
};

// Nothing when the points span no area.
std::optional<StationValues> interpolateStations(const std::vector<SurveyPoint>& points, const StationGrid& grid);

}  // namespace tarnwick::geo
