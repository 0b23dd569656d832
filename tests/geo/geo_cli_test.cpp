// tarnwick-cli grid and the georeferenced exports, run as whole processes;
// latitudes and longitudes checked against PROJ's own inverse.

#include <gtest/gtest.h>
#include <proj.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <numbers>
#include <sstream>

#include "core/base/text_file.h"
#include "geo_points.h"
#include "support/cli_run.h"
#include "support/json_lite.h"

namespace tarnwick::test {
namespace {

namespace fs = std::filesystem;

using GeoCli = TestFolder;

std::vector<std::vector<std::string>> csvRows(const std::string& text) {
    std::vector<std::vector<std::string>> rows;
    for (const std::string& line : splitLines(text)) {
        std::vector<std::string> fields;
        std::stringstream ss(line);
        std::string f;
        while (std::getline(ss, f, ',')) fields.push_back(f);
        rows.push_back(fields);
    }
    return rows;
}

// A rover's latitude/longitude log near Lubbock, Texas, on a tilted plane.
std::string latLonLog() {
    std::string out = "Latitude,Longitude,Elevation\n";
    std::mt19937 rng(5);
    std::uniform_real_distribution<double> u(0.0, 1.0);
    for (int i = 0; i < 1500; ++i) {
        // Fixed seed 5 makes the log the same on every run. Latitudes fall in 33.5 to 33.503 and
        // longitudes in -101.8 to -101.796. Longitude -101.8 lies in UTM zone 14, since
        // floor((-101.8 + 180) / 6) + 1 = 14, which is why the grid below is expected in
        // EPSG:32614.
        const double lat = 33.5 + 0.003 * u(rng), lon = -101.8 + 0.004 * u(rng);
        // Elevation lies on a plane, e.g. lat 33.5015 and lon -101.798 give 990 + 0.15 - 0.1 =
        // 990.05.
        out += formatFixed(lat, 9) + "," + formatFixed(lon, 9) + "," +
               formatFixed(990 + 100 * (lat - 33.5) - 50 * (lon + 101.8), 3) + "\n";
    }
    return out;
}

TEST_F(GeoCli, GeocsvGivesBackEachStationAsProjInvertsIt) {
    std::ofstream(path("rover.csv")) << latLonLog();
    // No --crs is given here, so the check on crs below tests the zone the grid command chose from
    // the latitude and longitude columns.
    const CliRun g = cli("grid " + path("rover.csv") + " --spacing 10 --json -o " + path("f.fld"));
    ASSERT_EQ(g.status, 0) << g.err;
    const jsonlite::Value grid = jsonlite::parse(g.out)["grid"];
    EXPECT_EQ(grid["crs"].string, "EPSG:32614");
    EXPECT_EQ(grid["points_read"].number, 1500);
    EXPECT_EQ(grid["lines_skipped"].number, 0);
    EXPECT_GT(grid["stations_filled"].number, 800);
    // The grid command writes the georeference beside the field, named after it with ".geo.json"
    // added.
    ASSERT_TRUE(fs::exists(path("f.fld.geo.json")));

    const CliRun e = cli("export " + path("f.fld") + " --format geocsv -o " + path("f.csv"));
    ASSERT_EQ(e.status, 0) << e.err;
    const auto rows = csvRows(*readWholeFile(path("f.csv")));
    ASSERT_GT(rows.size(), 800u);
    // The first byte must be the 'c' of "col", so nothing comes before the header line.
    EXPECT_EQ(*readWholeFile(path("f.csv")).value().data(), 'c');
    EXPECT_EQ(splitLines(*readWholeFile(path("f.csv")))[0],
              "col,row,station,easting,northing,latitude,longitude,existing,proposed,cut_fill");

    PJ_CONTEXT* ctx = proj_context_create();
    PJ* raw = proj_create_crs_to_crs(ctx, "EPSG:32614", "EPSG:4326", nullptr);
    // Normalizing makes the transform take easting, northing and give longitude, latitude, so lam
    // holds longitude (column 6) and phi holds latitude (column 5).
    PJ* inverse = proj_normalize_for_visualization(ctx, raw);
    ASSERT_TRUE(inverse);
    const double h = grid["heading"].number * std::numbers::pi / 180, s = grid["spacing"].number;
    // Starts at 1 to skip the header row.
    for (size_t i = 1; i < rows.size(); ++i) {
        const auto& r = rows[i];
        ASSERT_EQ(r.size(), 10u);
        const int col = std::stoi(r[0]), row = std::stoi(r[1]);
        EXPECT_EQ(r[2], stationName(col, row));
        // The station's place from the grid member alone, then PROJ.
        const double e = grid["origin_e"].number + (col - 1) * s * std::sin(h) + (row - 1) * s * std::cos(h);
        const double n = grid["origin_n"].number + (col - 1) * s * std::cos(h) - (row - 1) * s * std::sin(h);
        EXPECT_NEAR(std::stod(r[3]), e, 0.0005);
        EXPECT_NEAR(std::stod(r[4]), n, 0.0005);
        // Each station's latitude and longitude come from PROJ's transform of the recomputed
        // easting and northing, not from the file's own columns.
        const PJ_COORD ll = proj_trans(inverse, PJ_FWD, proj_coord(e, n, 0, 0));
        // 1e-7 degrees of latitude is about a centimetre on the ground.
        EXPECT_NEAR(std::stod(r[5]), ll.lpzt.phi, 1e-7) << "station " << r[2];
        EXPECT_NEAR(std::stod(r[6]), ll.lpzt.lam, 1e-7) << "station " << r[2];
        // Counts the characters after the decimal point, so every latitude must be written with
        // exactly eight decimals.
        EXPECT_EQ(r[5].size() - r[5].find('.') - 1, 8u);
        // Existing, proposed and their difference.
        EXPECT_NEAR(std::stod(r[8]) - std::stod(r[7]), std::stod(r[9]), 0.0100001);
    }
    // The two transforms are freed before the context they were created in.
    proj_destroy(inverse);
    proj_destroy(raw);
    proj_context_destroy(ctx);

    const CliRun j = cli("export " + path("f.fld") + " --format geojson -o " + path("f.geojson"));
    ASSERT_EQ(j.status, 0) << j.err;
    const jsonlite::Value fc = jsonlite::parse(*readWholeFile(path("f.geojson")));
    EXPECT_EQ(fc["type"].string, "FeatureCollection");
    EXPECT_FALSE(fc.has("crs"));  // RFC 7946: WGS 84 only
    // One feature per data row of the geocsv, its header excluded.
    ASSERT_EQ(fc["features"].size(), rows.size() - 1);
    const jsonlite::Value& first = fc["features"][0];
    EXPECT_EQ(first["geometry"]["type"].string, "Point");
    EXPECT_NEAR(first["geometry"]["coordinates"][0].number, std::stod(rows[1][6]), 1e-12);  // longitude first
    EXPECT_NEAR(first["geometry"]["coordinates"][1].number, std::stod(rows[1][5]), 1e-12);
    EXPECT_EQ(first["properties"]["station"].string, rows[1][2]);
}

// A re-survey gridded with the first field's --origin and --heading puts
// every station on the same ground: the same coordinates per station, and
// readings of the same surface.
TEST_F(GeoCli, ResurveyLandsOnTheStationsOfTheFirstField) {
    // Both surveys cover the same rectangle, heading and terrain but use different seeds and
    // counts, so they sample the same ground at different points.
    std::ofstream(path("first.csv")) << pointFileText(
        randomPoints(3000, 500000, 4000000, 300, 200, 31, rollingTerrain, 1));
    std::ofstream(path("again.csv")) << pointFileText(
        randomPoints(3500, 500000, 4000000, 300, 200, 31, rollingTerrain, 2));
    const CliRun first =
        cli("grid " + path("first.csv") + " --spacing 10 --crs EPSG:32614 --json -o " + path("first.fld"));
    ASSERT_EQ(first.status, 0) << first.err;
    const jsonlite::Value g = jsonlite::parse(first.out)["grid"];
    // Written as "e,n", the form --origin takes, from the first grid's reported origin.
    const std::string origin = formatShortest(g["origin_e"].number) + "," + formatShortest(g["origin_n"].number);
    const CliRun again = cli("grid " + path("again.csv") + " --spacing 10 --crs EPSG:32614 --origin " + origin +
                             " --heading " + formatShortest(g["heading"].number) + " -o " + path("again.fld"));
    ASSERT_EQ(again.status, 0) << again.err;
    std::map<std::string, std::vector<std::string>> stations;
    ASSERT_EQ(cli("export " + path("first.fld") + " --format geocsv -o " + path("first-geo.csv")).status, 0);
    // Every row of the first export is keyed by station name, its header row included.
    for (const auto& r : csvRows(*readWholeFile(path("first-geo.csv")))) stations[r[2]] = r;
    ASSERT_EQ(cli("export " + path("again.fld") + " --format geocsv -o " + path("again-geo.csv")).status, 0);
    int same = 0;
    for (const auto& r : csvRows(*readWholeFile(path("again-geo.csv")))) {
        auto it = stations.find(r[2]);
        // Skips the header and any station only the re-survey filled.
        if (it == stations.end() || r[0] == "col") continue;
        // Compared as text: a shared station must print the very same coordinates in both exports.
        EXPECT_EQ(r[3], it->second[3]) << "easting of " << r[2];
        EXPECT_EQ(r[4], it->second[4]) << "northing of " << r[2];
        // Existing readings from two samplings of the same smooth terrain must agree within 6 cm.
        EXPECT_NEAR(std::stod(r[7]), std::stod(it->second[7]), 0.06) << "reading of " << r[2];
        ++same;
    }
    EXPECT_GT(same, 400);
}

TEST_F(GeoCli, ExportWithoutGeoreferenceIsRefused) {
    // demo.fld is copied alone, without a .geo.json beside it.
    fs::copy_file(TARNWICK_EXAMPLES "/demo.fld", path("demo.fld"));
    const CliRun r = cli("export " + path("demo.fld") + " --format geojson -o " + path("out.geojson"));
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("This field has no georeference"), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(path("out.geojson")));
}

TEST_F(GeoCli, GridReportsItsStationsAndRefusals) {
    std::ofstream(path("p.txt")) << "# rover log\n"
                                 << pointFileText(randomPoints(400, 500000, 4000000, 90, 60, 90, tiltedPlane, 8));
    // "# rover log" is the first line: not a header naming the columns.
    CliRun r = cli("grid " + path("p.txt") + " --spacing 10");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("does not name the columns"), std::string::npos) << r.err;

    // Points span easting 500000 to 500090 and northing 4000000 down to 3999940. From an origin 10
    // m west and 10 m north, heading 90 needs 11 columns eastward (499990 to 500090) and 8 rows
    // southward (4000010 to 3999940).
    r = cli("grid " + path("p.txt") + " --spacing 10 --columns e,n,z --heading 90 --origin 499990,4000010 --json");
    ASSERT_EQ(r.status, 0) << r.err;
    const jsonlite::Value v = jsonlite::parse(r.out);
    const jsonlite::Value& g = v["grid"];
    // Neither --crs nor latitude/longitude columns are given, so the grid has no CRS.
    EXPECT_TRUE(g["crs"].isNull());
    EXPECT_EQ(g["origin_e"].number, 499990);
    EXPECT_EQ(g["origin_n"].number, 4000010);
    EXPECT_EQ(g["heading"].number, 90);
    EXPECT_EQ(g["spacing"].number, 10);
    EXPECT_EQ(g["cols"].number, 11);
    EXPECT_EQ(g["rows"].number, 8);
    EXPECT_EQ(g["points_read"].number, 400);
    EXPECT_EQ(g["points_used"].number, 400);
    EXPECT_EQ(g["lines_skipped"].number, 1);  // the header line of the file, after "# rover log"
    EXPECT_EQ(v["num_stations"].number, g["stations_filled"].number);
    EXPECT_FALSE(v["best_fit"]["row_slope"].isNull());

    // Status 2 covers bad arguments and input that can't be read: zero spacing, two columns, a
    // missing file and a directory. Status 1 covers the refusals.
    r = cli("grid " + path("p.txt") + " --spacing 0 --columns e,n,z");
    EXPECT_EQ(r.status, 2);
    r = cli("grid " + path("p.txt") + " --spacing 10 --columns e,n");
    EXPECT_EQ(r.status, 2);
    r = cli("grid " + path("missing.txt") + " --spacing 10");
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("Can't Open this File"), std::string::npos);
    r = cli("grid " + dir.string() + " --spacing 10");
    EXPECT_EQ(r.status, 2);

    // A width of 3000 at spacing 10 needs about 300 columns, well over the limit of 130.
    std::ofstream(path("wide.txt")) << pointFileText(randomPoints(400, 500000, 4000000, 3000, 60, 90, tiltedPlane, 8));
    r = cli("grid " + path("wide.txt") + " --spacing 10 --json -o " + path("wide.fld"));
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("Invalid Field Size: More than 130 Rows or Cols"), std::string::npos);
    EXPECT_FALSE(fs::exists(path("wide.fld")));
    const std::string fits = "The smallest whole spacing that fits is ";
    const size_t at = r.err.find(fits);
    ASSERT_NE(at, std::string::npos) << r.err;
    // std::stoi reads the whole number that follows the message text and stops at the first
    // character that isn't a digit.
    const int spacing = std::stoi(r.err.substr(at + fits.size()));
    // The suggested spacing must succeed and one less must fail, proving it is the smallest that
    // fits.
    EXPECT_EQ(cli("grid " + path("wide.txt") + " --spacing " + std::to_string(spacing)).status, 0);
    EXPECT_EQ(cli("grid " + path("wide.txt") + " --spacing " + std::to_string(spacing - 1)).status, 1);
}

}  // namespace
}  // namespace tarnwick::test
