/*
 * Checks the turn functions of a serpentine walk over a grid whose last column and last row are
 * both kLast. newRow turns only the horizontal directions and newCol only the vertical ones; each
 * returns nullopt for the other pair. serpentineTurn applies whichever turn suits the direction it
 * is given, and the loop checks it agrees whenever a turn exists.
 */
#include <gtest/gtest.h>

#include "core/laser/serpentine.h"

using namespace tarnwick;

namespace {

// The grid's last column and last row in every case; column and row 1 are the lowest.
constexpr int kLast = 130;

}  // namespace

TEST(Serpentine, TurnsAtTheEndOfARowOrColumn) {
    struct Case {
        const char* name;
        bool row;  // "New Row (+)", else "New Col (+)"
        CellPos at;
        Direction d;
        std::optional<WalkPosition> to;
    };
    // A horizontal turn reverses direction and moves one row down, no further than kLast. LR moves
    // the column back one, RL moves it forward one, except that LR already at column kLast and RL
    // at column 1 keep their column. Vertical turns mirror this with rows and columns swapped: UD
    // moves the row up one and DU down one, except at row kLast and row 1, and the column moves
    // forward one, no further than kLast.
    const Case cases[] = {
        {"LR: back one column, down one row", true, {4, 1}, Direction::LR, WalkPosition{{3, 2}, Direction::RL}},
        {"RL: on one column, down one row", true, {2, 2}, Direction::RL, WalkPosition{{3, 3}, Direction::LR}},
        {"RL at column 1 stays there", true, {1, 2}, Direction::RL, WalkPosition{{1, 3}, Direction::LR}},
        {"LR at the last column stays there", true, {kLast, 4}, Direction::LR, WalkPosition{{kLast, 5}, Direction::RL}},
        {"no row below the last", true, {5, kLast}, Direction::LR, WalkPosition{{4, kLast}, Direction::RL}},
        {"New Row in UD does nothing", true, {3, 3}, Direction::UD, std::nullopt},
        {"New Row in DU does nothing", true, {3, 3}, Direction::DU, std::nullopt},
        {"UD: next column, up one row", false, {1, 5}, Direction::UD, WalkPosition{{2, 4}, Direction::DU}},
        {"DU: next column, down one row", false, {2, 3}, Direction::DU, WalkPosition{{3, 4}, Direction::UD}},
        {"DU at row 1 stays there", false, {2, 1}, Direction::DU, WalkPosition{{3, 1}, Direction::UD}},
        {"UD at the last row stays there", false, {2, kLast}, Direction::UD, WalkPosition{{3, kLast}, Direction::DU}},
        {"no column beyond the last", false, {kLast, 5}, Direction::UD, WalkPosition{{kLast, 4}, Direction::DU}},
        {"New Col in LR does nothing", false, {3, 3}, Direction::LR, std::nullopt},
        {"New Col in RL does nothing", false, {3, 3}, Direction::RL, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both functions take the position, the direction and the two grid limits, so one call
        // chooses between them.
        EXPECT_EQ((c.row ? newRow : newCol)(c.at, c.d, kLast, kLast), c.to);
        // The keys do whichever turn the direction asks for.
        if (c.to) EXPECT_EQ(serpentineTurn(c.at, c.d, kLast, kLast), c.to);
    }
}
