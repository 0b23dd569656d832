/*
 * Builds the field-file actions from a table, plus the Recent Fields submenu and Preferences, each
 * running its Session command through runCommand on the window. The recent submenu holds
 * kMaxRecentFields actions made once. showRecentFields relabels, hides or shows them from the
 * session's list when the notifier reports a change and each time the menu is about to open.
 */
#include "gui/files/file_commands.h"

#include <QAction>
#include <QFont>
#include <QMenu>
#include <QWidget>

#include "core/session/session.h"
#include "gui/common/action_registry.h"
#include "gui/common/artwork.h"
#include "gui/common/command_guard.h"
#include "gui/common/session_notifier.h"
#include "gui/files/ini_settings_store.h"

namespace tarnwick {

FileCommands::FileCommands(QWidget& window, Session& session, SessionNotifier& notifier, ActionRegistry& actions)
    : QObject(&window), window_(window), session_(session) {
    // run can be a plain function pointer because the table's lambdas capture nothing.
    struct Command {
        const char* name;
        const char* caption;
        const char* hint;
        QKeySequence shortcut;
        bool onToolBar;
        ToolIcon icon;
        const char* iconText;
        void (*run)(Session&);
    };
    const Command commands[] = {
        {"FileNewItem", "&New", "New|Create a new file", QKeySequence(Qt::CTRL | Qt::Key_N), true, ToolIcon::New,
         "New", [](Session& s) { s.newField(); }},
        {"FileOpenItem", "&Open", "Open|Open a file", QKeySequence(Qt::CTRL | Qt::Key_O), true, ToolIcon::Open, "Open",
         [](Session& s) { s.openCommand(); }},
        {"FileSaveItem", "&Save", "Save|Save current file", QKeySequence(Qt::CTRL | Qt::Key_S), true, ToolIcon::Save,
         "Save", [](Session& s) { s.saveCommand(); }},
        {"FileSaveAsItem", "Save &As...", "Save As|Save current file with different name", {}, false, ToolIcon::New,
         nullptr, [](Session& s) { s.saveAsCommand(); }},
    };
    for (const Command& c : commands) {
        QAction* a = actions.add(this, QString::fromLatin1(c.name), QString::fromLatin1(c.caption),
                                 QString::fromLatin1(c.hint));
        a->setShortcut(c.shortcut);
        // Icon and icon text are set only for tool bar entries, so Save As's null iconText and its
        // icon value are never read.
        if (c.onToolBar) {
            a->setIcon(toolIcon(c.icon));
            a->setIconText(QString::fromLatin1(c.iconText));
        }
        // run is copied into the handler, because the loop's c ends before the action fires.
        connect(a, &QAction::triggered, this, [this, run = c.run] { runCommand(&window_, [&] { run(session_); }); });
    }

    // The entries are made once and only refreshed: one of them may be the
    // action whose command changed the list.
    recentMenu_ = new QMenu(QStringLiteral("Recent Fields"), &window);
    recentMenu_->setObjectName(QStringLiteral("RecentFieldsMenu"));
    recentMenu_->setToolTipsVisible(true);
    recentItem_ = actions.add(this, QStringLiteral("FileRecentItem"), QStringLiteral("Recent &Fields"),
                              QStringLiteral("Recent Fields|Open a field file opened or saved lately"));
    recentItem_->setMenu(recentMenu_);
    // Entry i opens recent field i counted from 0, while its object name counts from 1: index 0 is
    // "RecentField1".
    for (std::size_t i = 0; i < kMaxRecentFields; ++i) {
        QAction* a = recentMenu_->addAction(QString());
        a->setObjectName(QStringLiteral("RecentField%1").arg(i + 1));
        connect(a, &QAction::triggered, this,
                [this, i] { runCommand(&window_, [&] { session_.openRecentCommand(i); }); });
        recentEntries_.append(a);
    }
    connect(&notifier, &SessionNotifier::recentFieldsChanged, this, &FileCommands::showRecentFields);
    // A file may go while the program runs.
    connect(recentMenu_, &QMenu::aboutToShow, this, &FileCommands::showRecentFields);
    showRecentFields();

    QAction* prefs = actions.add(this, QStringLiteral("PreferencesItem"), QStringLiteral("Preferences..."));
    connect(prefs, &QAction::triggered, this, [this] {
        runCommand(&window_, [&] {
            // A fresh settings store is made for each Preferences command and lasts only while it
            // runs.
            IniSettingsStore store;
            session_.preferencesCommand(&store);
        });
    });
}

void FileCommands::showRecentFields() {
    const std::vector<Session::RecentFieldItem> items = session_.recentFieldItems();
    // Entries beyond the list are hidden. With 3 items, only RecentField1..3 show and the rest
    // stay hidden.
    for (qsizetype i = 0; i < recentEntries_.size(); ++i) {
        QAction* a = recentEntries_[i];
        const bool listed = i < static_cast<qsizetype>(items.size());
        a->setVisible(listed);
        if (!listed) continue;
        const Session::RecentFieldItem& item = items[static_cast<size_t>(i)];
        // "&1 name.fld": the number is the key; an "&" of the name is shown.
        QString caption = QString::fromStdString(item.caption);
        // Doubling keeps an "&" in a name from becoming a mnemonic: "1 R&D.fld" becomes "&1
        // R&&D.fld", shown as "1 R&D.fld" with key 1.
        caption.replace(QLatin1Char('&'), QStringLiteral("&&"));
        a->setText(QLatin1Char('&') + caption);
        const QString path = QString::fromStdString(item.path);
        const QString hint = item.missing ? path + QStringLiteral(" (no longer exists)") : path;
        a->setStatusTip(hint);
        a->setToolTip(hint);
        QFont font = a->font();
        // Italics are set or cleared on every refresh, so a file that comes back loses them.
        font.setItalic(item.missing);
        a->setFont(font);
    }
    // With an empty list, the whole Recent Fields item is disabled.
    recentItem_->setEnabled(!items.empty());
}

}  // namespace tarnwick
