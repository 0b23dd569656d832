/*
 * Owns the QPrinter and the print options dialog and registers the "Printer Setup..." and "&Print"
 * actions. The controller is also the host that the core print commands call back through: `*this`
 * goes to printCommand and printGraphCommand, which then use showPrintOptions, printJob, today and
 * repaint. form_ is shared state: the dialog edits it and the commands read it. Printer setup,
 * preview, "Save as PDF" and the page header run from the dialog's handlers with the dialog as
 * parent.
 */
#include "gui/print/print_controller.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>

#include "core/base/text_file.h"
#include "core/session/session.h"
#include "gui/common/action_registry.h"
#include "gui/common/artwork.h"
#include "gui/common/command_guard.h"
#include "gui/common/hint.h"
#include "gui/common/qt_text.h"
#include "gui/files/ini_settings_store.h"
#include "gui/print/pdf_printout.h"
#include "gui/print/print_options_dialog.h"
#include "gui/print/qt_page_device.h"

namespace tarnwick {

PrintController::PrintController(QWidget& window, Session& session, SessionNotifier&, ActionRegistry& actions)
    : QObject(&window),
      window_(window),
      session_(session),
      printer_(std::make_unique<QPrinter>(QPrinter::HighResolution)) {
    // The same document name is given to PDFs made by printPdf.
    printer_->setDocName(QStringLiteral("TW DOC"));
    PrintOptionsDialog::Handlers handlers;
    handlers.printerSetup = [this] { printerSetup(); };
    handlers.preview = [this] { preview(); };
    handlers.saveAsPdf = [this] { saveAsPdf(); };
    handlers.pageHeaderLeft = [this] {
        runCommand(dialog_, [&] {
            IniSettingsStore store;
            pageHeaderLeft(session_, form_, &store);
        });
    };
    // The dialog is created once, owned by the window, and reused by every showPrintOptions call.
    dialog_ = new PrintOptionsDialog(session_, form_, std::move(handlers), &window_);

    QAction* setup = actions.add(this, QStringLiteral("FilePrintSetupItem"), QStringLiteral("Printer Setup..."));
    connect(setup, &QAction::triggered, this, &PrintController::printerSetup);
    QAction* print = actions.add(this, QStringLiteral("FilePrintItem"), QStringLiteral("&Print"));
    setHint(print, QStringLiteral("Print Yardbook"));
    print->setIcon(toolIcon(ToolIcon::Print));
    print->setIconText(QStringLiteral("Print"));
    connect(print, &QAction::triggered, this, &PrintController::printCommand);
}

PrintController::~PrintController() = default;

void PrintController::attachGraphButton(QPushButton* button, std::function<const Surface3D&()> surface) {
    button->setEnabled(true);
    // surface() is called at click time, so the graph printed is the one current then. The options
    // are prepared before the graph command reads form_.
    connect(button, &QPushButton::clicked, this, [this, surface = std::move(surface)] {
        runCommand(&window_, [&] {
            preparePrintOptions(session_, form_);
            printGraphCommand(session_, form_, surface(), *this);
        });
    });
}

void PrintController::printCommand() {
    // The namespace qualifier is needed because the member function has the same name as the core
    // command.
    runCommand(&window_, [&] { tarnwick::printCommand(session_, form_, *this); });
}

void PrintController::printerSetup() {
    // The setup dialog sits over the options dialog when that is open, otherwise over the main
    // window.
    QPrintDialog setup(printer_.get(), dialog_->isVisible() ? static_cast<QWidget*>(dialog_) : &window_);
    setup.setWindowTitle(QStringLiteral("Printer Setup"));
    // Printing to a file is disabled here; PDFs are made through "Save as PDF...".
    setup.setOption(QAbstractPrintDialog::PrintToFile, false);
    setup.exec();
}

void PrintController::preview() {
    QPrintPreviewDialog preview(printer_.get(), dialog_);
    preview.setWindowTitle(QStringLiteral("Print Preview"));
    // paintRequested can fire again whenever the preview is redrawn, and each time the chosen
    // pages are laid out anew on the preview's printer.
    connect(&preview, &QPrintPreviewDialog::paintRequested, this, [this](QPrinter* printer) {
        runCommand(dialog_, [&] {
            QtPageDevice device(*printer, true);
            printChosen(device, session_, form_, today());
            device.finish();
        });
    });
    preview.exec();
}

QString PrintController::proposedPdfName() const {
    const QFileInfo field(qs(session_.FFileName));
    // This proposes the session file's folder and base name with ".pdf": "site.twd" becomes
    // "site.pdf". completeBaseName drops only the last suffix, so "a.b.twd" becomes "a.b.pdf".
    return field.dir().filePath(field.completeBaseName() + QStringLiteral(".pdf"));
}

// Layout and write errors are shown through the session's prompt rather than thrown, and false is
// returned.
bool PrintController::writePdf(const QString& path) {
    PdfPrintout pdf;
    try {
        // The paper and orientation of the printer setup.
        pdf = printPdf(printer_->pageLayout(), session_, form_);
    } catch (const PrintError& e) {
        session_.prompt().error(e.what());
        return false;
    }
    const WriteResult written = writeFileAtomically(path.toStdString(), pdf.bytes.toStdString());
    if (!written) {
        // The system's reason is appended after a colon only when one is given.
        session_.prompt().error("Error Writing this File" + (written.reason.empty() ? "" : ": " + written.reason));
        return false;
    }
    return true;
}

void PrintController::saveAsPdf() {
    runCommand(dialog_, [&] {
        FileChoice choice;
        choice.filter = "PDF Files (*.pdf)|*.pdf|All Files (*.*)|*.*";
        choice.proposedName = proposedPdfName().toStdString();
        choice.defaultExtension = "pdf";
        choice.confirmOverwrite = true;
        // A cancelled file choice returns no path and nothing is written.
        if (std::optional<std::string> path = session_.prompt().chooseSaveFile(choice)) writePdf(qs(*path));
    });
}

bool PrintController::showPrintOptions(PrintOptionsForm& form) {
    (void)form;  // the dialog edits form_, which is `form`
    return dialog_->run();
}

void PrintController::repaint() {
    window_.repaint();
}

std::string PrintController::today() {
    return printDate();
}

// The job draws onto the configured printer. A device that cannot finish cleanly is turned into a
// PrintError for the calling command.
void PrintController::printJob(const std::function<void(PageDevice&)>& job) {
    QtPageDevice device(*printer_, false);
    job(device);
    if (!device.finish()) throw PrintError("The printer reported an error.");
}

}  // namespace tarnwick
