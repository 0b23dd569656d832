/*
 * Builds the main window's menu bar and its fixed tool bar from actions kept in the shared
 * ActionRegistry. Each entry is looked up by object name, and a name that nothing has registered
 * gets a new, disabled action owned by this menu object, so the menus show the full command set in
 * a fixed order. The constructor builds the menus first and the tool bar second, and both go
 * through the same registry lookup. Controllers have to register their actions before a MainMenu
 * is made; otherwise their entries end up as the disabled actions made here.
 */
#include "gui/shell/main_menu.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>

#include "gui/common/action_registry.h"
#include "gui/common/artwork.h"
#include "gui/common/hint.h"

namespace tarnwick {

namespace {

// The submenu's own action is named after the menu plus "Item", so ImportMenu's entry in File can
// be found as ImportMenuItem, in the same way as the command items.
QMenu* submenu(QMenu* parent, const QString& caption, const QString& name) {
    QMenu* m = parent->addMenu(caption);
    m->setObjectName(name);
    m->menuAction()->setObjectName(name + QStringLiteral("Item"));
    return m;
}

// A hint is set only when one is given, so with the default empty hint (Design, Options) setHint
// is skipped. Unlike submenu, the menu action here gets no object name.
QMenu* topMenu(QMainWindow& w, const QString& caption, const QString& name, const QString& hint = {}) {
    QMenu* m = w.menuBar()->addMenu(caption);
    m->setObjectName(name);
    if (!hint.isEmpty()) setHint(m->menuAction(), hint);
    return m;
}

}  // namespace

// The menu is a child of the window, so Qt deletes it along with the window. Any action created by
// action() is parented to this object.
MainMenu::MainMenu(QMainWindow& window, ActionRegistry& actions)
    : QObject(&window), window_(window), actions_(actions) {
    buildMenus();
    buildToolBar();
}

// Returns the registered action of this name if there is one, and then the caption argument is
// ignored. Otherwise it registers a new action captioned with caption, or with the name itself
// when caption is null, and disables it because nothing here connects it to a command.
QAction* MainMenu::action(const char* name, const char* caption) {
    if (QAction* a = actions_.find(QString::fromLatin1(name))) return a;
    QAction* a = actions_.add(this, QString::fromLatin1(name), QString::fromLatin1(caption ? caption : name));
    a->setEnabled(false);
    return a;
}

// Returns the action so that callers such as the Print entry can adjust it after placing it.
QAction* MainMenu::place(QMenu* menu, const char* name, const char* caption) {
    QAction* a = action(name, caption);
    menu->addAction(a);
    return a;
}

void MainMenu::buildMenus() {
    QMenu* file =
        topMenu(window_, QStringLiteral("&File"), QStringLiteral("FileMenu"), QStringLiteral("File related commands"));
    place(file, "FileNewItem");
    place(file, "FileOpenItem");
    QMenu* import = submenu(file, QStringLiteral("Import Data..."), QStringLiteral("ImportMenu"));
    place(import, "ImportGenericItem");
    place(import, "ImportCsvItem");
    place(import, "ImportLaserTechItem");
    place(import, "ImportAglItem");
    place(import, "ImportAgpsItem");
    place(import, "ImportGpsItem");
    QMenu* exportMenu = submenu(file, QStringLiteral("Export Data..."), QStringLiteral("ExportMenu"));
    place(exportMenu, "ExportGenericItem");
    place(exportMenu, "ExportAgpsItem");
    place(exportMenu, "ExportCsvItem");
    place(exportMenu, "ExportGeoItem");
    place(file, "FileSaveItem");
    place(file, "FileSaveAsItem");
    place(file, "FileRecentItem");
    file->addSeparator();
    place(file, "FilePrintSetupItem", "Printer Setup...");
    QAction* print = place(file, "FilePrintItem", "&Print");
    // A disabled print action, which any action made by action() is, gets the hint, icon and icon
    // text its tool bar button needs. An enabled one keeps its own.
    if (!print->isEnabled()) {
        // The stand-in keeps the tool bar button of the command to come.
        setHint(print, QStringLiteral("Print Yardbook"));
        print->setIcon(toolIcon(ToolIcon::Print));
        print->setIconText(QStringLiteral("Print"));
    }
    file->addSeparator();
    place(file, "FileExitItem");

    QMenu* edit =
        topMenu(window_, QStringLiteral("&Edit"), QStringLiteral("EditMenu"), QStringLiteral("Edit commands"));
    place(edit, "EditUndoItem");
    place(edit, "EditRedoItem");
    edit->addSeparator();
    place(edit, "EditCutItem");
    place(edit, "EditCopyItem");
    place(edit, "EditPasteItem");
    QMenu* insert = submenu(edit, QStringLiteral("Insert"), QStringLiteral("EditInsertMenu"));
    place(insert, "EditInsertRowItem");
    place(insert, "EditInsertColItem");
    QMenu* remove = submenu(edit, QStringLiteral("Delete"), QStringLiteral("EditDeleteMenu"));
    place(remove, "EditDeleteRowItem");
    place(remove, "EditDeleteColItem");

    QMenu* design = topMenu(window_, QStringLiteral("&Design"), QStringLiteral("DesignMenu"));
    place(design, "SetSectorSlopeItem");
    place(design, "ViewSectorInfoItem");
    place(design, "SetPartialStationItem");
    place(design, "CheckRatioItem");
    place(design, "ClearAllSectorsItem");

    QMenu* options = topMenu(window_, QStringLiteral("&Options"), QStringLiteral("OptionsMenu"));
    place(options, "AutoReCalcItem");
    place(options, "PreferencesItem");
    place(options, "ConvertDataTypeItem");
    place(options, "LaserAdjustmentItem");
    place(options, "LaserMastItem");

    QMenu* help = topMenu(window_, QStringLiteral("&Help"), QStringLiteral("HelpMenu"), QStringLiteral("Help topics"));
    place(help, "HelpContentsItem");
    place(help, "HelpAboutItem");
}

// The tool bar is fixed: it cannot be moved or floated, its toggle action is disabled so users
// cannot hide it, and it shows text under 24-pixel icons.
void MainMenu::buildToolBar() {
    toolBar_ = window_.addToolBar(QStringLiteral("Tool bar"));
    toolBar_->setObjectName(QStringLiteral("ToolBar1"));
    toolBar_->setMovable(false);
    toolBar_->setFloatable(false);
    toolBar_->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    toolBar_->setIconSize(QSize(24, 24));
    toolBar_->toggleViewAction()->setEnabled(false);
    // ReCalcButton is in no menu. MainWindow registers it before building the menu, so the lookup
    // finds that action rather than creating one.
    for (const char* name : {"FileNewItem", "FileOpenItem", "FileSaveItem", "FilePrintItem", "ReCalcButton"})
        toolBar_->addAction(action(name, nullptr));
    toolBar_->addSeparator();

    // The laser panel comes with the laser-mast survey and starts hidden.
    // The export button's controller shows it in the command-line export
    // mode; its stand-in stays hidden.
    auto* laser = new QWidget(toolBar_);
    laser->setObjectName(QStringLiteral("LaserPanel"));
    // addWidget returns the tool bar action that holds the widget. Hiding that action, rather than
    // the widget, is what keeps the panel out of the bar.
    toolBar_->addWidget(laser)->setVisible(false);
    // This has to be checked before action() below, because that call registers the name and would
    // make the lookup succeed every time.
    const bool offered = actions_.find(QStringLiteral("ExportFileButton")) != nullptr;
    QAction* exportFile = action("ExportFileButton", ": Export File");
    toolBar_->addAction(exportFile);
    // The button is placed in either case, but one that action() had to create stays hidden.
    if (!offered) exportFile->setVisible(false);
}

}  // namespace tarnwick
