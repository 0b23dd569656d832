// tarnwick-cli: the design engine without a window, for batch work.

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <iostream>
#include <map>
#include <new>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "cli/laser_sim.h"
#include "cli/print_pdf.h"
#include "cli/render3d.h"
#include "core/field/conversion.h"
#include "core/session/design_report.h"
#include "core/session/design_tools.h"
#include "core/session/field_tools.h"
#include "core/base/number_format.h"
#include "core/session/session.h"
#include "core/base/text_file.h"
#ifdef TARNWICK_CLI_GEO
#include "geo/geo_exports.h"
#include "geo/grid_import.h"
#endif
#include <cmath>

namespace {

using namespace tarnwick;

// Messages go to standard error; nobody is there to answer questions.
class ConsolePrompt : public Prompt {
public:
    // Each message is kept in `messages`, which feeds the JSON "messages" array, and is also
    // printed. Only errors raise the count, in `say`.
    void error(const std::string& text) override {
        messages.push_back(text);
        say("error", text);
    }
    void warning(const std::string& text) override {
        messages.push_back(text);
        say("warning", text);
    }
    void information(const std::string& text) override {
        messages.push_back(text);
        say("info", text);
    }
    // confirm always answers No and confirmOrCancel always Cancel, so any question the engine asks
    // takes its refusing path.
    bool confirm(const std::string& text) override {
        say("question", text + " (answered No)");
        return false;
    }
    Answer confirmOrCancel(const std::string& text) override {
        say("question", text + " (answered Cancel)");
        return Answer::Cancel;
    }
    void beep() override {}
    // The dialogs are answered from the command line.
    bool showConvertData(ConvertDataForm& form) override {
        // The dialog counts as cancelled unless a command set `benchMark` first; convert stores
        // its --hi value there before calling convertDataType, which reaches this dialog.
        if (!benchMark) return false;
        form.benchMark = *benchMark;
        return true;
    }
    // As with showConvertData, `laser` must be set before adjustLaserSurvey runs; if it is unset,
    // the adjustment dialog is cancelled.
    bool showLaserAdjustment(LaserAdjustmentForm& form) override {
        if (!laser) return false;
        form = *laser;
        return true;
    }
    // The commands compare this with 0 after openField and after a tool runs, to tell a failure
    // that was already reported on standard error.
    int errors = 0;
    std::vector<std::string> messages;  // every message shown, in order
    std::optional<double> benchMark;
    std::optional<LaserAdjustmentForm> laser;

private:
    // Only the kind "error" counts; warnings, information and questions are printed without
    // counting.
    void say(const char* kind, const std::string& text) {
        if (std::strcmp(kind, "error") == 0) ++errors;
        std::cerr << "tarnwick-cli: " << kind << ": " << text << "\n";
    }
};

// Runs `print` and checks standard output after it, what is still buffered
// included: a full disk or a closed pipe is an error (status 1), not a
// success (status 0).
int printed(const std::function<bool()>& print) {
    // errno is cleared first, so a value left over from earlier calls is not shown as the reason.
    // If the failure sets no errno, the message has no reason after it.
    errno = 0;
    // fflush runs only after print succeeds. It pushes out whatever is still buffered, so a full
    // disk shows up here rather than at exit, when status 0 would already have been returned.
    if (print() && std::fflush(stdout) == 0 && !std::ferror(stdout)) return 0;
    const int error = errno;
    std::cerr << "tarnwick-cli: error: cannot write to standard output"
              << (error ? ": " + std::generic_category().message(error) : std::string()) << "\n";
    return 1;
}

// Succeeds only if fwrite accepted every byte of the text.
bool printText(const std::string& text) { return std::fwrite(text.data(), 1, text.size(), stdout) == text.size(); }

// "-o" with an empty name would write nowhere.
int emptyOutputName() {
    std::cerr << "tarnwick-cli: error: -o needs a file name\n";
    return 2;
}

// Bad usage gives status 2. For --help, run ignores this status and returns 0.
int usage() {
    std::cerr << "usage: tarnwick-cli design FIELD [--best-fit] [--json] [-o OUT.fld]\n"
                 "       tarnwick-cli minimize FIELD [--json] [-o OUT.fld]\n"
                 "       tarnwick-cli ratio-check FIELD --cells A1:C3 [--json] [-o OUT.fld]\n"
                 "       tarnwick-cli convert FIELD --hi VALUE [--json] [-o OUT.fld]\n"
                 "       tarnwick-cli adjust FIELD [--row-slope RS] [--col-slope CS] [--ref A1] [--json] [-o OUT.fld]\n"
                 "       tarnwick-cli force FIELD --station C5 --value 101.20 [--sector-view] [--best-fit] [--json]"
                 " [-o OUT.fld]\n"
                 "       tarnwick-cli import FILE --format xyz|csv|controlbox|nez [--spacing N] [--json] [-o OUT.fld]\n"
                 "       tarnwick-cli export FIELD --format xyz|csv|fbg|geocsv|geojson -o OUT [--sector-view] [--best-fit]"
                 " [--json]\n"
                 "       tarnwick-cli grid POINTS --spacing S [--heading auto|DEG] [--origin E,N] [--crs EPSG:N]"
                 " [--columns LIST] [--units feet|meters] [-o OUT.fld] [--json]\n"
                 "       tarnwick-cli agps SPACING FILE.nez [-o OUT.FBG] [--json]\n"
              << "       " << kRender3dUsage << "       " << tarnwick::cli::kLaserSimUsage << "       "
              << kPrintUsage;
    return 2;
}

// The design's JSON object on standard output, written as it is made.
bool printJson(const Session& s, const std::function<void(JsonWriter&)>& more = {}) {
    // The writer's sink sends each piece straight to stdout and reports whether all of it was
    // written. flush's result is what `printed` checks, together with the state of the stream.
    JsonWriter w([](std::string_view piece) { return std::fwrite(piece.data(), 1, piece.size(), stdout) == piece.size(); });
    writeDesignJson(w, s, more);
    return w.flush();
}

int design(const std::vector<std::string>& args) {
    std::string path;
    std::optional<std::string> out;
    bool bestFit = false, json = false;
    // A trailing "-o" with no value falls to the '-' branch, so it gives usage rather than an
    // empty output name.
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--best-fit") bestFit = true;
        else if (a == "--json") json = true;
        else if (a == "-o" && i + 1 < args.size()) out = args[++i];
        else if (!a.empty() && a[0] == '-') return usage();
        else if (path.empty()) path = a;
        else return usage();
    }
    if (path.empty()) return usage();
    if (out && out->empty()) return emptyOutputName();

    ConsolePrompt prompt;
    Session s(prompt);
    // A field that fails to open, or opens with reported errors, gives status 2, and nothing is
    // written or printed.
    if (!s.openField(path) || prompt.errors > 0) return 2;
    // The field designed with its best-fit slopes, as ticking the box after
    // Open does.
    if (bestFit) s.setUseBestFitSlopes(true);
    // OUT.fld is written before the summary is printed, so a write failure returns 1 with nothing
    // on standard output.
    if (out && !s.writeField(*out)) return 1;
    return printed([&] { return json ? printJson(s) : printText(designSummaryText(s)); });
}

using Options = std::map<std::string, std::string>;

// What a tool command adds to the design's output.
struct ToolOutput {
    // Left empty by force, which adds only text.
    std::function<void(JsonWriter&)> json;  // writes its member: "name": value
    std::string text;                       // lines after the design summary
};

// The command had nothing to work on.
ToolOutput nothingDone(const std::string& name, const std::string& text) {
    // In JSON the command's member is null; in text the given line follows the design summary.
    return {[name](JsonWriter& w) { w.key(name).null(); }, text};
}
using ToolRun = std::function<std::optional<ToolOutput>(Session&, ConsolePrompt&, const Options&)>;

// FILE, the options that take a value, the flags, and the rest refused.
struct Arguments {
    std::vector<std::string> positional;
    Options options;
    bool json = false;
};
// --json is recognised anywhere. A flag is stored with an empty value. An option of `own` takes
// the next argument even if it starts with '-', so "--value -3" works. A repeated option keeps its
// last value. Any other argument starting with '-', including an own option given last with no
// value, refuses the whole line.
std::optional<Arguments> parseArguments(const std::vector<std::string>& args, const std::vector<std::string>& own,
                                        const std::vector<std::string>& flags) {
    Arguments a;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--json")
            a.json = true;
        else if (std::find(flags.begin(), flags.end(), arg) != flags.end())
            a.options[arg] = "";
        else if (std::find(own.begin(), own.end(), arg) != own.end() && i + 1 < args.size())
            a.options[arg] = args[++i];
        else if (!arg.empty() && arg[0] == '-')
            return std::nullopt;
        else
            a.positional.push_back(arg);
    }
    return a;
}

// FIELD, --json and -o OUT.fld as `design` takes them, the command's own
// options (each with a value), then: open the field, run the command, write
// OUT.fld, print the design and the command's results. A run that gives
// nothing back had a bad option value; one that reported an error printed
// its reason on standard error.
int toolCommand(const std::vector<std::string>& args, const std::vector<std::string>& own, const ToolRun& run,
                const std::vector<std::string>& flags = {}) {
    // -o is added to the command's options so that its value is taken, then it is pulled out of
    // `options`, so `run` sees only its own options and flags.
    std::vector<std::string> withOutput = own;
    withOutput.push_back("-o");
    auto a = parseArguments(args, withOutput, flags);
    // Exactly one non-empty FIELD is needed; any other count gives usage.
    if (!a || a->positional.size() != 1 || a->positional[0].empty()) return usage();
    const std::string& path = a->positional[0];
    const bool json = a->json;
    Options& options = a->options;
    std::optional<std::string> out;
    if (auto it = options.find("-o"); it != options.end()) {
        out = it->second;
        options.erase(it);
    }
    if (out && out->empty()) return emptyOutputName();

    ConsolePrompt prompt;
    Session s(prompt);
    if (!s.openField(path) || prompt.errors > 0) return 2;
    // "--best-fit" reaches `options` only for commands that list it as a flag. Only force does so,
    // so for the others parseArguments refuses it.
    if (options.count("--best-fit")) s.setUseBestFitSlopes(true);
    std::optional<ToolOutput> result = run(s, prompt, options);
    // A nullopt from `run` means a bad option value, so usage and status 2. Errors reported during
    // the run give 1, checked before OUT.fld is written, so a failed tool writes no file.
    if (!result) return usage();
    if (prompt.errors > 0) return 1;
    if (out && !s.writeField(*out)) return 1;
    return printed([&] {
        return json ? printJson(s, result->json) : printText(designSummaryText(s) + "\n" + result->text);
    });
}

// An absent option gives `fallback`; a present one that does not parse gives nullopt, which the
// callers treat as a bad value. For example, "--row-slope abc" ends in usage.
std::optional<double> numberOption(const Options& o, const std::string& name, double fallback) {
    auto it = o.find(name);
    if (it == o.end()) return fallback;
    return parseNumber(it->second);
}

int minimize(const std::vector<std::string>& args) {
    return toolCommand(args, {}, [](Session& s, ConsolePrompt&, const Options&) {
        std::optional<SlopeSearchResult> r = minimizeYardage(s);
        // minimizeYardage gives nothing when there are too few stations; the field is left as it
        // was.
        if (!r) return std::optional(nothingDone("minimize", "Minimize yardage: too few stations, nothing changed.\n"));
        ToolOutput o;
        o.json = [r](JsonWriter& w) {
            w.key("minimize").beginObject();
            w.key("row_slope").number(r->rowSlope);
            w.key("col_slope").number(r->colSlope);
            w.key("least_cut").number(r->leastCut);
            w.endObject();
        };
        // leastCut may be absent, and then the text shows "-" where the volume would be.
        o.text = "Minimize yardage: row slope " + formatFixed(r->rowSlope, 3) + ", column slope " +
                 formatFixed(r->colSlope, 3) + ", least cut " +
                 (r->leastCut ? formatFixed(*r->leastCut, 0) + " " + unitCaptions(s.field.prefs.feet).bestFitVolume
                              : std::string("-")) +
                 "\n";
        return std::optional(o);
    });
}

// "A1:C3" (or one station): every Yardbook cell of the rectangle, kept on
// the grid.
std::optional<std::vector<CellPos>> cellsOption(const Session& s, const std::string& text) {
    // Without a colon, find gives npos, so substr(0, npos) is the whole text and `first` and
    // `last` are the same station. "C3:A1" gives the same rectangle as "A1:C3". Ends past the
    // Yardbook are pulled in to its last column or row: with 10 columns (maxCol 9), column 15
    // becomes 9.
    const size_t colon = text.find(':');
    auto first = parseReferenceStation(text.substr(0, colon));
    auto last = colon == std::string::npos ? first : parseReferenceStation(text.substr(colon + 1));
    if (!first || !last) return std::nullopt;
    const int maxCol = s.results.yardbookColCount() - 1, maxRow = s.results.yardbookRowCount() - 1;
    const int c0 = std::min(std::min(first->col, last->col), maxCol);
    const int c1 = std::min(std::max(first->col, last->col), maxCol);
    const int r0 = std::min(std::min(first->row, last->row), maxRow);
    const int r1 = std::min(std::max(first->row, last->row), maxRow);
    std::vector<CellPos> cells;
    for (int r = r0; r <= r1; ++r)
        for (int c = c0; c <= c1; ++c) cells.push_back({c, r});
    return cells;
}

int ratioCheck(const std::vector<std::string>& args) {
    return toolCommand(args, {"--cells"}, [](Session& s, ConsolePrompt&, const Options& o) {
        auto it = o.find("--cells");
        if (it == o.end()) return std::optional<ToolOutput>();
        auto cells = cellsOption(s, it->second);
        if (!cells) return std::optional<ToolOutput>();
        // With fewer than 2 cells, checkCutFillRatio gives nothing and the command reports that
        // nothing was checked.
        std::optional<RatioCheckResult> r = checkCutFillRatio(s, *cells);
        if (!r)
            return std::optional(
                nothingDone("ratio_check", "Check Cut/Fill Ratio: fewer than 2 cells selected, nothing checked.\n"));
        ToolOutput out;
        out.json = [r](JsonWriter& w) {
            w.key("ratio_check").beginObject();
            // A ratio with no fill behind it is written as null rather than as the stored ratio.
            w.key("full_ratio").number(r->fullHasFill ? std::optional(r->fullRatio) : std::nullopt);
            w.key("sector_ratio").number(r->sectorHasFill ? std::optional(r->sectorRatio) : std::nullopt);
            w.key("full_change").number(r->fullChange);
            w.key("sector_change").number(r->sectorChange);
            w.key("warning").boolean(r->warning);
            w.key("selected_stations").integer(r->selectedStations);
            w.endObject();
        };
        const RatioCheckForm f = ratioCheckForm(*r);
        out.text = "Check Cut/Fill Ratio (" + std::to_string(r->selectedStations) + " stations selected):\n";
        out.text += "  " + f.fullCaption + " " + f.fullRatio + "\n    " + f.fullDirection + " " + f.fullChange + "\n";
        // The sector lines appear only when the form says they are shown.
        if (f.sectorLineShown)
            out.text += "  " + f.sectorCaption + " " + f.sectorRatio + "\n    " + f.sectorDirection + " " +
                        f.sectorChange + "\n";
        if (r->warning) out.text += std::string("  ") + kOver75Text + "\n";
        return std::optional(out);
    });
}

// The outcome of a rewrite of the readings; below 2 stations nothing runs.
// A failure has been reported as an error. `value` writes the member's
// value.
std::optional<ToolOutput> rewritten(RewriteOutcome outcome, const std::string& name,
                                    const std::function<void(JsonWriter&)>& value, const std::string& text) {
    // Otherwise the member's key is written and `value` is handed the writer, so `value` writes
    // only the value.
    if (outcome == RewriteOutcome::NotRun) return nothingDone(name, "Fewer than 2 stations: nothing rewritten.\n");
    return ToolOutput{[name, value](JsonWriter& w) { value(w.key(name)); }, text};
}

int convert(const std::vector<std::string>& args) {
    return toolCommand(args, {"--hi"}, [](Session& s, ConsolePrompt& prompt, const Options& o) {
        // --hi is required; "--hi abc" fails in numberOption and gives usage. The number goes to
        // convertDataType through the prompt's showConvertData, so it must be set before that
        // call.
        if (!o.count("--hi")) return std::optional<ToolOutput>();
        prompt.benchMark = numberOption(o, "--hi", 0);
        if (!prompt.benchMark) return std::optional<ToolOutput>();
        RewriteOutcome outcome = convertDataType(s);
        // The caption is read after the conversion, so it names the data type the readings have
        // now.
        const std::string type = dataTypeCaption(s.field.prefs.RodReadings);
        const double hi = *prompt.benchMark;
        return rewritten(
            outcome, "convert",
            [hi, type](JsonWriter& w) {
                w.beginObject().key("hi").number(hi).key("data_type").string(type).endObject();
            },
            "Converted about H.I. " + formatFixed(*prompt.benchMark, 2) + ": the readings are " + type + ".\n");
    });
}

int adjust(const std::vector<std::string>& args) {
    return toolCommand(
        args, {"--row-slope", "--col-slope", "--ref"}, [](Session& s, ConsolePrompt& prompt, const Options& o) {
            // Both slopes default to 0, so "adjust FIELD" with no options runs with zero slopes
            // and no reference station.
            auto rs = numberOption(o, "--row-slope", 0), cs = numberOption(o, "--col-slope", 0);
            if (!rs || !cs) return std::optional<ToolOutput>();
            LaserAdjustmentForm form;
            form.rowSlope = *rs;
            form.colSlope = *cs;
            if (auto it = o.find("--ref"); it != o.end()) form.referenceStation = it->second;
            prompt.laser = form;
            RewriteOutcome outcome = adjustLaserSurvey(s);
            // The reference is parsed again only for the output. When it is absent or unparseable,
            // the JSON gets column 0 and row 0 and the text gets "-".
            auto ref = parseReferenceStation(form.referenceStation);
            return rewritten(
                outcome, "adjust",
                [row = *rs, col = *cs, ref](JsonWriter& w) {
                    w.beginObject().key("row_slope").number(row).key("col_slope").number(col);
                    w.key("ref_col").integer(ref ? ref->col : 0).key("ref_row").integer(ref ? ref->row : 0).endObject();
                },
                "Laser survey adjustment: row slope " + formatFixed(*rs, 2) + ", column slope " + formatFixed(*cs, 2) +
                    ", reference " + (ref ? stationName(ref->col, ref->row) : "-") + ".\n");
        });
}

// Typing a value into the Final Elevations grid at a station.
int force(const std::vector<std::string>& args) {
    return toolCommand(
        args, {"--station", "--value"},
        [](Session& s, ConsolePrompt&, const Options& o) {
            // Both --station and --value are required; the value text is passed on as typed and
            // not parsed here.
            auto station = o.find("--station"), value = o.find("--value");
            if (station == o.end() || value == o.end()) return std::optional<ToolOutput>();
            auto at = parseReferenceStation(station->second);
            // Stations beyond kMaxStationCols or kMaxStationRows are refused as a bad option
            // value.
            if (!at || at->col > kMaxStationCols || at->row > kMaxStationRows) return std::optional<ToolOutput>();
            // The view is switched before the value is typed, so the value goes into the sector
            // design; the final text reads the view back to say which design took it.
            if (o.count("--sector-view")) s.setView(DesignView::Sector);
            s.finalElevationTyped(at->col, at->row, value->second);
            return std::optional(ToolOutput{
                {}, "Forced " + stationName(at->col, at->row) + " to " + s.results.finalElevationText(at->col, at->row) +
                        (s.view() == DesignView::Sector ? " (sector design).\n" : " (full field design).\n")});
        },
        {"--sector-view", "--best-fit"});
}

// ---- Survey imports and exports --------------------------------------------

// What an import leaves beside the design: the reference point, the
// spacings, data type, units and the field's new name.
void writeImportJson(JsonWriter& w, const Session& s) {
    const Field& f = s.field;
    // Magnitudes below 9e15 are written as integers, with any fraction cut toward zero (5000.7
    // becomes 5000); 9e15 keeps the cast well inside long long. Larger values are written as
    // numbers.
    const auto whole = [](JsonWriter& w, double v) {
        if (std::fabs(v) < 9e15) w.integer(static_cast<long long>(v));
        else w.number(v);
    };
    w.key("import").beginObject();
    whole(w.key("north_ref"), f.NorthRef);
    whole(w.key("east_ref"), f.EastRef);
    w.key("row_spacing").number(parseNumber(f.prefs.rowSpacingText));
    w.key("col_spacing").number(parseNumber(f.prefs.colSpacingText));
    w.key("data_type").string(dataTypeCaption(f.prefs.RodReadings));
    w.key("units").string(f.prefs.feet ? "feet" : "meters");
    w.key("field_name").string(s.FFileName);
    w.endObject();
}

void writeMessagesJson(JsonWriter& w, const ConsolePrompt& prompt) {
    w.key("messages").beginArray();
    for (const std::string& m : prompt.messages) w.string(m);
    w.endArray();
}

std::string importText(const Session& s) {
    const Field& f = s.field;
    std::string out = "Import: ";
    // The reference point is shown only when EastRef is non-zero.
    if (f.EastRef != 0)
        out += "reference point N " + formatShortest(f.NorthRef) + ", E " + formatShortest(f.EastRef) + ", ";
    return out + "spacing " + f.prefs.stationSizeLabel() + " " + unitCaptions(f.prefs.feet).length + ", " +
           dataTypeCaption(f.prefs.RodReadings) + ", field name " + s.FFileName + "\n";
}

// Whether `path` names a file that opens for reading.
bool opens(const std::string& path) { return readTextFile(path).outcome != ReadOutcome::CannotOpen; }

// `survey` is true for imports and false for exports. controlbox is accepted only on import, and
// the Agps format is "nez" on import but "fbg" on export, so "--format fbg" on import gives usage.
std::optional<SurveyFormat> formatOption(const Options& o, bool survey) {
    auto it = o.find("--format");
    if (it == o.end()) return std::nullopt;
    const std::string& f = it->second;
    if (f == "xyz") return SurveyFormat::Xyz;
    if (f == "csv") return SurveyFormat::Spreadsheet;
    if (survey && f == "controlbox") return SurveyFormat::ControlBox;
    if (survey ? f == "nez" : f == "fbg") return SurveyFormat::Agps;
    return std::nullopt;
}

// A fresh program runs the import on FILE: the question answered Yes, the
// file dialog OK.
int importCommand(const std::vector<std::string>& args) {
    auto a = parseArguments(args, {"--format", "--spacing", "-o"}, {});
    if (!a || a->positional.size() != 1) return usage();
    const auto format = formatOption(a->options, true);
    if (!format) return usage();
    // operator[] is reached only after count has found "-o", so it adds no empty entry.
    if (a->options.count("-o") && a->options["-o"].empty()) return emptyOutputName();
    const std::string& path = a->positional[0];

    ConsolePrompt prompt;
    Session s(prompt);
    s.clearForNewField();
    // --spacing stands for the program's second argument.
    if (auto it = a->options.find("--spacing"); it != a->options.end()) s.commandLine = {"import", it->second};
    const bool read = s.importSurveyFile(*format, path);
    // 0 when the file was read, 1 when it opened but the import failed, 2 when it would not open.
    int status = read ? 0 : opens(path) ? 1 : 2;
    if (status == 0 && a->options.count("-o") && !s.writeField(a->options["-o"])) status = 1;
    // The summary is printed even after a failed import, so the JSON still carries the messages.
    // The import's status wins over the output's in the return.
    const int shown = printed([&] {
        if (!a->json) return printText(designSummaryText(s) + "\n" + importText(s));
        return printJson(s, [&](JsonWriter& w) {
            writeImportJson(w, s);
            writeMessagesJson(w, prompt);
        });
    });
    return status != 0 ? status : shown;
}

#ifdef TARNWICK_CLI_GEO
int geoExportCommand(const Arguments& a);
#endif

// The export menu command's writer on a field opened as `design` opens it.
int exportCommand(const std::vector<std::string>& args) {
    auto a = parseArguments(args, {"--format", "-o"}, {"--sector-view", "--best-fit"});
    if (!a || a->positional.size() != 1) return usage();
#ifdef TARNWICK_CLI_GEO
    // The geo formats are routed out before formatOption, which would refuse them.
    if (auto f = a->options.find("--format");
        f != a->options.end() && (f->second == "geocsv" || f->second == "geojson"))
        return geoExportCommand(*a);
#endif
    const auto format = formatOption(a->options, false);
    auto out = a->options.find("-o");
    if (!format || out == a->options.end()) return usage();
    if (out->second.empty()) return emptyOutputName();

    ConsolePrompt prompt;
    Session s(prompt);
    if (!s.openField(a->positional[0]) || prompt.errors > 0) return 2;
    if (a->options.count("--best-fit")) s.setUseBestFitSlopes(true);
    // "Sector Design" on the Final Elevations tab, where the field has sectors.
    if (a->options.count("--sector-view") && s.sectorDesignEnabled()) s.setView(DesignView::Sector);
    const int status = s.writeSurveyExport(*format, out->second) ? 0 : 1;
    const int shown = printed([&] {
        if (!a->json) return printText(designSummaryText(s) + "\nExported " + out->second + "\n");
        return printJson(s, [&](JsonWriter& w) { writeMessagesJson(w, prompt); });
    });
    return status != 0 ? status : shown;
}

// The command-line export mode without a person: the start with "agps",
// SPACING and FILE, then one press of ": Export File".
int agpsCommand(const std::vector<std::string>& args) {
    auto a = parseArguments(args, {"-o"}, {});
    // Up to two positionals (SPACING and FILE) are passed to commandLineStart as the program's
    // arguments; fewer are left for it to handle.
    if (!a || a->positional.size() > 2) return usage();
    if (a->options.count("-o") && a->options["-o"].empty()) return emptyOutputName();

    ConsolePrompt prompt;
    Session s(prompt);
    s.clearForNewField();
    s.commandLine = {"agps"};
    s.commandLine.insert(s.commandLine.end(), a->positional.begin(), a->positional.end());
    int status = 1;
    if (s.commandLineStart()) {
        // An error during the start means the survey was not read whole; status becomes 2 only if
        // the file would not open, otherwise it stays 1.
        if (prompt.errors > 0) {
            // The survey was not read whole: nothing goes out from it.
            if (!opens(s.commandLine[2])) status = 2;
        } else {
            // -o replaces FFileName, the name the export is reported under.
            if (auto out = a->options.find("-o"); out != a->options.end()) s.FFileName = out->second;
            if (s.agpsExportButton()) status = 0;
        }
    }
    const int shown = printed([&] {
        if (!a->json)
            return printText(designSummaryText(s) + "\n" + importText(s) +
                             (status == 0 ? "Exported " + s.FFileName + "\n" : std::string()));
        return printJson(s, [&](JsonWriter& w) {
            writeImportJson(w, s);
            writeMessagesJson(w, prompt);
            if (status == 0) w.key("export").string(s.FFileName);
            else w.key("export").null();
        });
    });
    return status != 0 ? status : shown;
}

// ---- Scattered survey points and georeferenced exports ---------------------
#ifdef TARNWICK_CLI_GEO

// A wrong option value: says which, status 2.
int badOption(const std::string& text) {
    std::cerr << "tarnwick-cli: error: " << text << "\n";
    return 2;
}

void writeGridJson(JsonWriter& w, const geo::GridReport& report) {
    const geo::GriddedSurvey& g = report.survey;
    // The optional parts are taken as pointers that are null when absent, so each member below
    // writes null for a part the import did not produce.
    const auto* grid = g.layout.grid ? &*g.layout.grid : nullptr;
    const auto* points = g.points ? &*g.points : nullptr;
    w.key("grid").beginObject();
    if (points && !points->crs.empty())
        w.key("crs").string(points->crs);
    else
        w.key("crs").null();
    w.key("origin_e").number(grid ? std::optional(grid->origin.e) : std::nullopt);
    w.key("origin_n").number(grid ? std::optional(grid->origin.n) : std::nullopt);
    w.key("heading").number(grid ? std::optional(grid->heading) : std::nullopt);
    if (grid)
        w.key("spacing").integer(grid->spacing).key("cols").integer(grid->cols).key("rows").integer(grid->rows);
    else
        w.key("spacing").null().key("cols").null().key("rows").null();
    if (points) {
        // points_read counts what the file gave; points_used counts only the points that landed on
        // the grid.
        w.key("points_read").integer(points->pointsRead).key("points_used").integer(g.pointsOnGrid());
        w.key("lines_skipped").integer(points->linesSkipped);
    } else {
        w.key("points_read").null().key("points_used").null().key("lines_skipped").null();
    }
    w.key("stations_filled").integer(g.values ? g.values->filled : 0);
    w.endObject();
}

// POINTS onto the stations of a new field, as the desktop program's
// "Scattered Survey Points (GPS)..." import does.
int gridCommand(const std::vector<std::string>& args) {
    auto a = parseArguments(args, {"--spacing", "--heading", "--origin", "--crs", "--columns", "--units", "-o"}, {});
    // --spacing is required, as is exactly one POINTS file.
    if (!a || a->positional.size() != 1 || !a->options.count("--spacing")) return usage();
    if (a->options.count("-o") && a->options["-o"].empty()) return emptyOutputName();
    geo::GridOptions o;
    const std::optional<int> spacing = spacingValue(a->options["--spacing"]);
    if (!spacing) return badOption("--spacing must be a whole number from 1 to 10000");
    o.spacing = *spacing;
    // "auto" or an absent --heading leaves the heading unset; any other value must be a finite
    // number, so "nan" is refused.
    if (auto it = a->options.find("--heading"); it != a->options.end() && it->second != "auto") {
        o.heading = parseNumber(it->second);
        if (!o.heading || !std::isfinite(*o.heading)) return badOption("--heading must be auto or degrees");
    }
    if (auto it = a->options.find("--origin"); it != a->options.end()) {
        o.origin = geo::parseEastNorth(it->second);
        if (!o.origin) return badOption("--origin must be EASTING,NORTHING");
    }
    if (auto it = a->options.find("--crs"); it != a->options.end()) o.crs = it->second;
    if (auto it = a->options.find("--columns"); it != a->options.end()) {
        o.columns = geo::parseColumnList(it->second);
        if (!o.columns) return badOption("--columns must name z and n,e or lat,lon (for example e,n,z)");
    }
    if (auto it = a->options.find("--units"); it != a->options.end()) {
        if (it->second != "feet" && it->second != "meters") return badOption("--units must be feet or meters");
        // Without --units, `feet` keeps the default of GridOptions.
        o.feet = it->second == "feet";
    }
    const std::string& path = a->positional[0];

    ConsolePrompt prompt;
    Session s(prompt);
    // The keeper is attached before clearForNewField and the import, so it is in place when
    // importScatteredPoints fills in the georeference.
    geo::GeoreferenceKeeper keeper;
    s.setCompanion(&keeper);
    s.clearForNewField();
    geo::GridReport report;
    const bool read = geo::importScatteredPoints(s, keeper, path, o, report);
    // Same status rule as the plain import: 0 read, 1 opened but failed, 2 unopened.
    int status = read ? 0 : opens(path) ? 1 : 2;
    if (status == 0 && a->options.count("-o") && !s.writeField(a->options["-o"])) status = 1;
    const int shown = printed([&] {
        if (!a->json) return printText(designSummaryText(s) + "\n" + importText(s) + geo::gridReportText(report));
        return printJson(s, [&](JsonWriter& w) {
            writeGridJson(w, report);
            writeMessagesJson(w, prompt);
        });
    });
    return status != 0 ? status : shown;
}

// The field with the georeference beside it, with coordinates per station.
int geoExportCommand(const Arguments& a) {
    auto out = a.options.find("-o");
    if (out == a.options.end()) return usage();
    if (out->second.empty()) return emptyOutputName();
    // at() finds "--format" because exportCommand routes here only when it is geocsv or geojson;
    // anything but geojson means CSV.
    const auto format = a.options.at("--format") == "geojson" ? geo::GeoFormat::GeoJson : geo::GeoFormat::Csv;

    ConsolePrompt prompt;
    Session s(prompt);
    geo::GeoreferenceKeeper keeper;
    // The keeper is attached before openField, so it is in place while the field opens.
    s.setCompanion(&keeper);
    if (!s.openField(a.positional[0]) || prompt.errors > 0) return 2;
    if (a.options.count("--best-fit")) s.setUseBestFitSlopes(true);
    if (a.options.count("--sector-view") && s.sectorDesignEnabled()) s.setView(DesignView::Sector);
    const int status = geo::writeGeoExport(s, keeper, format, out->second) ? 0 : 1;
    const int shown = printed([&] {
        if (!a.json)
            return printText(designSummaryText(s) + (status == 0 ? "\nExported " + out->second + "\n" : std::string()));
        return printJson(s, [&](JsonWriter& w) { writeMessagesJson(w, prompt); });
    });
    return status != 0 ? status : shown;
}
#else
// Whether the command needs the geo layer (tarnwick-cli-geo).
bool geoCommand(const std::vector<std::string>& args) {
    // Mirrors the routing of the geo build: "grid", or "export" with --format geocsv or geojson.
    // The loop stops one short of the end because --format needs a value after it.
    if (args.empty()) return false;
    if (args[0] == "grid") return true;
    for (size_t i = 1; args[0] == "export" && i + 1 < args.size(); ++i)
        if (args[i] == "--format" && (args[i + 1] == "geocsv" || args[i + 1] == "geojson")) return true;
    return false;
}
#endif

}  // namespace

int run(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty()) return usage();
    // --help and -h print the usage on standard error, but return status 0.
    if (args[0] == "--help" || args[0] == "-h") {
        usage();
        return 0;
    }
#ifndef TARNWICK_CLI_GEO
    // Without the geo layer, the geo commands are handed to tarnwick-cli-geo with the whole argv,
    // before the command name is removed.
    if (geoCommand(args)) return runBeside("tarnwick-cli-geo", argv);
#endif
    std::string command = args[0];
    args.erase(args.begin());
    if (command == "design") return design(args);
    if (command == "minimize") return minimize(args);
    if (command == "ratio-check") return ratioCheck(args);
    if (command == "convert") return convert(args);
    if (command == "adjust") return adjust(args);
    if (command == "force") return force(args);
    if (command == "import") return importCommand(args);
    if (command == "export") return exportCommand(args);
    if (command == "agps") return agpsCommand(args);
#ifdef TARNWICK_CLI_GEO
    if (command == "grid") return gridCommand(args);
#endif
    // render3d and print get argv + 1, so the subcommand name comes first in what they receive.
    if (command == "render3d") return runRender3d(argv + 1);
    if (command == "laser-sim") return tarnwick::cli::laserSim(args);
    if (command == "print") return runBeside("tarnwick-print", argv + 1);
    return usage();
}

// Nothing escapes: whatever goes wrong, a message and status 1.
int main(int argc, char** argv) {
    // run's own statuses pass through; any exception ends in a message on standard error and
    // status 1.
    try {
        return run(argc, argv);
    } catch (const std::bad_alloc&) {
        std::fputs("tarnwick-cli: error: out of memory\n", stderr);
    } catch (const std::exception& e) {
        std::cerr << "tarnwick-cli: error: " << e.what() << "\n";
    } catch (...) {
        std::fputs("tarnwick-cli: error: unexpected failure\n", stderr);
    }
    return 1;
}
