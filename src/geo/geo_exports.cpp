/*
 * Turns the designed field into a coordinate export. geoExportText checks the georeference and its
 * coordinate system. It collects each station holding a reading with its grid easting and northing
 * and its existing, proposed and cut/fill values for the view shown. It converts all positions to
 * latitude and longitude in one inverse projection call and writes them as CSV lines or a GeoJSON
 * FeatureCollection. writeGeoExport scans the field, builds the text and writes it atomically,
 * showing failures through the session's prompt, while geoExportCommand first asks for a file name
 * whose extension picks the format.
 */
#include "geo/geo_exports.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "core/base/json_writer.h"
#include "core/base/number_format.h"
#include "core/base/text_file.h"
#include "core/session/command_scope.h"
#include "geo/projection.h"

namespace tarnwick::geo {

namespace {

// One exported station: its grid place, its position in coordinate units, and the three elevations
// taken from the station data.
struct ExportStation {
    int col = 0, row = 0;
    EastNorth at;
    double existing = 0, proposed = 0, cutFill = 0;
};

// Full digits for coordinates of any size: "%.*f" with a decimal point.
std::string fixed(double v, int decimals) {
    return formatFixed(v, decimals, 17);
}

}  // namespace

std::optional<std::string> geoExportText(const Session& s, const std::optional<Georeference>& g, GeoFormat format,
                                         std::string& error) {
    // A missing georeference and a georeference without a coordinate system fail before any
    // projection is made.
    if (!g) {
        error =
            "This field has no georeference: only a field made from GPS survey points (with its .geo.json file "
            "beside it) can be exported with coordinates.";
        return std::nullopt;
    }
    if (g->crs.empty()) {
        error =
            "This field's georeference names no coordinate system: grid its points again with the coordinate "
            "system (--crs) to export coordinates.";
        return std::nullopt;
    }
    std::unique_ptr<Projection> projection = Projection::create(g->crs, error);
    // When no projection can be made, the text in `error` is whatever Projection::create put
    // there.
    if (!projection) return std::nullopt;

    const Field& f = s.field;
    const StationGrid grid = g->grid();
    // In the Sector view, the sector's proposed elevation and cut/fill are exported. Otherwise the
    // whole field's are.
    const bool sector = s.view() == DesignView::Sector;
    std::vector<ExportStation> stations;
    for (int r = 1; r <= f.NumRows; ++r)
        for (int c = 1; c <= f.NumCols; ++c) {
            // Stations without a reading or without station data are left out, so the export can
            // hold fewer points than the grid has cells.
            if (!f.Survey.holdsReading(c, r)) continue;
            const TFieldData* st = f.station(c, r);
            if (!st) continue;
            stations.push_back(
                {c, r, grid.position(c, r), st->oe, sector ? st->SecNE : st->FullNE, sector ? st->SecCF : st->FullCF});
        }
    std::vector<EastNorth> en(stations.size());
    for (size_t i = 0; i < stations.size(); ++i) en[i] = stations[i].at;
    std::vector<LatLon> ll;
    // One inverse call converts all points; ll[i] belongs to stations[i].
    projection->inverse(en, ll);

    if (format == GeoFormat::Csv) {
        // Lines end in CRLF. The reservation assumes about 110 characters per station.
        std::string out = std::string(kGeoCsvHeader) + "\r\n";
        out.reserve(stations.size() * 110 + out.size());
        for (size_t i = 0; i < stations.size(); ++i) {
            const ExportStation& st = stations[i];
            // Grid coordinates keep 3 decimals, latitude and longitude 8, and elevations 2, as in
            // the GeoJSON below.
            out += std::to_string(st.col) + ',' + std::to_string(st.row) + ',' + stationName(st.col, st.row) + ',' +
                   fixed(st.at.e, 3) + ',' + fixed(st.at.n, 3) + ',' + fixed(ll[i].lat, 8) + ',' + fixed(ll[i].lon, 8) +
                   ',' + formatFixed(st.existing, 2) + ',' + formatFixed(st.proposed, 2) + ',' +
                   formatFixed(st.cutFill, 2) + "\r\n";
        }
        return out;
    }
    JsonWriter w;
    w.beginObject(JsonWriter::Layout::Lines);
    w.key("type").string("FeatureCollection");
    w.key("features").beginArray(JsonWriter::Layout::Lines);
    for (size_t i = 0; i < stations.size(); ++i) {
        const ExportStation& st = stations[i];
        w.beginObject();
        w.key("type").string("Feature");
        w.key("geometry").beginObject().key("type").string("Point");
        // RFC 7946: longitude, then latitude, WGS 84.
        w.key("coordinates").beginArray().raw(fixed(ll[i].lon, 8)).raw(fixed(ll[i].lat, 8)).endArray();
        w.endObject();
        w.key("properties").beginObject();
        w.key("col").integer(st.col).key("row").integer(st.row).key("station").string(stationName(st.col, st.row));
        // raw writes the formatted text unquoted, so the values read as JSON numbers with the
        // decimals chosen here.
        w.key("easting").raw(fixed(st.at.e, 3)).key("northing").raw(fixed(st.at.n, 3));
        w.key("existing").raw(formatFixed(st.existing, 2)).key("proposed").raw(formatFixed(st.proposed, 2));
        w.key("cut_fill").raw(formatFixed(st.cutFill, 2));
        w.endObject();
        w.endObject();
    }
    w.endArray();
    w.endObject();
    return w.take() + "\n";
}

bool writeGeoExport(Session& s, const GeoreferenceKeeper& keeper, GeoFormat format, const std::string& path) {
    CommandScope scope(s);
    std::string error;
    // Readings typed since the last recalculation are written too.
    fieldScan(s.field);
    const std::optional<std::string> text = geoExportText(s, keeper.current(), format, error);
    if (!text) {
        s.prompt().error(error);
        return false;
    }
    // The writer's reason is added to the message when it gives one.
    if (const WriteResult written = writeFileAtomically(path, *text); !written) {
        s.prompt().error(written.reason.empty() ? "Error Writing this File"
                                                : "Error Writing this File: " + written.reason);
        return false;
    }
    return true;
}

bool geoExportCommand(Session& s, const GeoreferenceKeeper& keeper) {
    std::string error;
    // With no georeference, geoExportText is called only for its error text, which is shown before
    // any save dialog opens.
    if (!keeper.current()) {
        geoExportText(s, keeper.current(), GeoFormat::Csv, error);
        s.prompt().error(error);
        return false;
    }
    // The suggested name is the field's file name with a .csv extension.
    std::filesystem::path proposed(s.FFileName);
    proposed.replace_extension(".csv");
    auto path =
        s.prompt().chooseSaveFile({"CSV files (*.csv)|*.csv|GeoJSON files (*.geojson)|*.geojson|All files (*.*)|*.*",
                                   proposed.string(), "csv", true});
    if (!path) return false;
    std::string ext = std::filesystem::path(*path).extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    // The extension is compared in lower case, so ".GeoJSON" and ".json" give GeoJSON and any
    // other name gives CSV.
    const GeoFormat format = ext == ".geojson" || ext == ".json" ? GeoFormat::GeoJson : GeoFormat::Csv;
    return writeGeoExport(s, keeper, format, *path);
}

}  // namespace tarnwick::geo
