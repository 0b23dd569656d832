// File > "Import Data..." and "Export Data...", ": Export File" and the
// command-line export mode, through the session and a scripted user.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/base/number_format.h"
#include "core/base/text_file.h"
#include "core/session/session.h"
#include "support/scripted_prompt.h"
#include "support/small_disk.h"

using namespace tarnwick;
using namespace tarnwick::test;
namespace fs = std::filesystem;

namespace {

// Directory of the reference fields. It is built from the TARNWICK_TEST_DATA macro and ends in a
// slash, so a field name plus ".fld" can be appended directly.
const std::string kRef = std::string(TARNWICK_TEST_DATA) + "/reference/";
// These are the reference fields that ExchangeRoundTrips walks. Each one is opened as kRef + name
// + ".fld" through Fixture::open.
const char* const kRefFields[] = {"small-6x5", "holes-partials-import-20x15", "rod-metric-export-15x12",
                                  "three-sectors-40x30", "full-130x130"};

// A session wired to a scripted prompt, plus an empty temporary folder that belongs to this
// fixture alone. The destructor removes the folder again, so files written through file() do not
// outlive the fixture.
struct Fixture {
    ScriptedPrompt prompt;
    Session s{prompt};
    fs::path dir;
    Fixture() {
        // The counter is static, so it keeps rising across every fixture in the process. Loops
        // that build one Fixture per case therefore get distinct folders even though the test name
        // repeats, e.g. "...-EachFormatAsksFiltersReadsAndRenames-1", then "-2".
        static int count = 0;
        dir = fs::temp_directory_path() /
              ("tarnwick-exchange-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
               "-" + std::to_string(++count));
        // Leftovers from an earlier run under the same name are removed before the folder is
        // created, so a test never sees stale files.
        fs::remove_all(dir);
        fs::create_directories(dir);
        // The session is reset to an empty field before any test step. A fresh fixture is
        // therefore expected to hold no stations, as CommandLineStart checks when start fails.
        s.clearForNewField();
    }
    ~Fixture() { fs::remove_all(dir); }
    // Returns a path inside the fixture folder and writes the bytes only when some are given. A
    // call like file("missing.txt") or file("out") just names a path and creates nothing, which
    // the missing-file and export checks rely on.
    std::string file(const std::string& name, const std::string& bytes = {}) {
        const std::string path = (dir / name).string();
        if (!bytes.empty()) std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    // Opens a reference field; the field counts as saved.
    void open(const std::string& name) {
        // A fatal gtest assertion inside a void helper returns only from this helper. The calling
        // test keeps running, so later checks may also fail if the field did not open.
        ASSERT_TRUE(s.openField(kRef + name + ".fld"));
        // The field is marked saved and earlier messages are dropped. As a result, the next
        // command asks no "Save Data Before Closing?" question, and only its own prompts appear in
        // messages.
        s.FieldSaved = true;
        prompt.messages.clear();
    }
    // An unreadable file or an index past the last line gives an empty string instead of throwing.
    // A short or missing output then fails the EXPECT with a readable comparison.
    std::string lineOf(const std::string& path, size_t index) {
        const auto lines = splitLines(readWholeFile(path).value_or(""));
        return index < lines.size() ? lines[index] : std::string();
    }
};

// This is the shared tail of the import question for XYZ, spreadsheet and AGPS; the Control Box
// question does not use it. Messages are compared byte for byte, including the \r\n breaks and the
// text as written.
const std::string kGridQuestionEnd =
    " Your Survey data must have been\r\nconverted to a square Grid for Tarnwick. You can not enter non-gridded "
    "data.\r\n(Specify the grid size using theOptions,Preferences Menu) Is this what you want to Do?";

// An AGPS file on a 100 grid, 5000..5400 north and 2000..2300 east, with
// readings 100 + column / 10 - row / 100.
std::string agpsGrid() {
    std::string out = "*slopes: 0.100 0.200\r\n";
    // k numbers the 20 points 1..20 row by row from the north. For r=1, c=1 this gives point 1 at
    // 5400 north and 2000 east, with reading 100 + 0.1 - 0.01 = 100.090.
    int k = 0;
    for (int r = 1; r <= 5; ++r)
        for (int c = 1; c <= 4; ++c)
            out += std::to_string(++k) + "      " + std::to_string(5400 - 100 * (r - 1)) + ".000      " +
                   std::to_string(2000 + 100 * (c - 1)) + ".000      " + formatFixed(100 + c / 10.0 - r / 100.0, 3) +
                   "\r\n";
    return out;
}

TEST(ImportFrame, EachFormatAsksFiltersReadsAndRenames) {
    struct Case {
        SurveyFormat format;
        std::string question;
        std::string filter;
        std::string file;
        std::string bytes;
        std::string a1;
    };
    // a1 is the Survey text of station (1,1) after the import. The AGPS grid gives "100.09" from
    // point 1, and the Control Box file shows that format keeps two decimals ("10.10"). The
    // Control Box bytes also hold a blank " \r\n" line between points.
    const Case cases[] = {
        {SurveyFormat::Xyz,
         "   This imports a Generic comma delimited \"x,y,z\" or \"N,E,Z\" formated data file." + kGridQuestionEnd,
         "XYZ files (*.xyz)|*.XYZ|NEZ files (*.nez)|*.nez|All files (*.*)|*.*", "north.xyz",
         "50,150,10.1\r\n150,150,10.2\r\n50,50,10.3\r\n150,50,10.4\r\n", "10.1"},
        {SurveyFormat::Spreadsheet, "   This imports a Generic comma delimited Excel formated data file." + kGridQuestionEnd,
         "csv files (*.csv)|*.CSV|All files (*.*)|*.*", "north.csv", "10.1,10.2,\r\n10.3,10.4,\r\n", "10.1"},
        {SurveyFormat::ControlBox,
         "This imports a Control Box Data File. Your Survey data must\r  start with the lower Left corner of the "
         "field. Continue?",
         "Text files (*.txt)|*.TXT|All files (*.*)|*.*", "north.txt",
         " PT00001   10.3\r\n PT00002   10.1\r\n \r\n PT00003   10.2\r\n PT00004   10.4\r\n", "10.10"},
        {SurveyFormat::Agps, "   This imports an AGPS .NEZ formated data file." + kGridQuestionEnd,
         "AGPS files (*.nez)|*.nez|All files (*.*)|*.*", "north.nez", agpsGrid(), "100.09"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        Fixture f;
        f.open("three-sectors-40x30");
        // Both reference values are set to 7 so that the test can see the import reset them.
        // EastRef ends at 0 for the gridded formats and at 2000, the AGPS grid's first easting,
        // for AGPS.
        f.s.field.NorthRef = f.s.field.EastRef = 7;
        // Best fit is turned off first so that the later EXPECT_TRUE shows the import switched it
        // on.
        f.s.useBestFitSlopes = false;
        // One answer is scripted, for the import question. Because the field was opened as saved,
        // no save question follows, and the check after the call requires exactly one message.
        f.prompt.answers = {Answer::Yes};
        f.prompt.files = {f.file(c.file, c.bytes)};
        EXPECT_TRUE(f.s.importCommand(c.format));
        ASSERT_FALSE(f.prompt.messages.empty());
        EXPECT_EQ(f.prompt.messages[0], "question: " + c.question);
        EXPECT_EQ(f.prompt.messages.size(), 1u) << f.prompt.messages.back();
        ASSERT_EQ(f.prompt.fileChoices.size(), 1u);
        EXPECT_EQ(f.prompt.fileChoices[0].filter, c.filter);
        // Clear field: the sectors and the reference point of the last field go.
        EXPECT_EQ(f.s.field.NumSectors, 0);
        EXPECT_EQ(f.s.field.EastRef, c.format == SurveyFormat::Agps ? 2000 : 0);
        EXPECT_EQ(f.s.field.Survey.text(1, 1), c.a1);
        EXPECT_TRUE(f.s.useBestFitSlopes);
        EXPECT_FALSE(f.s.FieldSaved);
        // The field takes the imported file's name with a .fld extension, in the folder the file
        // came from.
        EXPECT_EQ(f.s.FFileName, f.file("north.fld"));
        // A non-empty total cut shows the design was run on the imported survey.
        EXPECT_FALSE(f.s.summary.totalCut.empty()) << "the whole field is designed";
    }
}

TEST(ImportFrame, NoCancelAndUnsavedChangesKeepTheField) {
    Fixture f;
    f.open("small-6x5");
    f.s.FieldSaved = false;
    const std::string path = f.file("a.xyz", "50,50,1\r\n");
    const std::string before = f.s.field.Survey.text(1, 1);
    // No to the question; Yes then Cancel to "Save Data Before Closing?";
    // Yes, No to saving, then Cancel in the file dialog.
    f.prompt.answers = {Answer::No, Answer::Yes, Answer::Cancel, Answer::Yes, Answer::No};
    // The three calls use up the five answers in order. The first stops at No. The second stops at
    // Cancel to the save question. The third says No to saving and reaches the file dialog, which
    // has no file scripted; that is why exactly one file choice is recorded.
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(f.s.importCommand(SurveyFormat::Xyz));
    // The third call ends in the dialog, which adds no message, so the last message is still the
    // save question.
    EXPECT_EQ(f.prompt.messages.back(), "question: Save Data Before Closing?");
    EXPECT_EQ(f.prompt.fileChoices.size(), 1u);
    EXPECT_EQ(f.s.field.Survey.text(1, 1), before);
    EXPECT_EQ(f.s.FFileName, kRef + "small-6x5.fld");
    EXPECT_FALSE(f.s.FieldSaved);
}

// Even when the read fails, the stations read so far are kept and the field is renamed after the
// imported file.
TEST(ImportFrame, AFailedReadStillDesignsWhatWasReadAndRenames) {
    Fixture f;
    // Three of four stations, then the file ends.
    EXPECT_FALSE(f.s.importSurveyFile(SurveyFormat::Xyz, f.file("short.xyz", "50,150,1\r\n150,150,2\r\n50,50,3\r\n")));
    // A short XYZ file gives a single error, and the three stations read before the end stay in
    // the field.
    EXPECT_EQ(f.prompt.messages, std::vector<std::string>{"error: Error Importing Field Data"});
    EXPECT_EQ(f.s.field.NumStations, 3);
    EXPECT_EQ(f.s.FFileName, f.file("short.fld"));

    // A second fixture is used for the missing files. file() with no bytes creates nothing, so
    // both the Control Box and the AGPS import fail to open, each with its own error.
    Fixture g;
    EXPECT_FALSE(g.s.importSurveyFile(SurveyFormat::ControlBox, g.file("missing.txt")));
    EXPECT_FALSE(g.s.importSurveyFile(SurveyFormat::Agps, g.file("missing.nez")));
    EXPECT_EQ(g.prompt.messages,
              (std::vector<std::string>{"error: Can't Open this File", "error: Can't Open this File"}));
}

TEST(AgpsImport, TakesElevationsFeetAndTheSpacingOfTheCommandLine) {
    struct Case {
        bool rod, feet;
        std::string rowSpacing;
        std::vector<std::string> commandLine;
        std::string spacing;
    };
    // Every case leaves RodReadings false and feet true after the import. The expected spacing for
    // both rows and columns comes from the row spacing text unless a non-empty second command-line
    // argument is given.
    const Case cases[] = {
        {false, true, "50", {}, "50"},               // the distance between rows
        {true, false, "30", {}, "100"},              // meters to feet: the feet spacing first
        {false, true, "100", {"x", "50"}, "50"},     // the second argument wins
        {false, true, "100", {"x", ""}, "100"},      // an empty one does not
    };
    for (const Case& c : cases) {
        Fixture f;
        f.s.field.prefs.RodReadings = c.rod;
        f.s.field.prefs.feet = c.feet;
        f.s.field.prefs.rowSpacingText = c.rowSpacing;
        // The command line is set per case, because an AGPS import reads its second argument when
        // that argument is not empty.
        f.s.commandLine = c.commandLine;
        // Points 100 apart: on a 50 grid every other station.
        f.s.importSurveyFile(SurveyFormat::Agps, f.file("a.nez", "1 5100 2000 100.1\r\n2 5000 2100 100.2\r\n"));
        EXPECT_FALSE(f.s.field.prefs.RodReadings);
        EXPECT_TRUE(f.s.field.prefs.feet);
        EXPECT_EQ(f.s.field.prefs.rowSpacingText, c.spacing);
        EXPECT_EQ(f.s.field.prefs.colSpacingText, c.spacing);
        EXPECT_EQ(f.s.field.NumRows, c.spacing == "50" ? 3 : 2);
    }
}

TEST(ExportCommands, QuestionsFiltersAndProposedNames) {
    Fixture f;
    // The Case table needs the open field, because each proposed name is that field's path with
    // the format's extension. The extension case differs per format: .xyz, .CSV, .FBG.
    f.open("small-6x5");
    struct Case {
        SurveyFormat format;
        std::string filter, proposed;
    };
    const Case cases[] = {
        {SurveyFormat::Xyz, "Export Files (*.xyz)|*.XYZ|(*.txt)|*.TXT|All files (*.*)|*.*", kRef + "small-6x5.xyz"},
        {SurveyFormat::Spreadsheet, "CVS Files (*.csv)|*.CSV|(*.txt)|*.TXT|All files (*.*)|*.*",
         kRef + "small-6x5.CSV"},
        {SurveyFormat::Agps, "Export Files (*.FBG)|*.FBG|All files (*.*)|*.*", kRef + "small-6x5.FBG"},
    };
    for (const Case& c : cases) {
        // The recorded dialogs are cleared each pass, so index 0 is this format's dialog. Messages
        // are not cleared here because the loop does not check them.
        f.prompt.fileChoices.clear();
        f.prompt.answers = {Answer::Yes};
        // file("out") only names the path. The exists check therefore proves the export wrote it,
        // and the removal lets the next format start without it.
        const std::string out = f.file("out");
        f.prompt.files = {out};
        EXPECT_TRUE(f.s.exportCommand(c.format));
        ASSERT_EQ(f.prompt.fileChoices.size(), 1u);
        EXPECT_EQ(f.prompt.fileChoices[0].filter, c.filter);
        EXPECT_EQ(f.prompt.fileChoices[0].proposedName, c.proposed);
        EXPECT_TRUE(f.prompt.fileChoices[0].confirmOverwrite) << "the dialog asks before an old file is replaced";
        EXPECT_TRUE(fs::exists(out));
        fs::remove(out);
    }
    f.prompt.messages.clear();
    // Answering No to the AGPS question ends the command before any file is written. Its question
    // is the only message, since messages were cleared just before.
    f.prompt.answers = {Answer::No};
    f.prompt.files = {f.file("out")};
    EXPECT_FALSE(f.s.exportCommand(SurveyFormat::Agps));
    EXPECT_EQ(f.prompt.messages, std::vector<std::string>{"question: This saves an AGPS .FBG grid formatted Data File "
                                                          "\rof proposed elevations. Continue?"});
    EXPECT_FALSE(fs::exists(f.file("out")));
    // FieldSaved was set true by open and must still be true after these exports.
    EXPECT_FALSE(f.s.FieldSaved == false) << "an export does not change the field";
}

TEST(ExportCommands, AReadOnlyFolderKeepsTheOldFileAndSaysSo) {
    Fixture f;
    f.open("small-6x5");
    // The fixture folder is mounted as a small disk; the test is skipped when that cannot be done
    // here. The three old files are written before the folder turns read-only, one per format,
    // each named by the format's integer value.
    SmallDisk disk(f.dir.string());
    if (!disk.mounted()) GTEST_SKIP() << "cannot mount a small tmpfs here: " << disk.error();
    const std::string old = "an older export\r\n";
    for (SurveyFormat format : {SurveyFormat::Xyz, SurveyFormat::Spreadsheet, SurveyFormat::Agps})
        std::ofstream(f.file("old" + std::to_string(static_cast<int>(format))), std::ios::binary) << old;
    ASSERT_TRUE(disk.makeReadOnly());
    for (SurveyFormat format : {SurveyFormat::Xyz, SurveyFormat::Spreadsheet, SurveyFormat::Agps}) {
        const std::string path = f.file("old" + std::to_string(static_cast<int>(format)));
        f.prompt.messages.clear();
        // Each failed write reports the system's error text after "Error Writing this File: ", and
        // the old contents must still be there.
        EXPECT_FALSE(f.s.writeSurveyExport(format, path));
        EXPECT_EQ(f.prompt.messages, std::vector<std::string>{"error: Error Writing this File: Read-only file system"});
        EXPECT_EQ(readWholeFile(path), old);
    }
    // Exactly the three old files remain, so a failed export leaves no extra or partial file in
    // the folder.
    EXPECT_EQ(std::distance(fs::directory_iterator(f.dir), fs::directory_iterator()), 3);
}

TEST(AgpsFile, LinesCounterReferencePointAndView) {
    Fixture f;
    f.s.importSurveyFile(SurveyFormat::Agps, f.file("grid.nez", agpsGrid()));
    ASSERT_EQ(f.s.field.EastRef, 2000);
    const std::string out = f.file("out.FBG");
    ASSERT_TRUE(f.s.writeSurveyExport(SurveyFormat::Agps, out));
    EXPECT_EQ(f.lineOf(out, 0), "*slopes: " + f.s.panel.colSlope + " " + f.s.panel.rowSlope);
    EXPECT_EQ(f.lineOf(out, 1), "00001      5400.000      2000.000        " + formatFixed(f.s.field.FieldData[1][1].FullNE, 3));
    EXPECT_EQ(f.lineOf(out, 20), "00020      5000.000      2300.000        " + formatFixed(f.s.field.FieldData[4][5].FullNE, 3));

    // An empty station keeps its number: 00002 is missing.
    f.s.finishEdit(2, 1, "-");
    f.s.recalculate();
    ASSERT_TRUE(f.s.writeSurveyExport(SurveyFormat::Agps, out));
    EXPECT_EQ(f.lineOf(out, 2).substr(0, 5), "00003");

    // Without a reference point: NumRows x the row spacing, the column spacing.
    Fixture g;
    g.s.field.prefs.rowSpacingText = g.s.field.prefs.colSpacingText = "50";
    for (int r = 1; r <= 12; ++r)
        for (int c = 1; c <= 3; ++c) g.s.field.Survey.setText(c, r, formatFixed(100 + c * 0.1 + r * 0.01, 2));
    g.s.recalculate();
    ASSERT_TRUE(g.s.writeSurveyExport(SurveyFormat::Agps, out));
    EXPECT_EQ(g.lineOf(out, 1).substr(0, 34), "00001      600.000      50.000    ");
}

TEST(AgpsFile, SectorViewAndTheShownDesignTab) {
    Fixture f;
    f.open("three-sectors-40x30");
    f.s.setView(DesignView::Sector);
    // With the sector view and tab 2 shown, the export takes the slopes of DesignRecords[2] and
    // each station's SecNE instead of FullNE.
    f.s.showDesignRecord(2);
    const std::string out = f.file("out.FBG");
    ASSERT_TRUE(f.s.writeSurveyExport(SurveyFormat::Agps, out));
    const TDesignRecord& r2 = f.s.field.DesignRecords[2];
    EXPECT_EQ(f.lineOf(out, 0), "*slopes: " + formatFixed(r2.ColSlope, 3) + " " + formatFixed(r2.RowSlope, 3));
    // Each line's elevation is the sector design's.
    for (const std::string& line : splitLines(*readWholeFile(out))) {
        // The "*slopes:" header is skipped; only point lines are decoded.
        if (line[0] == '*') continue;
        // The counter is decoded back to a station on the row-by-row grid. With 40 columns,
        // counter 00041 gives k = 40, so column 1, row 2.
        const int k = std::stoi(line.substr(0, 5)) - 1;
        const int col = k % f.s.field.NumCols + 1, row = k / f.s.field.NumCols + 1;
        // The elevation is the text after the last space, compared at three decimals.
        ASSERT_EQ(line.substr(line.rfind(' ') + 1), formatFixed(f.s.field.FieldData[col][row].SecNE, 3)) << line;
    }
}

// Written files read back: XYZ and CSV give the same Survey texts, an AGPS
// file puts every final elevation back on its station.
TEST(ExchangeRoundTrips, EveryReferenceField) {
    for (const char* name : kRefFields) {
        SCOPED_TRACE(name);
        Fixture f;
        f.open(name);
        // The field is copied before any export so the read-back can be compared with it
        // afterwards.
        const Field original = f.s.field;
        for (SurveyFormat format : {SurveyFormat::Xyz, SurveyFormat::Spreadsheet}) {
            const std::string path = f.file("out");
            ASSERT_TRUE(f.s.writeSurveyExport(format, path));
            // A fresh fixture for each read-back means nothing from the exporting session carries
            // over.
            Fixture back;
            ASSERT_TRUE(back.s.importSurveyFile(format, path)) << back.prompt.messages.back();
            for (int r = 1; r <= original.NumRows; ++r)
                for (int c = 1; c <= original.NumCols; ++c)
                    ASSERT_EQ(back.s.field.Survey.text(c, r), original.Survey.text(c, r)) << stationName(c, r);
            EXPECT_EQ(back.s.field.NumCols, original.NumCols);
            EXPECT_EQ(back.s.field.NumRows, original.NumRows);
        }
        const std::string fbg = f.file("out.FBG");
        ASSERT_TRUE(f.s.writeSurveyExport(SurveyFormat::Agps, fbg));
        Fixture back;
        // The AGPS import grids the points using the row spacing, as AgpsImport shows, so the
        // read-back must use the original spacing.
        back.s.field.prefs.rowSpacingText = original.prefs.rowSpacingText;
        ASSERT_TRUE(back.s.importSurveyFile(SurveyFormat::Agps, fbg));
        for (int r = 1; r <= original.NumRows; ++r)
            for (int c = 1; c <= original.NumCols; ++c) {
                // A station with no shown final elevation is expected back empty. Otherwise FullNE
                // is taken at the three decimals written, then compared at two. Example: 100.1234
                // is written as "100.123", read as 100.123 and expected as "100.12". A written 0
                // is also expected empty.
                const std::string shown = f.s.results.finalElevationText(c, r);
                const double written = shown.empty() ? 0 : *parseNumber(formatFixed(original.FieldData[c][r].FullNE, 3));
                ASSERT_EQ(back.s.field.Survey.text(c, r), written == 0 ? "" : formatFixed(written, 2)) << stationName(c, r);
            }
    }
}

TEST(CommandLineStart, ChecksImportAndTheExportButton) {
    Fixture f;
    const std::string nez = f.file("north40.nez", agpsGrid());
    struct Case {
        std::vector<std::string> args;
        bool started;
        std::vector<std::string> messages;
    };
    // The upper-case "AGPS" is not taken as the mode and gives no message. A missing or empty
    // spacing and a missing file each beep, report and end the program. Only a lower-case "agps"
    // with spacing and an existing file starts.
    const Case cases[] = {
        {{}, false, {}},
        {{"AGPS", "100", nez}, false, {}},
        {{"agps", "100"}, false, {"beep", "error: Not enough Command Line parameters", "end program"}},
        {{"agps", "", nez}, false, {"beep", "error: Not enough Command Line parameters", "end program"}},
        {{"agps", "100", f.file("none.nez")}, false, {"beep", "error: Data File not Found", "end program"}},
        {{"agps", "50", nez}, true, {}},
    };
    for (const Case& c : cases) {
        Fixture g;
        g.s.commandLine = c.args;
        EXPECT_EQ(g.s.commandLineStart(), c.started);
        EXPECT_EQ(g.prompt.messages, c.messages);
        EXPECT_EQ(g.s.agpsButtonShown, c.started);
        // Export mode follows the first argument being exactly "agps", even when the start then
        // fails.
        EXPECT_EQ(g.s.exportMode, !c.args.empty() && c.args[0] == "agps");
        if (!c.started) EXPECT_EQ(g.s.field.NumStations, 0);
    }

    // The mode at work: spacing 50 both ways, the field named north40.FBG,
    // the button writes exactly that file and ends the program; closing asks
    // nothing.
    f.s.commandLine = {"agps", "50", nez};
    ASSERT_TRUE(f.s.commandLineStart());
    EXPECT_EQ(f.s.field.prefs.colSpacingText, "50");
    EXPECT_EQ(f.s.FFileName, f.file("north40.FBG"));
    EXPECT_TRUE(f.s.useBestFitSlopes);
    EXPECT_TRUE(f.s.agpsExportButton());
    EXPECT_EQ(f.prompt.messages, std::vector<std::string>{"end program"});
    // The button wrote the file named in FFileName, and its first point carries the AGPS grid's
    // northing and easting.
    EXPECT_EQ(f.lineOf(f.file("north40.FBG"), 1).substr(0, 41), "00001      5400.000      2000.000        ");
    EXPECT_TRUE(f.s.closeCommand());
    // Closing in this mode adds no question; only the earlier "end program" is recorded.
    EXPECT_EQ(f.prompt.messages.size(), 1u);
    // Any import clears the field and hides the button.
    f.s.importSurveyFile(SurveyFormat::Xyz, f.file("a.xyz", "50,50,1\r\n"));
    EXPECT_FALSE(f.s.agpsButtonShown);
}

TEST(CommandLineStart, ButtonWithoutReferencePointWritesNothing) {
    Fixture f;
    // Eastings from 0: no reference point.
    f.s.commandLine = {"agps", "50", f.file("east0.nez", "1 5100 0 100.1\r\n2 5100 50 100.2\r\n3 5050 0 100.3\r\n")};
    ASSERT_TRUE(f.s.commandLineStart());
    EXPECT_FALSE(f.s.agpsExportButton());
    EXPECT_EQ(f.prompt.messages, (std::vector<std::string>{"beep",
                                                           "error: No Northing and Easting Reference Points Exist\r\nfor "
                                                           "this Field. Can't export an AGPS File."}));
    EXPECT_FALSE(fs::exists(f.file("east0.FBG")));
}

}  // namespace
