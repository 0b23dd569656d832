/*
 * Renders the chosen printouts into an in-memory PDF through QtPageDevice and gives the date used
 * in the page headers.
 */
#include "gui/print/pdf_printout.h"

#include <QBuffer>
#include <QDate>
#include <QLocale>
#include <QPdfWriter>

#include "gui/print/qt_page_device.h"

namespace tarnwick {

namespace {

// Device pixels per inch the pages are laid out in.
constexpr int kPdfResolution = 1200;

}  // namespace

PdfPrintout printPdf(QPageLayout paper, const Session& s, const PrintOptionsForm& form, const Surface3D* graph) {
    PdfPrintout out;
    QBuffer buffer(&out.bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    // kPdfResolution sets the device pixels per inch that the pages are laid out in.
    writer.setResolution(kPdfResolution);
    writer.setCreator(QStringLiteral("Tarnwick"));
    writer.setTitle(QStringLiteral("TW DOC"));
    // The minimum margins are zeroed first; otherwise zero margins below the paper's minimum would
    // be refused.
    paper.setMinimumMargins(QMarginsF());
    paper.setMargins(QMarginsF());
    writer.setPageLayout(paper);
    QtPageDevice device(writer, true);
    // printChosen's PrintError passes straight out of printPdf; the buffer and writer are
    // destroyed with it.
    printChosen(device, s, form, printDate(), graph);
    out.finished = device.finish();
    out.pages = device.pages();
    return out;
}

std::string printDate() {
    return QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat).toStdString();
}

}  // namespace tarnwick
