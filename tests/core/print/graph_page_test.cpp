// The graph page on a recording device: header lines, names, title and the
// 3D view's picture drawn as vectors into its rectangle, on the paper the
// device is set to.

#include <gtest/gtest.h>

#include "core/print/graph_page.h"
#include "support/field_builder.h"
#include "support/recording_device.h"

namespace {

using namespace tarnwick;
using tarnwick::test::RecordingDevice;

GraphPageData page(SurfaceChoice choice) {
    static const Field field =
        tarnwick::test::fieldOf(6, 5, [](int c, int r) { return 100 + 0.1 * c - 0.05 * r + (c == 3 ? 0.4 : 0); });
    Surface3D surface;
    surface.choose(choice);
    surface.refresh({&field, 100, 100});
    surface.afterMouseAction(70, 310, 2.5);  // zoomed on screen; the page prints it at 1.0
    GraphPageData d;
    d.headerLines = {"one", "two", "three", "four", "five", "six"};
    d.fieldName = "North 40";
    d.customerName = "J. Smith";
    d.title = graphTitle(choice);
    d.picture = graphPicture(surface);
    return d;
}

}  // namespace

TEST(GraphPage, TitlesOfTheThreeSurfaces) {
    EXPECT_STREQ(graphTitle(SurfaceChoice::SurveyReadings), "Survey Readings");
    EXPECT_STREQ(graphTitle(SurfaceChoice::FullDesign), "Full Field Design");
    EXPECT_STREQ(graphTitle(SurfaceChoice::SectorDesign), "SectorDesign");
}

TEST(GraphPage, LaysOutHeaderNamesTitleAndPicture) {
    const GraphPageData d = page(SurfaceChoice::SectorDesign);
    EXPECT_EQ(d.picture.width, 549);
    EXPECT_EQ(d.picture.height, 382);
    for (PageOrientation o : {PageOrientation::Portrait, PageOrientation::Landscape}) {
        SCOPED_TRACE(o == PageOrientation::Portrait ? "portrait" : "landscape");
        RecordingDevice dev;
        // The user's choice in the printer setup stays in force.
        dev.setOrientation(o);
        const int PW = dev.printableWidth(), PH = dev.printableHeight();
        const int U = 100 / 8;
        const int H = dev.textMetrics().height + U;  // in the font the printer had before the job
        printGraphPage(dev, d);
        dev.setFont({"Arial", 8, 0, kPrintBlack});  // widths below in the page's font
        EXPECT_EQ(dev.printableWidth(), PW);
        EXPECT_EQ(dev.titles, std::vector<std::string>{"TW DOC"});
        EXPECT_EQ(dev.ended, 1);
        EXPECT_EQ(dev.page, 1);

        // All six header lines, centred across the printable width.
        for (size_t i = 0; i < d.headerLines.size(); ++i) {
            const auto t = dev.find(d.headerLines[i]).at(0);
            EXPECT_EQ(t.y, 2 * H + static_cast<int>(i) * U);
            EXPECT_EQ(t.x, PW / 2 - dev.textWidth(t.text) / 2);
            EXPECT_EQ(t.font, (PrintFont{"Arial", 8, 0, kPrintBlack}));
        }
        const int T = static_cast<int>(PW * 0.75 / 8.5);
        const int valueX = T + dev.textWidth("Customer Name: ");
        EXPECT_EQ(dev.find("   Field Name: ").at(0).x + dev.textWidth("   Field Name: "), valueX);
        EXPECT_EQ(dev.find("North 40").at(0).x, valueX);
        EXPECT_EQ(dev.find("North 40").at(0).y, 6 * H);
        EXPECT_EQ(dev.find("Customer Name:  ").at(0).x, T);
        EXPECT_EQ(dev.find("J. Smith").at(0).y, 6 * H + U);
        EXPECT_EQ(dev.find("SectorDesign").at(0).y, 9 * H);

        // The picture: centred, a quarter down, 0.6 of the page high for a
        // square picture, less 10 pixels all round.
        const GraphRect r = graphPictureRect(PW, PH, 382.0 / 549.0);
        EXPECT_EQ(r.right - r.left, static_cast<int>(PW * 0.7));
        EXPECT_EQ(r.top, static_cast<int>(PH / 12.0 * 3));
        ASSERT_EQ(dev.polygons.size(), d.picture.cells.size());
        ASSERT_FALSE(dev.polygons.empty());
        for (const auto& shape : dev.polygons)
            for (const PrintPoint& p : shape.points) {
                EXPECT_GE(p.x, r.left + 10);
                EXPECT_LE(p.x, r.right - 10);
                EXPECT_GE(p.y, r.top + 10);
                EXPECT_LE(p.y, r.bottom - 10);
            }
        EXPECT_EQ(dev.polygons[0].fill,
                  printColour(d.picture.cells[0].fill.r, d.picture.cells[0].fill.g, d.picture.cells[0].fill.b));
    }
}

TEST(GraphPage, NoPictureIsAnErrorBeforeTheJobBegins) {
    GraphPageData d = page(SurfaceChoice::SurveyReadings);
    d.picture = {};
    RecordingDevice dev;
    EXPECT_THROW(printGraphPage(dev, d), PrintError);
    EXPECT_EQ(dev.jobs, 0);
}
