/*
 * Converts between the Settings struct and the store's section, key and value entries. Reading
 * goes key by key through helpers that fall back to the default's value whenever a key is missing,
 * does not parse, or fails a range or validity check, so one bad key never spoils the others.
 * Writing produces text these readers accept: Booleans as "1" or "0", integers in decimal, and
 * text as kept.
 */
#include "core/files/settings.h"

#include <limits>

#include "core/base/number_format.h"
#include "core/files/field_file.h"
#include "core/files/preferences_rules.h"

namespace tarnwick {
namespace {

constexpr const char* kOptions = "Options";
constexpr const char* kHeader = "Header";
constexpr const char* kSerial = "serial";
constexpr std::array<const char*, 4> kLineKeys{"Line1", "Line2", "Line3", "Line4"};

// With no validator, any stored text is taken, an empty one included.
std::string readText(const SettingsStore& store, const char* section, const char* key, const std::string& fallback,
                     bool (*valid)(const std::string&) = nullptr) {
    auto v = store.value(section, key);
    return v && (!valid || valid(*v)) ? *v : fallback;
}

// The bounds are inclusive: Mast "3" against a highest of 2 gives the fallback.
int readInt(const SettingsStore& store, const char* section, const char* key, int fallback, int lowest, int highest) {
    auto v = store.value(section, key);
    if (!v) return fallback;
    auto n = parseInt(*v);
    return n && *n >= lowest && *n <= highest ? *n : fallback;
}

bool validSpacing(const std::string& text) { return spacingValue(text).has_value(); }

// "ADD TO:" is added to every laser reading.
bool validAddTo(const std::string& text) {
    // Inclusive on both sides of kMaxFileReading; text that does not parse is invalid.
    const auto v = parseNumber(text);
    return v && *v >= -kMaxFileReading && *v <= kMaxFileReading;
}

// A port name is one line of printable text.
bool validPortName(const std::string& text) {
    // Capped at 1024 bytes, and control bytes are refused, so a name cannot span lines.
    if (text.size() > 1024) return false;
    for (unsigned char c : text)
        if (c < 0x20 || c == 0x7f) return false;
    return true;
}

bool readBool(const SettingsStore& store, const char* section, const char* key, bool fallback) {
    auto v = store.value(section, key);
    if (!v) return fallback;
    auto n = parseInt(*v);
    // Text that parseInt rejects falls back to the default rather than counting as false.
    return n ? *n != 0 : fallback;
}

const char* boolText(bool b) {
    return b ? "1" : "0";
}

}  // namespace

Settings readSettings(const SettingsStore& store) {
    // A default-constructed Settings supplies every fallback, so the defaults are defined only in
    // the struct.
    const Settings d;
    Settings s;
    s.elevations = readBool(store, kOptions, "elevations", d.elevations);
    s.rowGrid = readText(store, kOptions, "RowGrid", d.rowGrid, validSpacing);
    s.colGrid = readText(store, kOptions, "ColGrid", d.colGrid, validSpacing);
    s.ratio = readText(store, kOptions, "Ratio", d.ratio, defaultRatioTextValid);
    s.yards = readBool(store, kOptions, "Yards", d.yards);
    for (size_t i = 0; i < kLineKeys.size(); ++i)
        s.headerLines[i] = readText(store, kHeader, kLineKeys[i], d.headerLines[i]);
    s.mast = readInt(store, kSerial, "Mast", d.mast, 0, kLastLaserModel);
    s.add = readText(store, kSerial, "add", d.add, validAddTo);
    // A port index beyond the port list selects no port; the list decides.
    s.com = readInt(store, kSerial, "Com", d.com, 0, std::numeric_limits<int>::max());
    s.port = readText(store, kSerial, "Port", d.port, validPortName);
    return s;
}

std::vector<SettingsEntry> settingsEntries(const Settings& s) {
    std::vector<SettingsEntry> e{
        {kOptions, "elevations", boolText(s.elevations)},
        {kOptions, "RowGrid", s.rowGrid},
        {kOptions, "ColGrid", s.colGrid},
        {kOptions, "Ratio", s.ratio},
        {kOptions, "Yards", boolText(s.yards)},
    };
    for (size_t i = 0; i < kLineKeys.size(); ++i) e.push_back({kHeader, kLineKeys[i], s.headerLines[i]});
    // Written as decimal text, which readInt parses back within its range.
    e.push_back({kSerial, "Mast", std::to_string(s.mast)});
    e.push_back({kSerial, "add", s.add});
    e.push_back({kSerial, "Com", std::to_string(s.com)});
    // Written once a port was chosen by name; files of a program that never
    // named one keep their keys as they were.
    if (!s.port.empty()) e.push_back({kSerial, "Port", s.port});
    return e;
}

}  // namespace tarnwick
