#pragma once
// The laser-mast survey: set-up, starting and stopping the serial port,
// packets turned into the reading display, recording stations with Enter
// (Session::pressEnter) and the serpentine walk. The desktop program's
// laser panel calls these and shows what they leave in Session::laser.

#include <string>
#include <string_view>

#include "core/laser/packet_collector.h"
#include "core/session/session.h"

namespace tarnwick {

// Sets the end string and, while the port is closed, "MULTIPLY BY:" for the
// model, and selects it. Runs when the settings are read and after SetUp.
void applyDeviceModel(Session& s, int model);

// "SetUp": stops a running survey, shows "Serial Port Setup", applies the
// device model chosen and writes the settings to `store` (when given).
void laserSetUp(Session& s, SettingsStore* store);

// "Start" / "Stop". Start opens the chosen port (an error names the port
// and the reason, and the button keeps "Start"); Stop closes it, empties
// the display and recalculates. True when the port is open afterwards.
bool laserStartStop(Session& s);

// Characters received on the open port at `now`: each completed packet
// becomes the display's reading and LastValue.
void laserReceived(Session& s, std::string_view chars, PacketCollector::Clock::time_point now);
// The collector's time-out check, run by a timer while the port is open.
void laserTick(Session& s, PacketCollector::Clock::time_point now);

// The port failed while open (read error, device removed): the error names
// the port and the reason, the port is closed, every recorded reading stays
// and the field is recalculated.
void laserPortFailed(Session& s, const std::string& reason);

// The operator typed into the reading display.
void laserDisplayTyped(Session& s, const std::string& text);

// Enter while the port is open: the display's reading into the current
// station, without the 999 check and without recalculation. False (with a
// beep) when the display holds no reading: the station keeps what it had.
bool recordLaserStation(Session& s);

// "New Row (+)", "New Col (+)", and keypad "*", keypad "+" and the quote key.
void laserNewRow(Session& s);
void laserNewCol(Session& s);
void laserTurnKey(Session& s);

// The main window closes: the port closes without a recalculation.
void closeLaserPort(Session& s);

}  // namespace tarnwick
