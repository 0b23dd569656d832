// Undo and redo: every command that changes the field file is one step, and
// undoing it gives back the very file and design that were there before.

#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/base/number_format.h"
#include "core/files/field_file.h"
#include "core/session/design_report.h"
#include "core/session/design_tools.h"
#include "core/session/field_tools.h"
#include "core/session/laser_commands.h"
#include "core/session/session.h"
#include "support/scripted_prompt.h"

using namespace tarnwick;
using namespace tarnwick::test;
namespace fs = std::filesystem;

namespace {

const std::string kData = TARNWICK_TEST_DATA;

// A serial port that lists two names, returns std::nullopt from open for any name, and does
// nothing on close. The laser case asserts laserStartStop succeeds with it.
struct NoPort : SerialPort {
    std::vector<std::string> availablePorts() override { return {"/dev/ttyS0", "/dev/ttyUSB0"}; }
    std::optional<std::string> open(const std::string&, const SerialLineSettings&) override { return std::nullopt; }
    void close() override {}
};

struct Fixture {
    ScriptedPrompt prompt;
    Session s{prompt};
    NoPort port;
    Fixture() {
        // The port is attached before any laser command runs.
        s.laser.port = &port;
        applySettings(s, Settings{});
        EXPECT_TRUE(s.openField(kData + "/reference/three-sectors-40x30.fld"));
        // Best fit is turned off so the "Use Best Fit Slopes" case is a real change to the file.
        s.useBestFitSlopes = false;
    }
    // What Save would write now.
    std::string file() {
        // A copy is scanned so that building the text leaves the session's field as it was.
        Field f = s.field;
        fieldScan(f);
        return fieldFileText(f);
    }
    // The file and every figure and grid the design shows.
    std::string state() { return file() + designJson(s) + s.panel.colSlope + s.panel.rowSlope + s.panel.ratio; }
};

// run is the command under test. prepare runs before the "before" state is taken, e.g. Enter first
// empties (12,30) so that repeating 100.50 there changes the file.
struct Case {
    const char* name;
    const char* what;  // "Undo <what>"
    std::function<void(Fixture&)> run;
    std::function<void(Fixture&)> prepare = {};  // before the state undo goes back to
};

// The first line where two texts differ, to keep a failure readable.
std::string firstDifference(const std::string& a, const std::string& b) {
    // at is the first differing byte, or the shorter length. from is the start of that line in a.
    // Up to 60 bytes past the difference are shown from each text. Example: "ab\ncd" vs "ab\nce"
    // gives at 4, from 3, showing "cd" vs "ce"; substr clamps at the end.
    std::size_t at = 0;
    while (at < a.size() && at < b.size() && a[at] == b[at]) ++at;
    const std::size_t from = a.rfind('\n', at) == std::string::npos ? 0 : a.rfind('\n', at) + 1;
    return "at byte " + std::to_string(at) + ": \"" + a.substr(from, at - from + 60) + "\" vs \"" +
           b.substr(from, at - from + 60) + "\"";
}
// Each argument is evaluated once into a local, and do/while(0) keeps the macro a single statement
// after an if.
#define EXPECT_SAME(a, b)                                 \
    do {                                                  \
        const std::string x_ = (a), y_ = (b);             \
        EXPECT_TRUE(x_ == y_) << firstDifference(x_, y_); \
    } while (0)

const std::vector<Case>& cases() {
    // The table is built once and shared by every use of cases().
    static const std::vector<Case> table = {
        {"typed reading", "Typing", [](Fixture& f) { f.s.finishEdit(3, 4, "101.23"); }},
        {"emptied reading", "Typing",
         [](Fixture& f) {
             f.s.finishEdit(5, 4, "-");
             f.s.recalculate();
         }},
        {"Enter repeats the last reading", "Enter",
         [](Fixture& f) {
             // pressEnter writes LastValue into the current station; prepare has emptied (12,30)
             // beforehand.
             f.s.LastValue = "100.50";
             f.s.current = {12, 30};
             f.s.pressEnter();
         },
         [](Fixture& f) {
             f.s.finishEdit(12, 30, "-");
             f.s.recalculate();
         }},
        {"paste", "Paste",
         [](Fixture& f) {
             f.s.pasteCells("101.5\t101.6\n101.7\t99.2", {5, 6});
         }},
        {"cut", "Cut",
         [](Fixture& f) {
             f.prompt.answers = {Answer::Yes};  // the sectors go too
             f.s.cutCells({2, 2, 4, 5});
         }},
        {"Delete key", "Delete",
         [](Fixture& f) {
             f.s.current = {7, 7};
             f.s.pressDelete();
         }},
        {"insert row", "Insert Row",
         [](Fixture& f) {
             f.s.current = {1, 10};
             f.s.insertRow();
         }},
        {"insert column", "Insert Column",
         [](Fixture& f) {
             f.s.current = {10, 1};
             f.s.insertCol();
         }},
        {"delete row", "Delete Row",
         [](Fixture& f) {
             f.s.current = {1, 5};
             f.s.deleteRow();
         }},
        {"delete column", "Delete Column",
         [](Fixture& f) {
             f.s.current = {6, 1};
             f.s.deleteCol();
         }},
        {"convert data type", "Convert Data Type",
         [](Fixture& f) {
             // The form handler sets the benchmark and returns true to accept it.
             f.prompt.onConvertData = [](ConvertDataForm& form) {
                 form.benchMark = 105;
                 return true;
             };
             convertDataType(f.s);
         }},
        {"laser survey adjustment", "Laser Survey Adjustment",
         [](Fixture& f) {
             f.prompt.onLaserAdjustment = [](LaserAdjustmentForm& form) {
                 form.rowSlope = 0.1;
                 form.colSlope = -0.2;
                 return true;
             };
             adjustLaserSurvey(f.s);
         }},
        {"laser reading recorded", "Laser Reading",
         [](Fixture& f) {
             ASSERT_TRUE(laserStartStop(f.s));
             // The received reading goes to the current station on Enter. The test stops the laser
             // after run, which recalculates.
             laserReceived(f.s, "+9876\r\n", {});
             f.s.current = {2, 2};
             f.s.pressEnter();
         }},
        {"import", "Import",
         [](Fixture& f) {
             f.prompt.answers = {Answer::Yes, Answer::No};
             f.prompt.files = {kData + "/reference/exchange/holes-6x5.xyz"};
             f.s.importCommand(SurveyFormat::Xyz);
         }},
        {"New", "New",
         [](Fixture& f) {
             f.prompt.answers = {Answer::No, Answer::Yes};
             f.s.newField();
         }},
        {"sector added", "Set Sector Slope",
         [](Fixture& f) {
             f.s.selection = {1, 30, 40, 30};
             f.prompt.onSectorSlope = [](SectorSlopeForm& form) {
                 form.ratio = 1.3;
                 form.colSlope = 0.05;
                 return true;
             };
             f.s.setSectorSlope();
         }},
        {"sector edited", "Set Sector Slope",
         [](Fixture& f) {
             // A one-cell selection with the remembered station at (3,24) opens the form on that
             // station, and only importExport is changed.
             f.s.selection = {3, 24, 3, 24};
             f.s.remembered = {3, 24};
             f.prompt.onSectorSlope = [](SectorSlopeForm& form) {
                 form.importExport = 500;
                 return true;
             };
             f.s.setSectorSlope();
         }},
        {"sector deleted", "Delete Sector",
         [](Fixture& f) {
             f.s.remembered = {3, 28};
             f.prompt.answers = {Answer::Yes};
             f.s.deleteSector();
         }},
        {"all sectors cleared", "Clear All Sectors",
         [](Fixture& f) {
             f.prompt.answers = {Answer::Yes};
             f.s.clearAllSectorsCommand();
         }},
        {"partial station", "Partial Station",
         [](Fixture& f) {
             f.s.selection = {8, 8, 9, 9};
             f.s.remembered = {8, 8};
             f.prompt.onPartialStation = [](PartialStationForm& form) {
                 form.percent = 40;
                 return true;
             };
             f.s.setPartialStation();
         }},
        {"forced elevation", "Final Elevation",
         [](Fixture& f) {
             f.s.remembered = {10, 10};
             f.s.forceElevation(100.5);
         }},
        {"blend box", "Blend", [](Fixture& f) { f.s.clickBlendBox(true, true); }},
        {"design box value", "Design Value",
         [](Fixture& f) {
             // The box is entered with its current text and left with "1.40", so the new ratio is
             // taken on leaving.
             f.s.enterDesignBox(DesignBox::Ratio, f.s.panel.ratio);
             f.s.leaveDesignBox(DesignBox::Ratio, "1.40");
         }},
        {"slope stepper", "Slope Step",
         [](Fixture& f) { f.s.stepSlope(DesignBox::ColSlope, true, f.s.panel.colSlope); }},
        {"Use Best Fit Slopes", "Use Best Fit Slopes", [](Fixture& f) { f.s.setUseBestFitSlopes(true); }},
        {"Minimize Yardage", "Minimize Yardage", [](Fixture& f) { minimizeYardage(f.s, {}); }},
        {"preferences", "Preferences",
         [](Fixture& f) {
             // The handler returns nothing, and both changes are ones the field file keeps.
             f.prompt.onPreferences = [](Preferences& p) {
                 p.RodReadings = true;
                 p.rowSpacingText = "50";
             };
             f.s.preferencesCommand(nullptr);
         }},
    };
    return table;
}

}  // namespace

TEST(History, UndoGivesBackTheFileAndDesignOfEveryCommand) {
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.name);
        Fixture f;
        if (c.prepare) c.prepare(f);
        const std::string before = f.state();
        const std::string fileBefore = f.file();
        c.run(f);
        if (f.s.laser.portOpen) laserStartStop(f.s);  // Stop: recalculated, as the survey ends
        const std::string after = f.state();
        // Every case must change the saved file, otherwise undoing it would prove nothing about
        // the file.
        ASSERT_NE(f.file(), fileBefore) << "the command changed nothing the file keeps";
        ASSERT_TRUE(f.s.history().canUndo());
        // The undo caption names the command, and after undoing, the redo caption names it too.
        EXPECT_EQ(f.s.undoCaption(), std::string("Undo ") + c.what);

        f.s.undoCommand();
        // Both the file alone and the full design state must match, so the design is restored as
        // well as the file.
        EXPECT_SAME(f.file(), fileBefore);
        EXPECT_SAME(f.state(), before);
        EXPECT_EQ(f.s.redoCaption(), std::string("Redo ") + c.what);

        f.s.redoCommand();
        // Redo must reach exactly the state recorded after the command, including the recalculated
        // design.
        EXPECT_SAME(f.state(), after);
        EXPECT_EQ(f.s.undoCaption(), std::string("Undo ") + c.what);
    }
}

TEST(History, ANewCommandAfterUndoDropsTheRedoSteps) {
    Fixture f;
    const std::string a1 = f.s.field.Survey.text(1, 1), b1 = f.s.field.Survey.text(2, 1);
    f.s.finishEdit(1, 1, "101.00");
    f.s.finishEdit(2, 1, "102.00");
    f.s.undoCommand();
    EXPECT_TRUE(f.s.history().canRedo());
    // A new edit after an undo drops the pending redo step, and the redo caption falls back to a
    // bare "Redo".
    f.s.finishEdit(3, 1, "103.00");
    EXPECT_FALSE(f.s.history().canRedo());
    EXPECT_EQ(f.s.redoCaption(), "Redo");
    // Two undos go back through both remaining edits to the opened readings.
    f.s.undoCommand();
    f.s.undoCommand();
    EXPECT_FALSE(f.s.history().canUndo());
    EXPECT_EQ(f.s.undoCaption(), "Undo");
    EXPECT_EQ(f.s.field.Survey.text(1, 1), a1);
    EXPECT_EQ(f.s.field.Survey.text(2, 1), b1);
    f.s.undoCommand();  // nothing left: nothing happens
    EXPECT_FALSE(f.s.history().canUndo());
}

TEST(History, CommandsThatKeepTheFileTakeNoStep) {
    Fixture f;
    f.s.leftClick(4, 4);
    f.s.copyCells({1, 1, 3, 3});
    f.s.setView(DesignView::Sector);
    f.s.selectDesignTab(2);
    // Retyping the same reading, moving, copying, switching the view or the tab and recalculating
    // leave the file as it was, so none of them takes a step.
    f.s.finishEdit(3, 3, f.s.field.Survey.text(3, 3));  // the same reading again
    f.s.recalculate();
    EXPECT_FALSE(f.s.history().canUndo());
}

TEST(History, SavedStateFollowsTheHistory) {
    Fixture f;
    // The process id keeps the folder apart from other runs.
    const fs::path dir = fs::temp_directory_path() / ("tarnwick-history-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    f.s.finishEdit(1, 1, "101.00");
    f.prompt.files = {(dir / "a.fld").string()};
    ASSERT_TRUE(f.s.saveAsCommand());
    EXPECT_TRUE(f.s.FieldSaved);
    f.s.finishEdit(2, 1, "102.00");
    EXPECT_FALSE(f.s.FieldSaved);
    // Traced: the save came after edit 1, so undoing edit 2 is saved, undoing edit 1 is not, and
    // the two redos give saved, then unsaved.
    f.s.undoCommand();
    EXPECT_TRUE(f.s.FieldSaved);  // back where the file is
    f.s.undoCommand();
    EXPECT_FALSE(f.s.FieldSaved);
    f.s.redoCommand();
    EXPECT_TRUE(f.s.FieldSaved);
    f.s.redoCommand();
    EXPECT_FALSE(f.s.FieldSaved);
    f.s.undoCommand();
    // After undoing edit 2, edit 3 drops that redo step. Undoing edit 3 then lands on the saved
    // point again.
    f.s.finishEdit(3, 1, "103.00");  // the saved state is behind, not on a redo step
    f.s.undoCommand();
    EXPECT_TRUE(f.s.FieldSaved);
    fs::remove_all(dir);
}

TEST(History, OpeningAFieldForgetsTheSteps) {
    Fixture f;
    f.s.finishEdit(1, 1, "101.00");
    ASSERT_TRUE(f.s.history().canUndo());
    // Opening another field empties both the undo and the redo steps.
    ASSERT_TRUE(f.s.openField(kData + "/reference/small-6x5.fld"));
    EXPECT_FALSE(f.s.history().canUndo());
    EXPECT_FALSE(f.s.history().canRedo());
}

TEST(History, UndoOfAnImportGivesBackTheFieldUnderItsName) {
    Fixture f;
    const std::string name = f.s.FFileName;
    // The AGPS import renames the field and sets a reference point. Undo must restore both, plus
    // the reference field's three sectors.
    ASSERT_TRUE(f.s.importSurveyFile(SurveyFormat::Agps, kData + "/reference/exchange/north-10x8.agps.FBG"))
        << ::testing::PrintToString(f.prompt.messages);
    ASSERT_NE(f.s.FFileName, name);
    ASSERT_NE(f.s.field.EastRef, 0);
    EXPECT_EQ(f.s.undoCaption(), "Undo Import");
    f.s.undoCommand();
    EXPECT_EQ(f.s.FFileName, name);
    EXPECT_EQ(f.s.field.EastRef, 0);  // the reference point came with the import
    EXPECT_EQ(f.s.field.NumSectors, 3);
    f.s.redoCommand();
    EXPECT_NE(f.s.field.EastRef, 0);
}

TEST(History, DepthIsTwoHundredSteps) {
    Fixture f;
    // Edit i goes to column 1 + i % 40, row 1 + i / 40, with reading 90 + i·0.01, so edits 0..39
    // fill row 1.
    for (int i = 0; i < 230; ++i) f.s.finishEdit(1 + i % 40, 1 + i / 40, formatFixed(90 + i * 0.01, 2));
    EXPECT_EQ(f.s.history().undoCount(), History::kMaxSteps);
    while (f.s.history().canUndo()) f.s.undoCommand();
    // The 30 oldest readings stay; the 200 after them are gone again.
    EXPECT_EQ(f.s.field.Survey.text(30, 1), formatFixed(90 + 29 * 0.01, 2));
    EXPECT_NE(f.s.field.Survey.text(31, 1), formatFixed(90 + 30 * 0.01, 2));
}
