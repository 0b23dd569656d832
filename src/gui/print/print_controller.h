#pragma once
// The print commands of the desktop program: File > "Printer Setup...",
// File > "&Print" and the tool bar's "Print", and the 3D View page's
// "Print Graph". It keeps the printer the user set up (its paper and
// orientation hold for every printout, the graph page included) and the
// "Print Options" dialog, whose choices last as long as the program.

#include <QObject>
#include <QString>
#include <functional>
#include <memory>

#include "core/session/print_commands.h"

class QPrinter;
class QPushButton;
class QWidget;

namespace tarnwick {

class ActionRegistry;
class PrintOptionsDialog;
class Session;
class SessionNotifier;

class PrintController : public QObject, public PrintHost {
    Q_OBJECT
public:
    PrintController(QWidget& window, Session& session, SessionNotifier& notifier, ActionRegistry& actions);
    ~PrintController() override;

    // "Print Graph" of the 3D View page prints the surface it shows.
    void attachGraphButton(QPushButton* button, std::function<const Surface3D&()> surface);

    PrintOptionsForm& form() { return form_; }
    PrintOptionsDialog* dialog() const { return dialog_; }
    QPrinter& printer() { return *printer_; }

    void printCommand();
    void printerSetup();
    void preview();
    // "Save as PDF...": the chosen printouts into one file, its name
    // proposed from the field file's.
    void saveAsPdf();
    // Writes the chosen printouts as a PDF on the printer's paper; false
    // after a message when it could not be written.
    bool writePdf(const QString& path);
    QString proposedPdfName() const;

    // PrintHost
    bool showPrintOptions(PrintOptionsForm& form) override;
    void repaint() override;
    std::string today() override;
    void printJob(const std::function<void(PageDevice&)>& job) override;

private:
    QWidget& window_;
    Session& session_;
    PrintOptionsForm form_;
    std::unique_ptr<QPrinter> printer_;
    PrintOptionsDialog* dialog_;
};

}  // namespace tarnwick
