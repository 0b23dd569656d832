#include "core/session/recovery.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <system_error>

#include "core/base/text_file.h"
#include "core/field/field.h"
#include "core/files/field_file.h"
#include "core/session/command_scope.h"
#include "core/session/session.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <signal.h>
#include <unistd.h>
#endif

namespace tarnwick {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kPrefix = "recovery-";

// A number at the start of `text`, and what follows it.
std::optional<long long> leadingNumber(std::string_view& text) {
    long long n = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
    if (ec != std::errc() || end == text.data()) return std::nullopt;
    text.remove_prefix(static_cast<size_t>(end - text.data()));
    return n;
}

// The process id in "recovery-<pid>-<start>"; nothing for any other name.
std::optional<long> stemPid(const std::string& stem) {
    if (stem.rfind(kPrefix, 0) != 0) return std::nullopt;
    std::string_view rest = std::string_view(stem).substr(kPrefix.size());
    const auto pid = leadingNumber(rest);
    if (!pid || *pid <= 0 || rest.empty() || rest.front() != '-') return std::nullopt;
    rest.remove_prefix(1);
    if (!leadingNumber(rest) || !rest.empty()) return std::nullopt;
    return static_cast<long>(*pid);
}

bool removeFile(const std::string& path) {
    std::error_code ec;
    return fs::remove(path, ec);
}

}  // namespace

std::string recoveryFolder(const RecoveryEnvironment& env) {
    fs::path base;
    if (env.windows) {
        if (env.localAppData.empty()) return {};
        base = env.localAppData;
    } else if (!env.xdgStateHome.empty() && fs::path(env.xdgStateHome).is_absolute()) {
        base = env.xdgStateHome;
    } else {
        if (env.home.empty()) return {};
        base = fs::path(env.home) / ".local" / "state";
    }
    return (base / "tarnwick" / "recovery").generic_string();
}

bool processRunning(long pid) {
    if (pid <= 0) return false;
#if defined(_WIN32)
    HANDLE h = ::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, static_cast<DWORD>(pid));
    if (!h) return ::GetLastError() == ERROR_ACCESS_DENIED;
    DWORD code = 0;
    const bool running = ::GetExitCodeProcess(h, &code) && code == STILL_ACTIVE;
    ::CloseHandle(h);
    return running;
#else
    // A process of another user answers EPERM: it runs.
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH;
#endif
}

long currentProcessId() {
#if defined(_WIN32)
    return static_cast<long>(::GetCurrentProcessId());
#else
    return static_cast<long>(::getpid());
#endif
}

std::string recoveryTimeText(std::time_t t) {
    std::tm local{};
#if defined(_WIN32)
    if (::localtime_s(&local, &t) != 0) return {};
#else
    if (!::localtime_r(&t, &local)) return {};
#endif
    char text[32] = {};
    return std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &local) ? std::string(text) : std::string();
}

Recovery::Recovery(Session& session, Options options) : session_(session), options_(std::move(options)) {
    stem_ = std::string(kPrefix) + std::to_string(options_.pid) + "-" + std::to_string(options_.startId);
    session_.addListener(this);
}

Recovery::~Recovery() {
    session_.removeListener(this);
}

std::string Recovery::pathOf(const std::string& stem, const char* extension) const {
    return (fs::path(options_.folder) / (stem + extension)).string();
}

std::string Recovery::copyPath() const {
    return pathOf(stem_, ".fld");
}
std::string Recovery::infoPath() const {
    return pathOf(stem_, ".info");
}

bool Recovery::copyExists() const {
    std::error_code ec;
    return !options_.folder.empty() && fs::exists(copyPath(), ec);
}

void Recovery::changed(const Changes& c) {
    if (c.replaced) {
        // New, Open or an import took the field's place: the unsaved field
        // is gone by the user's choice. An imported field is new work.
        removeCopy();
        changedSinceCopy_ = c.imported;
        if (c.imported) writeCopy(options_.now());
        return;
    }
    // Written, or undone back to what its file holds: nothing to recover.
    if ((c.written || c.stored) && session_.FieldSaved) {
        removeCopy();
        changedSinceCopy_ = false;
        return;
    }
    if (c.stored) changedSinceCopy_ = true;
}

bool Recovery::tick(Clock::time_point now) {
    if (!changedSinceCopy_ || session_.FieldSaved) return false;
    if (lastCopy_ && now - *lastCopy_ < kAutosaveInterval) return false;
    return writeCopy(now);
}

bool Recovery::writeCopy(Clock::time_point now) {
    // A copy that could not be written is tried again after the interval,
    // not at every tick.
    lastCopy_ = now;
    if (options_.folder.empty()) return false;
    // Readings typed since the last recalculation go into the copy too. The
    // scan runs on a copy: an autosave leaves the session's counters to the
    // commands.
    Field f = session_.field;
    fieldScan(f);
    std::string text;
    try {
        text = fieldFileText(f);
    } catch (const std::exception&) {  // a spacing or value the file cannot keep
        return false;
    }
    std::error_code ec;
    if (!fs::exists(options_.folder, ec)) {
        fs::create_directories(options_.folder, ec);
        if (ec) return false;
        // The copies are the user's work: nobody else reads them.
        fs::permissions(options_.folder, fs::perms::owner_all, fs::perm_options::replace, ec);
    }
    const std::string info = std::to_string(Clock::to_time_t(now)) + "\n" + session_.FFileName + "\n";
    if (!writeFileAtomically(infoPath(), info) || !writeFileAtomically(copyPath(), text)) return false;
    // What other layers keep beside the field file goes with the copy.
    if (FieldCompanion* c = session_.companion()) c->fieldWritten(session_, copyPath());
    changedSinceCopy_ = false;
    return true;
}

void Recovery::removeCopy() {
    if (options_.folder.empty()) return;
    removeFile(copyPath());
    removeFile(infoPath());
    if (FieldCompanion* c = session_.companion()) c->fieldRemoved(copyPath());
}

void Recovery::cleanExit() {
    removeCopy();
    changedSinceCopy_ = false;
}

std::vector<Recovery::Leftover> Recovery::leftovers() const {
    std::vector<Leftover> found;
    if (options_.folder.empty()) return found;
    std::error_code ec;
    fs::directory_iterator it(options_.folder, ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        const fs::path& p = it->path();
        if (p.extension() != ".fld") continue;
        const std::string stem = p.stem().string();
        const auto pid = stemPid(stem);
        if (!pid || stem == stem_) continue;
        if (std::find(unreadable_.begin(), unreadable_.end(), stem) != unreadable_.end()) continue;
        // A copy of a program still running is its own; one of an earlier
        // run that had this process id is not.
        if (*pid != options_.pid && options_.running(*pid)) continue;
        Leftover l{stem, *pid, "Untitled", 0};
        std::error_code timeEc;
        const auto written = fs::last_write_time(p, timeEc);
        if (!timeEc)
            l.time = Clock::to_time_t(
                std::chrono::time_point_cast<Clock::duration>(std::chrono::file_clock::to_sys(written)));
        if (const auto info = readWholeFile(pathOf(stem, ".info"))) {
            // The time of the copy, then the field's name (which may hold
            // line breaks of its own).
            std::string_view rest(*info);
            const auto time = leadingNumber(rest);
            if (time && !rest.empty() && rest.front() == '\n') {
                rest.remove_prefix(1);
                if (!rest.empty() && rest.back() == '\n') rest.remove_suffix(1);
                l.time = static_cast<std::time_t>(*time);
                if (!rest.empty()) l.name = std::string(rest);
            }
        }
        found.push_back(std::move(l));
    }
    std::stable_sort(found.begin(), found.end(), [](const Leftover& a, const Leftover& b) { return a.time > b.time; });
    return found;
}

bool Recovery::claim(const std::string& stem) {
    const std::string lock = pathOf(stem, ".lock");
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (std::FILE* f = std::fopen(lock.c_str(), "wx")) {
            const std::string pid = std::to_string(options_.pid) + "\n";
            const bool ok = std::fwrite(pid.data(), 1, pid.size(), f) == pid.size();
            if (std::fclose(f) == 0 && ok) return true;
            removeFile(lock);
            return false;
        }
        // Held by another program looking at it now, or left by one that
        // died while it did.
        const auto text = readWholeFile(lock);
        std::string_view rest = text ? std::string_view(*text) : std::string_view();
        const auto holder = leadingNumber(rest);
        if (holder && *holder != options_.pid && options_.running(static_cast<long>(*holder))) return false;
        if (!holder) {
            // Just made and not yet written, unless it has been so for a while.
            std::error_code ec;
            const auto age = fs::file_time_type::clock::now() - fs::last_write_time(lock, ec);
            if (!ec && age < std::chrono::minutes(1)) return false;
        }
        removeFile(lock);
    }
    return false;
}

void Recovery::release(const std::string& stem) {
    removeFile(pathOf(stem, ".lock"));
}

void Recovery::removeFiles(const std::string& stem) {
    removeFile(pathOf(stem, ".fld"));
    removeFile(pathOf(stem, ".info"));
    if (FieldCompanion* c = session_.companion()) c->fieldRemoved(pathOf(stem, ".fld"));
    release(stem);
}

bool Recovery::offerLeftovers() {
    for (const Leftover& l : leftovers()) {
        if (!claim(l.stem)) continue;
        const std::string copy = pathOf(l.stem, ".fld");
        // Only a copy that reads whole is offered.
        const auto bytes = readWholeFile(copy);
        Field check;
        clearField(check);
        if (!bytes || fieldTextKind(*bytes) != FieldFileKind::Current ||
            readFieldText(*bytes, check) != ReadStatus::Ok) {
            unreadable_.push_back(l.stem);
            release(l.stem);
            continue;
        }
        if (!session_.prompt().confirm(std::string(kProgramName) + " did not close normally. Recover the field " +
                                       l.name + " from " + recoveryTimeText(l.time) + "?")) {
            removeFiles(l.stem);
            continue;
        }
        bool opened = false;
        {
            // Unsaved, under the name it had: the next Save goes there.
            CommandScope scope(session_);
            opened = session_.openField(copy);
            if (opened) session_.FFileName = l.name;
        }
        if (!opened) {
            unreadable_.push_back(l.stem);
            release(l.stem);
            continue;
        }
        // The field is this run's work now: its own copy first, then the
        // old one goes. Should the copy fail, the old one stays for the
        // next start.
        changedSinceCopy_ = true;
        if (writeCopy(options_.now()))
            removeFiles(l.stem);
        else
            release(l.stem);
        return true;
    }
    return false;
}

}  // namespace tarnwick
