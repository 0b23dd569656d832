/*
 * Lays out and draws the graph page. printGraphPage writes the header lines, the field and
 * customer names and the title in 8-point Arial. It then places the picture in the rectangle
 * graphPictureRect computes, shrunk by a 10-pixel inset, and drawPicture scales the projected
 * drawing into it. graphPicture projects a copy of the surface at magnification 1.0, so the
 * caller's surface keeps its own. Any exception inside the job aborts it before passing on.
 */
#include "core/print/graph_page.h"

#include <algorithm>
#include <cmath>

namespace tarnwick {

namespace {

constexpr int kInset = 10;
// The 3D view's labels are about 12 pixels high on the screen picture.
constexpr double kLabelPixels = 12;

PrintColour colourOf(Rgb c) {
    return printColour(c.r, c.g, c.b);
}

// The picture stretched into `r`, drawing list in order.
void drawPicture(PageDevice& device, const SurfaceDrawing& d, const GraphRect& r) {
    // x and y scale separately, so the picture fills the rectangle exactly. printGraphPage has
    // already refused a zero width or height, so these divisions are safe from zero.
    const double sx = static_cast<double>(r.right - r.left) / d.width;
    const double sy = static_cast<double>(r.bottom - r.top) / d.height;
    auto at = [&](ScreenPoint p) { return PrintPoint{r.left + p.x * sx, r.top + p.y * sy}; };
    // The pen is half the smaller scale, rounded, and at least 1. A scale of 5 gives 3 (2.5 rounds
    // up), and any scale below 3 gives 1.
    const int pen = std::max(1, static_cast<int>(std::lround(std::min(sx, sy) / 2)));

    device.setPen(colourOf(d.background), 1);
    device.drawRectangle(r.left, r.top, r.right, r.bottom, colourOf(d.background));
    auto lines = [&](const std::vector<SurfaceLine>& list) {
        for (const SurfaceLine& l : list) device.drawLine(at(l.a), at(l.b));
    };
    // Drawing order matters: back frame first, then the mesh cells, then the front frame and axes,
    // so nearer lines cover the mesh.
    device.setPen(colourOf(d.frameColor), pen);
    lines(d.backFrame);
    device.setPen(colourOf(d.meshColor), pen);
    std::vector<PrintPoint> corners(4);
    for (const SurfaceCell& cell : d.cells) {
        for (size_t i = 0; i < 4; ++i) corners[i] = at(cell.corners[i]);
        device.drawPolygon(corners, colourOf(cell.fill), d.meshOpacity);
    }
    device.setPen(colourOf(d.frameColor), pen);
    lines(d.frontFrame);
    lines(d.axes);

    // Labels scale with sy: 12 screen pixels times sy, turned into points at 72 per inch of the
    // device's vertical resolution, with a minimum of 4. At sy = 4 and 600 pixels per inch,
    // 12*4*72/600 = 5.76, which gives 6 points.
    const int points = std::max(4, static_cast<int>(std::lround(kLabelPixels * sy * 72.0 / device.pixelsPerInchY())));
    for (const SurfaceLabel& l : d.labels) {
        device.setFont({"Arial", points, l.caption ? unsigned(kBold) : 0u, kPrintBlack});
        const int w = device.textWidth(l.text), h = device.textMetrics().height;
        const PrintPoint p = at(l.at);
        // The label's horizontal and vertical settings shift the anchor by amounts taken from the
        // text's measured width and height, truncated to whole pixels.
        device.drawText(static_cast<int>(p.x) + static_cast<int>(labelOffset(l.horizontal, w)),
                        static_cast<int>(p.y) + static_cast<int>(labelOffset(l.vertical, h)), l.text);
    }
}

}  // namespace

const char* graphTitle(SurfaceChoice c) {
    switch (c) {
        case SurfaceChoice::SurveyReadings:
            return "Survey Readings";
        case SurfaceChoice::FullDesign:
            return "Full Field Design";
        case SurfaceChoice::SectorDesign:
            return "SectorDesign";
    }
    // Reached only for a value outside the three enum cases.
    return "";
}

SurfaceDrawing graphPicture(const Surface3D& surface) {
    Surface3D shown = surface;
    shown.setMagnification(1.0);
    return SurfaceProjection(shown, kGraphPictureWidth, kGraphPictureHeight).drawing();
}

GraphRect graphPictureRect(int pw, int ph, double ratio) {
    GraphRect r;
    // The picture is 70% of the width, centred, with its top a quarter of the way down. Its height
    // is 60% of the page height times the height/width ratio. For a 4800 x 6600 area and ratio
    // 382/549 ≈ 0.696, this gives left 720, right 4080, top 1650 and bottom about 4405.
    const int width = static_cast<int>(pw * 0.7);
    r.left = static_cast<int>((pw - width) / 2.0);
    r.right = r.left + width;
    r.top = static_cast<int>(ph / 12.0 * 3);
    r.bottom = static_cast<int>(ph * ratio * 0.6 + r.top);
    return r;
}

void printGraphPage(PageDevice& device, const GraphPageData& d) {
    // Checked before beginJob, so an empty picture raises PrintError without opening a job.
    if (d.picture.width <= 0 || d.picture.height <= 0) throw PrintError("the 3D view holds no picture");
    const int PW = device.printableWidth(), PH = device.printableHeight();
    // U, an eighth of an inch, spaces the header lines. H, a text line plus U, spaces the blocks:
    // the header from 2H, the names at 6H and 6H + U, the title at 9H. T puts the label column at
    // three quarters of the width of an 8.5-inch page.
    const int U = device.pixelsPerInchY() / 8;
    const int H = device.textMetrics().height + U;
    const double ratio = static_cast<double>(d.picture.height) / d.picture.width;
    const int T = static_cast<int>(PW * 0.75 / 8.5);
    GraphRect rect = graphPictureRect(PW, PH, ratio);

    device.beginJob("TW DOC");
    try {
        device.setFont({"Arial", 8, 0, kPrintBlack});
        auto centred = [&](int y, const std::string& text) {
            device.drawText(PW / 2 - device.textWidth(text) / 2, y, text);
        };
        for (size_t i = 0; i < d.headerLines.size(); ++i) centred(2 * H + static_cast<int>(i) * U, d.headerLines[i]);
        // Values start after the wider "Customer Name: " label, and the field-name label is
        // right-aligned to end at that same x.
        const int valueX = T + device.textWidth("Customer Name: ");
        device.drawText(valueX - device.textWidth("   Field Name: "), 6 * H, "   Field Name: ");
        device.drawText(valueX, 6 * H, d.fieldName);
        device.drawText(T, 6 * H + U, "Customer Name:  ");
        device.drawText(valueX, 6 * H + U, d.customerName);
        centred(9 * H, d.title);

        rect.left += kInset;
        rect.top += kInset;
        rect.right -= kInset;
        rect.bottom -= kInset;
        drawPicture(device, d.picture, rect);
        device.endJob();
    } catch (...) {
        device.abortJob();
        throw;
    }
}

}  // namespace tarnwick
