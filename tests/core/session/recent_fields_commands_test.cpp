// File > "Recent Fields": Open and Save keep the list, choosing an entry
// opens it or takes out a file that is gone, and the list reaches the
// settings file only when it changed.

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>

#include "core/base/number_format.h"
#include "core/session/session.h"
#include "support/memory_store.h"
#include "support/scripted_prompt.h"

using namespace tarnwick;
using namespace tarnwick::test;
namespace fs = std::filesystem;

namespace {

using Paths = std::vector<std::string>;

const std::string kSmall = TARNWICK_TEST_DATA "/reference/small-6x5.fld";

struct Fixture {
    ScriptedPrompt prompt;
    MemoryStore store;
    Session s{prompt};
    fs::path dir;
    Fixture() {
        dir = fs::temp_directory_path() /
              ("tarnwick-recent-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        s.setRecentFieldsStore(&store);
    }
    ~Fixture() { fs::remove_all(dir); }
    std::string file(const std::string& name) const { return (dir / name).generic_string(); }
    // A copy of a small field under `name`.
    std::string field(const std::string& name) const {
        fs::copy_file(kSmall, file(name), fs::copy_options::overwrite_existing);
        return file(name);
    }
    Paths stored() const {
        Paths p;
        for (int i = 1; i <= 8; ++i) {
            const std::string v = store.value("Recent", "File" + std::to_string(i)).value_or("");
            if (!v.empty()) p.push_back(v);
        }
        return p;
    }
    void typeUnsaved(int stations) {
        for (int i = 0; i < stations; ++i) s.field.Survey.setText(i % 3 + 1, i / 3 + 1, formatFixed(90.0 + i * 0.1, 2));
        s.recalculate();
        s.FieldSaved = false;
    }
};

struct RecentListener : SessionListener {
    int recent = 0;
    void changed(const Changes& c) override { recent += c.recent ? 1 : 0; }
};

}  // namespace

// Each step of a user's work, and the list (and settings file) after it.
TEST(RecentFieldsCommands, OpenAndSaveKeepTheList) {
    Fixture f;
    const std::string a = f.field("a.fld");
    const std::string b = f.field("b.fld");
    fs::create_directories(f.dir / "sub");
    fs::create_symlink(f.dir / "a.fld", f.dir / "link-to-a.fld");
    RecentListener listener;
    f.s.addListener(&listener);
    struct Step {
        const char* what;
        std::function<bool(Fixture&)> run;
        bool ok;
        Paths expected;  // names relative to the fixture's folder
    };
    const Step steps[] = {
        {"open from the dialog",
         [&](Fixture& x) {
             x.prompt.files = {a};
             return x.s.openCommand();
         },
         true,
         {"a.fld"}},
        {"open by name", [&](Fixture& x) { return x.s.openFieldCommand(b); }, true, {"b.fld", "a.fld"}},
        {"the same file under a longer name",
         [&](Fixture& x) { return x.s.openFieldCommand(x.file("sub/../a.fld")); },
         true,
         {"a.fld", "b.fld"}},
        {"save as",
         [&](Fixture& x) {
             x.prompt.files = {x.file("c.fld")};
             return x.s.saveAsCommand();
         },
         true,
         {"c.fld", "a.fld", "b.fld"}},
        {"save under the same name changes nothing",
         [&](Fixture& x) {
             x.prompt.files = {x.file("c.fld")};
             return x.s.saveCommand();
         },
         true,
         {"c.fld", "a.fld", "b.fld"}},
        {"a file that is not a field file",
         [&](Fixture& x) {
             std::ofstream(x.file("notes.fld")) << "shopping list\n";
             return x.s.openFieldCommand(x.file("notes.fld"));
         },
         false,
         {"c.fld", "a.fld", "b.fld"}},
        {"a file that is not there",
         [&](Fixture& x) { return x.s.openFieldCommand(x.file("none.fld")); },
         false,
         {"c.fld", "a.fld", "b.fld"}},
        {"save dialog cancelled", [&](Fixture& x) { return x.s.saveAsCommand(); }, false, {"c.fld", "a.fld", "b.fld"}},
        {"save that cannot be written",
         [&](Fixture& x) {
             x.prompt.files = {x.file("no-folder/d.fld")};
             return x.s.saveAsCommand();
         },
         false,
         {"c.fld", "a.fld", "b.fld"}},
        {"another name of a file in the list (a link)",
         [&](Fixture& x) { return x.s.openFieldCommand(x.file("link-to-a.fld")); },
         true,
         {"link-to-a.fld", "c.fld", "b.fld"}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        const int writes = f.store.writes;
        const int notices = listener.recent;
        const Paths before = f.s.recentFields.paths();
        f.prompt.messages.clear();
        EXPECT_EQ(step.run(f), step.ok);
        Paths expected;
        for (const std::string& name : step.expected) expected.push_back(f.file(name));
        EXPECT_EQ(f.s.recentFields.paths(), expected);
        EXPECT_EQ(f.stored(), expected);
        const bool changed = expected != before;
        EXPECT_EQ(f.store.writes, writes + (changed ? 1 : 0));
        EXPECT_EQ(listener.recent, notices + (changed ? 1 : 0));
    }
    f.s.removeListener(&listener);
}

// A settings file without the section stays as it was while nothing is
// opened or saved: typing, New, a failed Open and a cancelled Save write
// nothing.
TEST(RecentFieldsCommands, NothingWrittenWithoutAnOpenOrSave) {
    Fixture f;
    f.typeUnsaved(6);
    f.s.finishEdit(2, 2, "101.00");
    f.prompt.answers = {Answer::No, Answer::Yes};
    f.s.newField();
    EXPECT_FALSE(f.s.openFieldCommand(f.file("none.fld")));
    EXPECT_FALSE(f.s.openCommand());
    EXPECT_FALSE(f.s.saveAsCommand());
    EXPECT_EQ(f.store.writes, 0);
    EXPECT_TRUE(f.store.values.empty());
    EXPECT_TRUE(f.s.recentFields.empty());
}

TEST(RecentFieldsCommands, ChosenFileThatIsGoneIsTakenOutWithAMessage) {
    Fixture f;
    const std::string kept = f.field("kept.fld");
    const std::string gone = f.field("gone.fld");
    ASSERT_TRUE(f.s.openFieldCommand(kept));
    ASSERT_TRUE(f.s.openFieldCommand(gone));
    fs::remove(gone);
    // Unsaved changes: no save question comes, as nothing will replace them.
    f.s.clearForNewField();
    f.typeUnsaved(9);

    const auto items = f.s.recentFieldItems();
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].caption, "1 gone.fld");
    EXPECT_TRUE(items[0].missing);
    EXPECT_EQ(items[1].caption, "2 kept.fld");
    EXPECT_FALSE(items[1].missing);

    f.prompt.messages.clear();
    EXPECT_FALSE(f.s.openRecentCommand(0));
    EXPECT_EQ(f.prompt.messages, Paths{"warning: The field file " + gone +
                                       " no longer exists. It was removed from the list of recent fields."});
    EXPECT_EQ(f.s.recentFields.paths(), Paths{kept});
    EXPECT_EQ(f.stored(), Paths{kept});
    EXPECT_EQ(f.s.field.NumStations, 9);
    EXPECT_FALSE(f.s.FieldSaved);

    // Beyond the list: nothing happens.
    f.prompt.messages.clear();
    EXPECT_FALSE(f.s.openRecentCommand(1));
    EXPECT_TRUE(f.prompt.messages.empty());
    EXPECT_EQ(f.s.field.NumStations, 9);
}

// Choosing an entry is Open with a known name: over unsaved changes it asks
// first, and Cancel, or a save that did not happen, keeps the field.
TEST(RecentFieldsCommands, ChosenFileOpensAfterTheSaveQuestion) {
    struct Case {
        const char* what;
        std::deque<Answer> answers;
        std::deque<std::string> files;  // save dialog
        bool opened;
    };
    const Case cases[] = {
        {"cancel", {Answer::Cancel}, {}, false},
        {"no", {Answer::No}, {}, true},
        {"yes, saved", {Answer::Yes}, {"typed.fld"}, true},
        {"yes, save dialog cancelled", {Answer::Yes}, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fixture f;
        const std::string target = f.field("target.fld");
        ASSERT_TRUE(f.s.openFieldCommand(target));
        f.s.clearForNewField();
        f.typeUnsaved(6);
        f.prompt.messages.clear();
        f.prompt.answers = c.answers;
        for (const std::string& name : c.files) f.prompt.files.push_back(f.file(name));

        EXPECT_EQ(f.s.openRecentCommand(0), c.opened);
        EXPECT_EQ(f.prompt.messages.front(), "question: Save Data Before Closing?");
        EXPECT_EQ(f.s.field.NumStations, c.opened ? 30 : 6);
        EXPECT_EQ(f.s.FFileName, c.opened ? target : c.files.empty() ? "Untitled" : f.file(c.files.front()));
        if (!c.files.empty()) {
            EXPECT_TRUE(fs::exists(f.file(c.files.front())));
            // The field saved on the way is in the list too, below the one opened.
            EXPECT_EQ(f.s.recentFields.paths(), (Paths{target, f.file(c.files.front())}));
        } else {
            EXPECT_EQ(f.s.recentFields.paths(), Paths{target});
        }
    }

    // A saved field is replaced without a question.
    Fixture f;
    const std::string first = f.field("first.fld");
    const std::string second = f.field("second.fld");
    ASSERT_TRUE(f.s.openFieldCommand(first));
    ASSERT_TRUE(f.s.openFieldCommand(second));
    f.prompt.files = {second};
    ASSERT_TRUE(f.s.saveCommand());
    f.prompt.messages.clear();
    EXPECT_TRUE(f.s.openRecentCommand(1));
    EXPECT_TRUE(f.prompt.messages.empty());
    EXPECT_EQ(f.s.FFileName, first);
    EXPECT_EQ(f.s.recentFields.paths(), (Paths{first, second}));
}

// Two copies of the program share the settings file: neither wipes out the
// entries the other one added.
TEST(RecentFieldsCommands, TwoProgramsKeepEachOthersEntries) {
    Fixture f;
    ScriptedPrompt otherPrompt;
    Session other(otherPrompt);
    other.setRecentFieldsStore(&f.store);
    const std::string x = f.field("x.fld");
    const std::string y = f.field("y.fld");
    const std::string z = f.field("z.fld");
    ASSERT_TRUE(f.s.openFieldCommand(x));
    ASSERT_TRUE(other.openFieldCommand(y));
    ASSERT_TRUE(f.s.openFieldCommand(z));
    EXPECT_EQ(f.stored(), (Paths{z, y, x}));
    EXPECT_EQ(f.s.recentFields.paths(), (Paths{z, y, x}));
}

// The settings file cannot be written: Open and Save go on without a
// message, the list lives on in the session and is written whole once the
// file can be written again.
TEST(RecentFieldsCommands, SettingsFileThatCannotBeWrittenStopsNothing) {
    Fixture f;
    const std::string a = f.field("a.fld");
    const std::string b = f.field("b.fld");
    f.store.failWrites = true;
    ASSERT_TRUE(f.s.openFieldCommand(a));
    ASSERT_TRUE(f.s.openFieldCommand(b));
    EXPECT_TRUE(f.prompt.messages.empty());
    EXPECT_EQ(f.s.recentFields.paths(), (Paths{b, a}));
    EXPECT_TRUE(f.stored().empty());

    f.store.failWrites = false;
    f.prompt.files = {f.file("c.fld")};
    ASSERT_TRUE(f.s.saveAsCommand());
    EXPECT_EQ(f.stored(), (Paths{f.file("c.fld"), b, a}));
}

// At start the list is the one the settings file keeps.
TEST(RecentFieldsCommands, ListTakenFromTheStoreAtStart) {
    ScriptedPrompt prompt;
    MemoryStore store;
    store.values[{"Recent", "File1"}] = "/f/one.fld";
    store.values[{"Recent", "File2"}] = "/f/two\n.fld";
    store.values[{"Recent", "File3"}] = "/f/three.fld";
    Session s(prompt);
    s.setRecentFieldsStore(&store);
    EXPECT_EQ(s.recentFields.paths(), (Paths{"/f/one.fld", "/f/three.fld"}));
    EXPECT_EQ(store.writes, 0);
}
