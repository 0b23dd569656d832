/*
 * Assembles the main window from its controllers and keeps the window's own widgets in step with
 * the session. The constructor order matters: the session is cleared first, then come the
 * notifier, the window's own actions, the command controllers and the pages, and only then
 * MainMenu, which looks every action up by name. SessionNotifier signals drive the file name
 * panel, the AutoReCalc check, the ReCalc button and the Survey grid's selection. Page changes,
 * closing and autosave ticks are put to the session through runCommand. The window geometry is
 * fitted twice: once at construction with an assumed frame, and once after the first show with the
 * frame the window system reports.
 */
#include "gui/shell/main_window.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMenuBar>
#include <QMouseEvent>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QStyle>
#include <QTimer>
#include <QShowEvent>
#include <QTabBar>
#include <QTabWidget>

#include "gui/common/artwork.h"
#include "gui/files/exchange_commands.h"
#include "gui/files/file_commands.h"
#include "gui/shell/about_box.h"
#include "gui/design/side_panel.h"
#include "gui/common/command_guard.h"
#include "gui/shell/help_viewer.h"
#include "gui/shell/history_commands.h"
#include "gui/common/hint.h"
#include "gui/design/result_pages.h"
#include "core/session/recovery.h"
#include "core/session/session.h"
#include "gui/common/session_notifier.h"
#include "gui/field/survey_page.h"
#include "gui/field/survey_view.h"
#include "gui/laser/laser_controller.h"
#include "gui/print/print_controller.h"
#include "gui/view3d/view3d_page.h"
#include "gui/shell/work_area_fit.h"

namespace tarnwick {

namespace {

// This is the fixed width of the side panel's scroll area, which also has its horizontal scroll
// bar turned off.
constexpr int kSidePanelWidth = 246;
// This is the wanted client size below the menu bar; fitToScreen adds the menu bar's height to it.
constexpr QSize kClientSize(1024, 600);
// This is used both as the window's minimum size and as the lower limit passed to fitToWorkArea.
constexpr QSize kMinimumSize(652, 492);
// The core decides when a copy is due (at most every 30 s); the timer only
// asks often enough that a change waits little longer than that.
constexpr int kAutosaveTickMs = 5000;

}  // namespace

MainWindow::MainWindow(Session& session, QWidget* parent) : QMainWindow(parent), session_(session) {
    setObjectName(QStringLiteral("YardbookMain"));
    setWindowTitle(QStringLiteral("%1- Landgrading Design %2")
                       .arg(QString::fromUtf8(kProgramName), QString::fromUtf8(kVersionText)));
    // By default the guide is looked for in a "guide" folder beside the executable;
    // setGuideFolders replaces this list.
    guideFolders_ << QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("guide"));
    // The window starts with the field as New leaves it, so the design
    // boxes show the default ratio and zero slopes instead of nothing.
    session_.clearForNewField();

    // The notifier must exist before the controllers and pages, all of which take it by reference.
    notifier_ = new SessionNotifier(session_, this);
    registerActions();
    // FileCommands and HistoryCommands are not kept in members. The window keeps only
    // ExchangeCommands and PrintController, because it calls them later.
    new FileCommands(*this, session_, *notifier_, actions_);
    new HistoryCommands(*this, session_, *notifier_, actions_);
    exchange_ = new ExchangeCommands(*this, session_, *notifier_, actions_);
    print_ = new PrintController(*this, session_, *notifier_, actions_);

    auto* central = new QWidget(this);
    auto* layout = new QHBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);

    // The side panel scrolls when the window is too low for it.
    auto* scroll = new QScrollArea(central);
    scroll->setObjectName(QStringLiteral("SidePanelScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidgetResizable(true);
    scroll->setFixedWidth(kSidePanelWidth);
    sidePanel_ = new SidePanel(session_, *notifier_, scroll);
    scroll->setWidget(sidePanel_);
    layout->addWidget(scroll);
    setCentralWidget(central);
    // makePages parents the tab widget to centralWidget(), so this call must follow
    // setCentralWidget. Stretch 1 gives the pages all the width the fixed side panel leaves.
    layout->addWidget(makePages(), 1);
    // The Print Graph button gets the 3D page's surface through the lambda when it needs it,
    // rather than a surface captured now.
    print_->attachGraphButton(view3DPage_->printGraphButton(),
                              [this]() -> const Surface3D& { return view3DPage_->surface(); });
    // After a laser change, the grid follows the session. It takes the focus only when the Survey
    // page is the current tab.
    auto* laser = new LaserController(*this, session_, actions_, [this] {
        surveyPage_->grid()->followSession();
        if (pages_->currentIndex() == SurveyTab) surveyPage_->grid()->setFocus();
    });
    // The menu comes after every controller, page and window action has been registered, so only
    // names nobody registered become disabled actions.
    menu_ = new MainMenu(*this, actions_);
    // The laser panel lives in the menu's tool bar, so it can only be attached once the menu
    // exists.
    laser->attachPanel(menu_->toolBar());

    // This must come before showFileName below, which writes into the file name panel created
    // here.
    makeStatusBar();
    about_ = new AboutBox(this);

    connect(notifier_, &SessionNotifier::optionsChanged, this, &MainWindow::showOptions);
    connect(notifier_, &SessionNotifier::fileNameChanged, this, &MainWindow::showFileName);
    connect(notifier_, &SessionNotifier::cursorChanged, this, &MainWindow::showSelection);
    connect(notifier_, &SessionNotifier::fieldReplaced, this, [this] {
        showFileName();
        showSelection();
        showOptions();
        // New and Open start again on the Survey page.
        showSurveyPage();
    });
    // The panels and options are filled once here, since no notifier signal has fired yet.
    showFileName();
    showOptions();
    sizeAndCentre();
}

// The window's own commands are registered before MainMenu is built, so the menu finds them
// connected instead of creating disabled ones.
void MainWindow::registerActions() {
    QAction* exit = actions_.add(this, QStringLiteral("FileExitItem"), QStringLiteral("E&xit"),
                                 QStringLiteral("Exit|Exit application"));
    // close() goes through closeEvent, so Exit is also put to the session and can be refused.
    connect(exit, &QAction::triggered, this, &QWidget::close);
    QAction* contents = actions_.add(this, QStringLiteral("HelpContentsItem"), QStringLiteral("Contents"));
    contents->setShortcut(QKeySequence(Qt::Key_F1));
    connect(contents, &QAction::triggered, this, &MainWindow::showUserGuide);
    QAction* about = actions_.add(this, QStringLiteral("HelpAboutItem"), QStringLiteral("&About..."));
    connect(about, &QAction::triggered, this, &MainWindow::showAbout);

    QAction* autoReCalc = actions_.add(this, QStringLiteral("AutoReCalcItem"), QStringLiteral("AutoReCalc"));
    autoReCalc->setCheckable(true);
    connect(autoReCalc, &QAction::triggered, this,
            [this](bool on) { runCommand(this, [&] { session_.setAutoReCalc(on); }); });
    QAction* reCalc = actions_.add(this, QStringLiteral("ReCalcButton"), QStringLiteral("&ReCalc"),
                                   QStringLiteral("Recalculate Field Design"));
    reCalc->setIconText(QStringLiteral("ReCalc"));
    reCalc->setIcon(toolIcon(ToolIcon::ReCalc));
    connect(reCalc, &QAction::triggered, this, [this] { runCommand(this, [&] { session_.reCalc(); }); });
}

// Mirrors session_.autoReCalc: while it is on, the menu item is checked and ReCalc is disabled,
// and the reverse when it is off. Both names are registered in registerActions, which the
// constructor calls before any signal that reaches this method is connected.
void MainWindow::showOptions() {
    actions_.find(QStringLiteral("AutoReCalcItem"))->setChecked(session_.autoReCalc);
    actions_.find(QStringLiteral("ReCalcButton"))->setEnabled(!session_.autoReCalc);
}

MainWindow::~MainWindow() = default;

// The tabs must be added in the order of the Page enum, because the tooltips, pageChanged and
// showSurveyPage use enum values as tab indices. For example, YardbookTab is 3, the fourth tab
// added.
QWidget* MainWindow::makePages() {
    pages_ = new QTabWidget(centralWidget());
    pages_->setObjectName(QStringLiteral("PageControl1"));
    surveyPage_ = new SurveyPage(session_, *notifier_, actions_, pages_);
    resultPages_ = new ResultPages(session_, *notifier_, actions_, pages_);
    view3DPage_ = new View3DPage(session_, *notifier_, pages_);

    pages_->addTab(surveyPage_, QStringLiteral("Survey"));
    pages_->addTab(resultPages_->designParameters(), QStringLiteral("Design Parameters"));
    pages_->addTab(resultPages_->finalElevations(), QStringLiteral("Final Elevations"));
    pages_->addTab(resultPages_->yardbook(), QStringLiteral("Yardbook"));
    pages_->setTabToolTip(YardbookTab, QStringLiteral("View Design Yardbook"));
    pages_->addTab(resultPages_->fullDesign(), QStringLiteral("Full Design"));
    pages_->setTabToolTip(FullDesignTab, QStringLiteral("View Old Values, New Values, Cuts/Fills"));
    pages_->addTab(view3DPage_, QStringLiteral("3D View"));
    // Mouse tracking makes the tab bar send MouseMove events without a button pressed, and
    // eventFilter turns these into status bar hints.
    pages_->tabBar()->setMouseTracking(true);
    pages_->tabBar()->installEventFilter(this);
    connect(pages_, &QTabWidget::currentChanged, this, &MainWindow::pageChanged);
    return pages_;
}

// Creates two sunken panels of fixed width: hint_ (350 px) for status tips and tab hints, and
// fileName_ (400 px) for the field file name. Plain text format keeps a file name from being
// rendered as rich text.
void MainWindow::makeStatusBar() {
    hint_ = new QLabel(this);
    hint_->setObjectName(QStringLiteral("StatusHint"));
    hint_->setFixedWidth(350);
    fileName_ = new QLabel(this);
    fileName_->setObjectName(QStringLiteral("StatusFileName"));
    fileName_->setFixedWidth(400);
    for (QLabel* panel : {hint_, fileName_}) {
        panel->setFrameShape(QFrame::Panel);
        panel->setFrameShadow(QFrame::Sunken);
        panel->setTextFormat(Qt::PlainText);
        statusBar()->addWidget(panel);
    }
    statusBar()->setSizeGripEnabled(true);
}

void MainWindow::sizeAndCentre() {
    setMinimumSize(kMinimumSize);
    // The window's frame is known once the window system shows it; until
    // then a title bar and thin borders are assumed.
    fitToScreen(assumedFrame(style()->pixelMetric(QStyle::PM_TitleBarHeight)));
}

void MainWindow::fitToScreen(const QMargins& frame) {
    // 1024 x 600 below the menu bar; a smaller work area gets a window that
    // fits in it with its frame, tool bar and status bar.
    const QSize wanted = kClientSize + QSize(0, menuBar()->sizeHint().height());
    QRect area(QPoint(0, 0), wanted);
    // Without a screen, the work area is just the wanted size placed at the origin.
    if (QScreen* s = screen()) area = s->availableGeometry();
    setGeometry(fitToWorkArea(area, frame, wanted, kMinimumSize));
}

void MainWindow::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // Only the first show that is not spontaneous triggers the refit. Spontaneous shows come from
    // the window system, such as a restore, and are skipped.
    if (fittedToFrame_ || event->spontaneous()) return;
    fittedToFrame_ = true;
    // Once the window system has framed the window, fit it again with the
    // real frame. A frame still unknown (none reported) keeps the assumed one.
    QTimer::singleShot(0, this, [this] {
        const QRect outer = frameGeometry(), inner = geometry();
        // Each margin is the distance between the outer frame and the client geometry on that
        // side.
        const QMargins frame(inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                             outer.bottom() - inner.bottom());
        // A maximised or full-screen window is left as the window system placed it.
        if (!frame.isNull() && !isMaximized() && !isFullScreen()) fitToScreen(frame);
    });
}

void MainWindow::showFileName() {
    fileName_->setText(QString::fromStdString(session_.FFileName));
}

// Copies the session's selection, which uses 1-based rows and columns (hence the -1 for model
// indexes), onto the Survey grid. The grid's selection is replaced only when it differs from the
// one shown.
void MainWindow::showSelection() {
    // The sector commands cut the selection back to the field or widen it
    // to a sector; the Survey grid shows the rectangle they work on.
    const Selection& s = session_.selection;
    // A range whose end comes before its start means there is nothing to show.
    if (s.lastCol < s.firstCol || s.lastRow < s.firstRow) return;
    SurveyView* grid = surveyPage_->grid();
    QAbstractItemModel* model = grid->model();
    const QModelIndex topLeft = model->index(s.firstRow - 1, s.firstCol - 1);
    const QModelIndex bottomRight = model->index(s.lastRow - 1, s.lastCol - 1);
    // If either corner falls outside the model, the grid is left unchanged.
    if (!topLeft.isValid() || !bottomRight.isValid()) return;
    QItemSelectionModel* selection = grid->selectionModel();
    const QModelIndexList shown = selection->selectedIndexes();
    // A one-cell session selection while the grid shows none is the cursor, and it is not turned
    // into a highlighted selection.
    if (shown.isEmpty() && s.firstCol == s.lastCol && s.firstRow == s.lastRow) return;  // the cursor alone
    QRect box;
    // This is the bounding box of the shown cells in the session's 1-based coordinates. For
    // example, cells (row 0, col 1) and (row 2, col 3) give a QRect from (2,1) to (4,3).
    for (const QModelIndex& i : shown) box |= QRect(i.column() + 1, i.row() + 1, 1, 1);
    // Only bounding boxes are compared, so a grid selection with the same outer bounds is left as
    // it is.
    if (box == QRect(QPoint(s.firstCol, s.firstRow), QPoint(s.lastCol, s.lastRow))) return;
    selection->select(QItemSelection(topLeft, bottomRight), QItemSelectionModel::ClearAndSelect);
}

// Switching to Survey is always allowed. Any other page first asks the session, and if it refuses,
// the tab goes back to Survey.
void MainWindow::pageChanged(int index) {
    // setCurrentIndex below re-enters this slot through currentChanged; revertingPage_ returns
    // from that nested call.
    if (revertingPage_ || index == SurveyTab) return;
    bool allowed = false;
    runCommand(this, [&] { allowed = session_.pageChangeAllowed(); });
    if (allowed) {
        // Design Parameters tells the session it is shown. The 3D view refreshes because, while
        // hidden, it skipped the resultsChanged redraws.
        if (index == DesignParametersTab) runCommand(this, [&] { session_.designParametersShown(); });
        if (index == View3DTab) view3DPage_->refresh();
        return;
    }
    revertingPage_ = true;
    pages_->setCurrentIndex(SurveyTab);
    revertingPage_ = false;
}

void MainWindow::showSurveyPage() {
    pages_->setCurrentIndex(SurveyTab);
    surveyPage_->grid()->setFocus();
}

void MainWindow::showUserGuide() {
    // findGuideIndex searches guideFolders_ in order; an empty result means the index was not
    // found.
    const QString index = findGuideIndex(guideFolders_);
    if (index.isEmpty()) {
        // The warning names only the first folder's index.html.
        session_.prompt().warning(
            "The user guide was not found (" +
            QDir::toNativeSeparators(guideFolders_.value(0) + QStringLiteral("/index.html")).toStdString() + ").");
        return;
    }
    // help_ is a QPointer, so a viewer that has since been deleted reads as null, and a new one is
    // made.
    if (!help_) help_ = new HelpViewer(this);
    help_->showGuide(index);
}

void MainWindow::showAbout() {
    // The version label is set each time, just before the modal dialog runs.
    about_->versionLabel()->setText(QString::fromUtf8(kVersionText));
    about_->exec();
}

// This may be called more than once. The timer is made only once and is then started or stopped,
// and a null recovery stops autosave.
void MainWindow::setRecovery(Recovery* recovery) {
    recovery_ = recovery;
    if (!autosave_) {
        autosave_ = new QTimer(this);
        autosave_->setInterval(kAutosaveTickMs);
        connect(autosave_, &QTimer::timeout, this, &MainWindow::autosaveTimerFired);
    }
    if (recovery_)
        autosave_->start();
    else
        autosave_->stop();
}

void MainWindow::autosaveTimerFired() {
    if (!recovery_) return;
    // The recovery gets the wall-clock time and decides itself whether a copy is due. The call
    // runs through runCommand, like the other session calls in this file.
    runCommand(this, [&] { recovery_->tick(std::chrono::system_clock::now()); });
}

void MainWindow::closeEvent(QCloseEvent* event) {
    bool close = false;
    // The session's closeCommand decides. If it returns false, the event is ignored and the window
    // stays open; if it returns true, the help viewer is closed too.
    runCommand(this, [&] { close = session_.closeCommand(); });
    if (!close) {
        event->ignore();
        return;
    }
    if (help_) help_->close();
    event->accept();
}

bool MainWindow::event(QEvent* event) {
    // The long part of a hint goes to the first panel of the status bar.
    if (event->type() == QEvent::StatusTip) {
        // Status tips from actions and widgets land here. Returning true keeps QMainWindow's
        // default handling from also showing them as a status bar message.
        hint_->setText(static_cast<QStatusTipEvent*>(event)->tip());
        return true;
    }
    // activated_ makes only the first activation start the command-line mode.
    if (event->type() == QEvent::WindowActivate && !activated_) {
        activated_ = true;
        // Once the activation is over: the start may show message boxes
        // and end the program.
        QTimer::singleShot(0, this, [this] {
            // When startFromCommandLine returns true, the window ends up on the Survey page with
            // the grid focused.
            if (exchange_->startFromCommandLine()) showSurveyPage();
        });
    }
    return QMainWindow::event(event);
}

// When the mouse is over a tab, its tooltip's long hint is shown. Off any tab (tabAt gives -1) the
// panel is emptied, and leaving the tab bar clears it. The event is always passed on.
bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == pages_->tabBar()) {
        if (event->type() == QEvent::MouseMove) {
            const int tab = pages_->tabBar()->tabAt(static_cast<QMouseEvent*>(event)->position().toPoint());
            hint_->setText(tab < 0 ? QString() : longHint(pages_->tabToolTip(tab)));
        } else if (event->type() == QEvent::Leave) {
            hint_->clear();
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

}  // namespace tarnwick
