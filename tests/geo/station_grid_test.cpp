// Scattered points onto stations: the grid's placement and the station
// readings of known surfaces.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <optional>

#include "geo/grid_import.h"
#include "geo/station_grid.h"
#include "geo_points.h"

namespace tarnwick::geo {
namespace {

using test::randomPoints;
using test::rollingTerrain;
using test::tiltedPlane;

StationGrid layout(const std::vector<SurveyPoint>& points, int spacing, std::optional<double> heading,
                   std::optional<EastNorth> origin = std::nullopt) {
    GridRequest request;
    request.spacing = spacing;
    request.heading = heading;
    request.origin = origin;
    const GridLayout l = layoutStations(points, request);
    EXPECT_TRUE(l.grid) << l.error;
    return l.grid ? *l.grid : StationGrid{};
}

// Every point falls into its nearest station's column and row, inside
// the grid.
void expectEveryPointOnTheGrid(const std::vector<SurveyPoint>& points, const StationGrid& g) {
    for (const SurveyPoint& p : points) {
        double u, v;
        g.offsets(p.e, p.n, u, v);
        ASSERT_GE(std::floor(u + 0.5), 0);
        ASSERT_LE(std::floor(u + 0.5), g.cols - 1);
        ASSERT_GE(std::floor(v + 0.5), 0);
        ASSERT_LE(std::floor(v + 0.5), g.rows - 1);
    }
}

TEST(StationGrid, StationsFollowTheHeadingFromStationA1) {
    StationGrid g;
    g.origin = {1000, 2000};
    g.step = 10;
    g.heading = 90;  // columns east, rows south
    EXPECT_NEAR(g.position(3, 1).e, 1020, 1e-9);
    EXPECT_NEAR(g.position(3, 1).n, 2000, 1e-9);
    EXPECT_NEAR(g.position(1, 4).e, 1000, 1e-9);
    EXPECT_NEAR(g.position(1, 4).n, 1970, 1e-9);
    g.heading = 0;  // columns north, rows east
    EXPECT_NEAR(g.position(2, 2).e, 1010, 1e-9);
    EXPECT_NEAR(g.position(2, 2).n, 2010, 1e-9);
    g.heading = 37;
    double u, v;
    const EastNorth p = g.position(5.5, 7.25);
    g.offsets(p.e, p.n, u, v);
    EXPECT_NEAR(u, 4.5, 1e-9);
    EXPECT_NEAR(v, 6.25, 1e-9);
}

// Points sampled from a tilted plane give every filled station the plane's
// height at its centre, whatever the heading.
TEST(StationGrid, TiltedPlaneIsExactAtEveryFilledStation) {
    // A survey triangulated whole, and one triangulated in tiles.
    for (int count : {4000, 60000})
        for (std::optional<double> heading :
             {std::optional(0.0), std::optional(37.0), std::optional(90.0), std::optional<double>()}) {
            const auto points = randomPoints(count, 500120.0, 4000350.0, 420.0, 310.0, 37.0, tiltedPlane, 7);
            SCOPED_TRACE(std::to_string(count) + " points, heading " + (heading ? std::to_string(*heading) : "auto"));
            const StationGrid g = layout(points, 10, heading);
            if (heading) {
                EXPECT_DOUBLE_EQ(g.heading, *heading);
            }
            expectEveryPointOnTheGrid(points, g);
            const auto values = interpolateStations(points, g);
            ASSERT_TRUE(values);
            EXPECT_GT(values->filled, g.cols * g.rows / 4);
            int checked = 0;
            for (int r = 1; r <= g.rows; ++r)
                for (int c = 1; c <= g.cols; ++c) {
                    const double z = values->at(c, r);
                    if (std::isnan(z)) continue;
                    const EastNorth at = g.position(c, r);
                    ASSERT_NEAR(z, tiltedPlane(at.e, at.n), 1e-6) << "station " << c << "," << r;
                    ++checked;
                }
            EXPECT_EQ(checked, values->filled);
        }
}

// The auto heading is the smallest rectangle's: a survey of a rectangle
// turned 37° from north gets columns along 127° (of 37° and 127°, the one
// nearer to 90°), and its stations cover it with no spare row or column.
TEST(StationGrid, AutoHeadingFollowsTheSmallestRectangle) {
    std::vector<SurveyPoint> points = randomPoints(2000, 500000.0, 4000000.0, 300.0, 200.0, 37.0, tiltedPlane, 3);
    // The rectangle's corners were surveyed too.
    const double h = 37.0 * 3.14159265358979323846 / 180.0;
    for (auto [a, b] : {std::pair{0.0, 0.0}, {300.0, 0.0}, {0.0, 200.0}, {300.0, 200.0}}) {
        const double e = 500000.0 + a * std::sin(h) + b * std::cos(h),
                     n = 4000000.0 + a * std::cos(h) - b * std::sin(h);
        points.push_back({e, n, tiltedPlane(e, n)});
    }
    const StationGrid g = layout(points, 10, std::nullopt);
    EXPECT_NEAR(g.heading, 127.0, 1e-6);
    EXPECT_EQ(g.cols * g.rows, 21 * 31);
    expectEveryPointOnTheGrid(points, g);
}

// Synthetic rolling terrain of 3 x 3 km driven in passes 20 m apart: every
// station lies within what linear interpolation allows of the ground at
// its centre (h²/8 times the largest curvature, h the 20 m between passes).
TEST(StationGrid, RollingTerrainWithinInterpolationError) {
    const auto points = test::roverPasses(500000.0, 4000000.0, 3000.0, 20.0, 4.0, rollingTerrain, 11);
    const StationGrid g = layout(points, 25, 90.0);
    EXPECT_EQ(g.cols, 121);
    const auto values = interpolateStations(points, g);
    ASSERT_TRUE(values);
    double sum2 = 0, worst = 0;
    for (int r = 1; r <= g.rows; ++r)
        for (int c = 1; c <= g.cols; ++c) {
            const double z = values->at(c, r);
            if (std::isnan(z)) continue;
            const EastNorth at = g.position(c, r);
            const double d = z - rollingTerrain(at.e, at.n);
            sum2 += d * d;
            worst = std::max(worst, std::fabs(d));
        }
    const double rms = std::sqrt(sum2 / values->filled);
    std::printf("rolling terrain, %zu points, %d stations: RMS %.4f m, largest %.4f m\n", points.size(), values->filled,
                rms, worst);
    // Curvature of the waves and the knoll: at most 6/400² + 4·2/300² per m.
    const double bound = 20.0 * 20.0 / 8.0 * (6.0 / (400.0 * 400.0) + 8.0 / (300.0 * 300.0));
    EXPECT_GE(values->filled, 120 * 120);
    EXPECT_LT(worst, bound);
    EXPECT_LT(rms, bound / 3);
}

// A survey of an L leaves the stations of the missing corner empty and
// fills the rest.
TEST(StationGrid, LShapedSurveyLeavesTheMissingCornerEmpty) {
    std::vector<SurveyPoint> points;
    // 60,000 points are triangulated in tiles.
    for (const auto& p : randomPoints(60000, 500000.0, 4000000.0, 200.0, 200.0, 90.0, tiltedPlane, 5)) {
        // Heading 90: a runs east, b south of the corner. The north-east
        // quarter is missing.
        const double a = p.e - 500000.0, b = 4000000.0 - p.n;
        if (a > 100.0 && b < 100.0) continue;
        points.push_back(p);
    }
    const StationGrid g = layout(points, 5, 90.0);
    const auto values = interpolateStations(points, g);
    ASSERT_TRUE(values);
    int emptyInL = 0;
    for (int r = 1; r <= g.rows; ++r)
        for (int c = 1; c <= g.cols; ++c) {
            const EastNorth at = g.position(c, r);
            const double a = at.e - 500000.0, b = 4000000.0 - at.n;
            const bool filled = !std::isnan(values->at(c, r));
            if (a > 110.0 && b < 90.0) {
                EXPECT_FALSE(filled) << "station " << c << "," << r << " in the missing corner";
            }
            // Well inside the L: two stations from its edges.
            const bool insideL = a > 10 && a < 190 && b > 10 && b < 190 && !(a > 90 && b < 110);
            if (insideL && !filled) ++emptyInL;
        }
    EXPECT_EQ(emptyInL, 0);
}

// A re-survey gridded from the first field's origin and heading lands on
// the same stations: same places, and readings of the same ground.
TEST(StationGrid, ResurveyWithOriginAndHeadingLandsOnTheSameStations) {
    const auto first = randomPoints(5000, 500000.0, 4000000.0, 600.0, 400.0, 23.0, rollingTerrain, 21);
    const auto again = randomPoints(5000, 500000.0, 4000000.0, 600.0, 400.0, 23.0, rollingTerrain, 22);
    const StationGrid g1 = layout(first, 10, std::nullopt);
    const StationGrid g2 = layout(again, 10, g1.heading, g1.origin);
    EXPECT_EQ(g2.heading, g1.heading);
    const auto v1 = interpolateStations(first, g1), v2 = interpolateStations(again, g2);
    ASSERT_TRUE(v1 && v2);
    int compared = 0;
    for (int r = 1; r <= std::min(g1.rows, g2.rows); ++r)
        for (int c = 1; c <= std::min(g1.cols, g2.cols); ++c) {
            const EastNorth p1 = g1.position(c, r), p2 = g2.position(c, r);
            ASSERT_NEAR(p1.e, p2.e, 1e-6);
            ASSERT_NEAR(p1.n, p2.n, 1e-6);
            if (std::isnan(v1->at(c, r)) || std::isnan(v2->at(c, r))) continue;
            EXPECT_NEAR(v1->at(c, r), v2->at(c, r), 0.05) << "station " << c << "," << r;
            ++compared;
        }
    EXPECT_GT(compared, 1500);
}

// More than 130 stations a side is refused with the smallest whole spacing
// that fits, and that spacing fits.
TEST(StationGrid, TooManyStationsNamesTheSmallestSpacingThatFits) {
    const auto points = randomPoints(500, 500000.0, 4000000.0, 1000.0, 1990.0, 90.0, tiltedPlane, 9);
    GridRequest request;
    request.spacing = 10;
    request.heading = 90.0;
    const GridLayout refused = layoutStations(points, request);
    ASSERT_FALSE(refused.grid);
    EXPECT_EQ(refused.error.substr(0, 46), "Invalid Field Size: More than 130 Rows or Cols");
    EXPECT_NE(refused.error.find("The smallest whole spacing that fits is " + std::to_string(refused.smallestSpacing)),
              std::string::npos);
    request.spacing = refused.smallestSpacing;
    const GridLayout fits = layoutStations(points, request);
    ASSERT_TRUE(fits.grid);
    EXPECT_LE(fits.grid->rows, 130);
    request.spacing = refused.smallestSpacing - 1;
    EXPECT_FALSE(layoutStations(points, request).grid);
}

// A spacing in feet over coordinates in meters: the stations are 0.3048 m
// a foot apart, and the georeference keeps both.
TEST(StationGrid, FeetSpacingOverMetricCoordinates) {
    GridOptions options;
    options.spacing = 30;
    options.feet = true;
    options.heading = 90.0;
    options.crs = "EPSG:32614";
    const std::string text =
        test::pointFileText(randomPoints(2000, 500000.0, 4000000.0, 274.32, 91.44, 90.0, tiltedPlane, 6));
    const GriddedSurvey g = gridSurvey(text, options);
    ASSERT_TRUE(g.layout.grid) << g.error;
    EXPECT_DOUBLE_EQ(g.layout.grid->step, 9.144);
    EXPECT_EQ(g.layout.grid->cols, 31);  // 900 feet
    EXPECT_EQ(g.layout.grid->rows, 11);  // 300 feet
    const Georeference geo = *g.georeference(true);
    EXPECT_NEAR(geo.grid().position(31, 11).e - geo.originE, 274.32, 1e-6);
    EXPECT_NEAR(geo.originN - geo.grid().position(31, 11).n, 91.44, 1e-6);
}

TEST(StationGrid, PointsOnOneLineSpanNoStations) {
    std::vector<SurveyPoint> line;
    for (int i = 0; i < 50; ++i) line.push_back({1000.0 + i, 2000.0 + 2 * i, 10.0});
    GridRequest request;
    request.spacing = 5;
    EXPECT_FALSE(layoutStations(line, request).grid);
    request.heading = 90.0;
    const GridLayout l = layoutStations(line, request);
    ASSERT_TRUE(l.grid);
    EXPECT_FALSE(interpolateStations(line, *l.grid));
}

}  // namespace
}  // namespace tarnwick::geo
