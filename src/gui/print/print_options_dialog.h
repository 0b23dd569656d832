#pragma once
// "Print Options" (TPrintDialog): what Print prints, the field and customer
// names and the page header of every printed page, "Printer Setup...", and
// beyond the printouts themselves "Preview..." and "Save as PDF...". The
// dialog edits the controller's form; its handlers call the session.

#include <QDialog>
#include <functional>

#include "core/session/print_commands.h"

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace tarnwick {

class PrintOptionsDialog : public QDialog {
    Q_OBJECT
public:
    struct Handlers {
        std::function<void()> printerSetup;    // "Printer Setup..."
        std::function<void()> preview;         // "Preview..."
        std::function<void()> saveAsPdf;       // "Save as PDF..."
        std::function<void()> pageHeaderLeft;  // the page header box lost the focus
    };
    PrintOptionsDialog(Session& session, PrintOptionsForm& form, Handlers handlers, QWidget* parent = nullptr);

    // Shows the form's state, runs the dialog, keeps what the user left in
    // the form; true on OK.
    bool run();
    // The controls show the form / the form takes the controls.
    void showForm();
    void takeForm();

    QRadioButton* fullField() const { return full_; }
    QRadioButton* sectorDesign() const { return sector_; }
    QPlainTextEdit* pageHeader() const { return header_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void chooseView(bool sector);

    Session& session_;
    PrintOptionsForm& form_;
    Handlers handlers_;
    QRadioButton* full_;
    QRadioButton* sector_;
    QCheckBox* yardbook_;
    QCheckBox* old_;
    QCheckBox* fresh_;
    QCheckBox* all_;
    QCheckBox* shrink_;
    QLineEdit* fieldName_;
    QLineEdit* customer_;
    QPlainTextEdit* header_;
};

}  // namespace tarnwick
