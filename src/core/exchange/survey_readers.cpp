#include "core/exchange/survey_readers.h"

#include <algorithm>
#include <cmath>

#include "core/base/number_format.h"
#include "core/base/text_file.h"

namespace tarnwick {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view kSlopesLine = "*slopes:";

std::string_view withoutByteOrderMark(std::string_view bytes) {
    if (bytes.substr(0, kByteOrderMark.size()) == kByteOrderMark) bytes.remove_prefix(kByteOrderMark.size());
    return bytes;
}

// Empty lines at the end of a survey file are no rows and no points: text
// files often end with some. A byte order mark at the start stays for the
// line reader, which drops one.
std::string_view withoutTrailingEmptyLines(std::string_view bytes) {
    const size_t last = bytes.find_last_not_of("\r\n");
    return last == std::string_view::npos ? std::string_view() : bytes.substr(0, last + 1);
}

std::string_view dropBlanks(std::string_view s) {
    const size_t first = s.find_first_not_of(' ');
    return first == std::string_view::npos ? std::string_view() : s.substr(first);
}

bool isBlankOrTab(char c) { return c == ' ' || c == '\t'; }

// A reading text as the design will read it is in range, or holds no
// number at all (it then counts as 0).
bool readingTextInRange(std::string_view text) {
    const std::optional<double> v = readReading(text);
    return !v || std::fabs(*v) <= kMaxSurveyReading;
}

// Whole part of a quotient of finite numbers, as a count of stations from
// 0 to limit + 1: anything beyond the limit (infinite too) is limit + 1,
// anything below 0 is 0.
int stationCount(double q, int limit) {
    if (!(q <= limit)) return limit + 1;
    return q < 0 ? 0 : static_cast<int>(q);
}

// The lines of a control box file. Lines end in CR LF, LF or CR; a file
// whose lines end in a carriage return alone keeps a line feed as a
// character, so its break line of a line feed and a blank stays one line.
class ControlBoxLines {
public:
    explicit ControlBoxLines(std::string_view bytes) : text_(bytes) {
        bool loneCr = false, loneLf = false;
        for (size_t i = 0; i < text_.size(); ++i) {
            if (text_[i] == '\r' && (i + 1 == text_.size() || text_[i + 1] != '\n')) loneCr = true;
            if (text_[i] == '\n' && (i == 0 || text_[i - 1] != '\r')) loneLf = true;
        }
        crOnly_ = loneCr && !loneLf;
    }
    bool next(std::string_view& line) {
        if (pos_ >= text_.size()) return false;
        size_t end = crOnly_ ? text_.find('\r', pos_) : text_.find_first_of("\r\n", pos_);
        if (end == std::string_view::npos) end = text_.size();
        line = text_.substr(pos_, end - pos_);
        pos_ = end;
        if (pos_ < text_.size()) {
            const bool crlf = !crOnly_ && text_[pos_] == '\r' && pos_ + 1 < text_.size() && text_[pos_ + 1] == '\n';
            pos_ += crlf ? 2 : 1;
        }
        return true;
    }

private:
    std::string_view text_;
    size_t pos_ = 0;
    bool crOnly_ = false;
};

bool isColumnBreak(std::string_view line) { return line == " " || line == "\n "; }
bool startsWithBlank(std::string_view line) { return !line.empty() && line.front() == ' '; }

// The walk of the placing pass, with `place` called for every reading line
// that holds text past its prefix (column, row, reading text).
template <typename Place>
void walkControlBox(std::string_view bytes, int startRow, Place place) {
    ControlBoxLines lines(bytes);
    std::string_view line;
    int r = startRow, c = 1;
    bool up = true;
    while (lines.next(line)) {
        if (isColumnBreak(line)) {
            ++c;
            up = !up;
        }
        if (!startsWithBlank(line)) continue;
        if (line.size() > 11) {
            if (r < 1) r = 1;
            place(c, r, line.substr(11));
        }
        r += up ? -1 : 1;
    }
}

// The extent of an AGPS file's points, from its extent pass.
struct AgpsExtent {
    double minN = 0, maxN = 0, minE = 0, maxE = 0;
    bool any = false;
};

// Points of an AGPS file, line by line, after its "*slopes:" line.
class AgpsPoints {
public:
    explicit AgpsPoints(std::string_view bytes) : lines_(bytes) {
        std::string_view first;
        TextLines probe(bytes);
        if (probe.nextBytes(first) && first.substr(0, kSlopesLine.size()) == kSlopesLine) lines_.nextBytes(first);
    }
    // The next line's fields 2, 3 and 4 (empty where the line has none).
    bool next(std::string_view& n, std::string_view& e, std::string_view& z) {
        std::string_view line;
        if (!lines_.nextBytes(line)) return false;
        nextBlankOrTabField(line);
        n = nextBlankOrTabField(line);
        e = nextBlankOrTabField(line);
        z = nextBlankOrTabField(line);
        return true;
    }

private:
    TextLines lines_;
};

}  // namespace

std::string surveyReadMessage(SurveyReadStatus s) {
    switch (s) {
        case SurveyReadStatus::Ok:
            return {};
        case SurveyReadStatus::ImportError:
            return "Error Importing Field Data";
        case SurveyReadStatus::CannotOpen:
            return "Can't Open this File";
        case SurveyReadStatus::ReadError:
            return "Error Reading this File";
        case SurveyReadStatus::TooLarge:
            return "Invalid Field Size: More than 130 Rows or Cols";
    }
    return {};
}

std::string_view nextField(std::string_view& rest, char separator) {
    rest = dropBlanks(rest);
    const size_t at = rest.find(separator);
    std::string_view field = rest.substr(0, at);
    rest = at == std::string_view::npos ? std::string_view() : rest.substr(at + 1);
    return field;
}

std::string_view nextBlankOrTabField(std::string_view& rest) {
    size_t start = 0;
    while (start < rest.size() && isBlankOrTab(rest[start])) ++start;
    size_t end = start;
    while (end < rest.size() && !isBlankOrTab(rest[end])) ++end;
    std::string_view field = rest.substr(start, end - start);
    rest = rest.substr(end);
    return field;
}

SurveyReadStatus readXyzText(std::string_view bytes, Field& f) {
    bytes = withoutTrailingEmptyLines(bytes);
    // Sizing pass: x and y of every line.
    TextLines lines(bytes);
    std::string_view line;
    double minX = 0, maxX = 0, minY = 0, maxY = 0;
    long long count = 0;
    while (lines.nextBytes(line)) {
        std::string_view rest = line;
        const std::optional<double> x = parseNumber(nextField(rest, ','));
        const std::optional<double> y = parseNumber(nextField(rest, ','));
        if (!x || !y) return SurveyReadStatus::ImportError;
        if (count++ == 0) {
            minX = maxX = *x;
            minY = maxY = *y;
        }
        minX = std::min(minX, *x);
        maxX = std::max(maxX, *x);
        minY = std::min(minY, *y);
        maxY = std::max(maxY, *y);
    }
    if (count == 0) return SurveyReadStatus::ImportError;
    const int cols = stationCount(std::trunc((minX + maxX) / 100), kMaxStationCols);
    const int rows = stationCount(std::trunc((minY + maxY) / 100), kMaxStationRows);
    if (cols > kMaxStationCols || rows > kMaxStationRows) return SurveyReadStatus::TooLarge;

    // Placing pass: the lines in file order, row by row; each line's text
    // after its last comma is the reading.
    TextLines placing(bytes);
    std::string text;
    for (int r = 1; r <= rows; ++r)
        for (int c = 1; c <= cols; ++c) {
            if (!placing.next(text)) return SurveyReadStatus::ImportError;
            const size_t comma = text.rfind(',');
            std::string reading(dropBlanks(comma == std::string::npos ? std::string_view(text)
                                                                      : std::string_view(text).substr(comma + 1)));
            if (!readingTextInRange(reading)) return SurveyReadStatus::ImportError;
            f.Survey.setText(c, r, std::move(reading));
        }
    return SurveyReadStatus::Ok;
}

SurveyReadStatus readSpreadsheetText(std::string_view bytes, Field& f) {
    bytes = withoutTrailingEmptyLines(bytes);
    // The grid's size first: nothing is placed from a file too large for it.
    {
        TextLines lines(bytes);
        std::string_view line;
        int rows = 0;
        while (lines.nextBytes(line)) {
            if (++rows > kMaxStationRows) return SurveyReadStatus::TooLarge;
            int cols = 0;
            while (!line.empty()) {
                nextField(line, ',');
                if (++cols > kMaxStationCols) return SurveyReadStatus::TooLarge;
            }
        }
    }
    TextLines lines(bytes);
    std::string line;
    for (int r = 1; lines.next(line); ++r) {
        std::string_view rest = line;
        for (int c = 1; !rest.empty(); ++c) {
            const std::string_view reading = nextField(rest, ',');
            if (!readingTextInRange(reading)) return SurveyReadStatus::ImportError;
            f.Survey.setText(c, r, std::string(reading));
        }
    }
    return SurveyReadStatus::Ok;
}

SurveyReadStatus readControlBoxText(std::string_view bytes, Field& f) {
    bytes = withoutTrailingEmptyLines(withoutByteOrderMark(bytes));
    // Count pass: the walk's highest position gives the row it starts on.
    ControlBoxLines lines(bytes);
    std::string_view line;
    long long p = 1, rowsUp = 0;
    bool up = false;
    while (lines.next(line)) {
        if (isColumnBreak(line)) up = !up;
        if (startsWithBlank(line)) {
            p += up ? -1 : 1;
            if (rowsUp < p) rowsUp = p - 1;
        }
    }
    if (rowsUp > kMaxStationRows) return SurveyReadStatus::TooLarge;
    const int startRow = static_cast<int>(rowsUp);
    // The walk may go below its start row or past column 130 later on: such
    // a file is refused before anything is placed.
    bool tooLarge = false;
    walkControlBox(bytes, startRow, [&](int c, int r, std::string_view) {
        tooLarge = tooLarge || c > kMaxStationCols || r > kMaxStationRows;
    });
    if (tooLarge) return SurveyReadStatus::TooLarge;
    walkControlBox(bytes, startRow, [&](int c, int r, std::string_view reading) {
        const double v = parseReading(reading);
        std::string text = std::fabs(v) <= kMaxSurveyReading ? formatFixed(v, 2) : std::string();
        if (text == "0.00") text.clear();
        f.Survey.setText(c, r, std::move(text));
    });
    return SurveyReadStatus::Ok;
}

SurveyReadStatus readAgpsText(std::string_view bytes, Field& f, int spacing) {
    bytes = withoutTrailingEmptyLines(bytes);
    const double s = spacing;
    // Extent pass: the largest and smallest northing and easting.
    AgpsExtent x;
    {
        AgpsPoints points(bytes);
        std::string_view n, e, z;
        while (points.next(n, e, z)) {
            const std::optional<double> N = parseNumber(n), E = parseNumber(e);
            if (!N || !E) return SurveyReadStatus::ReadError;
            if (!x.any) {
                x.minN = x.maxN = *N;
                x.minE = x.maxE = *E;
                x.any = true;
            }
            x.minN = std::min(x.minN, *N);
            x.maxN = std::max(x.maxN, *N);
            x.minE = std::min(x.minE, *E);
            x.maxE = std::max(x.maxE, *E);
        }
    }
    // Every point goes to its nearest station, so the grid is counted the
    // same way: a point a hair off its grid line cannot fall outside it.
    const int rows = stationCount(std::round((x.maxN - x.minN) / s), kMaxStationRows) + 1;
    const int cols = stationCount(std::round((x.maxE - x.minE) / s), kMaxStationCols) + 1;
    if (rows > kMaxStationRows || cols > kMaxStationCols) return SurveyReadStatus::TooLarge;

    f.prefs.rowSpacingText = f.prefs.colSpacingText = std::to_string(spacing);
    f.NorthRef = std::trunc(x.maxN);
    f.EastRef = std::trunc(x.minE);

    // Placing pass.
    AgpsPoints points(bytes);
    std::string_view n, e, z;
    while (points.next(n, e, z)) {
        const std::optional<double> N = parseNumber(n), E = parseNumber(e), Z = parseNumber(z);
        if (!N || !E || !Z || std::fabs(*Z) > kMaxSurveyReading) return SurveyReadStatus::ReadError;
        const int row = std::clamp(static_cast<int>(std::round((x.maxN - *N) / s)) + 1, 1, rows);
        const int col = std::clamp(static_cast<int>(std::round((*E - x.minE) / s)) + 1, 1, cols);
        f.Survey.setText(col, row, *Z == 0 ? std::string() : formatFixed(*Z, 2));
    }
    return SurveyReadStatus::Ok;
}

}  // namespace tarnwick
