// Reading survey points: columns from a header or a list, the separators,
// latitude/longitude, lines that are not points, duplicates and files that
// are not point files at all.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "core/base/text_file.h"
#include "geo/grid_import.h"
#include "geo/scattered_points.h"

namespace tarnwick::geo {
namespace {

// One file to read and the easting, northing and height expected for its point with the smaller
// easting; columnsOption, when set, is parsed with parseColumnList and takes the place of any
// header the text has, as in columns_option_over_a_header, where "-" drops the first column of 7
// and 8.
struct ColumnsCase {
    const char* name;
    std::string text;
    std::optional<std::string> columnsOption;
    double e, n, z;  // of the first point
};

class PointColumnsRead : public testing::TestWithParam<ColumnsCase> {};

TEST_P(PointColumnsRead, FirstPointLandsInItsColumns) {
    const ColumnsCase& c = GetParam();
    PointFileOptions o;
    // Only cases with a column string set o.columns; the others leave the reader to find the
    // columns itself, and in no_header_nez the expected easting 2000.25 is the second field, so a
    // headerless line is read as northing, easting, height.
    if (c.columnsOption) o.columns = parseColumnList(*c.columnsOption);
    const PointReadResult r = readScatteredPoints(c.text, o);
    // A refusal leaves r.set empty and puts the reason in r.error, which is printed when this
    // fails.
    ASSERT_TRUE(r.set) << r.error;
    // Every case has exactly two data lines and nothing else to skip, so a header must count
    // neither as a point nor as a skipped line.
    ASSERT_EQ(r.set->pointsRead, 2);
    EXPECT_EQ(r.set->linesSkipped, 0);
    // The point with the smaller easting, 2000.25 against 2010 in every case, is checked instead
    // of front(), so the test does not depend on the order in which the reader stores its points.
    const SurveyPoint& p =
        r.set->points.front().e < r.set->points.back().e ? r.set->points.front() : r.set->points.back();
    EXPECT_DOUBLE_EQ(p.e, c.e);
    EXPECT_DOUBLE_EQ(p.n, c.n);
    EXPECT_DOUBLE_EQ(p.z, c.z);
}

INSTANTIATE_TEST_SUITE_P(
    Files, PointColumnsRead,
    testing::Values(ColumnsCase{"no_header_nez", "4000.5,2000.25,101.5\n4010,2010,102\n", {}, 2000.25, 4000.5, 101.5},
                    ColumnsCase{"header_any_case",
                                "ELEVATION,easting,Northing\n101.5,2000.25,4000.5\n102,2010,4010\n",
                                {},
                                2000.25,
                                4000.5,
                                101.5},
                    ColumnsCase{"x_y_h_and_a_name_column",
                                "id X Y H\np1 2000.25 4000.5 101.5\np2 2010 4010 102\n",
                                {},
                                2000.25,
                                4000.5,
                                101.5},
                    ColumnsCase{"semicolons_decimal_commas",
                                "E;N;Z\r\n2000,25;4000,5;101,5\r\n2010;4010;102\r\n",
                                {},
                                2000.25,
                                4000.5,
                                101.5},
                    ColumnsCase{"tabs_and_blanks", "2000.25\t 4000.5   101.5\n2010 4010\t102\n", std::string("e,n,z"),
                                2000.25, 4000.5, 101.5},
                    ColumnsCase{"columns_option_over_a_header", "a,b,c,d\n7,2000.25,4000.5,101.5\n8,2010,4010,102\n",
                                std::string("-,e,n,z"), 2000.25, 4000.5, 101.5},
                    ColumnsCase{"quoted_fields",
                                "\"N\",\"E\",\"Z\"\n\"4000.5\",\"2000.25\",\"101.5\"\n4010,2010,102\n",
                                {},
                                2000.25,
                                4000.5,
                                101.5}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ScatteredPoints, LinesThatAreNotPointsAreCounted) {
    const std::string text =
        "N,E,Z\n"
        "4000,2000,100\n"
        "# base station moved\n"  // 3
        "4001,2001\n"             // 4: too few fields
        "\n"                      // blank lines are no points and no loss
        "4002,2002,nan\n"         // 6
        "4003,2003,1e400\n"       // 7
        "4004,2004,2000000\n"     // 8: beyond any reading
        "4005,2005,101\n";
    const PointReadResult r = readScatteredPoints(text, {});
    ASSERT_TRUE(r.set) << r.error;
    // Only the second and last lines give points; the header is not skipped and the blank line is
    // not counted.
    EXPECT_EQ(r.set->pointsRead, 2);
    // The five skipped lines are the comment, the short line, nan, 1e400, which lies beyond the
    // range of a double, and the 2000000 height.
    EXPECT_EQ(r.set->linesSkipped, 5);
    EXPECT_EQ(r.set->firstSkippedLine, 3);
    EXPECT_EQ(skippedLinesText(*r.set), "5 lines were not a point (the first is line 3).");
}

TEST(ScatteredPoints, DuplicatesWithinAMillimetreAreAveraged) {
    const PointReadResult r =
        readScatteredPoints("1000,500,10\n1000.0004,500.0003,12\n1000.002,500,14\n1010,510,20\n", {});
    ASSERT_TRUE(r.set);
    // pointsRead counts the four lines read, while points keeps three after the merge.
    EXPECT_EQ(r.set->pointsRead, 4);
    EXPECT_EQ(r.set->duplicatesMerged, 1);
    ASSERT_EQ(r.set->points.size(), 3u);
    int averaged = 0;
    // The second point lies 0.5 mm from the first (0.4 mm and 0.3 mm apart), so their heights
    // average to (10 + 12) / 2 = 11; the third, about 2 mm away, stays on its own, so exactly one
    // point has height 11.
    for (const SurveyPoint& p : r.set->points)
        if (std::fabs(p.z - 11.0) < 1e-12) ++averaged;
    EXPECT_EQ(averaged, 1);
}

TEST(ScatteredPoints, LatitudeLongitudeGoToTheUtmZoneOfTheirCentre) {
    // Near Lubbock, Texas: UTM zone 14 north.
    const PointReadResult r = readScatteredPoints("lat,lon,z\n33.5,-101.8,990\n33.501,-101.799,991\n", {});
    ASSERT_TRUE(r.set) << r.error;
    // The zone comes from the longitude: floor((-101.8 + 180) / 6) + 1 = 14, north, so 32614; for
    // -33.5, 146.1 it is floor(326.1 / 6) + 1 = 55, south, so 32755.
    EXPECT_EQ(r.set->crs, "EPSG:32614");
    EXPECT_NEAR(r.set->points[0].e, 239300, 2000);
    EXPECT_NEAR(r.set->points[0].n, 3711000, 2000);
    EXPECT_EQ(readScatteredPoints("lat lon z\n-33.5 146.1 120\n", {}).set->crs, "EPSG:32755");
    // Options carrying EPSG:4326 turn the same latitude/longitude file into a refusal instead of a
    // set.
    EXPECT_FALSE(readScatteredPoints("lat lon z\n33.5 -101.8 990\n", PointFileOptions{{}, "EPSG:4326", 1}).set);
}

// Files that are no point files are refused with a message, never read as
// points: a header naming nothing known, nothing but noise, the limits of
// every text file, and the damaged field files.
TEST(ScatteredPoints, FilesThatAreNoPointFilesAreRefusedWithAMessage) {
    // Each entry pairs a name for the failure message with the bytes; the long line is one byte
    // over kMaxTextLineBytes with no newline, and the large file is one byte over
    // kMaxTextFileBytes of nothing but newlines.
    std::vector<std::pair<std::string, std::string>> files = {
        {"unknown header", "Height,Width,Depth\n1,2,3\n"},
        {"no numbers", "hello\nworld\n"},
        {"binary", std::string("\x00\x01\x02\xff\xfe\n\x7f", 7)},
        {"one long line", std::string(kMaxTextLineBytes + 1, '1')},
        {"too large", std::string(kMaxTextFileBytes + 1, '\n')},
        {"empty", ""},
    };
    // Every file in the test data's hostile folder is added; one that cannot be read enters as
    // empty text, which must be refused too.
    for (const auto& entry : std::filesystem::directory_iterator(TARNWICK_TEST_DATA "/hostile"))
        files.push_back({entry.path().filename().string(), readWholeFile(entry.path().string()).value_or("")});
    for (const auto& [name, bytes] : files) {
        const PointReadResult r = readScatteredPoints(bytes, {});
        EXPECT_FALSE(r.set) << name;
        // A refusal must always carry a message, never just an empty set.
        EXPECT_FALSE(r.error.empty()) << name;
    }
}

TEST(ScatteredPoints, MoreThanTheLimitOfPointsIsRefused) {
    std::string text;
    text.reserve(static_cast<size_t>(kMaxScatteredPoints + 1) * 6);
    // The loop runs kMaxScatteredPoints + 1 times, each line "1 2 3\n" of 6 bytes as reserved; all
    // are the same point, so the refusal counts points read, not points left after duplicates
    // merge.
    for (long long i = 0; i <= kMaxScatteredPoints; ++i) text += "1 2 3\n";
    const PointReadResult r = readScatteredPoints(text, {});
    EXPECT_FALSE(r.set);
    EXPECT_NE(r.error.find("more than 1000000 points"), std::string::npos);
}

TEST(ScatteredPoints, ColumnListsMustNameAPositionAndZ) {
    // A list must give a position pair (e,n or lat,lon) and a height; names match in any case,
    // Elev counts as the height, and an unknown name such as id is kept as "-".
    EXPECT_TRUE(parseColumnList("e,n,z"));
    EXPECT_TRUE(parseColumnList("Lat,Lon,Elev"));
    EXPECT_EQ(parseColumnList("id,lat,lon,z")->text(), "-,lat,lon,z");
    EXPECT_FALSE(parseColumnList("e,n"));
    EXPECT_FALSE(parseColumnList("lat,n,z"));
    EXPECT_FALSE(parseColumnList(""));
}

TEST(GridOrigin, IsEastingCommaNorthing) {
    const auto o = parseEastNorth("500100.5,4000200");
    ASSERT_TRUE(o);
    EXPECT_EQ(o->e, 500100.5);
    EXPECT_EQ(o->n, 4000200);
    // Each bad string has one of the two numbers missing, a non-number, or a third number.
    for (const char* bad : {"500100", "500100,", ",4000200", "a,1", "1,2,3"}) EXPECT_FALSE(parseEastNorth(bad)) << bad;
}

}  // namespace
}  // namespace tarnwick::geo
