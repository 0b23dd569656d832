/*
 * Gathers the edits of one command so that they reach the undo history and the views once, when
 * the outermost scope ends. Nested scopes only count depth. The outermost scope takes two pictures
 * at its start, what the field file keeps (Stored) and what the views show (Shown), plus an undo
 * snapshot of the session beside the survey text. finish compares them with the end state to fill
 * a Changes and pushes an undo step when the stored picture changed, and the destructor hands the
 * Changes to every listener. fileWritten lets a save inside the command split it, so the saved
 * point falls between two steps.
 */
#include "core/session/command_scope.h"

#include <exception>

#include "core/session/session.h"

namespace tarnwick {
namespace {

Rect rectOf(const Selection& s) {
    return {s.firstCol, s.firstRow, s.lastCol, s.lastRow};
}

// The stations whose weight differs between two lists of partial stations:
// the rectangle around every station either list names.
std::optional<Rect> weightsRect(const std::vector<std::tuple<int, int, double>>& a,
                                const std::vector<std::tuple<int, int, double>>& b) {
    // Equal lists give no rectangle; otherwise stations with unchanged weights are covered too, so
    // the rectangle can be wider than the stations that changed.
    if (a == b) return std::nullopt;
    Rect r{1, 1, 0, 0};
    for (const auto* list : {&a, &b})
        for (const auto& [col, row, w] : *list) r = r.unitedWith({col, row, col, row});
    return r;
}

}  // namespace

bool CommandScope::Stored::operator==(const Stored&) const = default;

CommandScope::Stored CommandScope::storedOf(const Session& s) {
    const Field& f = s.field;
    Stored st;
    st.surveyRevision = f.Survey.textRevision();
    st.prefs = f.prefs;
    st.fieldName = f.fieldName;
    st.customerName = f.customerName;
    st.colBlend = f.blend.colChecked;
    st.rowBlend = f.blend.rowChecked;
    st.numSectors = f.NumSectors;
    // The average elevation is written too, but it follows from the readings,
    // which are compared themselves.
    for (int k = 0; k <= f.NumSectors && k <= kMaxSectors; ++k) {
        const TDesignRecord& r = f.DesignRecords[static_cast<size_t>(k)];
        st.records.push_back({double(r.FirstCol), double(r.FirstRow), double(r.LastCol), double(r.LastRow), r.RowSlope,
                              r.ColSlope, r.CutFillRatio, r.ImportExport});
    }
    // The file keeps the weights that are neither 1 nor 0.
    for (size_t c = 1; c < f.FieldData.size(); ++c)
        for (size_t r = 1; r < f.FieldData[c].size(); ++r) {
            const double w = f.FieldData[c][r].Weight;
            if (w != 1 && w != 0) st.weights.emplace_back(int(c), int(r), w);
        }
    return st;
}

CommandScope::Shown CommandScope::shownOf(const Session& s) {
    const Field& f = s.field;
    Shown sh;
    sh.numSectors = f.NumSectors;
    // The views show sectors 1..NumSectors only: record 0 has no rectangle here, unlike in
    // storedOf.
    for (int k = 1; k <= f.NumSectors && k <= kMaxSectors; ++k)
        sh.sectorRects[static_cast<size_t>(k - 1)] = Rect::of(f.DesignRecords[static_cast<size_t>(k)]);
    sh.blend = f.blend;
    sh.current = s.current;
    sh.remembered = s.remembered;
    sh.selection = rectOf(s.selection);
    sh.autoReCalc = s.autoReCalc;
    sh.direction = static_cast<int>(s.direction);
    sh.view = static_cast<int>(s.view());
    sh.designTab = s.designTab;
    sh.useBestFitSlopes = s.useBestFitSlopes;
    sh.agpsButtonShown = s.agpsButtonShown;
    sh.fileName = s.FFileName;
    sh.recent = s.recentFields.paths();
    sh.info = s.info;
    sh.summary = s.summary;
    sh.panel = s.panel;
    return sh;
}

// outermost_ is decided before the depth rises; the first non-null name given during the command
// is the one kept.
CommandScope::CommandScope(Session& s, const char* what) : s_(s), outermost_(s.commandDepth_ == 0) {
    ++s_.commandDepth_;
    if (what && s_.commandWhat_.empty()) s_.commandWhat_ = what;
    if (!outermost_) return;
    // The count lets the destructor tell an exception thrown during the command from one already
    // in flight when the scope began.
    exceptionsAtStart_ = std::uncaught_exceptions();
    s_.outermostScope_ = this;
    stored_ = storedOf(s_);
    shown_ = shownOf(s_);
    noteField();
}

void CommandScope::noteField() {
    // The mirror is brought level with the survey text and the rest is snapshotted, together the
    // base of the next undo step.
    s_.surveyMirror_.catchUp(s_.field.Survey);
    restBefore_ = s_.snapshot();
}

void CommandScope::fileWritten() {
    // Edits made before the save become a step of their own and the stored picture is taken again,
    // so the saved mark falls after them; changedCells is only read, so finish still reports those
    // cells.
    SurveyPatch survey = s_.surveyMirror_.follow(s_.field.Survey, s_.field.Survey.changedCells());
    if (!(storedOf(s_) == stored_)) takeStep(std::move(survey));
    stored_ = storedOf(s_);
    s_.history_.markSaved();
    // Later edits in the same command are measured from the saved state.
    noteField();
}

void CommandScope::takeStep(SurveyPatch survey) {
    // Undo, redo and a cleared history take no step; restBefore_ is moved out, so each snapshot
    // serves one step.
    if (s_.historyMove_ || s_.historyCleared_) return;
    UndoStep step;
    step.what = s_.commandWhat_.empty() ? "Change" : s_.commandWhat_;
    step.survey = std::move(survey);
    step.rest = std::move(restBefore_);
    s_.history_.push(std::move(step));
}

Changes CommandScope::finish() {
    // What the session noted during the command is taken and reset, then merged with what the
    // comparisons find.
    Changes c = s_.pending_;
    s_.pending_ = Changes{};
    c.survey = s_.field.Survey.takeChangedCells();
    // The mirror follows every change of the text, also one that takes no step.
    SurveyPatch survey = s_.surveyMirror_.follow(s_.field.Survey, c.survey);

    const Stored stored = storedOf(s_);
    if (auto w = weightsRect(stored_.weights, stored.weights)) c.survey = c.survey ? c.survey->unitedWith(*w) : *w;
    // New and Open set replaced, which counts as a stored change even when the pictures match.
    c.stored = c.replaced || !(stored == stored_);
    c.preferences = c.preferences || !(stored.prefs == stored_.prefs);

    const Shown shown = shownOf(s_);
    c.sectors = shown.numSectors != shown_.numSectors || shown.sectorRects != shown_.sectorRects ||
                !(shown.blend == shown_.blend);
    c.cursor =
        shown.current != shown_.current || shown.remembered != shown_.remembered || shown.selection != shown_.selection;
    c.options = shown.autoReCalc != shown_.autoReCalc || shown.direction != shown_.direction ||
                shown.view != shown_.view || shown.designTab != shown_.designTab ||
                shown.useBestFitSlopes != shown_.useBestFitSlopes || shown.agpsButtonShown != shown_.agpsButtonShown;
    c.fileName = shown.fileName != shown_.fileName;
    c.recent = shown.recent != shown_.recent;
    c.results = c.results || !(shown.info == shown_.info) || !(shown.summary == shown_.summary) ||
                !(shown.panel == shown_.panel);
    // An undo or redo move takes FieldSaved from the history's saved mark, a cleared history keeps
    // the current flag, and otherwise a stored change unsaves the field and becomes one step.
    if (s_.historyMove_) {
        s_.FieldSaved = s_.history_.atSavedState();
    } else if (s_.historyCleared_) {
        s_.history_.clear(s_.FieldSaved);
    } else if (c.stored) {
        s_.FieldSaved = false;
        takeStep(std::move(survey));
    }
    return c;
}

CommandScope::~CommandScope() noexcept(false) {
    // The depth drops first, so an inner scope ends here having done nothing else.
    --s_.commandDepth_;
    if (!outermost_) return;
    s_.outermostScope_ = nullptr;
    // CommandEnd clears the name and history flags on every way out, also when finish or a
    // listener throws.
    struct CommandEnd {
        Session& s;
        ~CommandEnd() {
            s.commandWhat_.clear();
            s.historyMove_ = s.historyCleared_ = false;
        }
    } end{s_};
    const bool unwinding = std::uncaught_exceptions() > exceptionsAtStart_;
    try {
        const Changes c = finish();
        // Listeners are not told when nothing changed.
        if (!c.any()) return;
        // A listener may remove itself while it is told.
        const std::vector<SessionListener*> listeners = s_.listeners_;
        for (SessionListener* l : listeners) l->changed(c);
    } catch (...) {
        // The views follow what is left of a command that failed; a second
        // error on the way out would end the program.
        if (!unwinding) throw;
    }
}

}  // namespace tarnwick
