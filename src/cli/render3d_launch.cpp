// tarnwick-cli render3d and print hand over to tarnwick-render3d and
// tarnwick-print, the programs beside it that link Qt to paint.

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <string>
#include <system_error>

#include "cli/render3d.h"

namespace tarnwick {

int runBeside(const char* program, char** argv) {
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) {
        std::cerr << "tarnwick-cli: cannot find its own folder: " << ec.message() << "\n";
        return 1;
    }
    const std::string painter = (self.parent_path() / program).string();
    // argv[0] is the subcommand: the painter takes the same words.
    execv(painter.c_str(), argv);
    std::cerr << "tarnwick-cli: cannot start " << painter << ": " << std::strerror(errno) << "\n";
    return 1;
}

int runRender3d(char** argv) {
    return runBeside("tarnwick-render3d", argv);
}

}  // namespace tarnwick
