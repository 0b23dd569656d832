// libFuzzer target: the survey point reader and the station grid after it.
// Any bytes get points or a message, never a crash; points that were taken
// land on at most 130 x 130 stations, each empty or a finite reading.

#include <cmath>
#include <cstddef>
#include <cstdint>

#include "fuzz_check.h"
#include "geo/grid_import.h"

using namespace tarnwick;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    geo::GridOptions options;
    // The spacing comes from the first byte, so small and large grids are tried.
    options.spacing = size > 0 ? 1 + data[0] % 64 : 10;
    const geo::GriddedSurvey g = geo::gridSurvey(fuzz::bytes(data, size), options);
    fuzz::require(g.points || !g.error.empty(), "a refused file says why");
    if (!g.points) return 0;
    fuzz::require(g.points->pointsRead > 0 && !g.points->points.empty(), "a point set holds points");
    fuzz::require(g.points->pointsRead <= geo::kMaxScatteredPoints, "at most the limit of points");
    if (!g.layout.grid) {
        fuzz::require(!g.error.empty(), "a survey without stations says why");
        return 0;
    }
    const geo::StationGrid& grid = *g.layout.grid;
    fuzz::require(grid.cols >= 1 && grid.rows >= 1 && grid.cols <= kMaxStationCols && grid.rows <= kMaxStationRows,
                  "the stations fit the grid");
    if (!g.values) return 0;
    int filled = 0;
    for (double z : g.values->z) {
        if (std::isnan(z)) continue;
        fuzz::require(std::isfinite(z) && std::fabs(z) <= 1e6 * 1.000001, "a station reading lies among the points'");
        ++filled;
    }
    fuzz::require(filled == g.values->filled, "the filled stations are counted");
    return 0;
}
