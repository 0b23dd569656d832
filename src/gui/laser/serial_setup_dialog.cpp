/*
 * Builds "Serial Port Setup" over a SerialSetupForm owned by the caller. Every control writes
 * straight into form_ as it changes, so the form holds the user's edits however the dialog is
 * closed. Port and baud are editable combo boxes. Baud text is parsed with baudFromText on each
 * change. When editing ends, text that does not parse is reported through Prompt and replaced by
 * the last good rate. Radio groups turn a button index into a setting value and back.
 * showSerialSetupDialog runs the dialog modally and ignores its result.
 */
#include "gui/laser/serial_setup_dialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

#include "core/laser/laser_reading.h"
#include "core/session/prompt.h"
#include "gui/common/dialog_helpers.h"
#include "gui/common/qt_text.h"

namespace tarnwick {

namespace {

// A group of radio buttons, one per caption; `chosen` is checked, and
// `changed` hears the index of the one the user checks.
QGroupBox* radioGroup(QWidget* parent, const QString& title, const char* name, const QStringList& captions,
                      int chosen, const std::function<void(int)>& changed) {
    // Button ids equal caption indexes, so idClicked gives the index directly. A `chosen` outside
    // the captions leaves no button checked.
    auto* box = new QGroupBox(title, parent);
    box->setObjectName(QString::fromLatin1(name));
    auto* layout = new QVBoxLayout(box);
    layout->setSpacing(2);
    auto* group = new QButtonGroup(box);
    for (int i = 0; i < captions.size(); ++i) {
        auto* b = new QRadioButton(captions[i], box);
        b->setChecked(i == chosen);
        group->addButton(b, i);
        layout->addWidget(b);
    }
    layout->addStretch(1);
    // idClicked fires only on user clicks, not on the setChecked calls above, so building the
    // group does not write to the form.
    QObject::connect(group, &QButtonGroup::idClicked, box, changed);
    return box;
}

}  // namespace

SerialSetupDialog::SerialSetupDialog(QWidget* parent, Prompt& prompt, SerialSetupForm& form)
    : QDialog(parent), prompt_(prompt), form_(form) {
    setObjectName(QStringLiteral("SerialSetupDialog"));
    setWindowTitle(QStringLiteral("Serial Port Setup"));
    auto* layout = new QVBoxLayout(this);

    auto* top = new QGridLayout;
    // The ports the computer has, by their system names; a device path (a
    // pseudo-terminal) may be typed too.
    auto* port = new QComboBox(this);
    port->setObjectName(QStringLiteral("ComboBoxPort"));
    // NoInsert keeps a typed name out of the list, but the name stays in the edit text that the
    // form reads.
    port->setEditable(true);
    port->setInsertPolicy(QComboBox::NoInsert);
    port->setMinimumContentsLength(18);
    for (const std::string& p : form_.ports) port->addItem(qs(p));
    // findText gives -1 when the saved port is not listed, which clears the selection. setEditText
    // then shows the saved name anyway.
    port->setCurrentIndex(port->findText(qs(form_.port)));
    port->setEditText(qs(form_.port));
    // The name is stored trimmed, so typing " /dev/ttyS0 " stores "/dev/ttyS0".
    connect(port, &QComboBox::currentTextChanged, this,
            [this](const QString& text) { form_.port = text.trimmed().toStdString(); });
    auto* portLabel = new QLabel(QStringLiteral("&Port"), this);
    portLabel->setBuddy(port);

    baud_ = new QComboBox(this);
    baud_->setObjectName(QStringLiteral("ComboBoxBaud"));
    baud_->setEditable(true);
    baud_->setInsertPolicy(QComboBox::NoInsert);
    for (const char* b : kBaudRates) baud_->addItem(QString::fromLatin1(b));
    baud_->setCurrentIndex(baud_->findText(QString::number(form_.line.baud)));
    baud_->setEditText(QString::number(form_.line.baud));
    // Only text that parses changes the form; while the text is incomplete or invalid,
    // form_.line.baud keeps the last good rate.
    connect(baud_, &QComboBox::currentTextChanged, this, [this](const QString& text) {
        if (auto b = baudFromText(text.toStdString())) form_.line.baud = *b;
    });
    // Invalid text is reported only when editing ends, not on every keystroke.
    connect(baud_->lineEdit(), &QLineEdit::editingFinished, this, &SerialSetupDialog::baudEdited);
    auto* baudLabel = new QLabel(QStringLiteral("&Baud"), this);
    baudLabel->setBuddy(baud_);

    top->addWidget(portLabel, 0, 0);
    top->addWidget(port, 0, 1);
    top->addWidget(baudLabel, 1, 0);
    top->addWidget(baud_, 1, 1);
    layout->addLayout(top);

    auto* groups = new QHBoxLayout;
    // The index and the Parity value convert with static_cast, so the caption order must match the
    // enum's values.
    groups->addWidget(radioGroup(this, QStringLiteral("P&arity"), "RadioGroupParity",
                                 {"None", "Odd", "Even", "Mark", "Space"}, static_cast<int>(form_.line.parity),
                                 [this](int i) { form_.line.parity = static_cast<Parity>(i); }));
    // The index is 8 minus the bit count: 8 bits gives 0, 7 gives 1 and 5 gives 3. A count outside
    // 5 to 8 checks no button.
    groups->addWidget(radioGroup(this, QStringLiteral("&Data Bits"), "RadioGroupDataBits",
                                 {"8 bits", "7 bits", "6 bits", "5 bits"}, 8 - form_.line.dataBits,
                                 [this](int i) { form_.line.dataBits = 8 - i; }));
    // The index is the stop-bit count minus one: 1 bit gives 0 and 2 bits give 1.
    groups->addWidget(radioGroup(this, QStringLiteral("&Stop Bits"), "RadioGroupStopBits", {"1 bit", "2 bits"},
                                 form_.line.stopBits - 1, [this](int i) { form_.line.stopBits = i + 1; }));
    auto* flow = new QGroupBox(QStringLiteral("Flow"), this);
    flow->setObjectName(QStringLiteral("GroupBoxFlow"));
    auto* flowLayout = new QVBoxLayout(flow);
    auto* dtr = new QCheckBox(QStringLiteral("DTR on"), flow);
    dtr->setObjectName(QStringLiteral("CheckBoxDTR"));
    dtr->setChecked(form_.line.dtr);
    auto* rts = new QCheckBox(QStringLiteral("RTS on"), flow);
    rts->setObjectName(QStringLiteral("CheckBoxRTS"));
    rts->setChecked(form_.line.rts);
    flowLayout->addWidget(dtr);
    flowLayout->addWidget(rts);
    flowLayout->addStretch(1);
    // A click on either sets both lines from both boxes.
    auto lines = [this, dtr, rts] {
        form_.line.dtr = dtr->isChecked();
        form_.line.rts = rts->isChecked();
    };
    connect(dtr, &QCheckBox::clicked, this, lines);
    connect(rts, &QCheckBox::clicked, this, lines);
    groups->addWidget(flow);
    layout->addLayout(groups);

    auto* model = new QComboBox(this);
    model->setObjectName(QStringLiteral("ComboBoxModel"));
    for (const char* m : kLaserModels) model->addItem(QString::fromLatin1(m));
    model->setCurrentIndex(form_.model);
    // An index of -1 is left out; it would come from the combo box having no current item, not
    // from a user's choice.
    connect(model, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (i >= 0) form_.model = i;
    });
    layout->addWidget(plainLabel(QStringLiteral("Mast/Control Box Model:"), this));
    layout->addWidget(model);

    layout->addWidget(plainLabel(QStringLiteral("Modify Raw Data by Adding or Muliplying the value as follows:"), this));
    auto* scaling = new QGridLayout;
    // Both scaling values are kept as typed text; this dialog does not parse or check them.
    auto* addTo = new QLineEdit(qs(form_.addTo), this);
    addTo->setObjectName(QStringLiteral("EditAddTo"));
    connect(addTo, &QLineEdit::textChanged, this, [this](const QString& t) { form_.addTo = t.toStdString(); });
    auto* multiplyBy = new QLineEdit(qs(form_.multiplyBy), this);
    multiplyBy->setObjectName(QStringLiteral("EditMultiplyBy"));
    connect(multiplyBy, &QLineEdit::textChanged, this,
            [this](const QString& t) { form_.multiplyBy = t.toStdString(); });
    scaling->addWidget(plainLabel(QStringLiteral("ADD TO:"), this), 0, 0);
    scaling->addWidget(addTo, 0, 1);
    scaling->addWidget(plainLabel(QStringLiteral("MULTIPLY BY:"), this), 1, 0);
    scaling->addWidget(multiplyBy, 1, 1);
    layout->addLayout(scaling);

    layout->addWidget(okCancelButtons(this));
    // A fixed-size constraint keeps the dialog at the size its contents need and stops the user
    // from resizing it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

// Valid text is left as it is. Invalid text, for example "96O0", is reported and replaced by
// form_.line.baud, which still holds the last rate that parsed.
void SerialSetupDialog::baudEdited() {
    const std::string text = baud_->currentText().toStdString();
    if (baudFromText(text)) return;
    prompt_.error(baudTextError(text));
    baud_->setEditText(QString::number(form_.line.baud));
}

// The exec result is not needed, because the form already holds every change.
void showSerialSetupDialog(QWidget* parent, Prompt& prompt, SerialSetupForm& form) {
    SerialSetupDialog dialog(parent, prompt, form);
    dialog.exec();
}

}  // namespace tarnwick
