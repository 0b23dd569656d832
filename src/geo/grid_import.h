#pragma once
// File > "Import Data..." > "Scattered Survey Points (GPS)..." and
// `tarnwick-cli grid`: a point file onto the stations of a new field, with
// the georeference that places the stations on the earth.

#include <optional>
#include <string>
#include <string_view>

#include "core/session/session.h"
#include "geo/georeference.h"
#include "geo/scattered_points.h"
#include "geo/station_grid.h"

namespace tarnwick::geo {

struct GridOptions {
    std::optional<PointColumns> columns;  // --columns
    std::string crs;                      // --crs
    int spacing = 0;                      // --spacing, the field's units
    std::optional<double> heading;        // --heading; nothing: auto
    std::optional<EastNorth> origin;      // --origin
    bool feet = false;                    // --units
};

// "EASTING,NORTHING", as --origin and the import dialog take an origin.
std::optional<EastNorth> parseEastNorth(std::string_view text);

// The points of a file on their stations, before any field is touched.
struct GriddedSurvey {
    std::optional<PointSet> points;
    GridLayout layout;
    std::optional<StationValues> values;
    std::string error;  // why the stations could not be filled; empty when they were
    long long pointsOnGrid() const;
    std::optional<Georeference> georeference(bool feet) const;
};
GriddedSurvey gridSurvey(std::string_view bytes, const GridOptions& options);

// What an import did, for the summary and the "grid" JSON member.
struct GridReport {
    GriddedSurvey survey;
    std::optional<Georeference> georeference;
};

// The import frame (Clear field, "Use Best Fit Slopes", the whole-field
// pass, the file's name with ".fld") around the point file at `path`:
// the readings with two decimals on the stations, elevations in the units
// asked for at the spacing asked for, and the georeference kept by
// `keeper`. False when the file could not be read or gridded (the message
// was shown).
bool importScatteredPoints(Session& s, GeoreferenceKeeper& keeper, const std::string& path, const GridOptions& options,
                           GridReport& report);

// "Stations: 57 x 43 at 10 meters, heading 37.000°, origin E ... N ... (EPSG:32614);
// 12000 points read, 11990 used, 2 lines skipped, 2300 stations filled."
std::string gridReportText(const GridReport& report);

}  // namespace tarnwick::geo
