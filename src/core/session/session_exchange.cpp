// File > "Import Data..." and "Export Data...", the ": Export File" button
// and the command-line export mode that starts the program for an AGPS
// system.

#include <filesystem>

#include "core/base/text_file.h"
#include "core/exchange/survey_writers.h"
#include "core/files/preferences_rules.h"
#include "core/session/command_scope.h"
#include "core/session/session.h"

namespace tarnwick {
namespace {

// The three-line question of the point and grid imports, after its own
// first line.
std::string gridQuestion(const std::string& firstLine) {
    // The caller's first line ends mid-sentence ("must have been"), and this completes it; the
    // lines are joined with CR LF.
    return firstLine + "\r\nconverted to a square Grid for " + kProgramName +
           ". You can not enter non-gridded data.\r\n"
           "(Specify the grid size using theOptions,Preferences Menu) Is this what you want to Do?";
}

// The confirmation text, the open dialog's filter as "caption|pattern" pairs, and the dialog's
// default extension without its point.
struct ImportEntry {
    std::string question;
    const char* filter;
    const char* extension;
};

// Agps leaves the switch and takes the final return, as does any value that matches none of the
// case labels.
ImportEntry importEntry(SurveyFormat format) {
    switch (format) {
        case SurveyFormat::Xyz:
            return {gridQuestion("   This imports a Generic comma delimited \"x,y,z\" or \"N,E,Z\" formated data file. "
                                 "Your Survey data must have been"),
                    "XYZ files (*.xyz)|*.XYZ|NEZ files (*.nez)|*.nez|All files (*.*)|*.*", "xyz"};
        case SurveyFormat::Spreadsheet:
            return {gridQuestion("   This imports a Generic comma delimited Excel formated data file. Your Survey data "
                                 "must have been"),
                    "csv files (*.csv)|*.CSV|All files (*.*)|*.*", "csv"};
        // Only the control-box import skips the grid question, and its text breaks the line with a
        // bare CR.
        case SurveyFormat::ControlBox:
            return {"This imports a Control Box Data File. Your Survey data must\r"
                    "  start with the lower Left corner of the field. Continue?",
                    "Text files (*.txt)|*.TXT|All files (*.*)|*.*", "txt"};
        case SurveyFormat::Agps:
            break;
    }
    return {gridQuestion("   This imports an AGPS .NEZ formated data file. Your Survey data must have been"),
            "AGPS files (*.nez)|*.nez|All files (*.*)|*.*", "nez"};
}

struct ExportEntry {
    const char* filter;
    const char* extension;  // of the proposed name, without its point
};

// Every format other than Xyz and Spreadsheet, ControlBox included, gets the FBG entry; the
// extension's letter case is kept in the proposed file name.
ExportEntry exportEntry(SurveyFormat format) {
    switch (format) {
        case SurveyFormat::Xyz:
            return {"Export Files (*.xyz)|*.XYZ|(*.txt)|*.TXT|All files (*.*)|*.*", "xyz"};
        case SurveyFormat::Spreadsheet:
            return {"CVS Files (*.csv)|*.CSV|(*.txt)|*.TXT|All files (*.*)|*.*", "CSV"};
        default:
            return {"Export Files (*.FBG)|*.FBG|All files (*.*)|*.*", "FBG"};
    }
}

// replace_extension swaps the last extension, or appends one when there is none: "north.nez" with
// ".fld" gives "north.fld", and "Untitled" gives "Untitled.fld". The extension must include its
// point.
std::string withExtension(const std::string& name, const std::string& extension) {
    std::filesystem::path p(name);
    p.replace_extension(extension);
    return p.string();
}

// An empty reason gives only the heading, with no trailing colon.
std::string writeFailure(const std::string& reason) {
    return reason.empty() ? "Error Writing this File" : "Error Writing this File: " + reason;
}

}  // namespace

// The question comes first, then the offer to save, then the file dialog. Declining any of them
// returns false and leaves the field untouched.
bool Session::importCommand(SurveyFormat format) {
    CommandScope scope(*this, "Import");
    const ImportEntry entry = importEntry(format);
    if (!prompt_->confirm(entry.question)) return false;
    // The import replaces the field: unsaved changes are offered for saving.
    if (!mayReplaceField()) return false;
    auto path = prompt_->chooseOpenFile({entry.filter, {}, entry.extension});
    if (!path) return false;
    return importSurveyFile(format, *path);
}

bool Session::importSurveyFile(SurveyFormat format, const std::string& path) {
    // The lambda ignores its Field argument, because readSurvey reads straight into the session's
    // field.
    return importSurvey(path, [&](Field&) { return readSurvey(format, path); });
}

bool Session::importSurvey(const std::string& path, const std::function<std::string(Field&)>& read) {
    CommandScope scope(*this, "Import");
    // The field is cleared before reading. A read that fails partway still leaves what was read,
    // and that is recalculated and renamed below; only the return value tells of the failure.
    clearField(field);
    fieldReplaced();
    pending_.imported = true;
    agpsButtonShown = false;
    useBestFitSlopes = true;
    // An empty string means success; any other text is the message to show.
    const std::string failure = read(field);
    if (!failure.empty()) prompt_->error(failure);
    // The field is designed from whatever was read, and named after the file.
    recalculate();
    // The new name sits beside the imported file: "survey.nez" becomes "survey.fld", so a later
    // Save proposes that.
    FFileName = withExtension(path, ".fld");
    return failure.empty();
}

std::string Session::readSurvey(SurveyFormat format, const std::string& path) {
    // The AGPS import switches to elevations in feet when the field uses rod readings or is not in
    // feet.
    if (format == SurveyFormat::Agps) {
        // Elevations in feet and acres; the buttons reset the spacings only
        // when they change.
        if (field.prefs.RodReadings || !field.prefs.feet) preferencesRadioClicked(field.prefs, false, true);
    }
    const TextFileRead file = readTextFile(path);
    // The grid formats report both an open failure and a read failure as ImportError, while the
    // other formats tell the two apart.
    const bool grid = format == SurveyFormat::Xyz || format == SurveyFormat::Spreadsheet;
    if (file.outcome == ReadOutcome::CannotOpen)
        return surveyReadMessage(grid ? SurveyReadStatus::ImportError : SurveyReadStatus::CannotOpen);
    if (!file.ok()) return surveyReadMessage(grid ? SurveyReadStatus::ImportError : SurveyReadStatus::ReadError);
    switch (format) {
        case SurveyFormat::Xyz:
            return surveyReadMessage(readXyzText(file.bytes, field));
        case SurveyFormat::Spreadsheet:
            return surveyReadMessage(readSpreadsheetText(file.bytes, field));
        case SurveyFormat::ControlBox:
            return surveyReadMessage(readControlBoxText(file.bytes, field));
        case SurveyFormat::Agps:
            break;
    }
    // The spacing: the program's second argument when it is given, otherwise
    // the distance between rows.
    const std::string given = commandLine.size() >= 2 ? commandLine[1] : std::string();
    const std::string& text = given.empty() ? field.prefs.rowSpacingText : given;
    // Text that is not a whole number within kMinSpacing..kMaxSpacing gives nullopt, and the
    // message then quotes the text as given.
    const std::optional<int> spacing = spacingValue(text);
    if (!spacing)
        return "The station spacing \"" + text + "\" is not a whole number from " + std::to_string(kMinSpacing) +
               " to " + std::to_string(kMaxSpacing) + ".";
    return surveyReadMessage(readAgpsText(file.bytes, field, *spacing));
}

// Only the AGPS export asks before the dialog. The proposed name is the field's name with the
// export extension, so "north.fld" becomes "north.FBG".
bool Session::exportCommand(SurveyFormat format) {
    CommandScope scope(*this);
    if (format == SurveyFormat::Agps &&
        !prompt_->confirm("This saves an AGPS .FBG grid formatted Data File \rof proposed elevations. Continue?"))
        return false;
    const ExportEntry entry = exportEntry(format);
    auto path = prompt_->chooseSaveFile(
        {entry.filter, withExtension(FFileName, std::string(".") + entry.extension), entry.extension, true});
    if (!path) return false;
    return writeSurveyExport(format, *path);
}

bool Session::writeSurveyExport(SurveyFormat format, const std::string& path) {
    CommandScope scope(*this);
    std::string text;
    // The whole text is built before anything is written, so a SpacingError writes nothing at all.
    try {
        if (format == SurveyFormat::Agps) {
            text = agpsFileText(field, {panel.colSlope, panel.rowSlope, &results, view_});
        } else {
            // Readings typed since the last recalculation are written too.
            fieldScan(field);
            text = format == SurveyFormat::Xyz ? xyzFileText(field) : spreadsheetFileText(field);
        }
    } catch (const SpacingError& e) {
        prompt_->error(writeFailure(e.what()));
        return false;
    }
    if (const WriteResult written = writeFileAtomically(path, text); !written) {
        prompt_->error(writeFailure(written.reason));
        return false;
    }
    // In export mode, a successful AGPS write ends the program; a failed one has already returned
    // false, and the program keeps running.
    if (format == SurveyFormat::Agps && exportMode) prompt_->endProgram();
    return true;
}

// No dialog appears: the file goes to FFileName, which in command-line mode is the .FBG name
// beside the data file. An EastRef of zero is taken as no reference points.
bool Session::agpsExportButton() {
    CommandScope scope(*this);
    if (field.EastRef == 0) {
        prompt_->beep();
        prompt_->error("No Northing and Easting Reference Points Exist\r\nfor this Field. Can't export an AGPS File.");
        return false;
    }
    return writeSurveyExport(SurveyFormat::Agps, FFileName);
}

// Runs only when the first entry is "agps". Entry 1 is the spacing read by readSurvey and entry 2
// is the data file, as in "agps 40 C:\f\a.nez". exportMode is set first, so every stop below ends
// the program.
bool Session::commandLineStart() {
    CommandScope scope(*this, "Import");
    if (commandLine.empty() || commandLine[0] != "agps") return false;
    exportMode = true;
    const auto stop = [&](const char* message) {
        prompt_->beep();
        prompt_->error(message);
        prompt_->endProgram();
        return false;
    };
    if (commandLine.size() < 3 || commandLine[1].empty() || commandLine[2].empty())
        return stop("Not enough Command Line parameters");
    std::error_code ec;
    if (!std::filesystem::exists(commandLine[2], ec)) return stop("Data File not Found");
    // The result is ignored. A failed read has already shown its error, and the button and name
    // are still set.
    importSurveyFile(SurveyFormat::Agps, commandLine[2]);
    agpsButtonShown = true;
    // This follows the import because importSurvey renames the field to ".fld"; here it becomes
    // ".FBG" for the export button.
    FFileName = withExtension(commandLine[2], ".FBG");
    return true;
}

}  // namespace tarnwick
