// The Yardbook pages on a recording device: the header block, column
// groups, cell colours, slope arrows, page labels, the summaries and the
// guards for narrow and wide paper.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "core/base/number_format.h"
#include "core/design/result_tables.h"
#include "core/print/yardbook_pages.h"
#include "support/recording_device.h"

namespace {

using namespace tarnwick;
using tarnwick::test::RecordedText;
using tarnwick::test::RecordingDevice;
using tarnwick::test::SheetMetrics;

// Gutters of the default sheet: left 40, top 30 pixels.
constexpr int GL = 40, GT = 30;
// Each value slot is kW inches wide, so slot k runs from k × kW to (k + 1) × kW inches on the
// sheet.
constexpr float kW = 0.47f;  // width of "+0000.00": 47 pixels

// Station (c, r) cuts where c + r is even, fills where c % 3 == 0, grades
// elsewhere.
std::string cutFill(int c, int r) {
    // For example (1,1) cuts, (3,2) fills and (1,2) grades; the colour tests use these stations.
    if ((c + r) % 2 == 0) return "C-0.25";
    if (c % 3 == 0) return "F0.30";
    return "G0.00";
}

// Fills every field the printer reads with fixed text, so each value can be found on the page by
// its string. Each grid callback returns header text for row 0 or column 0.
YardbookPrintData data(int cols, int rows) {
    YardbookPrintData d;
    d.headerLines = {"Tarnwick", "Landgrading Design Software", "support@tarnwick.example", "line 4", "line 5",
                     "line 6"};
    d.fieldName = "North 40";
    d.customerName = "J. Smith";
    d.date = "1/2/2027";
    d.numCols = cols;
    d.numRows = rows;
    // Every survey station reads 100.25 and every final elevation 99.75, so counting those strings
    // counts stations.
    d.survey = [](int c, int r) { return c == 0 || r == 0 ? fieldGridHeader(c, r) : std::string("100.25"); };
    d.finalElevations = [](int c, int r) { return c == 0 || r == 0 ? fieldGridHeader(c, r) : std::string("99.75"); };
    // Past the cols × rows stations, column cols + 1 is left blank as a separator. Row and column
    // two past the last station hold "-12", and row and column three past it hold "9", filling the
    // cut and fill totals the printer lays out.
    d.yardbook = [cols, rows](int c, int r) {
        if (c == 0 || r == 0) return yardbookHeader(cols, rows, c, r);
        if (c <= cols && r <= rows) return cutFill(c, r);
        if ((r == rows + 2 && c <= cols) || (c == cols + 2 && r <= rows + 2)) return std::string("-12");
        if ((r == rows + 3 && c <= cols) || (c == cols + 3 && (r <= rows || r == rows + 3))) return std::string("9");
        return std::string();
    };
    // Each design parameter reads "dpR.C", so the summary tests can find any cell by its row and
    // column.
    for (size_t r = 0; r < 10; ++r)
        for (size_t c = 0; c < 17; ++c) d.designParameters[r][c] = "dp" + std::to_string(r) + "." + std::to_string(c);
    d.dataType = "Elevations";
    d.rowSpacing = "100";
    d.colSpacing = "50";
    d.lengthUnit = "feet";
    d.area = "1.48";
    d.areaUnit = "Acres";
    d.totalCut = "120";
    d.volumeUnit = d.fillVolumeUnit = "Cubic Yards";
    d.cutPerArea = "81";
    d.perAreaUnit = "Cu. Yards/Acre";
    d.totalFill = "96";
    d.ratio = "1.25";
    d.colSlope = "0.100";
    d.rowSlope = "-0.200";
    d.importExport = "0";
    d.compSlope = "0.224";
    d.rotate = "26.6";
    return d;
}

// Prints the data once in the constructor; every check then reads what the device recorded.
struct Printed {
    Printed(const YardbookPrintData& d, Printout p, SheetMetrics m = {}) : dev(m) { printYardbook(dev, d, p); }
    // Canvas pixels of an inch position on the sheet.
    static int x(float inches) { return static_cast<int>(100 * inches) - GL; }
    // The top gutter taken off an inch position, as x does with the left gutter.
    static int y(float inches) { return static_cast<int>(100 * inches) - GT; }
    // The first text with exactly this string on the given page, or nullptr.
    const RecordedText* at(const std::string& text, int page) const {
        for (const RecordedText& t : dev.texts)
            if (t.text == text && t.page == page) return &t;
        return nullptr;
    }
    // The right edge of a text, in canvas pixels.
    int right(const RecordedText& t) { return t.x + dev.textWidth(t.text); }
    RecordingDevice dev;
};

// Canvas right edge of value slot k.
int slotRight(int k) {
    // The sheet position of the slot's right edge, truncated to pixels, less the left gutter.
    return static_cast<int>(100 * (k * kW + kW)) - GL;
}

}  // namespace

TEST(YardbookPages, HeaderBlockCarriesTheFirstFourHeaderLinesNamesAndUnits) {
    // Only the first four header lines go into the block; the first is bold at 0.5 inch, and the
    // date shares its line, ending at the right margin.
    Printed p(data(3, 3), Printout::Yardbook);
    for (const char* line : {"Tarnwick", "Landgrading Design Software", "support@tarnwick.example", "line 4"})
        EXPECT_EQ(p.dev.find(line).size(), 1u) << line;
    EXPECT_TRUE(p.dev.find("line 5").empty());
    EXPECT_EQ(p.dev.find("Tarnwick")[0].font.style, unsigned(kBold));
    EXPECT_EQ(p.dev.find("Tarnwick")[0].y, Printed::y(0.5f));
    const RecordedText date = p.dev.find("1/2/2027").at(0);
    EXPECT_EQ(date.y, Printed::y(0.5f));
    EXPECT_EQ(p.right(date), 850 - 50 - GL);  // the right margin

    // Left labels end at 1.5 inches and their values start at 1.55 on the same line; right labels
    // end 1.5 inches from the sheet's right edge, with their values ending at the right margin.
    const RecordedText fieldLabel = p.dev.find("FieldName: ").at(0);
    EXPECT_EQ(p.right(fieldLabel), Printed::x(1.5f));
    EXPECT_EQ(p.dev.find("North 40").at(0).x, Printed::x(1.55f));
    EXPECT_EQ(p.dev.find("North 40")[0].y, fieldLabel.y);
    EXPECT_EQ(p.dev.find("J. Smith").at(0).y, p.dev.find("Customer: ").at(0).y);

    const RecordedText dataType = p.dev.find("Data Type: ").at(0);
    EXPECT_EQ(dataType.y, Printed::y(1.0f));
    EXPECT_EQ(p.right(dataType), Printed::x(8.5f - 1.5f));
    EXPECT_EQ(p.right(p.dev.find("Elevations").at(0)), 850 - 50 - GL);
    // Station size reads the row spacing, "by", the column spacing and the unit; area and unit are
    // joined by a space.
    EXPECT_EQ(p.dev.find("100 by 50 feet").at(0).y, p.dev.find("Station Size: ").at(0).y);
    EXPECT_EQ(p.dev.find("1.48 Acres").size(), 1u);
    EXPECT_EQ(p.dev.titles, std::vector<std::string>{"TW DOC"});
    EXPECT_EQ(p.dev.ended, 1);
}

TEST(YardbookPages, TenColumnsFitOneGroupOfFifteen) {
    // Ten columns plus the row-number column use 11 slots, so one page and one column group are
    // enough.
    Printed p(data(10, 5), Printout::OldElevations);
    EXPECT_EQ(p.dev.page, 1);
    EXPECT_EQ(p.dev.find("FieldName: ").size(), 1u);
    // Row numbers in slot 1, A..J in slots 2..11, all on the column-letter
    // row at 1.75 inches: the slope arrows above leave the line alone.
    const RecordedText a = p.dev.find("A").at(0);
    EXPECT_EQ(a.y, Printed::y(1.75f));
    // Both slopes in data are non-zero: two arrows of three lines each, shaft and barbs.
    EXPECT_EQ(p.dev.lines.size(), 6u);
    for (int c = 1; c <= 10; ++c) {
        const RecordedText t = p.dev.find(columnLetters(c)).at(0);
        EXPECT_EQ(p.right(t), slotRight(c + 1)) << columnLetters(c);
        EXPECT_EQ(t.y, a.y);
    }
    EXPECT_EQ(p.right(p.dev.find("3").at(0)), slotRight(1));
    // 5 rows × 10 columns of survey values.
    EXPECT_EQ(p.dev.find("100.25").size(), 50u);
    // The only page carries the label "1-1".
    EXPECT_EQ(p.dev.find("1-1").size(), 1u);
}

TEST(YardbookPages, YardbookTotalsColumnsMakeASecondGroupWithTheHeaderBlock) {
    // 14 columns plus row numbers fill 15 slots, so the separator and the totals columns spill
    // into a second group on a page of its own.
    Printed p(data(14, 4), Printout::Yardbook);
    ASSERT_EQ(p.dev.page, 2);
    // The header block is printed again at the top of the second group's page.
    EXPECT_EQ(p.dev.find("FieldName: ").size(), 2u);
    EXPECT_EQ(p.dev.find("FieldName: ")[1].page, 2);
    // Columns 0..14 on page 1, the separator, "Cut" and "Fill" columns in slots 1..3 of page 2.
    EXPECT_EQ(p.right(*p.at("N", 1)), slotRight(15));
    const RecordedText* cut = p.at("Cut", 2);
    ASSERT_NE(cut, nullptr);
    EXPECT_EQ(p.right(*cut), slotRight(2));
    EXPECT_EQ(p.right(*p.at("Fill", 2)), slotRight(3));
    EXPECT_EQ(cut->y, p.at("N", 1)->y);  // the groups' rows line up
    // No row numbers on the second group: nothing right-aligned in slot 1
    // but the blank separator column.
    for (const RecordedText& t : p.dev.texts) {
        // Blank texts and anything above the column-letter row at 1.75 inches are left out of the
        // check.
        if (t.page == 2 && !t.text.empty() && t.text.find_first_not_of(' ') != std::string::npos &&
            t.y >= Printed::y(1.75f)) {
            EXPECT_NE(p.right(t), slotRight(1)) << t.text;
        }
    }
    // The totals rows " ", "Cut", "Fill" below the stations on page 1.
    EXPECT_NE(p.at("Cut", 1), nullptr);
    EXPECT_NE(p.at("Fill", 1), nullptr);
    // The second group's page is labelled "1-2".
    EXPECT_NE(p.at("1-2", 2), nullptr);
}

TEST(YardbookPages, CellColours) {
    const YardbookPrintData d = data(6, 4);
    // Yardbook cut, fill and grade cells print red, blue and green, and headers black. Column 7,
    // the blank separator after six columns, counts as green; column 8 holds a row's cut total in
    // red and column 9 its fill total in blue. New elevations take the colour of the Yardbook cell
    // at the same station, while old elevations stay black.
    const struct {
        Printout p;
        int m, r;
        PrintColour colour;
    } cases[] = {
        {Printout::Yardbook, 1, 1, kPrintRed},                                                  // "C-0.25"
        {Printout::Yardbook, 3, 2, kPrintBlue},                                                 // "F0.30"
        {Printout::Yardbook, 3, 3, kPrintRed},        {Printout::Yardbook, 1, 2, kPrintGreen},  // "G0.00"
        {Printout::Yardbook, 0, 2, kPrintBlack},                                                // row number
        {Printout::Yardbook, 2, 0, kPrintBlack},                                                // column letter
        {Printout::Yardbook, 8, 1, kPrintRed},                                                  // a row's cut total
        {Printout::Yardbook, 9, 1, kPrintBlue},                                                 // its fill total
        {Printout::Yardbook, 7, 1, kPrintGreen},                                                // the blank separator
        {Printout::OldElevations, 1, 1, kPrintBlack}, {Printout::OldElevations, 3, 2, kPrintBlack},
        {Printout::NewElevations, 1, 1, kPrintRed},  // the elevation of a cut station
        {Printout::NewElevations, 3, 2, kPrintBlue},  {Printout::NewElevations, 1, 2, kPrintGreen},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.p) << " " << c.m << "," << c.r);
        EXPECT_EQ(cellColour(c.p, d, c.m, c.r), c.colour);
    }
    // And on the page: every Yardbook cell in its colour.
    Printed p(d, Printout::Yardbook);
    EXPECT_EQ(p.dev.find("C-0.25").at(0).font.colour, kPrintRed);
    EXPECT_EQ(p.dev.find("F0.30").at(0).font.colour, kPrintBlue);
    EXPECT_EQ(p.dev.find("G0.00").at(0).font.colour, kPrintGreen);
    EXPECT_EQ(p.dev.find("A").at(0).font.colour, kPrintBlack);
    // On the three-value page the old and new elevations print black, while the Yardbook value
    // keeps its colour.
    Printed three(d, Printout::AllThree);
    EXPECT_EQ(three.dev.find("100.25").at(0).font.colour, kPrintBlack);
    EXPECT_EQ(three.dev.find("99.75").at(0).font.colour, kPrintBlack);
    EXPECT_EQ(three.dev.find("C-0.25").at(0).font.colour, kPrintRed);
}

TEST(YardbookPages, SlopeArrowsAndTheirTexts) {
    // Each non-zero slope gets one three-line arrow. Slope texts print shortened, so −0.200
    // becomes −0.2 and 0.000 becomes 0, and the compound slope line appears only when both slopes
    // are non-zero.
    const struct {
        const char* rowSlope;
        const char* colSlope;
        int arrows;
        const char* rowText;
        const char* colText;
        bool compound;
    } cases[] = {
        {"0.000", "0.000", 0, "0", "0", false},
        {"-0.200", "0.100", 2, "-0.2", "0.1", true},
        {"0.150", "0.000", 1, "0.15", "0", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rowSlope << " " << c.colSlope);
        YardbookPrintData d = data(4, 3);
        d.rowSlope = c.rowSlope;
        d.colSlope = c.colSlope;
        Printed p(d, Printout::Yardbook);
        EXPECT_EQ(p.dev.lines.size(), size_t(3 * c.arrows));
        const RecordedText rowText = p.dev.find(c.rowText).at(0);
        EXPECT_EQ(rowText.x, Printed::x(0.75f));
        EXPECT_EQ(rowText.y, Printed::y(1.60f));
        // In the zero case both texts are "0": the row text is the first match and the column text
        // the last.
        const RecordedText colText = p.dev.find(c.colText).back();
        EXPECT_EQ(colText.x, Printed::x(0.55f));
        EXPECT_EQ(colText.y, Printed::y(1.85f));
        EXPECT_EQ(!p.dev.find("Compound Slope: ").empty(), c.compound);
    }
    // -0.2 / 0.1: right-pointing at Y 1.65 from 1.15 to 2.15, up-pointing at X 0.75 from 3.05 to 2.05.
    Printed p(data(4, 3), Printout::Yardbook);
    // lines[0..2] are the row arrow and lines[3..5] the column arrow.
    const auto& row = p.dev.lines[0];
    EXPECT_EQ(row.a.x, Printed::x(1.15f));
    EXPECT_EQ(row.b.x, Printed::x(2.15f));
    EXPECT_EQ(row.a.y, Printed::y(1.65f));
    const auto& col = p.dev.lines[3];
    EXPECT_EQ(col.a.x, Printed::x(0.75f));
    EXPECT_EQ(col.a.y, Printed::y(3.05f));
    EXPECT_EQ(col.b.y, Printed::y(2.05f));
    // The compound slope and the rotation are printed as one text.
    EXPECT_EQ(p.dev.find("0.224 Rotate 26.6 Degrees").size(), 1u);
}

TEST(YardbookPages, SlopeBoxWithoutANumberStopsTheJob) {
    // A slope that is not a number throws PrintError after the job has begun, and the job is
    // aborted, not ended.
    YardbookPrintData d = data(4, 3);
    d.rowSlope = "abc";
    RecordingDevice dev;
    EXPECT_THROW(printYardbook(dev, d, Printout::Yardbook), PrintError);
    EXPECT_EQ(dev.aborted, 1);
    EXPECT_EQ(dev.ended, 0);
}

TEST(YardbookPages, SectorDesignHasNoArrowsAndTheTenLineTable) {
    // Both Printout::Yardbook and Printout::AllThree are checked: a sector design has no slope
    // arrows and no design summary, and prints the design parameter table instead.
    YardbookPrintData d = data(5, 4);
    d.sectorDesign = true;
    for (Printout which : {Printout::Yardbook, Printout::AllThree}) {
        Printed p(d, which);
        EXPECT_TRUE(p.dev.lines.empty());
        EXPECT_TRUE(p.dev.find("----- Design Summary -----").empty());
        // Captions in slot 20 (ending at 1.0 + width("Average Elevation") + 0.1), the
        // totals and the seven sectors in slots 21..28, one line each.
        for (int r = 0; r < 10; ++r) {
            const RecordedText caption = p.dev.find("dp" + std::to_string(r) + ".0").at(0);
            // Each odd parameter column prints on its caption's line, while column 2 is checked to
            // stay off the page.
            for (int c : {1, 3, 5, 7, 9, 11, 13, 15})
                EXPECT_EQ(p.dev.find("dp" + std::to_string(r) + "." + std::to_string(c)).at(0).y, caption.y);
            EXPECT_TRUE(p.dev.find("dp" + std::to_string(r) + ".2").empty());
        }
        const int lh = 13;
        // The first line of the table sits one line below 8.5 inches and the tenth ten lines
        // below, give or take rounding.
        EXPECT_NEAR(p.dev.find("dp0.0")[0].y, Printed::y(11.0f - 2.5f) + lh, 1);
        EXPECT_NEAR(p.dev.find("dp9.0")[0].y, Printed::y(11.0f - 2.5f) + 10 * lh, 2);
    }
}

TEST(YardbookPages, FullFieldSummaryTextsByUnitSystem) {
    // Feet designs print "Feet/100 Ft" and metric ones "Meters/100 Meters"; the import/export
    // value is rounded to a whole number, 12.6 to 13 and −12.4 to −12.
    const struct {
        bool feet;
        const char* volume;
        const char* importExport;
        const char* slopeLine;
        const char* note;
    } cases[] = {
        {true, "Cubic Yards", "12.6", "0.100 Feet/100 Ft",
         "Grid Values in Feet - Row and Column Cut/Fill Totals in Cubic Yards, Area in Acres"},
        {false, "Cubic Meters", "-12.4", "0.100 Meters/100 Meters",
         "Grid Values in Meters - Row and Column Cut/Fill Totals in Cubic Metere, Area in Hectares"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.volume);
        YardbookPrintData d = data(4, 3);
        d.feet = c.feet;
        d.volumeUnit = d.fillVolumeUnit = c.volume;
        d.importExport = c.importExport;
        Printed p(d, Printout::Yardbook);
        const RecordedText head = p.dev.find("----- Design Summary -----").at(0);
        EXPECT_EQ(head.x, Printed::x(1.0f));
        // The summary heading starts 1.0 inch across and 11 − 2.2 = 8.8 inches down.
        EXPECT_EQ(head.y, Printed::y(11.0f - 2.2f));
        EXPECT_EQ(p.dev.find(std::string("120 ") + c.volume + " - 81 Cu. Yards/Acre").size(), 1u);
        EXPECT_EQ(p.dev.find(std::string(c.feet ? "13 " : "-12 ") + c.volume).size(), 1u);
        const RecordedText slope = p.dev.find(c.slopeLine).at(0);
        EXPECT_EQ(slope.x, Printed::x(2.0f));
        EXPECT_EQ(slope.y, p.dev.find("Column Slope: ").at(0).y);
        const RecordedText note = p.dev.find(c.note).at(0);
        // The unit note sits two lines below the compound slope line.
        EXPECT_EQ(note.y, p.dev.find("Compound Slope: ").at(0).y + 2 * 13);
    }
}

TEST(YardbookPages, RowsRunningPastThePageContinueAtOneInchLabelledTwoOne) {
    // At 13 pixels a line, 90 rows run past page 1; page 2 is labelled "2-1", 0.5 inch above the
    // sheet's bottom and right-aligned to the margin.
    Printed p(data(5, 90), Printout::OldElevations);
    ASSERT_GE(p.dev.page, 2);
    const RecordedText* label = p.at("2-1", 2);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(p.right(*label), 850 - 50 - GL);
    EXPECT_EQ(label->y, Printed::y(11.0f - 0.5f));
    // The first row on page 2 stands at Y 1.0, with no header block and no column letters.
    int top = 100000;
    // The topmost text on page 2 other than its label.
    for (const RecordedText& t : p.dev.texts)
        if (t.page == 2 && t != *label) top = std::min(top, t.y);
    EXPECT_EQ(top, Printed::y(1.0f));
    EXPECT_EQ(p.at("FieldName: ", 2), nullptr);
    EXPECT_EQ(p.at("A", 2), nullptr);
    // Every station row is printed once.
    for (int r = 1; r <= 90; ++r) EXPECT_EQ(p.dev.find(std::to_string(r)).size(), 1u) << r;
}

TEST(YardbookPages, SummaryGetsAPageOfItsOwnWhenTheRowsReachIntoIt) {
    // The rows end below 8.8 inches for these field heights: the summary
    // goes to the next page; with fewer rows it stays on the last one.
    for (int rows : {40, 55, 61, 62, 64, 120}) {
        SCOPED_TRACE(rows);
        Printed p(data(5, rows), Printout::OldElevations);
        const RecordedText head = p.dev.find("----- Design Summary -----").at(0);
        int lowest = 0;
        for (const RecordedText& t : p.dev.texts)
            if (t.page == head.page && t.y < head.y) lowest = std::max(lowest, t.y + 13);
        EXPECT_LE(lowest, head.y);
        // In every case the summary lands on the printout's last page.
        EXPECT_EQ(head.page, p.dev.page);
    }
    // Three values per station: the same.
    for (int rows : {10, 14, 15, 16, 30}) {
        SCOPED_TRACE(rows);
        Printed p(data(5, rows), Printout::AllThree);
        const RecordedText head = p.dev.find("----- Design Summary -----").at(0);
        for (const RecordedText& t : p.dev.texts) {
            // Every new elevation on the summary's page must end above the heading.
            if (t.page == head.page && t.text == "99.75") {
                EXPECT_LE(t.y + 13, head.y);
            }
        }
    }
}

TEST(YardbookPages, ThreeValuePagesStackEachStationsValues) {
    // Each station's old, new and Yardbook values stack one line apart with the same right edge.
    Printed p(data(3, 2), Printout::AllThree);
    const RecordedText old = *p.at("100.25", 1);
    const int right = p.right(old);
    // Right-aligned to the pixel, give or take the inch round trip's pixel.
    auto below = [&](const char* text, int lines) {
        for (const RecordedText& t : p.dev.texts)
            if (t.text == text && std::abs(p.right(t) - right) <= 1 && std::abs(t.y - (old.y + lines * 13)) <= 1)
                return true;
        return false;
    };
    EXPECT_TRUE(below("99.75", 1));
    EXPECT_TRUE(below("C-0.25", 2));
    // Station rows four lines apart, row numbers once per station row.
    EXPECT_EQ(p.dev.find("1").at(0).y + 4 * 13, p.dev.find("2").at(0).y);
    // 3 × 2 stations, one old elevation each.
    EXPECT_EQ(p.dev.find("100.25").size(), 6u);
}

TEST(YardbookPages, ValueColumnsStayClearOfTheLabelSlots) {
    const struct {
        int columnsPerLine, n;
    } cases[] = {{0, 0}, {6, 0}, {7, 1}, {110, 15}, {125, 17}, {126, 17}, {300, 17}};
    // Six or fewer columns per line give no value column, seven give one, and from 125 on the
    // count is held at 17.
    for (const auto& c : cases) EXPECT_EQ(valueColumnsPerGroup(c.columnsPerLine), c.n) << c.columnsPerLine;

    // Legal paper in landscape: 14 inches would give 26 value columns.
    SheetMetrics wide;
    wide.width = 1400;
    wide.height = 850;
    wide.printableWidth = 1320;
    wide.printableHeight = 790;
    Printed p(data(40, 3), Printout::Yardbook, wide);
    // Columns 0 to 16 fill 17 slots, so Q, column 17, opens group 2 in slot 1.
    EXPECT_EQ(p.right(*p.at("P", 1)), slotRight(17));  // columns 0..16 in group 1
    EXPECT_EQ(p.at("Q", 1), nullptr);
    ASSERT_NE(p.at("Q", 2), nullptr);
    EXPECT_EQ(p.right(*p.at("Q", 2)), slotRight(1));
    // The header block of the second group still ends its labels at 1.5 and PW - 1.5.
    EXPECT_EQ(p.right(*p.at("FieldName: ", 2)), Printed::x(1.5f));
    // The right-hand labels follow the sheet's 14-inch width.
    EXPECT_EQ(p.right(*p.at("Data Type: ", 2)), Printed::x(14.0f - 1.5f));
}

TEST(YardbookPages, PaperTooNarrowForOneColumnSaysSo) {
    // 40 printable pixels hold no value column: the job prints kPaperTooNarrow and no station
    // values, and still ends normally.
    SheetMetrics narrow;
    narrow.width = 100;
    narrow.printableWidth = 40;
    narrow.offsetX = 30;
    Printed p(data(5, 5), Printout::Yardbook, narrow);
    EXPECT_EQ(p.dev.find(kPaperTooNarrow).size(), 1u);
    EXPECT_TRUE(p.dev.find("C-0.25").empty());
    EXPECT_EQ(p.dev.ended, 1);
}
