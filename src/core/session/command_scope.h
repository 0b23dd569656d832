#pragma once
// Every command runs inside one CommandScope. The outermost scope of a
// command notes, when it opens, what the field file keeps and what the
// views show; when it closes it works out what the command changed, clears
// FieldSaved when what the file keeps changed (a field replaced by New or
// Open counts), and tells the listeners once. Commands that call other
// commands open scopes inside it; those tell nothing themselves.
//
// The Survey grid reports its own changed cells; the session marks the
// result grids it filled again and a replaced field. Everything else is
// compared, so no command has to remember to say what it changed.
//
// A command that changed what the file keeps becomes one undo step
// (core/session/history.h), named by the first scope that gives a name:
// the outermost scope notes the field when it opens (the Survey text is
// already in the session's mirror of it), and keeps what changed when it
// closes. Undo and redo take no
// step, and opening a field forgets them all.

#include <array>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "core/field/field.h"
#include "core/session/changes.h"
#include "core/session/history.h"
#include "core/session/session.h"

namespace tarnwick {

class CommandScope {
public:
    // `what` names the command in "Undo <what>" and "Redo <what>".
    explicit CommandScope(Session& s, const char* what = nullptr);
    // Throws what a listener throws, unless an error is already on its way
    // out of the command.
    ~CommandScope() noexcept(false);
    CommandScope(const CommandScope&) = delete;
    CommandScope& operator=(const CommandScope&) = delete;

    // The field was written: what the file keeps is compared from here on.
    // What the command changed before the write is an undo step of its
    // own, and the field as written is the saved state.
    void fileWritten();

private:
    // What the field file keeps, as far as a command can change it.
    struct Stored {
        unsigned long long surveyRevision = 0;
        Preferences prefs;
        std::string fieldName, customerName;
        bool colBlend = false, rowBlend = false;
        int numSectors = 0;
        // Rectangle, slopes, ratio and import/export of records 0..NumSectors.
        std::vector<std::array<double, 8>> records;
        // Partial stations: column, row, weight.
        std::vector<std::tuple<int, int, double>> weights;
        bool operator==(const Stored&) const;
    };
    struct Shown {
        std::array<Rect, kMaxSectors> sectorRects{};
        int numSectors = 0;
        BlendState blend;
        CellPos current, remembered;
        Rect selection;
        bool autoReCalc = false;
        int direction = 0;
        int view = 0;
        int designTab = 0;
        bool useBestFitSlopes = false;
        bool agpsButtonShown = false;
        std::string fileName;
        std::vector<std::string> recent;
        // The captions of the side panel and the Survey page.
        FieldInfo info;
        DesignSummary summary;
        DesignPanelState panel;
    };
    static Stored storedOf(const Session& s);
    static Shown shownOf(const Session& s);
    Changes finish();
    // The undo step of what changed since the field was noted, with the
    // old texts of the Survey cells it changed.
    void takeStep(SurveyPatch survey);
    void noteField();

    Session& s_;
    bool outermost_;
    int exceptionsAtStart_ = 0;
    Stored stored_;
    Shown shown_;
    // The field but its Survey text as the command found it, for the undo
    // step (the text is in the session's SurveyMirror).
    FieldSnapshot restBefore_;
};

}  // namespace tarnwick
