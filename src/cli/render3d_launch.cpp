// tarnwick-cli render3d hands over to tarnwick-render3d, the program beside
// it that links Qt to paint the 3D view.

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
    const std::string path = (self.parent_path() / program).string();
    execv(path.c_str(), argv);
    std::cerr << "tarnwick-cli: cannot start " << path << ": " << std::strerror(errno) << "\n";
    return 1;
}

// argv[0] is "render3d": the painter takes the same words as the subcommand.
int runRender3d(char** argv) {
    return runBeside("tarnwick-render3d", argv);
}

}  // namespace tarnwick
