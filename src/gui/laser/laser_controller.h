#pragma once
// The laser-mast survey in the main window: the "&Survey with Laser Mast"
// item, the laser panel on the tool bar ("SetUp", "Start"/"Stop", "LASER:",
// the reading display, the receive light, " New Col (+)", "New Row (+)")
// and the serial port under it. Every rule is a core command
// (core/session/laser_commands.h); the controller runs them and shows what
// they leave in Session::laser.

#include <QObject>
#include <QTimer>
#include <functional>

class QAction;
class QLineEdit;
class QToolButton;
class QToolBar;
class QWidget;

namespace tarnwick {

class ActionRegistry;
class QtSerialPort;
class Session;

class LaserController : public QObject {
    Q_OBJECT
public:
    // `surveyFocus` puts the Survey grid's cursor where the session says and
    // gives the grid the focus when the "Survey" page is shown.
    LaserController(QWidget& window, Session& session, ActionRegistry& actions, std::function<void()> surveyFocus);
    ~LaserController() override;

    // Builds the panel into the tool bar's place for it (the widget named
    // "LaserPanel"), hidden until the menu item shows it.
    void attachPanel(QToolBar* toolBar);

    QtSerialPort& port() { return *port_; }
    QWidget* panel() const { return panel_; }
    QLineEdit* display() const { return display_; }
    QWidget* receiveLight() const { return light_; }

    // The panel's commands, as its buttons run them.
    void setUp();
    void startStop();
    void newRow();
    void newCol();

private:
    void received(const QByteArray& chars);
    void portFailed(const QString& reason);
    void displayEdited();
    void refresh();
    void setLight(bool on);
    void run(const std::function<void()>& command);

    QWidget& window_;
    Session& session_;
    std::function<void()> surveyFocus_;
    QtSerialPort* port_;
    QAction* toggle_;
    QAction* panelAction_ = nullptr;
    QWidget* panel_ = nullptr;
    QToolButton* start_ = nullptr;
    QLineEdit* display_ = nullptr;
    QWidget* light_ = nullptr;
    QTimer lightOff_;
    QTimer expiry_;
};

}  // namespace tarnwick
