// The laser-mast survey's commands: set-up, Start/Stop, packets into the
// reading display, recording stations and the serpentine walk.

#include <algorithm>

#include "core/base/number_format.h"
#include "core/laser/laser_reading.h"
#include "core/laser/serpentine.h"
#include "core/session/command_scope.h"
#include "core/session/laser_commands.h"

namespace tarnwick {

namespace {

// Closes the port; the display empties. `recalculate`: the readings taken
// during the survey go into the design now.
void stopSurvey(Session& s, bool recalculate) {
    // The display and packet collector are emptied, so a later Start begins with no leftover
    // partial packet.
    LaserSurvey& l = s.laser;
    if (l.port) l.port->close();
    l.portOpen = false;
    l.display.clear();
    l.collector.reset();
    if (recalculate) s.recalculate();
}

// The turn function gets the current cell, the direction and the grid limits. When it returns
// nullopt, the position stays as it is. A move clears LastValue, so the new station starts blank.
void walk(Session& s, std::optional<WalkPosition> (*turn)(CellPos, Direction, int, int)) {
    CommandScope scope(s);
    const auto to = turn(s.current, s.direction, kMaxStationCols, kMaxStationRows);
    if (!to) return;
    s.LastValue.clear();
    s.current = to->cell;
    s.direction = to->direction;
}

}  // namespace

// An out-of-range model changes nothing. The effect depends on whether the port is open, and the
// end string or multiplier changes only when the effect supplies one.
void applyDeviceModel(Session& s, int model) {
    CommandScope scope(s);
    if (model < 0 || model >= static_cast<int>(kLaserModels.size())) return;
    const DeviceModelEffect e = deviceModelEffect(model, s.laser.portOpen);
    if (e.endString) s.laser.collector.setEndString(*e.endString);
    if (e.multiplyBy) s.laser.multiplyBy = *e.multiplyBy;
    s.laserModel = model;
}

// An open survey is first stopped through laserStartStop, which recalculates. The form is then
// filled from the session, shown, and read back.
void laserSetUp(Session& s, SettingsStore* store) {
    CommandScope scope(s);
    LaserSurvey& l = s.laser;
    if (l.portOpen) laserStartStop(s);

    SerialSetupForm form;
    form.line = l.line;
    if (l.port) form.ports = l.port->availablePorts();
    // When no port can be chosen, the form's port is empty.
    form.port = chosenPort(form.ports, l.portName, s.serialPortIndex).value_or(std::string());
    form.model = s.laserModel;
    form.addTo = s.laserAddTo;
    form.multiplyBy = l.multiplyBy;
    s.prompt().showSerialSetup(form);

    l.line = form.line;
    l.ports = form.ports;
    l.portName = form.port;
    // "Com" keeps the port's place in the list; a typed port that is not in
    // the list leaves it as it was.
    if (auto at = std::find(form.ports.begin(), form.ports.end(), form.port); at != form.ports.end())
        s.serialPortIndex = static_cast<int>(at - form.ports.begin());
    s.laserAddTo = form.addTo;
    l.multiplyBy = form.multiplyBy;
    applyDeviceModel(s, form.model);
    if (store) s.writeSettingsTo(*store);
}

// Toggles the survey: it returns true only when a port was opened, and stopping returns false.
bool laserStartStop(Session& s) {
    CommandScope scope(s);
    LaserSurvey& l = s.laser;
    if (l.portOpen) {
        stopSurvey(s, true);
        return false;
    }
    std::vector<std::string> ports = l.ports;
    // The stored list is used unless no port name is set, in which case the port is asked for a
    // fresh list.
    if (l.portName.empty() && l.port) ports = l.port->availablePorts();
    const auto name = chosenPort(ports, l.portName, s.serialPortIndex);
    if (!name || !l.port) {
        s.prompt().error("No serial port is selected. Choose the laser receiver's port with \"SetUp\".");
        return false;
    }
    // open returns a reason only on failure.
    if (const auto reason = l.port->open(*name, l.line)) {
        s.prompt().error("The serial port " + *name + " could not be opened: " + *reason + ".");
        return false;
    }
    l.portOpen = true;
    l.openPortName = *name;
    // Characters left from an earlier session must not join the first packet.
    l.collector.reset();
    return true;
}

// One call can complete several packets. Each displayable one overwrites the display in turn, so
// the last one wins, and packets that give no text leave it unchanged.
void laserReceived(Session& s, std::string_view chars, PacketCollector::Clock::time_point now) {
    LaserSurvey& l = s.laser;
    if (!l.portOpen) return;
    for (const std::string& packet : l.collector.feed(chars, now)) {
        if (auto text = laserDisplayText(packet, l.multiplyBy, s.laserAddTo)) {
            l.display = *text;
            s.LastValue = *text;
        }
    }
}

// Lets the collector act on elapsed time even when no characters arrive.
void laserTick(Session& s, PacketCollector::Clock::time_point now) {
    if (s.laser.portOpen) s.laser.collector.expire(now);
}

// The port is stopped without a recalculation. openPortName is still set because stopSurvey leaves
// it, and the design is recalculated only after the message.
void laserPortFailed(Session& s, const std::string& reason) {
    CommandScope scope(s);
    LaserSurvey& l = s.laser;
    if (!l.portOpen) return;
    // Closed before the message is shown: a dead line tells nothing more.
    stopSurvey(s, false);
    s.prompt().error("The serial port " + l.openPortName + " stopped working: " + reason +
                     ". The laser survey has stopped; every reading recorded so far is kept.");
    s.recalculate();
}

// Text that typedLaserReading rejects leaves the display as it was.
void laserDisplayTyped(Session& s, const std::string& text) {
    if (auto shown = typedLaserReading(text)) {
        s.laser.display = *shown;
        s.LastValue = *shown;
    }
}

// The display must parse as a number, or the key only beeps. Recording does not move to the next
// station; the walk keys do that.
bool recordLaserStation(Session& s) {
    CommandScope scope(s, "Laser Reading");
    const std::string& reading = s.laser.display;
    if (!parseNumber(reading)) {
        s.prompt().beep();
        return false;
    }
    s.field.Survey.setText(s.current.col, s.current.row, reading);
    return true;
}

// The three keys differ only in the turn function passed to walk.
void laserNewRow(Session& s) { walk(s, &newRow); }
void laserNewCol(Session& s) { walk(s, &newCol); }
void laserTurnKey(Session& s) { walk(s, &serpentineTurn); }

// No recalculation here, unlike Stop.
void closeLaserPort(Session& s) {
    if (s.laser.portOpen) stopSurvey(s, false);
}

}  // namespace tarnwick
