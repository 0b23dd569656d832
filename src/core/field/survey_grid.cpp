/*
 * Keeps each cell's text in a flat row-major array, with parallel arrays for its parsed reading,
 * numeric value, non-empty flag and picture, all found at index(col, row) = row * cols_ + col, so
 * every write must update each array together. Each text change takes a fresh number from a
 * counter shared by all grids (textChanged). Each text or picture change widens the one dirty
 * rectangle (markChanged), which callers read and clear with takeChangedCells. The row and column
 * edits are built from copyCell, setText and setPicture, so their changes are tracked the same
 * way.
 */
#include "core/field/survey_grid.h"

#include "core/base/number_format.h"

#include <algorithm>
#include <atomic>

namespace tarnwick {

// The counter is static, so every SurveyGrid draws from it. Relaxed order is enough because only
// the uniqueness of each number matters, not its ordering against other memory.
void SurveyGrid::textChanged() {
    static std::atomic<unsigned long long> last{0};
    textRevision_ = last.fetch_add(1, std::memory_order_relaxed) + 1;
}

// One rectangle, not a list: each marked cell is united into it through unitedWith, so after
// several marks it may also cover cells that did not change.
void SurveyGrid::markChanged(int col, int row) {
    const Rect cell{col, row, col, row};
    changed_ = changed_ ? changed_->unitedWith(cell) : cell;
}

// Reading and clearing happen together, so successive callers see each change once; changedCells
// reads without clearing.
std::optional<Rect> SurveyGrid::takeChangedCells() {
    std::optional<Rect> out = changed_;
    changed_.reset();
    return out;
}

// Writes outside the grid are ignored. Equal text changes nothing, neither the revision nor the
// changed cells. The text is parsed here, once, so that loops read numbers rather than text.
void SurveyGrid::setText(int col, int row, std::string text) {
    if (!inside(col, row)) return;
    size_t i = index(col, row);
    if (text_[i] == text) return;
    textChanged();
    markChanged(col, row);
    reading_[i] = parseReading(text);
    value_[i] = cellValue(text);
    nonEmpty_[i] = text.empty() ? 0 : 1;
    // Moved last, because the parses above still read the text.
    text_[i] = std::move(text);
}

// Starts at 1 to keep row 0 and column 0, the header row and column. Pictures stay. Only non-empty
// cells are touched, so clearing an empty grid leaves the revision and the changed cells alone.
void SurveyGrid::clearData() {
    for (int r = 1; r < rows_; ++r)
        for (int c = 1; c < cols_; ++c) {
            size_t i = index(c, r);
            if (!nonEmpty_[i]) continue;
            textChanged();
            markChanged(c, r);
            text_[i].clear();
            reading_[i] = value_[i] = 0;
            nonEmpty_[i] = 0;
        }
}

void SurveyGrid::resize(int cols, int rows) {
    if (cols == cols_ && rows == rows_) return;
    // The whole grid is copied first so its cells can be read back after the arrays are reset.
    SurveyGrid old = *this;
    textChanged();
    // Every cell counts as changed and a new revision is taken, even where the kept text is the
    // same.
    changed_ = Rect{0, 0, cols - 1, rows - 1};
    cols_ = cols;
    rows_ = rows;
    // Multiplied as size_t so that a large cols * rows cannot overflow int.
    size_t n = static_cast<size_t>(cols) * static_cast<size_t>(rows);
    text_.assign(n, std::string());
    reading_.assign(n, 0.0);
    value_.assign(n, 0.0);
    nonEmpty_.assign(n, 0);
    picture_.assign(n, 0);
    // The overlap is copied by column and row, not by flat index, because index depends on cols_.
    // For example, going from 131x131 to 100x140 keeps columns 0..99 of rows 0..130, and rows
    // 131..139 start empty.
    for (int r = 0; r < std::min(rows, old.rows_); ++r)
        for (int c = 0; c < std::min(cols, old.cols_); ++c) {
            size_t from = old.index(c, r);
            size_t to = index(c, r);
            text_[to] = old.text_[from];
            reading_[to] = old.reading_[from];
            value_[to] = old.value_[from];
            nonEmpty_[to] = old.nonEmpty_[from];
            picture_[to] = old.picture_[from];
        }
}

// No bounds check here; the callers in this file keep both cells inside the grid. The revision
// moves only when the text differs, but the cell is marked when either the text or the picture
// differs. Reading and value are copied, not parsed again.
void SurveyGrid::copyCell(int fromCol, int fromRow, int toCol, int toRow) {
    size_t from = index(fromCol, fromRow);
    size_t to = index(toCol, toRow);
    if (from == to) return;
    if (text_[to] != text_[from]) textChanged();
    if (text_[to] != text_[from] || picture_[to] != picture_[from]) markChanged(toCol, toRow);
    text_[to] = text_[from];
    reading_[to] = reading_[from];
    value_[to] = value_[from];
    nonEmpty_[to] = nonEmpty_[from];
    picture_[to] = picture_[from];
}

void SurveyGrid::setPicture(int col, int row, int picture) {
    if (!inside(col, row)) return;
    // Only the low 8 bits are kept: 28 stays 28, but 300 would store 44. A picture marks the cell
    // but leaves the revision, which names text only.
    const auto p = static_cast<unsigned char>(picture);
    unsigned char& cell = picture_[index(col, row)];
    if (cell == p) return;
    cell = p;
    markChanged(col, row);
}

// Goes through setPicture, so only cells that held a picture are marked, header row and column
// included.
void SurveyGrid::clearPictures() {
    for (int r = 0; r < rows_; ++r)
        for (int c = 0; c < cols_; ++c) setPicture(c, r, 0);
}

void SurveyGrid::insertRow(int row) {
    // Row 0, the header, is refused, and so is any row past the end. Rows are copied bottom-up so
    // that each is read before it is overwritten. For example, insertRow(5) with 131 rows copies
    // 129 to 130, ..., 5 to 6, and then empties row 5. Column 0 never moves.
    if (row < 1 || row >= rows_) return;
    for (int r = rows_ - 1; r > row; --r)
        for (int c = 1; c < cols_; ++c) copyCell(c, r - 1, c, r);
    for (int c = 1; c < cols_; ++c) setText(c, row, {}), setPicture(c, row, 0);
}

void SurveyGrid::deleteRow(int row) {
    if (row < 1 || row >= rows_) return;
    // Copies top-down for the same reason; the last row is then emptied because nothing moves into
    // it.
    for (int r = row; r < rows_ - 1; ++r)
        for (int c = 1; c < cols_; ++c) copyCell(c, r + 1, c, r);
    for (int c = 1; c < cols_; ++c) setText(c, rows_ - 1, {}), setPicture(c, rows_ - 1, 0);
}

void SurveyGrid::insertCol(int col) {
    if (col < 1 || col >= cols_) return;
    for (int r = 1; r < rows_; ++r) {
        // Right to left within each row, so each cell is read before it is overwritten.
        for (int c = cols_ - 1; c > col; --c) copyCell(c - 1, r, c, r);
        setText(col, r, {});
        setPicture(col, r, 0);
    }
}

void SurveyGrid::deleteCol(int col) {
    if (col < 1 || col >= cols_) return;
    for (int r = 1; r < rows_; ++r) {
        // Left to right; the last column is emptied afterwards.
        for (int c = col; c < cols_ - 1; ++c) copyCell(c + 1, r, c, r);
        setText(cols_ - 1, r, {});
        setPicture(cols_ - 1, r, 0);
    }
}

}  // namespace tarnwick
