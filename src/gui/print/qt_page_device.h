#pragma once
// The page device over QPainter on a QPrinter or a QPdfWriter: the same
// pages fill a printer, a print preview and a PDF file. The device's own
// resolution, paper and printable area are what the pages measure. Needs
// only Qt GUI, so the command-line tool prints PDF files with it too.

#include <QColor>
#include <QFont>
#include <QPainter>
#include <functional>
#include <map>
#include <memory>

#include "core/print/page_device.h"

class QFontMetrics;
class QPagedPaintDevice;

namespace tarnwick {

class QtPageDevice : public PageDevice {
public:
    // With `oneDocument`, every job goes into the same document, each from a
    // new page, until finish(): a preview, or a PDF file holding several
    // printouts. Otherwise each job ends its document (a printer job).
    QtPageDevice(QPagedPaintDevice& device, bool oneDocument);
    ~QtPageDevice() override;

    // Ends the document; false when the device reported a failure.
    bool finish();
    // Pages begun so far.
    int pages() const { return pages_; }
    // Called with each job's title when the job begins (a printer's
    // document name).
    std::function<void(const std::string&)> onTitle;

    int pixelsPerInchX() const override;
    int pixelsPerInchY() const override;
    int printingOffsetX() const override;
    int printingOffsetY() const override;
    int physicalWidth() const override;
    int physicalHeight() const override;
    int printableWidth() const override;
    int printableHeight() const override;
    void setOrientation(PageOrientation o) override;

    void setFont(const PrintFont& font) override;
    PrintFont font() const override { return font_; }
    TextMetrics textMetrics() override;
    int textWidth(const std::string& text) override;

    void drawText(int x, int y, const std::string& text, int angle) override;
    void setPen(PrintColour colour, int width) override;
    void drawLine(PrintPoint a, PrintPoint b) override;
    void drawRectangle(int x1, int y1, int x2, int y2, PrintColour fill) override;
    void drawPolygon(const std::vector<PrintPoint>& points, PrintColour fill, double outlineOpacity) override;

    void beginJob(const std::string& title) override;
    void newPage() override;
    void endJob() override;
    void abortJob() override;

private:
    struct Measured;
    Measured& measured();
    QRect fullRect() const;
    QRect paintRect() const;
    void usePen(const QPen& pen);

    QPagedPaintDevice& device_;
    bool oneDocument_;
    QPainter painter_;
    PrintFont font_{"Arial", 10, 0, kPrintBlack};
    std::map<std::pair<std::string, std::pair<int, unsigned>>, std::unique_ptr<Measured>> fonts_;
    Measured* current_ = nullptr;
    QPen linePen_;
    int pages_ = 0;
    bool failed_ = false;
};

}  // namespace tarnwick
