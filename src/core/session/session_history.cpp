// Edit > Undo and Redo.

#include "core/session/command_scope.h"
#include "core/session/session.h"

namespace tarnwick {

void Session::undoCommand() {
    CommandScope scope(*this);
    if (!history_.canUndo()) return;
    historyMove_ = true;
    history_.undone(restoreStep(history_.takeUndo()));
}

void Session::redoCommand() {
    CommandScope scope(*this);
    if (!history_.canRedo()) return;
    historyMove_ = true;
    history_.redone(restoreStep(history_.takeRedo()));
}

std::string Session::undoCaption() const {
    return history_.canUndo() ? "Undo " + history_.undoWhat() : "Undo";
}
std::string Session::redoCaption() const {
    return history_.canRedo() ? "Redo " + history_.redoWhat() : "Redo";
}

FieldSnapshot Session::snapshot() const {
    FieldSnapshot s = FieldSnapshot::of(field);
    s.useBestFitSlopes = useBestFitSlopes;
    s.fileName = FFileName;
    s.view = static_cast<int>(view_);
    s.designTab = designTab;
    s.ratioBox = panel.ratio;
    s.forced = forced_;
    if (companion_) s.companion = companion_->kept();
    if (s.forced) {
        s.forced->yardage = info.yardage;
        s.forced->yardageText = info.BFYards;
    }
    return s;
}

UndoStep Session::restoreStep(UndoStep step) {
    UndoStep reverse;
    reverse.what = step.what;
    reverse.stateBefore = step.stateBefore;
    reverse.stateAfter = step.stateAfter;
    reverse.rest = snapshot();
    reverse.survey = step.survey.applyTo(field.Survey);
    fieldScan(field);
    step.rest.restoreInto(field);
    FFileName = step.rest.fileName;
    if (companion_) companion_->restoreKept(step.rest.companion);
    view_ = static_cast<DesignView>(step.rest.view);
    designTab = step.rest.designTab;

    // The design records hold the slopes as they were: the redesign keeps
    // them, as Open does, and the box shows again what it showed.
    useBestFitSlopes = false;
    if (designTab > field.NumSectors) designTab = 0;
    designed_ = false;
    bool whole = false;
    guarded([&] { whole = wholeFieldPass(); });
    if (!whole) {
        // Below four stations there is no design: the results are blank, as
        // after Open or New, and the ratio box shows what it showed.
        blankResults();
        panel.ratio = step.rest.ratioBox;
    } else {
        updateBlendAvailability();
        if (field.NumSectors > 0) guarded([&] { sectorPass(whole); });
        refreshOutputs();
        // A forced final elevation moved the plane off its design: again.
        if (const auto& forced = step.rest.forced) {
            info.yardage = forced->yardage;
            info.BFYards = forced->yardageText;
            forcePlane(forced->at, forced->value);
        }
        if (designTab != step.rest.designTab && step.rest.designTab <= field.NumSectors)
            showDesignRecord(step.rest.designTab);
    }
    useBestFitSlopes = step.rest.useBestFitSlopes;
    return reverse;
}

}  // namespace tarnwick
