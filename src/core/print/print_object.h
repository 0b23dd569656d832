#pragma once
// TPrintObject: page layout over a page device for one print job. A page
// is a sheet measured in inches from the top-left corner of the paper; the
// object keeps a current line in a detail area between a top and a bottom
// line, writes text left, right, centred or in numbered columns, draws
// lines, boxes and arrows, and turns to a new page by itself when a line
// would run past the detail area. Header lines, footer lines, their boxes
// and a page-number line are drawn when a page is finished.
//
// Inches are 32-bit floats, as the positions of the printed sheets have
// always been computed: inches become pixels as trunc(float(ppi * inches)).

#include <array>
#include <cstdint>
#include <string>

#include "core/print/page_device.h"

namespace tarnwick {

using Word = std::uint16_t;

struct THeaderLineRecord {
    std::string Text;  // up to 240 characters; an empty line is not drawn
    float YPosition = 0;
    int Alignment = 0;     // 0 left, 1 centre, 2 right; anything else writes nothing
    std::string FontName;  // up to 80 characters
    int FontSize = 0;
    unsigned FontStyle = 0;
    PrintColour Color = kPrintBlack;
};

struct TColumnRecord {
    float XPosition = 0;  // inches from the paper's left edge
    float Length = 0;     // width in inches
};

struct TPageNumberRecord {
    float YPosition = 0;
    std::string Text;  // a pattern with one integer placeholder (%d)
    Word Alignment = 0;
    std::string FontName;
    Word FontSize = 0;
    unsigned FontStyle = 0;
    PrintColour FontColor = kPrintBlack;
};

struct TBoxCoordinates {
    float XTop = 0, YTop = 0, XBottom = 0, YBottom = 0;
    bool Boxed = false;
    Word Shading = 0;  // grey level of the fill; 0 an unshaded box
    Word LineWidth = 0;
};

class TPrintObject {
public:
    static constexpr int kColumns = 30;
    static constexpr int kHeaderLines = 5;
    // Y values of the two relative modes of the writers.
    static constexpr float kNextLine = -1;
    static constexpr float kSameLine = -2;

    explicit TPrintObject(PageDevice& device) : device_(device) {}

    // ---- Job and printer -------------------------------------------------
    // Keeps the printer, paper and orientation the user chose.
    void ResetPrinter() {}
    void Start();
    void Quit();
    void Abort();
    void NewPage();
    int GetPageNumber() const { return pageNumber_; }
    void SetOrientation(PageOrientation orient);

    // ---- Margins and measurement -----------------------------------------
    void SetMargins(float Top, float Bottom, float Left, float Right);
    void GetPixelsPerInch(Word& X, Word& Y) const;
    void GetPixelsPerPage(Word& X, Word& Y) const;
    void GetGutter(Word& Top, Word& Bottom, Word& Left, Word& Right) const;
    float GetPageHeightInches() const { return TotalPageHeightInches; }
    float GetPageWidthInches() const { return TotalPageWidthInches; }

    // ---- Fonts and pens --------------------------------------------------
    void SetFontInformation(const std::string& Name, Word Size, unsigned Style, PrintColour Color);
    void SetFontColor(PrintColour color);
    void SetFontStyle(unsigned Style);
    void SetFontSize(Word Size);
    std::string GetFontName() const { return font_.name; }
    Word GetFontSize() const { return static_cast<Word>(font_.size); }
    PrintColour GetFontColor() const { return font_.colour; }
    void SaveCurrentFont();
    void RestoreCurrentFont();
    void SetLineWidth(Word Width);
    Word GetLineWidth() const { return penWidth_; }
    void SetLineColor(PrintColour Color);
    int GetTextWidth(const std::string& Text);
    float GetTextWidthInches(const std::string& Text);
    Word GetLineHeightPixels() const;
    float GetLineHeightInches() const;

    // ---- Lines, positions and the detail area ----------------------------
    void SetDetailTopBottom(float Top, float Bottom);
    void SetAutoPaging(bool Value) { AutoPaging = Value; }
    void SetYPosition(float YPosition) { LastYPosition = YPosition; }
    float GetYPosition() const { return LastYPosition; }
    void SetTopOfPage() { LastYPosition = DetailTop; }
    void NextLine();
    void NewLines(Word Number);
    Word GetLinesLeft() const;
    Word GetLinesInDetailArea() const;
    int GetLinesPerPage() const;
    Word GetLinesInVertInches(float H) const;
    void SetTab(float Inches) { CurrentTab = Inches; }

    // ---- Writing text: Y > -0.01 is a position, -1 the next line, -2 the
    // same line; other values write nothing. --------------------------------
    void WriteLine(float X, float Y, const std::string& Text);
    void WriteLineRight(float Y, const std::string& Text);
    void WriteLineCenter(float Y, const std::string& Text);
    void WriteLineColumn(Word ColumnNumber, float Y, const std::string& Text);
    void WriteLineColumnRight(Word ColumnNumber, float Y, const std::string& Text);
    void WriteLineColumnCenter(Word ColumnNumber, float Y, const std::string& Text);
    void WriteAngleLine(int Angle, float X, float Y, const std::string& Str);

    // ---- Columns 1..30; other numbers are ignored (and read as 0). --------
    void CreateColumn(Word Number, float XPosition, float Length);
    float GetColumnX(Word col) const;
    int GetColumnsPerLine();

    // ---- Drawing ---------------------------------------------------------
    void DrawLine(float TopX, float TopY, float BottomX, float BottomY, Word LineWidth);
    void DrawBox(float XTop, float YTop, float XBottom, float YBottom, Word LineWidth);
    void DrawBoxShaded(float XTop, float YTop, float XBottom, float YBottom, Word LineWidth, Word Shading);
    // A blue line from (xx1, yy1) to (xx2, yy2) with a head of two barbs of
    // `size` pixels opening `sharp` degrees either side at (xx2, yy2).
    // Coincident ends have no direction: nothing is drawn.
    void arrow(float xx1, float yy1, float xx2, float yy2, int sharp, int size);

    // ---- Page decorations (lines 1..5) -----------------------------------
    void SetHeaderInformation(int Line, float YPosition, const std::string& Text, Word Alignment,
                              const std::string& FontName, Word FontSize, unsigned FontStyle, PrintColour Color);
    void SetFooterInformation(int Line, float YPosition, const std::string& Text, Word Alignment,
                              const std::string& FontName, Word FontSize, unsigned FontStyle, PrintColour Color);
    void SetHeaderDimensions(float XTop, float YTop, float XBottom, float YBottom, bool Boxed, Word LineWidth,
                             Word Shading);
    void SetFooterDimensions(float XTop, float YTop, float XBottom, float YBottom, bool Boxed, Word LineWidth,
                             Word Shading);
    void SetPageNumberInformation(float YPosition, const std::string& Text, Word Alignment, const std::string& FontName,
                                  Word FontSize, unsigned FontStyle);
    void WriteHeader();
    void WriteFooter();
    void WritePageNumber();

    // Inches to device pixels and back, with the 32-bit float steps.
    int pixelsX(float inches) const { return toPixels(PixelsPerInchHorizontal, inches); }
    int pixelsY(float inches) const { return toPixels(PixelsPerInchVertical, inches); }
    float inchesX(int pixels) const { return toInches(PixelsPerInchHorizontal, pixels); }
    float inchesY(int pixels) const { return toInches(PixelsPerInchVertical, pixels); }
    static int toPixels(int ppi, float inches);
    static float toInches(int ppi, int pixels);

    // Fields, in the order the page layout has always kept them.
    int TopMargin = 0;
    int BottomMargin = 0;
    int LeftMargin = 0;
    int RightMargin = 0;
    int PixelsPerInchVertical = 0;
    int PixelsPerInchHorizontal = 0;
    int TotalPageWidthPixels = 0;
    int TotalPageHeightPixels = 0;
    float TotalPageHeightInches = 0;
    float TotalPageWidthInches = 0;
    int GutterLeft = 0;
    int GutterRight = 0;
    int GutterTop = 0;
    int GutterBottom = 0;
    float DetailTop = 0;
    float DetailBottom = 0;
    float LastYPosition = 0;
    bool AutoPaging = false;
    float CurrentTab = 0;
    std::string CurrentFontName;
    PrintColour CurrentFontColor = kPrintBlack;
    int CurrentFontSize = 0;
    unsigned CurrentFontStyle = 0;
    TextMetrics Metrics;
    std::array<THeaderLineRecord, kHeaderLines + 1> Header{};     // [1..5]
    std::array<THeaderLineRecord, kHeaderLines + 1> Footer{};     // [1..5]
    std::array<TColumnRecord, kColumns + 1> ColumnInformation{};  // [1..30]
    TPageNumberRecord PageNumber;
    TBoxCoordinates HeaderCoordinates;
    TBoxCoordinates FooterCoordinates;

private:
    void measure();
    // Draws Text at a pixel X on the line Y stands for.
    void writeAt(int pixelX, float Y, const std::string& Text);
    // The aligned writers: a pixel X, then WriteLine without the tab. A
    // text wider than the room left of its right edge starts at the left
    // gutter.
    void writeAligned(int pixelX, float Y, const std::string& Text);
    void writeDecorations(const std::array<THeaderLineRecord, kHeaderLines + 1>& lines, const TBoxCoordinates& box);
    void writeAligned(const THeaderLineRecord& line);
    void drawRect(float XTop, float YTop, float XBottom, float YBottom, Word LineWidth, PrintColour fill);
    int canvasX(float inches) const { return pixelsX(inches) - GutterLeft; }
    int canvasY(float inches) const { return pixelsY(inches) - GutterTop; }
    static bool validColumn(Word c) { return c >= 1 && c <= kColumns; }

    PageDevice& device_;
    PrintFont font_;
    Word penWidth_ = 1;
    PrintColour penColour_ = kPrintBlack;
    int pageNumber_ = 0;
    bool started_ = false;
};

}  // namespace tarnwick
