// tarnwick-cli import, export and agps as whole processes, against the
// survey files, imports and exports an independent implementation made.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/base/text_file.h"
#include "support/cli_run.h"
#include "support/json_lite.h"
#include "support/reference_compare.h"

using namespace tarnwick;
using namespace tarnwick::test;
namespace fs = std::filesystem;

namespace {

// TARNWICK_TEST_DATA supplies the root of the test data, and the exchange references sit in a
// folder under it.
const std::string kRef = std::string(TARNWICK_TEST_DATA) + "/reference/";
const std::string kExchange = kRef + "exchange/";

// A folder of its own for each test, removed afterwards.
struct Folder {
    fs::path dir;
    Folder() {
        // The name joins the test name and the process id, so two processes running the same test
        // get separate folders. Any leftover folder of that name is removed first.
        dir = fs::temp_directory_path() /
              ("tarnwick-exchange-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
               "-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    ~Folder() { fs::remove_all(dir); }
    // d / "x" gives a full path string that can go straight into a command line.
    std::string operator/(const std::string& name) const { return (dir / name).string(); }
};

struct ImportCase {
    const char* file;
    const char* args;
};

TEST(CliExchange, ImportsMatchTheIndependentImports) {
    const ImportCase cases[] = {{"holes-6x5.xyz", "--format xyz"},
                                {"messy-8x6.csv", "--format csv"},
                                {"walk-5x7.txt", "--format controlbox"},
                                {"north-10x8.nez", "--format nez --spacing 50"}};
    for (const ImportCase& c : cases) {
        SCOPED_TRACE(c.file);
        // Run in the files' folder, as the reference was: the field is
        // named after the file as given.
        const CliRun r = cli(std::string("import ") + c.file + " " + c.args + " --json", "cd " + kExchange + " &&");
        // A failed import ends the test here, before its output is parsed, and the failure message
        // shows r.err.
        ASSERT_EQ(r.status, 0) << r.err;
        int diffs = 0;
        // compare adds each difference between the two parsed trees to diffs, starting from the
        // empty path, so zero means a match.
        compare(jsonlite::parse(r.out), jsonlite::parse(*readWholeFile(kExchange + c.file + ".import.json")), "", diffs);
        EXPECT_EQ(diffs, 0);
    }
}

TEST(CliExchange, ExportsAndTheAgpsModeWriteTheIndependentFiles) {
    Folder d;
    // The agps cases write beside their input, so the survey is copied into the test's folder and
    // the reference data is not written to.
    fs::copy_file(kExchange + "north-10x8.nez", d / "north-10x8.nez");
    struct Case {
        std::string args;
        std::string written;
        std::string reference;
    };
    // Each case gives the command, the path it should write, and the name of the reference file in
    // the exchange folder.
    const Case cases[] = {
        {"export " + kRef + "small-6x5.fld --format xyz -o " + (d / "a.xyz"), d / "a.xyz", "small-6x5.export.xyz"},
        {"export " + kRef + "small-6x5.fld --format csv -o " + (d / "a.csv"), d / "a.csv", "small-6x5.export.csv"},
        {"export " + kRef + "three-sectors-40x30.fld --format fbg --sector-view -o " + (d / "s.FBG"), d / "s.FBG",
         "three-sectors-40x30.sector.FBG"},
        {"export " + kRef + "rod-metric-export-15x12.fld --format fbg --best-fit -o " + (d / "r.FBG"), d / "r.FBG",
         "rod-metric-export-15x12.best-fit.FBG"},
        {"agps 50 " + (d / "north-10x8.nez") + " -o " + (d / "n.FBG"), d / "n.FBG", "north-10x8.agps.FBG"},
        // Without -o the file goes beside the survey, named after it.
        {"agps 50 " + (d / "north-10x8.nez"), d / "north-10x8.FBG", "north-10x8.agps.FBG"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        const CliRun r = cli(c.args);
        EXPECT_EQ(r.status, 0) << r.err;
        // The whole contents of the written file and the reference file are compared.
        EXPECT_EQ(readWholeFile(c.written), readWholeFile(kExchange + c.reference));
    }
}

// Every stop of the AGPS mode and of an import has its message and status,
// and nothing is written.
TEST(CliExchange, ChecksAndBadFilesStopWithTheirMessageAndStatus) {
    Folder d;
    // The files are written in binary with CRLF line ends, so their bytes are exactly as given on
    // every platform.
    std::ofstream(d / "east0.nez", std::ios::binary) << "1 5100 0 100.1\r\n2 5100 50 100.2\r\n3 5050 0 100.3\r\n";
    // The second line has a malformed number ("20x0").
    std::ofstream(d / "bad.nez", std::ios::binary) << "1 5100 2000 100.1\r\n2 5100 20x0 100.2\r\n";
    // The first line is a header rather than numbers.
    std::ofstream(d / "header.xyz", std::ios::binary) << "X,Y,Z\r\n50,50,1\r\n";
    struct Case {
        std::string args;
        int status;
        std::string message;
        std::string mustNotExist;
    };
    // The failed checks and bad files exit with 1, usage errors and files that cannot be opened
    // with 2. An empty mustNotExist means there is no output path to check.
    const Case cases[] = {
        {"agps 100", 1, "Not enough Command Line parameters", ""},
        {"agps 100 " + (d / "missing.nez"), 1, "Data File not Found", d / "missing.FBG"},
        {"agps 50 " + (d / "east0.nez"), 1, "No Northing and Easting Reference Points Exist", d / "east0.FBG"},
        {"agps 50 " + (d / "bad.nez"), 1, "Error Reading this File", d / "bad.FBG"},
        {"agps 0 " + (d / "bad.nez"), 1, "The station spacing \"0\" is not a whole number from 1 to 10000.",
         d / "bad.FBG"},
        {"agps 50 " + d.dir.string(), 2, "Can't Open this File", ""},
        {"import " + (d / "header.xyz") + " --format xyz -o " + (d / "h.fld"), 1, "Error Importing Field Data",
         d / "h.fld"},
        {"import " + (d / "missing.xyz") + " --format xyz", 2, "Error Importing Field Data", ""},
        {"import " + (d / "east0.nez") + " --format las", 2, "usage:", ""},
        {"export " + kRef + "small-6x5.fld --format nez -o " + (d / "x"), 2, "usage:", d / "x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        const CliRun r = cli(c.args);
        EXPECT_EQ(r.status, c.status);
        // The message only has to appear somewhere in the error output; the rest of the text is
        // not checked.
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        if (!c.mustNotExist.empty()) EXPECT_FALSE(fs::exists(c.mustNotExist));
    }
    // The messages are listed in the JSON too.
    const CliRun r = cli("import " + (d / "header.xyz") + " --format xyz --json");
    EXPECT_EQ(r.status, 1);
    const jsonlite::Value v = jsonlite::parse(r.out);
    ASSERT_EQ(v["messages"].size(), 1u);
    EXPECT_EQ(v["messages"][0].string, "Error Importing Field Data");
}

}  // namespace
