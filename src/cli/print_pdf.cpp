// Opens FIELD as `design` does, then prints the chosen printouts with the
// desktop program's pages into a PDF file, on the offscreen platform: no
// display and no printer are needed.

#include "cli/print_pdf.h"

#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <cstdio>
#include <iostream>
#include <optional>

#include "cli/beside_program.h"
#include "core/base/text_file.h"
#include "core/session/print_commands.h"
#include "core/session/session.h"
#include "core/session/surface_source.h"
#include "gui/print/pdf_printout.h"

namespace tarnwick {

namespace {

// Every command line that parse rejects ends here with exit code 2.
int usage() {
    std::cerr << "usage: " << kPrintUsage;
    return 2;
}

// field and pdf are required. anyPrintout records whether any printout flag or --graph was given,
// so that the Yardbook default can be applied once the whole line has been read.
struct PrintArguments {
    std::string field, pdf;
    PrintOptionsForm form;
    bool anyPrintout = false;
    std::optional<SurfaceChoice> graph;
    bool sectorDesign = false;
    std::optional<std::string> fieldName, customer;
    std::vector<std::string> header;
    QPageSize::PageSizeId paper = QPageSize::Letter;
    bool landscape = false;
};

std::optional<PrintArguments> parse(const std::vector<std::string>& args) {
    PrintArguments a;
    // The Yardbook flag is cleared first so that, for example, `--old` alone prints only old
    // elevations. It comes back on only when nothing was asked for.
    a.form.yardbook = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // An option that needs a value but is the last word falls through to the dash check below
        // and is rejected.
        const bool hasValue = i + 1 < args.size();
        // The four printout flags share one branch: the pointer picks the form flag to set, and
        // null means the word is not a printout flag.
        bool* printout = arg == "--yardbook" ? &a.form.yardbook
                         : arg == "--old"    ? &a.form.oldElevations
                         : arg == "--new"    ? &a.form.newElevations
                         : arg == "--all"    ? &a.form.allThree
                                             : nullptr;
        if (printout) {
            *printout = a.anyPrintout = true;
        } else if (arg == "--sector-design") {
            a.sectorDesign = true;
        } else if (arg == "--landscape") {
            a.landscape = true;
        } else if (arg == "--pdf" && hasValue) {
            a.pdf = args[++i];
        } else if (arg == "--field-name" && hasValue) {
            a.fieldName = args[++i];
        } else if (arg == "--customer" && hasValue) {
            a.customer = args[++i];
        } else if (arg == "--header" && hasValue) {
            a.header.push_back(args[++i]);
        } else if (arg == "--graph" && hasValue) {
            const std::string& v = args[++i];
            if (v == "survey")
                a.graph = SurfaceChoice::SurveyReadings;
            else if (v == "full")
                a.graph = SurfaceChoice::FullDesign;
            else if (v == "sector")
                a.graph = SurfaceChoice::SectorDesign;
            else
                return std::nullopt;
            a.anyPrintout = true;
        } else if (arg == "--paper" && hasValue) {
            const std::string& v = args[++i];
            if (v == "letter")
                a.paper = QPageSize::Letter;
            else if (v == "a4")
                a.paper = QPageSize::A4;
            else if (v == "legal")
                a.paper = QPageSize::Legal;
            else
                return std::nullopt;
        } else if (!arg.empty() && arg[0] == '-') {
            return std::nullopt;
        } else if (a.field.empty()) {
            a.field = arg;
        } else {
            return std::nullopt;
        }
    }
    if (a.field.empty() || a.pdf.empty()) return std::nullopt;
    // With no printout asked for, the Yardbook.
    if (!a.anyPrintout) a.form.yardbook = true;
    return a;
}

}  // namespace

int printPdfCommand(const std::vector<std::string>& args) {
    std::optional<PrintArguments> a = parse(args);
    if (!a) return usage();

    StderrPrompt prompt;
    Session session(prompt);
    // Exit code 2 also when openField succeeds but the prompt reported any error while opening.
    if (!session.openField(a->field) || prompt.errors > 0) return 2;
    if (session.field.NumStations < 2) {
        std::cerr << "tarnwick-cli: error: the field holds fewer than 2 stations: nothing to print\n";
        return 1;
    }
    // The names from the file unless given; "Sector Design" where the field has sectors.
    if (a->fieldName) session.field.fieldName = *a->fieldName;
    if (a->customer) session.field.customerName = *a->customer;
    PrintOptionsForm& form = a->form;
    // Header lines from --header replace the form's lines only when at least one was given.
    if (!a->header.empty()) form.headerLines = a->header;
    // Runs after the name, customer and header overrides. choosePrintView follows only for
    // --sector-design, always with true.
    preparePrintOptions(session, form);
    if (a->sectorDesign) choosePrintView(session, form, true);

    // Built only for --graph; otherwise printPdf gets a null surface.
    std::optional<Surface3D> surface;
    if (a->graph) {
        surface.emplace();
        surface->choose(*a->graph);
        if (!refreshSurface(session, *surface)) {
            std::cerr << "tarnwick-cli: error: the field holds no stations to draw\n";
            return 1;
        }
        // The same angles that render3d uses by default.
        surface->afterMouseAction(70, 310, 1.0);  // as Open leaves the view
    }

    // Fonts need an application; never a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // QGuiApplication keeps references to argc and argv, so both stay alive for as long as app
    // does, with a writable one-word command line.
    int argc = 1;
    char name[] = "tarnwick-cli";
    char* argv[] = {name, nullptr};
    QGuiApplication app(argc, argv);

    PdfPrintout pdf;
    try {
        // The page has the chosen paper and orientation and zero margins. A PrintError thrown
        // while printing becomes exit code 1 with its message.
        pdf = printPdf(QPageLayout(QPageSize(a->paper), a->landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                                   QMarginsF(0, 0, 0, 0)),
                       session, form, surface ? &*surface : nullptr);
    } catch (const PrintError& e) {
        std::cerr << "tarnwick-cli: error: " << e.what() << "\n";
        return 1;
    }
    if (!pdf.finished) {
        std::cerr << "tarnwick-cli: error: the PDF could not be made\n";
        return 1;
    }
    // The page count is taken before writing; the summary line reports it.
    const int pages = pdf.pages;
    // On failure the message gets the write's reason after a colon, and only when that reason is
    // not empty.
    const WriteResult written = writeFileAtomically(a->pdf, pdf.bytes.toStdString());
    if (!written) {
        std::cerr << "tarnwick-cli: error: cannot write " << a->pdf
                  << (written.reason.empty() ? std::string() : ": " + written.reason) << "\n";
        return 1;
    }
    // For example "Printed 1 page to out.pdf", or "Printed 3 pages to out.pdf".
    const std::string text =
        "Printed " + std::to_string(pages) + (pages == 1 ? " page" : " pages") + " to " + a->pdf + "\n";
    // Both the write and the flush are checked, so an unwritable standard output gives exit code 1
    // even though the PDF is already written.
    if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() || std::fflush(stdout) != 0) {
        std::cerr << "tarnwick-cli: error: cannot write to standard output\n";
        return 1;
    }
    return 0;
}

}  // namespace tarnwick
