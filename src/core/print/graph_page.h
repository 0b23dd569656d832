#pragma once
// The graph page: one page with the page header, the field and customer
// names, the name of the surface shown and the 3D view's picture, drawn as
// vectors (lines, filled mesh cells and labels) on the page device.

#include <string>
#include <vector>

#include "core/print/page_device.h"
#include "core/view3d/projection.h"
#include "core/view3d/surface.h"

namespace tarnwick {

// The picture is the 3D view set to this size and magnification 1.0.
inline constexpr int kGraphPictureWidth = 549;
inline constexpr int kGraphPictureHeight = 382;

struct GraphPageData {
    std::vector<std::string> headerLines;  // every line of the page header box
    std::string fieldName, customerName;
    std::string title;  // graphTitle() of the surface shown
    SurfaceDrawing picture;
};

// "Survey Readings", "Full Field Design" or "SectorDesign".
const char* graphTitle(SurfaceChoice c);

// The picture of `surface` as the graph page draws it: at 549 x 382 pixels
// and magnification 1.0, seen from the angles the user turned it to.
SurfaceDrawing graphPicture(const Surface3D& surface);

// Where the picture goes on the printable area (pixels, before the 10-pixel
// inset), for a printable area of pw x ph and a picture of height/width
// `ratio`.
struct GraphRect {
    int left = 0, top = 0, right = 0, bottom = 0;
};
GraphRect graphPictureRect(int pw, int ph, double ratio);

// One job of one page, on the paper and in the orientation the device is
// set to.
void printGraphPage(PageDevice& device, const GraphPageData& d);

}  // namespace tarnwick
