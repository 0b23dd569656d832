#pragma once
// Coordinate systems through PROJ: WGS 84 latitude/longitude to and from
// the easting/northing of a projected system, the UTM zone of a place and
// the length unit of a system's axes.

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tarnwick::geo {

struct LatLon {
    double lat = 0;  // degrees, north positive
    double lon = 0;  // degrees, east positive
};

struct EastNorth {
    double e = 0;
    double n = 0;
};

// "EPSG:326zz" north of the equator, "EPSG:327zz" south of it: the UTM
// zone (WGS 84) holding the place.
std::string utmCrsFor(LatLon at);

// Transforms between WGS 84 degrees and one projected system. Made once
// for a batch of points; not shared between threads.
class Projection {
public:
    // Nothing, with `error` set, when PROJ does not know `crs` or it is not
    // a projected system with easting/northing in a length unit.
    static std::unique_ptr<Projection> create(const std::string& crs, std::string& error);
    ~Projection();
    Projection(const Projection&) = delete;
    Projection& operator=(const Projection&) = delete;

    const std::string& crs() const { return crs_; }
    // Meters per unit of the system's easting and northing.
    double metersPerUnit() const { return metersPerUnit_; }
    // In place; a point PROJ cannot transform becomes NaN.
    void forward(const std::vector<LatLon>& in, std::vector<EastNorth>& out) const;
    void inverse(const std::vector<EastNorth>& in, std::vector<LatLon>& out) const;

private:
    Projection() = default;
    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::string crs_;
    double metersPerUnit_ = 1;
};

// Meters per unit of a system named `crs`, or nothing when PROJ does not
// know it as a projected system.
std::optional<double> crsMetersPerUnit(const std::string& crs);

}  // namespace tarnwick::geo
