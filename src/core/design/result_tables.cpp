/*
 * Turns a field's design results into cell text and colours for three grids: the Yardbook
 * (cut/fill per station with column, row and grand totals), the Full Design grid (three rows per
 * station) and the final elevation grid, which takes per-cell text overrides. ResultGrids::fill
 * copies the chosen view's values out of the Field into flat arrays and sums the totals, and every
 * text method reads only those copies, so the grids show the field as it was at the last fill.
 * Before a fill, or after clear, data cells are empty while headers still show. Colours are always
 * derived from a cell's text through colourOfText. Free functions supply the headers and sector
 * borders, and DesignParametersTable holds the captions and layout of the parameters table.
 */
#include "core/design/result_tables.h"

#include <algorithm>
#include <cmath>

#include "core/base/number_format.h"

namespace tarnwick {

char cutFillMark(double c) {
    if (c < -0.005) return 'C';
    if (c > 0.005) return 'F';
    return 'G';
}

// The mark letter followed by the value at two decimal places.
std::string cutFillText(double c) { return std::string(1, cutFillMark(c)) + formatFixed(c, 2); }

// Strips mark letters, then colours by sign: negative is red, positive blue and zero green. Empty
// text stays Default. For example "C-1.23" has no mark after its first character, so nothing is
// popped; its leading 'C' is erased, leaving "-1.23", which is red. A total such as "-12" has no
// mark and is red as it stands.
CellColour colourOfText(const std::string& text) {
    if (text.empty()) return CellColour::Default;
    std::string s = text;
    auto isMark = [](char ch) { return ch == 'C' || ch == 'F' || ch == 'G'; };
    // When a mark appears anywhere after the first character, the last character is dropped,
    // whatever it is.
    if (s.size() > 1 && std::any_of(s.begin() + 1, s.end(), isMark)) s.pop_back();
    if (std::any_of(s.begin(), s.end(), isMark)) s.erase(0, 1);
    double v = parseReading(s);
    if (v < 0) return CellColour::Red;
    if (v > 0) return CellColour::Blue;
    return CellColour::Green;
}

void ResultGrids::clear() {
    filled_ = false;
    cols_ = rows_ = 0;
    oe_.clear();
    ne_.clear();
    cf_.clear();
    shown_.clear();
    finalOverrides_.clear();
    totals_ = YardbookTotals{};
}

void ResultGrids::fill(const Field& f, DesignView view) {
    finalOverrides_.clear();
    view_ = view;
    filled_ = true;
    cols_ = f.NumCols;
    rows_ = f.NumRows;
    // One slot for each column 0..cols and row 0..rows. For example 4 columns and 3 rows give 5 ×
    // 4 = 20 slots. Missing stations keep zeros.
    const size_t n = static_cast<size_t>(cols_ + 1) * static_cast<size_t>(rows_ + 1);
    oe_.assign(n, 0.0);
    ne_.assign(n, 0.0);
    cf_.assign(n, 0.0);
    shown_.assign(n, 0);
    totals_ = YardbookTotals{};
    // Sized one longer than the count so that column and row numbers index the totals directly;
    // slot 0 is never added to.
    totals_.colCut.assign(static_cast<size_t>(cols_ + 1), 0.0);
    totals_.colFill.assign(static_cast<size_t>(cols_ + 1), 0.0);
    totals_.rowCut.assign(static_cast<size_t>(rows_ + 1), 0.0);
    totals_.rowFill.assign(static_cast<size_t>(rows_ + 1), 0.0);
    const double area = f.prefs.stationArea();
    const double divisor = f.prefs.Divisor();
    // The full-field view reads the Full values; every other view reads the Sector values.
    const bool full = view == DesignView::FullField;
    for (int r = 1; r <= rows_; ++r)
        for (int c = 1; c <= cols_; ++c) {
            const TFieldData* s = f.station(c, r);
            if (!s) continue;
            size_t i = idx(c, r);
            double ne = full ? s->FullNE : s->SecNE;
            double cf = full ? s->FullCF : s->SecCF;
            oe_[i] = s->oe;
            ne_[i] = ne;
            cf_[i] = cf;
            // A new elevation that reads back as 0.00 is a station without a
            // design: its cells stay empty.
            shown_[i] = (std::fabs(ne) >= 0.0051 || parseReading(formatFixed(ne, 2)) != 0) ? 1 : 0;

            // Volume = cut/fill × weight × station area / divisor, rounded to 3 places. It is
            // summed for every station whether it is shown or not. Positive volumes go to fill and
            // negative to cut, so cut totals stay negative; an exact zero adds to neither.
            double v = roundTo(cf * s->Weight * area / divisor, 3);
            if (v > 0) {
                totals_.colFill[static_cast<size_t>(c)] += v;
                totals_.rowFill[static_cast<size_t>(r)] += v;
                totals_.grandFill += v;
            } else if (v < 0) {
                totals_.colCut[static_cast<size_t>(c)] += v;
                totals_.rowCut[static_cast<size_t>(r)] += v;
                totals_.grandCut += v;
            }
        }
}

// Layout: rows 1..rows and columns 1..cols hold stations, row and column rows+1 / cols+1 are blank
// spacers, rows+2 / rows+3 carry per-column cut / fill, and cols+2 / cols+3 carry per-row cut /
// fill. The grand cut sits at (cols+2, rows+2) and the grand fill at (cols+3, rows+3); the other
// corner cells are empty. Totals show no decimals.
std::string ResultGrids::yardbookText(int col, int row) const {
    if (col == 0 || row == 0) return yardbookHeader(cols_, rows_, col, row);
    if (!filled_) return {};
    // A station cell never falls through to the totals; without a design it stays empty.
    if (station(col, row)) return hasDesign(col, row) ? cutFillText(cf_[idx(col, row)]) : std::string();
    auto total = [](double v) { return formatFixed(v, 0); };
    if (row == rows_ + 2 && col <= cols_) return total(totals_.colCut[static_cast<size_t>(col)]);
    if (row == rows_ + 3 && col <= cols_) return total(totals_.colFill[static_cast<size_t>(col)]);
    if (col == cols_ + 2 && row <= rows_) return total(totals_.rowCut[static_cast<size_t>(row)]);
    if (col == cols_ + 3 && row <= rows_) return total(totals_.rowFill[static_cast<size_t>(row)]);
    if (col == cols_ + 2 && row == rows_ + 2) return total(totals_.grandCut);
    if (col == cols_ + 3 && row == rows_ + 3) return total(totals_.grandFill);
    return {};
}

CellColour ResultGrids::yardbookColour(int col, int row) const {
    if (col == 0 || row == 0) return CellColour::Default;
    return colourOfText(yardbookText(col, row));
}

std::string ResultGrids::fullDesignText(int col, int row) const {
    if (col == 0 || row == 0) return fullDesignHeader(col, row);
    if (!filled_) return {};
    // Three grid rows per station: rows 1–3 belong to station row 1, rows 4–6 to station row 2,
    // and so on. For example row 5 gives (5+2)/3 = 2, and 5 % 3 = 2 selects the new elevation.
    int stationRow = (row + 2) / 3;
    if (!station(col, stationRow) || !hasDesign(col, stationRow)) return {};
    size_t i = idx(col, stationRow);
    switch (row % 3) {
        case 1: return formatFixed(oe_[i], 2);
        case 2: return formatFixed(ne_[i], 2);
        default: return cutFillText(cf_[i]);
    }
}

CellColour ResultGrids::fullDesignColour(int col, int row) const {
    // Only the third row of each station, the cut/fill row, is coloured.
    if (col == 0 || row == 0 || row % 3 != 0) return CellColour::Default;
    return colourOfText(fullDesignText(col, row));
}

// An empty override is still an override: it hides that cell in finalElevationText and
// finalElevationShown. fill discards all overrides.
void ResultGrids::setFinalElevationText(int col, int row, const std::string& text) {
    finalOverrides_[{col, row}] = text;
}

// An override wins over the computed elevation, even before any fill.
std::string ResultGrids::finalElevationText(int col, int row) const {
    if (col == 0 || row == 0) return fieldGridHeader(col, row);
    if (!finalOverrides_.empty()) {
        auto it = finalOverrides_.find({col, row});
        if (it != finalOverrides_.end()) return it->second;
    }
    if (!filled_ || !hasDesign(col, row)) return {};
    return formatFixed(ne_[idx(col, row)], 2);
}

bool ResultGrids::finalElevationShown(int col, int row) const {
    if (col <= 0 || row <= 0) return false;
    if (!finalOverrides_.empty()) {
        auto it = finalOverrides_.find({col, row});
        if (it != finalOverrides_.end()) return !it->second.empty();
    }
    return filled_ && hasDesign(col, row);
}

// The colour follows the cell's Yardbook cut/fill text, not the elevation shown. An overridden
// cell with text therefore still takes its station's cut/fill colour.
CellColour ResultGrids::finalElevationColour(int col, int row) const {
    if (col == 0 || row == 0 || finalElevationText(col, row).empty()) return CellColour::Default;
    return colourOfText(yardbookText(col, row));
}

std::string fieldGridHeader(int col, int row) {
    if (col == 0 && row == 0) return {};
    if (col == 0) return std::to_string(row);
    if (row == 0) return columnLetters(col);
    return {};
}

// The spacer headers are blank strings of two and three spaces. Every other cell, including cells
// beyond the totals, falls back to the plain grid header.
std::string yardbookHeader(int numCols, int numRows, int col, int row) {
    if (col == 0 && row > 0) {
        if (row == numRows + 1) return "  ";
        if (row == numRows + 2) return "Cut";
        if (row == numRows + 3) return "Fill";
    }
    if (row == 0 && col > 0) {
        if (col == numCols + 1) return "   ";
        if (col == numCols + 2) return "Cut";
        if (col == numCols + 3) return "Fill";
    }
    return fieldGridHeader(col, row);
}

std::string fullDesignHeader(int col, int row) {
    // Only the first of each station's three rows is numbered. For example row 1 gives "1", rows 2
    // and 3 give "-", and row 4 gives "2".
    if (col == 0 && row > 0) return (row + 2) % 3 == 0 ? std::to_string((row + 2) / 3) : std::string("-");
    return fieldGridHeader(col, row);
}

// Sector records are read from index 1 to NumSectors. A cell gets each side that lies on an edge
// of any sector containing it. In the Full Design grid a sector's rows are stretched by three:
// rows 2..3 become grid rows 4..9.
CellBorders sectorBorders(const Field& f, DesignView view, int col, int row, bool fullDesign) {
    CellBorders b;
    if (view != DesignView::Sector || col < 1 || row < 1) return b;
    for (int k = 1; k <= f.NumSectors; ++k) {
        const TDesignRecord& s = f.DesignRecords[static_cast<size_t>(k)];
        int first = fullDesign ? 3 * s.FirstRow - 2 : s.FirstRow;
        int last = fullDesign ? 3 * s.LastRow : s.LastRow;
        if (col < s.FirstCol || col > s.LastCol || row < first || row > last) continue;
        b.top = b.top || row == first;
        b.bottom = b.bottom || row == last;
        b.left = b.left || col == s.FirstCol;
        b.right = b.right || col == s.LastCol;
    }
    return b;
}

DesignParametersTable::DesignParametersTable() {
    // Totals take column 1 and the sectors take odd columns 3..15, with an empty narrow column
    // between each pair.
    static const char* const header[kCols] = {"",         "Totals", "", "Sector 1", "", "Sector 2", "", "Sector 3", "",
                                              "Sector 4", "",       "Sector 5", "", "Sector 6", "", "Sector 7", ""};
    static const char* const captions[kRows] = {"",
                                                "Column Slope ",
                                                "Row Slope ",
                                                "Cut Volume ",
                                                "Fill Volume ",
                                                "Cut/Fill Ratio ",
                                                "Import/Export ",
                                                "Average Elevation ",
                                                "Area ",
                                                "Cut/Area"};
    for (int c = 0; c < kCols; ++c) at(c, 0) = header[c];
    for (int r = 0; r < kRows; ++r) at(0, r) = captions[r];
}

// Column 0 holds the captions, column 1 the totals, even columns are 12-wide spacers and odd
// columns from 3 are the sector values.
int DesignParametersTable::columnWidth(int col) {
    if (col == 0) return 118;
    if (col == 1) return 47;
    return col % 2 == 0 ? 12 : 59;
}

// The header row is centred; every other cell, captions included, is right-aligned.
Align DesignParametersTable::alignment(int col, int row) {
    if (row == 0) return Align::Centre;
    if (col == 0) return Align::Right;
    return Align::Right;
}

}  // namespace tarnwick
