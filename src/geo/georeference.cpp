/*
 * Keeps a field's georeference: a grid origin, heading, spacing and units tied to a named
 * coordinate system, saved as a small JSON file beside the field's file. georeferenceText writes
 * it, and flatObject with parseGeoreference reads it back with range checks, while grid() turns it
 * into a StationGrid for placing stations. GeoreferenceKeeper holds the current georeference: it
 * loads the side file when a field opens and drops an unreadable one with a warning. It writes or
 * removes the side file when the field is saved, and sets the field's AGPS reference point when
 * the grid fits that layout.
 */
#include "geo/georeference.h"

#include <cmath>
#include <filesystem>
#include <map>

#include "core/base/json_writer.h"
#include "core/base/number_format.h"
#include "core/base/text_file.h"
#include "core/field/field.h"

namespace tarnwick::geo {

StationGrid Georeference::grid() const {
    StationGrid g;
    g.origin = {originE, originN};
    g.heading = heading;
    g.spacing = spacing;
    // The step is one spacing in coordinate units. 100 feet with metersPerUnit 1 gives 30.48, and
    // with metersPerUnit 0.3048 it gives 100.
    g.step = spacing * (feet ? 0.3048 : 1.0) / metersPerUnit;
    return g;
}

std::string georeferencePath(const std::string& fieldPath) {
    // The side file's name is the whole field path with ".geo.json" added, keeping the field's own
    // extension.
    return fieldPath + ".geo.json";
}

std::string georeferenceText(const Georeference& g) {
    JsonWriter w;
    w.beginObject(JsonWriter::Layout::Lines);
    w.key("crs").string(g.crs);
    w.key("origin_e").number(g.originE);
    w.key("origin_n").number(g.originN);
    w.key("heading").number(g.heading);
    // Spacing is written as an integer and the units as a word, the forms parseGeoreference
    // accepts.
    w.key("spacing").integer(g.spacing);
    w.key("units").string(g.feet ? "feet" : "meters");
    w.key("meters_per_unit").number(g.metersPerUnit);
    w.endObject();
    return w.take() + "\n";
}

namespace {

// The members of one flat JSON object whose values are strings or numbers
// (what georeferenceText writes); nothing for any other text.
std::optional<std::map<std::string, std::string>> flatObject(std::string_view t) {
    std::map<std::string, std::string> out;
    size_t i = 0;
    const auto space = [&] {
        while (i < t.size() && (t[i] == ' ' || t[i] == '\t' || t[i] == '\r' || t[i] == '\n')) ++i;
    };
    const auto string = [&]() -> std::optional<std::string> {
        if (i >= t.size() || t[i] != '"') return std::nullopt;
        std::string s;
        for (++i; i < t.size() && t[i] != '"'; ++i) {
            if (t[i] == '\\') {
                if (++i >= t.size()) return std::nullopt;
                const char c = t[i];
                if (c == 'n')
                    s += '\n';
                else if (c == 't')
                    s += '\t';
                else if (c == '"' || c == '\\' || c == '/')
                    s += c;
                else
                    return std::nullopt;
            } else {
                s += t[i];
            }
        }
        // A string with no closing quote rejects the text.
        if (i >= t.size()) return std::nullopt;
        ++i;
        return s;
    };
    space();
    if (i >= t.size() || t[i++] != '{') return std::nullopt;
    space();
    // An empty object gives an empty map. A repeated name keeps its last value.
    if (i < t.size() && t[i] == '}') return out;
    while (true) {
        space();
        auto name = string();
        if (!name) return std::nullopt;
        space();
        if (i >= t.size() || t[i++] != ':') return std::nullopt;
        space();
        if (i < t.size() && t[i] == '"') {
            auto value = string();
            if (!value) return std::nullopt;
            // The leading quote lets str() below tell a string member from a number member.
            out[*name] = "\"" + *value;  // strings keep a leading quote
        } else {
            const size_t start = i;
            while (i < t.size() && t[i] != ',' && t[i] != '}' && t[i] != ' ' && t[i] != '\n' && t[i] != '\r') ++i;
            out[*name] = std::string(t.substr(start, i - start));
        }
        space();
        if (i >= t.size()) return std::nullopt;
        if (t[i] == '}') break;
        if (t[i++] != ',') return std::nullopt;
    }
    ++i;
    space();
    // Anything but whitespace after the closing brace rejects the text.
    if (i != t.size()) return std::nullopt;
    return out;
}

}  // namespace

std::optional<Georeference> parseGeoreference(std::string_view text, std::string& error) {
    const auto members = flatObject(text);
    if (!members) {
        error = "it is not a georeference";
        return std::nullopt;
    }
    const auto str = [&](const char* name) -> std::optional<std::string> {
        auto it = members->find(name);
        // A member written as a number fails here, and one missing fails too.
        if (it == members->end() || it->second.empty() || it->second[0] != '"') return std::nullopt;
        return it->second.substr(1);
    };
    const auto num = [&](const char* name) -> std::optional<double> {
        auto it = members->find(name);
        if (it == members->end()) return std::nullopt;
        auto v = parseNumber(it->second);
        if (!v || !std::isfinite(*v)) return std::nullopt;
        return v;
    };
    Georeference g;
    auto crs = str("crs"), units = str("units");
    auto e = num("origin_e"), n = num("origin_n"), h = num("heading"), s = num("spacing"), m = num("meters_per_unit");
    // meters_per_unit alone may be missing; it then counts as 1.0.
    if (!crs || !units || !e || !n || !h || !s || (*units != "feet" && *units != "meters")) {
        error = "a member is missing or of the wrong kind";
        return std::nullopt;
    }
    // The heading must lie in 0 up to but not including 360. The spacing must be a whole number
    // within the limits, and a given metersPerUnit must be above 0 and below 1e6.
    if (std::fabs(*e) > kMaxCoordinate || std::fabs(*n) > kMaxCoordinate || *h < 0 || *h >= 360 ||
        *s != std::floor(*s) || *s < kMinSpacing || *s > kMaxSpacing || (m && !(*m > 0 && *m < 1e6))) {
        error = "a value is out of range";
        return std::nullopt;
    }
    g.crs = *crs;
    g.originE = *e;
    g.originN = *n;
    g.heading = *h;
    g.spacing = static_cast<int>(*s);
    g.feet = *units == "feet";
    g.metersPerUnit = m ? *m : 1.0;
    return g;
}

namespace {

// The AGPS reference point: the origin in whole units, as the AGPS files
// write it. Those files place row r at the reference northing less (r - 1)
// spacings and column c at its easting plus (c - 1) spacings, so a grid
// turned from north, or spaced in other units than its coordinates, gets
// no reference point: its AGPS file would put every station elsewhere.
void setReferencePoint(Field& f, const Georeference& g) {
    // One spacing must equal one coordinate unit: meters with metersPerUnit 1, or feet with
    // metersPerUnit 0.3048. The heading must be exactly 90; otherwise the field's reference point
    // is left as it was.
    const double unitsPerSpacing = (g.feet ? 0.3048 : 1.0) / g.metersPerUnit;
    if (g.heading != 90 || std::fabs(unitsPerSpacing - 1) > 1e-12) return;
    f.NorthRef = std::round(g.originN);
    f.EastRef = std::round(g.originE);
}

}  // namespace

void GeoreferenceKeeper::set(Session& s, const Georeference& g) {
    // Storing the georeference also sets the field's reference point, when its grid fits that
    // layout.
    current_ = g;
    setReferencePoint(s.field, g);
}

std::string GeoreferenceKeeper::kept() const {
    return current_ ? georeferenceText(*current_) : std::string();
}

void GeoreferenceKeeper::restoreKept(const std::string& kept) {
    // The text is this keeper's own; the reference point came back with the field.
    std::string why;
    // Text that no longer parses leaves no georeference, and its reason is dropped.
    current_ = kept.empty() ? std::nullopt : parseGeoreference(kept, why);
}

void GeoreferenceKeeper::fieldReplaced(Session&) {
    // A replaced field loses both the georeference and any problem noted when it was opened.
    current_.reset();
    openProblem_.clear();
}

void GeoreferenceKeeper::fieldOpened(Session& s, const std::string& path) {
    current_.reset();
    openProblem_.clear();
    const std::string beside = georeferencePath(path);
    std::error_code ec;
    // With no side file, or when its existence cannot be checked, the field opens without a
    // georeference and without a warning.
    if (!std::filesystem::exists(beside, ec)) return;
    const TextFileRead file = readTextFile(beside);
    std::string why;
    std::optional<Georeference> g = file.ok() ? parseGeoreference(file.bytes, why) : std::nullopt;
    // A read failure replaces any reason, since parsing did not run.
    if (!file.ok()) why = "it cannot be read";
    if (!g) {
        openProblem_ = "The georeference " + beside + " was not used: " + why + ".";
        s.prompt().warning(openProblem_);
        return;
    }
    set(s, *g);
}

void GeoreferenceKeeper::fieldRemoved(const std::string& path) {
    std::error_code ec;
    // Errors are left in `ec`, so a missing side file is not reported.
    std::filesystem::remove(georeferencePath(path), ec);
}

std::optional<std::string> GeoreferenceKeeper::fieldWritten(const Session&, const std::string& path) {
    const std::string beside = georeferencePath(path);
    if (!current_) {
        // A georeference left from another field under this name would place
        // this one wrongly at the next Open.
        std::error_code ec;
        // Only a regular file is removed. Removal errors are ignored, and no message is returned.
        if (std::filesystem::is_regular_file(beside, ec)) std::filesystem::remove(beside, ec);
        return std::nullopt;
    }
    // The result is a message only when the write fails; nothing means success.
    if (const WriteResult written = writeFileAtomically(beside, georeferenceText(*current_)); !written)
        return beside + ": " + written.reason;
    return std::nullopt;
}

}  // namespace tarnwick::geo
