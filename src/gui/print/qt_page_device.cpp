/*
 * Draws the program's printouts through one QPainter on a Qt paged device, turning the core's
 * colours, fonts and points into Qt calls. beginJob opens the painter for the first job. In
 * one-document mode each later job becomes a new page; otherwise endJob and abortJob close the
 * document after every job, and finish closes whatever remains open. Fonts are built lazily and
 * cached by name, size and style together with their metrics on the device. Draw calls do nothing
 * while the painter is inactive, and device failures collect in failed_ for finish to report.
 */
#include "gui/print/qt_page_device.h"

#include <QFontMetrics>
#include <QPagedPaintDevice>
#include <QPolygonF>

namespace tarnwick {

namespace {

QColor qColour(PrintColour c) {
    return QColor(redOf(c), greenOf(c), blueOf(c));
}

QString qText(const std::string& s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

}  // namespace

// A font and its metrics on the device, made once per name, size and style.
struct QtPageDevice::Measured {
    QFont font;
    QFontMetrics metrics;
    // Both the font and its metrics are made for the device, so widths and heights come out in the
    // device's pixels, not the screen's.
    Measured(const QFont& f, QPaintDevice* d) : font(f, d), metrics(font, d) {}
};

QtPageDevice::QtPageDevice(QPagedPaintDevice& device, bool oneDocument) : device_(device), oneDocument_(oneDocument) {
    // Flat caps end a line exactly at its two points instead of running half the pen width past
    // them.
    linePen_.setCapStyle(Qt::FlatCap);
}

QtPageDevice::~QtPageDevice() {
    if (painter_.isActive()) painter_.end();
}

bool QtPageDevice::finish() {
    // Safe to call more than once: after the first call the painter is inactive and only failed_
    // is reported. A failed newPage makes it return false too.
    if (painter_.isActive() && !painter_.end()) failed_ = true;
    return !failed_;
}

QRect QtPageDevice::fullRect() const {
    // Both rectangles use the horizontal resolution, in device pixels.
    return device_.pageLayout().fullRectPixels(device_.logicalDpiX());
}

QRect QtPageDevice::paintRect() const {
    return device_.pageLayout().paintRectPixels(device_.logicalDpiX());
}

int QtPageDevice::pixelsPerInchX() const {
    return device_.logicalDpiX();
}
int QtPageDevice::pixelsPerInchY() const {
    return device_.logicalDpiY();
}
int QtPageDevice::printingOffsetX() const {
    // The margin between the paper's edge and the printable area: a paint rect starting at 48 on a
    // full rect starting at 0 gives 48.
    return paintRect().left() - fullRect().left();
}
int QtPageDevice::printingOffsetY() const {
    return paintRect().top() - fullRect().top();
}
int QtPageDevice::physicalWidth() const {
    return fullRect().width();
}
int QtPageDevice::physicalHeight() const {
    return fullRect().height();
}
int QtPageDevice::printableWidth() const {
    return paintRect().width();
}
int QtPageDevice::printableHeight() const {
    return paintRect().height();
}

void QtPageDevice::setOrientation(PageOrientation o) {
    // Rectangles and sizes read after this follow the new layout.
    device_.setPageOrientation(o == PageOrientation::Landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
}

QtPageDevice::Measured& QtPageDevice::measured() {
    if (current_) return *current_;
    // The colour is not part of the key; drawText applies it on each call instead.
    const auto key = std::pair(font_.name, std::pair(font_.size, font_.style));
    auto& slot = fonts_[key];
    if (!slot) {
        // An empty name falls back to Arial, and a size of zero or below falls back to 10 points.
        QFont f(qText(font_.name.empty() ? std::string("Arial") : font_.name));
        f.setPointSize(font_.size > 0 ? font_.size : 10);
        f.setBold(font_.style & kBold);
        f.setItalic(font_.style & kItalic);
        f.setUnderline(font_.style & kUnderline);
        f.setStrikeOut(font_.style & kStrikeOut);
        // Positions are laid out in whole device pixels from these metrics.
        f.setHintingPreference(QFont::PreferNoHinting);
        slot = std::make_unique<Measured>(f, &device_);
    }
    current_ = slot.get();
    return *current_;
}

void QtPageDevice::setFont(const PrintFont& font) {
    // Setting the same font again, or one that differs only in colour, keeps the cached font.
    if (font.name != font_.name || font.size != font_.size || font.style != font_.style) current_ = nullptr;
    font_ = font;
}

TextMetrics QtPageDevice::textMetrics() {
    const QFontMetrics& m = measured().metrics;
    // Line height is ascent plus descent; leading is reported separately.
    return {m.ascent() + m.descent(), m.leading()};
}

int QtPageDevice::textWidth(const std::string& text) {
    return measured().metrics.horizontalAdvance(qText(text));
}

void QtPageDevice::drawText(int x, int y, const std::string& text, int angle) {
    if (text.empty() || !painter_.isActive()) return;
    Measured& m = measured();
    painter_.setFont(m.font);
    painter_.setPen(qColour(font_.colour));
    if (angle == 0) {
        // y is the top of the text, so the ascent is added to reach the baseline. With an ascent
        // of 40, text at y 100 sits on baseline 140.
        painter_.drawText(QPointF(x, y + m.metrics.ascent()), qText(text));
        return;
    }
    painter_.save();
    painter_.translate(x, y);
    // With y pointing down, a negative rotation turns counter-clockwise, so an angle of 90 writes
    // from bottom to top about (x, y).
    painter_.rotate(-angle);
    painter_.drawText(QPointF(0, m.metrics.ascent()), qText(text));
    painter_.restore();
}

void QtPageDevice::setPen(PrintColour colour, int width) {
    linePen_.setColor(qColour(colour));
    // Zero or negative widths become 1.
    linePen_.setWidth(std::max(width, 1));
}

void QtPageDevice::usePen(const QPen& pen) {
    painter_.setPen(pen);
}

void QtPageDevice::drawLine(PrintPoint a, PrintPoint b) {
    if (!painter_.isActive()) return;
    usePen(linePen_);
    painter_.drawLine(QPointF(a.x, a.y), QPointF(b.x, b.y));
}

void QtPageDevice::drawRectangle(int x1, int y1, int x2, int y2, PrintColour fill) {
    if (!painter_.isActive()) return;
    usePen(linePen_);
    painter_.setBrush(qColour(fill));
    // Normalised, so the two corners may be given in either order.
    painter_.drawRect(QRect(QPoint(x1, y1), QPoint(x2, y2)).normalized());
    // Cleared so later lines and shapes are not filled with this colour.
    painter_.setBrush(Qt::NoBrush);
}

void QtPageDevice::drawPolygon(const std::vector<PrintPoint>& points, PrintColour fill, double outlineOpacity) {
    if (!painter_.isActive()) return;
    QPolygonF polygon;
    polygon.reserve(static_cast<qsizetype>(points.size()));
    for (const PrintPoint& p : points) polygon << QPointF(p.x, p.y);
    QPen outline = linePen_;
    QColor c = outline.color();
    // Only the outline's alpha changes, clamped to 0..1; the fill stays opaque, and 0 hides the
    // outline.
    c.setAlphaF(static_cast<float>(std::clamp(outlineOpacity, 0.0, 1.0)));
    outline.setColor(c);
    outline.setJoinStyle(Qt::MiterJoin);
    usePen(outline);
    painter_.setBrush(qColour(fill));
    painter_.drawPolygon(polygon);
    painter_.setBrush(Qt::NoBrush);
}

void QtPageDevice::beginJob(const std::string& title) {
    // Runs for every job, including later jobs that only start a new page.
    if (onTitle) onTitle(title);
    if (painter_.isActive()) {
        // A further printout of one document starts on a page of its own.
        newPage();
        return;
    }
    // A device that cannot begin throws, and no page is counted.
    if (!painter_.begin(&device_)) throw PrintError("The printer could not begin the document.");
    painter_.setRenderHint(QPainter::Antialiasing, true);
    painter_.setRenderHint(QPainter::TextAntialiasing, true);
    // Beginning the painter opens the first page, so it counts as one.
    ++pages_;
}

void QtPageDevice::newPage() {
    // A failed page break is recorded but still counted.
    if (!device_.newPage()) failed_ = true;
    ++pages_;
}

void QtPageDevice::endJob() {
    // In one-document mode the document stays open for the next job until finish.
    if (!oneDocument_) finish();
}

void QtPageDevice::abortJob() {
    // In one-document mode nothing is closed, so an aborted job leaves the shared document open
    // for the jobs after it.
    if (!oneDocument_ && painter_.isActive()) painter_.end();
}

}  // namespace tarnwick
