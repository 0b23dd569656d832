#pragma once
// The serpentine walk of a laser survey. Enter records a station and steps
// one on, so after the last station of a row the cursor stands one column
// beyond it; "New Row (+)" steps back under the last station recorded, one
// row down, and turns the direction, so the next row is walked back the
// other way. "New Col (+)" does the same for columns.

#include <optional>

#include "core/field/cells.h"
#include "core/field/direction.h"

namespace tarnwick {

struct WalkPosition {
    CellPos cell;
    Direction direction = Direction::LR;
    bool operator==(const WalkPosition&) const = default;
};

// "New Row (+)": only while walking a row ("LR" or "RL"); nothing otherwise.
// Moves stay inside columns and rows 1..lastCol, 1..lastRow.
std::optional<WalkPosition> newRow(CellPos at, Direction d, int lastCol, int lastRow);
// "New Col (+)": only while walking a column ("UD" or "DU").
std::optional<WalkPosition> newCol(CellPos at, Direction d, int lastCol, int lastRow);
// Keypad "*", keypad "+" and the quote key: "New Col (+)" while walking a
// column, "New Row (+)" while walking a row.
std::optional<WalkPosition> serpentineTurn(CellPos at, Direction d, int lastCol, int lastRow);

}  // namespace tarnwick
