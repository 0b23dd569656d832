// libFuzzer target: the spreadsheet grid file reader. Any bytes get a status, never a
// crash; a survey it took fits the grid and, written out again, reads back
// to the same texts.

#include <cstddef>
#include <cstdint>

#include "survey_fuzz_check.h"

using namespace tarnwick;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return fuzz::readAndRoundTrip(data, size, readSpreadsheetText, spreadsheetFileText);
}
