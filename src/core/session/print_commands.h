#pragma once
// Print: the "Print Options" dialog's form and the commands behind File >
// "&Print", the tool bar's "Print" and the 3D View page's "Print Graph".
// What goes on the pages is read from the session as the main window shows
// it; printing changes nothing but the two names the dialog edits.

#include <functional>
#include <string>
#include <vector>

#include "core/print/graph_page.h"
#include "core/print/yardbook_pages.h"
#include "core/session/session.h"

namespace tarnwick {

// The "Print Options" dialog. It lives as long as the program, so its
// choices carry from one Print to the next.
struct PrintOptionsForm {
    bool sectorDesign = false;         // "Sector Design" (RadioButton5) rather than "Full Field Design"
    bool sectorDesignEnabled = false;  // only while the field has sectors
    bool yardbook = true;              // "Yardbook Only"
    bool oldElevations = false;        // "Old Elevations Only"
    bool newElevations = false;        // "NEW Elevations Only"
    bool allThree = false;             // "Old Elevations, New Elevations, Cuts & Fills"
    bool shrinkToFit = true;           // "Shrink to Fit on One Page": the pages are the same either way
    std::string fieldName, customerName;
    std::vector<std::string> headerLines;  // the page header box, line by line
};

// The dialog's form as the session stands: the names of the field, the
// view, whether "Sector Design" may be chosen; the header box starts from
// the session's header lines the first time (an empty box).
void preparePrintOptions(const Session& s, PrintOptionsForm& form);
// "Full Field Design" / "Sector Design" clicked in the dialog: the same
// switch as on the result pages, so the two always agree.
void choosePrintView(Session& s, PrintOptionsForm& form, bool sector);
// The dialog closed: its two names are the field's names from now on.
void takePrintNames(Session& s, const PrintOptionsForm& form);
// The page header box lost the focus: its first four lines become the
// session's header lines, written to the settings file at once.
bool pageHeaderLeft(Session& s, const PrintOptionsForm& form, SettingsStore* store);

// The checked printouts, in the order they are printed.
std::vector<Printout> chosenPrintouts(const PrintOptionsForm& form);

YardbookPrintData yardbookPrintData(const Session& s, const PrintOptionsForm& form, const std::string& date);
GraphPageData graphPageData(const PrintOptionsForm& form, const Surface3D& surface);

// Where the pages go: the desktop program's printer, preview or PDF file.
class PrintHost {
public:
    virtual ~PrintHost() = default;
    // The "Print Options" dialog, modal; true on OK.
    virtual bool showPrintOptions(PrintOptionsForm& form) = 0;
    // The main window is repainted once the dialog closed with OK.
    virtual void repaint() {}
    // Today in the user's short date format.
    virtual std::string today() = 0;
    // Runs one job on the chosen printer.
    virtual void printJob(const std::function<void(PageDevice&)>& job) = 0;
};

// File > "&Print": nothing below 2 stations; otherwise the dialog, then
// every checked printout as a job of its own. A printer error stops the
// remaining printouts and is shown. True when the dialog was shown.
bool printCommand(Session& s, PrintOptionsForm& form, PrintHost& host);

// "Print Graph": the graph page of `surface` as its own job; any failure
// is shown as "Error Printing Graph".
bool printGraphCommand(Session& s, const PrintOptionsForm& form, const Surface3D& surface, PrintHost& host);

// Every chosen printout on one device, in order, then the graph page of
// `graph` when given: a preview or a PDF file.
void printChosen(PageDevice& device, const Session& s, const PrintOptionsForm& form, const std::string& date,
                 const Surface3D* graph = nullptr);

}  // namespace tarnwick
