/*
 * Reads a text file of survey points into a PointSet in a projected or local coordinate system.
 * readScatteredPoints checks the file's size limits and turns away field files. It takes its
 * columns from --columns, from a header line or from the default N,E,Z, splits each line with
 * splitPointLine and reads each field with fieldNumber, counting every line that is not a point.
 * Latitude/longitude points are then projected into the given system or a UTM zone; otherwise the
 * named system's unit, or the local unit, is recorded. Last, points within a millimetre of each
 * other are averaged. The PointColumns helpers decide whether a column list can be used and which
 * coordinates it carries.
 */
#include "geo/scattered_points.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <numeric>

#include "core/base/number_format.h"
#include "core/base/text_file.h"
#include "core/exchange/survey_readers.h"
#include "core/files/field_file.h"
#include "geo/projection.h"

namespace tarnwick::geo {

namespace {

std::string lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Strips spaces, tabs, double quotes and carriage returns from both ends: "\"12.5\" " gives 12.5.
std::string_view trimField(std::string_view f) {
    const auto drop = [](char c) { return c == ' ' || c == '\t' || c == '"' || c == '\r'; };
    while (!f.empty() && drop(f.front())) f.remove_prefix(1);
    while (!f.empty() && drop(f.back())) f.remove_suffix(1);
    return f;
}

// A field as a number; with a semicolon-separated line a decimal comma
// counts as the point.
std::optional<double> fieldNumber(std::string_view f, bool decimalComma) {
    // "12,5" becomes "12.5". "1,234.5" and "1,2,3" give nothing. On lines without semicolons a
    // comma is never read as a decimal point.
    if (decimalComma && f.find(',') != std::string_view::npos) {
        if (f.find('.') != std::string_view::npos || std::count(f.begin(), f.end(), ',') != 1) return std::nullopt;
        std::string copy(f);
        std::replace(copy.begin(), copy.end(), ',', '.');
        return parseNumber(copy);
    }
    return parseNumber(f);
}

// An empty line counts as blank.
bool blankLine(std::string_view line) {
    return std::all_of(line.begin(), line.end(), [](char c) { return c == ' ' || c == '\t' || c == '\r'; });
}

}  // namespace

bool PointColumns::latLon() const {
    const auto has = [&](PointColumn c) { return std::find(order.begin(), order.end(), c) != order.end(); };
    // Northing/easting wins: a list holding N, E, Lat and Lon is read as projected coordinates.
    return !(has(PointColumn::N) && has(PointColumn::E)) && has(PointColumn::Lat) && has(PointColumn::Lon);
}

bool PointColumns::complete() const {
    const auto has = [&](PointColumn c) { return std::find(order.begin(), order.end(), c) != order.end(); };
    // Needs Z together with a complete N/E pair or a complete Lat/Lon pair.
    return has(PointColumn::Z) &&
           ((has(PointColumn::N) && has(PointColumn::E)) || (has(PointColumn::Lat) && has(PointColumn::Lon)));
}

// Writes names that columnNamed reads back: N,E,Z gives "n,e,z", and Skip is written as "-", which
// columnNamed maps to Skip.
std::string PointColumns::text() const {
    std::string out;
    for (PointColumn c : order) {
        if (!out.empty()) out += ',';
        switch (c) {
            case PointColumn::N:
                out += 'n';
                break;
            case PointColumn::E:
                out += 'e';
                break;
            case PointColumn::Z:
                out += 'z';
                break;
            case PointColumn::Lat:
                out += "lat";
                break;
            case PointColumn::Lon:
                out += "lon";
                break;
            case PointColumn::Skip:
                out += '-';
                break;
        }
    }
    return out;
}

// Any name not listed becomes Skip, so an unknown column is ignored and the list is not rejected.
PointColumn columnNamed(std::string_view name) {
    const std::string n = lower(trimField(name));
    if (n == "n" || n == "northing" || n == "y") return PointColumn::N;
    if (n == "e" || n == "easting" || n == "x") return PointColumn::E;
    if (n == "z" || n == "elev" || n == "elevation" || n == "h") return PointColumn::Z;
    if (n == "lat" || n == "latitude") return PointColumn::Lat;
    if (n == "lon" || n == "long" || n == "longitude") return PointColumn::Lon;
    return PointColumn::Skip;
}

// "x,y,z" gives the order E, N, Z. A list without Z, or without a full coordinate pair, gives
// nothing.
std::optional<PointColumns> parseColumnList(std::string_view text) {
    PointColumns c;
    for (std::string_view f : splitPointLine(text)) c.order.push_back(columnNamed(f));
    if (!c.complete()) return std::nullopt;
    return c;
}

std::vector<std::string_view> splitPointLine(std::string_view line) {
    std::vector<std::string_view> fields;
    // One separator per line: semicolons win over commas, and whitespace is used only when neither
    // is present. "1;2,5;3" gives "1", "2,5" and "3".
    const bool semicolons = line.find(';') != std::string_view::npos;
    const bool commas = !semicolons && line.find(',') != std::string_view::npos;
    if (semicolons || commas) {
        const char sep = semicolons ? ';' : ',';
        size_t start = 0;
        while (true) {
            const size_t at = line.find(sep, start);
            fields.push_back(trimField(line.substr(start, at == std::string_view::npos ? line.npos : at - start)));
            if (at == std::string_view::npos) break;
            start = at + 1;
        }
        // A separator at the end of the line ends the last field.
        if (fields.size() > 1 && fields.back().empty()) fields.pop_back();
        return fields;
    }
    // Runs of whitespace count as one separator, so this branch never yields an empty field.
    size_t i = 0;
    const auto blank = [&](size_t k) { return line[k] == ' ' || line[k] == '\t' || line[k] == '\r'; };
    while (i < line.size()) {
        while (i < line.size() && blank(i)) ++i;
        const size_t start = i;
        while (i < line.size() && !blank(i)) ++i;
        if (i > start) fields.push_back(trimField(line.substr(start, i - start)));
    }
    return fields;
}

// Every field must be non-empty and must not be a number: "N,E,Z" qualifies, while "N,E,12" and
// "N,,Z" do not.
bool isNameLine(std::string_view line) {
    const bool decimalComma = line.find(';') != std::string_view::npos;
    const std::vector<std::string_view> fields = splitPointLine(line);
    if (fields.empty()) return false;
    return std::none_of(fields.begin(), fields.end(),
                        [&](std::string_view f) { return f.empty() || fieldNumber(f, decimalComma).has_value(); });
}

std::optional<PointColumns> headerColumns(std::string_view line) {
    if (!isNameLine(line)) return std::nullopt;
    PointColumns c;
    for (std::string_view f : splitPointLine(line)) c.order.push_back(columnNamed(f));
    if (!c.complete()) return std::nullopt;
    return c;
}

std::string skippedLinesText(const PointSet& set) {
    if (set.linesSkipped == 0) return {};
    return std::to_string(set.linesSkipped) + (set.linesSkipped == 1 ? " line was" : " lines were") +
           " not a point (the first is line " + std::to_string(set.firstSkippedLine) + ").";
}

namespace {

// Folds points within `tolerance` of an earlier point into it, averaging
// their coordinates and elevations.
long long averageDuplicates(std::vector<SurveyPoint>& points, double tolerance) {
    const size_t n = points.size();
    std::vector<size_t> order(n);
    std::iota(order.begin(), order.end(), size_t{0});
    // Sorted by easting, then northing, so that the inner loop can stop once the easting gap
    // passes the tolerance.
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        return points[a].e < points[b].e || (points[a].e == points[b].e && points[a].n < points[b].n);
    });
    // A value of n means the point is not yet in a cluster. Each cluster is anchored on the first
    // point reached in sorted order, and other points are tested against that anchor only.
    std::vector<size_t> cluster(n, n);  // the first point of each point's cluster
    long long merged = 0;
    for (size_t i = 0; i < n; ++i) {
        const size_t a = order[i];
        if (cluster[a] != n) continue;
        cluster[a] = a;
        for (size_t j = i + 1; j < n && points[order[j]].e - points[a].e <= tolerance; ++j) {
            const size_t b = order[j];
            // The cheap northing test comes before the hypot call.
            if (cluster[b] == n && std::fabs(points[b].n - points[a].n) <= tolerance &&
                std::hypot(points[b].e - points[a].e, points[b].n - points[a].n) <= tolerance) {
                cluster[b] = a;
                ++merged;
            }
        }
    }
    if (merged == 0) return 0;
    // Sums are kept under the anchor's original index, so the points left keep their file order.
    // At tolerance 0.001, (0, 0, 10) and (0.0005, 0, 12) become (0.00025, 0, 11).
    std::vector<SurveyPoint> sum(n);
    std::vector<int> count(n, 0);
    for (size_t i = 0; i < n; ++i) {
        SurveyPoint& s = sum[cluster[i]];
        s.e += points[i].e;
        s.n += points[i].n;
        s.z += points[i].z;
        ++count[cluster[i]];
    }
    std::vector<SurveyPoint> out;
    // Exactly n - merged anchors remain.
    out.reserve(n - static_cast<size_t>(merged));
    for (size_t i = 0; i < n; ++i)
        if (count[i] > 0) out.push_back({sum[i].e / count[i], sum[i].n / count[i], sum[i].z / count[i]});
    points = std::move(out);
    return merged;
}

}  // namespace

PointReadResult readScatteredPoints(std::string_view bytes, const PointFileOptions& options) {
    PointReadResult result;
    if (checkTextLimits(bytes) != ReadOutcome::Ok) {
        result.error = "Error Reading this File: it is larger than 16 MB or has a line longer than 64 KB.";
        return result;
    }
    // A field file's stations would read as points of a few units apart.
    const std::string_view head = firstLine(bytes);
    if (head == kFieldFileMagic || head == kFieldFileMagicV1) {
        result.error = "This is a field file, not survey points: open it with File > Open.";
        return result;
    }
    PointSet set;
    TextLines lines(bytes);
    std::string_view line;
    long long number = 0;
    bool first = true;
    // One past the last column that is not Skip: with columns N,-,E,Z,- a line needs 4 fields, and
    // a trailing skipped column may be missing.
    size_t need = 0;  // the fields a point line must have
    std::vector<LatLon> latLons;
    // Only the first skipped line's number is recorded.
    const auto skip = [&] {
        if (set.linesSkipped++ == 0) set.firstSkippedLine = number;
    };
    while (lines.nextBytes(line)) {
        ++number;
        if (blankLine(line)) continue;
        // Only the first non-blank line can be a header.
        if (first) {
            first = false;
            // The first line may name the columns; with --columns given a
            // line of names is their header and is passed over.
            if (isNameLine(line)) {
                // When --columns is given, a line of names is passed over even if its names differ
                // from those columns.
                if (options.columns) {
                    set.header = true;
                    continue;
                }
                if (std::optional<PointColumns> named = headerColumns(line)) {
                    set.columns = *named;
                    set.header = true;
                    continue;
                }
                result.error =
                    "The first line does not name the columns of the points (N/Northing/Y, E/Easting/X, "
                    "Z/Elev/Elevation/H, Lat/Latitude, Lon/Long/Longitude); give them with --columns.";
                return result;
            }
        }
        // The columns are fixed at the first point line and are used for every later line.
        if (set.columns.order.empty())
            set.columns =
                options.columns ? *options.columns : PointColumns{{PointColumn::N, PointColumn::E, PointColumn::Z}};
        if (need == 0) {
            for (size_t i = 0; i < set.columns.order.size(); ++i)
                if (set.columns.order[i] != PointColumn::Skip) need = i + 1;
        }
        // A decimal comma is allowed only on semicolon lines, the same rule splitPointLine uses
        // for separating fields.
        const bool decimalComma = line.find(';') != std::string_view::npos;
        const std::vector<std::string_view> fields = splitPointLine(line);
        if (fields.size() < need) {
            skip();
            continue;
        }
        double v[6] = {0, 0, 0, 0, 0, 0};
        bool ok = true;
        for (size_t i = 0; i < need && ok; ++i) {
            const PointColumn c = set.columns.order[i];
            if (c == PointColumn::Skip) continue;
            const std::optional<double> x = fieldNumber(fields[i], decimalComma);
            // A missing, non-numeric or infinite value in any column that is used rejects the
            // whole line.
            ok = x && std::isfinite(*x);
            if (ok) v[static_cast<int>(c)] = *x;
        }
        const double n = v[static_cast<int>(PointColumn::N)], e = v[static_cast<int>(PointColumn::E)];
        const double z = v[static_cast<int>(PointColumn::Z)];
        const double lat = v[static_cast<int>(PointColumn::Lat)], lon = v[static_cast<int>(PointColumn::Lon)];
        ok = ok && std::fabs(z) <= kMaxSurveyReading;
        if (set.columns.latLon())
            ok = ok && std::fabs(lat) <= 90 && std::fabs(lon) <= 180;
        else
            ok = ok && std::fabs(n) <= kMaxCoordinate && std::fabs(e) <= kMaxCoordinate;
        if (!ok) {
            skip();
            continue;
        }
        // Checked before adding, so a file may hold exactly kMaxScatteredPoints points; one more
        // fails the whole file.
        if (set.pointsRead == kMaxScatteredPoints) {
            result.error = "This file holds more than " + std::to_string(kMaxScatteredPoints) +
                           " points: thin the survey out first.";
            return result;
        }
        ++set.pointsRead;
        set.points.push_back({e, n, z});
        // latLons runs parallel to set.points, entry for entry, for the projection step.
        if (set.columns.latLon()) latLons.push_back({lat, lon});
    }
    if (set.points.empty()) {
        result.error = "No survey points were found in this file." +
                       (set.linesSkipped ? " " + skippedLinesText(set) : std::string());
        return result;
    }

    std::string error;
    if (set.columns.latLon()) {
        // A plain mean of latitude and longitude; it is used only to choose the UTM zone when no
        // system is given.
        LatLon centre;
        for (const LatLon& p : latLons) {
            centre.lat += p.lat / static_cast<double>(latLons.size());
            centre.lon += p.lon / static_cast<double>(latLons.size());
        }
        set.crs = options.crs.empty() ? utmCrsFor(centre) : options.crs;
        std::unique_ptr<Projection> projection = Projection::create(set.crs, error);
        if (!projection) {
            result.error = error;
            return result;
        }
        set.metersPerUnit = projection->metersPerUnit();
        std::vector<EastNorth> projected;
        projection->forward(latLons, projected);
        // Points the projection cannot take are not points of this system.
        std::vector<SurveyPoint> kept;
        kept.reserve(set.points.size());
        for (size_t i = 0; i < set.points.size(); ++i) {
            // A point the projection turned into NaN, or put beyond kMaxCoordinate, is counted as
            // a skipped line and taken out of pointsRead.
            if (!std::isfinite(projected[i].e) || !std::isfinite(projected[i].n) ||
                std::fabs(projected[i].e) > kMaxCoordinate || std::fabs(projected[i].n) > kMaxCoordinate) {
                ++set.linesSkipped;
                --set.pointsRead;
                continue;
            }
            kept.push_back({projected[i].e, projected[i].n, set.points[i].z});
        }
        set.points = std::move(kept);
        if (set.points.empty()) {
            result.error = "None of the points lies where " + set.crs + " can place it.";
            return result;
        }
    } else if (!options.crs.empty()) {
        const std::optional<double> unit = crsMetersPerUnit(options.crs);
        if (!unit) {
            result.error = "The coordinate system \"" + options.crs +
                           "\" is not a projected system known here (for example EPSG:32614).";
            return result;
        }
        set.crs = options.crs;
        set.metersPerUnit = *unit;
    } else {
        // Local coordinates: the unit comes from the caller, which for a gridded import is the
        // field's unit.
        set.metersPerUnit = options.metersPerLocalUnit;
    }
    // One millimetre in system units: 0.001 in a metre system, about 0.00328 in a system measured
    // in feet (0.3048 m per unit).
    set.duplicatesMerged = averageDuplicates(set.points, 0.001 / set.metersPerUnit);
    result.set = std::move(set);
    return result;
}

}  // namespace tarnwick::geo
