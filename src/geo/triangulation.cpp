/*
 * Each Qhull run is wrapped in an object that centres the points on their mean, sends Qhull's
 * messages to the null device (or stderr when that cannot be opened), and frees Qhull's memory
 * when it goes out of scope. convexHull reads back the hull's vertices by point index and orders
 * them by angle. delaunayTriangles keeps only the lower facets that have exactly three valid
 * indices. Both return nothing when Qhull fails or too little comes out.
 */
#include "geo/triangulation.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

extern "C" {
#include <libqhull_r/qhull_ra.h>
}

namespace tarnwick::geo {

namespace {

// One run of Qhull over the points, taken about their mean (for precision
// with coordinates in the millions), with its memory given back at the end.
class QhullRun {
public:
    QhullRun(const std::vector<PlanePoint>& points, const char* options) {
        // Qhull reports degenerate input on its error stream: the caller
        // says it in its own words.
        sink_ = std::fopen("/dev/null", "w");
        qh_zero(&qh_, sink_ ? sink_ : stderr);
        // With fewer than three points Qhull is never run: ok_ stays false, so callers return
        // nothing, and ran_ stays false, so the destructor skips Qhull's freeing.
        if (points.size() < 3) return;
        double mx = 0, my = 0;
        for (const PlanePoint& p : points) {
            mx += p.x;
            my += p.y;
        }
        mx /= static_cast<double>(points.size());
        my /= static_cast<double>(points.size());
        // Qhull takes the points as one flat array x0, y0, x1, y1 and so on. It is kept as a
        // member because qh_pointid finds a vertex's index by its place in this array.
        coords_.resize(points.size() * 2);
        for (size_t i = 0; i < points.size(); ++i) {
            coords_[2 * i] = points[i].x - mx;
            coords_[2 * i + 1] = points[i].y - my;
        }
        // qh_new_qhull takes the command as a non-const char pointer, hence the owned string.
        std::string command = std::string("qhull ") + options;
        ran_ = true;
        ok_ = qh_new_qhull(&qh_, 2, static_cast<int>(points.size()), coords_.data(), False, command.data(), nullptr,
                           sink_ ? sink_ : stderr) == 0;
    }
    ~QhullRun() {
        if (ran_) {
            int curlong = 0, totlong = 0;
            // The first call frees Qhull's long memory except what the second call releases, the
            // short-memory pools.
            qh_freeqhull(&qh_, !qh_ALL);
            qh_memfreeshort(&qh_, &curlong, &totlong);
        }
        if (sink_) std::fclose(sink_);
    }
    QhullRun(const QhullRun&) = delete;
    QhullRun& operator=(const QhullRun&) = delete;
    bool ok() const { return ok_; }
    qhT* qh() { return &qh_; }

private:
    qhT qh_;
    FILE* sink_ = nullptr;
    std::vector<coordT> coords_;
    bool ran_ = false;
    bool ok_ = false;
};

}  // namespace

std::optional<std::vector<PlanePoint>> convexHull(const std::vector<PlanePoint>& points) {
    QhullRun run(points, "Qt");
    if (!run.ok()) return std::nullopt;
    qhT* qh = run.qh();
    std::vector<PlanePoint> hull;
    vertexT* vertex;
    FORALLvertices {
        const int id = qh_pointid(qh, vertex->point);
        if (id >= 0 && static_cast<size_t>(id) < points.size()) hull.push_back(points[static_cast<size_t>(id)]);
    }
    // Fewer than three corners means the points span no area.
    if (hull.size() < 3) return std::nullopt;
    // Corners of a convex polygon in the order of their angle about its centre.
    double cx = 0, cy = 0;
    for (const PlanePoint& p : hull) {
        cx += p.x / static_cast<double>(hull.size());
        cy += p.y / static_cast<double>(hull.size());
    }
    // For a convex polygon the mean of its corners lies inside it, so ordering by atan2 about that
    // point runs counter-clockwise from the negative x axis.
    std::sort(hull.begin(), hull.end(), [&](const PlanePoint& a, const PlanePoint& b) {
        return std::atan2(a.y - cy, a.x - cx) < std::atan2(b.y - cy, b.x - cx);
    });
    return hull;
}

std::optional<std::vector<std::array<int, 3>>> delaunayTriangles(const std::vector<PlanePoint>& points) {
    QhullRun run(points, "d Qt Qbb Qz Q3 Q5 Q8");
    if (!run.ok()) return std::nullopt;
    qhT* qh = run.qh();
    std::vector<std::array<int, 3>> triangles;
    triangles.reserve(points.size() * 2);
    facetT* facet;
    vertexT *vertex, **vertexp;
    FORALLfacets {
        if (facet->upperdelaunay) continue;
        std::array<int, 3> t{-1, -1, -1};
        int k = 0;
        FOREACHvertex_(facet->vertices) {
            // The indices follow the order of the caller's vector, because the coordinates were
            // copied in that order.
            if (k < 3) t[static_cast<size_t>(k)] = qh_pointid(qh, vertex->point);
            ++k;
        }
        if (k != 3 || t[0] < 0 || t[1] < 0 || t[2] < 0) continue;
        if (static_cast<size_t>(std::max({t[0], t[1], t[2]})) >= points.size()) continue;
        triangles.push_back(t);
    }
    if (triangles.empty()) return std::nullopt;
    return triangles;
}

}  // namespace tarnwick::geo
