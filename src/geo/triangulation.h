#pragma once
// Qhull's convex hull and Delaunay triangulation of points in the plane.

#include <array>
#include <optional>
#include <vector>

namespace tarnwick::geo {

struct PlanePoint {
    double x = 0;
    double y = 0;
};

// The corners of the convex hull, counter-clockwise; nothing when the
// points do not span an area (fewer than three, or all on one line).
std::optional<std::vector<PlanePoint>> convexHull(const std::vector<PlanePoint>& points);

// The Delaunay triangles as indices into `points`; nothing when the points
// do not span an area.
std::optional<std::vector<std::array<int, 3>>> delaunayTriangles(const std::vector<PlanePoint>& points);

}  // namespace tarnwick::geo
