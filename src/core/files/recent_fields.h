#pragma once
// File > "Recent Fields": the field files last opened or saved, most recent
// first, kept in the settings file's section "Recent" as File1..File8.

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "core/files/settings.h"

namespace tarnwick {

inline constexpr std::size_t kMaxRecentFields = 8;
// Longer names are not kept (nor read back from the settings file).
inline constexpr std::size_t kMaxRecentPathBytes = 4096;

// Whether two names name the same file.
using SameFile = std::function<bool(const std::string&, const std::string&)>;

// The names themselves: equal text, on Windows regardless of letter case.
bool samePathName(const std::string& a, const std::string& b);

// A name the list keeps: not empty, at most kMaxRecentPathBytes, one line
// of printable text (no control characters; UTF-8 is fine).
bool recentPathValid(const std::string& path);

class RecentFields {
public:
    const std::vector<std::string>& paths() const { return paths_; }
    bool empty() const { return paths_.empty(); }
    std::size_t size() const { return paths_.size(); }

    // Puts `path` first. An entry naming the same file goes, and beyond
    // kMaxRecentFields the oldest falls off. A name the list cannot keep
    // leaves it as it is. True when the list changed.
    bool add(const std::string& path, const SameFile& same = samePathName);
    // Takes out every entry naming the same file as `path`; true when one was.
    bool remove(const std::string& path, const SameFile& same = samePathName);

    bool operator==(const RecentFields&) const = default;

private:
    std::vector<std::string> paths_;
};

// "1 name.fld": the entry's place in the list, from 1, and the file's name.
std::string recentFieldCaption(std::size_t index, const std::string& path);

// File1..File8 of section "Recent", in order. Missing, empty and unusable
// values (recentPathValid) are skipped, and a name given twice counts once,
// at its first place.
RecentFields readRecentFields(const SettingsStore& store);
// File1..File8, the keys beyond the list empty: an entry taken out of the
// list leaves the file too.
std::vector<SettingsEntry> recentFieldsEntries(const RecentFields& list);

}  // namespace tarnwick
