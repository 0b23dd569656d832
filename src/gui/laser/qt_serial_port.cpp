/*
 * Wraps QSerialPort in the core's SerialPort interface: it lists ports, opens a port with the line
 * settings, and closes it. Each non-empty read is passed on as a received signal, and a failure of
 * an open port as one failed signal. Three flags filter QSerialPort's error signal. opening_
 * silences errors raised while open() sets the line up, open_ means opened and not closed since,
 * and failing_ allows only one report until the next open(). The failure is emitted from a
 * zero-delay timer, outside QSerialPort's own signal.
 */
#include "gui/laser/qt_serial_port.h"

#include <QSerialPortInfo>
#include <QTimer>

namespace tarnwick {

namespace {

// The return after the switch covers a Parity value outside the five named ones.
QSerialPort::Parity parityOf(Parity p) {
    switch (p) {
        case Parity::None: return QSerialPort::NoParity;
        case Parity::Odd: return QSerialPort::OddParity;
        case Parity::Even: return QSerialPort::EvenParity;
        case Parity::Mark: return QSerialPort::MarkParity;
        case Parity::Space: return QSerialPort::SpaceParity;
    }
    return QSerialPort::NoParity;
}

// Only 5, 6 and 7 have their own case; 8 and any other count give eight data bits.
QSerialPort::DataBits dataBitsOf(int bits) {
    switch (bits) {
        case 5: return QSerialPort::Data5;
        case 6: return QSerialPort::Data6;
        case 7: return QSerialPort::Data7;
        default: return QSerialPort::Data8;
    }
}

// What a failure of an open port means to the surveyor; the system's own
// words follow in brackets.
QString failureText(QSerialPort::SerialPortError error) {
    switch (error) {
        case QSerialPort::ResourceError: return QStringLiteral("the device is no longer available");
        case QSerialPort::DeviceNotFoundError: return QStringLiteral("the device was not found");
        case QSerialPort::PermissionError: return QStringLiteral("access to the device was refused");
        case QSerialPort::ReadError: return QStringLiteral("reading from the device failed");
        // Errors without their own text, such as WriteError or UnknownError, get this general
        // wording.
        default: return QStringLiteral("the line failed");
    }
}

// Why a port could not be opened, in the surveyor's words.
QString openFailureText(QSerialPort::SerialPortError error) {
    switch (error) {
        case QSerialPort::DeviceNotFoundError: return QStringLiteral("there is no such device");
        // A lock held by another program is reported as a permission error.
        case QSerialPort::PermissionError:
            return QStringLiteral("another program is using it, or you may not use it");
        case QSerialPort::OpenError: return QStringLiteral("it is open already");
        default: return QStringLiteral("the line could not be set up");
    }
}

}  // namespace

QtSerialPort::QtSerialPort(QObject* parent) : QObject(parent) {
    port_.setObjectName(QStringLiteral("LaserSerialPort"));
    // readAll takes everything buffered, so one signal may carry several characters. An empty read
    // emits nothing.
    connect(&port_, &QSerialPort::readyRead, this, [this] {
        const QByteArray chars = port_.readAll();
        if (!chars.isEmpty()) emit received(chars);
    });
    connect(&port_, &QSerialPort::errorOccurred, this, &QtSerialPort::errorOccurred);
}

// Windows gives the short name, other systems the full device path; setPortName accepts either
// form, so a listed name can be passed straight back to open().
std::vector<std::string> QtSerialPort::availablePorts() {
    std::vector<std::string> names;
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts()) {
#ifdef Q_OS_WIN
        names.push_back(info.portName().toStdString());
#else
        names.push_back(info.systemLocation().toStdString());
#endif
    }
    return names;
}

std::optional<std::string> QtSerialPort::open(const std::string& name, const SerialLineSettings& s) {
    // Opening again first closes the previous port, so one object holds at most one open device.
    if (port_.isOpen()) port_.close();
    port_.setPortName(QString::fromStdString(name));
    // While opening_ is set, errors raised by open() and the setters reach errorOccurred but are
    // not reported as failures; the returned reason carries them instead.
    opening_ = true;
    const bool opened = port_.open(QIODevice::ReadWrite);
    // The && chain stops at the first step that fails, so port_.error() below is that step's
    // error. A stopBits of 2 gives two stop bits; any other value gives one.
    bool configured = opened && port_.setBaudRate(s.baud) && port_.setParity(parityOf(s.parity)) &&
                      port_.setDataBits(dataBitsOf(s.dataBits)) &&
                      port_.setStopBits(s.stopBits == 2 ? QSerialPort::TwoStop : QSerialPort::OneStop) &&
                      port_.setFlowControl(QSerialPort::NoFlowControl);
    std::optional<std::string> reason;
    if (!configured) {
        // For example, a missing device gives "there is no such device (" followed by
        // QSerialPort's error string and ")". A port that opened but could not be configured is
        // closed again.
        reason = QStringLiteral("%1 (%2)").arg(openFailureText(port_.error()), port_.errorString()).toStdString();
        if (port_.isOpen()) port_.close();
    } else {
        // A pseudo-terminal has no modem lines; a real port switches them.
        port_.setRequestToSend(s.rts);
        port_.setDataTerminalReady(true);
    }
    // Clearing the error and failing_ lets a later failure of this opening be reported afresh.
    // open_ is true only when no reason was produced.
    port_.clearError();
    opening_ = false;
    failing_ = false;
    open_ = !reason;
    return reason;
}

void QtSerialPort::close() {
    // open_ is cleared before closing, so errors raised while closing are ignored by
    // errorOccurred.
    open_ = false;
    if (port_.isOpen()) port_.close();
    port_.clearError();
}

void QtSerialPort::errorOccurred(QSerialPort::SerialPortError error) {
    switch (error) {
        case QSerialPort::NoError:
        case QSerialPort::TimeoutError:
        case QSerialPort::UnsupportedOperationError:  // modem lines of a pseudo-terminal
            return;
        default: break;
    }
    // Failures are ignored while opening, after the first report for this opening, and when the
    // port was not opened by open().
    if (opening_ || failing_ || !open_) return;
    failing_ = true;
    const QString reason = QStringLiteral("%1 (%2)").arg(failureText(error), port_.errorString());
    // Told after QSerialPort's own signal has returned: the port may then be
    // closed and a message box shown.
    QTimer::singleShot(0, this, [this, reason] { emit failed(reason); });
}

}  // namespace tarnwick
