#pragma once
// Undo and redo. Every command that changes what the field file keeps is
// one step (core/session/command_scope.h takes it): the Survey cells it
// changed, with the text they held, and the rest of the field as it was.
// A step keeps only the texts of the cells that changed, packed into one
// buffer, so 200 steps that each rewrite a whole 130 x 130 field stay far
// below 64 MB.

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "core/field/field.h"

namespace tarnwick {

// The texts some Survey cells held.
class SurveyPatch {
public:
    // Puts the texts back into their cells; gives the patch that restores
    // what the cells held until now.
    SurveyPatch applyTo(SurveyGrid& grid) const;
    // Cell `index` (into SurveyGrid::texts()) held `text`.
    void add(std::uint32_t index, const std::string& text);
    // Gives back the room the additions left over.
    void shrinkToFit();
    bool empty() const { return cells_.empty(); }
    std::size_t bytes() const;

private:
    std::vector<std::uint32_t> cells_;  // index into the grid's texts
    std::vector<std::uint32_t> ends_;   // where each text ends in texts_
    std::string texts_;
};

// The Survey text as the last command left it. A command's undo step takes
// the old texts of the cells the command changed from here, so no command
// copies the whole grid when it starts.
class SurveyMirror {
public:
    // Before a command: takes the grid's text again when it changed outside
    // any command, or is another grid.
    void catchUp(const SurveyGrid& grid);
    // After a command, or the part of it before a write: the cells of
    // `cells` (every cell when none are named) whose text the grid changed,
    // with the texts they had; the mirror takes the grid's texts there.
    SurveyPatch follow(const SurveyGrid& grid, const std::optional<Rect>& cells);

private:
    std::vector<std::string> texts_;
    unsigned long long revision_ = 0;  // 0: no text taken yet
};

// A design moved through a forced final elevation: it follows from the
// station and the elevation, not from the design records alone.
struct ForcedPlane {
    CellPos at;
    double value = 0;
    // The whole field's best-fit figures as they were shown with it: the
    // redesign before the plane is forced again would take the forced
    // ratio for them.
    std::optional<double> yardage;
    std::string yardageText;
};

// Everything but the Survey text that an undo puts back: what the field file
// keeps beside the readings, and the few things around them that decide the
// design and its name.
struct FieldSnapshot {
    Preferences prefs;
    std::string fieldName, customerName;
    BlendState blend;
    int NumSectors = 0;
    std::array<TDesignRecord, kMaxSectors + 1> records{};
    // Partial stations (column, row, weight): every station whose weight is not 1.
    std::vector<std::tuple<int, int, double>> weights;
    // Survey cells with a picture (sector number or partial mark): index, picture.
    std::vector<std::pair<std::uint32_t, unsigned char>> pictures;
    double NorthRef = 0, EastRef = 0;
    int fullDesignRows = 101;
    // What the window showed with it: "Use Best Fit Slopes", the field's
    // name, the result view and design tab, and the ratio box (a field
    // without readings has no design to show it from).
    bool useBestFitSlopes = false;
    std::string fileName;
    int view = 0;
    int designTab = 0;
    std::string ratioBox;
    std::optional<ForcedPlane> forced;
    std::string companion;  // what the field's companion keeps (FieldCompanion::kept)

    // The field's part; the session adds what the window showed.
    static FieldSnapshot of(const Field& f);
    // Puts it back into `f`, whose Survey text has been restored already and
    // scanned.
    void restoreInto(Field& f) const;
    std::size_t bytes() const;
};

struct UndoStep {
    std::string what;    // "Paste", "Insert Row", ...
    SurveyPatch survey;  // the cells to put back
    FieldSnapshot rest;  // the rest of the field to put back
    std::uint64_t stateBefore = 0, stateAfter = 0;
    std::size_t bytes() const { return sizeof(UndoStep) + what.size() + survey.bytes() + rest.bytes(); }
};

// The undo and redo lists. Each state the field passes through has a number;
// the number of the state last written to the field file tells whether the
// field is saved after an undo or a redo.
class History {
public:
    static constexpr std::size_t kMaxSteps = 200;
    static constexpr std::size_t kMaxBytes = std::size_t(64) << 20;

    // A command changed the field: the step that takes it back. The redo
    // list goes; the oldest steps go beyond 200 or 64 MB.
    void push(UndoStep step);
    // Forgets every step (a field was opened); `saved` tells whether the
    // field as it is now is the one in its file.
    void clear(bool saved);
    // The field as it is now is the one in its file.
    void markSaved() { savedState_ = state_; }
    bool atSavedState() const { return savedState_ == state_; }

    bool canUndo() const { return !undo_.empty(); }
    bool canRedo() const { return !redo_.empty(); }
    const std::string& undoWhat() const { return undo_.back().what; }
    const std::string& redoWhat() const { return redo_.back().what; }

    // The step to undo or redo, taken off its list; `moved` gives back the
    // step that reverses it, which goes onto the other list.
    UndoStep takeUndo();
    UndoStep takeRedo();
    void undone(UndoStep reverse);
    void redone(UndoStep reverse);

    std::size_t undoCount() const { return undo_.size(); }
    std::size_t bytes() const { return bytes_; }

private:
    void trim();

    std::deque<UndoStep> undo_, redo_;
    std::uint64_t state_ = 0;
    std::uint64_t nextState_ = 1;
    std::uint64_t savedState_ = ~std::uint64_t(0);
    std::size_t bytes_ = 0;  // of both lists
};

}  // namespace tarnwick
