/*
 * TPrintObject keeps page geometry in device pixels and positions in inches, and draws text,
 * lines, boxes and arrows on a PageDevice. Start opens a job and resets margins, header, footer
 * and page-number lines. measure re-reads the resolution, sheet and printable area after a full
 * font change or a new orientation. Text goes through writeAt, which tracks LastYPosition so
 * kNextLine and kSameLine continue from the last line and break pages while AutoPaging is on.
 * NewPage and Quit draw the header, footer and page number before the page ends, so those must be
 * set first.
 */
#include "core/print/print_object.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tarnwick {

namespace {

// Character caps for stored header, footer and page-number texts, their font names, and the font
// name SaveCurrentFont keeps.
constexpr size_t kTextLength = 240;
constexpr size_t kFontNameLength = 80;
constexpr size_t kSavedFontNameLength = 30;

// The first `n` characters of a UTF-8 text.
std::string cut(const std::string& text, size_t n) {
    // Counts characters by skipping UTF-8 continuation bytes (10xxxxxx) and cuts where character
    // n+1 starts, so no multi-byte character is split. cut("héllo", 2) gives "hé".
    size_t chars = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) continue;
        if (chars++ == n) return text.substr(0, i);
    }
    return text;
}

// The page-number pattern: "%d" receives the number, "%%" is a percent sign.
std::string pageNumberText(const std::string& pattern, int page) {
    // Only the first "%d" takes the number; later ones, and a "%" at the end or before any other
    // character, stay as written. "Page %d of %d" with page 3 gives "Page 3 of %d".
    std::string out;
    bool placed = false;
    for (size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '%' && i + 1 < pattern.size()) {
            if (pattern[i + 1] == '%') {
                out += '%';
                ++i;
                continue;
            }
            if (pattern[i + 1] == 'd' && !placed) {
                out += std::to_string(page);
                placed = true;
                ++i;
                continue;
            }
        }
        out += pattern[i];
    }
    return out;
}

Word word(int v) {
    // Values handed out as Word are clamped to 0..65535, so a negative value reads as 0 instead of
    // wrapping.
    return static_cast<Word>(std::clamp(v, 0, 65535));
}

}  // namespace

int TPrintObject::toPixels(int ppi, float inches) {
    // Truncates toward zero: 96 ppi times 1.26 inches is 120.96, which gives 120. Products beyond
    // 1e8 either way are capped there. NaN fails both comparisons and gives 0.
    const float product = static_cast<float>(ppi) * inches;
    // Far off the sheet (or not a number): kept to a range a page can hold.
    constexpr float kFar = 1e8f;
    if (!(product > -kFar)) return product != product ? 0 : -static_cast<int>(kFar);
    if (product > kFar) return static_cast<int>(kFar);
    return static_cast<int>(std::trunc(product));
}

float TPrintObject::toInches(int ppi, int pixels) {
    // A zero resolution gives 0 inches instead of dividing by zero.
    if (ppi == 0) return 0;
    return static_cast<float>(static_cast<double>(pixels) / ppi);
}

// ---- Job -------------------------------------------------------------------

void TPrintObject::Start() {
    // measure has to run before SetMargins, which converts the freshly read gutters to inches and
    // tests them against the freshly measured sheet. The header and footer arrays are used from
    // index 1.
    ResetPrinter();
    device_.beginJob("TW DOC");
    started_ = true;
    pageNumber_ = 1;
    AutoPaging = true;
    measure();
    PageNumber.Text.clear();
    SetMargins(inchesY(GutterTop), inchesY(GutterBottom), inchesX(GutterLeft), inchesX(GutterRight));
    for (int i = 1; i <= kHeaderLines; ++i) {
        Header[static_cast<size_t>(i)].Text.clear();
        Footer[static_cast<size_t>(i)].Text.clear();
    }
    HeaderCoordinates.Boxed = FooterCoordinates.Boxed = false;
    HeaderCoordinates.Shading = FooterCoordinates.Shading = 0;
    CurrentTab = 0;
    LastYPosition = 0;
}

void TPrintObject::Quit() {
    // The last page gets its decorations before the job ends, as NewPage does for every earlier
    // page.
    WriteHeader();
    WriteFooter();
    WritePageNumber();
    device_.endJob();
    started_ = false;
}

void TPrintObject::Abort() {
    device_.abortJob();
    started_ = false;
}

void TPrintObject::NewPage() {
    WriteHeader();
    WriteFooter();
    WritePageNumber();
    // LastYPosition ends one line above DetailTop, so the next kNextLine write lands on DetailTop.
    // The page number goes up only after the decorations have drawn the old one.
    LastYPosition = DetailTop - GetLineHeightInches();
    device_.newPage();
    ++pageNumber_;
}

void TPrintObject::SetOrientation(PageOrientation orient) {
    device_.setOrientation(orient);
    measure();
}

void TPrintObject::measure() {
    device_.setFont(font_);
    // The font is set first because line height comes from the current font's metrics. Right and
    // bottom gutters are what the sheet holds beyond the printable area. A 5100-pixel sheet with
    // offset 75 and printable width 4950 gives a right gutter of 75. Margins are only raised to
    // the gutters, never lowered.
    Metrics = device_.textMetrics();
    PixelsPerInchVertical = device_.pixelsPerInchY();
    PixelsPerInchHorizontal = device_.pixelsPerInchX();
    GutterLeft = device_.printingOffsetX();
    GutterTop = device_.printingOffsetY();
    TotalPageWidthPixels = device_.physicalWidth();
    TotalPageHeightPixels = device_.physicalHeight();
    TotalPageWidthInches = toInches(PixelsPerInchHorizontal, TotalPageWidthPixels);
    TotalPageHeightInches = toInches(PixelsPerInchVertical, TotalPageHeightPixels);
    GutterRight = TotalPageWidthPixels - GutterLeft - device_.printableWidth();
    GutterBottom = TotalPageHeightPixels - GutterTop - device_.printableHeight();
    TopMargin = std::max(TopMargin, GutterTop);
    BottomMargin = std::max(BottomMargin, GutterBottom);
    LeftMargin = std::max(LeftMargin, GutterLeft);
    RightMargin = std::max(RightMargin, GutterRight);
}

// ---- Margins and measurement ---------------------------------------------

void TPrintObject::SetMargins(float Top, float Bottom, float Left, float Right) {
    // Margins that together fill the sheet fall back to the gutters as a pair, and a single zero
    // or negative margin falls back to its own gutter. On an 8.5-inch sheet, Left 5 and Right 4
    // sum to 9, so both become the gutters.
    if (Left + Right >= TotalPageWidthInches) {
        Left = inchesX(GutterLeft);
        Right = inchesX(GutterRight);
    }
    if (Left <= 0) Left = inchesX(GutterLeft);
    if (Right <= 0) Right = inchesX(GutterRight);
    if (Top + Bottom >= TotalPageHeightInches) {
        Top = inchesY(GutterTop);
        Bottom = inchesY(GutterBottom);
    }
    if (Top <= 0) Top = inchesY(GutterTop);
    if (Bottom <= 0) Bottom = inchesY(GutterBottom);
    TopMargin = std::max(pixelsY(Top), GutterTop);
    BottomMargin = std::max(pixelsY(Bottom), GutterBottom);
    LeftMargin = std::max(pixelsX(Left), GutterLeft);
    RightMargin = std::max(pixelsX(Right), GutterRight);
}

void TPrintObject::GetPixelsPerInch(Word& X, Word& Y) const {
    X = word(PixelsPerInchHorizontal);
    Y = word(PixelsPerInchVertical);
}

void TPrintObject::GetPixelsPerPage(Word& X, Word& Y) const {
    X = word(TotalPageWidthPixels - GutterLeft - GutterRight);
    Y = word(TotalPageHeightPixels - GutterTop - GutterBottom);
}

void TPrintObject::GetGutter(Word& Top, Word& Bottom, Word& Left, Word& Right) const {
    Top = word(GutterTop);
    Bottom = word(GutterBottom);
    Left = word(GutterLeft);
    Right = word(GutterRight);
}

// ---- Fonts and pens --------------------------------------------------------

void TPrintObject::SetFontInformation(const std::string& Name, Word Size, unsigned Style, PrintColour Color) {
    // Unlike the single-attribute setters below, this re-measures, so line height follows the new
    // font. SetFontSize changes only the device font, and Metrics stay those of the last measure.
    font_ = {Name, Size, Style, Color};
    measure();
}

void TPrintObject::SetFontColor(PrintColour color) {
    font_.colour = color;
    device_.setFont(font_);
}

void TPrintObject::SetFontStyle(unsigned Style) {
    font_.style = Style;
    device_.setFont(font_);
}

void TPrintObject::SetFontSize(Word Size) {
    font_.size = Size;
    device_.setFont(font_);
}

void TPrintObject::SaveCurrentFont() {
    // The saved name is cut to 30 characters, so RestoreCurrentFont brings a longer name back
    // shortened.
    CurrentFontName = cut(font_.name, kSavedFontNameLength);
    CurrentFontSize = font_.size;
    CurrentFontStyle = font_.style;
    CurrentFontColor = font_.colour;
}

void TPrintObject::RestoreCurrentFont() {
    SetFontInformation(CurrentFontName, word(CurrentFontSize), CurrentFontStyle, CurrentFontColor);
}

void TPrintObject::SetLineWidth(Word Width) {
    penWidth_ = Width;
    device_.setPen(penColour_, penWidth_);
}

void TPrintObject::SetLineColor(PrintColour Color) {
    penColour_ = Color;
    device_.setPen(penColour_, penWidth_);
}

int TPrintObject::GetTextWidth(const std::string& Text) {
    return device_.textWidth(Text);
}

float TPrintObject::GetTextWidthInches(const std::string& Text) {
    return inchesX(GetTextWidth(Text));
}

Word TPrintObject::GetLineHeightPixels() const {
    return word(Metrics.height + Metrics.externalLeading);
}

float TPrintObject::GetLineHeightInches() const {
    return toInches(PixelsPerInchVertical, GetLineHeightPixels());
}

// ---- Lines and the detail area -------------------------------------------

void TPrintObject::SetDetailTopBottom(float Top, float Bottom) {
    DetailTop = Top;
    DetailBottom = Bottom;
    LastYPosition = Top - GetLineHeightInches();
}

void TPrintObject::NextLine() {
    LastYPosition += GetLineHeightInches();
}

void TPrintObject::NewLines(Word Number) {
    for (Word i = 0; i < Number; ++i) NextLine();
}

Word TPrintObject::GetLinesLeft() const {
    // Counts whole lines between LastYPosition and DetailBottom. With DetailBottom 10,
    // LastYPosition 9 and 0.25-inch lines, (10 - 9) / 0.25 gives 4. No room or a zero line height
    // gives 0.
    const float lh = GetLineHeightInches();
    if (lh <= 0) return 0;
    const float lines = (DetailBottom - LastYPosition) / lh;
    if (!(lines > 0)) return 0;
    return word(static_cast<int>(std::min(std::trunc(lines), 65535.0f)));
}

Word TPrintObject::GetLinesInDetailArea() const {
    const int lh = GetLineHeightPixels();
    return lh == 0 ? 0 : word(pixelsY(DetailBottom - DetailTop) / lh);
}

int TPrintObject::GetLinesPerPage() const {
    const int lh = GetLineHeightPixels();
    return lh == 0 ? 0 : (TotalPageHeightPixels - GutterTop - GutterBottom) / lh;
}

Word TPrintObject::GetLinesInVertInches(float H) const {
    const int lh = GetLineHeightPixels();
    return lh == 0 ? 0 : word(pixelsY(H) / lh);
}

// ---- Writing text ----------------------------------------------------------

void TPrintObject::WriteLine(float X, float Y, const std::string& Text) {
    // A negative X means the left margin, and any X is held at least at the left gutter. The tab,
    // in inches, is added after that clamp.
    int px = X < 0 ? LeftMargin : pixelsX(X);
    if (px < GutterLeft) px = GutterLeft;
    if (CurrentTab > 0) px += pixelsX(CurrentTab);
    writeAt(px, Y, Text);
}

void TPrintObject::writeAt(int pixelX, float Y, const std::string& Text) {
    int py = 0;
    // A Y above -0.01 is an absolute position in inches. The kNextLine and kSameLine branches are
    // reached only at or below -0.01, and any other negative Y writes nothing.
    if (static_cast<double>(Y) > -0.01) {
        py = pixelsY(Y);
        if (py < GutterTop)
            py = GutterTop;
        else if (py > TotalPageHeightPixels)
            py = TotalPageHeightPixels - GutterBottom;
        LastYPosition = Y;
    } else if (Y == kNextLine) {
        const float lh = GetLineHeightInches();
        // The break comes before placement. NewPage leaves LastYPosition one line above DetailTop,
        // so the line lands on DetailTop.
        if (AutoPaging && LastYPosition + lh > DetailBottom) NewPage();
        py = pixelsY(LastYPosition + lh);
        LastYPosition += lh;
    } else if (Y == kSameLine) {
        py = pixelsY(LastYPosition);
    } else {
        return;
    }
    // The device canvas starts at the printable area, so the gutters are subtracted here.
    device_.drawText(pixelX - GutterLeft, py - GutterTop, Text);
}

void TPrintObject::writeAligned(int pixelX, float Y, const std::string& Text) {
    // The position is already final in pixels, so the tab is suspended for the call and restored
    // afterwards.
    if (pixelX < GutterLeft) pixelX = GutterLeft;
    const float tab = CurrentTab;
    CurrentTab = 0;
    WriteLine(inchesX(pixelX), Y, Text);
    CurrentTab = tab;
}

void TPrintObject::WriteLineRight(float Y, const std::string& Text) {
    // The text ends at the right margin: a 5100-pixel sheet, right margin 300 and text 600 wide
    // give x = 4200.
    writeAligned(TotalPageWidthPixels - RightMargin - GetTextWidth(Text), Y, Text);
}

void TPrintObject::WriteLineCenter(float Y, const std::string& Text) {
    // This finds the midpoint between the left gutter and the right gutter's edge. Gutters of 75
    // on a 5100-pixel sheet give 2550, less half the text width.
    writeAligned((TotalPageWidthPixels - GutterRight + GutterLeft) / 2 - GetTextWidth(Text) / 2, Y, Text);
}

void TPrintObject::WriteLineColumn(Word ColumnNumber, float Y, const std::string& Text) {
    if (!validColumn(ColumnNumber)) return;
    WriteLine(ColumnInformation[ColumnNumber].XPosition, Y, Text);
}

void TPrintObject::WriteLineColumnRight(Word ColumnNumber, float Y, const std::string& Text) {
    if (!validColumn(ColumnNumber)) return;
    const TColumnRecord& c = ColumnInformation[ColumnNumber];
    writeAligned(pixelsX(c.XPosition + c.Length) - GetTextWidth(Text), Y, Text);
}

void TPrintObject::WriteLineColumnCenter(Word ColumnNumber, float Y, const std::string& Text) {
    if (!validColumn(ColumnNumber)) return;
    const TColumnRecord& c = ColumnInformation[ColumnNumber];
    writeAligned(pixelsX(c.XPosition) + pixelsX(c.Length) / 2 - GetTextWidth(Text) / 2, Y, Text);
}

void TPrintObject::WriteAngleLine(int Angle, float X, float Y, const std::string& Str) {
    // Angled text bypasses writeAt, so it neither moves LastYPosition nor breaks the page.
    device_.drawText(canvasX(X), canvasY(Y), Str, Angle);
}

// ---- Columns ---------------------------------------------------------------

void TPrintObject::CreateColumn(Word Number, float XPosition, float Length) {
    if (!validColumn(Number)) return;
    ColumnInformation[Number] = {XPosition, Length};
}

float TPrintObject::GetColumnX(Word col) const {
    return validColumn(col) ? ColumnInformation[col].XPosition : 0;
}

int TPrintObject::GetColumnsPerLine() {
    // Counts how many "B" widths fit across the printable width, and gives 0 when the font reports
    // no width.
    const int b = GetTextWidth("B");
    return b <= 0 ? 0 : (TotalPageWidthPixels - GutterLeft - GutterRight) / b;
}

// ---- Drawing ---------------------------------------------------------------

void TPrintObject::DrawLine(float TopX, float TopY, float BottomX, float BottomY, Word LineWidth) {
    SetLineWidth(LineWidth);
    device_.drawLine({static_cast<double>(canvasX(TopX)), static_cast<double>(canvasY(TopY))},
                     {static_cast<double>(canvasX(BottomX)), static_cast<double>(canvasY(BottomY))});
}

void TPrintObject::drawRect(float XTop, float YTop, float XBottom, float YBottom, Word LineWidth, PrintColour fill) {
    SetLineWidth(LineWidth);
    // Corners pass through word(), so a corner left of or above the printable area is drawn at 0.
    device_.drawRectangle(word(canvasX(XTop)), word(canvasY(YTop)), word(canvasX(XBottom)), word(canvasY(YBottom)),
                          fill);
}

void TPrintObject::DrawBox(float XTop, float YTop, float XBottom, float YBottom, Word LineWidth) {
    drawRect(XTop, YTop, XBottom, YBottom, LineWidth, kPrintWhite);
}

void TPrintObject::DrawBoxShaded(float XTop, float YTop, float XBottom, float YBottom, Word LineWidth, Word Shading) {
    // Only the low byte of Shading is used, as a grey from 0 (black) to 255 (white).
    const int grey = Shading & 0xFF;
    drawRect(XTop, YTop, XBottom, YBottom, LineWidth, printColour(grey, grey, grey));
}

void TPrintObject::arrow(float xx1, float yy1, float xx2, float yy2, int sharp, int size) {
    // The arrow sets a blue pen of width 8 and leaves it as the current pen. A zero-length arrow
    // draws nothing, which also keeps len nonzero below.
    penColour_ = kPrintBlue;
    penWidth_ = 8;
    device_.setPen(penColour_, penWidth_);
    const int x1 = canvasX(xx1), y1 = canvasY(yy1), x2 = canvasX(xx2), y2 = canvasY(yy2);
    if (x1 == x2 && y1 == y2) return;
    device_.drawLine({double(x1), double(y1)}, {double(x2), double(y2)});

    // theta is the shaft's direction counter-clockwise from +x, with y flipped to point up. asin
    // gives 0..pi/2, which is then mirrored into the quadrant of dx and dy; a leftward shaft gets
    // pi.
    const float dy = static_cast<float>(y1 - y2);  // up is positive
    const float dx = static_cast<float>(x2 - x1);
    const float len = std::sqrt(dx * dx + dy * dy);
    const float pi = std::numbers::pi_v<float>;
    float theta = std::asin(std::fabs(dy) / len);
    if (dx < 0) theta = pi - theta;
    if (dy < 0) theta = 2 * pi - theta;
    // The barbs go back from the tip at ±sharp degrees around the shaft, each size pixels long.
    // With sharp 30 and size 100 on a rightward arrow, they end near (x2 - 87, y2 ± 50).
    const float g = static_cast<float>(sharp) / 360.0f * 2 * pi;
    for (float a : {theta + g, theta - g}) {
        // Nearest integer, halves to even.
        const double bx = std::nearbyint(x2 - size * std::cos(static_cast<double>(a)));
        const double by = std::nearbyint(y2 + size * std::sin(static_cast<double>(a)));
        device_.drawLine({double(x2), double(y2)}, {bx, by});
    }
}

// ---- Page decorations ------------------------------------------------------

namespace {

void storeLine(THeaderLineRecord& line, float YPosition, const std::string& Text, Word Alignment,
               const std::string& FontName, Word FontSize, unsigned FontStyle, PrintColour Color) {
    line = {cut(Text, kTextLength), YPosition, Alignment, cut(FontName, kFontNameLength), FontSize, FontStyle, Color};
}

}  // namespace

void TPrintObject::SetHeaderInformation(int Line, float YPosition, const std::string& Text, Word Alignment,
                                        const std::string& FontName, Word FontSize, unsigned FontStyle,
                                        PrintColour Color) {
    // Line numbers outside 1..kHeaderLines are ignored.
    if (Line < 1 || Line > kHeaderLines) return;
    storeLine(Header[static_cast<size_t>(Line)], YPosition, Text, Alignment, FontName, FontSize, FontStyle, Color);
}

void TPrintObject::SetFooterInformation(int Line, float YPosition, const std::string& Text, Word Alignment,
                                        const std::string& FontName, Word FontSize, unsigned FontStyle,
                                        PrintColour Color) {
    if (Line < 1 || Line > kHeaderLines) return;
    storeLine(Footer[static_cast<size_t>(Line)], YPosition, Text, Alignment, FontName, FontSize, FontStyle, Color);
}

void TPrintObject::SetHeaderDimensions(float XTop, float YTop, float XBottom, float YBottom, bool Boxed, Word LineWidth,
                                       Word Shading) {
    HeaderCoordinates = {XTop, YTop, XBottom, YBottom, Boxed, Shading, LineWidth};
}

void TPrintObject::SetFooterDimensions(float XTop, float YTop, float XBottom, float YBottom, bool Boxed, Word LineWidth,
                                       Word Shading) {
    FooterCoordinates = {XTop, YTop, XBottom, YBottom, Boxed, Shading, LineWidth};
}

void TPrintObject::SetPageNumberInformation(float YPosition, const std::string& Text, Word Alignment,
                                            const std::string& FontName, Word FontSize, unsigned FontStyle) {
    PageNumber.YPosition = YPosition;
    PageNumber.Text = cut(Text, kTextLength);
    PageNumber.Alignment = Alignment;
    PageNumber.FontName = cut(FontName, kFontNameLength);
    PageNumber.FontSize = FontSize;
    PageNumber.FontStyle = FontStyle;
}

void TPrintObject::writeAligned(const THeaderLineRecord& line) {
    // Alignment 0 writes at the left margin, 1 centres the text and 2 right-aligns it; any other
    // value writes nothing.
    switch (line.Alignment) {
        case 0:
            WriteLine(inchesX(LeftMargin), line.YPosition, line.Text);
            break;
        case 1:
            WriteLineCenter(line.YPosition, line.Text);
            break;
        case 2:
            WriteLineRight(line.YPosition, line.Text);
            break;
        default:
            break;
    }
}

void TPrintObject::writeDecorations(const std::array<THeaderLineRecord, kHeaderLines + 1>& lines,
                                    const TBoxCoordinates& box) {
    // The box is drawn before the text so the text lies over any shading. The saved font comes
    // back after each line, and each restore re-measures through SetFontInformation.
    SaveCurrentFont();
    if (box.Boxed) {
        if (box.Shading > 0)
            DrawBoxShaded(box.XTop, box.YTop, box.XBottom, box.YBottom, box.LineWidth, box.Shading);
        else
            DrawBox(box.XTop, box.YTop, box.XBottom, box.YBottom, box.LineWidth);
    }
    for (int i = 1; i <= kHeaderLines; ++i) {
        const THeaderLineRecord& line = lines[static_cast<size_t>(i)];
        if (!line.Text.empty()) {
            SetFontInformation(line.FontName, word(line.FontSize), line.FontStyle, line.Color);
            writeAligned(line);
        }
        RestoreCurrentFont();
    }
}

void TPrintObject::WriteHeader() {
    writeDecorations(Header, HeaderCoordinates);
}

void TPrintObject::WriteFooter() {
    // Auto paging is off while the footer is written, so a footer line at kNextLine cannot start a
    // page from inside NewPage. WriteHeader leaves auto paging as it is.
    const bool paging = AutoPaging;
    AutoPaging = false;
    writeDecorations(Footer, FooterCoordinates);
    AutoPaging = paging;
}

void TPrintObject::WritePageNumber() {
    const std::string text = pageNumberText(PageNumber.Text, GetPageNumber());
    // An empty pattern, as Start leaves it, draws nothing visible.
    if (text.empty()) return;
    SaveCurrentFont();
    SetFontInformation(PageNumber.FontName, PageNumber.FontSize, PageNumber.FontStyle, PageNumber.FontColor);
    // As in WriteFooter, auto paging is off for this write, and the caller's font is restored
    // afterwards.
    const bool paging = AutoPaging;
    AutoPaging = false;
    THeaderLineRecord line;
    line.Text = text;
    line.YPosition = PageNumber.YPosition;
    line.Alignment = PageNumber.Alignment;
    writeAligned(line);
    AutoPaging = paging;
    RestoreCurrentFont();
}

}  // namespace tarnwick
