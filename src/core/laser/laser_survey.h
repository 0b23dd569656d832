#pragma once
// What the main window keeps of the laser survey besides the settings file's
// keys: the serial line's settings, the port, the scaling, the packet
// collector and the reading display.

#include <string>
#include <vector>

#include "core/laser/packet_collector.h"
#include "core/laser/serial_line.h"

namespace tarnwick {

struct LaserSurvey {
    SerialLineSettings line;
    // The port chosen or typed in the set-up ([serial] Port); empty when only
    // its place in the list ([serial] Com) is known.
    std::string portName;
    // The set-up's port list as last shown.
    std::vector<std::string> ports;
    std::string multiplyBy = "1";  // "MULTIPLY BY:", not kept between runs
    PacketCollector collector;
    std::string display = "0.00";  // the reading display's text
    bool portOpen = false;         // the button reads "Stop"
    std::string openPortName;      // the port the survey runs on
    SerialPort* port = nullptr;    // the desktop program's serial port
};

// The "Serial Port Setup" dialog's controls. Each applies to the line as it
// changes; "OK" and "Cancel" only close the dialog.
struct SerialSetupForm {
    SerialLineSettings line;
    std::vector<std::string> ports;  // "&Port" box entries
    std::string port;                // the selected or typed entry; empty: none
    int model = 1;                   // "Mast/Control Box Model:", applied when the dialog closes
    std::string addTo = "0";         // "ADD TO:"
    std::string multiplyBy = "1";    // "MULTIPLY BY:"
};

}  // namespace tarnwick
