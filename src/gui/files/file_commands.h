#pragma once
// The field file commands of the File menu and the tool bar (New, Open,
// Save, Save As, Recent Fields) and Options > "Preferences...": their
// actions, each running its session command.

#include <QList>
#include <QObject>

class QAction;
class QMenu;
class QWidget;

namespace tarnwick {

class ActionRegistry;
class Session;
class SessionNotifier;

class FileCommands : public QObject {
    Q_OBJECT
public:
    FileCommands(QWidget& window, Session& session, SessionNotifier& notifier, ActionRegistry& actions);

    // File > "Recent Fields" ("RecentFieldsMenu"): "RecentField1".. in the
    // list's order.
    QMenu* recentMenu() const { return recentMenu_; }

private:
    // The entries follow the session's list; a file that is gone is shown
    // in italics with a hint saying so, and can still be chosen.
    void showRecentFields();

    QWidget& window_;
    Session& session_;
    QMenu* recentMenu_ = nullptr;
    QAction* recentItem_ = nullptr;
    QList<QAction*> recentEntries_;
};

}  // namespace tarnwick
