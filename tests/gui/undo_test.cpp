// Edit > Undo and Redo in the desktop program: the keys, the captions, the
// saved state, and the cell editor's own undo.

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QtTest>

#include "gui/field/survey_model.h"
#include "gui/field/survey_page.h"
#include "gui/field/survey_view.h"
#include "support/scripted_window.h"

using namespace tarnwick;
using namespace tarnwick::test;

// Each slot opens its own window on the reference field, so no undo history carries from one slot
// to the next.
class UndoTest : public QObject {
    Q_OBJECT

    struct Window : ScriptedWindow {
        SurveyView* grid() { return window.surveyPage()->grid(); }
        // Takes the column first and counts from 1; the model index takes row then column from 0,
        // so goTo(2, 2) selects model index (1, 1).
        void goTo(int col, int row) {
            grid()->setFocus();
            grid()->setCurrentIndex(window.surveyPage()->model()->index(row - 1, col - 1));
        }
        // Reads the session's field, not the view, so the checks see what the edits actually
        // changed.
        QString cell(int col, int row) { return QString::fromStdString(session.field.Survey.text(col, row)); }
        // The keys go to whatever widget has focus, the grid or an open cell editor, the way the
        // shortcuts would reach them.
        void keys(QKeySequence k) { QTest::keySequence(QApplication::focusWidget(), k); }
    };

private slots:
    void ctrlZAfterPasteRestoresCellsAndTotals() {
        Window w;
        w.open(TARNWICK_TEST_DATA "/reference/small-6x5.fld");
        QAction* undo = w.action("EditUndoItem");
        QAction* redo = w.action("EditRedoItem");
        QVERIFY(undo && redo);
        QVERIFY(!undo->isEnabled());
        QCOMPARE(undo->text(), QString("&Undo"));
        QCOMPARE(undo->shortcut(), QKeySequence("Ctrl+Z"));
        QCOMPARE(redo->shortcuts(), (QList<QKeySequence>{QKeySequence("Ctrl+Shift+Z"), QKeySequence("Ctrl+Y")}));

        const QString b2 = w.cell(2, 2), c2 = w.cell(3, 2);
        const std::string cut = w.session.summary.totalCut;
        // One row of two tab-separated cells. Pasted at B2, it puts 90.00 in B2 and 110.00 in C2
        // as a single step.
        QApplication::clipboard()->setText("90.00\t110.00\n");
        w.goTo(2, 2);
        w.keys(QKeySequence("Ctrl+V"));
        QCOMPARE(w.cell(2, 2), QString("90.00"));
        QVERIFY(w.session.summary.totalCut != cut);
        QVERIFY(undo->isEnabled());
        QCOMPARE(undo->text(), QString("&Undo Paste"));

        // One Ctrl+Z undoes both cells and the cut total together. Undo then goes disabled because
        // the paste was the only step.
        w.keys(QKeySequence("Ctrl+Z"));
        QCOMPARE(w.cell(2, 2), b2);
        QCOMPARE(w.cell(3, 2), c2);
        QCOMPARE(w.session.summary.totalCut, cut);
        QCOMPARE(redo->text(), QString("&Redo Paste"));
        QVERIFY(!undo->isEnabled());

        w.keys(QKeySequence("Ctrl+Y"));
        QCOMPARE(w.cell(2, 2), QString("90.00"));
        w.keys(QKeySequence("Ctrl+Shift+Z"));  // nothing left to redo
        // C2 holding 110.00 shows the single Ctrl+Y restored both pasted cells.
        QCOMPARE(w.cell(3, 2), QString("110.00"));
        QVERIFY(!redo->isEnabled());
    }

    void undoToTheSavedStateClosesWithoutTheSaveQuestion() {
        Window w;
        QTemporaryDir dir;
        w.open(TARNWICK_TEST_DATA "/reference/small-6x5.fld");
        w.session.finishEdit(1, 1, "101.00");
        // The scripted prompt answers the Save As file dialog with this path.
        w.prompt.files = {dir.filePath("saved.fld").toStdString()};
        w.window.findChild<QAction*>("FileSaveAsItem")->trigger();
        QVERIFY(w.session.FieldSaved);
        w.session.finishEdit(2, 1, "102.00");
        QVERIFY(!w.session.FieldSaved);
        w.goTo(3, 3);
        // Undoing the edit made after the save brings the field back to the saved state, so
        // FieldSaved turns true again.
        w.keys(QKeySequence("Ctrl+Z"));
        QVERIFY(w.session.FieldSaved);

        w.prompt.messages.clear();
        w.prompt.answers = {Answer::Yes};  // "Exit Tarnwick?"
        // Only the exit question is asked; the saved state means no question about saving.
        QVERIFY(w.window.close());
        QCOMPARE(w.prompt.messages, (std::vector<std::string>{"question: Exit Tarnwick?"}));
    }

    void theCellEditorKeepsItsOwnUndo() {
        Window w;
        w.open(TARNWICK_TEST_DATA "/reference/small-6x5.fld");
        w.session.finishEdit(1, 1, "101.00");  // a step the editor's Ctrl+Z must not take
        w.goTo(4, 4);
        // Typing into the grid opens the cell editor with the typed text.
        QTest::keyClicks(w.grid(), "12");
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        QVERIFY(editor);
        QTest::keyClicks(editor, "3");
        // While the editor has focus, Ctrl+Z undoes its own typing. The session's A1 edit stays,
        // and the history still has it to undo.
        w.keys(QKeySequence("Ctrl+Z"));
        QVERIFY(editor->text() != QString("123"));
        QCOMPARE(w.cell(1, 1), QString("101.00"));
        QVERIFY(w.session.history().canUndo());
    }
};

QTEST_MAIN(UndoTest)
#include "undo_test.moc"
