// tarnwick: the desktop program.
//
//   tarnwick [FIELD.fld]
//       Starts with the splash window, reads the settings file once, and
//       opens FIELD.fld when it is given.
//   tarnwick agps SPACING FILE.nez
//       The command-line export mode, for an AGPS system that starts the
//       program: once the window is up, FILE.nez is imported on a grid of
//       SPACING and ": Export File" writes FILE.FBG next to it and ends the
//       program. Only "agps" in lower case starts it.
//   tarnwick --screenshot PNG PAGE [FIELD.fld]
//       Starts without the splash, shows page PAGE (0 "Survey" .. 5 "3D
//       View"), saves a picture of the main window to PNG and ends without
//       the close questions. Used to look at the window on a machine
//       without a screen (under Xvfb). It keeps no recovery copies and
//       offers none.
//
// While the field has unsaved changes a copy of it goes to the recovery
// folder ($XDG_STATE_HOME/tarnwick/recovery); at start, the copies of a
// program that did not end normally are offered back.

#include <QApplication>
#include <QDir>
#include <QStandardPaths>
#include <QStringList>
#include <QTabWidget>
#include <exception>
#include <optional>

#include "gui/common/command_guard.h"
#include "gui/shell/gui_prompt.h"
#include "gui/files/ini_settings_store.h"
#include "gui/shell/main_window.h"
#include "core/session/recovery.h"
#include "core/session/session.h"
#include "core/files/settings.h"
#include "gui/shell/splash.h"

namespace {

// The last guard: an error outside any command (every command has its
// own, gui/common/command_guard.h) becomes the same error box.
class Application : public QApplication {
public:
    using QApplication::QApplication;

    bool notify(QObject* receiver, QEvent* event) override {
        try {
            return QApplication::notify(receiver, event);
        } catch (const std::exception& e) {
            tarnwick::showUnexpectedError(activeWindow(), QString::fromUtf8(e.what()));
        } catch (...) {
            tarnwick::showUnexpectedError(activeWindow(), QStringLiteral("Unexpected error."));
        }
        return false;
    }
};

// The recovery folder of this user, from the environment.
std::string recoveryFolderHere() {
    tarnwick::RecoveryEnvironment env;
#ifdef Q_OS_WIN
    env.windows = true;
    env.localAppData = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation).toStdString();
#endif
    env.xdgStateHome = qEnvironmentVariable("XDG_STATE_HOME").toStdString();
    env.home = QDir::homePath().toStdString();
    return tarnwick::recoveryFolder(env);
}

}  // namespace

int main(int argc, char** argv) {
    Application app(argc, argv);
    QApplication::setApplicationName(QString::fromUtf8(tarnwick::kProgramName));
    QApplication::setApplicationVersion(QString::fromUtf8(tarnwick::kVersionText));

    QStringList args = QApplication::arguments().mid(1);
    QString screenshot;
    int screenshotPage = 0;
    if (args.size() >= 3 && args[0] == QLatin1String("--screenshot")) {
        screenshot = args[1];
        screenshotPage = args[2].toInt();
        args = args.mid(3);
    }

    tarnwick::Splash splash(screenshot.isEmpty() ? 4000 : 0);
    if (screenshot.isEmpty()) splash.showCentred();

    // The settings file; the session keeps its list of recent fields there.
    tarnwick::IniSettingsStore settingsStore;
    tarnwick::GuiPrompt prompt;
    tarnwick::Session session(prompt);
    // The main window starts the export mode from these at its first
    // activation.
    for (const QString& a : args) session.commandLine.push_back(a.toStdString());
    // The settings file is read once, here: a field's own preferences stay
    // in force until the user changes them.
    tarnwick::applySettings(session, tarnwick::readSettings(settingsStore));
    // A picture of the window leaves the user's list of recent fields alone.
    if (screenshot.isEmpty()) session.setRecentFieldsStore(&settingsStore);
    // Nor does it keep or offer recovery copies.
    std::optional<tarnwick::Recovery> recovery;
    if (screenshot.isEmpty()) recovery.emplace(session, tarnwick::Recovery::Options{.folder = recoveryFolderHere()});

    tarnwick::MainWindow window(session);
    prompt.setParentWidget(&window);
#ifdef TARNWICK_SOURCE_DIR
    window.setGuideFolders(window.guideFolders() + QStringList{QStringLiteral(TARNWICK_SOURCE_DIR "/docs/guide")});
#endif

    splash.finish();
    window.show();
    // The export mode starts at the window's first activation; a program
    // started by another one may otherwise wait for a click.
    window.activateWindow();
    const bool exportMode = !args.isEmpty() && args[0] == QLatin1String("agps");
    if (recovery) {
        // The export mode imports over whatever is open and no one may be
        // there to answer: the copies wait for a start by a person.
        if (!exportMode) tarnwick::runCommand(&window, [&] { recovery->offerLeftovers(); });
        window.setRecovery(&*recovery);
    }
    if (args.size() == 1 && !exportMode)
        tarnwick::runCommand(&window, [&] {
            // A field just recovered is offered for saving first.
            if (session.mayReplaceField()) session.openFieldCommand(QDir::fromNativeSeparators(args[0]).toStdString());
        });
    window.showSurveyPage();

    if (!screenshot.isEmpty()) {
        window.pages()->setCurrentIndex(screenshotPage);
        QApplication::processEvents();
        return window.grab().save(screenshot) ? 0 : 1;
    }
    const int status = app.exec();
    // A clean end: the copy of this run goes.
    window.setRecovery(nullptr);
    if (recovery) recovery->cleanExit();
    return status;
}
