// File > "Recent Fields": the list kept up to date by Open and Save, and
// choosing one of its entries.

#include <filesystem>

#include "core/session/command_scope.h"
#include "core/session/session.h"

namespace tarnwick {
namespace {

namespace fs = std::filesystem;

// The name the list keeps: absolute, without "." and "..", so that a file
// opened from the command line and from the file dialog is one entry.
std::string listedName(const std::string& path) {
    std::error_code ec;
    const fs::path absolute = fs::absolute(path, ec);
    return ec ? path : absolute.lexically_normal().generic_string();
}

// Two names of one file: the same text, or the file system says so (links,
// folders that ignore letter case).
bool sameFile(const std::string& a, const std::string& b) {
    if (samePathName(a, b)) return true;
    std::error_code ec;
    return fs::equivalent(a, b, ec) && !ec;
}

// Only a file the system reports as not there: a folder that cannot be read
// leaves the entry to Open, which says what went wrong.
bool fileMissing(const std::string& path) {
    std::error_code ec;
    return fs::status(path, ec).type() == fs::file_type::not_found;
}

}  // namespace

void Session::setRecentFieldsStore(SettingsStore* store) {
    CommandScope scope(*this);
    recentStore_ = store;
    recentWriteFailed_ = false;
    if (store) recentFields = readRecentFields(*store);
}

void Session::changeRecentFields(const std::function<bool(RecentFields&)>& change) {
    CommandScope scope(*this);
    // Another copy of the program may have written the list since; after a
    // failed write the session's own list is the only whole one.
    RecentFields list = recentStore_ && !recentWriteFailed_ ? readRecentFields(*recentStore_) : recentFields;
    const bool changed = change(list);
    recentFields = list;
    if (changed && recentStore_) recentWriteFailed_ = !recentStore_->write(recentFieldsEntries(list));
}

void Session::rememberRecentField(const std::string& path) {
    const std::string name = listedName(path);
    changeRecentFields([&](RecentFields& list) { return list.add(name, sameFile); });
}

std::vector<Session::RecentFieldItem> Session::recentFieldItems() const {
    std::vector<RecentFieldItem> items;
    for (std::size_t i = 0; i < recentFields.size(); ++i) {
        const std::string& path = recentFields.paths()[i];
        items.push_back({recentFieldCaption(i, path), path, fileMissing(path)});
    }
    return items;
}

bool Session::openRecentCommand(std::size_t index) {
    CommandScope scope(*this);
    if (index >= recentFields.size()) return false;
    const std::string path = recentFields.paths()[index];
    if (fileMissing(path)) {
        changeRecentFields([&](RecentFields& list) { return list.remove(path); });
        prompt_->warning("The field file " + path +
                         " no longer exists. It was removed from the list of recent fields.");
        return false;
    }
    if (!mayReplaceField()) return false;
    return openFieldCommand(path);
}

}  // namespace tarnwick
