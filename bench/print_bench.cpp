// Printing under load: all four printouts of the 130 x 130 reference field
// into one PDF, as "Save as PDF..." and `tarnwick-cli print` make it.

#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>

#include "core/session/print_commands.h"
#include "core/session/prompt.h"
#include "core/session/session.h"
#include "gui/print/qt_page_device.h"

namespace {

using namespace tarnwick;

void BM_PrintAllFourToPdf(benchmark::State& state) {
    SilentPrompt prompt;
    Session session(prompt);
    // The reference field is opened once, outside the timed loop; when it cannot be opened, the
    // run is reported as an error rather than timed.
    if (!session.openField(TARNWICK_SOURCE_DIR "/tests/data/reference/full-130x130.fld")) {
        state.SkipWithError("reference field missing");
        return;
    }
    PrintOptionsForm form;
    form.oldElevations = form.newElevations = form.allThree = true;
    preparePrintOptions(session, form);
    int pages = 0;
    qint64 bytes = 0;
    for (auto _ : state) {
        // Each iteration writes a fresh PDF into memory, so disk speed stays out of the timing.
        QBuffer out;
        out.open(QIODevice::WriteOnly);
        QPdfWriter writer(&out);
        writer.setResolution(1200);
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait, QMarginsF()));
        QtPageDevice device(writer, true);
        // A fixed date string keeps each printout's text the same on every run.
        printChosen(device, session, form, "12/13/2026");
        device.finish();
        // The page count and byte size from the last iteration become the reported counters.
        pages = device.pages();
        bytes = out.size();
    }
    state.counters["pages"] = pages;
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_PrintAllFourToPdf)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
    // The offscreen platform must be set before the QGuiApplication exists, so the benchmark can
    // run without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
