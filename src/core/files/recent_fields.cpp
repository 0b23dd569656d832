/*
 * Keeps the recent-file list as names, newest first, without two entries that the SameFile test
 * calls equal, and capped at kMaxRecentFields. It maps the list to and from the settings section
 * "Recent" under keys File1 onward. readRecentFields builds the list through add, so reading
 * applies the same validity, duplicate and cap rules as adding.
 */
#include "core/files/recent_fields.h"

#include <algorithm>
#include <filesystem>

namespace tarnwick {
namespace {

constexpr const char* kRecent = "Recent";

std::string fileKey(std::size_t index) {
    // Keys count from 1, so index 0 is File1.
    return "File" + std::to_string(index + 1);
}

}  // namespace

bool samePathName(const std::string& a, const std::string& b) {
#ifdef _WIN32
    // Folds only ASCII A-Z, byte by byte; any other byte, including each byte of a UTF-8 sequence,
    // must match exactly.
    auto lower = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c; };
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) { return lower(x) == lower(y); });
#else
    return a == b;
#endif
}

bool recentPathValid(const std::string& path) {
    if (path.empty() || path.size() > kMaxRecentPathBytes) return false;
    // Rejects bytes below 0x20 and DEL; bytes 0x80 and up pass, so UTF-8 names are kept.
    return std::none_of(path.begin(), path.end(), [](unsigned char c) { return c < 0x20 || c == 0x7f; });
}

bool RecentFields::add(const std::string& path, const SameFile& same) {
    if (!recentPathValid(path)) return false;
    // The old list is kept so the result reports a real change: adding the name already first
    // gives the same list and returns false.
    const std::vector<std::string> before = paths_;
    std::erase_if(paths_, [&](const std::string& p) { return same(p, path); });
    paths_.insert(paths_.begin(), path);
    if (paths_.size() > kMaxRecentFields) paths_.resize(kMaxRecentFields);
    return paths_ != before;
}

bool RecentFields::remove(const std::string& path, const SameFile& same) {
    return std::erase_if(paths_, [&](const std::string& p) { return same(p, path); }) > 0;
}

std::string recentFieldCaption(std::size_t index, const std::string& path) {
    std::string name = std::filesystem::path(path).filename().string();
    // A path ending in a separator has an empty file name, so the whole path is shown instead.
    if (name.empty()) name = path;
    return std::to_string(index + 1) + " " + name;
}

RecentFields readRecentFields(const SettingsStore& store) {
    // From the last key to the first: a name given twice ends at its first place.
    RecentFields list;
    // The test i-- > 0 counts 7 down to 0 without the unsigned index wrapping inside the loop.
    for (std::size_t i = kMaxRecentFields; i-- > 0;)
        if (auto v = store.value(kRecent, fileKey(i))) list.add(*v);
    return list;
}

std::vector<SettingsEntry> recentFieldsEntries(const RecentFields& list) {
    std::vector<SettingsEntry> e;
    for (std::size_t i = 0; i < kMaxRecentFields; ++i)
        e.push_back({kRecent, fileKey(i), i < list.size() ? list.paths()[i] : std::string()});
    return e;
}

}  // namespace tarnwick
