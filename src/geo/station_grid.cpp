#include "geo/station_grid.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <exception>
#include <limits>
#include <mutex>
#include <numbers>
#include <numeric>
#include <system_error>
#include <thread>

#include "core/field/field.h"
#include "core/field/survey_grid.h"
#include "geo/triangulation.h"

namespace tarnwick::geo {

namespace {

constexpr double kDegree = std::numbers::pi / 180.0;

double normalisedHeading(double h) {
    h = std::fmod(h, 360.0);
    if (h < 0) h += 360.0;
    return h >= 360.0 ? 0.0 : h;
}

// A triangle whose edge is longer than this many spacings spans a gap in
// the survey: its stations stay empty.
constexpr double kLongestEdge = 3.0;

}  // namespace

EastNorth StationGrid::position(double col, double row) const {
    const double s = std::sin(heading * kDegree), c = std::cos(heading * kDegree);
    const double u = (col - 1) * step, v = (row - 1) * step;
    return {origin.e + u * s + v * c, origin.n + u * c - v * s};
}

void StationGrid::offsets(double e, double n, double& u, double& v) const {
    const double s = std::sin(heading * kDegree), c = std::cos(heading * kDegree);
    const double de = e - origin.e, dn = n - origin.n;
    u = (de * s + dn * c) / step;
    v = (de * c - dn * s) / step;
}

std::optional<double> autoHeading(const std::vector<SurveyPoint>& points) {
    std::vector<PlanePoint> plane(points.size());
    for (size_t i = 0; i < points.size(); ++i) plane[i] = {points[i].e, points[i].n};
    const std::optional<std::vector<PlanePoint>> hull = convexHull(plane);
    if (!hull) return std::nullopt;
    const std::vector<PlanePoint>& p = *hull;
    const size_t h = p.size();
    const auto at = [&](size_t i) { return p[i % h]; };
    const auto dot = [](PlanePoint a, double dx, double dy) { return a.x * dx + a.y * dy; };
    // Rotating calipers: for each edge, the farthest corners along it, back
    // along it and away from it, each pointer only moving forward.
    size_t far = 1, ahead = 1, behind = 1;
    double bestArea = std::numeric_limits<double>::infinity(), bestDx = 0, bestDy = 1;
    for (size_t i = 0; i < h; ++i) {
        const PlanePoint a = at(i), b = at(i + 1);
        const double len = std::hypot(b.x - a.x, b.y - a.y);
        if (len == 0) continue;
        const double dx = (b.x - a.x) / len, dy = (b.y - a.y) / len;
        const double nx = -dy, ny = dx;  // inwards for a counter-clockwise hull
        if (ahead < i + 1) ahead = i + 1;
        for (size_t k = 0; k < h && dot(at(ahead + 1), dx, dy) >= dot(at(ahead), dx, dy); ++k) ++ahead;
        if (far < ahead) far = ahead;
        for (size_t k = 0; k < h && dot(at(far + 1), nx, ny) >= dot(at(far), nx, ny); ++k) ++far;
        if (behind < far) behind = far;
        for (size_t k = 0; k < h && dot(at(behind + 1), dx, dy) <= dot(at(behind), dx, dy); ++k) ++behind;
        const double width = dot(at(ahead), dx, dy) - dot(at(behind), dx, dy);
        const double depth = dot(at(far), nx, ny) - dot(a, nx, ny);
        const double area = width * depth;
        if (area < bestArea * (1 - 1e-12)) {
            bestArea = area;
            bestDx = dx;
            bestDy = dy;
        }
    }
    // The edge's azimuth, then of the rectangle's two directions the one
    // nearer to 90°.
    double az = std::fmod(std::atan2(bestDx, bestDy) / kDegree + 360.0, 180.0);
    const double other = std::fmod(az + 90.0, 180.0);
    if (std::fabs(other - 90.0) < std::fabs(az - 90.0)) az = other;
    return normalisedHeading(az);
}

GridLayout layoutStations(const std::vector<SurveyPoint>& points, const GridRequest& request) {
    GridLayout out;
    if (points.empty()) {
        out.error = "No survey points to place on stations.";
        return out;
    }
    if (request.spacing < kMinSpacing || request.spacing > kMaxSpacing || !(request.unitsPerSpacing > 0)) {
        out.error = "The station spacing must be a whole number from " + std::to_string(kMinSpacing) + " to " +
                    std::to_string(kMaxSpacing) + ".";
        return out;
    }
    StationGrid g;
    g.spacing = request.spacing;
    g.step = request.spacing * request.unitsPerSpacing;
    if (request.heading) {
        if (!std::isfinite(*request.heading)) {
            out.error = "The heading must be a number of degrees.";
            return out;
        }
        g.heading = normalisedHeading(*request.heading);
    } else {
        const std::optional<double> h = autoHeading(points);
        if (!h) {
            out.error = "The survey points lie on one line: they span no area to place stations on.";
            return out;
        }
        g.heading = *h;
    }
    // Offsets along the columns (u) and rows (v), taken from the first
    // point until the origin is known.
    g.origin = request.origin ? *request.origin : EastNorth{points[0].e, points[0].n};
    double umin = std::numeric_limits<double>::infinity(), vmin = umin, umax = -umin, vmax = -umin;
    for (const SurveyPoint& p : points) {
        double u, v;
        g.offsets(p.e, p.n, u, v);
        umin = std::min(umin, u);
        umax = std::max(umax, u);
        vmin = std::min(vmin, v);
        vmax = std::max(vmax, v);
    }
    if (!request.origin) {
        g.origin = g.position(1 + umin, 1 + vmin);
        umax -= umin;
        vmax -= vmin;
        umin = vmin = 0;
    }
    // Every point falls into its nearest station's column and row.
    const double lastCol = std::floor(umax + 0.5), lastRow = std::floor(vmax + 0.5);
    if (lastCol < 0 || lastRow < 0) {
        out.error = "No survey point lies on the stations from that origin and heading.";
        out.pointsOutside = static_cast<long long>(points.size());
        return out;
    }
    if (lastCol + 1 > kMaxStationCols || lastRow + 1 > kMaxStationRows) {
        out.error = "Invalid Field Size: More than 130 Rows or Cols";
        // The smallest whole spacing that keeps both within 130 stations.
        const double extent = std::max(umax, vmax) * g.step / request.unitsPerSpacing;
        int s = std::max(1, static_cast<int>(std::floor(extent / (kMaxStationCols - 0.5))));
        while (s <= kMaxSpacing && std::floor(extent / s + 0.5) + 1 > kMaxStationCols) ++s;
        if (s <= kMaxSpacing) {
            out.smallestSpacing = s;
            out.error += "\r\nThe smallest whole spacing that fits is " + std::to_string(s) + ".";
        } else {
            out.error += "\r\nNo spacing up to " + std::to_string(kMaxSpacing) + " fits these points.";
        }
        return out;
    }
    g.cols = static_cast<int>(lastCol) + 1;
    g.rows = static_cast<int>(lastRow) + 1;
    if (request.origin) {
        for (const SurveyPoint& p : points) {
            double u, v;
            g.offsets(p.e, p.n, u, v);
            if (std::floor(u + 0.5) < 0 || std::floor(v + 0.5) < 0) ++out.pointsOutside;
        }
    }
    out.grid = g;
    return out;
}

namespace {

// What is known of a station while the triangulations are read.
enum class Known : unsigned char { No, Empty, Filled };

// A rectangle of stations (0-based, inclusive).
struct StationRange {
    int c0 = 0, c1 = -1, r0 = 0, r1 = -1;
};

// One triangulation of the points `subset` read for the stations of `core`
// not yet known. Without `region` the subset is every point, so every
// triangle is one of the whole survey's. With it, the subset holds every
// point inside `region`, and a triangle counts only when its circumcircle
// lies inside `region` too: then no point of the survey lies in that
// circle, so it is a triangle of the whole survey's triangulation. Stations
// of other triangles stay unknown.
void readTriangulation(const std::vector<PlanePoint>& plane, const std::vector<SurveyPoint>& points,
                       const std::vector<int>& subset, const StationRange& core, const PlanePoint* regionLow,
                       const PlanePoint* regionHigh, StationValues& out, std::vector<Known>& known) {
    std::vector<PlanePoint> local(subset.size());
    for (size_t i = 0; i < subset.size(); ++i) local[i] = plane[static_cast<size_t>(subset[i])];
    const auto triangles = delaunayTriangles(local);
    if (!triangles) return;
    const double maxEdge2 = kLongestEdge * kLongestEdge;
    const auto d2 = [](PlanePoint p, PlanePoint q) { return (p.x - q.x) * (p.x - q.x) + (p.y - q.y) * (p.y - q.y); };
    for (const auto& t : *triangles) {
        const PlanePoint a = local[static_cast<size_t>(t[0])], b = local[static_cast<size_t>(t[1])],
                         c = local[static_cast<size_t>(t[2])];
        const double det = (b.y - c.y) * (a.x - c.x) + (c.x - b.x) * (a.y - c.y);
        if (det == 0) continue;
        const int c0 = std::max(core.c0, static_cast<int>(std::ceil(std::min({a.x, b.x, c.x}) - 1e-9)));
        const int c1 = std::min(core.c1, static_cast<int>(std::floor(std::max({a.x, b.x, c.x}) + 1e-9)));
        const int r0 = std::max(core.r0, static_cast<int>(std::ceil(std::min({a.y, b.y, c.y}) - 1e-9)));
        const int r1 = std::min(core.r1, static_cast<int>(std::floor(std::max({a.y, b.y, c.y}) + 1e-9)));
        if (c0 > c1 || r0 > r1) continue;
        if (regionLow) {
            // The circumcircle about its centre.
            const double ax = a.x - c.x, ay = a.y - c.y, bx = b.x - c.x, by = b.y - c.y;
            const double dd = 2 * (ax * by - ay * bx);
            const double ux = (by * (ax * ax + ay * ay) - ay * (bx * bx + by * by)) / dd;
            const double uy = (ax * (bx * bx + by * by) - bx * (ax * ax + ay * ay)) / dd;
            const double radius = std::sqrt(ux * ux + uy * uy) * (1 + 1e-9);
            const double cx = ux + c.x, cy = uy + c.y;
            if (cx - radius < regionLow->x || cx + radius > regionHigh->x || cy - radius < regionLow->y ||
                cy + radius > regionHigh->y)
                continue;
        }
        const bool gap = d2(a, b) > maxEdge2 || d2(b, c) > maxEdge2 || d2(c, a) > maxEdge2;
        const double za = points[static_cast<size_t>(subset[static_cast<size_t>(t[0])])].z,
                     zb = points[static_cast<size_t>(subset[static_cast<size_t>(t[1])])].z,
                     zc = points[static_cast<size_t>(subset[static_cast<size_t>(t[2])])].z;
        for (int r = r0; r <= r1; ++r)
            for (int col = c0; col <= c1; ++col) {
                const size_t k = static_cast<size_t>(r) * static_cast<size_t>(out.cols) + static_cast<size_t>(col);
                if (known[k] != Known::No) continue;
                const double x = col, y = r;
                const double w0 = ((b.y - c.y) * (x - c.x) + (c.x - b.x) * (y - c.y)) / det;
                const double w1 = ((c.y - a.y) * (x - c.x) + (a.x - c.x) * (y - c.y)) / det;
                const double w2 = 1 - w0 - w1;
                // Stations on an edge or a corner belong to the triangle too.
                constexpr double kOnEdge = -1e-9;
                if (w0 < kOnEdge || w1 < kOnEdge || w2 < kOnEdge) continue;
                if (gap) {
                    known[k] = Known::Empty;
                } else {
                    known[k] = Known::Filled;
                    out.z[k] = w0 * za + w1 * zb + w2 * zc;
                }
            }
    }
}

bool insideConvex(const std::vector<PlanePoint>& hull, double x, double y) {
    for (size_t i = 0; i < hull.size(); ++i) {
        const PlanePoint a = hull[i], b = hull[(i + 1) % hull.size()];
        if ((b.x - a.x) * (y - a.y) - (b.y - a.y) * (x - a.x) < -1e-9) return false;
    }
    return true;
}

// Qhull's time per point grows with the number of points: a survey of up
// to kWholeSurvey points is triangulated whole, a larger one in tiles of
// about kPointsPerTile points each, on every core.
constexpr size_t kWholeSurvey = 20000;
constexpr size_t kPointsPerTile = 2500;

}  // namespace

std::optional<StationValues> interpolateStations(const std::vector<SurveyPoint>& points, const StationGrid& grid) {
    // Triangulated in station units about A1: the numbers stay small.
    std::vector<PlanePoint> plane(points.size());
    for (size_t i = 0; i < points.size(); ++i) grid.offsets(points[i].e, points[i].n, plane[i].x, plane[i].y);
    const auto hull = convexHull(plane);
    if (!hull) return std::nullopt;
    StationValues out;
    out.cols = grid.cols;
    out.rows = grid.rows;
    const size_t stations = static_cast<size_t>(grid.cols) * static_cast<size_t>(grid.rows);
    out.z.assign(stations, std::numeric_limits<double>::quiet_NaN());
    std::vector<Known> known(stations, Known::No);
    // Stations outside the points' hull stay empty (a hull of very many
    // corners is left to the triangulations).
    if (hull->size() <= 2000)
        for (int r = 0; r < grid.rows; ++r)
            for (int c = 0; c < grid.cols; ++c)
                if (!insideConvex(*hull, c, r)) known[static_cast<size_t>(r * grid.cols + c)] = Known::Empty;
    // Beyond the outermost points a region needs no margin: no point lies there.
    PlanePoint least{std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity()};
    PlanePoint most{-least.x, -least.y};
    for (const PlanePoint& p : plane) {
        least = {std::min(least.x, p.x), std::min(least.y, p.y)};
        most = {std::max(most.x, p.x), std::max(most.y, p.y)};
    }
    constexpr double kOpen = std::numeric_limits<double>::infinity();

    const int side =
        std::clamp(static_cast<int>(std::ceil(std::sqrt(static_cast<double>(points.size()) / kPointsPerTile))), 1,
                   std::max(1, std::min(grid.cols, grid.rows) / 8));
    std::vector<StationRange> tiles;
    for (int i = 0; i < side; ++i)
        for (int j = 0; j < side; ++j)
            tiles.push_back({grid.cols * i / side, grid.cols * (i + 1) / side - 1, grid.rows * j / side,
                             grid.rows * (j + 1) / side - 1});
    const auto unknownIn = [&](const StationRange& t) {
        for (int r = t.r0; r <= t.r1; ++r)
            for (int c = t.c0; c <= t.c1; ++c)
                if (known[static_cast<size_t>(r * grid.cols + c)] == Known::No) return true;
        return false;
    };
    // Each tile with the points a margin around it; stations whose triangle
    // reaches beyond the margin are tried again with a wider one, the last
    // time with every point.
    if (tiles.size() > 1) {
        for (double margin : {1.5, 6.0, 24.0}) {
            std::vector<size_t> todo;
            for (size_t t = 0; t < tiles.size(); ++t)
                if (unknownIn(tiles[t])) todo.push_back(t);
            if (todo.empty()) break;
            std::atomic<size_t> next{0};
            // A failure (out of memory) stops every worker and is raised
            // again once all have ended.
            std::exception_ptr failure;
            std::mutex failureLock;
            const auto work = [&] {
                try {
                    for (size_t k; (k = next++) < todo.size();) {
                        const StationRange& t = tiles[todo[k]];
                        PlanePoint low{t.c0 - margin, t.r0 - margin}, high{t.c1 + margin, t.r1 + margin};
                        if (low.x <= least.x) low.x = -kOpen;
                        if (low.y <= least.y) low.y = -kOpen;
                        if (high.x >= most.x) high.x = kOpen;
                        if (high.y >= most.y) high.y = kOpen;
                        std::vector<int> subset;
                        for (size_t i = 0; i < plane.size(); ++i)
                            if (plane[i].x >= low.x && plane[i].x <= high.x && plane[i].y >= low.y &&
                                plane[i].y <= high.y)
                                subset.push_back(static_cast<int>(i));
                        readTriangulation(plane, points, subset, t, &low, &high, out, known);
                    }
                } catch (...) {
                    next = todo.size();
                    const std::lock_guard<std::mutex> hold(failureLock);
                    if (!failure) failure = std::current_exception();
                }
            };
            const unsigned cores = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
            std::vector<std::thread> helpers;
            // A worker the system cannot start leaves its share to the others.
            for (unsigned h = 1; h < std::min<size_t>(cores, todo.size()); ++h) {
                try {
                    helpers.emplace_back(work);
                } catch (const std::system_error&) {
                    break;
                }
            }
            work();
            for (std::thread& h : helpers) h.join();
            if (failure) std::rethrow_exception(failure);
        }
    }
    if (unknownIn({0, grid.cols - 1, 0, grid.rows - 1})) {
        std::vector<int> all(points.size());
        std::iota(all.begin(), all.end(), 0);
        readTriangulation(plane, points, all, {0, grid.cols - 1, 0, grid.rows - 1}, nullptr, nullptr, out, known);
    }
    out.filled = static_cast<int>(std::count(known.begin(), known.end(), Known::Filled));
    return out;
}

}  // namespace tarnwick::geo
