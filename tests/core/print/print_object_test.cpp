// TPrintObject on a recording device: margins and gutters, where the
// writers put their text, the detail area and automatic paging, boxes,
// arrows and the page decorations.

#include <gtest/gtest.h>

#include <cmath>

#include "core/print/print_object.h"
#include "support/recording_device.h"

namespace {

using namespace tarnwick;
using tarnwick::test::RecordedText;
using tarnwick::test::RecordingDevice;
using tarnwick::test::SheetMetrics;

// Letter at 100 pixels per inch with four different gutters: left 0.25,
// right 0.30, top 0.20, bottom 0.35 inch.
SheetMetrics unequalGutters() {
    // The printable area is the sheet less both gutters on each axis: 850 − 25 − 30 = 795 pixels
    // wide and 1100 − 20 − 35 = 1045 high. The offsets give the left and top gutters.
    SheetMetrics m;
    m.offsetX = 25;
    m.offsetY = 20;
    m.printableWidth = 850 - 25 - 30;
    m.printableHeight = 1100 - 20 - 35;
    return m;
}

// Each test gets its own device and print object; the job is started and the 8-point Arial font
// set before any check, so every test runs inside a started job in that font.
struct Job {
    // dev is declared before po, so it is built first and is ready when po is constructed from it.
    explicit Job(SheetMetrics m = unequalGutters()) : dev(m), po(dev) {
        po.Start();
        po.SetFontInformation("Arial", 8, 0, kPrintBlack);
    }
    // The most recent text the device recorded; call it only after at least one write.
    const RecordedText& last() const { return dev.texts.back(); }
    RecordingDevice dev;
    TPrintObject po;
};

}  // namespace

// Start reads the gutters back from the device's offsets and printable size and works out the
// sheet in inches at 100 pixels per inch: 850 / 100 = 8.5 and 1100 / 100 = 11. It also sets the
// left and right margins to the gutters.
TEST(PrintObject, StartMeasuresThePageAndSetsTheMarginsToTheGutters) {
    Job j;
    const TPrintObject& po = j.po;
    EXPECT_EQ(j.dev.titles, std::vector<std::string>{"TW DOC"});
    EXPECT_EQ(po.GutterLeft, 25);
    EXPECT_EQ(po.GutterRight, 30);
    EXPECT_EQ(po.GutterTop, 20);
    EXPECT_EQ(po.GutterBottom, 35);
    EXPECT_FLOAT_EQ(po.TotalPageWidthInches, 8.5f);
    EXPECT_FLOAT_EQ(po.TotalPageHeightInches, 11.0f);
    EXPECT_EQ(po.LeftMargin, 25);
    EXPECT_EQ(po.RightMargin, 30);
    EXPECT_TRUE(po.AutoPaging);
    EXPECT_EQ(po.GetLineHeightPixels(), 13);  // 8 points at 100 pixels per inch
}

// Margins go from inches to pixels at 100 per inch and are then raised to their gutters. A pair
// that would fill the sheet (left + right = 8.5 or top + bottom = 11) falls back to the gutters
// for that pair only, while the other pair keeps its values. Zero and negative inches also fall
// back to the gutters.
TEST(PrintObject, MarginsNeverFallBelowTheGutters) {
    const struct {
        float top, bottom, left, right;
        int topPx, bottomPx, leftPx, rightPx;
    } cases[] = {
        {0.5f, 0.5f, 0.5f, 0.5f, 50, 50, 50, 50},
        {0.1f, 0.1f, 0.1f, 0.1f, 20, 35, 25, 30},      // below the gutters: the gutters
        {0.25f, 0.35f, 0.25f, 0.30f, 25, 35, 25, 30},  // exactly on them
        {1.0f, 1.0f, 4.0f, 4.5f, 100, 100, 25, 30},    // left + right = the sheet's width
        {6.0f, 5.0f, 1.0f, 1.0f, 20, 35, 100, 100},    // top + bottom = the sheet's height
        {0.0f, -1.0f, 0.0f, -0.5f, 20, 35, 25, 30},    // not above 0
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.top << " " << c.bottom << " " << c.left << " " << c.right);
        // A fresh job per case, so margins set by one case never carry into the next.
        Job j;
        j.po.SetMargins(c.top, c.bottom, c.left, c.right);
        EXPECT_EQ(j.po.TopMargin, c.topPx);
        EXPECT_EQ(j.po.BottomMargin, c.bottomPx);
        EXPECT_EQ(j.po.LeftMargin, c.leftPx);
        EXPECT_EQ(j.po.RightMargin, c.rightPx);
    }
}

// Where one write lands, in canvas pixels (the printable area's corner is 0, 0).
TEST(PrintObject, WritersPlaceTheirText) {
    const int W = 47;  // width of "+0000.00" in 8 points
    // Expected x and y are canvas pixels: the sheet position less the gutter. Absolute 1.0 and 2.0
    // inches give 100 − 25 and 200 − 20. X −1 means the left margin, 50 − 25, plus any tab.
    // Right-aligned text ends at the right margin, 850 − 50, and the centre is taken on the
    // printable area, (25 + 820) / 2. Column 3 spans 150 to 250 sheet pixels. A position left of
    // the gutter, or text too wide to fit, lands at canvas x 0.
    const struct {
        const char* name;
        float tab;
        std::function<void(TPrintObject&)> write;
        int x, y;
    } cases[] = {
        {"absolute", 0, [](TPrintObject& p) { p.WriteLine(1.0f, 2.0f, "+0000.00"); }, 100 - 25, 200 - 20},
        {"Y -0.005 is a position: the top gutter", 0, [](TPrintObject& p) { p.WriteLine(1.0f, -0.005f, "+0000.00"); },
         75, 0},
        {"Y 12 on an 11-inch sheet: the printable area's bottom", 0,
         [](TPrintObject& p) { p.WriteLine(1.0f, 12.0f, "+0000.00"); }, 75, 1100 - 35 - 20},
        {"X -1: the left margin", 0, [](TPrintObject& p) { p.WriteLine(-1, 2.0f, "+0000.00"); }, 50 - 25, 180},
        {"X -1 with a quarter-inch tab", 0.25f, [](TPrintObject& p) { p.WriteLine(-1, 2.0f, "+0000.00"); }, 75 - 25,
         180},
        {"X left of the gutter", 0, [](TPrintObject& p) { p.WriteLine(0.1f, 2.0f, "+0000.00"); }, 0, 180},
        {"right: ends at the right margin, tab ignored", 0.25f,
         [](TPrintObject& p) { p.WriteLineRight(2.0f, "+0000.00"); }, 850 - 50 - W - 25, 180},
        {"centre: on the printable area, not the paper", 0,
         [](TPrintObject& p) { p.WriteLineCenter(2.0f, "+0000.00"); }, (850 - 30 + 25) / 2 - W / 2 - 25, 180},
        {"column: its left edge plus the tab", 0.25f, [](TPrintObject& p) { p.WriteLineColumn(3, 2.0f, "+0000.00"); },
         150 + 25 - 25, 180},
        {"column right: ends at the column's right edge", 0.25f,
         [](TPrintObject& p) { p.WriteLineColumnRight(3, 2.0f, "+0000.00"); }, 250 - W - 25, 180},
        {"column centre", 0, [](TPrintObject& p) { p.WriteLineColumnCenter(3, 2.0f, "+0000.00"); },
         150 + 50 - W / 2 - 25, 180},
        {"right, wider than the room: the left gutter", 0,
         [](TPrintObject& p) { p.WriteLineRight(2.0f, std::string(200, '0')); }, 0, 180},
        {"column right, wider than the room: the left gutter", 0,
         [](TPrintObject& p) { p.WriteLineColumnRight(3, 2.0f, std::string(60, '0')); }, 0, 180},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Job j;
        // Every case shares half-inch margins and column 3 from 1.5 inches, one inch wide; only
        // the tab differs.
        j.po.SetMargins(0.5f, 0.5f, 0.5f, 0.5f);
        j.po.CreateColumn(3, 1.5f, 1.0f);
        j.po.SetTab(c.tab);
        c.write(j.po);
        ASSERT_EQ(j.dev.texts.size(), 1u);
        EXPECT_EQ(j.last().x, c.x);
        EXPECT_EQ(j.last().y, c.y);
        // No writer changes the tab, whether or not it uses it.
        EXPECT_FLOAT_EQ(j.po.CurrentTab, c.tab);
    }
}

TEST(PrintObject, NextLineWritesPageExactlyPastTheDetailBottom) {
    SheetMetrics m = unequalGutters();
    m.lineHeight = 25;  // a quarter inch, exact in binary
    Job j(m);
    j.po.SetDetailTopBottom(0.5f, 1.5f);
    // Six kNextLine writes from the detail top; each advances one line before it writes.
    for (int i = 0; i < 6; ++i) j.po.WriteLine(1.0f, TPrintObject::kNextLine, std::to_string(i));
    // 0.5 .. 1.5: the fifth line ends exactly on the detail bottom and stays.
    std::vector<std::pair<int, int>> pageAndY;
    // Adding the top gutter back gives sheet pixels: page 1 holds 0.5 to 1.5 inches in
    // quarter-inch steps, and the sixth write begins page 2 back at the detail top.
    for (const auto& t : j.dev.texts) pageAndY.push_back({t.page, t.y + 20});
    EXPECT_EQ(pageAndY, (std::vector<std::pair<int, int>>{{1, 50}, {1, 75}, {1, 100}, {1, 125}, {1, 150}, {2, 50}}));
    // The automatic page break also raises the page number.
    EXPECT_EQ(j.po.GetPageNumber(), 2);
}

TEST(PrintObject, DetailAreaAndNewPage) {
    Job j;
    const float lh = j.po.GetLineHeightInches();
    j.po.SetDetailTopBottom(0.5f, 10.0f);
    // SetDetailTopBottom leaves the current line one line above the detail top, so the next
    // kNextLine write lands exactly on it.
    EXPECT_FLOAT_EQ(j.po.GetYPosition(), 0.5f - lh);
    j.po.WriteLine(1.0f, TPrintObject::kNextLine, "first");
    EXPECT_EQ(j.last().y + 20, 50);
    j.po.NewPage();
    // kSameLine after NewPage writes at that position one line above the detail top, on page 2,
    // without advancing.
    j.po.WriteLine(1.0f, TPrintObject::kSameLine, "same line after NewPage");
    EXPECT_EQ(j.last().page, 2);
    EXPECT_EQ(j.last().y + 20, TPrintObject::toPixels(100, 0.5f - lh));  // one line above the detail top
    // kNextLine from there lands back on the detail top, 0.5 inch.
    j.po.WriteLine(1.0f, TPrintObject::kNextLine, "next line after NewPage");
    EXPECT_EQ(j.last().y + 20, 50);

    const float y = j.po.GetYPosition();
    // NewLines(0) leaves the position alone; NewLines(n) adds n line heights.
    j.po.NewLines(0);
    EXPECT_FLOAT_EQ(j.po.GetYPosition(), y);
    j.po.NewLines(3);
    EXPECT_FLOAT_EQ(j.po.GetYPosition(), y + lh + lh + lh);

    // The whole printable height against the detail area: 1045 / 13 and 950 / 13.
    EXPECT_EQ(j.po.GetLinesPerPage(), 80);
    // Both counts are truncated: 1045 / 13 is about 80.4 and 950 / 13, the 0.5 to 10.0 inch detail
    // area, is about 73.1.
    EXPECT_EQ(j.po.GetLinesInDetailArea(), 73);
    EXPECT_GT(j.po.GetLinesPerPage(), j.po.GetLinesInDetailArea());
    // 11 inches lies past the 10-inch detail bottom.
    j.po.SetYPosition(11.0f);
    EXPECT_EQ(j.po.GetLinesLeft(), 0);  // below the detail area: none, not a wrapped count
}

TEST(PrintObject, OtherNegativeYWritesNothing) {
    Job j;
    // Unlike −0.005, a Y of −0.5 writes nothing at all.
    j.po.WriteLine(1.0f, -0.5f, "nowhere");
    EXPECT_TRUE(j.dev.texts.empty());
}

TEST(PrintObject, PositionsFarOffTheSheetStayInRange) {
    // toPixels stays within ±100000000 for huge inputs and maps NaN to 0.
    EXPECT_EQ(TPrintObject::toPixels(600, 1e30f), 100000000);
    EXPECT_EQ(TPrintObject::toPixels(600, -1e30f), -100000000);
    EXPECT_EQ(TPrintObject::toPixels(600, std::nanf("")), 0);
    EXPECT_EQ(TPrintObject::toPixels(100, 2.15f), 215);
    Job j;
    // Coordinates of 1e30 inches do not overflow the conversion; the text is pulled back onto the
    // printable area.
    j.po.WriteLine(1e30f, 1e30f, "far");
    EXPECT_EQ(j.last().y, 1100 - 35 - 20);  // the bottom of the printable area
}

// Only the low byte of the shading is used, as one grey level for all three channels: 256 becomes
// 0, which is black, and 256 + 64 becomes 64.
TEST(PrintObject, ShadedBoxesUseTheLowByteOfTheShading) {
    const struct {
        int shading;
        PrintColour fill;
    } cases[] = {{0, printColour(0, 0, 0)},
                 {128, printColour(128, 128, 128)},
                 {255, kPrintWhite},
                 {256, kPrintBlack},
                 {256 + 64, printColour(64, 64, 64)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shading);
        Job j;
        j.po.DrawBoxShaded(1.0f, 1.0f, 2.0f, 2.0f, 3, static_cast<Word>(c.shading));
        ASSERT_EQ(j.dev.rectangles.size(), 1u);
        EXPECT_EQ(j.dev.rectangles[0].fill, c.fill);
        EXPECT_EQ(j.dev.rectangles[0].penWidth, 3);
        // Box corners are placed as text is: the inch position times 100, less the gutter.
        EXPECT_EQ(j.dev.rectangles[0].points[0].x, 100 - 25);
        EXPECT_EQ(j.dev.rectangles[0].points[1].y, 200 - 20);
    }
    Job j;
    j.po.DrawBox(1.0f, 1.0f, 2.0f, 2.0f, 1);
    // A plain DrawBox is filled white.
    EXPECT_EQ(j.dev.rectangles.at(0).fill, kPrintWhite);
}

TEST(PrintObject, ArrowHeadOpensBehindItsPoint) {
    const struct {
        float x1, y1, x2, y2;
        double dx, dy;  // unit direction from the first point to the second, y down
    } cases[] = {
        {2.15f, 1.65f, 1.15f, 1.65f, -1, 0},  // left: theta = pi
        {1.15f, 1.65f, 2.15f, 1.65f, 1, 0},   // right
        {0.75f, 3.05f, 0.75f, 2.05f, 0, -1},  // up the page
        {0.75f, 2.05f, 0.75f, 3.05f, 0, 1},   // down
        {1.0f, 1.0f, 2.0f, 2.0f, M_SQRT1_2, M_SQRT1_2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x1 << "," << c.y1 << " -> " << c.x2 << "," << c.y2);
        Job j;
        // The ends are in inches, then the barb angle in degrees and the barb length in pixels.
        j.po.arrow(c.x1, c.y1, c.x2, c.y2, 30, 25);
        // The shaft is drawn first, then the two barbs, both starting at the shaft's second point.
        ASSERT_EQ(j.dev.lines.size(), 3u);
        const auto& shaft = j.dev.lines[0];
        // Every case draws the shaft with a blue pen 8 pixels wide.
        EXPECT_EQ(shaft.colour, kPrintBlue);
        EXPECT_EQ(shaft.width, 8);
        EXPECT_EQ(shaft.a.x, TPrintObject::toPixels(100, c.x1) - 25);
        EXPECT_EQ(shaft.b.y, TPrintObject::toPixels(100, c.y2) - 20);
        for (int i : {1, 2}) {
            const auto& barb = j.dev.lines[static_cast<size_t>(i)];
            EXPECT_EQ(barb.a.x, shaft.b.x);
            EXPECT_EQ(barb.a.y, shaft.b.y);
            const double bx = barb.b.x - barb.a.x, by = barb.b.y - barb.a.y;
            // Each barb is about 25 pixels long, give or take a pixel of rounding.
            EXPECT_NEAR(std::hypot(bx, by), 25, 1.0);
            // Backwards along the shaft at 30 degrees either side.
            EXPECT_NEAR(-(bx * c.dx + by * c.dy) / 25, std::cos(M_PI / 6), 0.03);
        }
        // The two barbs lie on either side of the shaft.
        const auto side = [&](const auto& l) { return (l.b.x - l.a.x) * c.dy - (l.b.y - l.a.y) * c.dx; };
        EXPECT_LT(side(j.dev.lines[1]) * side(j.dev.lines[2]), 0);
    }
    // The left-pointing arrow of the Yardbook's first page, to the pixel.
    Job j;
    j.po.arrow(2.15f, 1.65f, 1.15f, 1.65f, 30, 25);
    // The shaft ends at 115 − 25 canvas pixels; the barbs reach back cos 30° × 25 ≈ 21.7, which
    // becomes 22, and sin 30° × 25 = 12.5 above and below.
    EXPECT_EQ(j.dev.lines[1].b.x, 115 - 25 + 22);
    EXPECT_EQ(j.dev.lines[2].b.x, 115 - 25 + 22);
    EXPECT_NEAR(j.dev.lines[1].b.y, 165 - 20 - 12.5, 0.5);
    EXPECT_NEAR(j.dev.lines[2].b.y, 165 - 20 + 12.5, 0.5);
}

TEST(PrintObject, ArrowWithCoincidentEndsDrawsNothing) {
    Job j;
    // Equal ends give no direction, so no line is drawn.
    j.po.arrow(1.0f, 1.0f, 1.0f, 1.0f, 30, 25);
    EXPECT_TRUE(j.dev.lines.empty());
    EXPECT_EQ(j.po.GetLineWidth(), 8);  // the pen is still set as for any arrow
}

TEST(PrintObject, DecorationsAreDrawnWhenAPageIsFinished) {
    Job j;
    j.po.SetHeaderInformation(1, 0.3f, "Head", 1, "Arial", 10, kBold, kPrintRed);
    j.po.SetHeaderInformation(6, 0.3f, "beyond line 5", 0, "Arial", 10, 0, kPrintBlack);
    j.po.SetHeaderInformation(0, 0.3f, "line 0", 0, "Arial", 10, 0, kPrintBlack);
    j.po.SetFooterInformation(2, 10.4f, "Foot", 7, "Arial", 10, 0, kPrintBlack);  // alignment 7: nothing
    j.po.SetHeaderDimensions(0.5f, 0.2f, 8.0f, 0.5f, true, 2, 200);
    j.po.SetPageNumberInformation(10.6f, "Page %d", 2, "Arial", 8, 0);
    // NewPage finishes page 1 and Quit finishes page 2 and ends the job; decorations are drawn as
    // each page is finished.
    j.po.NewPage();
    j.po.Quit();
    EXPECT_EQ(j.dev.find("Head").size(), 2u);
    EXPECT_EQ(j.dev.find("Head")[0].font.colour, kPrintRed);
    EXPECT_TRUE(j.dev.find("beyond line 5").empty());
    EXPECT_TRUE(j.dev.find("line 0").empty());
    EXPECT_TRUE(j.dev.find("Foot").empty());
    EXPECT_EQ(j.dev.find("Page 1").at(0).page, 1);
    EXPECT_EQ(j.dev.find("Page 2").at(0).page, 2);
    EXPECT_EQ(j.dev.rectangles.size(), 2u);
    EXPECT_EQ(j.dev.rectangles[0].fill, printColour(200, 200, 200));
    // The font is back as it was after the decorations.
    EXPECT_EQ(j.po.GetFontSize(), 8);
    EXPECT_EQ(j.dev.ended, 1);
}

TEST(PrintObject, ColumnNumbersOutsideTheTableAreIgnored) {
    Job j;
    // Columns 0 and 31 lie outside the table: creating them does nothing, writing to them prints
    // nothing, and GetColumnX reports 0.
    j.po.CreateColumn(0, 1.0f, 1.0f);
    j.po.CreateColumn(31, 1.0f, 1.0f);
    j.po.WriteLineColumnRight(31, 2.0f, "x");
    j.po.WriteLineColumn(0, 2.0f, "x");
    EXPECT_TRUE(j.dev.texts.empty());
    EXPECT_EQ(j.po.GetColumnX(31), 0);
}

TEST(PrintObject, AngleLinesAndOrientation) {
    Job j;
    j.po.SetYPosition(3.0f);
    j.po.SetTab(0.5f);
    // An angled write passes its angle to the device and takes X and Y as absolute inches.
    j.po.WriteAngleLine(90, 1.0f, 2.0f, "up");
    EXPECT_EQ(j.last().angle, 90);
    EXPECT_EQ(j.last().x, 100 - 25);  // no tab
    EXPECT_EQ(j.last().y, 200 - 20);
    EXPECT_FLOAT_EQ(j.po.GetYPosition(), 3.0f);  // the current line stays

    // Landscape: the sheet is measured again and the margins follow the new gutters.
    j.po.SetOrientation(PageOrientation::Landscape);
    // The sheet is measured again with width and height swapped, so the left gutter falls from 25
    // to 20 while the left margin keeps its 25.
    EXPECT_FLOAT_EQ(j.po.GetPageWidthInches(), 11.0f);
    EXPECT_FLOAT_EQ(j.po.GetPageHeightInches(), 8.5f);
    EXPECT_EQ(j.po.GutterLeft, 20);
    EXPECT_EQ(j.po.LeftMargin, 25);  // never below the gutter; never lowered either
}
