// Partial stations and forced final elevations.

#include <algorithm>

#include "core/design/kernel.h"
#include "core/session/command_scope.h"
#include "core/base/number_format.h"
#include "core/session/session.h"

namespace tarnwick {

// Nothing happens until the field has a station. The command works on the session's selection,
// clipped to the field.
void Session::setPartialStation() {
    CommandScope scope(*this, "Partial Station");
    Field& f = field;
    if (f.NumStations < 1) return;
    Selection sel = selection;
    // A selection that starts beyond the field does nothing. One that runs past it is trimmed to
    // NumCols and NumRows, and the trimmed selection replaces the session's.
    if (sel.firstCol > f.NumCols || sel.firstRow > f.NumRows) return;
    sel.lastRow = std::min(sel.lastRow, f.NumRows);
    sel.lastCol = std::min(sel.lastCol, f.NumCols);
    selection = sel;

    PartialStationForm form;
    const double w = f.weight(sel.firstCol, sel.firstRow);
    // The form opens with the top-left station's weight as a percent, so 0.756 shows 75.6. A
    // weight of zero or below shows 100.
    form.percent = w > 0 ? roundTo(w * 100, 2) : 100;
    if (prompt_->showPartialStation(form)) {
        // The typed percent is held to the form's limits, then turned into a weight with two
        // decimals: 33.333 percent gives 0.33.
        const double percent = std::clamp(form.percent, PartialStationForm::kMin, PartialStationForm::kMax);
        const double weight = roundTo(percent / 100, 2);
        for (int r = sel.firstRow; r <= sel.lastRow; ++r)
            for (int c = sel.firstCol; c <= sel.lastCol; ++c) {
                TFieldData* s = f.station(c, r);
                // Cells with no station data keep their weight and picture.
                if (!s) continue;
                s->Weight = weight;
                const int picture = f.Survey.picture(c, r);
                // Any weight other than 1 marks the cell with the partial picture. Going back to 1
                // clears only that picture, so another picture on the cell stays.
                if (weight != 1)
                    f.Survey.setPicture(c, r, kPicturePartial);
                else if (picture == kPicturePartial)
                    f.Survey.setPicture(c, r, 0);
            }
    }
    // The whole recalculation, so the sector view is redesigned too.
    recalculate();
}

void Session::specifyFinalElevation() {
    CommandScope scope(*this, "Final Elevation");
    // A cancelled dialog forces nothing. The plane goes through `remembered`, the cell last
    // right-clicked or typed into.
    if (!prompt_->showSetElevation(elevationForm)) return;
    forceElevation(roundTo(elevationForm.value, 2));
}

void Session::finalElevationTyped(int col, int row, const std::string& text) {
    CommandScope scope(*this, "Final Elevation");
    // `remembered` is set before the text is read, so forceElevation below works on this cell.
    remembered = {col, row};
    // Nothing readable typed: nothing is forced and the cell shows its
    // value again.
    const auto typed = readReading(text);
    if (!typed) {
        resultsShown();
        return;
    }
    // The same 999 limit as the cell editor: the cell is blanked instead of forcing an elevation.
    if (*typed > 999) {
        results.setFinalElevationText(col, row, "");
        resultsShown();
        return;
    }
    // The cell is rewritten with two decimals first, and what it then shows
    // is the elevation the plane passes through: 100.226 forces 100.23.
    forceElevation(roundTo(*typed, 2));
}

void Session::forceElevation(double v) {
    CommandScope scope(*this, "Final Elevation");
    forcePlane(remembered, v);
}

void Session::forcePlane(CellPos at, double v) {
    Field& f = field;
    int a = 0;
    Rect rect = f.wholeField();
    Target target = Target::WholeField;
    // In the Sector view with sectors, the plane is forced within the sector holding the station
    // and uses that sector's record. Otherwise it uses record 0 over the whole field.
    if (view_ == DesignView::Sector && f.NumSectors > 0) {
        target = Target::Sector;
        a = sectorOfStation(f, at.col, at.row);
        rect = Rect::of(f.DesignRecords[static_cast<size_t>(a)]);
    }
    TDesignRecord& rec = f.DesignRecords[static_cast<size_t>(a)];
    // designed_ is set true only as the last step of the guarded block, so it stays false unless
    // the whole pass completes.
    designed_ = false;
    guarded([&] {
        // The percent slopes become a change in elevation per station step: a 0.5 slope with a
        // spacing of 100 gives 0.5 per station.
        const double cs = f.prefs.rowSpacing() * rec.ColSlope / 100;
        const double rs = f.prefs.colSpacing() * rec.RowSlope / 100;
        const double c = at.col - rect.firstCol + 1;
        const double r = at.row - rect.firstRow + 1;
        // The station's offset from the box's first cell is taken off v to give the base the pass
        // starts from. With v 100, c 3, r 2, rs 0.1 and cs 0.2, this gives 99.3, or 100.7 with rod
        // readings.
        const double base = f.prefs.RodReadings ? v + c * rs + r * cs : v - c * rs - r * cs;
        DesignWork w(f, rect, target, cs, rs);
        CutFill cf = w.planePass(base);
        w.writeBack();
        // The pass's totals replace those of the record whose plane was forced.
        rec.TotalCut = cf.cut;
        rec.TotalFill = cf.fill;
        rec.CutFillRatio = cf.ratio();
        designed_ = true;
        // The forced point and its elevation are kept only when the pass completed.
        forced_ = ForcedPlane{at, v};
    });
    // The panel shows the record that moved, under its own tab.
    designTab = a;
    refreshOutputs();
}

}  // namespace tarnwick
