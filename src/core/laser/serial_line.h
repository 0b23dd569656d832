#pragma once
// The serial line the laser receiver talks on: its settings as plain values,
// and the port itself as the desktop program provides it (a real serial
// port there, a scripted one in tests).

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarnwick {

enum class Parity { None, Odd, Even, Mark, Space };

// Baud rate, framing and the two control lines. A new program starts with
// 9600 baud, no parity, 8 data bits, 1 stop bit, DTR and RTS on and no flow
// control; only the port is remembered between runs.
struct SerialLineSettings {
    int baud = 9600;
    Parity parity = Parity::None;
    int dataBits = 8;  // 5..8
    int stopBits = 1;  // 1 or 2
    bool dtr = true;
    bool rts = true;
    bool operator==(const SerialLineSettings&) const = default;
};

// The "&Baud" box's entries, fastest first.
inline constexpr std::array<const char*, 11> kBaudRates{"115200", "57600", "38400", "19200", "9600", "4800",
                                                        "2400",   "1200",  "300",   "150",   "110"};

// The baud rate a typed text asks for: a whole number above 0. Nothing for
// any other text, and the baud rate then stays.
std::optional<int> baudFromText(std::string_view text);
// What the user is told when the baud text is not a whole number.
std::string baudTextError(std::string_view text);

// The port the survey opens: the remembered name when there is one,
// otherwise the entry at `index` of the list; nothing when neither gives a
// port (an empty list, or an index beyond it).
std::optional<std::string> chosenPort(const std::vector<std::string>& ports, const std::string& name, int index);

// The serial port as the desktop program provides it.
class SerialPort {
public:
    virtual ~SerialPort() = default;
    // The ports of the computer, by their system names ("/dev/ttyUSB0", "COM3").
    virtual std::vector<std::string> availablePorts() = 0;
    // Opens the port `name` with `settings` and switches DTR on. The reason
    // in the system's words when it could not be opened; nothing when open.
    virtual std::optional<std::string> open(const std::string& name, const SerialLineSettings& settings) = 0;
    virtual void close() = 0;
};

}  // namespace tarnwick
