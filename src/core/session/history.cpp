/*
 * Packs Survey cell texts into patches and keeps a mirror of the grid that finds which cells a
 * command changed. It also snapshots the rest of the field and keeps the bounded undo and redo
 * lists. A patch holds cell indexes, end offsets and one joined string. Applying a patch swaps
 * those texts into the grid and returns the patch that swaps them back. History keeps one byte
 * total over both lists and adjusts it on every push, take and return. It gives each state a fresh
 * number, so atSavedState is a single comparison.
 */
#include "core/session/history.h"

#include <algorithm>

namespace tarnwick {

// ---- SurveyPatch -----------------------------------------------------------

void SurveyPatch::add(std::uint32_t index, const std::string& text) {
    // ends_[k] is the offset one past text k, so text k runs from ends_[k-1] (0 for the first) to
    // ends_[k]. Adding "12.5" and then "" gives texts_ "12.5" and ends_ {4, 4}.
    cells_.push_back(index);
    texts_ += text;
    ends_.push_back(static_cast<std::uint32_t>(texts_.size()));
}

void SurveyPatch::shrinkToFit() {
    cells_.shrink_to_fit();
    ends_.shrink_to_fit();
    texts_.shrink_to_fit();
}

SurveyPatch SurveyPatch::applyTo(SurveyGrid& grid) const {
    SurveyPatch reverse;
    reverse.cells_ = cells_;
    reverse.ends_.reserve(ends_.size());
    const int cols = grid.colCount();
    std::uint32_t start = 0;
    for (std::size_t k = 0; k < cells_.size(); ++k) {
        // Indexes are row * cols + col. With 130 columns, index 261 is column 1, row 2. The grid
        // must therefore have the column count it had when the indexes were taken.
        const int col = static_cast<int>(cells_[k] % static_cast<std::uint32_t>(cols));
        const int row = static_cast<int>(cells_[k] / static_cast<std::uint32_t>(cols));
        // The old text is read before setText, so the reverse patch holds what each cell held
        // until now. It lists the same cells in the same order.
        reverse.texts_ += grid.text(col, row);
        reverse.ends_.push_back(static_cast<std::uint32_t>(reverse.texts_.size()));
        grid.setText(col, row, texts_.substr(start, ends_[k] - start));
        start = ends_[k];
    }
    reverse.shrinkToFit();
    return reverse;
}

void SurveyMirror::catchUp(const SurveyGrid& grid) {
    // Skips only when both the revision and the size match; a grid of another size is taken whole
    // even under the same revision number.
    if (revision_ == grid.textRevision() && texts_.size() == grid.texts().size()) return;
    texts_ = grid.texts();
    revision_ = grid.textRevision();
}

SurveyPatch SurveyMirror::follow(const SurveyGrid& grid, const std::optional<Rect>& cells) {
    SurveyPatch p;
    // An unchanged revision gives an empty patch without comparing any cell.
    if (revision_ == grid.textRevision()) return p;
    revision_ = grid.textRevision();
    const std::vector<std::string>& now = grid.texts();
    if (texts_.size() != now.size()) {
        // Another grid size: nothing to compare with (the grid never changes size).
        texts_ = now;
        // The mirror takes the new texts, but the patch stays empty, so this change carries no
        // Survey cells.
        return p;
    }
    const int cols = grid.colCount(), rows = grid.rowCount();
    // Without a rectangle every cell is compared. The loops clamp a rectangle that reaches past
    // the grid to its edges.
    const Rect r = cells.value_or(Rect{0, 0, cols - 1, rows - 1});
    for (int row = std::max(r.firstRow, 0); row <= std::min(r.lastRow, rows - 1); ++row)
        for (int col = std::max(r.firstCol, 0); col <= std::min(r.lastCol, cols - 1); ++col) {
            const std::size_t i =
                static_cast<std::size_t>(row) * static_cast<std::size_t>(cols) + static_cast<std::size_t>(col);
            if (texts_[i] == now[i]) continue;
            // The patch gets the mirror's old text, and the mirror then takes the grid's new text
            // for that cell.
            p.add(static_cast<std::uint32_t>(i), texts_[i]);
            texts_[i] = now[i];
        }
    p.shrinkToFit();
    return p;
}

std::size_t SurveyPatch::bytes() const {
    // Counts capacity rather than size, which is why patches are shrunk before they are kept.
    return cells_.capacity() * sizeof(std::uint32_t) + ends_.capacity() * sizeof(std::uint32_t) + texts_.capacity();
}

// ---- FieldSnapshot ---------------------------------------------------------

FieldSnapshot FieldSnapshot::of(const Field& f) {
    FieldSnapshot s;
    s.prefs = f.prefs;
    s.fieldName = f.fieldName;
    s.customerName = f.customerName;
    s.blend = f.blend;
    s.NumSectors = f.NumSectors;
    s.records = f.DesignRecords;
    // Only weights other than 1 are kept; restoreInto sets every station to 1 before putting these
    // back.
    for (std::size_t c = 0; c < f.FieldData.size(); ++c)
        for (std::size_t r = 0; r < f.FieldData[c].size(); ++r)
            if (const double w = f.FieldData[c][r].Weight; w != 1.0) s.weights.emplace_back(int(c), int(r), w);
    const std::vector<unsigned char>& pictures = f.Survey.pictures();
    for (std::size_t i = 0; i < pictures.size(); ++i)
        if (pictures[i] != 0) s.pictures.emplace_back(static_cast<std::uint32_t>(i), pictures[i]);
    s.NorthRef = f.NorthRef;
    s.EastRef = f.EastRef;
    s.fullDesignRows = f.fullDesignRows;
    return s;
}

void FieldSnapshot::restoreInto(Field& f) const {
    f.prefs = prefs;
    f.fieldName = fieldName;
    f.customerName = customerName;
    f.blend = blend;
    f.NumSectors = NumSectors;
    f.DesignRecords = records;
    int cols = f.NumCols, rows = f.NumRows;
    // The size passed is at least every stored weight's column and row, and never below the
    // field's current size.
    for (const auto& [c, r, w] : weights) cols = std::max(cols, c), rows = std::max(rows, r);
    f.sizeFieldData(cols, rows);
    for (auto& column : f.FieldData)
        for (auto& station : column) station.Weight = 1.0;
    for (const auto& [c, r, w] : weights)
        f.FieldData[static_cast<std::size_t>(c)][static_cast<std::size_t>(r)].Weight = w;
    // Pictures whose index lies beyond the current grid are dropped. Every other cell is set
    // again, to 0 where no picture was kept.
    std::vector<unsigned char> shown(f.Survey.pictures().size(), 0);
    for (const auto& [i, p] : pictures)
        if (i < shown.size()) shown[i] = p;
    const int gridCols = f.Survey.colCount();
    for (std::size_t i = 0; i < shown.size(); ++i)
        f.Survey.setPicture(static_cast<int>(i % std::size_t(gridCols)), static_cast<int>(i / std::size_t(gridCols)),
                            shown[i]);
    f.NorthRef = NorthRef;
    f.EastRef = EastRef;
    f.fullDesignRows = fullDesignRows;
}

std::size_t FieldSnapshot::bytes() const {
    // Counts only the capacity of strings and vectors; fixed-size members are counted through
    // sizeof(UndoStep) in UndoStep::bytes.
    return prefs.rowSpacingText.capacity() + prefs.colSpacingText.capacity() + prefs.defaultRatioText.capacity() +
           fieldName.capacity() + customerName.capacity() + fileName.capacity() + ratioBox.capacity() +
           companion.capacity() + weights.capacity() * sizeof(weights[0]) + pictures.capacity() * sizeof(pictures[0]);
}

// ---- History ---------------------------------------------------------------

void History::push(UndoStep step) {
    // The redo steps' bytes come off before the list is cleared, so bytes_ stays the total of both
    // lists.
    for (const UndoStep& r : redo_) bytes_ -= r.bytes();
    redo_.clear();
    // Each push takes a number never used before. With state_ 3 and nextState_ 7, the step gets 3
    // and 7, and state_ becomes 7 while nextState_ becomes 8. A saved state that has been left
    // behind cannot match again after a new command.
    step.stateBefore = state_;
    step.stateAfter = state_ = nextState_++;
    bytes_ += step.bytes();
    undo_.push_back(std::move(step));
    trim();
}

void History::clear(bool saved) {
    undo_.clear();
    redo_.clear();
    bytes_ = 0;
    state_ = nextState_++;
    // The all-ones value is never handed out by nextState_ in practice, so clear(false) leaves no
    // state counted as saved.
    savedState_ = saved ? state_ : ~std::uint64_t(0);
}

void History::trim() {
    // More than 200 steps always trims. Over 64 MB trims only while more than one step remains, so
    // a single step larger than the limit is kept.
    while (!undo_.empty() && (undo_.size() > kMaxSteps || (bytes_ > kMaxBytes && undo_.size() > 1))) {
        bytes_ -= undo_.front().bytes();
        undo_.pop_front();
    }
}

UndoStep History::takeUndo() {
    // Needs a non-empty undo list (canUndo); back() on an empty deque is undefined.
    UndoStep s = std::move(undo_.back());
    undo_.pop_back();
    bytes_ -= s.bytes();
    return s;
}

UndoStep History::takeRedo() {
    // Needs a non-empty redo list (canRedo).
    UndoStep s = std::move(redo_.back());
    redo_.pop_back();
    bytes_ -= s.bytes();
    return s;
}

void History::undone(UndoStep reverse) {
    // The state becomes the one before the undone command, so atSavedState is true again when that
    // was the saved state.
    state_ = reverse.stateBefore;
    bytes_ += reverse.bytes();
    redo_.push_back(std::move(reverse));
}

void History::redone(UndoStep reverse) {
    // The state becomes the one after the redone command.
    state_ = reverse.stateAfter;
    bytes_ += reverse.bytes();
    undo_.push_back(std::move(reverse));
}

}  // namespace tarnwick
