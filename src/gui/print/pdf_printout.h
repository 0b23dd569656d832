#pragma once
// The chosen printouts in one PDF document, as "Save as PDF..." and
// `tarnwick-cli print` make it. Needs only Qt GUI.

#include <QByteArray>
#include <QPageLayout>
#include <string>

#include "core/session/print_commands.h"

namespace tarnwick {

struct PdfPrintout {
    QByteArray bytes;
    int pages = 0;
    bool finished = false;  // the writer ended the document without a failure
};

// On the paper and orientation of `paper`, without gutters; the graph page
// of `graph` last when given. Throws PrintError as printChosen does.
PdfPrintout printPdf(QPageLayout paper, const Session& s, const PrintOptionsForm& form,
                     const Surface3D* graph = nullptr);

// The date in the page headers: today, in the user's short format.
std::string printDate();

}  // namespace tarnwick
