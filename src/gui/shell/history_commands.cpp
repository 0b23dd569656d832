/*
 * Creates the Undo and Redo actions through the registry and runs each through runCommand against
 * the session. Their captions and enabled state are refreshed from the session whenever the
 * notifier reports a change.
 */
#include "gui/shell/history_commands.h"

#include <QAction>
#include <QKeySequence>
#include <QWidget>

#include "core/session/session.h"
#include "gui/common/action_registry.h"
#include "gui/common/command_guard.h"
#include "gui/common/qt_text.h"
#include "gui/common/session_notifier.h"

namespace tarnwick {

HistoryCommands::HistoryCommands(QWidget& window, Session& session, SessionNotifier& notifier, ActionRegistry& actions)
    : QObject(&window), window_(window), session_(session) {
    undo_ = actions.add(this, QStringLiteral("EditUndoItem"), QStringLiteral("&Undo"),
                        QStringLiteral("Undo|Takes back the last change to the field"));
    undo_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    redo_ = actions.add(this, QStringLiteral("EditRedoItem"), QStringLiteral("&Redo"),
                        QStringLiteral("Redo|Does again the change taken back last"));
    redo_->setShortcuts({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
    connect(undo_, &QAction::triggered, this, [this] { runCommand(&window_, [this] { session_.undoCommand(); }); });
    connect(redo_, &QAction::triggered, this, [this] { runCommand(&window_, [this] { session_.redoCommand(); }); });
    connect(&notifier, &SessionNotifier::changed, this, &HistoryCommands::refresh);
    // Run once here, so the actions are right before the first change is reported.
    refresh();
}

void HistoryCommands::refresh() {
    // "&Undo Paste": the accelerator stays on the first letter.
    undo_->setText(QLatin1Char('&') + qs(session_.undoCaption()));
    redo_->setText(QLatin1Char('&') + qs(session_.redoCaption()));
    undo_->setEnabled(session_.history().canUndo());
    redo_->setEnabled(session_.history().canRedo());
}

}  // namespace tarnwick
