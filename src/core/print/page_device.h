#pragma once
// What the printed pages need of a printer: its resolution, the printable
// area on the sheet, fonts and their metrics, and a canvas for text, lines,
// rectangles and filled polygons. The desktop program implements it over
// QPainter on a QPrinter or a PDF writer; the tests record every call.
//
// Canvas coordinates are device pixels from the top-left corner of the
// printable area (not of the paper), y growing downward.

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace tarnwick {

// Red in the low byte, then green, then blue.
using PrintColour = std::uint32_t;
constexpr PrintColour printColour(int r, int g, int b) {
    return static_cast<PrintColour>(r & 0xFF) | static_cast<PrintColour>(g & 0xFF) << 8 |
           static_cast<PrintColour>(b & 0xFF) << 16;
}
constexpr int redOf(PrintColour c) {
    return static_cast<int>(c & 0xFF);
}
constexpr int greenOf(PrintColour c) {
    return static_cast<int>((c >> 8) & 0xFF);
}
constexpr int blueOf(PrintColour c) {
    return static_cast<int>((c >> 16) & 0xFF);
}

inline constexpr PrintColour kPrintBlack = printColour(0, 0, 0);
inline constexpr PrintColour kPrintWhite = printColour(255, 255, 255);
inline constexpr PrintColour kPrintGreen = printColour(0, 128, 0);
inline constexpr PrintColour kPrintRed = printColour(255, 0, 0);
inline constexpr PrintColour kPrintBlue = printColour(0, 0, 255);

// A font style set.
enum FontStyleBits : unsigned { kBold = 1, kItalic = 2, kUnderline = 4, kStrikeOut = 8 };

struct PrintFont {
    std::string name;
    int size = 0;  // points
    unsigned style = 0;
    PrintColour colour = kPrintBlack;
    bool operator==(const PrintFont&) const = default;
};

struct TextMetrics {
    int height = 0;           // cell height: ascent + descent, pixels
    int externalLeading = 0;  // room the font asks for between lines, pixels
};

struct PrintPoint {
    double x = 0, y = 0;
};

enum class PageOrientation { Portrait, Landscape };

// Raised by a device that cannot print (no printer, a file that cannot be
// written); the job stops and the message is shown.
class PrintError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class PageDevice {
public:
    virtual ~PageDevice() = default;

    // Measurements, in device pixels.
    virtual int pixelsPerInchX() const = 0;
    virtual int pixelsPerInchY() const = 0;
    virtual int printingOffsetX() const = 0;  // printable area from the paper's left edge
    virtual int printingOffsetY() const = 0;  // and from its top edge
    virtual int physicalWidth() const = 0;    // the whole sheet
    virtual int physicalHeight() const = 0;
    virtual int printableWidth() const = 0;
    virtual int printableHeight() const = 0;
    virtual void setOrientation(PageOrientation) = 0;

    // The current font, its metrics and the width of a text in it.
    virtual void setFont(const PrintFont& font) = 0;
    virtual PrintFont font() const = 0;
    virtual TextMetrics textMetrics() = 0;
    virtual int textWidth(const std::string& text) = 0;

    // Text with its top-left corner at (x, y), turned `angle` degrees
    // counter-clockwise about that corner, in the current font.
    virtual void drawText(int x, int y, const std::string& text, int angle = 0) = 0;
    virtual void setPen(PrintColour colour, int width) = 0;
    virtual void drawLine(PrintPoint a, PrintPoint b) = 0;
    // A rectangle outlined with the pen and filled with `fill`.
    virtual void drawRectangle(int x1, int y1, int x2, int y2, PrintColour fill) = 0;
    // A polygon filled with `fill` and outlined with the pen, the outline
    // covering the fill by `outlineOpacity` (0..1).
    virtual void drawPolygon(const std::vector<PrintPoint>& points, PrintColour fill, double outlineOpacity) = 0;

    // The job: one title, pages in order.
    virtual void beginJob(const std::string& title) = 0;
    virtual void newPage() = 0;
    virtual void endJob() = 0;
    virtual void abortJob() = 0;
};

}  // namespace tarnwick
