#pragma once
// Edit > "Undo <what>" (Ctrl+Z) and "Redo <what>" (Ctrl+Shift+Z, Ctrl+Y):
// their actions, named after the step they take back or do again, and
// disabled when there is none. A cell editor or box being typed in keeps
// these keys for its own text.

#include <QObject>

class QAction;
class QWidget;

namespace tarnwick {

class ActionRegistry;
class Session;
class SessionNotifier;

class HistoryCommands : public QObject {
    Q_OBJECT
public:
    HistoryCommands(QWidget& window, Session& session, SessionNotifier& notifier, ActionRegistry& actions);

private:
    void refresh();

    QWidget& window_;
    Session& session_;
    QAction* undo_ = nullptr;
    QAction* redo_ = nullptr;
};

}  // namespace tarnwick
