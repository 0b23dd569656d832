#pragma once
// Settings kept in memory instead of a settings file; writes can be made to
// fail, and are counted.

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/files/settings.h"

namespace tarnwick::test {

class MemoryStore : public SettingsStore {
public:
    std::map<std::pair<std::string, std::string>, std::string> values;
    bool failWrites = false;
    int writes = 0;

    std::optional<std::string> value(const std::string& section, const std::string& key) const override {
        auto it = values.find({section, key});
        if (it == values.end()) return std::nullopt;
        return it->second;
    }
    std::string stored(const std::string& section, const std::string& key) const {
        return value(section, key).value_or("<missing>");
    }
    bool write(const std::vector<SettingsEntry>& entries) override {
        ++writes;
        if (failWrites) return false;
        for (const auto& e : entries) values[{e.section, e.key}] = e.value;
        return true;
    }
};

}  // namespace tarnwick::test
