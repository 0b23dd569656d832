#pragma once
// Autosave and recovery: while the field has unsaved changes, a copy of it
// (a plain field file) goes to the recovery folder at most every 30 s, and
// at once after an import. Save, New with the changes discarded, Open and a
// clean exit remove it. At the next start, a copy whose program no longer
// runs is offered back.
//
// Each running program owns its copies: they are named after its process
// id and start time ("recovery-<pid>-<start>.fld", the field's name and the
// time of the copy beside it in "<same>.info"), and a copy is only offered
// when its process is gone. A program looking at a leftover claims it first
// with "<same>.lock", so two programs starting at once never both take it.

#include <chrono>
#include <ctime>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/session/changes.h"

namespace tarnwick {

class Session;

// Where the environment puts the recovery folder.
struct RecoveryEnvironment {
    bool windows = false;
    std::string xdgStateHome;  // $XDG_STATE_HOME
    std::string home;          // $HOME
    std::string localAppData;  // Windows: the local application data folder
};

// "$XDG_STATE_HOME/tarnwick/recovery" (an empty or relative value is
// ignored, as the XDG rules say), else "$HOME/.local/state/tarnwick/recovery";
// on Windows "<local application data>/tarnwick/recovery". Empty when the
// environment names no place: the program then keeps no copies.
std::string recoveryFolder(const RecoveryEnvironment& env);

// Whether process `pid` still runs (a process of another user counts).
bool processRunning(long pid);
// This process's id.
long currentProcessId();

// "2026-12-13 01:30" in local time.
std::string recoveryTimeText(std::time_t t);

inline constexpr std::chrono::seconds kAutosaveInterval{30};

class Recovery : public SessionListener {
public:
    using Clock = std::chrono::system_clock;
    struct Options {
        std::string folder;
        long pid = currentProcessId();
        // With the pid, names this run's copies.
        long long startId = Clock::now().time_since_epoch() / std::chrono::milliseconds(1);
        std::function<bool(long)> running = processRunning;
        std::function<Clock::time_point()> now = [] { return Clock::now(); };
    };

    // Listens to the session from here on.
    Recovery(Session& session, Options options);
    ~Recovery() override;
    Recovery(const Recovery&) = delete;
    Recovery& operator=(const Recovery&) = delete;

    // The GUI's timer: writes the copy when the field changed since the
    // last one and the last one is kAutosaveInterval old. True when a copy
    // was written.
    bool tick(Clock::time_point now);
    // The program ends normally: its copy goes.
    void cleanExit();
    // At start: offers the copies of programs that did not end, newest
    // first. Yes opens one as an unsaved field under its own name (and ends
    // the questions; the others stay for the next start), No deletes it. A
    // copy that does not read stays where it is and is not offered again
    // in this run. True when a field was recovered.
    bool offerLeftovers();

    // This run's copy and its side file.
    std::string copyPath() const;
    std::string infoPath() const;
    bool copyExists() const;

    void changed(const Changes& c) override;

private:
    struct Leftover {
        std::string stem;  // "recovery-<pid>-<start>"
        long pid = 0;
        std::string name;
        std::time_t time = 0;
    };
    std::vector<Leftover> leftovers() const;
    bool claim(const std::string& stem);
    void release(const std::string& stem);
    void removeFiles(const std::string& stem);
    bool writeCopy(Clock::time_point now);
    void removeCopy();
    std::string pathOf(const std::string& stem, const char* extension) const;

    Session& session_;
    Options options_;
    std::string stem_;
    bool changedSinceCopy_ = false;
    std::optional<Clock::time_point> lastCopy_;
    std::vector<std::string> unreadable_;  // stems left alone in this run
};

}  // namespace tarnwick
