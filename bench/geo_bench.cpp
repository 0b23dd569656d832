// Scattered survey points onto a 130 x 130 station grid: the whole way from
// the bytes of a rover's point file (reading, duplicates, the smallest
// rectangle, Delaunay triangulation, station readings).

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <string>

#include "core/base/number_format.h"
#include "geo/grid_import.h"

namespace {

using namespace tarnwick;

// `count` points at random over 1290 x 1290 m of gently rolling ground,
// written as E,N,Z lines with millimetres.
std::string pointFile(int count) {
    std::mt19937 rng(42);
    std::uniform_real_distribution<double> u(0.0, 1290.0);
    std::string out = "E,N,Z\n";
    for (int i = 0; i < count; ++i) {
        const double x = u(rng), y = u(rng);
        const double z = 100.0 + 0.002 * x - 0.001 * y + 0.8 * std::sin(x / 150.0) * std::cos(y / 180.0);
        out +=
            formatFixed(500000.0 + x, 3, 15) + "," + formatFixed(4000000.0 + y, 3, 15) + "," + formatFixed(z, 3) + "\n";
    }
    return out;
}

void BM_GridPoints(benchmark::State& state) {
    const std::string text = pointFile(static_cast<int>(state.range(0)));
    geo::GridOptions options;
    options.spacing = 10;
    options.heading = 90.0;
    int filled = 0;
    for (auto _ : state) {
        const geo::GriddedSurvey g = geo::gridSurvey(text, options);
        filled = g.values ? g.values->filled : 0;
        benchmark::DoNotOptimize(filled);
    }
    state.counters["stations_filled"] = filled;
}
BENCHMARK(BM_GridPoints)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);

// The same with the heading of the smallest rectangle (a convex hull more).
void BM_GridPointsAutoHeading(benchmark::State& state) {
    const std::string text = pointFile(static_cast<int>(state.range(0)));
    geo::GridOptions options;
    options.spacing = 10;
    for (auto _ : state) {
        const geo::GriddedSurvey g = geo::gridSurvey(text, options);
        benchmark::DoNotOptimize(g.values);
    }
}
BENCHMARK(BM_GridPointsAutoHeading)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
