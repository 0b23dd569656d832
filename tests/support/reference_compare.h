#pragma once
// Compares a JSON report with a reference report computed by an independent
// implementation: every member of the reference must be there, numbers
// agree to about 1e-9 relative, everything else exactly.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "support/json_lite.h"

namespace tarnwick::test {

inline void compare(const jsonlite::Value& ours, const jsonlite::Value& ref, const std::string& path, int& diffs) {
    using K = jsonlite::Value::Kind;
    if (diffs > 10) return;
    if (ref.kind == K::Object) {
        for (const auto& [key, value] : ref.object) {
            if (!ours.has(key)) {
                ADD_FAILURE() << path << "." << key << " missing";
                ++diffs;
                continue;
            }
            compare(ours[key], value, path + "." + key, diffs);
        }
    } else if (ref.kind == K::Array) {
        if (ours.size() != ref.size()) {
            ADD_FAILURE() << path << " has " << ours.size() << " entries, reference " << ref.size();
            ++diffs;
            return;
        }
        for (size_t i = 0; i < ref.size(); ++i) compare(ours[i], ref[i], path + "[" + std::to_string(i) + "]", diffs);
    } else if (ref.kind == K::Number) {
        if (ours.kind != K::Number || std::fabs(ours.number - ref.number) > 1e-9 * std::max(1.0, std::fabs(ref.number))) {
            ADD_FAILURE() << path << ": " << (ours.kind == K::Number ? std::to_string(ours.number) : "not a number")
                          << " vs reference " << ref.number;
            ++diffs;
        }
    } else if (ours.kind != ref.kind || ours.string != ref.string) {
        ADD_FAILURE() << path << " differs";
        ++diffs;
    }
}

}  // namespace tarnwick::test
