/*
 * Lays out one Yardbook printout as a print job. YardbookJob owns a TPrintObject, starts it, sizes
 * N value slots from the paper width and writes the header block. It then prints the chosen grid
 * in column groups or, for AllThree, stacks each station's survey, final-elevation and Yardbook
 * texts in one slot. Groups after the first start a new page with the header block, a full page
 * gives way to a continuation page, and every page is labelled once with its page and group
 * counters. The design summary follows the last row, on a new page when the rows reach into its
 * room, and any exception aborts the job before it is rethrown.
 */
#include "core/print/yardbook_pages.h"

#include <algorithm>

#include "core/base/number_format.h"

namespace tarnwick {

namespace {

constexpr const char* kFont = "Arial";
constexpr Word kFontSize = 8;
constexpr int kArrowSharp = 30;
constexpr int kArrowSize = 25;
constexpr Word kFieldNameSlot = 18;
constexpr Word kUnitsSlot = 19;
constexpr Word kSectorCaptionSlot = 20;

// A design box's text as a number; a box that holds none stops the job.
double boxValue(const std::string& text) {
    // parseNumber gives no value for text that is not a number; the message quotes the text as it
    // stands.
    if (std::optional<double> v = parseNumber(text)) return *v;
    throw PrintError("'" + text + "' is not a valid floating point value");
}

class YardbookJob {
public:
    YardbookJob(PageDevice& device, const YardbookPrintData& d, Printout p) : po_(device), d_(d), p_(p) {}

    // A failure part way aborts the job, so no half printout comes out.
    void run() {
        try {
            setUp();
            // An N_ of 0 means not one value slot fits: the job prints only the notice and still
            // ends with Quit.
            if (N_ == 0) {
                po_.WriteLine(-1, kFirstRowY, kPaperTooNarrow);
            } else if (p_ == Printout::AllThree) {
                threeValuePages();
            } else {
                gridPages();
            }
            // Quit is reached only when every page was laid out; an exception from setUp or the
            // pages, PrintError from boxValue among them, goes to Abort and then on to the caller.
            po_.Quit();
        } catch (...) {
            po_.Abort();
            throw;
        }
    }

private:
    bool threeValues() const { return p_ == Printout::AllThree; }

    void setFont() { po_.SetFontInformation(kFont, kFontSize, 0, kPrintBlack); }

    void setColour(PrintColour c) {
        // The colour is set only when it differs, so neighbouring cells of one colour leave the
        // font alone in the grid loops.
        if (po_.GetFontColor() != c) po_.SetFontColor(c);
    }

    void setUp() {
        po_.Start();
        po_.SetMargins(kYardbookMargin, kYardbookMargin, kYardbookMargin, kYardbookMargin);
        setFont();
        PH_ = po_.GetPageHeightInches();
        PW_ = po_.GetPageWidthInches();
        // The detail area runs from half an inch down to half an inch above the foot for AllThree,
        // and to a full inch above it otherwise.
        po_.SetDetailTopBottom(0.5f, threeValues() ? PH_ - 0.5f : PH_ - 1.0f);
        headerBlock();
        if (threeValues()) setFont();
        N_ = valueColumnsPerGroup(po_.GetColumnsPerLine());
        const float w = po_.GetTextWidthInches("+0000.00");
        // Slot k spans k*w to (k+1)*w inches, w being the width of "+0000.00" in the current font.
        // Example: w = 0.5 and N_ = 7 put slot 1 at 0.5..1.0 and slot 7 at 3.5..4.0.
        for (int k = 1; k <= N_; ++k) po_.CreateColumn(static_cast<Word>(k), static_cast<float>(k) * w, w);
    }

    void headerBlock() {
        // Header lines past the end of the list come back as empty text instead of being read out
        // of range.
        auto line = [&](size_t i) { return i < d_.headerLines.size() ? d_.headerLines[i] : std::string(); };
        setColour(kPrintBlack);
        po_.SetFontStyle(kBold);
        po_.WriteLineCenter(0.5f, line(0));
        po_.SetFontStyle(0);
        po_.WriteLineRight(TPrintObject::kSameLine, d_.date);
        for (size_t i = 1; i < 4; ++i) po_.WriteLineCenter(TPrintObject::kNextLine, line(i));
        // Slot 18 spans 0.5 to 1.5 inches: the labels end at its right edge and the values start
        // just right of it, at 1.55.
        po_.CreateColumn(kFieldNameSlot, 0.5f, 1.0f);
        po_.WriteLineColumnRight(kFieldNameSlot, TPrintObject::kNextLine, "FieldName: ");
        po_.WriteLine(1.55f, TPrintObject::kSameLine, d_.fieldName);
        po_.WriteLineColumnRight(kFieldNameSlot, TPrintObject::kNextLine, "Customer: ");
        po_.WriteLine(1.55f, TPrintObject::kSameLine, d_.customerName);

        // The right-hand block starts at 1 inch whatever line the left-hand block ended on; slot
        // 19 ends 1.5 inches from the right paper edge, where its labels stop.
        po_.SetYPosition(1.0f);
        po_.CreateColumn(kUnitsSlot, PW_ - 3.5f, 2.0f);
        po_.WriteLineColumnRight(kUnitsSlot, TPrintObject::kSameLine, "Data Type: ");
        po_.WriteLineRight(TPrintObject::kSameLine, d_.dataType);
        po_.WriteLineColumnRight(kUnitsSlot, TPrintObject::kNextLine, "Station Size: ");
        po_.WriteLineRight(TPrintObject::kSameLine, d_.rowSpacing + " by " + d_.colSpacing + " " + d_.lengthUnit);
        po_.WriteLineColumnRight(kUnitsSlot, TPrintObject::kNextLine, "Area: ");
        po_.WriteLineRight(TPrintObject::kSameLine, d_.area + " " + d_.areaUnit);
    }

    // The arrows and slope texts leave the current line where it was, so
    // the first row stands at 1.75 inches on every group's first page and
    // the groups' rows line up when the sheets lie side by side.
    void slopeArrows() {
        const float X0 = 0.75f, Y0 = 1.65f, L = 1.0f;
        const float line = po_.GetYPosition();
        // Both slope boxes must hold numbers even when one arrow is drawn; otherwise the job stops
        // here.
        const double rs = boxValue(d_.rowSlope), cs = boxValue(d_.colSlope);
        // A negative row slope points the horizontal arrow right (head at 2.15 in), a positive one
        // left; a negative column slope points the vertical arrow down (head at 3.05 in), a
        // positive one up. A slope of exactly 0 draws no arrow, but its figure is still written.
        if (rs < 0) po_.arrow(X0 + 0.4f, Y0, X0 + L + 0.4f, Y0, kArrowSharp, kArrowSize);
        if (rs > 0) po_.arrow(X0 + L + 0.4f, Y0, X0 + 0.4f, Y0, kArrowSharp, kArrowSize);
        if (cs < 0) po_.arrow(X0, Y0 + 0.4f, X0, Y0 + L + 0.4f, kArrowSharp, kArrowSize);
        if (cs > 0) po_.arrow(X0, Y0 + L + 0.4f, X0, Y0 + 0.4f, kArrowSharp, kArrowSize);
        po_.WriteLine(X0, Y0 - 0.05f, formatShortest(rs));
        po_.WriteLine(X0 - 0.2f, Y0 + 0.2f, formatShortest(cs));
        po_.SetYPosition(line);
    }

    // "P-G" at the foot of the page, once per page; the current line stays.
    void pageLabel() {
        // The label is written on the first call for each page number; later rows on the same page
        // skip it.
        if (labelledPage_ == po_.GetPageNumber()) return;
        labelledPage_ = po_.GetPageNumber();
        const float y = po_.GetYPosition();
        setColour(kPrintBlack);
        // Half an inch above the foot is the detail bottom for AllThree and below the detail area
        // otherwise. Example: the third page of the second group reads "3-2".
        po_.WriteLineRight(PH_ - 0.5f, std::to_string(P_) + "-" + std::to_string(G_));
        po_.SetYPosition(y);
    }

    // The first page of column group g > 1: a new page with the header block.
    void startGroup(int g) {
        // P_ restarts at 1 for every group; the first group keeps the page setUp already wrote the
        // header block on.
        P_ = 1;
        if (g == 1) return;
        ++G_;
        po_.NewPage();
        headerBlock();
        if (threeValues()) setFont();
        po_.SetYPosition(kFirstRowY);
    }

    // Continuation pages carry no header block; the caller passes the line the rows resume on.
    void continuationPage(float y) {
        ++P_;
        po_.NewPage();
        po_.SetYPosition(y);
    }

    // NewElevations, like any value not named, reads the final elevations.
    GridText grid() const {
        switch (p_) {
            case Printout::Yardbook:
                return d_.yardbook;
            case Printout::OldElevations:
                return d_.survey;
            default:
                return d_.finalElevations;
        }
    }

    void gridPages() {
        const bool yardbook = p_ == Printout::Yardbook;
        // The Yardbook printout runs three columns and three rows past the field's grid; the loops
        // take 0..C and 0..R inclusive.
        const int C = yardbook ? d_.numCols + 3 : d_.numCols;
        const int R = yardbook ? d_.numRows + 3 : d_.numRows;
        const GridText text = grid();
        po_.SetYPosition(kFirstRowY);
        setColour(kPrintBlack);
        G_ = 1;
        // C / N_ + 1 groups cover columns 0..C: with C = 20 and N_ = 7 there are 3 groups, columns
        // 0..6, 7..13 and 14..20, each in slots numbered from 1.
        const int groups = C / N_ + 1;
        for (int g = 1; g <= groups; ++g) {
            startGroup(g);
            // Only the first group's first page gets the slope arrows, and a sector design gets
            // none.
            if (G_ == 1 && !d_.sectorDesign) slopeArrows();
            const int first = (g - 1) * N_, last = std::min(g * N_ - 1, C);
            for (int r = 0; r <= R; ++r) {
                for (int m = first; m <= last; ++m) {
                    setColour(cellColour(p_, d_, m, r));
                    po_.WriteLineColumnRight(static_cast<Word>(m - first + 1), TPrintObject::kSameLine, text(m, r));
                }
                po_.NextLine();
                // Rows resume at 1 inch on a continuation page, where the header block would
                // stand.
                if (po_.GetLinesLeft() == 0) continuationPage(kContinuationRowY);
                pageLabel();
            }
        }
        summary(po_.GetYPosition());
    }

    void threeValuePages() {
        const int C = d_.numCols, R = d_.numRows;
        po_.SetYPosition(kFirstRowY);
        setColour(kPrintBlack);
        G_ = 1;
        if (!d_.sectorDesign) slopeArrows();
        const int groups = C / N_ + 1;
        for (int g = 1; g <= groups; ++g) {
            startGroup(g);
            const int first = (g - 1) * N_, last = std::min(g * N_ - 1, C);
            for (int r = 0; r <= R; ++r) {
                for (int m = first; m <= last; ++m) {
                    const Word slot = static_cast<Word>(m - first + 1);
                    // Each station's values take three lines under the current one; the line is
                    // put back so the next column starts on the same row.
                    const float y = po_.GetYPosition();
                    setColour(kPrintBlack);
                    po_.WriteLineColumnRight(slot, TPrintObject::kSameLine, d_.survey(m, r));
                    // Row 0 and column 0 print the survey text only.
                    if (r > 0 && m > 0) {
                        po_.NextLine();
                        po_.WriteLineColumnRight(slot, TPrintObject::kSameLine, d_.finalElevations(m, r));
                        // The final elevation stays black; only the Yardbook value takes the cut,
                        // fill or on-grade colour.
                        setColour(cellColour(Printout::Yardbook, d_, m, r));
                        po_.NextLine();
                        po_.WriteLineColumnRight(slot, TPrintObject::kSameLine, d_.yardbook(m, r));
                    }
                    po_.SetYPosition(y);
                }
                // With fewer than seven lines left the four-line step and the next row's three
                // lines may not fit, so the page turns first and rows resume at half an inch, the
                // detail top.
                if (po_.GetLinesLeft() < 7) continuationPage(0.5f);
                // Three lines and a blank per row; after the last row only one line.
                po_.NewLines(r < R ? 4 : 1);
                pageLabel();
            }
        }
        // The last station's three lines end two lines below the current one.
        summary(po_.GetYPosition() + 2 * po_.GetLineHeightInches());
    }

    // The summary at the foot of the last page; when the rows reach into
    // its room, on a page of its own.
    void summary(float rowsBottom) {
        setColour(kPrintBlack);
        // A full field's summary starts at PH - 2.2 inches (8.8 on 11-inch paper); a sector
        // design's first row stands one line below PH - 2.5, as sectorSummary moves down before
        // each row.
        const float top = d_.sectorDesign ? PH_ - 2.5f + po_.GetLineHeightInches() : PH_ - 2.2f;
        if (rowsBottom > top) {
            // The new page keeps the current line, but both summaries place themselves from the
            // foot.
            continuationPage(po_.GetYPosition());
            pageLabel();
        }
        if (d_.sectorDesign)
            sectorSummary();
        else
            fullFieldSummary();
    }

    void fullFieldSummary() {
        const bool feet = d_.feet;
        const std::string slopeUnit = feet ? " Feet/100 Ft" : " Meters/100 Meters";
        po_.WriteLine(1.0f, PH_ - 2.2f, "----- Design Summary -----");
        auto pair = [&](const std::string& label, const std::string& value) {
            po_.WriteLine(1.0f, TPrintObject::kNextLine, label);
            po_.WriteLine(2.0f, TPrintObject::kSameLine, value);
        };
        pair("Total Cut: ", d_.totalCut + " " + d_.volumeUnit + " - " + d_.cutPerArea + " " + d_.perAreaUnit);
        pair("Total Fill: ", d_.totalFill + " " + d_.fillVolumeUnit);
        pair("Cut/Fill Ratio: ", d_.ratio);
        // Import/Export text that is not a number prints as 0, with no decimals.
        pair("Import/Export: ", formatFixed(parseNumber(d_.importExport).value_or(0), 0) + " " + d_.volumeUnit);
        pair("Column Slope: ", d_.colSlope + slopeUnit);
        pair("Row Slope: ", d_.rowSlope + slopeUnit);
        // The compound slope is listed only when both slopes differ from zero.
        if (boxValue(d_.rowSlope) != 0 && boxValue(d_.colSlope) != 0)
            pair("Compound Slope: ", d_.compSlope + " Rotate " + d_.rotate + " Degrees");
        po_.NextLine();
        po_.WriteLine(1.0f, TPrintObject::kNextLine,
                      feet ? "Grid Values in Feet - Row and Column Cut/Fill Totals in Cubic Yards, Area in Acres"
                           : "Grid Values in Meters - Row and Column Cut/Fill Totals in Cubic Metere, Area in "
                             "Hectares");
    }

    void sectorSummary() {
        po_.SetYPosition(PH_ - 2.5f);
        po_.CreateColumn(kSectorCaptionSlot, 1.0f, po_.GetTextWidthInches("Average Elevation") + 0.1f);
        const float b = po_.GetTextWidthInches("000000.00");
        for (int i = 1; i <= 8; ++i)
            po_.CreateColumn(static_cast<Word>(kSectorCaptionSlot + i), static_cast<float>(i + 1) * b + 1.0f, b);
        for (const auto& row : d_.designParameters) {
            po_.NextLine();
            po_.WriteLineColumnRight(kSectorCaptionSlot, TPrintObject::kSameLine, row[0]);
            // Column 0 is the caption and column 1 goes in slot 21, then columns 3, 5, ..., 15 in
            // slots 22..28; columns 2, 4, ..., 16 are not printed.
            po_.WriteLineColumnRight(kSectorCaptionSlot + 1, TPrintObject::kSameLine, row[1]);
            for (int k = 0; k < 7; ++k)
                po_.WriteLineColumnRight(static_cast<Word>(kSectorCaptionSlot + 2 + k), TPrintObject::kSameLine,
                                         row[static_cast<size_t>(3 + 2 * k)]);
        }
    }

    TPrintObject po_;
    const YardbookPrintData& d_;
    Printout p_;
    // Page height and width in inches, read after the margins are set.
    float PH_ = 0, PW_ = 0;
    int N_ = 0;
    // Page within the current group and group number, printed as the label.
    int P_ = 1, G_ = 1;
    // Page number that last got its label.
    int labelledPage_ = 0;
};

}  // namespace

int valueColumnsPerGroup(int columnsPerLine) {
    // Truncated and clamped: 100 columns give 14 slots, 150 give 21 and so 17, and 6 give 0.
    return std::clamp(static_cast<int>(columnsPerLine / 7.0), 0, kMaxValueSlots);
}

PrintColour cellColour(Printout p, const YardbookPrintData& d, int m, int r) {
    // Old elevations and the heading row and column stay black whatever the Yardbook cell holds.
    if (p == Printout::OldElevations || r == 0 || m == 0) return kPrintBlack;
    const float v = static_cast<float>(parseReading(d.yardbook(m, r)));
    // Values within ±0.001 count as on grade: 0 and 0.0005 print green, -0.002 red.
    if (v < -0.001f) return kPrintRed;
    if (v > 0.001f) return kPrintBlue;
    return kPrintGreen;
}

void printYardbook(PageDevice& device, const YardbookPrintData& d, Printout p) {
    // The job lives for this call only; d must stay alive until it returns.
    YardbookJob(device, d, p).run();
}

}  // namespace tarnwick
