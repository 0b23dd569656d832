#pragma once
// The Yardbook on paper: the cut/fill sheet and the three other printouts
// of a field's grids, laid out with TPrintObject. Each printout is one job:
// the header block (page header, field and customer names, data type,
// station size, area), the grid in column groups as wide as the paper
// allows, the slope arrows on the first page, a page label ("2-1": second
// page of the first column group) on every page, and the design summary at
// the foot of the last page.

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "core/print/print_object.h"

namespace tarnwick {

// The four printouts, in the order they are printed.
enum class Printout { Yardbook, OldElevations, NewElevations, AllThree };

// The text of a grid's cell as the grid shows it: column 0 holds the row
// numbers, row 0 the column letters.
using GridText = std::function<std::string(int col, int row)>;

// Everything a printout reads, as the main window shows it when Print is
// chosen.
struct YardbookPrintData {
    std::vector<std::string> headerLines;  // the page header box; the pages print the first four
    std::string fieldName, customerName;
    std::string date;  // today, in the user's short date format
    bool sectorDesign = false;
    int numCols = 0, numRows = 0;
    GridText survey, finalElevations, yardbook;  // the Yardbook grid with its totals
    // Rows 0..9 of the Design Parameters grid, [row][col].
    std::array<std::array<std::string, 17>, 10> designParameters{};

    // Header block.
    std::string dataType;                // "Elevations" / "Rod Readings"
    std::string rowSpacing, colSpacing;  // the Preferences boxes' texts
    std::string lengthUnit;              // "feet" / "meters"
    std::string area, areaUnit;          // the field's area and "Acres" / "Hectares"

    // Full-field summary: the design tab's figures and boxes.
    bool feet = true;
    std::string totalCut, volumeUnit, cutPerArea, perAreaUnit, totalFill, fillVolumeUnit;
    std::string ratio, colSlope, rowSlope, importExport;
    std::string compSlope, rotate;
};

// Layout constants of the pages, inches.
inline constexpr float kYardbookMargin = 0.5f;
inline constexpr float kFirstRowY = 1.75f;
inline constexpr float kContinuationRowY = 1.0f;
// Value slots are 1..N; the header block writes in slots 18 and 19 and the
// sector summary in 20..28, so N stays below them on any paper.
inline constexpr int kMaxValueSlots = 17;
inline constexpr const char* kPaperTooNarrow =
    "The paper is too narrow for the Yardbook columns: choose wider paper or landscape in Printer Setup.";

// The value columns per group for a line of `columnsPerLine` widths of
// "B": a seventh of it, at most kMaxValueSlots; 0 when not even one fits.
int valueColumnsPerGroup(int columnsPerLine);

// Font colour of grid cell (m, r) of a printout: by the Yardbook cell
// (m, r): red for a cut, blue for a fill, green on grade; black for the
// survey readings and for the row numbers and column letters.
PrintColour cellColour(Printout p, const YardbookPrintData& d, int m, int r);

// Prints one printout as a job of its own on `device`. A slope box that
// does not hold a number stops the job with PrintError.
void printYardbook(PageDevice& device, const YardbookPrintData& d, Printout p);

}  // namespace tarnwick
