// libFuzzer target: the control box walk. Any bytes get a status, never a
// crash, and what it placed lies on the grid.

#include <cstddef>
#include <cstdint>

#include "survey_fuzz_check.h"

using namespace tarnwick;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Field& f = fuzz::blankField(0);
    if (readControlBoxText(fuzz::bytes(data, size), f) != SurveyReadStatus::Ok) return 0;
    fuzz::requireOnTheGrid(f);
    return 0;
}
