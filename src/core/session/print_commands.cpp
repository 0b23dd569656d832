/*
 * Prepares the print options form and runs the print jobs for yardbook pages and the 3D graph
 * page. printCommand shows the form and takes the names typed there as their own command, even
 * when the form is cancelled. It then prints each chosen printout as a separate job. printChosen
 * puts every chosen printout, and the graph page when one is given, onto one page device.
 * YardbookPrintData reads cells through lambdas that hold the field and session by reference, so
 * it must not outlive the session.
 */
#include "core/session/print_commands.h"

#include <exception>

#include "core/base/number_format.h"
#include "core/field/conversion.h"
#include "core/session/command_scope.h"

namespace tarnwick {

// The only message shown for any failure while printing the graph; the reason is not shown.
inline constexpr const char* kErrorPrintingGraph = "Error Printing Graph";

void preparePrintOptions(const Session& s, PrintOptionsForm& form) {
    form.fieldName = s.field.fieldName;
    form.customerName = s.field.customerName;
    form.sectorDesignEnabled = s.sectorDesignEnabled();
    form.sectorDesign = s.view() == DesignView::Sector;
    // Header lines are copied from the session only when the form has none, so lines already in
    // the form are kept.
    if (form.headerLines.empty()) form.headerLines.assign(s.headerLines.begin(), s.headerLines.end());
}

void choosePrintView(Session& s, PrintOptionsForm& form, bool sector) {
    // A request for the sector view while sector design is disabled leaves the view and the form
    // as they are.
    if (sector && !s.sectorDesignEnabled()) return;
    s.setView(sector ? DesignView::Sector : DesignView::FullField);
    form.sectorDesign = s.view() == DesignView::Sector;
}

void takePrintNames(Session& s, const PrintOptionsForm& form) {
    // The scope compares the field, so this becomes an undo step only when a name actually
    // changed.
    CommandScope scope(s, "Print Names");
    s.field.fieldName = form.fieldName;
    s.field.customerName = form.customerName;
}

bool pageHeaderLeft(Session& s, const PrintOptionsForm& form, SettingsStore* store) {
    // Each session line takes the form's line at the same index. Lines the form lacks become
    // empty, and extra form lines are ignored.
    for (size_t i = 0; i < s.headerLines.size(); ++i)
        s.headerLines[i] = i < form.headerLines.size() ? form.headerLines[i] : std::string();
    // Without a settings store this counts as success.
    return store == nullptr || s.writeSettingsTo(*store);
}

std::vector<Printout> chosenPrintouts(const PrintOptionsForm& form) {
    // The order is always Yardbook, OldElevations, NewElevations, AllThree, whatever order the
    // boxes were ticked in. With none ticked the list is empty.
    std::vector<Printout> out;
    if (form.yardbook) out.push_back(Printout::Yardbook);
    if (form.oldElevations) out.push_back(Printout::OldElevations);
    if (form.newElevations) out.push_back(Printout::NewElevations);
    if (form.allThree) out.push_back(Printout::AllThree);
    return out;
}

YardbookPrintData yardbookPrintData(const Session& s, const PrintOptionsForm& form, const std::string& date) {
    const Field& f = s.field;
    const UnitCaptions units = unitCaptions(f.prefs.feet);
    YardbookPrintData d;
    d.headerLines = form.headerLines;
    d.fieldName = form.fieldName;
    d.customerName = form.customerName;
    d.date = date;
    d.sectorDesign = form.sectorDesign;
    d.numCols = f.NumCols;
    d.numRows = f.NumRows;
    // Row 0 and column 0 give grid headers; other cells give the Survey text.
    d.survey = [&f](int c, int r) { return c == 0 || r == 0 ? fieldGridHeader(c, r) : f.Survey.text(c, r); };
    d.finalElevations = [&s](int c, int r) { return s.results.finalElevationText(c, r); };
    d.yardbook = [&s](int c, int r) { return s.results.yardbookText(c, r); };
    for (size_t r = 0; r < d.designParameters.size(); ++r)
        for (size_t c = 0; c < d.designParameters[r].size(); ++c) d.designParameters[r][c] = s.parameters.text[r][c];
    d.dataType = dataTypeCaption(f.prefs.RodReadings);
    d.rowSpacing = f.prefs.rowSpacingText;
    d.colSpacing = f.prefs.colSpacingText;
    d.lengthUnit = units.length;
    d.area = s.info.NumAcr;
    d.areaUnit = units.area;
    d.feet = f.prefs.feet;
    const DesignPanelState& p = s.panel;
    d.totalCut = p.totalCut;
    d.volumeUnit = units.volume;
    d.cutPerArea = p.cutPerArea;
    d.perAreaUnit = units.volumePerArea;
    d.totalFill = p.totalFill;
    // Fill uses the same volume unit as cut.
    d.fillVolumeUnit = units.volume;
    d.ratio = p.ratio;
    d.colSlope = p.colSlope;
    d.rowSlope = p.rowSlope;
    d.importExport = p.importExport;
    d.compSlope = p.compSlope;
    d.rotate = p.rotate;
    return d;
}

GraphPageData graphPageData(const PrintOptionsForm& form, const Surface3D& surface) {
    // A view never drawn has no picture to print.
    if (surface.cols() < 1 || surface.rows() < 1) throw PrintError("the 3D view holds no picture");
    GraphPageData d;
    d.headerLines = form.headerLines;
    d.fieldName = form.fieldName;
    d.customerName = form.customerName;
    d.title = graphTitle(surface.choice());
    d.picture = graphPicture(surface);
    return d;
}

bool printCommand(Session& s, PrintOptionsForm& form, PrintHost& host) {
    // Returns false with no form shown; every other path returns true.
    if (s.field.NumStations < 2) return false;
    preparePrintOptions(s, form);
    const bool ok = host.showPrintOptions(form);
    // The names are taken before checking for cancel, so a cancelled form still keeps the edited
    // names.
    takePrintNames(s, form);
    if (!ok) return true;
    host.repaint();
    const YardbookPrintData d = yardbookPrintData(s, form, host.today());
    // An exception from one job ends the loop, so the later printouts are not printed; its message
    // is shown instead.
    try {
        for (Printout p : chosenPrintouts(form))
            host.printJob([&](PageDevice& device) { printYardbook(device, d, p); });
    } catch (const std::exception& e) {
        s.prompt().error(e.what());
    }
    return true;
}

bool printGraphCommand(Session& s, const PrintOptionsForm& form, const Surface3D& surface, PrintHost& host) {
    try {
        const GraphPageData d = graphPageData(form, surface);
        host.printJob([&](PageDevice& device) { printGraphPage(device, d); });
        return true;
    } catch (...) {
        s.prompt().error(kErrorPrintingGraph);
        return false;
    }
}

void printChosen(PageDevice& device, const Session& s, const PrintOptionsForm& form, const std::string& date,
                 const Surface3D* graph) {
    // Exceptions are not caught here, so a PrintError from an empty graph reaches the caller after
    // the yardbook pages have already gone to the device.
    const YardbookPrintData d = yardbookPrintData(s, form, date);
    for (Printout p : chosenPrintouts(form)) printYardbook(device, d, p);
    if (graph) printGraphPage(device, graphPageData(form, *graph));
}

}  // namespace tarnwick
