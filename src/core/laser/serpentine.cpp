#include "core/laser/serpentine.h"

#include <algorithm>

namespace tarnwick {

namespace {

WalkPosition limited(int col, int row, Direction d, int lastCol, int lastRow) {
    return {{std::clamp(col, 1, lastCol), std::clamp(row, 1, lastRow)}, d};
}

}  // namespace

// Enter cannot step past the first or the last station of a row or column:
// the cursor stays on it. Turning there keeps it in that column (row), just
// as it does beyond the edge, so the next row starts under the last station
// recorded.
std::optional<WalkPosition> newRow(CellPos at, Direction d, int lastCol, int lastRow) {
    switch (d) {
        case Direction::LR: {
            const int col = at.col >= lastCol ? lastCol : at.col - 1;
            return limited(col, at.row + 1, Direction::RL, lastCol, lastRow);
        }
        case Direction::RL: {
            const int col = at.col <= 1 ? 1 : at.col + 1;
            return limited(col, at.row + 1, Direction::LR, lastCol, lastRow);
        }
        default: return std::nullopt;
    }
}

std::optional<WalkPosition> newCol(CellPos at, Direction d, int lastCol, int lastRow) {
    switch (d) {
        case Direction::UD: {
            const int row = at.row >= lastRow ? lastRow : at.row - 1;
            return limited(at.col + 1, row, Direction::DU, lastCol, lastRow);
        }
        case Direction::DU: {
            const int row = at.row <= 1 ? 1 : at.row + 1;
            return limited(at.col + 1, row, Direction::UD, lastCol, lastRow);
        }
        default: return std::nullopt;
    }
}

std::optional<WalkPosition> serpentineTurn(CellPos at, Direction d, int lastCol, int lastRow) {
    return d == Direction::UD || d == Direction::DU ? newCol(at, d, lastCol, lastRow)
                                                    : newRow(at, d, lastCol, lastRow);
}

}  // namespace tarnwick
