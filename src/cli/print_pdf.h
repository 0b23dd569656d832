#pragma once
// tarnwick-cli print: the printouts of a field into one PDF file, laid out
// as the desktop program prints them.

#include <string>
#include <vector>

namespace tarnwick {

inline constexpr const char* kPrintUsage =
    "tarnwick-cli print FIELD --pdf OUT.pdf [--yardbook] [--old] [--new] [--all] [--graph survey|full|sector]"
    " [--sector-design] [--field-name TEXT] [--customer TEXT] [--header TEXT]... [--paper letter|a4|legal]"
    " [--landscape]\n";

// The arguments after "print"; the exit code. Runs in tarnwick-print, the
// program beside tarnwick-cli that links Qt GUI (never a display).
int printPdfCommand(const std::vector<std::string>& args);

}  // namespace tarnwick
