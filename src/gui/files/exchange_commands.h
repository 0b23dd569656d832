#pragma once
// File > "Import Data..." and "Export Data...", the ": Export File" button
// of the tool bar and the start of the command-line export mode: their
// actions, each running its session command.

#include <QObject>

#include "geo/georeference.h"
#include "geo/grid_import.h"

class QAction;
class QWidget;

namespace tarnwick {

class ActionRegistry;
class Session;
class SessionNotifier;

class ExchangeCommands : public QObject {
    Q_OBJECT
public:
    ExchangeCommands(QWidget& window, Session& session, SessionNotifier& notifier, ActionRegistry& actions);

    // The program's arguments may ask for the export mode ("agps SPACING
    // FILE.nez"): its checks, the AGPS import and the export button. The
    // main window runs this once, when it is first activated. True when
    // the arguments asked for the mode.
    bool startFromCommandLine();

    // The georeference of the field shown (a field gridded from GPS points).
    const geo::GeoreferenceKeeper& georeference() const { return keeper_; }

private:
    // ": Export File" is on the tool bar only while the session shows it.
    void showExportButton();
    // "Scattered Survey Points (GPS)...": "Save Data Before Closing?", the
    // point file, the dialog, then the import.
    void importGpsPoints();

    QWidget& window_;
    Session& session_;
    QAction* exportButton_ = nullptr;
    geo::GeoreferenceKeeper keeper_;
    geo::GridOptions lastGpsOptions_;  // the dialog opens with the last import's choices
};

}  // namespace tarnwick
