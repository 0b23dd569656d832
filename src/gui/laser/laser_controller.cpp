/*
 * Connects the laser serial port and the tool bar's laser panel to the session's laser commands,
 * and keeps the panel showing what those commands leave in Session::laser. Each button click,
 * received chunk of characters, port failure and typed reading goes through run(), which runs one
 * core command under runCommand and then calls refresh(). refresh() sets the Start/Stop caption
 * and the display, and starts or stops the packet-expiry timer depending on whether the port is
 * open. The constructor hands the port to session_.laser.port, and the destructor takes it back.
 * Until attachPanel has found the "LaserPanel" widget, the panel pointers stay null, so refresh()
 * and setLight() only handle the timers.
 */
#include "gui/laser/laser_controller.h"

#include <QAction>
#include <QDoubleValidator>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QToolBar>
#include <QWidgetAction>
#include <chrono>

#include "core/session/laser_commands.h"
#include "core/session/session.h"
#include "gui/common/action_registry.h"
#include "gui/common/command_guard.h"
#include "gui/files/ini_settings_store.h"
#include "gui/laser/qt_serial_port.h"

namespace tarnwick {

namespace {

// Silver is both the panel's background and the colour of the unlit receive light.
const QColor kSilver(192, 192, 192);
const QColor kLightOn(0, 200, 0);
// The receive light goes out two timer ticks (55 ms) after the last character.
constexpr int kLightMs = 2 * 55;
// The packet time-out is checked once a second.
constexpr int kExpiryMs = 1000;

// Buttons as wide as their captions, so the panel fits beside the file
// commands on an 800-pixel screen.
QToolButton* panelButton(const QString& caption, const char* name, QWidget* parent) {
    // NoFocus stops a click from moving keyboard focus onto the button; each panel command then
    // hands focus to the Survey grid through surveyFocus_.
    auto* b = new QToolButton(parent);
    b->setText(caption);
    b->setObjectName(QString::fromLatin1(name));
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    b->setFocusPolicy(Qt::NoFocus);
    b->setAutoRaise(false);
    return b;
}

}  // namespace

LaserController::LaserController(QWidget& window, Session& session, ActionRegistry& actions,
                                 std::function<void()> surveyFocus)
    : QObject(&window), window_(window), session_(session), surveyFocus_(std::move(surveyFocus)),
      port_(new QtSerialPort(this)) {
    // The core laser commands reach the port only through session_.laser.port, so it is set before
    // any command can run.
    session_.laser.port = port_;
    connect(port_, &QtSerialPort::received, this, &LaserController::received);
    connect(port_, &QtSerialPort::failed, this, &LaserController::portFailed);

    // The check state of the menu item is the panel's visibility. Before attachPanel, panelAction_
    // is null and toggling only changes the check, which attachPanel then applies.
    toggle_ = actions.add(this, QStringLiteral("LaserMastItem"), QStringLiteral("&Survey with Laser Mast"));
    toggle_->setCheckable(true);
    connect(toggle_, &QAction::toggled, this, [this](bool on) {
        if (panelAction_) panelAction_->setVisible(on);
    });

    // Each received chunk restarts this single-shot timer, so the light stays lit while characters
    // keep coming. With chunks every 50 ms it stays on, and it goes out kLightMs after the last
    // one.
    lightOff_.setSingleShot(true);
    lightOff_.setInterval(kLightMs);
    connect(&lightOff_, &QTimer::timeout, this, [this] { setLight(false); });
    // A repeating timer that feeds laserTick the current steady-clock time; refresh() runs it only
    // while the session says the port is open.
    expiry_.setInterval(kExpiryMs);
    connect(&expiry_, &QTimer::timeout, this,
            [this] { run([this] { laserTick(session_, std::chrono::steady_clock::now()); }); });
}

LaserController::~LaserController() {
    // The session outlives the window in tests; it must not keep a port
    // that is gone.
    if (session_.laser.port == port_) {
        closeLaserPort(session_);
        session_.laser.port = nullptr;
    }
}

void LaserController::attachPanel(QToolBar* toolBar) {
    // Every action is checked, so if several widget actions carry a widget named "LaserPanel", the
    // last one wins. If none does, nothing is built and all panel members stay null.
    for (QAction* a : toolBar->actions()) {
        auto* wa = qobject_cast<QWidgetAction*>(a);
        if (wa && wa->defaultWidget() && wa->defaultWidget()->objectName() == QLatin1String("LaserPanel")) {
            panelAction_ = wa;
            panel_ = wa->defaultWidget();
        }
    }
    if (!panel_) return;

    // Silver behind the panel's controls only: the tool bar gives it no more
    // room than they need.
    panel_->setAttribute(Qt::WA_StyledBackground);
    // The object-name selector keeps the silver on the panel itself instead of cascading into the
    // buttons and the display.
    panel_->setStyleSheet(QStringLiteral("QWidget#LaserPanel { background-color: %1; }").arg(kSilver.name()));
    panel_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    auto* row = new QHBoxLayout(panel_);
    row->setContentsMargins(4, 2, 4, 2);
    row->setSpacing(4);

    QToolButton* setUpButton = panelButton(QStringLiteral("SetUp"), "SetUpButton", panel_);
    start_ = panelButton(QStringLiteral("Start"), "StartButton", panel_);
    auto* caption = new QLabel(QStringLiteral("LASER:"), panel_);
    caption->setObjectName(QStringLiteral("LaserCaption"));
    QFont captionFont = caption->font();
    captionFont.setBold(true);
    caption->setFont(captionFont);

    // "0.00" is shown only until the refresh() at the end of attachPanel writes the session's
    // display text.
    display_ = new QLineEdit(QStringLiteral("0.00"), panel_);
    display_->setObjectName(QStringLiteral("LaserDisplay"));
    QFont big = display_->font();
    big.setBold(true);
    big.setPointSizeF(big.pointSizeF() * 1.8);
    display_->setFont(big);
    display_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    display_->setMaxLength(12);
    // The validator accepts -1e6 to 1e6 with at most two decimals. Its C locale makes '.' the
    // decimal point whatever the user's locale is.
    auto* validator = new QDoubleValidator(-1e6, 1e6, 2, display_);
    validator->setNotation(QDoubleValidator::StandardNotation);
    validator->setLocale(QLocale::c());
    display_->setValidator(validator);
    // The width fits "-0000.00" in the bold, enlarged font, plus 16 pixels for the frame.
    display_->setFixedWidth(QFontMetrics(big).horizontalAdvance(QStringLiteral("-0000.00")) + 16);
    display_->setFocusPolicy(Qt::ClickFocus);  // skipped by Tab
    connect(display_, &QLineEdit::editingFinished, this, &LaserController::displayEdited);

    light_ = new QWidget(panel_);
    light_->setObjectName(QStringLiteral("ReceiveLight"));
    light_->setFixedSize(16, 16);
    light_->setAttribute(Qt::WA_StyledBackground);
    // This gives the light its round, bordered silver style from the start.
    setLight(false);

    QToolButton* newCol = panelButton(QStringLiteral(" New Col (+)"), "NewColButton", panel_);
    QToolButton* newRow = panelButton(QStringLiteral("New Row (+)"), "NewRowButton", panel_);

    row->addWidget(setUpButton);
    row->addWidget(start_);
    row->addWidget(caption);
    row->addWidget(display_);
    row->addWidget(light_);
    row->addWidget(newCol);
    row->addWidget(newRow);

    connect(setUpButton, &QToolButton::clicked, this, &LaserController::setUp);
    connect(start_, &QToolButton::clicked, this, &LaserController::startStop);
    connect(newCol, &QToolButton::clicked, this, &LaserController::newCol);
    connect(newRow, &QToolButton::clicked, this, &LaserController::newRow);
    // This applies the menu item's current check state, which may have changed before the panel
    // existed.
    panelAction_->setVisible(toggle_->isChecked());
    refresh();
}

// Every command is followed by refresh(), so timers, caption and display match what the command
// left in session_.laser.
void LaserController::run(const std::function<void()>& command) {
    runCommand(&window_, command);
    refresh();
}

// The settings store lives only for the call to laserSetUp.
void LaserController::setUp() {
    run([this] {
        IniSettingsStore store;
        laserSetUp(session_, &store);
    });
    surveyFocus_();
}

void LaserController::startStop() {
    run([this] { laserStartStop(session_); });
    surveyFocus_();
}

void LaserController::newRow() {
    run([this] { laserNewRow(session_); });
    surveyFocus_();
}

void LaserController::newCol() {
    run([this] { laserNewCol(session_); });
    surveyFocus_();
}

// Characters that arrive while the session considers the port closed are dropped without lighting
// the light. The reference capture is sound because run executes the command before returning.
void LaserController::received(const QByteArray& chars) {
    if (!session_.laser.portOpen) return;
    setLight(true);
    lightOff_.start();
    run([&] {
        laserReceived(session_, std::string_view(chars.constData(), static_cast<size_t>(chars.size())),
                      std::chrono::steady_clock::now());
    });
}

void LaserController::portFailed(const QString& reason) {
    run([&] { laserPortFailed(session_, reason.toStdString()); });
}

// The modified flag is cleared first so that the refresh() after the command is not held back by
// the guard for typing in progress, and can write back the session's own display text.
void LaserController::displayEdited() {
    display_->setModified(false);
    run([this] { laserDisplayTyped(session_, display_->text().toStdString()); });
}

// When the port is closed, both timers stop and the light goes out. This happens before the start_
// check, so it also holds without a panel.
void LaserController::refresh() {
    const LaserSurvey& l = session_.laser;
    if (l.portOpen && !expiry_.isActive()) expiry_.start();
    if (!l.portOpen) {
        expiry_.stop();
        lightOff_.stop();
        setLight(false);
    }
    if (!start_) return;
    start_->setText(l.portOpen ? QStringLiteral("Stop") : QStringLiteral("Start"));
    // What the operator is typing into the display stays until it is done.
    if (display_->hasFocus() && display_->isModified()) return;
    const QString shown = QString::fromStdString(l.display);
    // The text is set only when it differs, so an unchanged display keeps its cursor and
    // selection.
    if (display_->text() != shown) display_->setText(shown);
}

void LaserController::setLight(bool on) {
    if (!light_) return;
    light_->setStyleSheet(QStringLiteral("background-color: %1; border: 1px solid #606060; border-radius: 8px;")
                              .arg((on ? kLightOn : kSilver).name()));
    // The "lit" dynamic property records the state in a form that can be read without parsing the
    // style sheet.
    light_->setProperty("lit", on);
}

}  // namespace tarnwick
