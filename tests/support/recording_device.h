#pragma once
// A page device for the tests: a sheet of known metrics and a font whose
// widths follow Arial's proportions, that records every text, line,
// rectangle and polygon with its page, position, font and colour.

#include <cmath>
#include <string>
#include <vector>

#include "core/print/page_device.h"

namespace tarnwick::test {

struct RecordedText {
    int page = 0;
    int x = 0, y = 0;  // canvas pixels: from the printable area's corner
    std::string text;
    PrintFont font;
    int angle = 0;
    bool operator==(const RecordedText&) const = default;
};

struct RecordedLine {
    int page = 0;
    PrintPoint a, b;
    PrintColour colour = 0;
    int width = 0;
};

struct RecordedShape {
    int page = 0;
    std::vector<PrintPoint> points;  // a rectangle's two corners, or a polygon
    PrintColour fill = 0;
    PrintColour pen = 0;
    int penWidth = 0;
};

struct SheetMetrics {
    int dpiX = 100, dpiY = 100;
    int offsetX = 40, offsetY = 30;  // printing offset: the left and top gutters
    int width = 850, height = 1100;  // letter at 100 pixels per inch
    int printableWidth = 770, printableHeight = 1040;
    // When set, every font's line is this many pixels high (no leading).
    int lineHeight = 0;
};

class RecordingDevice : public PageDevice {
public:
    explicit RecordingDevice(SheetMetrics m = {}) : m_(m) {}

    int pixelsPerInchX() const override { return m_.dpiX; }
    int pixelsPerInchY() const override { return m_.dpiY; }
    int printingOffsetX() const override { return m_.offsetX; }
    int printingOffsetY() const override { return m_.offsetY; }
    int physicalWidth() const override { return m_.width; }
    int physicalHeight() const override { return m_.height; }
    int printableWidth() const override { return m_.printableWidth; }
    int printableHeight() const override { return m_.printableHeight; }
    void setOrientation(PageOrientation o) override {
        const bool landscape = m_.width > m_.height;
        if ((o == PageOrientation::Landscape) == landscape) return;
        std::swap(m_.width, m_.height);
        std::swap(m_.printableWidth, m_.printableHeight);
        std::swap(m_.offsetX, m_.offsetY);
        std::swap(m_.dpiX, m_.dpiY);
    }

    void setFont(const PrintFont& f) override { font_ = f; }
    PrintFont font() const override { return font_; }
    // Ascent and descent 1.15 em, leading 0.03 em; an 8-point font at 100
    // pixels per inch is 13 + 0 pixels.
    TextMetrics textMetrics() override {
        if (m_.lineHeight > 0) return {m_.lineHeight, 0};
        const double em = font_.size * m_.dpiY / 72.0;
        return {static_cast<int>(std::lround(em * 1.15)), static_cast<int>(std::lround(em * 0.03))};
    }
    // Arial's advances in thousandths of an em: digits 556, "." and " "
    // 278, "+" 584, capitals 667, the rest 500.
    int textWidth(const std::string& text) override {
        double units = 0;
        for (char c : text) {
            if (c >= '0' && c <= '9')
                units += 556;
            else if (c == '.' || c == ' ')
                units += 278;
            else if (c == '+')
                units += 584;
            else if (c >= 'A' && c <= 'Z')
                units += 667;
            else
                units += 500;
        }
        return static_cast<int>(std::lround(units * font_.size * m_.dpiX / 72.0 / 1000.0));
    }

    void drawText(int x, int y, const std::string& text, int angle) override {
        texts.push_back({page, x, y, text, font_, angle});
    }
    void setPen(PrintColour c, int width) override {
        pen_ = c;
        penWidth_ = width;
    }
    void drawLine(PrintPoint a, PrintPoint b) override { lines.push_back({page, a, b, pen_, penWidth_}); }
    void drawRectangle(int x1, int y1, int x2, int y2, PrintColour fill) override {
        rectangles.push_back({page, {{double(x1), double(y1)}, {double(x2), double(y2)}}, fill, pen_, penWidth_});
    }
    void drawPolygon(const std::vector<PrintPoint>& points, PrintColour fill, double) override {
        polygons.push_back({page, points, fill, pen_, penWidth_});
    }

    void beginJob(const std::string& title) override {
        titles.push_back(title);
        page = 1;
        ++jobs;
    }
    void newPage() override {
        ++page;
        pagesEjected++;
    }
    void endJob() override { ++ended; }
    void abortJob() override { ++aborted; }

    // Texts equal to `t`, in order.
    std::vector<RecordedText> find(const std::string& t) const {
        std::vector<RecordedText> out;
        for (const RecordedText& r : texts)
            if (r.text == t) out.push_back(r);
        return out;
    }

    SheetMetrics m_;
    PrintFont font_{"", 10, 0, kPrintBlack};
    PrintColour pen_ = kPrintBlack;
    int penWidth_ = 1;
    int page = 0;
    int jobs = 0, ended = 0, aborted = 0, pagesEjected = 0;
    std::vector<std::string> titles;
    std::vector<RecordedText> texts;
    std::vector<RecordedLine> lines;
    std::vector<RecordedShape> rectangles, polygons;
};

}  // namespace tarnwick::test
