/*
 * Builds the import and export actions and wires each one to a Session command, run through
 * runCommand on the window. A table maps eight actions to an import or export of one SurveyFormat.
 * The GPS point import and the georeferenced export share keeper_, whose address is also given to
 * the session as its companion. The tool bar's export button is shown or hidden from the session's
 * agpsButtonShown flag, refreshed whenever options or the field change.
 */
#include "gui/files/exchange_commands.h"

#include <QAction>
#include <QFileInfo>
#include <QWidget>

#include "core/base/text_file.h"
#include "core/session/session.h"
#include "geo/geo_exports.h"
#include "gui/common/action_registry.h"
#include "gui/common/command_guard.h"
#include "gui/common/qt_text.h"
#include "gui/common/session_notifier.h"
#include "gui/files/gps_import_dialog.h"

namespace tarnwick {

ExchangeCommands::ExchangeCommands(QWidget& window, Session& session, SessionNotifier& notifier,
                                   ActionRegistry& actions)
    : QObject(&window), window_(window), session_(session) {
    struct Command {
        const char* name;
        const char* caption;
        bool import;
        SurveyFormat format;
    };
    // The Laser-Tech and AGL receivers both write the control box walk.
    const Command commands[] = {
        {"ImportGenericItem", "Generic txt (XYZ/NEZ) File  \"x,y,z\"", true, SurveyFormat::Xyz},
        {"ImportCsvItem", "Excel .CSV File", true, SurveyFormat::Spreadsheet},
        {"ImportLaserTechItem", "Laser-Tech File", true, SurveyFormat::ControlBox},
        {"ImportAglItem", "AGL Data File", true, SurveyFormat::ControlBox},
        {"ImportAgpsItem", "AGPS Data File...", true, SurveyFormat::Agps},
        {"ExportGenericItem", "Export Generic XYZ Data File", false, SurveyFormat::Xyz},
        {"ExportAgpsItem", "Export AGPS Final Elevation File", false, SurveyFormat::Agps},
        {"ExportCsvItem", "Export as Excel .CSV file", false, SurveyFormat::Spreadsheet},
    };
    for (const Command& c : commands) {
        QAction* a = actions.add(this, QString::fromLatin1(c.name), QString::fromUtf8(c.caption));
        // import and format are copied into the handler, because the loop's c ends before any
        // action fires.
        connect(a, &QAction::triggered, this, [this, import = c.import, format = c.format] {
            runCommand(&window_, [&] {
                if (import)
                    session_.importCommand(format);
                else
                    session_.exportCommand(format);
            });
        });
    }

    // Survey points from a GPS rover, and the design with coordinates.
    session_.setCompanion(&keeper_);
    // The first GPS dialog starts at spacing 10; after an import, later dialogs open with that
    // import's choices.
    lastGpsOptions_.spacing = 10;
    connect(actions.add(this, QStringLiteral("ImportGpsItem"), QStringLiteral("Scattered Survey Points (GPS)...")),
            &QAction::triggered, this, [this] { runCommand(&window_, [&] { importGpsPoints(); }); });
    connect(actions.add(this, QStringLiteral("ExportGeoItem"),
                        QStringLiteral("Export Georeferenced Design (CSV, GeoJSON)...")),
            &QAction::triggered, this,
            [this] { runCommand(&window_, [&] { geo::geoExportCommand(session_, keeper_); }); });

    exportButton_ = actions.add(this, QStringLiteral("ExportFileButton"), QStringLiteral(": Export File"));
    connect(exportButton_, &QAction::triggered, this,
            [this] { runCommand(&window_, [&] { session_.agpsExportButton(); }); });
    connect(&notifier, &SessionNotifier::optionsChanged, this, &ExchangeCommands::showExportButton);
    connect(&notifier, &SessionNotifier::fieldReplaced, this, &ExchangeCommands::showExportButton);
    // Called once here, so the button matches the session before any signal arrives.
    showExportButton();
}

bool ExchangeCommands::startFromCommandLine() {
    runCommand(&window_, [&] { session_.commandLineStart(); });
    // exportMode is read after the command, so the result reflects what commandLineStart left
    // there.
    return session_.exportMode;
}

void ExchangeCommands::importGpsPoints() {
    // Each step returns early on refusal: the session declines to replace the field, no file is
    // chosen, the file cannot be read (with a message), the dialog is cancelled, or its options do
    // not parse.
    if (!session_.mayReplaceField()) return;
    const auto path = session_.prompt().chooseOpenFile(
        {"Point files (*.csv *.txt *.xyz)|*.csv;*.txt;*.xyz|All files (*.*)|*.*", {}, "csv"});
    if (!path) return;
    const TextFileRead file = readTextFile(*path);
    if (!file.ok()) {
        session_.prompt().error(file.outcome == ReadOutcome::CannotOpen ? "Can't Open this File"
                                                                        : "Error Reading this File");
        return;
    }
    GpsImportDialog dialog(QFileInfo(qs(*path)).fileName(), file.bytes, lastGpsOptions_, &window_);
    if (dialog.exec() != QDialog::Accepted) return;
    const std::optional<geo::GridOptions> options = dialog.options();
    if (!options) return;
    // Stored only after acceptance with valid options, so a cancelled dialog keeps the earlier
    // choices.
    lastGpsOptions_ = *options;
    geo::GridReport report;
    geo::importScatteredPoints(session_, keeper_, *path, *options, report);
}

void ExchangeCommands::showExportButton() {
    exportButton_->setVisible(session_.agpsButtonShown);
}

}  // namespace tarnwick
