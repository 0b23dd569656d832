// Survey entry and grid editing: the cell editor's validation, the keys of
// the Survey grid, clipboard text, row and column moves, and the figures
// the Survey page shows beside the grid.

#include <algorithm>

#include "core/base/number_format.h"
#include "core/session/command_scope.h"
#include "core/session/laser_commands.h"
#include "core/session/session.h"
#include "core/base/text_file.h"

namespace tarnwick {
namespace {

// Station cells are numbered from 1 and bounded by the grid's limits, not by the field's present
// size.
bool isStationCell(int col, int row) {
    return col >= 1 && row >= 1 && col <= kMaxStationCols && row <= kMaxStationRows;
}

}  // namespace

const char* directionCaption(Direction d) {
    switch (d) {
        case Direction::LR: return "LR";
        case Direction::RL: return "RL";
        case Direction::UD: return "UD";
        case Direction::DU: return "DU";
    }
    // Reached only for a value outside the four directions, which falls back to "LR".
    return "LR";
}

EditOutcome Session::finishEdit(int col, int row, const std::string& text) {
    CommandScope scope(*this, "Typing");
    if (!isStationCell(col, row)) return EditOutcome::Refused;
    // An empty edit repeats the last reading, so empty text on an empty cell enters LastValue
    // again.
    const std::string typed = text.empty() ? LastValue : text;
    auto empty = [&](EditOutcome outcome) {
        field.Survey.setText(col, row, {});
        return outcome;
    };
    // The cell is emptied both when "-" is typed and when the text is refused. Only the outcome
    // tells the two apart.
    if (typed == "-") return empty(EditOutcome::Emptied);
    if (!parseNumber(typed)) return empty(EditOutcome::Refused);
    const double value = parseReading(typed);
    if (value > 999) return empty(EditOutcome::Refused);

    // The reading is stored with two decimals, so "5.1" becomes "5.10", and that text becomes the
    // next LastValue.
    const std::string rewritten = formatFixed(value, 2);
    field.Survey.setText(col, row, rewritten);
    LastValue = rewritten;
    recalculateIfAuto();
    return EditOutcome::Accepted;
}

void Session::pressEnter() {
    CommandScope scope(*this, laser.portOpen ? "Laser Reading" : "Enter");
    if (laser.portOpen) {
        // A laser survey records the receiver's reading instead; with no
        // reading to record the cursor stays, so no station is skipped.
        if (!recordLaserStation(*this)) return;
    } else if (!field.Survey.holdsReading(current.col, current.row) && !LastValue.empty()) {
        // An empty station takes the last reading again: walking a level
        // part of the field is one key per station. It counts as a typed
        // reading.
        finishEdit(current.col, current.row, LastValue);
    }
    // After recording, the cursor moves one station in the walking direction. The clamp keeps it
    // on the edge when it would leave the grid.
    switch (direction) {
        case Direction::LR: ++current.col; break;
        case Direction::RL: --current.col; break;
        case Direction::UD: ++current.row; break;
        case Direction::DU: --current.row; break;
    }
    current.col = std::clamp(current.col, 1, kMaxStationCols);
    current.row = std::clamp(current.row, 1, kMaxStationRows);
}

void Session::pressHome() {
    CommandScope scope(*this);
    // Home, any other key and a click clear LastValue, so the next Enter on an empty station
    // repeats nothing.
    LastValue.clear();
    current.col = 1;
}

void Session::pressOtherKey() { LastValue.clear(); }

void Session::pressDelete() {
    CommandScope scope(*this, "Delete");
    // Only a cell holding a reading is cleared, so an empty cell causes no recalculation.
    if (!field.Survey.holdsReading(current.col, current.row)) return;
    field.Survey.setText(current.col, current.row, {});
    recalculateIfAuto();
}

void Session::leftClick(int col, int row) {
    CommandScope scope(*this);
    LastValue.clear();
    current = {std::clamp(col, 1, kMaxStationCols), std::clamp(row, 1, kMaxStationRows)};
}

void Session::rightClick(int col, int row) {
    CommandScope scope(*this);
    // The right-clicked cell is stored unclamped. It is the cell the Final Elevation commands
    // force the plane through.
    remembered = {col, row};
}

// The order is LR, RL, UD, DU, then back to LR.
void Session::cycleDirection() {
    CommandScope scope(*this);
    switch (direction) {
        case Direction::LR: direction = Direction::RL; break;
        case Direction::RL: direction = Direction::UD; break;
        case Direction::UD: direction = Direction::DU; break;
        case Direction::DU: direction = Direction::LR; break;
    }
}

void Session::leaveSurveyGrid() {
    CommandScope scope(*this, "Recalculation");
    // With automatic recalculation each edit has already recalculated, so leaving the grid only
    // catches up when it is off.
    if (!autoReCalc) recalculate();
}

void Session::recalculateIfAuto() {
    if (autoReCalc) recalculate();
}

std::optional<std::string> Session::copyCells(const Selection& sel) {
    // Columns are joined by tabs and rows by newlines, with no newline at the end. Cells outside
    // the grid give empty fields, so a 2 by 2 selection always gives two lines of two fields.
    if (field.NumStations < 2) return std::nullopt;
    std::string out;
    for (int r = sel.firstRow; r <= sel.lastRow; ++r) {
        if (r > sel.firstRow) out += '\n';
        for (int c = sel.firstCol; c <= sel.lastCol; ++c) {
            if (c > sel.firstCol) out += '\t';
            if (field.Survey.inside(c, r)) out += field.Survey.text(c, r);
        }
    }
    return out;
}

std::optional<std::string> Session::cutCells(const Selection& sel) {
    CommandScope scope(*this, "Cut");
    if (field.NumStations < 2) return std::nullopt;
    // Declining the question cancels the cut before anything is copied or cleared.
    if (field.NumSectors > 0) {
        if (!prompt_->confirm("This Action will also Delete All Sectors. OK?")) return std::nullopt;
        clearAllSectors();
    }
    // copyCells checks the same two-station count that passed above, so it returns text here.
    std::string text = *copyCells(sel);
    // Clearing is held to the grid's limits, while the copied text kept the selection's full
    // shape.
    for (int r = std::max(sel.firstRow, 1); r <= std::min(sel.lastRow, kMaxStationRows); ++r)
        for (int c = std::max(sel.firstCol, 1); c <= std::min(sel.lastCol, kMaxStationCols); ++c)
            field.Survey.setText(c, r, {});
    recalculate();
    return text;
}

void Session::pasteCells(const std::string& text, CellPos topLeft) {
    CommandScope scope(*this, "Paste");
    std::vector<std::string> lines = splitLines(text);
    // Line i goes to row topLeft.row + i, and lines past the last grid row are dropped. Fields
    // past the last column are skipped while the scan goes on to the line's end.
    for (size_t i = 0; i < lines.size(); ++i) {
        int row = topLeft.row + static_cast<int>(i);
        if (row > kMaxStationRows) break;
        const std::string& line = lines[i];
        size_t start = 0;
        for (int col = topLeft.col;; ++col) {
            size_t tab = line.find('\t', start);
            // With no further tab, find gives npos and substr takes the rest of the line. The text
            // is stored as pasted and rewritten below.
            if (isStationCell(col, row)) field.Survey.setText(col, row, line.substr(start, tab - start));
            if (tab == std::string::npos) break;
            start = tab + 1;
        }
    }
    // Every reading of the field is rewritten with two decimals before the
    // design sees it, so the design uses what the cells show.
    fieldScan(field);
    for (int r = 1; r <= field.NumRows; ++r)
        for (int c = 1; c <= field.NumCols; ++c)
            if (field.Survey.holdsReading(c, r))
                field.Survey.setText(c, r, formatFixed(parseReading(field.Survey.text(c, r)), 2));
    recalculate();
}

namespace {

// Columns are scanned from 1 up to colCount() - 1.
bool rowHoldsText(const SurveyGrid& g, int row) {
    for (int c = 1; c < g.colCount(); ++c)
        if (g.holdsReading(c, row)) return true;
    return false;
}

bool colHoldsText(const SurveyGrid& g, int col) {
    for (int r = 1; r < g.rowCount(); ++r)
        if (g.holdsReading(col, r)) return true;
    return false;
}

}  // namespace

void Session::insertRow() {
    CommandScope scope(*this, "Insert Row");
    if (field.NumStations < 2) return;
    // An insert is refused while the grid's last row holds a reading, as the message tells the
    // user. Deleting a row has no such check.
    if (rowHoldsText(field.Survey, kMaxStationRows)) {
        prompt_->error("Row " + std::to_string(kMaxStationRows) +
                       " holds readings: there is no room to insert a row.");
        return;
    }
    field.Survey.insertRow(current.row);
    recalculate();
}

void Session::insertCol() {
    CommandScope scope(*this, "Insert Column");
    if (field.NumStations < 2) return;
    if (colHoldsText(field.Survey, kMaxStationCols)) {
        prompt_->error("Column " + columnLetters(kMaxStationCols) +
                       " holds readings: there is no room to insert a column.");
        return;
    }
    field.Survey.insertCol(current.col);
    recalculate();
}

void Session::deleteRow() {
    CommandScope scope(*this, "Delete Row");
    if (field.NumStations < 2) return;
    field.Survey.deleteRow(current.row);
    recalculate();
}

void Session::deleteCol() {
    CommandScope scope(*this, "Delete Column");
    if (field.NumStations < 2) return;
    field.Survey.deleteCol(current.col);
    recalculate();
}

// Each selection covers the whole field width or height. A field with no columns or rows still
// gives at least one cell.
Selection Session::selectRow() const { return {1, current.row, std::max(field.NumCols, 1), current.row}; }
Selection Session::selectCol() const { return {current.col, 1, current.col, std::max(field.NumRows, 1)}; }
Selection Session::selectAll() const { return {1, 1, std::max(field.NumCols, 1), std::max(field.NumRows, 1)}; }

std::string Session::partialStationHint(int col, int row) const {
    if (col < 1 || row < 1 || col > field.NumCols || row > field.NumRows) return {};
    double w = field.weight(col, row);
    // A full-weight station shows no hint; a weight of 0.5 shows "Partial: 0.5".
    if (w == 1) return {};
    return "Partial: " + formatShortest(w);
}

int Session::surveyColumnWidth() const {
    // The width widens with the size of the largest reading only when the field has sectors; a
    // largest reading of 150 gives 55.
    if (field.NumSectors == 0) return 40;
    if (field.MaxReading > 100) return 55;
    if (field.MaxReading > 10) return 50;
    return 45;
}

// The finest step from the list that gives at most 13 ticks. For xMax 30, 30/1 = 30, 30/2 = 15 and
// 30/5 = 6, so the step is 5. Beyond 650 the step is 100.
int profileTickInterval(int xMax) {
    const int span = std::max(xMax, 2);
    for (int step : {1, 2, 5, 10, 20, 25, 50})
        if (span / step <= 13) return step;  // span / step multiples of step lie in 1..span
    return 100;
}

ProfileData Session::profile(int col, int row) const {
    ProfileData p;
    p.row.title = "Row";
    p.col.title = "Col";
    const Field& f = field;
    // The reading axis is padded by 1 on each side once there are three stations. The curves
    // themselves need at least four.
    if (f.NumStations > 2) p.readingRange = std::pair(f.MinReading - 1, f.MaxReading + 1);
    if (f.NumStations <= 3) return p;
    p.shown = true;
    p.xMax = std::max(f.NumRows, f.NumCols);
    p.tickInterval = profileTickInterval(static_cast<int>(p.xMax));
    const SurveyGrid& g = f.Survey;
    // A point outside the field switches both profiles to the row and column averages.
    const bool outside = col < 1 || row < 1 || col > f.NumCols || row > f.NumRows;
    // A station without a reading, or a line of the averages without one,
    // is a gap.
    auto add = [](ProfileSeries& s, int at, std::optional<double> y, bool& gap) {
        if (!y) {
            gap = true;
            return;
        }
        if (gap) s.lines.emplace_back();
        s.lines.back().emplace_back(at, *y);
        gap = false;
    };
    // A line of the field with no reading, or an index past the averages vector, gives a gap
    // instead of an average.
    auto average = [](const std::vector<double>& v, int i, bool holds) -> std::optional<double> {
        if (!holds || i < 0 || static_cast<size_t>(i) >= v.size()) return std::nullopt;
        return v[static_cast<size_t>(i)];
    };
    auto reading = [&g](int c, int r) -> std::optional<double> {
        if (!g.holdsReading(c, r)) return std::nullopt;
        return parseReading(g.text(c, r));
    };
    auto columnHolds = [&](int c) {
        for (int r = 1; r <= f.NumRows; ++r)
            if (g.holdsReading(c, r)) return true;
        return false;
    };
    auto rowHolds = [&](int r) {
        for (int c = 1; c <= f.NumCols; ++c)
            if (g.holdsReading(c, r)) return true;
        return false;
    };
    bool gap = true;
    p.row.title = outside ? "Row Average" : "Row " + std::to_string(row);
    for (int c = 1; c <= f.NumCols; ++c)
        add(p.row, c, outside ? average(f.ColAverages, c, columnHolds(c)) : reading(c, row), gap);
    gap = true;
    p.col.title = outside ? "Col Average" : "Col " + columnLetters(col);
    for (int r = 1; r <= f.NumRows; ++r)
        add(p.col, r, outside ? average(f.RowAverages, r, rowHolds(r)) : reading(col, r), gap);
    return p;
}

bool Session::pageChangeAllowed() {
    CommandScope scope(*this);
    // The field is scanned first so readings typed since the last scan count. The page may change
    // only with at least two stations.
    fieldScan(field);
    return field.NumStations > 1;
}

void Session::setAutoReCalc(bool on) {
    CommandScope scope(*this);
    autoReCalc = on;
}

void Session::clearAllSectors() {
    CommandScope scope(*this, "Clear All Sectors");
    Field& f = field;
    // Sector records run from 1 to NumSectors. A sector's first cell loses its marker only while
    // it still shows that sector's own one: sector 3's marker is kPictureFirstSector + 2.
    for (int k = 1; k <= f.NumSectors; ++k) {
        const TDesignRecord& rec = f.DesignRecords[static_cast<size_t>(k)];
        if (f.Survey.picture(rec.FirstCol, rec.FirstRow) == kPictureFirstSector + k - 1)
            f.Survey.setPicture(rec.FirstCol, rec.FirstRow, 0);
    }
    // The records stay in DesignRecords. Setting the count to zero hides them, and the panel goes
    // back to tab 0, the whole field.
    f.NumSectors = 0;
    f.blend = BlendState{};
    designTab = 0;
}

}  // namespace tarnwick
