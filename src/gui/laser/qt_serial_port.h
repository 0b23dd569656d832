#pragma once
// The laser receiver's serial port on QSerialPort: the core's SerialPort
// (core/laser/serial_line.h) with the characters received and the line's
// failures as signals.

#include <QByteArray>
#include <QSerialPort>
#include <QString>

#include "core/laser/serial_line.h"

namespace tarnwick {

class QtSerialPort : public QObject, public SerialPort {
    Q_OBJECT
public:
    explicit QtSerialPort(QObject* parent = nullptr);

    // QSerialPortInfo's ports by their system names: "/dev/ttyUSB0", "COM3".
    std::vector<std::string> availablePorts() override;
    std::optional<std::string> open(const std::string& name, const SerialLineSettings& settings) override;
    void close() override;

    QSerialPort& port() { return port_; }

signals:
    void received(const QByteArray& chars);
    // The open port stopped working (read error, device removed), with the
    // system's reason. Sent once per failure, after the signal that told it.
    void failed(const QString& reason);

private:
    void errorOccurred(QSerialPort::SerialPortError error);

    QSerialPort port_;
    bool opening_ = false;
    bool open_ = false;  // opened by open() and not closed since
    bool failing_ = false;
};

}  // namespace tarnwick
