// The georeference beside the field file: written with every Save, read by
// Open, dropped by New and the other imports; the field file itself stays
// as it was.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/base/text_file.h"
#include "core/session/recovery.h"
#include "geo/georeference.h"
#include "geo/grid_import.h"
#include "geo_points.h"
#include "support/scripted_prompt.h"

namespace tarnwick::geo {
namespace {

namespace fs = std::filesystem;

class GeoreferenceFiles : public test::TestFolder {
protected:
    void SetUp() override {
        TestFolder::SetUp();
        points = (dir / "rover.csv").string();
        std::ofstream(points) << test::pointFileText(
            test::randomPoints(800, 500000.0, 4000000.0, 200.0, 150.0, 90.0, test::tiltedPlane, 4));
        session.setCompanion(&keeper);
        session.clearForNewField();
    }
    bool grid(std::optional<double> heading = std::nullopt) {
        GridOptions o;
        o.spacing = 10;
        o.crs = "EPSG:32614";
        o.heading = heading;
        GridReport report;
        return importScatteredPoints(session, keeper, points, o, report);
    }

    std::string points;
    test::ScriptedPrompt prompt;
    Session session{prompt};
    GeoreferenceKeeper keeper;
};

TEST_F(GeoreferenceFiles, SaveWritesItBesideAndOpenReadsItBack) {
    ASSERT_TRUE(grid(37.0));
    EXPECT_EQ(session.FFileName, (dir / "rover.fld").string());
    ASSERT_TRUE(keeper.current());
    const Georeference g = *keeper.current();
    EXPECT_EQ(g.crs, "EPSG:32614");
    EXPECT_EQ(g.heading, 37.0);
    EXPECT_EQ(g.spacing, 10);
    // A grid turned from north gets no AGPS reference point: an AGPS file
    // runs its rows north to south.
    EXPECT_EQ(session.field.EastRef, 0);

    const std::string field = (dir / "gridded.fld").string();
    prompt.files.push_back(field);
    ASSERT_TRUE(session.saveAsCommand());
    ASSERT_TRUE(fs::exists(field + ".geo.json"));
    // The field file is the one a field without georeference writes.
    const std::string written = *readWholeFile(field);
    test::ScriptedPrompt otherPrompt;
    Session plain(otherPrompt);
    plain.field = session.field;
    ASSERT_TRUE(plain.writeField((dir / "plain.fld").string()));
    EXPECT_EQ(written, *readWholeFile((dir / "plain.fld").string()));
    EXPECT_FALSE(fs::exists(dir / "plain.fld.geo.json"));

    session.clearForNewField();
    EXPECT_FALSE(keeper.current());
    ASSERT_TRUE(session.openField(field));
    ASSERT_TRUE(keeper.current());
    EXPECT_EQ(*keeper.current(), g);
}

// Undo and redo carry the georeference with the field: taking back New
// brings back where the gridded field lies, taking back the import leaves
// a field that lies nowhere again.
TEST_F(GeoreferenceFiles, UndoAndRedoCarryIt) {
    ASSERT_TRUE(grid(90.0));
    const Georeference g = *keeper.current();
    const double east = session.field.EastRef;
    ASSERT_NE(east, 0);
    prompt.answers = {Answer::No, Answer::Yes};  // "Save Data Before Closing?", "Clear Current Field Data?"
    session.newField();
    ASSERT_FALSE(keeper.current());
    session.undoCommand();
    ASSERT_TRUE(keeper.current());
    EXPECT_EQ(*keeper.current(), g);
    EXPECT_EQ(session.field.EastRef, east);
    session.undoCommand();
    EXPECT_EQ(session.undoCaption(), "Undo");
    EXPECT_FALSE(keeper.current());
    session.redoCommand();
    ASSERT_TRUE(keeper.current());
    EXPECT_EQ(*keeper.current(), g);
}

// The AGPS reference point of a grid running north to south is its origin
// (in whole units, as AGPS files write it), also after Open.
TEST_F(GeoreferenceFiles, TheAgpsReferencePointIsTheOrigin) {
    ASSERT_TRUE(grid(90.0));
    const Georeference g = *keeper.current();
    EXPECT_EQ(session.field.NorthRef, std::round(g.originN));
    EXPECT_EQ(session.field.EastRef, std::round(g.originE));
    const std::string field = path("f.fld");
    ASSERT_TRUE(session.writeField(field));
    session.clearForNewField();
    EXPECT_EQ(session.field.EastRef, 0);
    ASSERT_TRUE(session.openField(field));
    EXPECT_EQ(session.field.NorthRef, std::round(g.originN));
    EXPECT_EQ(session.field.EastRef, std::round(g.originE));
}

TEST_F(GeoreferenceFiles, AFieldWithoutOneTakesAStaleOneAway) {
    ASSERT_TRUE(grid());
    const std::string field = (dir / "f.fld").string();
    ASSERT_TRUE(session.writeField(field));
    ASSERT_TRUE(fs::exists(field + ".geo.json"));
    // Another survey under the same name, imported from a grid file.
    std::ofstream(dir / "grid.csv") << "100.1,100.2,100.3\n100.4,100.5,100.6\n";
    ASSERT_TRUE(session.importSurveyFile(SurveyFormat::Spreadsheet, (dir / "grid.csv").string()));
    EXPECT_FALSE(keeper.current());
    ASSERT_TRUE(session.writeField(field));
    EXPECT_FALSE(fs::exists(field + ".geo.json"));
}

TEST_F(GeoreferenceFiles, ADamagedOneIsNotUsedAndSaysWhy) {
    ASSERT_TRUE(grid());
    const std::string field = (dir / "f.fld").string();
    ASSERT_TRUE(session.writeField(field));
    for (const char* damaged : {"", "{", "{\"crs\": \"EPSG:32614\"}", "[1, 2]",
                                "{\"crs\": \"EPSG:32614\", \"origin_e\": 1, \"origin_n\": 2, \"heading\": 400, "
                                "\"spacing\": 10, \"units\": \"meters\"}"}) {
        std::ofstream(field + ".geo.json") << damaged;
        ASSERT_TRUE(session.openField(field));
        EXPECT_FALSE(keeper.current()) << damaged;
        EXPECT_NE(keeper.openProblem().find("was not used"), std::string::npos) << damaged;
        EXPECT_EQ(prompt.messages.back(), "warning: " + keeper.openProblem());
    }
}

TEST_F(GeoreferenceFiles, AWriteThatFailsIsReported) {
    ASSERT_TRUE(grid());
    const std::string field = (dir / "f.fld").string();
    fs::create_directory(field + ".geo.json");  // in the way: not a regular file
    EXPECT_FALSE(session.writeField(field));
    ASSERT_FALSE(prompt.messages.empty());
    EXPECT_EQ(prompt.messages.back().rfind("error: Error Writing this File: ", 0), 0u) << prompt.messages.back();
}

// The recovery copy carries the georeference: a field recovered after a
// crash and saved under its name keeps its place on the earth.
TEST_F(GeoreferenceFiles, ARecoveredFieldKeepsItsGeoreference) {
    const std::string folder = path("recovery");
    const auto start = Recovery::Clock::now();
    std::optional<Georeference> g;
    std::string firstCopy;
    {
        Recovery first(session, {folder, 100, 1, [](long pid) { return pid == 100; }, [=] { return start; }});
        ASSERT_TRUE(grid(37.0));
        g = keeper.current();
        first.tick(start + std::chrono::minutes(1));  // an import is copied at once
        ASSERT_TRUE(first.copyExists());
        firstCopy = first.copyPath();
        ASSERT_TRUE(fs::exists(firstCopy + ".geo.json"));
    }  // the program ends without a clean exit

    test::ScriptedPrompt secondPrompt;
    secondPrompt.answers.push_back(Answer::Yes);
    Session second(secondPrompt);
    GeoreferenceKeeper secondKeeper;
    second.setCompanion(&secondKeeper);
    Recovery recovery(second, {folder, 200, 2, [](long pid) { return pid == 200; }, [=] { return start; }});
    ASSERT_TRUE(recovery.offerLeftovers());
    EXPECT_EQ(secondKeeper.current(), g);
    EXPECT_FALSE(fs::exists(firstCopy + ".geo.json"));
    ASSERT_TRUE(second.writeField(second.FFileName));
    std::string error;
    EXPECT_EQ(parseGeoreference(*readWholeFile(second.FFileName + ".geo.json"), error), g);
}

TEST(GeoreferenceText, ReadsBackWhatItWrites) {
    Georeference g{"EPSG:32614", 239412.1234567, 3711020.987654321, 127.123456789, 25, true, 1.0};
    std::string error;
    EXPECT_EQ(parseGeoreference(georeferenceText(g), error), g);
    g.crs = "";
    EXPECT_EQ(parseGeoreference(georeferenceText(g), error), g);
}

}  // namespace
}  // namespace tarnwick::geo
