#pragma once
// Survey files from other equipment into the Survey grid: the generic XYZ
// (or NEZ) point file, the spreadsheet grid, the control box walk and the
// AGPS point file. Each reader works on the bytes of a whole file (read
// within the limits of core/base/text_file.h) and writes reading texts
// into a cleared field; the readings become numbers at the next scan.

#include <optional>
#include <string>
#include <string_view>

#include "core/field/field.h"

namespace tarnwick {

enum class SurveyFormat { Xyz, Spreadsheet, ControlBox, Agps };

enum class SurveyReadStatus {
    Ok,
    ImportError,  // "Error Importing Field Data" (XYZ and spreadsheet files)
    CannotOpen,   // "Can't Open this File"
    ReadError,    // "Error Reading this File" (AGPS files)
    TooLarge,     // "Invalid Field Size: More than 130 Rows or Cols"
};

// The message a reader's failure is shown with; empty for Ok.
std::string surveyReadMessage(SurveyReadStatus s);

// The field splitter of the comma-separated formats: blanks in front of the
// remaining text are dropped, the field runs to the next `separator`, and
// the rest follows that separator; without a further separator the field
// is all that remains and nothing is left. With `blankOrTab` the separator
// is any blank or tab and runs of them count as one.
std::string_view nextField(std::string_view& rest, char separator);
std::string_view nextBlankOrTabField(std::string_view& rest);

// A reading beyond this size is not a survey: no field file could
// keep it, and the design would run out of numbers.
inline constexpr double kMaxSurveyReading = 1e6;

// Generic XYZ: x and y of every line only size the grid (the sum of the
// smallest and largest x over 100 gives the columns, of y the rows); the
// lines fill it in file order, row by row from the top, each with the text
// after its last comma.
SurveyReadStatus readXyzText(std::string_view bytes, Field& f);

// Spreadsheet grid: line i is row i, field n of it column n; a final comma
// adds no column.
SurveyReadStatus readSpreadsheetText(std::string_view bytes, Field& f);

// Control box walk: readings go up column A from the lower left station, a
// column break moves to the next column and turns the walk. A break of one
// blank also moves the walk back one row; a break of a line feed and a
// blank (in files whose lines end in a carriage return alone) only turns it.
SurveyReadStatus readControlBoxText(std::string_view bytes, Field& f);

// AGPS .NEZ: name, northing, easting, elevation per line, fields split at
// blanks and tabs; an optional "*slopes:" first line is skipped. Every point
// goes to its nearest station on the grid of `spacing` whose row 1 holds the
// largest northing and column 1 the smallest easting. Sets both spacings and
// the reference point NorthRef / EastRef; the caller has set the data type
// and units.
SurveyReadStatus readAgpsText(std::string_view bytes, Field& f, int spacing);

}  // namespace tarnwick
