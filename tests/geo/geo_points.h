#pragma once
// Survey points for the geo tests: surfaces and the ways a rover samples
// them, written as the point files a rover logs.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "core/base/number_format.h"
#include "geo/scattered_points.h"

namespace tarnwick::test {

using Surface = std::function<double(double e, double n)>;

// A plane falling 0.4 % east and 0.25 % north of a point in UTM-sized
// coordinates.
inline double tiltedPlane(double e, double n) {
    return 100.0 + 0.004 * (e - 500000.0) - 0.0025 * (n - 4000000.0);
}

// Rolling ground of a 3 x 3 km field: two long waves, a knoll and a
// gentle fall, all of it smooth.
inline double rollingTerrain(double e, double n) {
    const double x = e - 500000.0, y = n - 4000000.0;
    return 250.0 + 0.002 * x - 0.001 * y + 6.0 * std::sin(x / 400.0) * std::cos(y / 550.0) +
           4.0 * std::exp(-((x - 1500) * (x - 1500) + (y - 1200) * (y - 1200)) / (300.0 * 300.0));
}

// `count` points at random in the rectangle of `width` x `depth` whose
// corner is (e0, n0) and whose `width` side runs along `heading` degrees.
inline std::vector<geo::SurveyPoint> randomPoints(int count, double e0, double n0, double width, double depth,
                                                  double heading, const Surface& z, unsigned seed) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> u(0.0, 1.0);
    const double h = heading * 3.14159265358979323846 / 180.0;
    std::vector<geo::SurveyPoint> out;
    for (int i = 0; i < count; ++i) {
        const double a = u(rng) * width, b = u(rng) * depth;
        const double e = e0 + a * std::sin(h) + b * std::cos(h), n = n0 + a * std::cos(h) - b * std::sin(h);
        out.push_back({e, n, z(e, n)});
    }
    return out;
}

// Rover passes across a square: east-west lines `lineGap` apart, a point
// every `step` along each, a few centimetres off the line.
inline std::vector<geo::SurveyPoint> roverPasses(double e0, double n0, double size, double lineGap, double step,
                                                 const Surface& z, unsigned seed) {
    std::mt19937 rng(seed);
    std::normal_distribution<double> wobble(0.0, 0.05);
    std::vector<geo::SurveyPoint> out;
    for (double y = 0; y <= size; y += lineGap)
        for (double x = 0; x <= size; x += step) {
            const double e = e0 + x + wobble(rng), n = n0 + y + wobble(rng);
            out.push_back({e, n, z(e, n)});
        }
    return out;
}

// "E,N,Z" lines with a header, millimetres.
inline std::string pointFileText(const std::vector<geo::SurveyPoint>& points) {
    std::string out = "Easting,Northing,Elevation\n";
    for (const auto& p : points)
        out += formatFixed(p.e, 3, 15) + "," + formatFixed(p.n, 3, 15) + "," + formatFixed(p.z, 4, 15) + "\n";
    return out;
}

// A folder of its own for the running test, taken away after it.
class TestFolder : public testing::Test {
protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() / ("tarnwick-geo-" + std::to_string(::getpid()) + "-" +
                                                        testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::string path(const char* name) const { return (dir / name).string(); }
    std::filesystem::path dir;
};

}  // namespace tarnwick::test
