// libFuzzer target: the AGPS .NEZ reader, at the spacing the input's first
// byte picks. Any bytes get a status, never a crash; what it placed lies on
// the grid, and its reference point and spacings are what a field keeps.

#include <cmath>
#include <cstddef>
#include <cstdint>

#include "survey_fuzz_check.h"

using namespace tarnwick;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const int spacings[] = {1, 10, 50, 100, 10000};
    const int spacing = spacings[data[0] % 5];
    Field& f = fuzz::blankField(0);
    if (readAgpsText(fuzz::bytes(data + 1, size - 1), f, spacing) != SurveyReadStatus::Ok) return 0;
    fuzz::requireOnTheGrid(f);
    fuzz::require(std::isfinite(f.NorthRef) && std::isfinite(f.EastRef), "a finite reference point");
    fuzz::require(spacingValue(f.prefs.rowSpacingText) == spacing, "the spacing read is the spacing given");
    return 0;
}
