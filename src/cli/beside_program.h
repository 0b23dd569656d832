#pragma once
// What the programs beside tarnwick-cli (tarnwick-render3d, tarnwick-print)
// share: their main() and a prompt that writes to standard error.

#include <cstdio>
#include <exception>
#include <iostream>
#include <new>
#include <string>
#include <vector>

#include "core/session/prompt.h"

namespace tarnwick {

// Errors and warnings go to standard error; nobody is there to answer questions.
class StderrPrompt : public SilentPrompt {
public:
    void error(const std::string& text) override {
        ++errors;
        std::cerr << "tarnwick-cli: error: " << text << "\n";
    }
    void warning(const std::string& text) override { std::cerr << "tarnwick-cli: warning: " << text << "\n"; }
    int errors = 0;
};

// main() of a program beside tarnwick-cli: `command` takes the arguments
// after `subcommand` (argv[1] when tarnwick-cli hands over; it may be left
// out). Nothing escapes, as from tarnwick-cli itself: a message and status 1.
inline int besideMain(int argc, char** argv, const char* subcommand, int (*command)(const std::vector<std::string>&)) {
    const int first = (argc > 1 && std::string(argv[1]) == subcommand) ? 2 : 1;
    try {
        return command(std::vector<std::string>(argv + first, argv + argc));
    } catch (const std::bad_alloc&) {
        std::fputs("tarnwick-cli: error: out of memory\n", stderr);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "tarnwick-cli: error: %s\n", e.what());
    }
    return 1;
}

}  // namespace tarnwick
