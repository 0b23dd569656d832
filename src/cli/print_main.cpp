// tarnwick-print: the PDF printer behind `tarnwick-cli print`.

#include "cli/beside_program.h"
#include "cli/print_pdf.h"

int main(int argc, char** argv) {
    return tarnwick::besideMain(argc, argv, "print", tarnwick::printPdfCommand);
}
