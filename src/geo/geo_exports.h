#pragma once
// The design with coordinates: per station holding a reading its column,
// row and name, easting/northing, WGS 84 latitude/longitude, the existing
// and proposed elevation (of the Final Elevations view shown) and the
// cut/fill, as CSV or as GeoJSON points (RFC 7946).

#include <optional>
#include <string>

#include "core/session/session.h"
#include "geo/georeference.h"

namespace tarnwick::geo {

enum class GeoFormat { Csv, GeoJson };

inline constexpr const char* kGeoCsvHeader =
    "col,row,station,easting,northing,latitude,longitude,existing,proposed,cut_fill";

// The file's text; nothing, with `error` set, when the field has no
// georeference or its system cannot give latitudes and longitudes.
std::optional<std::string> geoExportText(const Session& s, const std::optional<Georeference>& g, GeoFormat format,
                                         std::string& error);

// Writes the export to `path` atomically; a failure is shown through the
// session's prompt. False when nothing was written.
bool writeGeoExport(Session& s, const GeoreferenceKeeper& keeper, GeoFormat format, const std::string& path);

// File > "Export Data..." > "Export Georeferenced Design (CSV, GeoJSON)...":
// the save dialog (the format follows the name's extension), then the
// writer.
bool geoExportCommand(Session& s, const GeoreferenceKeeper& keeper);

}  // namespace tarnwick::geo
