// tarnwick-cli laser-sim as a whole process, writing to a plain file in
// place of a serial device.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "support/cli_run.h"

namespace {

using tarnwick::test::cli;

// A scratch file in the system temp directory, named after the given name plus the process id so
// that runs of the test binary in parallel do not collide; it is written with the given text when
// built and removed when destroyed. bytes() yields "(unreadable)" when the file cannot be read, so
// a failed comparison shows that rather than an empty string.
struct TempFile {
    std::filesystem::path path;
    explicit TempFile(const std::string& name, const std::string& text = {})
        : path(std::filesystem::temp_directory_path() / (name + "-" + std::to_string(::getpid()))) {
        std::ofstream(path, std::ios::binary) << text;
    }
    ~TempFile() { std::filesystem::remove(path); }
    std::string bytes() const { return tarnwick::readWholeFile(path.string()).value_or("(unreadable)"); }
};

}  // namespace

TEST(LaserSim, WritesThePacketsOfEachModel) {
    const std::string field = std::string(TARNWICK_TEST_DATA) + "/example-2x3.fld";
    // The blank line sits between two readings, and the model 1 and model 0 cases expect two
    // packets only, so a blank line sends nothing.
    TempFile readings("laser-sim-readings.txt", "12.34\n\n-0.5\n");
    struct Case {
        std::string args, bytes;
    };
    // With no --model the packets take the signed five-digit form of --model 1: 12.34 becomes
    // "+01234" and -0.5 becomes "-00050", each ended by CR LF, while model 0 and model 2 write two
    // decimals ended by CR alone.
    const Case cases[] = {
        // Two columns, three rows: row 1 left to right, row 2 back, row 3
        // again; B3 holds no reading.
        {field, "+10000\r\n+10010\r\n+09990\r\n+09980\r\n+09955\r\n"},
        {"--model 1 " + readings.path.string(), "+01234\r\n-00050\r\n"},
        {"--model 0 " + readings.path.string(), "12.34\r-0.50\r"},
        {"--model 2 " + field, "100.00\r100.10\r99.90\r99.80\r99.55\r"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        // A fresh, empty device file for each case, so the bytes compared are only those this run
        // wrote.
        TempFile device("laser-sim-device");
        const auto r = cli("laser-sim --interval 0 --device " + device.path.string() + " " + c.args);
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(device.bytes(), c.bytes);
    }
}

// Exit status 1 when the device cannot be opened, 2 for bad arguments or input; the message only
// has to appear somewhere in stderr.
TEST(LaserSim, RefusesWhatItCannotDo) {
    TempFile readings("laser-sim-bad.txt", "1\nabc\n");
    TempFile good("laser-sim-good.txt", "1\n");
    // Its name differs from the first test's device file, since both share the same process id
    // suffix.
    TempFile device("laser-sim-device2");
    struct Case {
        std::string args;
        int status;
        std::string message;
    };
    const Case cases[] = {
        {"--device /nonexistent/tty " + good.path.string(), 1, "cannot open /nonexistent/tty"},
        {"--device " + device.path.string() + " " + readings.path.string(), 2, "line 2 is not a reading: abc"},
        {"--device " + device.path.string() + " --model 3 " + good.path.string(), 2, "--model is 0, 1 or 2"},
        {"--device " + device.path.string() + " --interval -5 " + good.path.string(), 2, "--interval"},
        {"--device " + device.path.string() + " /nonexistent/field.fld", 2, "cannot read the field file"},
        {good.path.string(), 2, "usage:"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        const auto r = cli("laser-sim " + c.args);
        EXPECT_EQ(r.status, c.status);
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    }
}
