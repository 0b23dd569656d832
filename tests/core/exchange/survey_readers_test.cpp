/*
 * Table tests for the four survey readers: each case feeds text into an empty Field and checks
 * both the returned status and every cell left holding text, so a reader that stops on an error is
 * also checked for what it placed before stopping. cellsOf turns the survey grid into a map from
 * station names such as "B3" to text, and read dispatches on the format. Separate tests trace XYZ
 * placement on a 10 by 10 point grid, the reference point and spacings the AGPS reader sets, a
 * spreadsheet written and read back, and the two field splitters.
 */
#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "core/exchange/survey_readers.h"
#include "core/exchange/survey_writers.h"

using namespace tarnwick;

namespace {

// Station name -> text of the cells a reader filled, for cells that hold
// text.
std::map<std::string, std::string> cellsOf(const Field& f) {
    // Scans every possible station, column 1 as 'A', so column 2 of row 3 is keyed "B3"; empty
    // cells are left out, so an expected map lists only the cells a reader filled.
    std::map<std::string, std::string> out;
    for (int r = 1; r <= kMaxStationRows; ++r)
        for (int c = 1; c <= kMaxStationCols; ++c)
            if (!f.Survey.text(c, r).empty()) out[std::string(1, static_cast<char>('A' + c - 1)) + std::to_string(r)] = f.Survey.text(c, r);
    return out;
}

using Cells = std::map<std::string, std::string>;

struct Case {
    const char* name;
    SurveyFormat format;
    std::string bytes;
    SurveyReadStatus status;
    Cells cells;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

// The AGPS case breaks out of the switch to the call after it, so each format returns a status;
// spacing is used by the AGPS reader only.
SurveyReadStatus read(SurveyFormat format, const std::string& bytes, Field& f, int spacing = 100) {
    switch (format) {
        case SurveyFormat::Xyz:
            return readXyzText(bytes, f);
        case SurveyFormat::Spreadsheet:
            return readSpreadsheetText(bytes, f);
        case SurveyFormat::ControlBox:
            return readControlBoxText(bytes, f);
        case SurveyFormat::Agps:
            break;
    }
    return readAgpsText(bytes, f, spacing);
}

// A control box reading line: an 11-character prefix, then the reading.
std::string cb(const std::string& reading) { return " PT00001   " + reading; }

// Each line gets the terminator, the last one too; CR LF unless another is given.
std::string lines(const std::vector<std::string>& ls, const char* end = "\r\n") {
    std::string out;
    for (const std::string& l : ls) out += l + end;
    return out;
}

// An AGPS point line.
std::string nez(double n, double e, const std::string& z) {
    // std::to_string writes six decimals, so nez(5400, 2000, "101.25") gives "00001
    // 5400.000000      2000.000000      101.25".
    return "00001      " + std::to_string(n) + "      " + std::to_string(e) + "      " + z;
}

const Case kCases[] = {
    // Generic XYZ: x and y only size the grid, the line order places.
    {"xyz four lines", SurveyFormat::Xyz, lines({"50,150,10.1", "150,150,10.2", "50,50,10.3", "150,50,10.4"}),
     SurveyReadStatus::Ok, {{"A1", "10.1"}, {"B1", "10.2"}, {"A2", "10.3"}, {"B2", "10.4"}}},
    {"xyz line order decides, not y", SurveyFormat::Xyz, lines({"50,50,10.3", "150,50,10.4", "50,150,10.1", "150,150,10.2"}),
     SurveyReadStatus::Ok, {{"A1", "10.3"}, {"B1", "10.4"}, {"A2", "10.1"}, {"B2", "10.2"}}},
    {"xyz empty reading and a blank before one", SurveyFormat::Xyz, lines({"50,50,", "150,50, 9.5"}), SurveyReadStatus::Ok,
     {{"B1", "9.5"}}},
    {"xyz reading keeps its digits", SurveyFormat::Xyz, lines({"50,50,97.909", "150,50,1e1"}), SurveyReadStatus::Ok,
     {{"A1", "97.909"}, {"B1", "1e1"}}},
    {"xyz header line", SurveyFormat::Xyz, lines({"X,Y,Z", "50,50,10.3"}), SurveyReadStatus::ImportError, {}},
    {"xyz short file fills what it can", SurveyFormat::Xyz, lines({"50,150,1", "150,150,2", "50,50,3"}),
     SurveyReadStatus::ImportError, {{"A1", "1"}, {"B1", "2"}, {"A2", "3"}}},
    {"xyz more than 130 columns", SurveyFormat::Xyz, lines({"50,50,1", "13050,50,2"}), SurveyReadStatus::TooLarge, {}},
    {"xyz empty file", SurveyFormat::Xyz, "", SurveyReadStatus::ImportError, {}},
    {"xyz empty lines at the end", SurveyFormat::Xyz, lines({"50,50,1", "150,50,2", "", ""}), SurveyReadStatus::Ok,
     {{"A1", "1"}, {"B1", "2"}}},
    {"xyz empty line inside", SurveyFormat::Xyz, lines({"50,50,1", "", "150,50,2"}), SurveyReadStatus::ImportError, {}},
    {"xyz coordinates at the limits of a double", SurveyFormat::Xyz, lines({"1e308,50,1", "1.7e308,50,2"}),
     SurveyReadStatus::TooLarge, {}},
    {"xyz reading no field could keep", SurveyFormat::Xyz, lines({"50,50,1", "150,50,1e300"}),
     SurveyReadStatus::ImportError, {{"A1", "1"}}},

    // Spreadsheet grid.
    {"csv final comma adds no column", SurveyFormat::Spreadsheet, lines({"10.1,,10.3,"}), SurveyReadStatus::Ok,
     {{"A1", "10.1"}, {"C1", "10.3"}}},
    {"csv blanks before fields, empty line keeps its row", SurveyFormat::Spreadsheet,
     lines({" 1, 2", "", "3 ,  4,"}, "\n"), SurveyReadStatus::Ok,
     {{"A1", "1"}, {"B1", "2"}, {"A3", "3 "}, {"B3", "4"}}},
    {"csv 131 columns", SurveyFormat::Spreadsheet, std::string(130, ',') + "1\r\n", SurveyReadStatus::TooLarge, {}},
    {"csv 131 rows", SurveyFormat::Spreadsheet, lines(std::vector<std::string>(131, "1,")), SurveyReadStatus::TooLarge,
     {}},
    {"csv one byte order mark is the file's, a second one is text", SurveyFormat::Spreadsheet,
     "\xEF\xBB\xBF\xEF\xBB\xBF" "1,2,\r\n", SurveyReadStatus::Ok, {{"A1", "\xEF\xBB\xBF" "1"}, {"B1", "2"}}},
    {"csv lines ending in CR alone", SurveyFormat::Spreadsheet, "1,2,\r3,4,\r", SurveyReadStatus::Ok,
     {{"A1", "1"}, {"B1", "2"}, {"A2", "3"}, {"B2", "4"}}},

    // Control box walk: up column A from the lower left, turn at each break.
    {"control box one-blank break", SurveyFormat::ControlBox,
     lines({"LASER DATA", cb("10"), cb("11"), cb("12"), " ", cb("13"), cb("14"), cb("15")}), SurveyReadStatus::Ok,
     {{"A3", "10.00"}, {"A2", "11.00"}, {"A1", "12.00"}, {"B1", "13.00"}, {"B2", "14.00"}, {"B3", "15.00"}}},
    {"control box line feed and blank break", SurveyFormat::ControlBox,
     lines({cb("10"), cb("11"), cb("12"), "\n ", cb("13"), cb("14"), cb("15")}, "\r"), SurveyReadStatus::Ok,
     {{"A3", "10.00"}, {"A2", "11.00"}, {"A1", "12.00"}, {"B1", "13.00"}, {"B2", "14.00"}, {"B3", "15.00"}}},
    {"control box zero, text and a short line keep their places", SurveyFormat::ControlBox,
     lines({cb("0.00"), cb("abc"), " PT00003", cb("9.5")}), SurveyReadStatus::Ok, {{"A1", "9.50"}}},
    {"control box walk past row 130", SurveyFormat::ControlBox,
     lines({cb("1"), " ", [] {
                // 131 readings for column B after the one-blank break; the last CR LF is cut
                // because lines() adds its own, so column B would need row 131.
                std::string s;
                for (int i = 0; i < 131; ++i) s += cb("2") + "\r\n";
                return s.substr(0, s.size() - 2);
            }()}),
     SurveyReadStatus::TooLarge, {}},

    // AGPS points on a 100 grid from 5000 to 5400 north, 2000 to 2300 east.
    {"agps corners", SurveyFormat::Agps,
     lines({"*slopes: 0.1 0.2", nez(5400, 2000, "101.25"), nez(5000, 2300, "99.5"), nez(5200, 2100, "0")}),
     SurveyReadStatus::Ok, {{"A1", "101.25"}, {"D5", "99.50"}}},
    {"agps tabs, and blanks then tabs part way", SurveyFormat::Agps,
     lines({"1 5400 2000 101", "2\t5300\t2000\t102", "3 5200  2000\t 103"}), SurveyReadStatus::Ok,
     {{"A1", "101.00"}, {"A2", "102.00"}, {"A3", "103.00"}}},
    {"agps point a hair off its grid line goes to the nearest station", SurveyFormat::Agps,
     lines({"1 5400 2000 101", "2 5300.0001 2000 102", "3 5299.9999 2100 103", "4 5200 2100 104"}),
     SurveyReadStatus::Ok, {{"A1", "101.00"}, {"A2", "102.00"}, {"B2", "103.00"}, {"B3", "104.00"}}},
    {"agps 131 rows", SurveyFormat::Agps, lines({"1 0 0 1", "2 13000 0 1"}), SurveyReadStatus::TooLarge, {}},
    {"agps northing not a number", SurveyFormat::Agps, lines({"1 5400 2000 1", "2 54x0 2000 1"}),
     SurveyReadStatus::ReadError, {}},
    {"agps elevation missing: what was placed stays", SurveyFormat::Agps,
     lines({"1 5400 2000 101", "2 5300 2000"}), SurveyReadStatus::ReadError, {{"A1", "101.00"}}},
};

class SurveyReaders : public ::testing::TestWithParam<Case> {};

// Every case starts from a default Field, so cells found afterwards came from this read alone.
TEST_P(SurveyReaders, PlaceTheirReadingsOrRefuse) {
    const Case& c = GetParam();
    Field f;
    EXPECT_EQ(read(c.format, c.bytes, f), c.status);
    EXPECT_EQ(cellsOf(f), c.cells);
}

// Case names become test names with every character that is not a letter or digit turned into '_'.
INSTANTIATE_TEST_SUITE_P(Table, SurveyReaders, ::testing::ValuesIn(kCases), [](const auto& info) {
    std::string n = info.param.name;
    for (char& ch : n)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return n;
});

// Ten x values from 0 to 900 span nine columns and ten y values nine rows, yet the 100 points are
// placed in line order. Cell (c, r) takes point (r-1)*9 + (c-1): the tenth point of the first
// line, 900/900, lands in A2, cell (9, 9) takes point 80, "0/100", and points 81 to 99 find no
// cell, so row 10 stays empty.
TEST(SurveyReaders, XyzFromZeroToNineHundredGivesNineColumns) {
    // A 10 x 10 grid of points on the grid lines instead of the cell centres.
    std::vector<std::string> ls;
    for (int y = 900; y >= 0; y -= 100)
        for (int x = 0; x <= 900; x += 100) ls.push_back(std::to_string(x) + "," + std::to_string(y) + "," + std::to_string(x) + "/" + std::to_string(y));
    Field f;
    EXPECT_EQ(readXyzText(lines(ls), f), SurveyReadStatus::Ok);
    EXPECT_EQ(f.Survey.text(9, 1), "800/900");
    EXPECT_EQ(f.Survey.text(10, 1), "");
    EXPECT_EQ(f.Survey.text(1, 2), "900/900") << "every row after the first shifts by one point";
    EXPECT_EQ(f.Survey.text(9, 9), "0/100");
    EXPECT_EQ(f.Survey.text(1, 10), "");
}

// The reference point comes out as whole numbers from the largest northing and smallest easting:
// 5400.7 gives 5400 and 2000.9 gives 2000. The spacing passed in is stored as the row and column
// spacing text.
TEST(SurveyReaders, AgpsSetsReferencePointAndSpacings) {
    Field f;
    const std::string file = lines({"*slopes: 0 0", nez(5400.7, 2000.9, "101"), nez(5000.7, 2300.9, "99")});
    ASSERT_EQ(readAgpsText(file, f, 100), SurveyReadStatus::Ok);
    EXPECT_EQ(f.NorthRef, 5400);
    EXPECT_EQ(f.EastRef, 2000);
    EXPECT_EQ(f.prefs.rowSpacingText, "100");
    EXPECT_EQ(f.prefs.colSpacingText, "100");

    Field zero;
    // With a spacing of 50, northing 100 is row 1 and easting 0 column 1; northing 0 is (100 - 0)
    // / 50 + 1 = row 3 and easting 50 column 2, hence cell (2, 3).
    ASSERT_EQ(readAgpsText(lines({nez(100, 0, "5"), nez(0, 50, "6")}), zero, 50), SurveyReadStatus::Ok);
    EXPECT_EQ(zero.EastRef, 0) << "eastings from 0: no reference point";
    EXPECT_EQ(zero.Survey.text(1, 1), "5.00");
    EXPECT_EQ(zero.Survey.text(2, 3), "6.00");

    // Refused for its size: nothing changes beyond what the caller set.
    Field big;
    // Eastings from 0 to 13000 at spacing 100 need 131 columns, past the 130 the reader takes.
    ASSERT_EQ(readAgpsText(lines({nez(0, 0, "1"), nez(0, 13000, "1")}), big, 100), SurveyReadStatus::TooLarge);
    EXPECT_EQ(big.NorthRef, 0);
    EXPECT_EQ(big.prefs.rowSpacingText, "100");
}

// A spreadsheet grid written from any survey reads back to the same texts,
// even when its first text starts with the character of a byte order mark.
TEST(SurveyWriters, SpreadsheetReadsBackWhateverItsFirstText) {
    // The byte order mark case matters because the reader strips only one leading mark: the
    // written file must let a first text that itself starts with one come back whole. The empty
    // first text and the UTF-8 text check the other ends.
    for (const std::string first : {"101.25", "\xEF\xBB\xBF" "1", "", "caf\xC3\xA9"}) {
        Field f;
        f.Survey.setText(1, 1, first);
        f.Survey.setText(2, 2, "99.5");
        fieldScan(f);
        Field back;
        ASSERT_EQ(readSpreadsheetText(spreadsheetFileText(f), back), SurveyReadStatus::Ok);
        EXPECT_EQ(back.Survey.text(1, 1), first);
        EXPECT_EQ(back.Survey.text(2, 2), "99.5");
    }
}

TEST(SurveyReaders, FieldSplitter) {
    // nextField drops the blanks before a field but keeps those after it, returns "" for nothing
    // between two commas, and consumes rest up to and past each comma, so the loop ends when rest
    // is empty.
    std::string_view rest = "  a, b ,,c";
    std::vector<std::string> got;
    while (!rest.empty()) got.emplace_back(nextField(rest, ','));
    EXPECT_EQ(got, (std::vector<std::string>{"a", "b ", "", "c"}));

    // Any run of blanks and tabs separates AGPS fields; once nothing is left, "" comes back.
    std::string_view agps = " 1 \t 2\t\t3  4";
    EXPECT_EQ(nextBlankOrTabField(agps), "1");
    EXPECT_EQ(nextBlankOrTabField(agps), "2");
    EXPECT_EQ(nextBlankOrTabField(agps), "3");
    EXPECT_EQ(nextBlankOrTabField(agps), "4");
    EXPECT_EQ(nextBlankOrTabField(agps), "");
}

}  // namespace
