/*
 * Two commands that rewrite Survey readings, each inside a CommandScope named for its undo step.
 * Both return NotRun for fewer than two stations and Cancelled when the form is dismissed. They
 * return Failed when a spacing, reference or reading cannot be used; reportUnreadable then names
 * the bad reading's text and station. Otherwise they return Done. The Failed paths return before
 * recalculating.
 */
#include "core/session/field_tools.h"
#include "core/session/command_scope.h"

#include "core/base/number_format.h"
#include "core/field/conversion.h"

namespace tarnwick {
namespace {

void reportUnreadable(Session& s, const CellPos& at) {
    s.prompt().error("The reading \"" + s.field.Survey.text(at.col, at.row) + "\" at " + stationName(at.col, at.row) +
                     " is not a number.");
}

}  // namespace

RewriteOutcome convertDataType(Session& s) {
    CommandScope scope(s, "Convert Data Type");
    Field& f = s.field;
    // Returns before any form is shown; the scope still opens and closes around it.
    if (f.NumStations < 2) return RewriteOutcome::NotRun;
    ConvertDataForm form;
    form.currentType = dataTypeCaption(f.prefs.RodReadings);
    form.targetType = dataTypeCaption(!f.prefs.RodReadings);
    const bool ok = s.prompt().showConvertData(form);
    if (ok) {
        // convertReadings gives the station of a reading that is not a number. The data-type flag
        // is then left as it was and no recalculation runs.
        if (auto unreadable = convertReadings(f, form.benchMark)) {
            reportUnreadable(s, *unreadable);
            return RewriteOutcome::Failed;
        }
        // The flag flips only after convertReadings reported no unreadable reading.
        f.prefs.RodReadings = !f.prefs.RodReadings;
    }
    // Runs on the cancelled path too, so the results are recomputed even when nothing was
    // converted.
    s.recalculate();
    return ok ? RewriteOutcome::Done : RewriteOutcome::Cancelled;
}

RewriteOutcome adjustLaserSurvey(Session& s) {
    CommandScope scope(s, "Laser Survey Adjustment");
    Field& f = s.field;
    if (f.NumStations < 2) return RewriteOutcome::NotRun;
    LaserAdjustmentForm form;
    if (!s.prompt().showLaserAdjustment(form)) {
        s.recalculate();
        return RewriteOutcome::Cancelled;
    }
    LaserPlane plane{form.rowSlope, form.colSlope};
    // The spacings are read before the reference station is parsed, so a bad spacing is the error
    // reported when both are wrong.
    try {
        plane.rowSpacing = f.prefs.rowSpacing();
        plane.colSpacing = f.prefs.colSpacing();
    } catch (const SpacingError& e) {
        s.prompt().error(e.what());
        return RewriteOutcome::Failed;
    }
    const std::optional<CellPos> ref = parseReferenceStation(form.referenceStation);
    if (!ref) {
        s.prompt().error("The reference station \"" + form.referenceStation + "\" is not a column and row such as A1.");
        return RewriteOutcome::Failed;
    }
    plane.reference = *ref;
    // As with conversion, the first unreadable reading found is reported and the field is not
    // recalculated.
    if (auto unreadable = adjustReadings(f, plane)) {
        reportUnreadable(s, *unreadable);
        return RewriteOutcome::Failed;
    }
    s.recalculate();
    return RewriteOutcome::Done;
}

}  // namespace tarnwick
