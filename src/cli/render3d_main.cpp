// tarnwick-render3d: the painter behind `tarnwick-cli render3d`.

#include "cli/beside_program.h"
#include "cli/render3d.h"

int main(int argc, char** argv) {
    return tarnwick::besideMain(argc, argv, "render3d", tarnwick::render3dCommand);
}
