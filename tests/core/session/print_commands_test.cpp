// The Print command and its dialog's rules over a session: when it runs,
// which jobs come out in which order, the names and the view the dialog
// shares with the main window, and the header lines it keeps.

#include <gtest/gtest.h>

#include "core/session/print_commands.h"
#include "core/session/surface_source.h"
#include "support/memory_store.h"
#include "support/recording_device.h"
#include "support/scripted_prompt.h"

namespace {

using namespace tarnwick;
using tarnwick::test::RecordingDevice;
using tarnwick::test::ScriptedPrompt;

// Folder of the reference field files; the name given to Fixture is appended to it, so the name
// must carry no leading slash.
const std::string kRef = std::string(TARNWICK_TEST_DATA) + "/reference/";

// The desktop program's side of printing, scripted: what the user does in
// the dialog, and one recording device per job.
struct Host : PrintHost {
    // Stands in for the user at the options dialog: it may set the form's boxes, and its return
    // value is what showPrintOptions reports. The default returns true with the form untouched, as
    // if OK were pressed at once.
    std::function<bool(PrintOptionsForm&)> dialog = [](PrintOptionsForm&) { return true; };
    // shown counts openings of the dialog and repaints counts redraw requests, so a case can tell
    // whether printCommand got as far as the dialog and whether it asked the window to redraw.
    int shown = 0, repaints = 0;
    // One device per printJob call, in call order, so jobs[i] holds everything the i-th printout
    // drew.
    std::vector<RecordingDevice> jobs;
    // When set, printJob throws before any device is added, so a failed job leaves jobs unchanged.
    bool failing = false;

    bool showPrintOptions(PrintOptionsForm& f) override {
        ++shown;
        return dialog(f);
    }
    void repaint() override { ++repaints; }
    // A fixed date, so each job's header can be found by its exact text.
    std::string today() override { return "12/13/2026"; }
    // The device is added first and the job then draws on it before printJob returns, so each
    // job's output stays apart from the others.
    void printJob(const std::function<void(PageDevice&)>& job) override {
        if (failing) throw PrintError("The printer is not ready");
        jobs.emplace_back();
        job(jobs.back());
    }
};

// The constructor's EXPECT marks the case failed if the field does not open, but the case still
// runs on the empty session.
struct Fixture {
    ScriptedPrompt prompt;
    Session s{prompt};
    Host host;
    PrintOptionsForm form;
    explicit Fixture(const std::string& field = "small-6x5.fld") { EXPECT_TRUE(s.openField(kRef + field)); }
};

}  // namespace

TEST(PrintCommand, NeedsTwoStations) {
    ScriptedPrompt prompt;
    Session s(prompt);
    Host host;
    PrintOptionsForm form;
    // Only one station has a value, so printCommand returns false before it shows the dialog, and
    // nothing prints.
    s.field.Survey.setText(1, 1, "100.00");
    s.recalculate();
    EXPECT_FALSE(printCommand(s, form, host));
    EXPECT_EQ(host.shown, 0);
    EXPECT_TRUE(host.jobs.empty());
}

TEST(PrintCommand, EveryCheckedPrintoutIsAJobOfItsOwnInOrder) {
    // ok is the dialog's OK or Cancel, the four flags are its boxes, then the expected job count
    // and repaint count. For example {true, false, true, false, true, 2, 1}: old elevations and
    // the three values are checked, giving two jobs and one repaint. The cancelled row gives 0 and
    // 0.
    const struct {
        bool ok, yardbook, old, fresh, all;
        size_t jobs;
        int repaints;
    } cases[] = {
        {true, true, false, false, false, 1, 1},  {true, true, true, true, true, 4, 1},
        {true, false, false, false, false, 0, 1}, {false, true, true, true, true, 0, 0},
        {true, false, true, false, true, 2, 1},
    };
    for (const auto& c : cases) {
        Fixture f;
        f.host.dialog = [&](PrintOptionsForm& form) {
            form.yardbook = c.yardbook;
            form.oldElevations = c.old;
            form.newElevations = c.fresh;
            form.allThree = c.all;
            return c.ok;
        };
        // printCommand returns true even after Cancel or with no box checked; only the job count
        // differs.
        EXPECT_TRUE(printCommand(f.s, f.form, f.host));
        ASSERT_EQ(f.host.jobs.size(), c.jobs);
        EXPECT_EQ(f.host.repaints, c.repaints);
        for (const RecordingDevice& d : f.host.jobs) {
            EXPECT_EQ(d.ended, 1);
            EXPECT_EQ(d.find("12/13/2026").size(), 1u);
        }
    }
    // yardbook is left as printCommand hands it to the dialog, yet four jobs come out, so the box
    // arrives checked.
    Fixture f;
    f.host.dialog = [](PrintOptionsForm& form) {
        form.oldElevations = form.newElevations = form.allThree = true;
        return true;
    };
    printCommand(f.s, f.form, f.host);
    // Yardbook, old elevations, new elevations, three values: each grid's own text.
    ASSERT_EQ(f.host.jobs.size(), 4u);
    EXPECT_FALSE(f.host.jobs[0].find("Cut").empty());
    EXPECT_TRUE(f.host.jobs[1].find("Cut").empty());
    // at(0) fails the case with an exception if the reading is not found, instead of reading past
    // an empty result.
    EXPECT_EQ(f.host.jobs[1].find(f.s.field.Survey.text(1, 1)).at(0).font.colour, kPrintBlack);
    EXPECT_FALSE(f.host.jobs[2].find(f.s.results.finalElevationText(1, 1)).empty());
    EXPECT_FALSE(f.host.jobs[3].find(f.s.results.finalElevationText(1, 1)).empty());
    EXPECT_FALSE(f.host.jobs[3].find(f.s.field.Survey.text(1, 1)).empty());
}

TEST(PrintCommand, PrinterErrorIsShownAndStopsThePrintouts) {
    Fixture f;
    // With allThree checked, three jobs would follow, but exactly one message is expected: the
    // first throw ends the whole printout.
    f.host.failing = true;
    f.host.dialog = [](PrintOptionsForm& form) {
        form.allThree = true;
        return true;
    };
    printCommand(f.s, f.form, f.host);
    EXPECT_EQ(f.prompt.messages, std::vector<std::string>{"error: The printer is not ready"});
}

TEST(PrintCommand, DialogSharesNamesViewAndHeaderWithTheProgram) {
    // A field with sectors, so the dialog may offer Sector Design.
    Fixture f("three-sectors-40x30.fld");
    f.s.field.fieldName = "North 40";
    // Marked saved first, so that the later false shows that a change of name makes the field
    // unsaved.
    f.s.FieldSaved = true;
    f.host.dialog = [&](PrintOptionsForm& form) {
        EXPECT_EQ(form.fieldName, "North 40");
        EXPECT_TRUE(form.sectorDesignEnabled);
        EXPECT_FALSE(form.sectorDesign);
        EXPECT_EQ(form.headerLines[0], "Tarnwick");
        // The view switches while the dialog is still open, not only after OK.
        choosePrintView(f.s, form, true);  // "Sector Design" in the dialog switches the grids
        EXPECT_EQ(f.s.view(), DesignView::Sector);
        form.fieldName = "South 80";
        return false;  // the names stay as typed even after Cancel
    };
    printCommand(f.s, f.form, f.host);
    EXPECT_EQ(f.s.field.fieldName, "South 80");
    EXPECT_FALSE(f.s.FieldSaved);
    // A change of the names is a step Edit > Undo takes back.
    EXPECT_EQ(f.s.undoCaption(), "Undo Print Names");
    f.s.undoCommand();
    EXPECT_EQ(f.s.field.fieldName, "North 40");
    // Undo takes back only the name. The view chosen in the dialog stays, and so does the form's
    // box.
    EXPECT_TRUE(f.form.sectorDesign);
    choosePrintView(f.s, f.form, false);
    EXPECT_EQ(f.s.view(), DesignView::FullField);
    EXPECT_FALSE(f.form.sectorDesign);

    // Without sectors "Sector Design" cannot be chosen.
    Fixture plain;
    PrintOptionsForm form;
    preparePrintOptions(plain.s, form);
    EXPECT_FALSE(form.sectorDesignEnabled);
    choosePrintView(plain.s, form, true);
    EXPECT_EQ(plain.s.view(), DesignView::FullField);
    EXPECT_FALSE(form.sectorDesign);
}

TEST(PrintCommand, LeavingThePageHeaderWritesItsFirstFourLines) {
    Fixture f;
    tarnwick::test::MemoryStore store;
    PrintOptionsForm form;
    preparePrintOptions(f.s, form);
    // Six lines are typed, but only the first four reach the store, so Line4 holds "D".
    form.headerLines = {"A", "B", "C", "D", "E", "F"};
    EXPECT_TRUE(pageHeaderLeft(f.s, form, &store));
    EXPECT_EQ(store.value("Header", "Line4").value_or("?"), "D");
    EXPECT_EQ(f.s.headerLines[3], "D");
    // A single line clears the others. value_or("?") tells an empty stored line from a key that
    // was never written.
    form.headerLines = {"only one"};
    pageHeaderLeft(f.s, form, &store);
    EXPECT_EQ(store.value("Header", "Line2").value_or("?"), "");
    // The graph page prints every line, the Yardbook the first four.
    form.headerLines = {"h1", "h2", "h3", "h4", "h5", "h6"};
    RecordingDevice dev;
    Surface3D surface;
    ASSERT_TRUE(refreshSurface(f.s, surface));
    // One device gets both pages. The graph page prints all six lines and the Yardbook the first
    // four, so h4 is found twice and h5 and h6 once each.
    printChosen(dev, f.s, form, "today", &surface);
    EXPECT_EQ(dev.find("h5").size(), 1u);
    EXPECT_EQ(dev.find("h6").size(), 1u);
    EXPECT_EQ(dev.find("h4").size(), 2u);
    EXPECT_EQ(dev.find("Survey Readings").size(), 1u);
}

TEST(PrintCommand, PrintGraphFailureIsErrorPrintingGraph) {
    Fixture f;
    // No picture: printGraphCommand fails without starting a job, and it reports the same error
    // text as a printer failure. That is why two identical messages are expected below.
    Surface3D empty;  // never refreshed: no picture to print
    EXPECT_FALSE(printGraphCommand(f.s, f.form, empty, f.host));
    EXPECT_TRUE(f.host.jobs.empty());
    Surface3D surface;
    ASSERT_TRUE(refreshSurface(f.s, surface));
    f.host.failing = true;  // no printer
    EXPECT_FALSE(printGraphCommand(f.s, f.form, surface, f.host));
    EXPECT_EQ(f.prompt.messages,
              (std::vector<std::string>{"error: Error Printing Graph", "error: Error Printing Graph"}));
    f.host.failing = false;
    // Once the printer works again, one job comes out with the surface drawn as polygons.
    EXPECT_TRUE(printGraphCommand(f.s, f.form, surface, f.host));
    ASSERT_EQ(f.host.jobs.size(), 1u);
    EXPECT_FALSE(f.host.jobs[0].polygons.empty());
}
