// Autosave and recovery: when the copy of an unsaved field is written, when
// it goes, and what a later start offers of the copies programs left.

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>

#include "core/files/field_file.h"
#include "core/session/recovery.h"
#include "core/session/session.h"
#include "support/scripted_prompt.h"

using namespace tarnwick;
using namespace tarnwick::test;
namespace fs = std::filesystem;
using Clock = Recovery::Clock;

namespace {

// Reference field that the cases copy into the work folder before opening it.
const std::string kSmall = TARNWICK_TEST_DATA "/reference/small-6x5.fld";
// Every program clock and tickAt offset counts from this instant, so the times of the copies are
// known in advance.
const Clock::time_point kStart = Clock::from_time_t(1800000000);  // 2027-01-15 08:00 UTC

// Reads the whole file in binary, so copies compare byte for byte, line endings included.
std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// The recovery folder of a test, emptied first.
fs::path testFolder(const std::string& extra = "") {
    // The name of the current case is part of the folder, so cases do not share files. extra gives
    // a second folder for the work files.
    const fs::path dir =
        fs::temp_directory_path() /
        ("tarnwick-recovery-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + extra);
    // Only removed, not created: Recovery must create the folder itself, which is what the
    // permission check relies on.
    fs::remove_all(dir);
    return dir;
}

// One program: a session, its prompt and its recovery, with a clock and a
// list of running processes the test sets.
struct Program {
    // Member order matters. s is built before recovery, which is handed s, and running is set
    // before recovery's lambdas can read it.
    ScriptedPrompt prompt;
    Session s{prompt};
    Clock::time_point now = kStart;
    std::set<long>* running;
    Recovery recovery;

    // The process check looks up the shared running set and the clock returns now, so a case
    // decides which programs are alive and what time it is. The lambdas capture this, so a Program
    // must not be copied or moved. pid and start together make the copy's name: 100 and 77 give
    // recovery-100-77.fld.
    Program(const fs::path& folder, long pid, std::set<long>& runningPids, long long start = 1)
        : running(&runningPids),
          recovery(s, {folder.string(), pid, start, [this](long p) { return running->count(p) > 0; },
                       [this] { return now; }}) {
        // Each program starts from an empty Untitled field.
        s.clearForNewField();
    }
    // Goes through finishEdit, the same path as an edit in the grid, so the edit counts as a
    // change.
    void type(int col, int row, const std::string& text) { s.finishEdit(col, row, text); }
    // The tick time is passed directly; now is left alone.
    bool tickAt(int seconds) { return recovery.tick(kStart + std::chrono::seconds(seconds)); }
};

struct Fixture {
    fs::path folder = testFolder();
    fs::path work = testFolder("-work");
    // 100 is the pid of the program under test in most cases, so it is alive.
    std::set<long> running{100};
    // Only the work folder is made; the recovery folder is left for Recovery to create.
    Fixture() { fs::create_directories(work); }
    ~Fixture() {
        fs::remove_all(folder);
        fs::remove_all(work);
    }
    std::string file(const std::string& name, const std::string& bytes = {}) const {
        const fs::path p = work / name;
        std::ofstream(p, std::ios::binary) << bytes;
        return p.string();
    }
    std::string smallCopy(const std::string& name) const {
        fs::copy_file(kSmall, work / name, fs::copy_options::overwrite_existing);
        return (work / name).string();
    }
    // The error_code overload gives an empty list when the folder does not exist, rather than
    // throwing.
    std::vector<std::string> files() const {
        std::vector<std::string> names;
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(folder, ec)) names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
};

}  // namespace

TEST(RecoveryFolder, ComesFromTheEnvironment) {
    struct Case {
        RecoveryEnvironment env;
        std::string folder;
    };
    // With the first flag false, an absolute XDG value is used, and otherwise home plus
    // .local/state. With it true, only the last value is used. When the needed value is missing,
    // the folder is empty.
    const Case cases[] = {
        {{false, "/state", "/home/u", ""}, "/state/tarnwick/recovery"},
        {{false, "", "/home/u", ""}, "/home/u/.local/state/tarnwick/recovery"},
        // A relative XDG value is not used.
        {{false, "state", "/home/u", ""}, "/home/u/.local/state/tarnwick/recovery"},
        {{false, "", "", ""}, ""},
        {{true, "/state", "/home/u", "C:/Users/u/AppData/Local"}, "C:/Users/u/AppData/Local/tarnwick/recovery"},
        {{true, "/state", "/home/u", ""}, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(recoveryFolder(c.env), c.folder) << c.env.xdgStateHome << c.env.home;
}

TEST(RecoveryProcess, ThisOneRunsAndANonsenseIdDoesNot) {
    EXPECT_TRUE(processRunning(currentProcessId()));
    // 0 and -1 are never taken for running processes.
    EXPECT_FALSE(processRunning(0));
    EXPECT_FALSE(processRunning(-1));
}

// The copy is written when the field changed since the last one and the
// last one is 30 s old; a saved field or no change writes nothing.
TEST(Autosave, WritesOnlyWhenChangedAndTheIntervalPassed) {
    enum Kind { Type, Tick, Save };
    struct Step {
        Kind kind;
        int seconds = 0;
        bool written = false;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
    };
    // Trace of the third case: a Type, then a tick at 0 writes. Another Type follows, but a tick
    // at 29 is under 30 s from the last copy and writes nothing. The tick at 30 writes.
    const Case cases[] = {
        {"nothing typed", {{Tick, 0, false}, {Tick, 60, false}}},
        {"first copy at the first tick", {{Type}, {Tick, 1, true}}},
        {"within 30 s of the last copy", {{Type}, {Tick, 0, true}, {Type}, {Tick, 29, false}, {Tick, 30, true}}},
        {"no change since the last copy", {{Type}, {Tick, 0, true}, {Tick, 30, false}, {Tick, 90, false}}},
        {"saved", {{Type}, {Save}, {Tick, 0, false}, {Tick, 60, false}}},
        {"typed after a save", {{Type}, {Save}, {Type}, {Tick, 0, true}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f;
        Program p(f.folder, 100, f.running);
        int row = 1;
        for (const Step& step : c.steps) {
            switch (step.kind) {
                case Type:
                    // Each Type fills three cells of a new row, so every Type is a real change and
                    // never repeats values already typed.
                    for (int col = 1; col <= 3; ++col) p.type(col, row, "100.5" + std::to_string(col));
                    ++row;
                    break;
                case Tick:
                    EXPECT_EQ(p.tickAt(step.seconds), step.written) << step.seconds;
                    break;
                case Save:
                    // The field is Untitled, so Save opens the file dialog, which takes this
                    // queued name.
                    p.prompt.files.push_back(f.work.string() + "/saved.fld");
                    ASSERT_TRUE(p.s.saveCommand());
                    break;
            }
        }
    }
}

TEST(Autosave, TheCopyIsTheFieldFileAndNamesTheField) {
    Fixture f;
    // pid 100 and start 77 fix the copy's name checked below.
    Program p(f.folder, 100, f.running, 77);
    ASSERT_TRUE(p.s.openFieldCommand(f.smallCopy("north.fld")));
    // An opened field is not copied until it changes.
    EXPECT_FALSE(p.tickAt(0));
    p.type(2, 2, "99.99");
    ASSERT_TRUE(p.tickAt(0));
    EXPECT_EQ(p.recovery.copyPath(), (f.folder / "recovery-100-77.fld").string());
    // Written by the same writer as Save.
    p.prompt.files.push_back(f.work.string() + "/saved.fld");
    // Read before Save, because Save removes the copy.
    const std::string copy = slurp(p.recovery.copyPath());
    ASSERT_TRUE(p.s.saveCommand());
    EXPECT_EQ(copy, slurp(f.work / "saved.fld"));
    EXPECT_FALSE(p.recovery.copyExists());
}

TEST(Autosave, ComesAtOnceAfterAnImport) {
    Fixture f;
    Program p(f.folder, 100, f.running);
    // The clock is moved into the interval of the tick at 0, so only the import, not a tick, can
    // explain a new copy.
    p.now = kStart + std::chrono::seconds(5);
    p.type(1, 1, "100.00");
    ASSERT_TRUE(p.tickAt(0));
    // Within the interval, but the import is new work.
    p.s.importSurveyFile(SurveyFormat::Xyz, f.file("b.xyz", "50,150,1\r\n150,150,2\r\n50,50,3\r\n150,50,4\r\n"));
    ASSERT_TRUE(p.recovery.copyExists());
    Field read;
    clearField(read);
    // Reading the copy back as a field file shows it was written whole.
    EXPECT_EQ(readFieldText(slurp(p.recovery.copyPath()), read), ReadStatus::Ok);
    EXPECT_EQ(read.Survey.text(1, 1), p.s.field.Survey.text(1, 1));
    // The next tick has nothing new and the interval restarted.
    EXPECT_FALSE(p.tickAt(20));
}

TEST(Autosave, TheFolderIsMadeForTheUserAlone) {
    Fixture f;
    // A missing folder two levels deep: Recovery creates both, and the inner one is checked.
    Program p(f.folder / "deeper", 100, f.running);
    p.type(1, 1, "100.00");
    ASSERT_TRUE(p.tickAt(0));
    // Masking with perms::all drops the set-id and sticky bits before the comparison.
    EXPECT_EQ(fs::status(f.folder / "deeper").permissions() & fs::perms::all, fs::perms::owner_all);
}

// Save, a clean exit, New with the changes discarded and Open after the
// save question was answered No all take the copy away; a command the user
// cancelled leaves it.
TEST(Autosave, TheCopyGoesWhenTheUnsavedFieldDoes) {
    struct Case {
        const char* name;
        std::function<void(Fixture&, Program&)> act;
        bool copyLeft;
    };
    const Case cases[] = {
        {"Save",
         [](Fixture& f, Program& p) {
             p.prompt.files.push_back(f.work.string() + "/kept.fld");
             EXPECT_TRUE(p.s.saveCommand());
         },
         false},
        {"Save cancelled", [](Fixture&, Program& p) { EXPECT_FALSE(p.s.saveCommand()); }, true},
        {"clean exit", [](Fixture&, Program& p) { p.recovery.cleanExit(); }, false},
        {"New, changes discarded",
         [](Fixture&, Program& p) {
             // No declines saving. The second answer decides whether the field is cleared, and
             // only Yes removes the copy; the not-cleared case answers No and keeps it.
             p.prompt.answers = {Answer::No, Answer::Yes};
             p.s.newField();
         },
         false},
        {"New, cancelled",
         [](Fixture&, Program& p) {
             p.prompt.answers = {Answer::Cancel};
             p.s.newField();
         },
         true},
        {"New, not cleared",
         [](Fixture&, Program& p) {
             p.prompt.answers = {Answer::No, Answer::No};
             p.s.newField();
         },
         true},
        {"Open after No",
         [](Fixture& f, Program& p) {
             p.prompt.answers = {Answer::No};
             p.prompt.files.push_back(f.smallCopy("other.fld"));
             EXPECT_TRUE(p.s.openCommand());
         },
         false},
        {"undone back to the saved field",
         [](Fixture& f, Program& p) {
             p.prompt.files.push_back(f.work.string() + "/kept.fld");
             EXPECT_TRUE(p.s.saveCommand());
             p.type(1, 3, "99.00");
             ASSERT_TRUE(p.tickAt(100));
             p.s.undoCommand();
         },
         false},
        {"Open of a file that does not read",
         [](Fixture& f, Program& p) {
             p.prompt.answers = {Answer::No};
             // The file does not read, so Open fails after No and the unsaved field stays, with
             // its copy.
             p.prompt.files.push_back(f.file("bad.fld", "TW200\r\nnonsense\r\n"));
             EXPECT_FALSE(p.s.openCommand());
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f;
        Program p(f.folder, 100, f.running);
        // Six cells typed and a tick at 0, so every case starts with a copy and its side file in
        // place.
        for (int i = 0; i < 6; ++i) p.type(i % 3 + 1, i / 3 + 1, "100.0" + std::to_string(i));
        ASSERT_TRUE(p.tickAt(0));
        c.act(f, p);
        EXPECT_EQ(p.recovery.copyExists(), c.copyLeft);
        // The side file follows the copy.
        EXPECT_EQ(fs::exists(p.recovery.infoPath()), c.copyLeft);
    }
}

// A copy is offered only when its program is gone; Yes opens it unsaved
// under the name it had, No deletes it.
TEST(Recovery, OffersTheCopyOfAProgramThatDied) {
    ::setenv("TZ", "UTC", 1);
    ::tzset();
    struct Case {
        const char* name;
        bool otherRunning;
        Answer answer;
        bool asked;
        bool recovered;
        bool copyLeft;
    };
    const Case cases[] = {
        {"live program", true, Answer::Yes, false, false, true},
        {"dead program, Yes", false, Answer::Yes, true, true, false},
        {"dead program, No", false, Answer::No, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f;
        // 200 is the program that leaves a copy; 100 is the one that starts afterwards.
        f.running = {100, 200};
        const std::string named = f.smallCopy("south.fld");
        std::string typed;
        std::string oldCopy;
        {
            // The scope ends the old program without cleanExit, and its copy is named from pid 200
            // and start 9.
            Program old(f.folder, 200, f.running, 9);
            ASSERT_TRUE(old.s.openFieldCommand(named));
            old.type(3, 2, "98.76");
            ASSERT_TRUE(old.tickAt(0));
            oldCopy = old.recovery.copyPath();
            typed = old.s.field.Survey.text(3, 2);
            // The program ends without cleanExit: its copy stays.
        }
        // Taking 200 out of the set makes the old program count as dead.
        if (!c.otherRunning) f.running.erase(200);
        Program p(f.folder, 100, f.running, 10);
        p.prompt.answers = {c.answer};
        // The clock is three minutes on, yet the question names the time the copy was written.
        p.now = kStart + std::chrono::minutes(3);
        // Returns true only when a copy was loaded into the session.
        EXPECT_EQ(p.recovery.offerLeftovers(), c.recovered);
        const std::vector<std::string> asked =
            c.asked ? std::vector<std::string>{"question: Tarnwick did not close normally. Recover the field " + named +
                                               " from 2027-01-15 08:00?"}
                    : std::vector<std::string>{};
        EXPECT_EQ(p.prompt.messages, asked);
        EXPECT_EQ(fs::exists(oldCopy), c.copyLeft);
        // In every case no claim file is left for the old copy.
        EXPECT_FALSE(fs::exists(f.folder / "recovery-200-9.lock"));
        if (c.recovered) {
            EXPECT_EQ(p.s.FFileName, named);
            EXPECT_FALSE(p.s.FieldSaved);
            EXPECT_EQ(p.s.field.Survey.text(3, 2), typed);
            // Now this run's copy, written at once.
            EXPECT_TRUE(p.recovery.copyExists());
            // The next Save proposes the field's own name.
            p.prompt.files.push_back(named);
            EXPECT_TRUE(p.s.saveCommand());
            // fileChoices records each save dialog; the last one must propose the recovered name,
            // not Untitled.
            ASSERT_FALSE(p.prompt.fileChoices.empty());
            EXPECT_EQ(p.prompt.fileChoices.back().proposedName, named);
            EXPECT_FALSE(p.recovery.copyExists());
        } else {
            EXPECT_EQ(p.s.FFileName, "Untitled");
        }
        // Nothing is offered twice.
        p.prompt.messages.clear();
        // A recovered or declined copy is deleted, and the live program's copy is still passed by,
        // so the second call asks nothing.
        EXPECT_FALSE(p.recovery.offerLeftovers());
        EXPECT_TRUE(p.prompt.messages.empty());
    }
}

TEST(Recovery, SeveralCopiesComeNewestFirstAndAnUntitledFieldIsNamedSo) {
    ::setenv("TZ", "UTC", 1);
    ::tzset();
    Fixture f;
    f.running = {100, 201, 202};
    for (long pid : {201L, 202L}) {
        Program old(f.folder, pid, f.running);
        // 202 writes one hour after 201, so its copy is the newer and is asked about first.
        old.now = kStart + std::chrono::hours(pid == 202 ? 2 : 1);
        old.type(1, 1, "100.00");
        ASSERT_TRUE(old.recovery.tick(old.now));
    }
    f.running = {100};
    // Both programs are dead now, so both copies are offered. Neither is recovered, and both
    // copies and their side files are gone afterwards.
    Program p(f.folder, 100, f.running, 2);
    EXPECT_FALSE(p.recovery.offerLeftovers());
    EXPECT_EQ(p.prompt.messages,
              (std::vector<std::string>{
                  "question: Tarnwick did not close normally. Recover the field Untitled from 2027-01-15 10:00?",
                  "question: Tarnwick did not close normally. Recover the field Untitled from 2027-01-15 09:00?"}));
    EXPECT_TRUE(f.files().empty());
}

TEST(Recovery, ACopyThatDoesNotReadIsLeftAlone) {
    Fixture f;
    fs::create_directories(f.folder);
    // The copy and its side file are written by hand, and the copy is cut short, so it does not
    // read.
    std::ofstream(f.folder / "recovery-300-5.fld", std::ios::binary) << "TW200\r\nbroken";
    std::ofstream(f.folder / "recovery-300-5.info", std::ios::binary) << "1800000000\nwest.fld\n";
    // Not a copy of this program at all.
    std::ofstream(f.folder / "notes.fld", std::ios::binary) << "TW200\r\n";
    Program p(f.folder, 100, f.running);
    // Called twice: a copy that fails to read is neither offered nor deleted, and it stays silent
    // on the second call as well.
    EXPECT_FALSE(p.recovery.offerLeftovers());
    EXPECT_FALSE(p.recovery.offerLeftovers());
    EXPECT_TRUE(p.prompt.messages.empty());
    // All three files stay, including the one that matches no copy name.
    EXPECT_EQ(f.files(), (std::vector<std::string>{"notes.fld", "recovery-300-5.fld", "recovery-300-5.info"}));
    EXPECT_EQ(p.s.FFileName, "Untitled");
}

// A program looking at a leftover claims it: while that program runs,
// another one starting at the same time passes it by; a claim left by a
// program that died is taken over.
TEST(Recovery, AClaimedCopyIsOfferedByOneProgramOnly) {
    struct Case {
        long holder;
        bool asked;
    };
    // The claim's holder is 150, which is in the running set, or 151, which is not, so only a
    // claim by 151 may be taken over.
    for (const Case c : {Case{150, false}, Case{151, true}}) {
        SCOPED_TRACE(c.holder);
        Fixture f;
        f.running = {100, 150, 400};
        {
            Program old(f.folder, 400, f.running);
            old.type(1, 1, "100.00");
            ASSERT_TRUE(old.tickAt(0));
        }
        f.running.erase(400);
        // The claim is written after the old program ended, naming the holder of the case.
        std::ofstream(f.folder / ("recovery-400-1.lock")) << c.holder << "\n";
        Program p(f.folder, 100, f.running, 2);
        p.recovery.offerLeftovers();
        EXPECT_EQ(p.prompt.messages.size(), c.asked ? 1u : 0u);
        // The copy is left only when this program passed it by because another program held the
        // claim.
        EXPECT_EQ(fs::exists(f.folder / "recovery-400-1.fld"), !c.asked);
    }
}
