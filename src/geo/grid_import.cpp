/*
 * Turns a file of scattered survey points into the station readings of a new field, and reports
 * what happened. gridSurvey runs three stages in order (readScatteredPoints, layoutStations,
 * interpolateStations) and stops at the first that fails, putting its message in `error` while
 * keeping what the earlier stages produced for the report. importScatteredPoints does this inside
 * the session's import frame, writes the readings onto the field and hands the georeference to the
 * keeper before the import returns. gridReportText then summarises whichever stages succeeded.
 */
#include "geo/grid_import.h"

#include <cmath>

#include "core/base/number_format.h"
#include "core/base/text_file.h"
#include "core/files/preferences_rules.h"

namespace tarnwick::geo {

namespace {
constexpr double kMetersPerFoot = 0.3048;
}

// Points read, less those the layout left outside the stations; zero when no point set was read.
long long GriddedSurvey::pointsOnGrid() const {
    if (!points) return 0;
    return static_cast<long long>(points->points.size()) - layout.pointsOutside;
}

// Needs both the point set, for its system and unit, and a laid-out grid. The spacing stays in the
// field's units, and `feet` records which units those are.
std::optional<Georeference> GriddedSurvey::georeference(bool feet) const {
    if (!points || !layout.grid) return std::nullopt;
    Georeference g;
    g.crs = points->crs;
    g.originE = layout.grid->origin.e;
    g.originN = layout.grid->origin.n;
    g.heading = layout.grid->heading;
    g.spacing = layout.grid->spacing;
    g.feet = feet;
    g.metersPerUnit = points->metersPerUnit;
    return g;
}

// Splits at the first comma: "500100.5,4200300" gives E 500100.5 and N 4200300. Text with no
// comma, or with either side not a number, gives nothing.
std::optional<EastNorth> parseEastNorth(std::string_view text) {
    const size_t comma = text.find(',');
    if (comma == std::string_view::npos) return std::nullopt;
    const auto e = parseNumber(text.substr(0, comma)), n = parseNumber(text.substr(comma + 1));
    if (!e || !n) return std::nullopt;
    return EastNorth{*e, *n};
}

GriddedSurvey gridSurvey(std::string_view bytes, const GridOptions& options) {
    GriddedSurvey out;
    const double metersPerFieldUnit = options.feet ? kMetersPerFoot : 1.0;
    PointFileOptions read;
    read.columns = options.columns;
    read.crs = options.crs;
    // Local coordinates, with no system named, are taken to be in the field's own units.
    read.metersPerLocalUnit = metersPerFieldUnit;
    PointReadResult r = readScatteredPoints(bytes, read);
    if (!r.set) {
        out.error = r.error;
        return out;
    }
    out.points = std::move(r.set);
    GridRequest request;
    request.spacing = options.spacing;
    request.heading = options.heading;
    request.origin = options.origin;
    // Coordinate units in one field unit. A feet field in a metre system gives 0.3048 / 1 =
    // 0.3048; a feet field in a system measured in feet (0.3048 m per unit) gives 1.
    request.unitsPerSpacing = metersPerFieldUnit / out.points->metersPerUnit;
    out.layout = layoutStations(out.points->points, request);
    if (!out.layout.grid) {
        out.error = out.layout.error;
        return out;
    }
    out.values = interpolateStations(out.points->points, *out.layout.grid);
    // An empty result from the interpolation is reported as points with no area between them.
    if (!out.values) out.error = "The survey points lie on one line: they span no area to place stations on.";
    return out;
}

bool importScatteredPoints(Session& s, GeoreferenceKeeper& keeper, const std::string& path, const GridOptions& options,
                           GridReport& report) {
    // Cleared first, so a failure before gridding leaves nothing behind from an earlier import.
    report = GridReport{};
    // The lambda returns an empty string when the field was filled, or otherwise the message for
    // the failure.
    const bool ok = s.importSurvey(path, [&](Field& f) -> std::string {
        // Elevations, in the units asked for, at the spacing asked for.
        preferencesRadioClicked(f.prefs, false, options.feet);
        // A spacing outside kMinSpacing..kMaxSpacing leaves the spacing text as the preferences
        // already had it.
        if (options.spacing >= kMinSpacing && options.spacing <= kMaxSpacing)
            f.prefs.rowSpacingText = f.prefs.colSpacingText = std::to_string(options.spacing);
        const TextFileRead file = readTextFile(path);
        if (file.outcome == ReadOutcome::CannotOpen) return "Can't Open this File";
        if (!file.ok()) return "Error Reading this File";
        report.survey = gridSurvey(file.bytes, options);
        if (!report.survey.error.empty()) return report.survey.error;
        const StationValues& v = *report.survey.values;
        // Stations are numbered from 1 in both directions. A station the interpolation left as NaN
        // stays blank instead of getting a number.
        for (int r = 1; r <= v.rows; ++r)
            for (int c = 1; c <= v.cols; ++c)
                if (const double z = v.at(c, r); !std::isnan(z)) f.Survey.setText(c, r, formatFixed(z, 2));
        // Known before the import ends, so the recovery copy it sets off
        // carries it too.
        report.georeference = report.survey.georeference(options.feet);
        if (report.georeference) keeper.set(s, *report.georeference);
        return {};
    });
    return ok;
}

std::string gridReportText(const GridReport& report) {
    const GriddedSurvey& g = report.survey;
    std::string out;
    // Each section appears only when its stage produced something, so a failed import still
    // reports the points it read.
    if (g.layout.grid) {
        const StationGrid& grid = *g.layout.grid;
        // The units word comes from the georeference; when there is none, the spacing is labelled
        // meters.
        out += "Stations: " + std::to_string(grid.cols) + " x " + std::to_string(grid.rows) + " at " +
               std::to_string(grid.spacing) + (report.georeference && report.georeference->feet ? " feet" : " meters") +
               ", heading " + formatFixed(grid.heading, 3) + " degrees, origin E " + formatFixed(grid.origin.e, 3, 15) +
               " N " + formatFixed(grid.origin.n, 3, 15) + " (" +
               (g.points && !g.points->crs.empty() ? g.points->crs : std::string("local coordinates")) + ")\n";
    }
    if (g.points) {
        out += "Points: " + std::to_string(g.points->pointsRead) + " read, " + std::to_string(g.pointsOnGrid()) +
               " used, " + std::to_string(g.points->linesSkipped) + " lines skipped";
        // Zero counts are left out of the line.
        if (g.points->duplicatesMerged)
            out += ", " + std::to_string(g.points->duplicatesMerged) + " duplicates averaged";
        if (g.layout.pointsOutside) out += ", " + std::to_string(g.layout.pointsOutside) + " outside the stations";
        out += "\n";
    }
    if (g.values) out += "Stations filled: " + std::to_string(g.values->filled) + "\n";
    return out;
}

}  // namespace tarnwick::geo
