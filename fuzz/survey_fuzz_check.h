#pragma once
// What the survey reader targets insist on: a field a reader took fits the
// grid, and a file written from it reads back to the same Survey texts.

#include <algorithm>
#include <string_view>

#include "core/exchange/survey_readers.h"
#include "core/exchange/survey_writers.h"
#include "fuzz_check.h"

namespace tarnwick::fuzz {

// The readings a reader placed lie on the grid of 130 x 130 stations. The
// counters are set from the texts as the field scan sets them, without the
// station records a scan would build for every input.
inline void requireOnTheGrid(Field& f) {
    const SurveyGrid& g = f.Survey;
    f.NumCols = f.NumRows = f.NumStations = 0;
    for (int r = 1; r < g.rowCount(); ++r)
        for (int c = 1; c < g.colCount(); ++c)
            if (g.holdsReading(c, r)) {
                f.NumCols = std::max(f.NumCols, c);
                f.NumRows = std::max(f.NumRows, r);
                ++f.NumStations;
            }
    require(f.NumCols <= kMaxStationCols && f.NumRows <= kMaxStationRows, "a survey fits the grid");
}

// A survey written in the reader's own format reads back the same.
inline void requireSurveyRoundTrip(Field& f, SurveyReadStatus (*read)(std::string_view, Field&),
                                   std::string (*write)(const Field&)) {
    requireOnTheGrid(f);
    if (f.NumStations == 0) return;
    const std::string written = write(f);
    Field& back = blankField(1);
    require(read(written, back) == SurveyReadStatus::Ok, "a written survey reads back");
    for (int r = 1; r <= f.NumRows; ++r)
        for (int c = 1; c <= f.NumCols; ++c)
            require(back.Survey.text(c, r) == f.Survey.text(c, r), "a written survey reads back the same texts");
}

// One input of a reader whose format has a writer: read it into a blank
// field and, when taken, require the round trip.
inline int readAndRoundTrip(const unsigned char* data, size_t size, SurveyReadStatus (*read)(std::string_view, Field&),
                            std::string (*write)(const Field&)) {
    Field& f = blankField(0);
    if (read(bytes(data, size), f) == SurveyReadStatus::Ok) requireSurveyRoundTrip(f, read, write);
    return 0;
}

}  // namespace tarnwick::fuzz
