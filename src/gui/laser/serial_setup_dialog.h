#pragma once
// "Serial Port Setup": the port, baud rate, parity, data and stop bits, the
// DTR and RTS lines, the receiver model and the two scaling values. Every
// control writes its setting into the form as it changes; "OK" and
// "Cancel" only close the dialog.

#include <QDialog>

#include "core/laser/laser_survey.h"

class QComboBox;
class QLineEdit;

namespace tarnwick {

class Prompt;

class SerialSetupDialog : public QDialog {
    Q_OBJECT
public:
    // `prompt` tells the user about a baud rate that is not a number.
    SerialSetupDialog(QWidget* parent, Prompt& prompt, SerialSetupForm& form);

private:
    void baudEdited();

    Prompt& prompt_;
    SerialSetupForm& form_;
    QComboBox* baud_;
};

void showSerialSetupDialog(QWidget* parent, Prompt& prompt, SerialSetupForm& form);

}  // namespace tarnwick
