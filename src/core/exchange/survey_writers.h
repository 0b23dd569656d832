#pragma once
// Survey and design files for other equipment: the generic XYZ point file
// and the spreadsheet grid of the readings, and the AGPS .FBG grid of the
// final elevations. Each is built as text here; the caller writes it.
// Lines end in CR LF, and each format reads back with its reader.

#include <string>

#include "core/design/result_tables.h"
#include "core/field/field.h"

namespace tarnwick {

// One line per station of rows 1..NumRows and columns 1..NumCols, row by
// row: "x,y,text" with x and y the centre of a 100-unit cell, the top row
// having the largest y.
std::string xyzFileText(const Field& f);

// One line per row, every station's text followed by a comma.
std::string spreadsheetFileText(const Field& f);

// What the AGPS file takes from the window besides the field: the slope
// boxes of the design tab shown and the Final Elevations grid.
struct AgpsFileSource {
    std::string colSlopeText;  // "Column Slope:" as shown
    std::string rowSlopeText;  // "Row Slope:" as shown
    const ResultGrids* grids = nullptr;
    DesignView view = DesignView::FullField;
};

// "*slopes: <column> <row>", then one line per station that shows a final
// elevation: a point number counting every station of the rectangle, the
// northing and easting stepped by the row spacing from the reference point
// (or, without one, from NumRows x row spacing and the column spacing), and
// the new elevation with 3 decimals. Throws SpacingError when a spacing is
// not a whole number.
std::string agpsFileText(const Field& f, const AgpsFileSource& source);

}  // namespace tarnwick
