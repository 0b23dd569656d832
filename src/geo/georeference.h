#pragma once
// Where a gridded field lies on the earth: its coordinate system, the
// centre of station A1, the heading of its columns and its spacing. Kept
// beside the field file in NAME.fld.geo.json, so the field file stays as
// other programs read it.

#include <optional>
#include <string>
#include <string_view>

#include "core/session/session.h"
#include "geo/station_grid.h"

namespace tarnwick::geo {

struct Georeference {
    std::string crs;     // "EPSG:32614"; empty: local coordinates
    double originE = 0;  // centre of station A1, in the system's units
    double originN = 0;
    double heading = 90;       // of increasing column, degrees clockwise from grid north
    int spacing = 0;           // whole feet or meters, the field's units
    bool feet = false;         // the units of the spacing
    double metersPerUnit = 1;  // of the system's coordinates

    StationGrid grid() const;  // without a column or row count
    bool operator==(const Georeference&) const = default;
};

// "field.fld" -> "field.fld.geo.json".
std::string georeferencePath(const std::string& fieldPath);

std::string georeferenceText(const Georeference& g);
// Nothing, with `error` set, for a text that is not a georeference.
std::optional<Georeference> parseGeoreference(std::string_view text, std::string& error);

// Keeps the georeference of the session's field: written beside every field
// file the session writes, read beside every one it opens, dropped when
// anything else takes the field's place. The AGPS reference point of a
// gridded field is its origin.
class GeoreferenceKeeper : public FieldCompanion {
public:
    const std::optional<Georeference>& current() const { return current_; }
    // After a gridded import: the field's georeference from now on.
    void set(Session& s, const Georeference& g);

    void fieldReplaced(Session& s) override;
    void fieldOpened(Session& s, const std::string& path) override;
    std::optional<std::string> fieldWritten(const Session& s, const std::string& path) override;
    void fieldRemoved(const std::string& path) override;
    std::string kept() const override;
    void restoreKept(const std::string& kept) override;

    // Why the file beside the last field opened was not taken (shown as a
    // warning when it was opened); empty when there was none or it was read.
    const std::string& openProblem() const { return openProblem_; }

private:
    std::optional<Georeference> current_;
    std::string openProblem_;
};

}  // namespace tarnwick::geo
