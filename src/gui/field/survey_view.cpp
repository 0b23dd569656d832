/*
 * Shows a survey as a grid and keeps it in step with a Session. The delegate draws each cell's
 * picture and borders. It also turns the grid keys typed inside an open editor into gridKey
 * signals; the view raises the same call for grid keys typed outside an editor.
 * SurveyView::gridKey copies the view's current cell into the session, runs the matching session
 * command through runCommand, then moves the view to the session's current cell. Model indexes are
 * 0-based, while the session's cell, selection and click coordinates are 1-based, so each crossing
 * adds or subtracts one.
 */
#include "gui/field/survey_view.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QTimer>

#include "core/field/field.h"
#include "core/session/laser_commands.h"
#include "core/session/session.h"
#include "gui/common/command_guard.h"
#include "gui/common/grid_cells.h"
#include "gui/common/grid_roles.h"
#include "gui/field/survey_model.h"

namespace tarnwick {

namespace {

// Only these four keys, plus the turn keys mapped in gridKeyOf, end an edit and go to
// SurveyView::gridKey.
bool isGridKey(int key) {
    return key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Home || key == Qt::Key_Delete;
}

// Keypad "*", keypad "+" and the quote key turn a laser survey's walk into
// the next row or column (laserTurnKey); the grid hears them as the quote.
int gridKeyOf(const QKeyEvent* e) {
    const int key = e->key();
    // The keypad test matters: an ordinary "*" or "+" gets 0 below and so stays text for the cell.
    const bool keypad = e->modifiers() & Qt::KeypadModifier;
    if (key == Qt::Key_Apostrophe || key == Qt::Key_QuoteDbl ||
        (keypad && (key == Qt::Key_Asterisk || key == Qt::Key_Plus)))
        return Qt::Key_Apostrophe;
    // 0 means not a grid key, and both callers then let Qt handle the key as usual.
    return isGridKey(key) ? key : 0;
}

// The sector number (21..27) at the top left of the cell, the
// partial-station mark (28) at its top right.
void paintCellPicture(QPainter& p, const QRect& cell, int picture) {
    // A picture in the sector range is drawn as its 1-based number, e.g. kPictureFirstSector + 2
    // gives "3" in a 10-pixel blue square. Any other value except kPicturePartial draws nothing.
    if (picture >= kPictureFirstSector && picture < kPictureFirstSector + kMaxSectors) {
        QRect box(cell.left() + 1, cell.top() + 1, 10, 10);
        p.fillRect(box, QColor(0, 0, 160));
        QFont f = p.font();
        f.setPixelSize(9);
        f.setBold(true);
        p.setFont(f);
        p.setPen(Qt::white);
        p.drawText(box, Qt::AlignCenter, QString::number(picture - kPictureFirstSector + 1));
    } else if (picture == kPicturePartial) {
        QPolygon corner;
        // An orange triangle with 8-pixel legs, fitted into the cell's top right corner.
        corner << QPoint(cell.right() - 1, cell.top() + 1) << QPoint(cell.right() - 9, cell.top() + 1)
               << QPoint(cell.right() - 1, cell.top() + 9);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(230, 120, 0));
        p.drawPolygon(corner);
    }
}

}  // namespace

QWidget* SurveyCellDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const {
    return createCellEditor(parent, QStringLiteral("SurveyCellEditor"));
}

void SurveyCellDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    setCellEditorText(editor, index);
}

void SurveyCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    // The standard text and selection are painted first, so the picture and borders sit on top.
    // save/restore keeps the font, pen and brush set by paintCellPicture from leaking into later
    // cells.
    QStyledItemDelegate::paint(painter, option, index);
    painter->save();
    paintCellPicture(*painter, option.rect, index.data(PictureRole).toInt());
    paintCellBorders(*painter, option.rect, index.data(BordersRole).toInt());
    painter->restore();
}

// Returning true stops the editor from seeing a grid key. The view's constructor connects the
// emitted gridKey to SurveyView::gridKey.
bool SurveyCellDelegate::eventFilter(QObject* object, QEvent* event) {
    auto* editor = qobject_cast<QWidget*>(object);
    if (editor && event->type() == QEvent::KeyPress) {
        const int key = gridKeyOf(static_cast<QKeyEvent*>(event));
        if (key != 0) {
            // Delete empties the cell whatever was typed; the other keys
            // keep what was typed, as leaving the cell would.
            if (key != Qt::Key_Delete) emit commitData(editor);
            // The commit comes before the close and before gridKey, so the model holds the typed
            // text when the session command runs.
            emit closeEditor(editor, QAbstractItemDelegate::NoHint);
            emit gridKey(key);
            return true;
        }
    }
    return QStyledItemDelegate::eventFilter(object, event);
}

SurveyView::SurveyView(Session& session, SurveyModel& model, QWidget* parent)
    : QTableView(parent), session_(session), model_(model), delegate_(new SurveyCellDelegate(this)) {
    setObjectName("AdvStringGrid1");
    setModel(&model);
    setItemDelegate(delegate_);
    // Any key press opens the editor, which is why keyPressEvent sends grid keys to gridKey before
    // the base handler sees them.
    setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked |
                    QAbstractItemView::EditKeyPressed);
    setSelectionMode(QAbstractItemView::ContiguousSelection);
    setTabKeyNavigation(true);
    horizontalHeader()->setDefaultSectionSize(40);
    horizontalHeader()->setMinimumSectionSize(20);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(20);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultAlignment(Qt::AlignCenter);
    // No built-in menu: mousePressEvent emits contextMenuAt itself.
    setContextMenuPolicy(Qt::NoContextMenu);
    connect(delegate_, &SurveyCellDelegate::gridKey, this, &SurveyView::gridKey);
}

void SurveyView::followSession() {
    // The session's row 3, column 2 becomes model index (2, 1). The current index is set only when
    // it differs, because currentChanged writes the cell back to the session and model.
    const QModelIndex target = model_.index(session_.current.row - 1, session_.current.col - 1);
    if (target != currentIndex()) setCurrentIndex(target);
    scrollTo(target);
}

void SurveyView::syncCurrent() {
    const QModelIndex i = currentIndex();
    // With no current cell, the session keeps whatever cell it had.
    if (i.isValid()) session_.current = {i.column() + 1, i.row() + 1};
}

// Keys other than the five listed return before anything runs. Apostrophe has no Session member
// here, so command stays null and laserTurnKey runs instead. followSession then shows wherever the
// command left the session's cell.
void SurveyView::gridKey(int key) {
    syncCurrent();
    void (Session::*command)() = nullptr;
    switch (key) {
        case Qt::Key_Return:
        case Qt::Key_Enter: command = &Session::pressEnter; break;
        case Qt::Key_Home: command = &Session::pressHome; break;
        case Qt::Key_Delete: command = &Session::pressDelete; break;
        case Qt::Key_Apostrophe: break;
        default: return;
    }
    runCommand(window(), [&] {
        if (command) (session_.*command)();
        else laserTurnKey(session_);
    });
    followSession();
}

void SurveyView::keyPressEvent(QKeyEvent* event) {
    const int key = gridKeyOf(event);
    // While editing, even a grid key takes the base path; the delegate's event filter has already
    // handled those. Every other key first reaches the session through pressOtherKey.
    if (state() != QAbstractItemView::EditingState && key != 0) {
        gridKey(key);
        return;
    }
    session_.pressOtherKey();
    QTableView::keyPressEvent(event);
}

void SurveyView::mousePressEvent(QMouseEvent* event) {
    // A click ends the editor and only selects.
    if (state() == QAbstractItemView::EditingState) {
        if (QWidget* editor = indexWidget(currentIndex())) {
            // The same commit-then-close order as the delegate's key path, so a click keeps the
            // typed text.
            emit delegate_->commitData(editor);
            emit delegate_->closeEditor(editor, QAbstractItemDelegate::NoHint);
        }
    }
    const QModelIndex at = indexAt(event->pos());
    // A left click on a cell reaches the session before QTableView moves the current cell.
    if (at.isValid() && event->button() == Qt::LeftButton)
        runCommand(window(), [&] { session_.leftClick(at.column() + 1, at.row() + 1); });
    if (event->button() == Qt::RightButton) {
        if (at.isValid()) {
            runCommand(window(), [&] { session_.rightClick(at.column() + 1, at.row() + 1); });
            // The current cell moves only when the clicked cell is outside the selection, so a
            // selected block survives for the menu. The base handler is skipped, and the menu
            // signal fires even off the cells.
            if (!selectionModel()->isSelected(at)) setCurrentIndex(at);
        }
        emit contextMenuAt(event->globalPosition().toPoint());
        return;
    }
    QTableView::mousePressEvent(event);
}

void SurveyView::focusOutEvent(QFocusEvent* event) {
    QTableView::focusOutEvent(event);
    // Leaving for the cell editor is not leaving the grid.
    QTimer::singleShot(0, this, [this] {
        QWidget* now = QApplication::focusWidget();
        if (now && (now == this || isAncestorOf(now))) return;
        runCommand(window(), [this] { session_.leaveSurveyGrid(); });
    });
}

void SurveyView::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QTableView::currentChanged(current, previous);
    if (!current.isValid()) return;
    // Every current-cell change, whether from keys, clicks or followSession, reaches the session,
    // the model and listeners in 1-based form.
    session_.current = {current.column() + 1, current.row() + 1};
    model_.setCurrent(current.column() + 1, current.row() + 1);
    emit currentCellChanged(current.column() + 1, current.row() + 1);
}

void SurveyView::selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) {
    QTableView::selectionChanged(selected, deselected);
    const QModelIndexList indexes = selectionModel()->selectedIndexes();
    if (indexes.isEmpty()) {
        // With no selected cells, the selection collapses to the current cell.
        session_.selection = {session_.current.col, session_.current.row, session_.current.col, session_.current.row};
        return;
    }
    // The loop starts from the largest first corner and the smallest last corner and grows a
    // bounding box. For example, 0-based cells (column 1, row 4) and (column 3, row 2) give
    // columns 2..4 and rows 3..5.
    Selection s{kMaxStationCols, kMaxStationRows, 1, 1};
    for (const QModelIndex& i : indexes) {
        s.firstCol = std::min(s.firstCol, i.column() + 1);
        s.firstRow = std::min(s.firstRow, i.row() + 1);
        s.lastCol = std::max(s.lastCol, i.column() + 1);
        s.lastRow = std::max(s.lastRow, i.row() + 1);
    }
    session_.selection = s;
}

}  // namespace tarnwick
