// tarnwick-cli laser-sim: writes readings to a serial device (or one end of
// a pseudo-terminal pair) as a laser receiver's control box would send
// them, so the desktop program's laser survey can be tried without one.
// Plain POSIX: no Qt here.

#include "cli/laser_sim.h"

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <iostream>
#include <optional>
#include <thread>

#include "core/base/number_format.h"
#include "core/base/text_file.h"
#include "core/laser/simulated_receiver.h"
#include "core/session/session.h"

namespace tarnwick::cli {

namespace {

// Prints the message on standard error and returns the status, so a caller can write `return
// fail(...)`; the default 1 is for device failures, while bad input passes 2.
int fail(const std::string& text, int status = 1) {
    std::cerr << "tarnwick-cli: error: " << text << "\n";
    return status;
}

// Only `s` is lowered before comparing, so `tail` must be given in lower case: "FIELD.FLD" matches
// ".fld", but a tail of ".FLD" would match nothing.
bool endsWith(const std::string& s, const std::string& tail) {
    if (s.size() < tail.size()) return false;
    for (size_t i = 0; i < tail.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(s[s.size() - tail.size() + i])) != tail[i]) return false;
    return true;
}

// The readings of FIELD.fld in the order a survey walks it, or of a text
// file with one reading a line.
std::optional<std::vector<double>> readingsOf(const std::string& path) {
    // A .fld path is opened as a field through a Session whose prompt answers nothing; fieldScan
    // runs on the field before serpentineReadings takes the readings from it.
    if (endsWith(path, ".fld")) {
        SilentPrompt prompt;
        Session s(prompt);
        if (!s.openField(path)) {
            fail("cannot read the field file " + path, 2);
            return std::nullopt;
        }
        fieldScan(s.field);
        return serpentineReadings(s.field);
    }
    // Any other path is read as text. An unreadable file or a parse error from readingsFromText is
    // reported with status 2 and gives nullopt, so laserSim stops before it opens the device.
    const TextFileRead file = readTextFile(path);
    if (!file.ok()) {
        fail("cannot read " + path, 2);
        return std::nullopt;
    }
    ReadingsList list = readingsFromText(file.bytes);
    if (!list.error.empty()) {
        fail(path + ": " + list.error, 2);
        return std::nullopt;
    }
    return std::move(list.readings);
}

// Raw 8-bit characters at 9600 baud, nothing echoed or translated. A
// pseudo-terminal takes the settings and ignores the speed.
void makeRaw(int fd) {
    // If the current attributes cannot be read, the descriptor keeps its settings and the writes
    // go ahead unchanged.
    termios t{};
    if (tcgetattr(fd, &t) != 0) return;
    cfmakeraw(&t);
    cfsetispeed(&t, B9600);
    cfsetospeed(&t, B9600);
    tcsetattr(fd, TCSANOW, &t);
}

// write may take fewer bytes than asked, so the loop resumes at `done` until the whole packet is
// out. An interrupted call (EINTR) is retried; any other error returns false and leaves errno for
// the caller to report.
bool writeAll(int fd, const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

int laserSim(const std::vector<std::string>& args) {
    std::string device, input;
    int model = 1;
    long interval = 1000;
    // Options may come in any order. A value option given last has no value, so it falls to the
    // '-' branch and prints usage. The one argument without a leading '-' is the input, and a
    // second one is refused.
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        const bool hasValue = i + 1 < args.size();
        if (a == "--device" && hasValue) {
            device = args[++i];
        } else if (a == "--model" && hasValue) {
            const auto m = parseInt(args[++i]);
            if (!m || *m < 0 || *m > 2) return fail("--model is 0, 1 or 2", 2);
            model = *m;
        } else if (a == "--interval" && hasValue) {
            const auto ms = parseInt(args[++i]);
            // An interval of 0 sends all the packets back to back, with no sleep at all.
            if (!ms || *ms < 0) return fail("--interval is a number of milliseconds", 2);
            interval = *ms;
        } else if (!a.empty() && a[0] == '-') {
            std::cerr << "usage: " << kLaserSimUsage;
            return 2;
        } else if (input.empty()) {
            input = a;
        } else {
            std::cerr << "usage: " << kLaserSimUsage;
            return 2;
        }
    }
    if (device.empty() || input.empty()) {
        std::cerr << "usage: " << kLaserSimUsage;
        return 2;
    }
    const auto readings = readingsOf(input);
    // readingsOf has already printed its reason.
    if (!readings) return 2;

    // The device is opened write-only. O_NOCTTY keeps a terminal device from becoming the
    // process's controlling terminal.
    const int fd = ::open(device.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return fail("cannot open " + device + ": " + std::strerror(errno));
    // Only a terminal is switched to raw mode; a plain file or pipe given as --device gets the
    // bytes as they are.
    if (isatty(fd)) makeRaw(fd);
    size_t sent = 0;
    for (double reading : *readings) {
        // The sleep comes before every packet but the first, so n readings take n−1 intervals: 5
        // readings at 1000 ms take about 4 seconds.
        if (sent > 0 && interval > 0) std::this_thread::sleep_for(std::chrono::milliseconds(interval));
        if (!writeAll(fd, receiverPacket(reading, model))) {
            // errno is saved before close, which may overwrite it.
            const int error = errno;
            ::close(fd);
            return fail("cannot write to " + device + ": " + std::strerror(error));
        }
        ++sent;
        // Each reading sent is echoed with two decimals and flushed, so someone watching sees it
        // as it goes.
        std::cout << formatFixed(reading, 2) << "\n" << std::flush;
    }
    // tcdrain waits until the queued bytes have left the terminal, so close does not cut off the
    // last packet.
    if (isatty(fd)) tcdrain(fd);
    ::close(fd);
    std::cerr << "tarnwick-cli: sent " << sent << " readings to " << device << "\n";
    return 0;
}

}  // namespace tarnwick::cli
